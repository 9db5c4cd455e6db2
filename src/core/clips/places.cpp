/*
 * Lists every place in a clip file that holds a start timecode or a reel name, with the raw value,
 * the start it implies and details, so that copies which disagree can be shown side by side.
 * readTimecodePlaces picks a reader by the path's kind: QuickTime tmcd tracks and movie metadata,
 * MXF timecode components and essence codes, WAV bext and iXML fields, or the first and last
 * frames of a DNG or ARRI sequence. Each reader appends entries built by place or unreadable. A
 * place that cannot be read records a problem, while a failure of the whole file lands in
 * ClipPlaces::problem. startsAgree and reelsAgree then compare the readable entries.
 */
#include "places.h"

#include "clips/kinds.h"
#include "common/error.h"
#include "formats/mxf/mxfessence.h"
#include "formats/mxf/mxfreader.h"
#include "formats/mxf/mxftimecode.h"
#include "formats/quicktime/atomtree.h"
#include "formats/quicktime/moviesource.h"
#include "formats/quicktime/qtstreams.h"
#include "formats/sequence/imagesequence.h"
#include "formats/wav/wavchunks.h"
#include "formats/wav/xmlmap.h"
#include "io/bytes.h"
#include "timecode/timecode.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QSet>

namespace k64 {

namespace {

using Holds = TimecodePlace::Holds;

TimecodePlace place(Holds holds, const QString &where, const QString &value, const QString &start = QString())
{
    TimecodePlace p;
    p.holds = holds;
    p.where = where;
    p.value = value;
    // A null `start` takes the shown value, but an empty non-null `start` is kept empty, and agree
    // then leaves that place out.
    p.start = start.isNull() ? value : start;
    return p;
}

// A place with only a problem and no value or start; agree skips it.
TimecodePlace unreadable(Holds holds, const QString &where, const QString &why)
{
    TimecodePlace p;
    p.holds = holds;
    p.where = where;
    p.problem = why;
    return p;
}

// The child boxes of a byte range: (type, position, size), stopping at the
// first header that does not fit.
struct RawBox {
    QByteArray type;
    int64_t pos = 0;
    int64_t size = 0;
    int64_t end() const { return pos + size; }
};
// Each box is read as a 32-bit big-endian size, then a 4-byte type; a size of 1 means a 64-bit
// size follows at offset 8. For example, from=100 and to=200 with a 40-byte box at 100 gives the
// next header at 140.
QVector<RawBox> rawBoxes(ByteReader &r, int64_t from, int64_t to)
{
    QVector<RawBox> out;
    int64_t p = from;
    // The cap of 10000 boxes bounds the loop on a range filled with tiny boxes.
    while (p + 8 <= to && out.size() < 10000) {
        int64_t size = r.u32be(p);
        if (size == 1 && p + 16 <= to)
            size = int64_t(r.u64be(p + 8));
        // A size below 8 would never advance `p`, and a box past `to` would read outside its
        // parent, so either one ends the list.
        if (size < 8 || p + size > to)
            break;
        out.push_back({r.bytes(p + 4, 4), p, size});
        p += size;
    }
    return out;
}

// For example, flags 0x3 give "flags 0x3 (drop frame, 24-hour maximum)", and 0 gives "flags 0x0
// (none)".
QString flagWords(uint32_t flags)
{
    QStringList words;
    if (flags & 0x1)
        words << QStringLiteral("drop frame");
    if (flags & 0x2)
        words << QStringLiteral("24-hour maximum");
    if (flags & 0x4)
        words << QStringLiteral("negative times allowed");
    if (flags & 0x8)
        words << QStringLiteral("counter");
    return QStringLiteral("flags 0x%1 (%2)")
        .arg(flags, 0, 16)
        .arg(words.isEmpty() ? QStringLiteral("none") : words.join(QStringLiteral(", ")));
}

// A text of a metadata item's 'data' box (type 1: UTF-8).
QString dataText(ByteReader &r, const RawBox &item)
{
    // The text starts 16 bytes into the first 'data' box that is large enough, and it is capped at
    // 4096 bytes. An item with no such box gives an empty string.
    for (const RawBox &d : rawBoxes(r, item.pos + 8, item.end()))
        if (d.type == "data" && d.size >= 16)
            return QString::fromUtf8(r.bytes(d.pos + 16, std::min<int64_t>(d.size - 16, 4096)));
    return QString();
}

// Movie-level metadata that names a timecode or a reel: the keyed items of a
// meta box, and the classic ©TIM and ©REL user-data texts.
void movieItems(ByteReader &r, const Atom &moov, QVector<TimecodePlace> &out)
{
    auto scanMeta = [&](const RawBox &meta, const QString &where) {
        // A meta box may carry four bytes of version and flags before its children. A zero word
        // there is taken as those bytes, and the children then start at +12.
        const int64_t first = r.u32be(meta.pos + 8) == 0 ? meta.pos + 12 : meta.pos + 8;
        const QVector<RawBox> kids = rawBoxes(r, first, meta.end());
        QMap<uint32_t, QByteArray> keys;
        for (const RawBox &k : kids) {
            if (k.type != "keys" || k.size < 16)
                continue;
            // A keys box holds an 8-byte header, version and flags, and a count, so its first key
            // starts at +16. Keys are numbered from 1, and each key's name follows its 4-byte size
            // and 4-byte namespace.
            const uint32_t count = r.u32be(k.pos + 12);
            int64_t p = k.pos + 16;
            for (uint32_t i = 1; i <= count && p + 8 <= k.end(); ++i) {
                const uint32_t size = r.u32be(p);
                if (size < 8 || p + size > k.end())
                    break;
                keys.insert(i, r.bytes(p + 8, size - 8));
                p += size;
            }
        }
        for (const RawBox &l : kids) {
            if (l.type != "ilst")
                continue;
            for (const RawBox &item : rawBoxes(r, l.pos + 8, l.end())) {
                // An item's box type is its 1-based key number read big-endian. A number with no
                // key gives an empty name, which matches neither test below.
                const QByteArray key = keys.value(getU32(item.type, 0, Endian::Big));
                const QString name = QString::fromUtf8(key);
                const QString lower = name.toLower();
                // The match is a case-insensitive substring, and "timecode" is tested first, so a
                // key naming both a timecode and a reel counts as a start.
                if (lower.contains(QLatin1String("timecode")))
                    out << place(Holds::Start, where + QStringLiteral(" item ") + name, dataText(r, item));
                else if (lower.contains(QLatin1String("reel")))
                    out << place(Holds::Reel, where + QStringLiteral(" item ") + name, dataText(r, item));
            }
        }
    };
    // Only the direct children of moov are scanned. A movie-level meta is read directly, while
    // udta is searched for nested meta boxes and the ©TIM and ©REL texts.
    for (const Atom &a : moov.atoms) {
        if (a.name.startsWith(QLatin1String("meta"))) {
            scanMeta({"meta", a.position, a.size}, QStringLiteral("movie metadata"));
        } else if (a.name.startsWith(QLatin1String("udta"))) {
            for (const RawBox &b : rawBoxes(r, a.position + 8, a.end())) {
                if (b.type == "meta") {
                    scanMeta(b, QStringLiteral("movie user-data metadata"));
                } else if ((b.type == "\xa9TIM" || b.type == "\xa9REL") && b.size >= 12) {
                    // A classic user-data text has a 16-bit length at +8 and its text at +12; the
                    // length is clipped to the box.
                    const int len = r.u16be(b.pos + 8);
                    const QString text = QString::fromUtf8(r.bytes(b.pos + 12, std::min<int64_t>(len, b.size - 12)));
                    const bool tc = b.type == "\xa9TIM";
                    out << place(tc ? Holds::Start : Holds::Reel,
                                 QStringLiteral("movie user data %1").arg(tc ? QStringLiteral("\u00a9TIM") : QStringLiteral("\u00a9REL")),
                                 text);
                }
            }
        }
    }
}

void quickTimePlaces(const QString &path, ClipPlaces &out)
{
    out.kind = QStringLiteral("QuickTime");
    // The file is read through the movie header source, and parsemmov gives the atom tree that
    // every track lookup below walks.
    FileSource file(path);
    MovieHeaderSource src(file);
    const ParsedMovie pm = parsemmov(src);
    ByteReader r(src);
    const Atom *moov = pm.atomdict.find(QStringLiteral("moov"));
    if (!moov) {
        out.problem = QStringLiteral("the file has no movie atom");
        return;
    }
    // Which video track names which timecode track (by ID).
    QMap<uint32_t, QStringList> namedBy;
    // Tracks are numbered from 1 in moov order, counting the skipped ones too, so a track's number
    // matches its position in the file.
    int index = 0;
    struct Tc {
        const Atom *trak;
        int index;
        uint32_t id;
        bool enabled;
    };
    QVector<Tc> tcTracks;
    for (const Atom &trak : moov->atoms) {
        if (!trak.name.startsWith(QLatin1String("trak")))
            continue;
        ++index;
        const Atom *hdlr = trak.find(QStringLiteral("mdia/hdlr"));
        const Atom *tkhd = trak.child(QStringLiteral("tkhd"));
        // The handler type sits 16 bytes into hdlr. A track with no readable handler or track
        // header is left out of both passes.
        if (!hdlr || !tkhd || !r.has(hdlr->position + 16, 4))
            continue;
        const QByteArray handler = r.bytes(hdlr->position + 16, 4);
        const uint32_t id = r.u32be(headerLayout(r, *tkhd).trackIdPos);
        // Bit 0 of the track header's flags word marks an enabled track.
        const bool enabled = r.u32be(tkhd->position + 8) & 0x1;
        if (handler == "tmcd") {
            tcTracks.push_back({&trak, index, id, enabled});
        } else if (const Atom *tref = trak.child(QStringLiteral("tref"))) {
            for (const RawBox &b : rawBoxes(r, tref->position + 8, tref->end()))
                if (b.type == "tmcd" && b.size >= 12)
                    namedBy[r.u32be(b.pos + 8)] << QStringLiteral("track %1 (%2)").arg(index).arg(QString::fromLatin1(handler));
        }
    }
    for (const Tc &t : tcTracks) {
        const QString where = QStringLiteral("tmcd track %1 (ID %2)").arg(t.index).arg(t.id);
        try {
            const Atom &stsd = t.trak->require(QStringLiteral("mdia/minf/stbl/stsd"), path);
            const Atom &stbl = t.trak->require(QStringLiteral("mdia/minf/stbl"), path);
            // The first sample entry starts 16 bytes into stsd, after the header, the version and
            // flags, and the entry count. Its end is clipped to stsd, and 34 bytes cover the fixed
            // fields read at +20 to +32.
            const int64_t entry = stsd.position + 16;
            const int64_t entryEnd = std::min<int64_t>(entry + r.u32be(entry), stsd.end());
            if (r.bytes(entry + 4, 4) != "tmcd" || entryEnd - entry < 34) {
                out.places << unreadable(Holds::Start, where, QStringLiteral("no tmcd sample entry"));
                continue;
            }
            const uint32_t flags = r.u32be(entry + 20);
            const uint32_t timescale = r.u32be(entry + 24);
            const uint32_t frameDuration = r.u32be(entry + 28);
            const int frames = r.u8(entry + 32);
            const Atom *stco = stbl.child(QStringLiteral("stco"));
            const Atom *co64 = stbl.child(QStringLiteral("co64"));
            std::optional<uint32_t> sample;
            // The first chunk offset from stco, or from co64 for 64-bit offsets, points at the
            // track's first sample. That sample's 32-bit value is the frame number the label is
            // built from. A chunk count of zero leaves `sample` empty.
            if (stco && r.u32be(stco->position + 12) > 0)
                sample = r.u32be(r.u32be(stco->position + 16));
            else if (co64 && r.u32be(co64->position + 12) > 0)
                sample = r.u32be(int64_t(r.u64be(co64->position + 16)));
            QStringList details{flagWords(flags),
                                QStringLiteral("rate %1/%2, %3 frames per second").arg(timescale).arg(frameDuration).arg(frames),
                                t.enabled ? QStringLiteral("enabled") : QStringLiteral("disabled")};
            details << (namedBy.contains(t.id) ? QStringLiteral("named by ") + namedBy.value(t.id).join(QStringLiteral(", "))
                                               : QStringLiteral("named by no video track"));
            if (!sample) {
                // A track without a sample still shows its flags, rate and naming details.
                TimecodePlace p = unreadable(Holds::Start, where, QStringLiteral("the track holds no sample"));
                p.details = details;
                out.places << p;
            } else {
                QString why;
                // When the sample cannot be labelled, the value shows "frame N", the start is the
                // empty label, and the reason is added to the details.
                const QString label = timecodeSampleLabel(*sample, flags, timescale, frameDuration, frames, &why);
                TimecodePlace p = place(Holds::Start, where, label.isEmpty() ? QStringLiteral("frame %1").arg(*sample) : label,
                                        label);
                p.details = details;
                if (label.isEmpty())
                    p.details << why;
                out.places << p;
            }
            // The reel name: a 'name' atom after the fixed fields of the entry.
            QString reel;
            // The name atom is searched after the 34 fixed bytes. The last 'name' box found wins,
            // and its text ends at the first NUL.
            for (const RawBox &b : rawBoxes(r, entry + 34, entryEnd))
                if (b.type == "name" && b.size >= 12) {
                    const int len = r.u16be(b.pos + 8);
                    QByteArray name = r.bytes(b.pos + 12, std::min<int64_t>(len, b.size - 12));
                    const int nul = name.indexOf('\0');
                    if (nul >= 0)
                        name.truncate(nul);
                    reel = QString::fromUtf8(name);
                }
            // A reel place is added for every readable tmcd track, even when the reel is empty.
            out.places << place(Holds::Reel, where + QStringLiteral(" reel name"), reel);
        } catch (const Error &e) {
            // An Error for one track becomes an unreadable start, and the loop goes on to the next
            // track.
            out.places << unreadable(Holds::Start, where, e.reason());
        }
    }
    // Movie-level items are listed after all tracks.
    movieItems(r, *moov, out.places);
}

// The essence's own timecodes (system items, MPEG-2 GOP headers): the first of
// each kind is the place a reader of the essence takes the start from; where the
// codes do not run on from the header's start is said with it.
void mxfEssencePlaces(const QString &path, const MxfReader &reader, ClipPlaces &out)
{
    MxfEssenceTimecodes codes;
    try {
        // When the essence cannot be read, a single unreadable place is added; the header's places
        // stay in the list.
        codes = readMxfEssenceTimecodes(path);
    } catch (const std::exception &e) {
        out.places << unreadable(Holds::Start, QStringLiteral("essence timecodes"), QString::fromUtf8(e.what()));
        return;
    }
    // The essence runs on from the material package's start where there is
    // one, else from the first start of the header.
    const QVariantMap *start = nullptr;
    // Footer components are skipped. The first header component with a Start is used unless a
    // material package's start is found, which wins and ends the search.
    for (const auto &entry : reader.report()) {
        const QVariantMap &m = entry.second;
        if (entry.first == MxfReader::kFooterTimecode || !m.contains(QStringLiteral("Start")))
            continue;
        if (!start)
            start = &m;
        if (m.value(QStringLiteral("Package")).toString().startsWith(QLatin1String("material package"))) {
            start = &m;
            break;
        }
    }
    QStringList disagreements;
    if (start)
        disagreements = mxfEssenceDisagreements(codes, start->value(QStringLiteral("Start")).toLongLong(), start->value(QStringLiteral("Drop")).toBool());
    for (const MxfEssenceKind kind : {MxfEssenceKind::SystemItem, MxfEssenceKind::GopHeader}) {
        const MxfEssenceCode *first = nullptr;
        int count = 0;
        // `count` counts every code of this kind, and `first` is the first one in reading order.
        for (const MxfEssenceCode &c : codes.codes)
            if (c.kind == kind && count++ == 0)
                first = &c;
        // A kind with no codes in the essence adds no place.
        if (!first)
            continue;
        const QString label = mxfEssenceLabel(codes.base, first->dropFrame, first->frames);
        TimecodePlace p = place(Holds::Start,
                                kind == MxfEssenceKind::SystemItem ? QStringLiteral("first system item") : QStringLiteral("first MPEG-2 GOP header"),
                                label, label);
        p.details << QStringLiteral("%1 codes in the essence").arg(count) << QStringLiteral("at byte %1").arg(first->pos);
        p.details << disagreements;
        out.places << p;
    }
}

void mxfPlaces(const QString &path, const QString &rate, ClipPlaces &out)
{
    out.kind = QStringLiteral("MXF");
    // The reader's report lists each timecode component as a partition key and a map that holds
    // Start, Drop, Base, StartPos and Package.
    const MxfReader reader(path);
    // Each place is named by the package that holds it, so that the material
    // package's start and the source package's are told apart; a number is kept
    // only where one package holds several timecode components, and a component
    // no package reaches keeps its place among its partition's components.
    const QString pkgKey = QStringLiteral("Package");
    QHash<QString, int> perPackage;
    // The first pass counts the components per partition and package. For example, two header
    // components in one package get numbers 1 and 2, while a lone component gets none.
    for (const auto &entry : reader.report())
        ++perPackage[entry.first + QLatin1Char('/') + entry.second.value(pkgKey).toString()];
    QHash<QString, int> seen;
    int header = 0, footer = 0;
    for (const auto &entry : reader.report()) {
        const bool inFooter = entry.first == MxfReader::kFooterTimecode;
        const QVariantMap &m = entry.second;
        const QString partition = inFooter ? QStringLiteral("footer") : QStringLiteral("header");
        // The ordinal counts all components of its partition and names a component only when no
        // package refers to it.
        const int ordinal = inFooter ? ++footer : ++header;
        const QString package = m.value(pkgKey).toString();
        const QString key = entry.first + QLatin1Char('/') + package;
        const int nth = ++seen[key];
        QString where;
        if (package.isEmpty())
            where = QStringLiteral("%1 Timecode Component %2 (no package refers to it)").arg(partition).arg(ordinal);
        else if (perPackage.value(key) > 1)
            where = QStringLiteral("%1 %2 Timecode Component %3").arg(partition, package).arg(nth);
        else
            where = QStringLiteral("%1 %2 Timecode Component").arg(partition, package);
        if (!m.contains(QStringLiteral("Start"))) {
            out.places << unreadable(Holds::Start, where, QStringLiteral("holds no Start Timecode"));
            continue;
        }
        const qulonglong frames = m.value(QStringLiteral("Start")).toULongLong();
        const bool drop = m.value(QStringLiteral("Drop")).toBool();
        const uint base = m.value(QStringLiteral("Base")).toUInt();
        const QString baseRate = mxfBaseRate(int(base), drop);
        // The component's own base and drop flag set the rate; where they give no rate, the
        // caller's `rate` is used instead.
        const QString at = baseRate.isEmpty() ? rate : baseRate;
        QString label;
        try {
            // A conversion failure leaves the label empty, so both the value and the start read
            // "frame N".
            label = Timecode::fromFrames(at, int64_t(frames)).toString();
        } catch (const std::exception &) {
        }
        const QString asFrames = QStringLiteral("frame %1").arg(frames);
        TimecodePlace p = place(Holds::Start, where, label.isEmpty() ? asFrames : label, label.isEmpty() ? asFrames : label);
        p.details << QStringLiteral("frame count %1").arg(frames)
                  << QStringLiteral("rounded base %1").arg(base) << (drop ? QStringLiteral("drop frame") : QStringLiteral("non-drop"))
                  << QStringLiteral("at byte %1").arg(m.value(QStringLiteral("StartPos")).toLongLong());
        out.places << p;
    }
    mxfEssencePlaces(path, reader, out);
}

void wavPlaces(const QString &path, ClipPlaces &out)
{
    out.kind = QStringLiteral("WAV");
    FileSource src(path);
    ByteReader r(src);
    const RiffList chunks = walkChunks(r);
    // The TimeReference is a 64-bit little-endian sample count. Its offset counts from the chunk's
    // ID, so `c.size + 8` covers the header as well.
    if (chunks.contains(QStringLiteral("bext"))) {
        const WaveChunk c = chunks.value(QStringLiteral("bext"));
        // The field offsets count from the chunk's ID.
        const int64_t at = c.position + wav::kBextTimeReference;
        if (c.size + 8 >= uint64_t(wav::kBextTimeReference + 8) && r.has(at, 8)) {
            const QString v = QString::number(r.u64le(at));
            // The start is prefixed with "sample ", so a bext start agrees with an iXML start only
            // when both give the same sample count.
            out.places << place(Holds::Start, QStringLiteral("bext TimeReference"), v, QStringLiteral("sample ") + v);
        } else {
            out.places << unreadable(Holds::Start, QStringLiteral("bext TimeReference"), QStringLiteral("the bext chunk is too short"));
        }
    }
    if (chunks.contains(QStringLiteral("iXML"))) {
        const WaveChunk c = chunks.value(QStringLiteral("iXML"));
        // iXML text is capped at 1 MiB, then trimmed and stripped of NULs before it is parsed.
        const int64_t len = int64_t(std::min<uint64_t>(c.size, 1 << 20));
        XmlValue doc;
        if (!r.has(c.position + 8, len) || !parseXmlToMap(QString::fromUtf8(r.bytes(c.position + 8, len)).trimmed().remove(QChar(0)), doc)) {
            out.places << unreadable(Holds::Start, QStringLiteral("iXML"), QStringLiteral("not a well-formed document"));
            // A malformed document adds one unreadable place and ends the reading; the bext places
            // stay.
            return;
        }
        // Takes the first element of that name anywhere in the document, and only when it holds
        // text.
        auto first = [&](const QString &field) -> std::optional<QString> {
            const std::vector<XmlValue> v = get_recursevely(doc, field);
            if (v.empty() || !v.front().isText())
                return std::nullopt;
            return v.front().text.trimmed();
        };
        for (const IxmlTimeField &f : ixmlTimeFields()) {
            // Each field is a pair of 32-bit halves. A missing low half skips the pair, and a
            // missing high half counts as 0.
            const std::optional<QString> low = first(f.low);
            if (!low)
                continue;
            const std::optional<QString> high = first(f.high);
            bool okLow = false, okHigh = true;
            const uint64_t lo = low->toULongLong(&okLow);
            const uint64_t hi = high ? high->toULongLong(&okHigh) : 0;
            // The place is named by the low field's name up to its last underscore; a name without
            // one is kept whole.
            const QString where = QStringLiteral("iXML ") + f.low.left(f.low.lastIndexOf('_'));
            if (!okLow || !okHigh || lo > 0xFFFFFFFFull) {
                out.places << unreadable(Holds::Start, where, QStringLiteral("\"%1\" is no sample count").arg(*low));
                continue;
            }
            // For example, low 4294967295 and high 1 give (1 << 32) | 4294967295 = 8589934591.
            const QString v = QString::number((hi << 32) | lo);
            out.places << place(Holds::Start, where, v, QStringLiteral("sample ") + v);
        }
        // TAPE is read as the reel name.
        if (const std::optional<QString> tape = first(QStringLiteral("TAPE")))
            out.places << place(Holds::Reel, QStringLiteral("iXML TAPE"), *tape);
    }
}

template <typename Meta>
void framePlaces(const QString &path, const QString &rate, ClipPlaces &out, const QString &kind, Meta read)
{
    out.kind = kind;
    const ImageSequence seq = listImageSequence(path);
    if (seq.imagelist.isEmpty()) {
        out.problem = QStringLiteral("no frames found");
        return;
    }
    const int n = seq.imagelist.size();
    // Only the first and last frames are read; a one-frame sequence gives only the first.
    QVector<QPair<QString, QString>> frames{{QStringLiteral("first frame"), seq.imagelist.first()}};
    if (n > 1)
        frames.append({QStringLiteral("last frame"), seq.imagelist.last()});
    for (const auto &f : frames) {
        const QString file = QDir(seq.folder).filePath(f.second);
        const QString where = f.first + QStringLiteral(" (") + f.second + QLatin1Char(')');
        try {
            FileSource src(file);
            // The reader gives the frame's timecode, its reel name and whether the frame holds a
            // reel name at all.
            const auto [tc, reel, hasReel] = read(src);
            QString start = tc;
            // The last frame stands for the start it implies.
            if (f.first.startsWith(QLatin1String("last")) && !tc.isEmpty()) {
                start.clear();
                try {
                    // The last frame's label, counted back n - 1 frames at `rate`, gives the
                    // start. For example, 100 frames with the last at 01:00:04:03 at 25 fps give
                    // 103 - 99 = 4 frames past the hour, so 01:00:00:04. A failure leaves the
                    // start empty.
                    start = Timecode::fromFrames(rate, Timecode::fromLabel(rate, tc).frames - (n - 1)).toString();
                } catch (const std::exception &) {
                }
            }
            TimecodePlace p = place(Holds::Start, where, tc, start);
            if (f.first.startsWith(QLatin1String("last")))
                p.details << QStringLiteral("frame %1 of %2; the start it implies at %3: %4")
                                 .arg(n).arg(n).arg(rate, start.isEmpty() ? QStringLiteral("unknown") : start);
            out.places << p;
            // A DNG frame gives a reel place only when it holds the tag, while an ARRI frame
            // always gives one.
            if (hasReel)
                out.places << place(Holds::Reel, where + QStringLiteral(" reel name"), reel);
        } catch (const Error &e) {
            // An error in one frame becomes an unreadable start, and the other frame is still
            // read.
            out.places << unreadable(Holds::Start, where, e.reason());
        }
    }
}

bool agree(const QVector<TimecodePlace> &places, Holds holds)
{
    // Only readable places of the given kind with a non-empty start are compared, as exact
    // strings. No such places, or one distinct start, count as agreement.
    QSet<QString> seen;
    for (const TimecodePlace &p : places)
        if (p.holds == holds && p.problem.isEmpty() && !p.start.isEmpty())
            seen.insert(p.start);
    return seen.size() <= 1;
}

} // namespace

bool ClipPlaces::startsAgree() const { return agree(places, Holds::Start); }
bool ClipPlaces::reelsAgree() const { return agree(places, Holds::Reel); }

ClipPlaces readTimecodePlaces(const QString &path, const QString &rate)
{
    ClipPlaces out;
    // An extension outside the table is read as a QuickTime movie, so `k` is dereferenced only for
    // the attribute-only row.
    const KindInfo *k = kindOfPath(path);
    try {
        switch (k ? k->kind : ClipKind::Movie) {
        case ClipKind::Movie:
            quickTimePlaces(path, out);
            break;
        case ClipKind::Mxf:
            mxfPlaces(path, rate, out);
            break;
        case ClipKind::Wav:
            wavPlaces(path, out);
            break;
        case ClipKind::DngSequence:
            framePlaces(path, rate, out, QStringLiteral("DNG"), [](ByteSource &src) {
                const DngFrameMeta m = readDngMeta(src);
                return std::tuple<QString, QString, bool>(m.tc.value_or(QString()), m.reelname.value_or(QString()),
                                                          m.reelname.has_value());
            });
            break;
        case ClipKind::ArriSequence:
            framePlaces(path, rate, out, QStringLiteral("ARRI"), [](ByteSource &src) {
                const ArriFrameMeta m = readArriMeta(src);
                return std::tuple<QString, QString, bool>(m.tc, m.reelname, true);
            });
            break;
        case ClipKind::AttributeOnly:
            // Attribute-only files hold no places; only their kind is named, so ".avi" gives
            // "AVI".
            out.kind = k->ext.mid(1).toUpper();
            break;
        }
    } catch (const Error &e) {
        out.problem = e.reason();
    } catch (const std::exception &e) {
        // Errors from the standard library are reported by their what() text.
        out.problem = QString::fromLocal8Bit(e.what());
    }
    return out;
}

} // namespace k64
