// What a script pays for the program's start: `kestrana64 --help` and the
// report of one small movie, with the window as a module loaded only when
// asked for (kestrana64) against the window linked into the program as it was
// before (kestrana64-linked, built only for this). Runs in alternating pairs;
// prints the medians of wall and CPU time (user + system, from the kernel's
// account of the child) and the median of the paired ratios. Asserts nothing
// about time.
//
//   ./dev bench bench_startup [--pairs N]   (default 30 pairs)
#include "movies.h"
#include "testsupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <vector>

extern char **environ;

using namespace k64::test;

namespace {

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

struct Cost {
    double wallMs = 0;
    double cpuMs = 0;
};

double nowMs()
{
    timespec ts {};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// One run with its output discarded; exits the bench when the run fails.
Cost run(const QString &program, const QStringList &args)
{
    std::vector<QByteArray> words{QFile::encodeName(program)};
    for (const QString &a : args)
        words.push_back(QFile::encodeName(a));
    std::vector<char *> argv;
    for (QByteArray &w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t io;
    posix_spawn_file_actions_init(&io);
    posix_spawn_file_actions_addopen(&io, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&io, 2, "/dev/null", O_WRONLY, 0);
    Cost c;
    const double start = nowMs();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &io, nullptr, argv.data(), environ) != 0) {
        std::fprintf(stderr, "cannot start %s\n", argv[0]);
        std::exit(1);
    }
    int status = 0;
    rusage usage {};
    wait4(pid, &status, 0, &usage);
    c.wallMs = nowMs() - start;
    posix_spawn_file_actions_destroy(&io);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s %s failed\n", argv[0], qPrintable(args.join(' ')));
        std::exit(1);
    }
    auto ms = [](const timeval &t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
    c.cpuMs = ms(usage.ru_utime) + ms(usage.ru_stime);
    return c;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int pairs = 30;
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--pairs") && i + 1 < args.size()) {
            pairs = std::max(1, args[++i].toInt());
        } else {
            std::fprintf(stderr, "usage: bench_startup [--pairs N]\n");
            return 2;
        }
    }
    QTemporaryDir dir;
    isolateSettings(dir);
    MovieOptions o;
    o.timecode = QStringLiteral("01:00:00:00");
    o.reel = QStringLiteral("A001");
    const QString movie = makeMovie(dir.path(), o);

    const QString module = programPath();
    const QString linked = QDir(QStringLiteral(KESTRANA_BUILD_DIR)).filePath(QStringLiteral("kestrana64-linked"));
    const struct {
        const char *name;
        QStringList args;
    } workloads[] = {{"--help", {QStringLiteral("--help")}}, {"report of one movie", {movie}}};

    std::printf("start-up, %d alternating pairs (ms, medians)\n", pairs);
    std::printf("  %-22s %12s %12s %12s %12s %14s %14s\n", "", "wall module", "wall linked", "CPU module",
                "CPU linked", "wall lnk/mod", "CPU lnk/mod");
    for (const auto &w : workloads) {
        run(module, w.args); // warm the caches for both before counting
        run(linked, w.args);
        std::vector<double> wm, wl, cm, cl, rw, rc;
        for (int k = 0; k < pairs; ++k) {
            Cost m, l;
            if (k % 2 == 0) {
                m = run(module, w.args);
                l = run(linked, w.args);
            } else {
                l = run(linked, w.args);
                m = run(module, w.args);
            }
            wm.push_back(m.wallMs);
            wl.push_back(l.wallMs);
            cm.push_back(m.cpuMs);
            cl.push_back(l.cpuMs);
            rw.push_back(l.wallMs / m.wallMs);
            if (m.cpuMs > 0)
                rc.push_back(l.cpuMs / m.cpuMs);
        }
        std::printf("  %-22s %12.1f %12.1f %12.1f %12.1f %13.2fx %13.2fx\n", w.name, median(wm), median(wl),
                    median(cm), median(cl), median(rw), median(rc));
    }
    return 0;
}
