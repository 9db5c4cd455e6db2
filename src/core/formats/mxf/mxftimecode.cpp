#include "mxftimecode.h"

#include "io/safewrite.h"
#include "formats/mxf/mxfessence.h"
#include "formats/mxf/mxfreader.h"
#include "timecode/timecode.h"

#include <QSet>

namespace k64 {

MxfPositions readMxfPositions(const QString &path)
{
    FileSource src(path);
    return readMxfPositions(src);
}

MxfPositions readMxfPositions(ByteSource &src)
{
    const MxfReader reader(src);
    MxfPositions out;
    const QString startPos = QStringLiteral("StartPos"), start = QStringLiteral("Start"), dropPos = QStringLiteral("DropPos");
    bool first = true;
    for (const auto &[kind, entry] : reader.report()) {
        if (kind != MxfReader::kTimecode)
            continue;
        if (first) {
            first = false;
            out.base = int(entry.value(QStringLiteral("Base")).toUInt());
            out.dropFrame = entry.value(QStringLiteral("Drop")).toBool();
            out.start = entry.value(start).toULongLong();
        }
        // A missing property ends the entry where it is missing.
        if (!entry.contains(startPos))
            continue;
        out.mxftcpos << entry.value(startPos).toLongLong();
        if (!entry.contains(start))
            continue;
        if (entry.contains(dropPos))
            out.mxfdroppos << entry.value(dropPos).toLongLong();
    }
    // The footer's metadata repeats the header's, and readers that take the
    // footer's (ffprobe does) must see the same start and the same Drop Frame
    // flag. Its components are taken from its own sets: a copy of a package
    // whose start differs from the others' is a copy all the same, and equal
    // bytes outside the footer's sets (an index table) are none.
    for (const auto &[kind, entry] : reader.report()) {
        if (kind != MxfReader::kFooterTimecode || !entry.contains(startPos))
            continue;
        out.mxftcpos << entry.value(startPos).toLongLong();
        if (entry.contains(dropPos))
            out.mxfdroppos << entry.value(dropPos).toLongLong();
    }
    return out;
}

QString mxfBaseRate(int base, bool dropFrame)
{
    if (base <= 0)
        return QString();
    if (dropFrame && base == 30)
        return QStringLiteral("29.97d");
    if (dropFrame && base == 60)
        return QStringLiteral("59.94d");
    return QString::number(base);
}

QString mxfFrameRate(const QString &colorsystem, const QString &fps, const MxfPositions &positions)
{
    if (colorsystem != QLatin1String("0"))
        return colorsystem;
    // Without a video stream the probe gives no rate ("-1").
    double r = 0;
    bool ok = false;
    r = fps.toDouble(&ok);
    const bool usable = !fps.isEmpty() && (!ok || r >= 1);
    if (!usable && positions.base > 0)
        return mxfBaseRate(positions.base, positions.dropFrame);
    return fps;
}

int64_t mxfStartFrames(const QString &path, const QString &label, const QString &rate)
{
    int64_t frames = 0;
    try {
        frames = Timecode::fromLabel(rate, label).frames;
    } catch (const TimecodeError &e) {
        throw Error(path, Reason::translate("k64::Mxf", "cannot write the timecode %1 at the frame rate %2: %3")
                              .arg(label, rate, e.reason()));
    }
    if (frames < 0)
        throw Error(path, Reason::translate("k64::Mxf", "cannot write the negative timecode %1").arg(label));
    return frames;
}

void writeMxfTimecode(const QString &path, const MxfPositions &positions, int64_t frames, bool dropFrame, MxfEssenceTc essence)
{
    planMxfTimecode(path, positions, frames, dropFrame, essence).commit();
}

FileTransaction planMxfTimecode(const QString &path, const MxfPositions &positions, int64_t frames, bool dropFrame,
                                MxfEssenceTc essence)
{
    FileTransaction tx(path);
    if (positions.mxftcpos.isEmpty() && positions.mxfdroppos.isEmpty())
        return tx;

    // The positions were found in the clip's file when it was loaded; the file
    // written now may be a copy, or may have changed since.
    QSet<int64_t> starts, drops;
    FileSource src(path);
    const MxfReader fresh(src);
    for (const auto &[kind, entry] : fresh.report()) {
        if (entry.contains(QStringLiteral("StartPos")))
            starts.insert(entry.value(QStringLiteral("StartPos")).toLongLong());
        if (entry.contains(QStringLiteral("DropPos")))
            drops.insert(entry.value(QStringLiteral("DropPos")).toLongLong());
    }
    for (int64_t p : positions.mxftcpos)
        if (!starts.contains(p))
            throw FormatError(path, Reason::translate("k64::Mxf", "no Start Timecode lies at offset %1 any more; load the clip again").arg(p));
    for (int64_t p : positions.mxfdroppos)
        if (!drops.contains(p))
            throw FormatError(path, Reason::translate("k64::Mxf", "no Drop Frame flag lies at offset %1 any more; load the clip again").arg(p));

    // The essence moves by as many frames as the start of the file's first
    // timecode track, in its own rounded base.
    QVector<MxfEssencePatch> patches;
    if (essence == MxfEssenceTc::Follow) {
        const MxfPositions now = readMxfPositions(src);
        if (now.base > 0) {
            MxfEssenceTimecodes codes;
            try {
                codes = readMxfEssenceTimecodes(src, fresh.headerpos(), now.base);
            } catch (const FormatError &e) {
                throw FormatError(path, Reason::translate("k64::Mxf", "%1; nothing was changed. To change the start timecode "
                                                                      "alone, leave the essence timecodes (--essence-tc off)")
                                            .arg(e.why()));
            }
            patches = planMxfEssence(codes, frames - int64_t(now.start), dropFrame);
        }
    }

    const QByteArray start = encodeU64(uint64_t(frames), Endian::Big);
    for (int64_t p : positions.mxftcpos)
        tx.write(p, start);
    const QByteArray flag(1, dropFrame ? '\1' : '\0');
    for (int64_t p : positions.mxfdroppos)
        tx.write(p, flag);
    for (const MxfEssencePatch &p : patches)
        tx.write(p.pos, p.bytes);
    return tx;
}

} // namespace k64
