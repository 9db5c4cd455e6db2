// The in-place QuickTime change against the remux other tools use to change a
// timecode, on a 10 MB, a 1 GB and a sparse 5 GB ProRes movie: wall time,
// bytes written, peak memory, and how much of the change is the ffmpeg
// template run. The change's bytes include the template ffmpeg writes (0.1 s
// of media into a temporary file); "clip" is what reaches the clip and its
// safety journal.
//
//   ./dev bench bench_qtchange [WORKDIR] [--sizes 10M,1G,5G]
//
// Each measured run is a child process (this program with --change, or
// ffmpeg), so its peak memory and the bytes it wrote are its own.
#include "io/bytes.h"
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

// Runs a program to its end and measures it.
Run measure(const QString &program, const QStringList &args, const QString &outFile = {})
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
    if (!outFile.isEmpty())
        posix_spawn_file_actions_addopen(&fa, 1, QFile::encodeName(outFile).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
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

// Bytes this process has handed to write(): the change, its journal, its moves.
qint64 writtenSoFar()
{
    QFile f(QStringLiteral("/proc/self/io"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("wchar:"))
            return line.mid(6).trimmed().toLongLong();
    return -1;
}

// The measured change, run in a child: prints the bytes it wrote.
int changeMode(const QString &path, const QString &tc, const QString &reel)
{
    test::ScriptedUi ui;
    ui.prefs().setStr(QStringLiteral("FFmpeg"), QStringLiteral("ffmpeg"));
    std::unique_ptr<ClipRecord> clip;
    struct Clip : ClipRecord {
        Clip(UserInterface &u, const QString &p) : ClipRecord(u, p) { initNames(); }
        Kind kind() const override { return Kind::Media; }
    };
    Clip c(ui, path);
    c.newTC = tc;
    c.newReel = reel;
    c.fps = QStringLiteral("25");
    const qint64 before = writtenSoFar();
    try {
        changeQtTc(c, ui);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    std::printf("%lld\n", static_cast<long long>(writtenSoFar() - before));
    return 0;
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

// A ProRes movie of about `bytes` bytes with a timecode track, made by
// repeating the encoded second (stream copy, so it is quick).
QString proresMovie(const QString &dir, const QString &name, qint64 bytes)
{
    const QString second = proresSecond(dir);
    const double secs = double(bytes) / double(QFileInfo(second).size());
    const QString path = dir + QLatin1Char('/') + name;
    ffmpeg({"-stream_loop", QString::number(int(secs) + 1), "-i", second, "-t", QString::number(secs, 'f', 2), "-map", "0:v", "-map",
            "0:a", "-c", "copy", "-timecode", "01:00:00:00", path});
    return path;
}

// The small movie grown to `total` bytes without writing them: its wide+mdat
// header becomes one 64-bit mdat header (media offsets stay), and a hole
// follows the media before the movie atom.
QString sparseMovie(const QString &dir, const QString &small, qint64 total)
{
    const QByteArray b = test::readAll(small);
    const int mdat = b.indexOf("mdat") - 4;
    const int wide = mdat - 8;
    const int64_t mdatSize = getU32(b, mdat, Endian::Big);
    const int64_t moovPos = mdat + mdatSize;
    const QByteArray moov = b.mid(int(moovPos));
    const qint64 hole = total - b.size();
    const QString path = dir + QStringLiteral("/sparse5g.mov");
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(b.left(wide));
    f.write(encodeU32(1, Endian::Big) + QByteArray("mdat") + encodeU64(uint64_t(mdatSize + 8 + hole), Endian::Big));
    f.write(b.mid(mdat + 8, int(mdatSize - 8)));
    f.seek(moovPos + hole);
    f.write(moov);
    return path;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.value(0) == QLatin1String("--change"))
        return changeMode(args.value(1), args.value(2), args.value(3));

    QStringList sizes{"10M", "1G", "5G"};
    const int si = args.indexOf(QStringLiteral("--sizes"));
    if (si >= 0) {
        sizes = args.value(si + 1).split(',');
        args.removeAt(si + 1);
        args.removeAt(si);
    }
    std::unique_ptr<QTemporaryDir> tmp;
    QString dir = args.value(0);
    if (dir.isEmpty()) {
        tmp = std::make_unique<QTemporaryDir>();
        dir = tmp->path();
    }
    QDir().mkpath(dir);
    QTemporaryDir settings;
    qputenv("XDG_DATA_HOME", QFile::encodeName(settings.path()));

    QTextStream out(stdout);
    out << QStringLiteral("%1 | %2 | %3 | %4 | %5 | %6 | %7 | %8 | %9\n")
               .arg("movie", -9)
               .arg("change s", 9)
               .arg("template s", 10)
               .arg("share", 6)
               .arg("change written", 22)
               .arg("change peak MiB", 15)
               .arg("remux s", 8)
               .arg("remux written", 14)
               .arg("remux peak MiB / ratio");
    out.flush();

    QString small;
    for (const QString &size : sizes) {
        QString source;
        if (size == QLatin1String("10M")) {
            source = small = proresMovie(dir, "m10.mov", 10000000);
        } else if (size == QLatin1String("1G")) {
            source = proresMovie(dir, "m1g.mov", 1000000000);
        } else if (size == QLatin1String("5G")) {
            if (small.isEmpty())
                small = proresMovie(dir, "m10.mov", 10000000);
            source = sparseMovie(dir, small, qint64(5) << 30);
        } else {
            std::fprintf(stderr, "unknown size %s\n", qPrintable(size));
            continue;
        }
        const QString work = dir + QStringLiteral("/work.mov");
        const QString remuxed = dir + QStringLiteral("/remuxed.mov");
        QFile::remove(work);
        QFile::remove(remuxed);
        // A sparse copy keeps the hole a hole; it is flushed first so the
        // change's own sync does not pay for writing out the copy.
        test::runTool(QStringLiteral("cp"), {"--sparse=always", source, work});
        test::runTool(QStringLiteral("sync"), {work, source});
        const QString sizeText = QString::number(QFileInfo(source).size() / 1e6, 'f', 0) + " MB";

        const QString outFile = dir + QStringLiteral("/written.txt");
        const Run change = measure(QCoreApplication::applicationFilePath(), {"--change", work, "10:00:00:00", "B002"}, outFile);
        const qint64 changeBytes = test::readAll(outFile).trimmed().toLongLong();

        const QString tmpl = dir + QStringLiteral("/temptrashdeleteme.mov");
        const Run templ = measure(QStringLiteral("ffmpeg"), TemplateMovie::arguments(source, {}, "10:00:00:00", "B002", tmpl));
        const qint64 templBytes = QFileInfo(tmpl).size();
        QFile::remove(tmpl);

        const Run remux = measure(QStringLiteral("ffmpeg"), {"-v", "error", "-i", source, "-map", "0:v", "-map", "0:a", "-c", "copy",
                                                              "-timecode", "10:00:00:00", "-metadata:s:v:0", "reel_name=B002", remuxed, "-y"});
        const qint64 remuxBytes = QFileInfo(remuxed).size();

        out << QStringLiteral("%1 | %2 | %3 | %4 | %5 | %6 | %7 | %8 | %9 / %10x\n")
                   .arg(sizeText, -9)
                   .arg(change.status == 0 ? QString::number(change.seconds, 'f', 3) : QStringLiteral("FAILED"), 9)
                   .arg(QString::number(templ.seconds, 'f', 3), 10)
                   .arg(QString::number(100.0 * templ.seconds / std::max(change.seconds, 1e-9), 'f', 0) + "%", 6)
                   .arg(QStringLiteral("%1 (%2 clip)").arg(changeBytes).arg(changeBytes - templBytes), 22)
                   .arg(QString::number(change.peakKiB / 1024.0, 'f', 1), 15)
                   .arg(remux.status == 0 ? QString::number(remux.seconds, 'f', 3) : QStringLiteral("FAILED"), 8)
                   .arg(QString::number(remuxBytes), 14)
                   .arg(QString::number(remux.peakKiB / 1024.0, 'f', 1))
                   .arg(QString::number(remux.seconds / std::max(change.seconds, 1e-9), 'f', 1));
        out.flush();
        QFile::remove(work);
        QFile::remove(remuxed);
    }
    return 0;
}
