// Loading and analysing a batch in the window against the bare probes.
//
//   ./dev bench bench_tablebatch [CLIPS]      (default 1000)
//
// Makes one small movie with ffmpeg and copies it CLIPS times, then times
//  1. the same ffprobe calls the clips need, run by `xargs -P 24`, and
//  2. the window loading the folder and analysing every clip (24 probes at a
//     time, the table refreshed as probes end),
// and prints both, their ratio, the number of table refreshes and the longest
// single turn of the event loop (how long the window could not react).
//
//   ./dev bench bench_tablebatch --shot window.png
//
// loads a small mixed batch instead and saves a picture of the window.
#include "mywindow.h"
#include "testsupport.h"
#include "theme.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTableWidget>
#include <QTemporaryDir>
#include <cstdio>

using namespace k64;

namespace {

bool analysed(Mywindow &w)
{
    if (w.batch().empty())
        return false;
    for (const auto &rec : w.batch().todolist)
        if (!rec->processed && rec->failure.isEmpty())
            return false;
    return true;
}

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
        p.saveprefs();
    }
    Mywindow w;
    w.warnHook = [](const QString &text, const QString &) { std::printf("warning: %s\n", qPrintable(text)); };
    w.resize(1429, 753);
    w.show();
    w.getfiles({root});
    QElapsedTimer clock;
    clock.start();
    while (!analysed(w) && clock.elapsed() < 60000)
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
    const int clips = argc > 1 ? std::max(1, atoi(argv[1])) : 1000;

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

    QElapsedTimer clock;
    clock.start();
    QProcess xargs;
    xargs.setStandardOutputFile(QProcess::nullDevice());
    xargs.start("xargs", {"-0", "-P", "24", "-n", "1", "ffprobe", "-v", "error", "-print_format", "json",
                          "-show_format", "-show_streams"});
    xargs.waitForStarted();
    xargs.write(list);
    xargs.closeWriteChannel();
    xargs.waitForFinished(-1);
    const double bare = clock.elapsed() / 1000.0;

    Mywindow w;
    w.warnHook = [](const QString &text, const QString &) { std::printf("warning: %s\n", qPrintable(text)); };
    w.show();
    clock.restart();
    w.getfiles({card});
    qint64 longestTurn = 0;
    QElapsedTimer turn;
    while (!analysed(w)) {
        turn.restart();
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        longestTurn = std::max(longestTurn, turn.elapsed());
    }
    QCoreApplication::processEvents();
    const double window = clock.elapsed() / 1000.0;

    std::printf("clips:                    %d\n", clips);
    std::printf("xargs -P 24 ffprobe:      %.2f s\n", bare);
    std::printf("window load and analyse:  %.2f s\n", window);
    std::printf("ratio:                    %.2f\n", window / bare);
    std::printf("table refreshes:          %d\n", w.refreshCount());
    std::printf("longest event-loop turn:  %lld ms\n", static_cast<long long>(longestTurn));
    return 0;
}
