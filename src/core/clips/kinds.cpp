/*
 * Maps each clip file extension to its kind, its abilities and the driver that reads and changes
 * it, all held in one static table. Lookups lower-case the extension and scan the table in order,
 * giving a row pointer or null. The extension lists are filtered views of that same table, kept in
 * its order. driverOf and readerOf differ only in what they fall back on for an unknown extension:
 * changes fall back to the movie driver, reading falls back to the attribute-only driver.
 */
#include "kinds.h"

#include "clips/kinddriver.h"

#include <QFileInfo>

namespace k64 {

namespace {

// Shown, renamed and given sidecars; the file itself never changes.
class AttributeOnlyDriver final : public KindDriver {
public:
    // An empty PlannedClipChange holds no file change, so a change of these kinds never opens the
    // file for writing.
    PlannedClipChange plan(const QString &, const ClipInfo &, const ChangeRequest &, const ChangeChoices &,
                           UserInterface &) const override
    {
        return {};
    }
    // Names and dates are all our own readers take from these files.
    void analyse(const QString &path, Reading &r, UserInterface &) const override
    {
        // Setting a deferral means this driver never decides the analysis itself, so the record is
        // left to ffprobe. For example, ".avi" gives "no reader of its own for .avi files", and an
        // empty extension reads "these" in its place.
        const QString ext = clipExtension(path);
        r.deferral = QStringLiteral("no reader of its own for %1 files").arg(ext.isEmpty() ? QStringLiteral("these") : ext);
    }
};

} // namespace

const KindDriver &attributeOnlyDriver()
{
    // A function-local static is built once, on first call, and lives until the program ends, so
    // the table's stored driver pointers stay valid.
    static const AttributeOnlyDriver driver;
    return driver;
}

const KindDriver &driverOf(const QString &ext)
{
    // An unknown extension is changed as a movie.
    const KindInfo *kind = kindOf(ext);
    return kind ? *kind->driver : movieDriver();
}

const KindDriver &readerOf(const QString &ext)
{
    // An unknown extension is read by the attribute-only driver, whose analyse always defers to
    // ffprobe.
    const KindInfo *kind = kindOf(ext);
    return kind ? *kind->driver : attributeOnlyDriver();
}

// The table is built on first call and its rows point at each driver's function-local static. Its
// row order is the gathering order and the order of every extension list below. kindOf returns the
// first matching row, so a repeated extension would hide the later row.
const QVector<KindInfo> &clipKinds()
{
    //                      ext       kind                     tc     reel   fixed  speed  revert frame  driver
    static const QVector<KindInfo> table = {
        {QStringLiteral(".mp4"),  ClipKind::Movie,         true,  true,  false, true,  true,  false, &movieDriver()},
        {QStringLiteral(".mov"),  ClipKind::Movie,         true,  true,  false, true,  true,  false, &movieDriver()},
        {QStringLiteral(".braw"), ClipKind::Movie,         true,  true,  false, true,  true,  false, &movieDriver()},
        {QStringLiteral(".crm"),  ClipKind::Movie,         true,  true,  false, true,  true,  false, &movieDriver()},
        {QStringLiteral(".dng"),  ClipKind::DngSequence,   true,  true,  false, true,  false, true,  &dngDriver()},
        {QStringLiteral(".ari"),  ClipKind::ArriSequence,  true,  true,  false, false, false, true,  &arriDriver()},
        {QStringLiteral(".arx"),  ClipKind::ArriSequence,  true,  true,  false, false, false, true,  &arriDriver()},
        {QStringLiteral(".nev"),  ClipKind::Movie,         true,  true,  false, true,  true,  false, &movieDriver()},
        {QStringLiteral(".wav"),  ClipKind::Wav,           true,  false, false, false, false, false, &wavDriver()},
        {QStringLiteral(".mxf"),  ClipKind::Mxf,           true,  false, true,  false, false, false, &mxfDriver()},
        {QStringLiteral(".m2ts"), ClipKind::AttributeOnly, false, false, false, false, false, false, &attributeOnlyDriver()},
        {QStringLiteral(".mts"),  ClipKind::AttributeOnly, false, false, false, false, false, false, &attributeOnlyDriver()},
        {QStringLiteral(".avi"),  ClipKind::AttributeOnly, false, false, false, false, false, false, &attributeOnlyDriver()},
    };
    return table;
}

const KindInfo *kindOf(const QString &ext)
{
    // Table extensions are stored lower-case with their dot, so ".MOV" finds the ".mov" row, while
    // "mov" without a dot finds nothing. The returned pointer stays valid for the whole run
    // because the table is static.
    const QString e = ext.toLower();
    for (const KindInfo &k : clipKinds())
        if (k.ext == e)
            return &k;
    return nullptr;
}

const KindInfo *kindOfPath(const QString &path)
{
    // Only the file name is searched, so a dot in a folder name is never taken as the extension.
    const QString name = QFileInfo(path).fileName();
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    // For example, "a.tar.MOV" gives ".MOV" and the movie row, "README" has no dot and gives
    // nullptr, and a name ending in "." looks up "." and also gives nullptr.
    return dot < 0 ? nullptr : kindOf(name.mid(dot));
}

namespace {

// Collects the extension of every row that passes `pred`, in table order.
template <typename Pred>
QStringList extensionsWhere(Pred pred)
{
    QStringList out;
    for (const KindInfo &k : clipKinds())
        if (pred(k))
            out << k.ext;
    return out;
}

} // namespace

QStringList supportedExtensions()
{
    return extensionsWhere([](const KindInfo &) { return true; });
}

QStringList extensionsOf(ClipKind kind)
{
    return extensionsWhere([kind](const KindInfo &k) { return k.kind == kind; });
}

// These are the Movie rows: .mp4, .mov, .braw, .crm and .nev.
QStringList quicktimeExtensions() { return extensionsOf(ClipKind::Movie); }

QStringList speedExtensions()
{
    // These are the rows with takesSpeed: the Movie rows and .dng, but not the ARRI rows.
    return extensionsWhere([](const KindInfo &k) { return k.takesSpeed; });
}

QStringList imagebasedExtensions()
{
    // These are .dng, .ari and .arx.
    return extensionsWhere([](const KindInfo &k) { return k.sequenceFrame; });
}

// These are .m2ts, .mts and .avi.
QStringList justattExtensions() { return extensionsOf(ClipKind::AttributeOnly); }

} // namespace k64
