// Time per frame of loading and changing a DNG and an ARRI sequence of 2000
// frames (or the count given as the first argument).
#include "imagefixtures.h"
#include "formats/sequence/imagesequence.h"
#include "clips/sequenceclip.h"
#include "testsupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <cstdio>

using namespace k64;
using namespace k64::test;

// The sequences of the benchmark have no sound files beside them.
static const WavStartPlanner noSound = [](const QString &p, const QString &, int64_t) -> FileTransaction { return FileTransaction(p); };

static void run(const char *kind, const QString &folder, const QByteArray &frame, const QString &ext, int count)
{
    QDir().mkpath(folder);
    for (int i = 0; i < count; ++i)
        writeAll(QDir(folder).filePath(QString("frame_%1%2").arg(i, 6, 10, QChar('0')).arg(ext)), frame);
    ScriptedUi ui;
    const QString first = QDir(folder).filePath(QString("frame_000000") + ext);
    const bool dng = ext == ".dng";

    QElapsedTimer t;
    t.start();
    const SequenceInfo info = dng ? readDngSequence(first, ui) : readArriSequence(first, ui);
    const double loadMs = t.nsecsElapsed() / 1e6;

    const SequenceTarget target{folder, info.sequence.imagelist, {}, info.fps, "10:00:00:00", "A002"};
    t.restart();
    if (dng)
        writeDngSequence(target, Fraction{25000, 1000}, ui, noSound);
    else
        writeArriSequence(target, ui, noSound);
    const double writeMs = t.nsecsElapsed() / 1e6;
    std::printf("%s: %d frames, load %.2f ms (first frame only), write %.1f ms = %.3f ms per frame\n", kind, count,
                loadMs, writeMs, writeMs / count);
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? std::max(1, atoi(argv[1])) : 2000;
    QTemporaryDir dir;
    const Endian le = Endian::Little;
    // A frame with the usual tags, a 27-byte reel value and 16 KiB of stand-in image data (never read).
    const QByteArray dngFrame = makeTiff(le,
                                         {shortTag(0x100, 64, le), bytesTag(kTagTimeCodes, QByteArray::fromHex("0000000100000000")),
                                          srationalTag(kTagFrameRate, 25, 1, le), asciiTag(kTagReelName, QByteArray(26, 'R'))},
                                         {asciiTag(kTagDateTimeDigitized, "2024:05:06 07:08:09")}, {}, 16 << 10);
    run("DNG", dir.filePath("dng"), dngFrame, ".dng", count);
    run("ARRI", dir.filePath("ari"), makeArriFrame(25000, QByteArray::fromHex("00000001"), 25, "A001", 16 << 10), ".ari", count);
    return 0;
}
