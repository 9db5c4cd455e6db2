// What a user pays for a command-line change of a ProRes movie, against the
// ffmpeg remux other tools use to change a timecode, on real media of about
// 10 MB and 1 GB (and 5 GB on request).
//
//   ./dev bench bench_qtchange [WORKDIR] [--sizes 10M,1G,5G] [--pairs N] [--verbose]
//
// Our run is the program itself, `kestrana64 MOVIE -tc 10:00:00:00 -reel B002`:
// its start, the analysis, the change and its exit. The peer is
// `ffmpeg -i MOVIE -map 0 -c copy -timecode ... -metadata:s:v:0 reel_name=...`.
// The two are run in pairs, alternating which goes first, each on a fresh copy
// of the movie (the copy is not timed); the table gives the median of each
// and the median of the per-pair ratios, so neither side profits from a warm
// cache or a quiet moment the other did not get.
//
// Besides, the change alone is timed inside a child (`--change`: the rewrite
// of the movie, no start-up and no analysis), next to the ffmpeg run that made
// a template movie for every change before the change wrote its own timecode
// track ("template s"): the template-based change cost that run on top of the
// rest, so (template + change) / change is how much faster the change is now.
//
// The movies are real encoded media (one encoded second repeated by stream
// copy), made once in WORKDIR (default: benchdata next to this program) and
// reused by later runs.
#include "clips/change.h"
#include "testsupport.h"
#include "tools/templatemovie.h"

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
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

extern char **environ;

using namespace k64;

