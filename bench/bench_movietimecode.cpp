// What a user pays to give a long or large movie a new start timecode and reel
// with the program, against the ffmpeg remux that really changes them (the
// old timecode track left out, a new one written: every media byte copied).
//
//   ./dev bench bench_movietimecode [WORKDIR] [--pairs N] [--movies hour60,5G] [--keep]
//
// The movies, made in WORKDIR (default: benchdata next to this program) and
// removed afterwards unless --keep is given:
//   hour60  one hour at 60 fps with AAC sound (216,000 frames, a movie atom of
//           megabytes), a tiny picture encoded whole;
//   5G      5 GB of 1080p ProRes, one encoded second repeated by stream copy.
// Both carry a timecode track with a reel name, as cameras write them.
//
// Our side is the whole program, `kestrana64 MOVIE -tc T -reel R`: start-up,
// analysis, the change (which makes itself durable) and exit. Each run asks
// for another start and reel than the one before, so every run changes the
// file, and no fresh copy is needed. The peer is
// `ffmpeg -i MOVIE -map 0 -map -0:d -c copy -timecode T -metadata:s:v:0 reel_name=R OUT`
// followed by an fsync of OUT, timed together: a remux is done when its output
// is on the disk, as the change is.
//
// Cold: before each run the movie is synced and its pages dropped from the
// cache (posix_fadvise DONTNEED; the programs' own files stay cached). Warm:
// the movie is read once before the pair. Pairs alternate which side goes
// first; the table gives the median of each side and the median of the
// per-pair ratios. Asserts nothing about time.
#include "moviefixtures.h"
#include "testsupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

using namespace k64;

namespace {

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

bool ffmpeg(const QStringList &args)
{
    const test::ToolResult r = test::runTool(QStringLiteral("ffmpeg"), QStringList{"-hide_banner", "-v", "error", "-y"} + args, 3600000);
    if (!r.ok())
        std::fprintf(stderr, "ffmpeg failed: %s\n", r.err.constData());
    return r.ok();
}

// Syncs the file and asks the kernel to forget its cached pages.
void dropFromCache(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd < 0)
        return;
    ::fdatasync(fd);
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
}

// Reads the whole file once, so its pages are cached.
void warm(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return;
    QByteArray buf(8 << 20, Qt::Uninitialized);
    while (f.read(buf.data(), buf.size()) > 0) {
    }
}

