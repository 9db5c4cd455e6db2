// Loading and analysing a batch in the window against reading the same files
// with ffprobe and with MediaInfo.
//
//   ./dev bench bench_tablebatch [CLIPS] [--rounds N]   (default 300 clips, 5 rounds)
//
// Makes one small movie with ffmpeg and copies it CLIPS times, then runs, in
// each round and in an order that rotates from round to round:
//  1. the window loading the folder and analysing every clip (our own reader,
//     ffprobe only for clips it cannot decide, the table refreshed),
//  2. `xargs -P 2 ffprobe` over the same files (one probe per file, two at a
//     time: the machine has two cores), and
//  3. `xargs -P 2 mediainfo` over the same files (many files per process).
// It prints every contender's median, the median of the per-round ratios of
// the window to each peer, the number of table refreshes and the longest
// single turn of the event loop (how long the window could not react).
//
//   ./dev bench bench_tablebatch --shot window.png
//
// loads a small mixed batch instead and saves a picture of the window.
#include "clips/mediaparser.h"
#include "mywindow.h"
#include "testsupport.h"
#include "theme.h"
#include "windowuser.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTableWidget>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace k64;

namespace {

bool ffmpeg(const QStringList &args)
{
    const auto r = test::runTool("ffmpeg", QStringList{"-v", "error", "-y"} + args);
    if (!r.ok())
        std::fprintf(stderr, "ffmpeg failed: %s\n", r.err.constData());
    return r.ok();
}

int windowShot(const QString &out)
{
    QTemporaryDir dir;
    test::isolateSettings(dir);
    const QString root = dir.path() + "/Volumes/SHOOT_DAY_03";
    struct Movie {
        const char *path;
        const char *tc;
        const char *rate;
        int channels;
    };
    const Movie movies[] = {{"/A_CAM/A003R1AB/A003C001_230614.mov", "14:03:22:05", "25", 2},
                            {"/A_CAM/A003R1AB/A003C002_230614.mov", "14:07:51:12", "25", 2},
                            {"/A_CAM/A003R1AB/A003C003_230614.mov", "14:12:09:00", "25", 4},
                            {"/B_CAM/B001R2CD/B001C001_230614.mp4", "09:58:00:00", "24000/1001", 2},
                            {"/B_CAM/B001R2CD/B001C002_230614.mp4", "10:02:14:17", "24000/1001", 0}};
    for (const Movie &m : movies) {
        const QString p = root + m.path;
        QDir().mkpath(QFileInfo(p).absolutePath());
        QStringList args = {"-f", "lavfi", "-i", QStringLiteral("testsrc=size=64x36:rate=%1").arg(m.rate)};
        if (m.channels)
            args << "-f" << "lavfi" << "-i" << QStringLiteral("anullsrc=r=48000:cl=%1").arg(m.channels == 4 ? "quad" : "stereo");
        args << "-t" << "2" << "-timecode" << m.tc << "-c:v" << "mpeg4";
        if (m.channels)
            args << "-c:a" << (p.endsWith(".mp4") ? "aac" : "pcm_s16le");
        if (!ffmpeg(args << p))
            return 1;
    }
    QDir().mkpath(root + "/SOUND");
    if (!ffmpeg({"-f", "lavfi", "-i", "anullsrc=r=48000:cl=stereo", "-t", "2", "-c:a", "pcm_s24le", root + "/SOUND/T012_SC4_TK2.wav"}))
        return 1;
    if (!ffmpeg({"-f", "lavfi", "-i", "testsrc=size=64x36:rate=25", "-t", "1", root + "/B_CAM/PROXY_B001C001.avi"}))
        return 1;

    {
        // Stored before the window opens, so its controls show them.
        Prefs p;
        p.loadprefs();
        p.setStr("outputtimecode", "Rec Run style, first TC:");
        p.setStr("timecode", "01:00:00:00");
        p.set("secs", 3600.0);
        p.set("samples", int64_t(3600) * 48000 + 1);
        p.setStr("sourcefolderdepth", "1");
        p.setStr("reelname", "DAY03");
        p.setFlag("customreelname", true);
        p.saveprefs();
    }
    Mywindow w;
    w.warnHook = [](const QString &text, const QString &) { std::printf("warning: %s\n", qPrintable(text)); };
    // As it opens on a 1366x768 laptop, the smallest screen it is made for.
    w.resize(1366, 753);
    w.show();
    w.getfiles({root});
    QElapsedTimer clock;
    clock.start();
    while (!test::allAnalysed(w) && clock.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    QCoreApplication::processEvents();
    w.refreshNow();
    w.form().tableWidget->selectRow(1);
    QCoreApplication::processEvents();
    if (!w.grab().save(out)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(out));
        return 1;
    }
    std::printf("saved %s\n", qPrintable(out));
    return 0;
}

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Runs `xargs -0 ARGS` over the files and returns its wall time in seconds.
double timeXargs(const QByteArray &list, const QStringList &args)
{
    QElapsedTimer clock;
    clock.start();
    QProcess xargs;
    xargs.setStandardOutputFile(QProcess::nullDevice());
    xargs.setStandardErrorFile(QProcess::nullDevice());
    xargs.start("xargs", QStringList{"-0"} + args);
    xargs.waitForStarted();
    xargs.write(list);
    xargs.closeWriteChannel();
    xargs.waitForFinished(-1);
    return clock.nsecsElapsed() / 1e9;
}

struct WindowRun {
    double seconds = 0;
    int refreshes = 0;
    qint64 longestTurn = 0;
    int probed = 0;
};

WindowRun timeWindow(const QString &card)
{
    WindowRun out;
    QElapsedTimer clock;
    clock.start();
    Mywindow w;
    w.warnHook = [](const QString &text, const QString &) { std::printf("warning: %s\n", qPrintable(text)); };
    w.show();
    w.getfiles({card});
    QElapsedTimer turn;
    while (!test::allAnalysed(w)) {
        turn.restart();
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        out.longestTurn = std::max(out.longestTurn, turn.elapsed());
    }
    QCoreApplication::processEvents();
    out.seconds = clock.nsecsElapsed() / 1e9;
    out.refreshes = w.refreshCount();
    for (const auto &rec : w.batch().todolist)
        if (const auto *m = dynamic_cast<const Mediaparser *>(rec.get()); m && m->analysedBy == QLatin1String("ffprobe"))
            ++out.probed;
    return out;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QApplication app(argc, argv);
    applyTheme(app);
    if (argc > 2 && QByteArray(argv[1]) == "--shot")
        return windowShot(QString::fromLocal8Bit(argv[2]));
    QStringList args = app.arguments().mid(1);
    int rounds = 5;
    if (const int i = args.indexOf("--rounds"); i >= 0) {
        rounds = std::max(1, args.value(i + 1).toInt());
        args.removeAt(i + 1);
        args.removeAt(i);
    }
    const int clips = args.isEmpty() ? 300 : std::max(1, args.first().toInt());
    const bool haveMediainfo = test::haveProgram("mediainfo");

    QTemporaryDir dir;
    test::isolateSettings(dir);
    const QString card = dir.path() + "/card";
    QDir().mkpath(card);
    const QString first = card + "/A0000.mov";
    const auto made = test::runTool("ffmpeg", {"-v", "error", "-y", "-f", "lavfi", "-i", "testsrc=size=64x48:rate=25",
                                               "-f", "lavfi", "-i", "anullsrc=r=48000:cl=stereo", "-t", "0.4",
                                               "-timecode", "01:00:00:00", "-c:v", "mpeg4", "-c:a", "pcm_s16le", first});
    if (!made.ok()) {
        std::fprintf(stderr, "ffmpeg failed: %s\n", made.err.constData());
        return 1;
    }
    QByteArray list = first.toUtf8() + '\0';
    for (int i = 1; i < clips; ++i) {
        const QString p = card + QStringLiteral("/A%1.mov").arg(i, 4, 10, QLatin1Char('0'));
        QFile::copy(first, p);
        list += p.toUtf8() + '\0';
    }

    const QStringList probeArgs = {"-P", "2", "-n", "1", "ffprobe", "-v", "error", "-print_format", "json", "-show_format", "-show_streams"};
    const QStringList infoArgs = {"-P", "2", "-n", QString::number(std::max(1, (clips + 1) / 2)), "mediainfo", "--Output=JSON"};
    std::vector<double> window, probe, info, ratioProbe, ratioInfo;
    WindowRun last;
    for (int r = 0; r < rounds; ++r) {
        double w = 0, p = 0, m = 0;
        // Rotate the order so that no contender always runs first or last.
        for (int k = 0; k < 3; ++k) {
            switch ((r + k) % 3) {
            case 0:
                last = timeWindow(card);
                w = last.seconds;
                break;
            case 1:
                p = timeXargs(list, probeArgs);
                break;
            case 2:
                if (haveMediainfo)
                    m = timeXargs(list, infoArgs);
                break;
            }
        }
        window.push_back(w);
        probe.push_back(p);
        ratioProbe.push_back(w / p);
        if (haveMediainfo) {
            info.push_back(m);
            ratioInfo.push_back(w / m);
        }
        std::printf("round %d: window %.3f s, xargs -P 2 ffprobe %.3f s, mediainfo %s\n", r + 1, w, p,
                    haveMediainfo ? qPrintable(QString::number(m, 'f', 3) + " s") : "not installed");
        std::fflush(stdout);
    }

    std::printf("clips:                              %d\n", clips);
    std::printf("rounds:                             %d\n", rounds);
    std::printf("window load and analyse (median):   %.3f s\n", median(window));
    std::printf("xargs -P 2 ffprobe (median):        %.3f s\n", median(probe));
    if (haveMediainfo)
        std::printf("xargs -P 2 mediainfo (median):      %.3f s\n", median(info));
    std::printf("window / ffprobe (median of rounds): %.3f\n", median(ratioProbe));
    if (haveMediainfo)
        std::printf("window / mediainfo (median of rounds): %.3f\n", median(ratioInfo));
    std::printf("clips left to ffprobe:              %d\n", last.probed);
    std::printf("table refreshes (last round):       %d\n", last.refreshes);
    std::printf("longest event-loop turn (last):     %lld ms\n", static_cast<long long>(last.longestTurn));
    return 0;
}