namespace {

struct Run {
    double seconds = 0;
    long peakKiB = 0;
    int status = -1;
};

// Runs a program to its end and measures it (wall time, peak memory).
Run measure(const QString &program, const QStringList &args)
{
    std::vector<QByteArray> store{QFile::encodeName(program)};
    for (const QString &a : args)
        store.push_back(a.toLocal8Bit());
    std::vector<char *> argv;
    for (QByteArray &b : store)
        argv.push_back(b.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    QElapsedTimer t;
    t.start();
    pid_t pid = 0;
    Run r;
    if (posix_spawnp(&pid, argv[0], &fa, nullptr, argv.data(), environ) != 0) {
        posix_spawn_file_actions_destroy(&fa);
        return r;
    }
    posix_spawn_file_actions_destroy(&fa);
    int status = 0;
    struct rusage ru {};
    wait4(pid, &status, 0, &ru);
    r.seconds = double(t.nsecsElapsed()) / 1e9;
    r.peakKiB = ru.ru_maxrss;
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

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
    const test::ToolResult r = test::runTool(QStringLiteral("ffmpeg"), QStringList{"-v", "error", "-y"} + args, 3600000);
    if (!r.ok())
        std::fprintf(stderr, "ffmpeg failed: %s\n", r.err.constData());
    return r.ok();
}

// One second of 1080p ProRes HQ with sound, encoded once (a few seconds of work).
QString proresSecond(const QString &dir)
{
    const QString path = dir + QStringLiteral("/second.mov");
    if (!QFileInfo::exists(path))
        ffmpeg({"-f", "lavfi", "-i", "testsrc2=size=1920x1080:rate=25", "-f", "lavfi", "-i", "sine=r=48000", "-t", "1", "-c:v",
                "prores_ks", "-profile:v", "3", "-c:a", "pcm_s16le", path});
    return path;
}

// A ProRes movie of about `bytes` bytes of real media with a timecode track,
// made by repeating the encoded second (stream copy), or the one made before.
QString proresMovie(const QString &dir, const QString &name, qint64 bytes)
{
    const QString path = dir + QLatin1Char('/') + name;
    if (QFileInfo(path).size() > bytes * 9 / 10)
        return path;
    const QString second = proresSecond(dir);
    const double secs = double(bytes) / double(QFileInfo(second).size());
    const QString part = path + QStringLiteral(".part.mov");
    if (!ffmpeg({"-stream_loop", QString::number(int(secs) + 1), "-i", second, "-t", QString::number(secs, 'f', 2), "-map", "0:v",
                 "-map", "0:a", "-c", "copy", "-timecode", "01:00:00:00", part}))
        return QString();
    QFile::rename(part, path);
    return path;
}

bool copyFresh(const QString &from, const QString &to)
{
    QFile::remove(to);
    const test::ToolResult r = test::runTool(QStringLiteral("cp"), {from, to}, 3600000);
    test::runTool(QStringLiteral("sync"), {to});
    return r.ok();
}

// The change alone, in this process: prints its wall time in seconds.
int changeMode(const QString &path)
{
    test::ScriptedUi ui;
    struct Clip : ClipRecord {
        Clip(UserInterface &u, const QString &p) : ClipRecord(u, p) { initNames(); }
        Kind kind() const override { return Kind::Media; }
    };
    Clip c(ui, path);
    c.request.startText = QStringLiteral("10:00:00:00");
    c.request.setReel(QStringLiteral("B002"));
    c.info.rate = QStringLiteral("25");
    QElapsedTimer t;
    t.start();
    try {
        changeQtTc(c, readJobSettings(ui.prefs()), ui);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    std::printf("%.6f\n", double(t.nsecsElapsed()) / 1e9);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.value(0) == QLatin1String("--change"))
        return changeMode(args.value(1));
    auto option = [&](const QString &name, const QString &fallback) {
        const int i = args.indexOf(name);
        if (i < 0)
            return fallback;
        const QString v = args.value(i + 1);
        args.removeAt(i + 1);
        args.removeAt(i);
        return v;
    };
    const QStringList sizes = option(QStringLiteral("--sizes"), QStringLiteral("10M,1G")).split(',');
    const int pairsOption = option(QStringLiteral("--pairs"), QStringLiteral("0")).toInt();
    const bool verbose = args.removeAll(QStringLiteral("--verbose")) > 0;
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
    out << QStringLiteral("%1 | %2 | %3 | %4 | %5 | %6 | %7 | %8 | %9 | %10\n")
               .arg("movie", -9)
               .arg("pairs", 5)
               .arg("change s (median)", 17)
               .arg("remux s (median)", 16)
               .arg("remux/change (median of pairs)", 30)
               .arg("change peak MiB", 15)
               .arg("remux peak MiB", 14)
               .arg("change alone s", 14)
               .arg("template s", 10)
               .arg("(template+change)/change");
    out.flush();

    for (const QString &size : sizes) {
        qint64 bytes = 0;
        int pairs = 7;
        if (size == QLatin1String("10M")) {
            bytes = 10000000;
        } else if (size == QLatin1String("1G")) {
            bytes = 1000000000;
            pairs = 3;
        } else if (size == QLatin1String("5G")) {
            bytes = qint64(5) << 30;
            pairs = 3;
        } else {
            std::fprintf(stderr, "unknown size %s\n", qPrintable(size));
            continue;
        }
        if (pairsOption > 0)
            pairs = pairsOption;
        const QString source = proresMovie(dir, QStringLiteral("real%1.mov").arg(size), bytes);
        if (source.isEmpty())
            return 1;
        const QString work = dir + QStringLiteral("/work.mov");
        const QString remuxed = dir + QStringLiteral("/remuxed.mov");
        std::vector<double> change, remux, ratio, alone, templ;
        long changePeak = 0, remuxPeak = 0;
        bool failed = false;
        for (int p = 0; p < pairs && !failed; ++p) {
            Run c, x;
            auto runChange = [&] {
                copyFresh(source, work);
                c = measure(program, {work, "-tc", "10:00:00:00", "-reel", "B002"});
            };
            auto runRemux = [&] {
                QFile::remove(remuxed);
                test::runTool(QStringLiteral("sync"), {});
                x = measure(QStringLiteral("ffmpeg"), {"-v", "error", "-i", source, "-map", "0", "-c", "copy", "-timecode", "10:00:00:00",
                                                       "-metadata:s:v:0", "reel_name=B002", remuxed, "-y"});
            };
            // Alternate which of the two goes first.
            if (p % 2 == 0) {
                runChange();
                runRemux();
            } else {
                runRemux();
                runChange();
            }
            if (c.status != 0 || x.status != 0) {
                std::fprintf(stderr, "%s: %s failed (status %d)\n", qPrintable(size), c.status != 0 ? "the change" : "the remux",
                             c.status != 0 ? c.status : x.status);
                failed = true;
                break;
            }
            // The change alone, and the template run the change no longer makes.
            copyFresh(source, work);
            const test::ToolResult a = test::runTool(QCoreApplication::applicationFilePath(), {"--change", work}, 3600000);
            const QString tmpl = dir + QStringLiteral("/temptrashdeleteme.mov");
            QFile::remove(tmpl);
            const Run t = measure(QStringLiteral("ffmpeg"), TemplateMovie::arguments(source, {}, "10:00:00:00", "B002", tmpl));
            QFile::remove(tmpl);
            if (!a.ok() || t.status != 0) {
                std::fprintf(stderr, "%s: %s failed\n", qPrintable(size), !a.ok() ? "the change alone" : "the template run");
                failed = true;
                break;
            }
            alone.push_back(a.out.trimmed().toDouble());
            templ.push_back(t.seconds);
            change.push_back(c.seconds);
            remux.push_back(x.seconds);
            ratio.push_back(x.seconds / std::max(c.seconds, 1e-9));
            changePeak = std::max(changePeak, c.peakKiB);
            remuxPeak = std::max(remuxPeak, x.peakKiB);
            if (verbose)
                out << QStringLiteral("  pair %1: change %2 s, remux %3 s\n").arg(p + 1).arg(c.seconds, 0, 'f', 3).arg(x.seconds, 0, 'f', 3);
            out.flush();
        }
        const QString sizeText = QString::number(QFileInfo(source).size() / 1e6, 'f', 0) + " MB";
        if (failed) {
            out << QStringLiteral("%1 | FAILED\n").arg(sizeText, -9);
            continue;
        }
        out << QStringLiteral("%1 | %2 | %3 | %4 | %5 | %6 | %7 | %8 | %9 | %10\n")
                   .arg(sizeText, -9)
                   .arg(pairs, 5)
                   .arg(QString::number(median(change), 'f', 3), 17)
                   .arg(QString::number(median(remux), 'f', 3), 16)
                   .arg(QString::number(median(ratio), 'f', 2) + "x", 30)
                   .arg(QString::number(changePeak / 1024.0, 'f', 1), 15)
                   .arg(QString::number(remuxPeak / 1024.0, 'f', 1), 14)
                   .arg(QString::number(median(alone), 'f', 4), 14)
                   .arg(QString::number(median(templ), 'f', 3), 10)
                   .arg(QString::number((median(templ) + median(alone)) / std::max(median(alone), 1e-9), 'f', 1) + "x");
        out.flush();
        QFile::remove(work);
        QFile::remove(remuxed);
    }
    return 0;
}
