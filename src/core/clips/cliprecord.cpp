/*
 * Builds the kind-independent parts of a clip record: names and source folder from its path, file
 * size, and file-system dates. initNames, initSize and initTimes are protected construction steps
 * for the derived kinds; initNames fills pathlist before it computes the source folder.
 * lendReading and keepReading move the record's reading (info, channels, ranges, last atom end)
 * out to an analysis and back again. The free functions give the file-system times and their date
 * and time-of-day texts.
 */
#include "cliprecord.h"

#include "clips/kinds.h"

#include "common/numfmt.h"
#include "platform/os.h"

#include <QDir>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>

namespace k64 {

// newpath starts equal to fullpath; the record keeps a pointer to the owner, so the owner must
// outlive it.
ClipRecord::ClipRecord(UserInterface &owner, const QString &path) : fullpath(path), newpath(path), m_main(&owner) {}

bool ClipRecord::takesReel() const
{
    // A file of no known kind is changed as a movie, which takes one.
    const KindInfo *k = kindOf(ext);
    return !k || k->takesReel;
}

QStringList ClipRecord::splitpath(const QString &input)
{
    // Native separators become "/", so a Windows path splits the same way.
    QString path = QDir::fromNativeSeparators(input);
    QStringList parts;
    // A root is "/" or a drive with its slash ("E:/"); it is kept whole.
    auto rootLength = [](const QString &p) -> int {
        if (p.startsWith('/'))
            return 1;
        if (p.size() >= 3 && p[1] == ':' && p[2] == '/')
            return 3;
        return 0;
    };
    // Trailing slashes are dropped but never into the root: "/Volumes/CARD/" becomes
    // "/Volumes/CARD", while "E:/" and "/" stay whole.
    while (path.size() > 1 && path.endsWith('/') && path.size() > rootLength(path))
        path.chop(1);
    const int root = rootLength(path);
    QString rest = path.mid(root);
    // Empty components from doubled slashes are skipped: "/a//b" gives "/", "a", "b".
    for (const QString &c : rest.split('/', Qt::SkipEmptyParts))
        parts << c;
    if (root > 0)
        parts.prepend(path.left(root));
    return parts;
}

QString ClipRecord::sourcefolderFor(const QStringList &pathlist, int depthPref, const QString &os)
{
    // The depth counts from the end: preference 0 gives depth 2, the file's folder. For "/",
    // "Volumes", "CARD", "A001.mov", off Windows 4 components are needed, there are 4, and at(2)
    // is "CARD"; with only three components the error text is returned.
    const int depth = depthPref + 2;
    const int needed = depth + (isWindowsName(os) ? 0 : 2);
    if (needed > pathlist.size())
        return QStringLiteral("ERROR, too deep!");
    QString out = pathlist.at(pathlist.size() - depth);
    // A drive root picked as the folder, "E:/", is shown as "E".
    if (isWindowsName(os))
        out.remove(QStringLiteral(":/"));
    return out;
}

void ClipRecord::setsourcefolder()
{
    int64_t depth = 0;
    // An unreadable, negative or over-1000 depth preference falls back to 0.
    if (!parseInt(main().prefs().str(QStringLiteral("sourcefolderdepth")), depth) || depth < 0 || depth > 1000)
        depth = 0;
    sourcefolder = sourcefolderFor(pathlist, int(depth), main().osName());
}

void ClipRecord::initNames()
{
    pathlist = splitpath(fullpath);
    setsourcefolder();
    // The start and reel of any previous request are cleared; the new name starts as the base
    // name.
    request.clearStart();
    request.reel.reset();
    const QFileInfo fi(fullpath);
    const QString name = fi.fileName();
    // The extension starts at the last dot; a name whose only dot is its first character
    // (".hidden") has none.
    const int dot = name.lastIndexOf('.');
    if (dot > 0) {
        basename = name.left(dot);
        ext = name.mid(dot).toLower();
    } else {
        basename = name;
        ext.clear();
    }
    // ext is lower-cased, so attfile is cut by length, which keeps the case of the name on disk.
    attfile = ext.isEmpty() ? fullpath : fullpath.left(fullpath.size() - ext.size());
    request.newname = basename;
}

void ClipRecord::initSize(bool wholeFolder)
{
    const QFileInfo fi(fullpath);
    double bytes = 0;
    if (wholeFolder) {
        // For a whole folder every entry counts, hidden and system ones included; subfolders are
        // not descended into.
        for (const QFileInfo &e : QDir(fi.absolutePath()).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
            bytes += double(e.size());
    } else {
        if (!fi.exists())
            throw IoError(fullpath, Reason::translate("k64::Clips", "no such file"));
        bytes = double(fi.size());
    }
    // Bytes to GiB at three decimals: 1610612736 bytes gives 1.5.
    fileSize = roundDecimals(bytes / 1024.0 / 1024.0 / 1024.0, 3);
}

QPair<QString, QString> dateAndTimecode(const QDateTime &t)
{
    const QDateTime l = t.toLocalTime();
    // The time of day gets a fixed ":00" frame field, as in "14:03:27:00".
    return {l.toString(QStringLiteral("yyyy-MM-dd")), l.toString(QStringLiteral("HH:mm:ss")) + QStringLiteral(":00")};
}

QDateTime fileModificationTime(const QString &path)
{
    const QFileInfo fi(path);
    if (!fi.exists())
        throw IoError(path, Reason::translate("k64::Clips", "no such file"));
    return fi.lastModified();
}

QDateTime fileCreationTime(const QString &path)
{
#if defined(STATX_BTIME)
    // Where statx with STATX_BTIME exists, the kernel is asked for the birth time first; it counts
    // only if the returned mask holds it.
    struct statx sx {};
    if (::statx(AT_FDCWD, QFile::encodeName(path).constData(), 0, STATX_BTIME, &sx) == 0 && (sx.stx_mask & STATX_BTIME))
        return QDateTime::fromMSecsSinceEpoch(qint64(sx.stx_btime.tv_sec) * 1000 + sx.stx_btime.tv_nsec / 1000000);
#endif
    // Otherwise Qt's birth time, and where that is invalid the modification time, which throws
    // IoError when the file is gone.
    const QFileInfo fi(path);
    const QDateTime birth = fi.birthTime();
    if (birth.isValid())
        return birth;
    return fileModificationTime(path);
}

Reading ClipRecord::lendReading()
{
    Reading r;
    // info is moved out and reset, so while lent the record holds an empty ClipInfo; the other
    // fields are copied and stay in place.
    r.info = std::move(info);
    info = ClipInfo{};
    r.channels = numchan;
    r.range = range;
    r.BUrange = BUrange;
    r.lastatomend = lastatomend;
    return r;
}

void ClipRecord::keepReading(Reading &&r)
{
    info = std::move(r.info);
    numchan = r.channels;
    range = r.range;
    if (!r.BUrange.isEmpty())
        BUrange = r.BUrange;
    lastatomend = r.lastatomend;
    if (r.creationtime)
        creationtime = *r.creationtime;
}

void ClipRecord::initTimes()
{
    // The shown times start as the file-system times, before any time-zone shift.
    const auto mod = dateAndTimecode(fileModificationTime(fullpath));
    info.modDate = mod.first;
    info.modTime = mod.second;
    modtime = mod.second;
    const auto cre = dateAndTimecode(fileCreationTime(fullpath));
    info.creationDate = cre.first;
    info.creationTime = cre.second;
    creationtime = cre.second;
}

} // namespace k64