bool fsyncFile(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// The movie of one hour at 60 fps, with sound, timecode and reel, encoded
// whole (a tiny picture, so it takes a minute or two): a stream-copied loop
// would leave seams of other frame durations, a variable rate the analysis
// leaves to ffprobe, which no camera file makes it do.
QString hourMovie(const QString &dir)
{
    const QString path = dir + QStringLiteral("/hour60.mov");
    if (QFileInfo::exists(path))
        return path;
    const QString part = path + QStringLiteral(".part.mov");
    if (!ffmpeg({"-f", "lavfi", "-i", "testsrc2=size=64x36:rate=60", "-f", "lavfi", "-i", "sine=r=48000", "-t", "3600", "-c:v", "libx264",
                 "-preset", "ultrafast", "-g", "60", "-pix_fmt", "yuv420p", "-c:a", "aac", "-timecode", "01:00:00:00", "-metadata:s:v:0",
                 "reel_name=A001", part}))
        return QString();
    QFile::rename(part, path);
    return path;
}

// 5 GB of 1080p ProRes, with sound, timecode and reel.
QString bigMovie(const QString &dir)
{
    const QString path = dir + QStringLiteral("/big5g.mov");
    const qint64 bytes = 5000000000LL;
    if (QFileInfo(path).size() > bytes * 9 / 10)
        return path;
    const QString second = dir + QStringLiteral("/second.mov");
    if (!ffmpeg({"-f", "lavfi", "-i", "testsrc2=size=1920x1080:rate=25", "-f", "lavfi", "-i", "sine=r=48000", "-t", "1", "-c:v", "prores_ks",
                 "-profile:v", "3", "-c:a", "pcm_s16le", second}))
        return QString();
    const double secs = double(bytes) / double(QFileInfo(second).size());
    const QString part = path + QStringLiteral(".part.mov");
    const bool ok = ffmpeg({"-stream_loop", QString::number(int(secs) + 1), "-i", second, "-t", QString::number(secs, 'f', 2), "-map", "0:v",
                            "-map", "0:a", "-c", "copy", "-timecode", "01:00:00:00", "-metadata:s:v:0", "reel_name=A001", part});
    QFile::remove(second);
    if (!ok)
        return QString();
    QFile::rename(part, path);
    return path;
}

// The size of the movie atom, from the top-level atoms.
qint64 movieAtomSize(const QString &path)
{
    for (const test::TopAtom &a : test::topLevelAtoms(path))
        if (a.type == "moov")
            return a.size;
    return 0;
}

QString probeTimecode(const QString &path)
{
    const test::ToolResult r = test::runTool(QStringLiteral("ffprobe"),
                                             {"-v", "error", "-select_streams", "v:0", "-show_entries", "stream_tags=timecode", "-of", "csv=p=0", path});
    return QString::fromUtf8(r.out).trimmed();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    auto option = [&](const QString &name, const QString &fallback) {
        const int i = args.indexOf(name);
        if (i < 0)
            return fallback;
        const QString v = args.value(i + 1);
        args.removeAt(i + 1);
        args.removeAt(i);
        return v;
    };
    const int pairs = std::max(1, option(QStringLiteral("--pairs"), QStringLiteral("3")).toInt());
    const QStringList movies = option(QStringLiteral("--movies"), QStringLiteral("hour60,5G")).split(',');
    const bool keep = args.removeAll(QStringLiteral("--keep")) > 0;
    QString dir = args.value(0);
    if (dir.isEmpty())
        dir = QCoreApplication::applicationDirPath() + QStringLiteral("/benchdata");
    QDir().mkpath(dir);
    QTemporaryDir settings;
    qputenv("XDG_DATA_HOME", QFile::encodeName(settings.path()));
    const QString program = test::programPath();
    if (!QFileInfo(program).isExecutable()) {
        std::fprintf(stderr, "build the program first: %s\n", qPrintable(program));
        return 1;
    }

    QTextStream out(stdout);
    out << QStringLiteral("%1 | %2 | %3 | %4 | %5 | %6 | %7 | %8\n")
               .arg("movie", -16)
               .arg("cache", -5)
               .arg("pairs", 5)
               .arg("change s (median)", 17)
               .arg("remux+sync s (median)", 21)
               .arg("remux/change (median of pairs)", 30)
               .arg("movie atom", 10)
               .arg("change in place");
    out.flush();

    int status = 0;
    for (const QString &which : movies) {
        const QString movie = which == QLatin1String("hour60") ? hourMovie(dir) : which == QLatin1String("5G") ? bigMovie(dir) : QString();
        if (movie.isEmpty()) {
            std::fprintf(stderr, "%s: no such movie, or it could not be made\n", qPrintable(which));
            status = 1;
            continue;
        }
        const QString remuxed = dir + QStringLiteral("/remuxed.mov");
        const QString label = QStringLiteral("%1 (%2 MB)").arg(which).arg(QFileInfo(movie).size() / 1000000);
        int run = 0;
        bool inPlace = true;
        for (const bool cold : {true, false}) {
            std::vector<double> change, remux, ratio;
            bool failed = false;
            for (int p = 0; p < pairs && !failed; ++p) {
                if (!cold)
                    warm(movie);
                double c = 0, x = 0;
                auto runChange = [&] {
                    // Every run another start and reel, so every run writes.
                    const QString tc = run % 2 ? QStringLiteral("11:00:00:00") : QStringLiteral("10:00:00:00");
                    const QString reel = run % 2 ? QStringLiteral("A001") : QStringLiteral("B002");
                    ++run;
                    if (cold)
                        dropFromCache(movie);
                    const qint64 before = QFileInfo(movie).size();
                    QElapsedTimer t;
                    t.start();
                    const test::ToolResult r = test::runTool(program, {movie, "-tc", tc, "-reel", reel}, 3600000);
                    c = double(t.nsecsElapsed()) / 1e9;
                    inPlace = inPlace && QFileInfo(movie).size() == before;
                    if (!r.ok() || probeTimecode(movie) != tc) {
                        std::fprintf(stderr, "%s: the change failed: %s%s\n", qPrintable(which), r.out.constData(), r.err.constData());
                        failed = true;
                    }
                };
                auto runRemux = [&] {
                    QFile::remove(remuxed);
                    ::sync();
                    if (cold)
                        dropFromCache(movie);
                    QElapsedTimer t;
                    t.start();
                    const bool ok = ffmpeg({"-i", movie, "-map", "0", "-map", "-0:d", "-c", "copy", "-timecode", "12:00:00:00",
                                            "-metadata:s:v:0", "reel_name=C003", remuxed}) &&
                                    fsyncFile(remuxed);
                    x = double(t.nsecsElapsed()) / 1e9;
                    if (!ok || probeTimecode(remuxed) != QLatin1String("12:00:00:00")) {
                        std::fprintf(stderr, "%s: the remux failed\n", qPrintable(which));
                        failed = true;
                    }
                    QFile::remove(remuxed);
                };
                if (p % 2 == 0) {
                    runChange();
                    runRemux();
                } else {
                    runRemux();
                    runChange();
                }
                if (failed)
                    break;
                change.push_back(c);
                remux.push_back(x);
                ratio.push_back(x / std::max(c, 1e-9));
            }
            if (failed) {
                out << QStringLiteral("%1 | %2 | FAILED\n").arg(label, -16).arg(cold ? "cold" : "warm", -5);
                status = 1;
                break;
            }
            out << QStringLiteral("%1 | %2 | %3 | %4 | %5 | %6 | %7 | %8\n")
                       .arg(label, -16)
                       .arg(cold ? "cold" : "warm", -5)
                       .arg(pairs, 5)
                       .arg(QString::number(median(change), 'f', 3), 17)
                       .arg(QString::number(median(remux), 'f', 3), 21)
                       .arg(QString::number(median(ratio), 'f', 1) + "x", 30)
                       .arg(QString::number(movieAtomSize(movie) / 1e6, 'f', 2) + " MB", 10)
                       .arg(inPlace ? "yes" : "no");
            out.flush();
        }
        if (!keep)
            QFile::remove(movie);
    }
    return status;
}
