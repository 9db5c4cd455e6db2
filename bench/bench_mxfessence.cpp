// What a user pays to move the start timecode of a large MPEG-2 OP1a MXF file
// with its essence timecodes (every system item and GOP header), against the
// ffmpeg remux that writes a new file with the new timecode. Each side runs on
// a fresh copy, in alternating pairs; prints medians and the median of the
// paired ratios, and how many bytes the change wrote. Asserts nothing about time.
//
//   ./dev bench bench_mxfessence [WORKDIR] [--size MB] [--pairs N]   (default 1000 MB, 3 pairs)
#include "formats/mxf/mxfessence.h"
#include "testsupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace k64;
using namespace k64::test;

namespace {

// Sorts a copy and takes the element at index size/2, so an even count gives the upper of the two
// middle values: {1, 2, 3, 4} gives 3. An empty vector gives 0.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The old file is removed first so the copy can be made. Each change run then starts from the
// untouched source, and every run rewrites the same timecodes.
bool freshCopy(const QString &from, const QString &to)
{
    QFile::remove(to);
    return QFile::copy(from, to);
}

// The time includes starting the process. Any failure ends the whole benchmark with status 1, so
// partial figures are never printed.
double timed(const QString &program, const QStringList &args)
{
    QElapsedTimer t;
    t.start();
    const ToolResult r = runTool(program, args, 3600 * 1000);
    if (!r.ok()) {
        std::fprintf(stderr, "%s failed: %s%s\n", qPrintable(program), r.out.constData(), r.err.constData());
        std::exit(1);
    }
    return double(t.nsecsElapsed()) / 1e9;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // A lone argument that is not an option replaces this folder, and the last such argument wins.
    QString work = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("benchdata"));
    int sizeMb = 1000, pairs = 3;
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--size") && i + 1 < args.size())
            sizeMb = std::max(1, args[++i].toInt());
        else if (args[i] == QLatin1String("--pairs") && i + 1 < args.size())
            pairs = std::max(1, args[++i].toInt());
        else
            work = args[i];
    }
    QDir().mkpath(work);
    qputenv("XDG_DATA_HOME", QDir(work).filePath(QStringLiteral("home")).toLocal8Bit());

    // The size is part of the name, so each --size has its own source file, made once and then
    // reused. In the ffmpeg call, -fs caps the file at sizeMb and -t 3600 is only an upper bound.
    const QString source = QDir(work).filePath(QStringLiteral("mpeg2-op1a-%1M.mxf").arg(sizeMb));
    if (!QFileInfo::exists(source)) {
        std::printf("making %s ...\n", qPrintable(source));
        std::fflush(stdout);
        timed(QStringLiteral("ffmpeg"), {"-y", "-v", "error", "-f", "lavfi", "-i", "testsrc2=size=1920x1080:rate=25", "-f", "lavfi",
                                         "-i", "sine=sample_rate=48000", "-t", "3600", "-fs", QString::number(sizeMb) + "M",
                                         "-c:v", "mpeg2video", "-b:v", "80M", "-maxrate", "80M", "-bufsize", "20M",
                                         "-c:a", "pcm_s24le", "-timecode", "01:00:00:00", "-f", "mxf", source});
    }
    const QString mine = QDir(work).filePath(QStringLiteral("change.mxf"));
    const QString theirs = QDir(work).filePath(QStringLiteral("remux.mxf"));
    // The essence timecodes are counted once, before any timing, and only appear in the report.
    const int codes = readMxfEssenceTimecodes(source).codes.size();

    std::vector<double> change, remux, ratio;
    for (int p = 0; p < pairs; ++p) {
        double c = 0, r = 0;
        for (int side = 0; side < 2; ++side) {
            // Pair 0 runs the change first and pair 1 runs the remux first. For p=1, side 0: true
            // == false is false, so the remux runs.
            const bool changeSide = (side == 0) == (p % 2 == 0);
            if (changeSide) {
                // The copy is made before the timer starts, so copying is not counted against the
                // change.
                freshCopy(source, mine);
                c = timed(programPath(), {mine, "-tc", "11:00:00:00"});
            } else {
                QFile::remove(theirs);
                r = timed(QStringLiteral("ffmpeg"), {"-y", "-v", "error", "-i", source, "-map", "0", "-c", "copy",
                                                     "-timecode", "11:00:00:00", "-f", "mxf", theirs});
            }
        }
        change.push_back(c);
        remux.push_back(r);
        // A ratio above 1 means the remux was slower: 12 s of remux against 3 s of change gives 4.
        ratio.push_back(r / c);
    }
    // Compares the source with the last changed copy in 1 MiB chunks. The count covers the
    // source's length only, and the size check is printed separately.
    QFile a(source), b(mine);
    a.open(QIODevice::ReadOnly);
    b.open(QIODevice::ReadOnly);
    qint64 changed = 0;
    while (!a.atEnd()) {
        const QByteArray x = a.read(1 << 20), y = b.read(1 << 20);
        for (int i = 0; i < x.size(); ++i)
            changed += x[i] != y[i];
    }
    std::printf("MPEG-2 OP1a %.0f MB, %d essence timecodes\n", double(QFileInfo(source).size()) / 1e6, codes);
    std::printf("  kestrana64 -tc (in place)   median %8.3f s   bytes changed %lld, size kept: %s\n", median(change),
                changed, QFileInfo(mine).size() == QFileInfo(source).size() ? "yes" : "NO");
    std::printf("  ffmpeg remux -c copy        median %8.3f s\n", median(remux));
    std::printf("  remux / change (paired)     median %8.2fx over %d pairs\n", median(ratio), pairs);
    return 0;
}
