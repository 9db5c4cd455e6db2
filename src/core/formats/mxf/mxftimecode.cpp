#include "mxftimecode.h"

#include "io/safewrite.h"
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

    bool haveLast = false;
    uint64_t lastStart = 0;
    QSet<int64_t> footerStarts;
    for (const auto &[kind, entry] : reader.report()) {
        if (kind == MxfReader::kFooterTimecode) {
            if (entry.contains(startPos))
                footerStarts.insert(entry.value(startPos).toLongLong());
            continue;
        }
        if (kind != MxfReader::kTimecode)
            continue;
        haveLast = false;
        // A missing property ends the entry where it is missing.
        if (!entry.contains(startPos))
            continue;
        out.mxftcpos << entry.value(startPos).toLongLong();
        if (!entry.contains(start))
            continue;
        haveLast = true;
        lastStart = entry.value(start).toULongLong();
        if (entry.contains(dropPos))
            out.mxfdroppos << entry.value(dropPos).toLongLong();
    }

    // The footer repeats the header metadata at the same distance from its
    // partition. A copy is taken only where the footer's own metadata has a
    // Start Timecode and it still holds the same start: an equal 8 bytes alone
    // could as well be part of an index table.
    if (!haveLast || reader.footerpos() <= 0)
        return out;
    ByteReader r(src);
    const QVector<int64_t> delivered = out.mxftcpos;
    for (int64_t p : delivered) {
        const int64_t copy = p + reader.footerpos();
        if (!footerStarts.contains(copy) || !r.has(copy, 8))
            continue;
        if (r.u64be(copy) == lastStart)
            out.mxftcpos << copy;
    }
    return out;
}

QString mxfFrameRate(const QString &colorsystem, const QString &fps)
{
    return colorsystem != QLatin1String("0") ? colorsystem : fps;
}

void writeMxfTimecode(const QString &path, const MxfPositions &positions, const QString &newTC,
                      const QString &rate, bool dropFrame)
{
    int64_t frames = 0;
    try {
        frames = Timecode::fromLabel(rate, newTC).frames;
    } catch (const TimecodeError &e) {
        throw Error(path, QStringLiteral("cannot write the timecode %1 at the frame rate %2: %3")
                              .arg(newTC, rate, e.message()));
    }
    if (frames < 0)
        throw Error(path, QStringLiteral("cannot write the negative timecode %1").arg(newTC));

    FileTransaction tx(path);
    if (positions.mxftcpos.isEmpty() && positions.mxfdroppos.isEmpty())
        return;

    // The positions were found in the clip's file when it was loaded; the file
    // written now may be a copy, or may have changed since.
    QSet<int64_t> starts, drops;
    const MxfReader fresh(path);
    for (const auto &[kind, entry] : fresh.report()) {
        if (entry.contains(QStringLiteral("StartPos")))
            starts.insert(entry.value(QStringLiteral("StartPos")).toLongLong());
        if (entry.contains(QStringLiteral("DropPos")))
            drops.insert(entry.value(QStringLiteral("DropPos")).toLongLong());
    }
    for (int64_t p : positions.mxftcpos)
        if (!starts.contains(p))
            throw FormatError(path, QStringLiteral("no Start Timecode lies at offset %1 any more; load the clip again").arg(p));
    for (int64_t p : positions.mxfdroppos)
        if (!drops.contains(p))
            throw FormatError(path, QStringLiteral("no Drop Frame flag lies at offset %1 any more; load the clip again").arg(p));

    const QByteArray start = encodeU64(uint64_t(frames), Endian::Big);
    for (int64_t p : positions.mxftcpos)
        tx.write(p, start);
    const QByteArray flag(1, dropFrame ? '\1' : '\0');
    for (int64_t p : positions.mxfdroppos)
        tx.write(p, flag);
    tx.commit();
}

} // namespace k64
