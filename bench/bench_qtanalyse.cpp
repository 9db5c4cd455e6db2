// Analysing a movie of several GiB reads only its headers: a sparse file with a
// 64-bit mdat and its movie atom beyond 4 GiB is turned into a clip record, and
// the bytes read, the time and the file size are printed.
//     ./dev bench bench_qtanalyse [GiB]
#include "atoms.h"
#include "clips/mediaparser.h"
#include "testsupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>

using namespace k64;
using namespace k64::test;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int gib = argc > 1 ? std::max(1, atoi(argv[1])) : 8;
    QTemporaryDir dir;
    isolateSettings(dir);
    const QString path = dir.filePath("A001C001_sparse.mov");
    QVector<TrackSpec> tracks = videoSoundTimecode();
    for (int i = 0; i < 3; ++i) {
        TrackSpec s = tracks[1];
        s.trackId = uint32_t(4 + i);
        tracks << s;
    }
    tracks[0].entryExtras = gamaAtom(0x1f604) + colrNclc(1, 1, 1);
    const int64_t moovPos = writeSparseMovie(path, int64_t(gib) << 30, tracks);

    ScriptedUi ui;
    const int runs = 20;
    int64_t bytes = 0;
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < runs; ++i) {
        Mediaparser clip(ui, path);
        bytes = clip.info.movie->headerBytesRead;
        if (clip.info.movie->trackdict.size() != tracks.size() || clip.info.movie->colrlist.value_or(QStringList{}).value(0) != QLatin1String("1")) {
            std::fprintf(stderr, "unexpected analysis of %s\n", qPrintable(path));
            return 1;
        }
    }
    const double ms = double(t.nsecsElapsed()) / 1e6 / runs;
    std::printf("file size:        %lld bytes (%d GiB, movie atom at %lld)\n", (long long)QFileInfo(path).size(), gib,
                (long long)moovPos);
    std::printf("bytes read:       %lld per analysis\n", (long long)bytes);
    std::printf("time:             %.3f ms per analysis (mean of %d)\n", ms, runs);
    return 0;
}
