// The copy job against what a DIT compares it with, on a 2 GB file and on a
// 500-frame DNG folder, each copied to two output folders on this machine:
// wall time and MB/s of the job (the copies, the source hashed as it is
// read, every copy read back from the disk, the flush), the share of it
// spent waiting for proof once the copies were made, how many files were
// proven while being copied; and as anchors two cp runs side by side to the
// same places followed by sync, the same with rsync -a, and cp + sync with
// every copy read back through xxhsum. Each figure also as a share of the
// disk's raw write speed (dd with direct I/O).
//
//   ./dev bench bench_copyjob [WORKDIR] [--size MB] [--frames N] [--frame-mb MB] [--pairs N] [--job-only]
//
// The contenders run in rounds, rotating which goes first; the figures are
// medians, and the ratios medians of each round's job / anchor. The load
// average is printed beside them: on a shared machine they are noisy.
//
// Caches are dropped before each run where the system allows it (root with a
// writable /proc/sys/vm/drop_caches); otherwise the source may come from
// memory, and the figures say so.
#include "jobs/copyjob.h"
#include "copystandins.h"
#include "testclips.h"
#include "testsupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <algorithm>
#include <functional>
#include <random>
#include <vector>

using namespace k64;
using namespace k64::test;

namespace {

bool dropCaches()
{
    runTool("sync", {});
    QFile f("/proc/sys/vm/drop_caches");
    if (!f.open(QIODevice::WriteOnly))
        return false;
    return f.write("3\n") == 2;
}

// Bytes that do not compress or repeat, written in large blocks.
void writeData(const QString &path, qint64 bytes, uint64_t seed)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    std::mt19937_64 rng(seed);
    QByteArray block(8 << 20, '\0');
    for (qint64 done = 0; done < bytes;) {
        auto *w = reinterpret_cast<uint64_t *>(block.data());
        for (int i = 0; i < block.size() / 8; ++i)
            w[i] = rng();
        const qint64 n = std::min<qint64>(block.size(), bytes - done);
        f.write(block.constData(), n);
        done += n;
    }
}

struct Figures {
    double seconds = 0;
    double verify = 0;
    int failures = 0;
    int followed = 0; // files proven while the copy program ran
    int readAfter = 0;
};

Figures runJob(const QString &source, const QString &a, const QString &b)
{
    ScriptedUi ui;
    FakeBatch batch;
    batch.add<FakeClip>(ui, source);
    CopySettings s;
    s.os = currentOsName();
    s.autodate = false;
    s.retainSub = false;
    s.today = QDate::currentDate();
    QElapsedTimer t;
    t.start();
    const CopyJobRun run = runCopyJob(ui, batch.list(), {{a, false}, {b, false}}, s, {}, 3600 * 1000);
    if (!run.finished)
        return {};
    const CopyJobResult &result = run.result;
    Figures f;
    f.seconds = double(t.nsecsElapsed()) / 1e9;
    f.verify = result.verifySeconds;
    f.failures = int(result.failures.size());
    f.followed = result.filesProvenWhileCopying;
    f.readAfter = result.filesProvenAfterCopying;
    for (const CopyFailure &x : result.failures)
        std::printf("  failed: %s\n", qPrintable(x.reason));
    return f;
}

// Two runs of a copy program side by side to the two folders, then sync.
double runPair(const QString &program, const QStringList &args1, const QStringList &args2)
{
    QElapsedTimer t;
    t.start();
    QProcess p1, p2;
    p1.start(program, args1);
    p2.start(program, args2);
    p1.waitForFinished(-1);
    p2.waitForFinished(-1);
    if (p1.exitCode() != 0 || p2.exitCode() != 0)
        std::printf("  %s failed: %s\n", qPrintable(program), (p1.readAllStandardError() + p2.readAllStandardError()).constData());
    runTool("sync", {}, -1);
    return double(t.nsecsElapsed()) / 1e9;
}

double runCp(const QString &what, const QString &a, const QString &b, bool folder)
{
    const QStringList args1 = folder ? QStringList{"-r", "--", what, a} : QStringList{"--", what, a};
    const QStringList args2 = folder ? QStringList{"-r", "--", what, b} : QStringList{"--", what, b};
    return runPair("cp", args1, args2);
}

double runRsync(const QString &what, const QString &a, const QString &b)
{
    return runPair("rsync", {"-a", "--", what, a}, {"-a", "--", what, b});
}

// What a DIT does by hand: cp to both folders, sync, and every copy read
// back from the disk (caches dropped where allowed) through xxhsum.
// `a` and `b` are what cp is given; the copies are read back from the
// folders `readA` and `readB`.
double runCpXxhsum(const QString &what, const QString &a, const QString &b, const QString &readA, const QString &readB, bool folder,
                   bool &cold)
{
    QElapsedTimer t;
    t.start();
    runCp(what, a, b, folder);
    cold = dropCaches() && cold;
    QStringList lists[2];
    const QString roots[2] = {readA, readB};
    for (int i = 0; i < 2; ++i) {
        QDirIterator it(roots[i], QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            lists[i] << it.next();
    }
    if (lists[0].isEmpty() || lists[1].isEmpty()) {
        std::printf("  nothing to read back for xxhsum\n");
        return double(t.nsecsElapsed()) / 1e9;
    }
    // Both folders read at once, as the job reads both back at once.
    QProcess p1, p2;
    p1.start("xxhsum", QStringList{"-H64", "--"} + lists[0]);
    p2.start("xxhsum", QStringList{"-H64", "--"} + lists[1]);
    p1.closeWriteChannel();
    p2.closeWriteChannel();
    p1.waitForFinished(-1);
    p2.waitForFinished(-1);
    if (p1.exitCode() != 0 || p2.exitCode() != 0)
        std::printf("  xxhsum failed: %s\n", (p1.readAllStandardError() + p2.readAllStandardError()).constData());
    return double(t.nsecsElapsed()) / 1e9;
}

// The disk's raw write speed in MB/s: dd past the cache with large blocks.
double rawDiskSpeed(const QString &root, qint64 mb)
{
    const QString out = root + "/dd.bin";
    QElapsedTimer t;
    t.start();
    const ToolResult r = runTool("dd", {"if=/dev/zero", "of=" + out, "bs=8M", QString("count=%1").arg(std::max<qint64>(1, mb / 8)),
                                        "oflag=direct", "conv=fsync"},
                                 -1);
    const double s = double(t.nsecsElapsed()) / 1e9;
    QFile::remove(out);
    if (!r.ok()) {
        std::printf("dd with direct I/O failed: %s\n", r.err.constData());
        return 0;
    }
    return double(std::max<qint64>(1, mb / 8) * 8) / s;
}

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

QString loadAverage()
{
    QFile f("/proc/loadavg");
    if (!f.open(QIODevice::ReadOnly))
        return "unknown";
    return QString::fromLatin1(f.readAll()).section(' ', 0, 2);
}

// Only the job, without anchors: for looking at the job under a profiler.
bool jobOnly = false;

struct Anchor {
    const char *name;
    std::function<double(bool &cold)> run;
};

// Runs the job and every anchor `pairs` times, rotating which goes first,
// each on emptied target folders with the caches dropped; the ratios pair
// the job with each anchor of the same round.
void compare(const char *name, double mb, int pairs, double rawMbs, const std::function<Figures()> &job,
             const std::vector<Anchor> &anchors, const std::function<void()> &clean)
{
    const size_t n = jobOnly ? 1 : anchors.size() + 1;
    std::vector<std::vector<double>> times(n), ratios(n);
    std::vector<double> shares;
    bool cold = true;
    int failures = 0;
    int followed = 0, readAfter = 0;
    const QString loadBefore = loadAverage();
    for (int i = 0; i < pairs; ++i) {
        std::vector<double> round(n);
        for (size_t turn = 0; turn < n; ++turn) {
            const size_t who = (turn + size_t(i)) % n;
            clean();
            cold = dropCaches() && cold;
            if (who == 0) {
                const Figures j = job();
                failures += j.failures;
                followed += j.followed;
                readAfter += j.readAfter;
                round[0] = j.seconds;
                shares.push_back(j.verify / j.seconds);
            } else {
                round[who] = anchors[who - 1].run(cold);
            }
            std::printf("  round %d: %-22s %7.2f s\n", i + 1, who == 0 ? "copy job" : anchors[who - 1].name, round[who]);
        }
        for (size_t k = 0; k < n; ++k) {
            times[k].push_back(round[k]);
            ratios[k].push_back(round[0] / round[k]);
        }
    }
    clean();
    std::printf("%s (%.0f MB to two folders, %d rounds, %s cache, load average %s before, %s after)\n", name, mb, pairs,
                cold ? "cold" : "warm (caches could not be dropped)", qPrintable(loadBefore), qPrintable(loadAverage()));
    auto line = [&](const char *label, size_t k) {
        const double m = median(times[k]);
        std::printf("  %-22s median %7.2f s  %8.1f MB/s written", label, m, 2 * mb / m);
        if (rawMbs > 0)
            std::printf("  %5.1f %% of dd", 100.0 * 2 * mb / m / rawMbs);
        if (k > 0)
            std::printf("  job / this: %.2f", median(ratios[k]));
        std::printf("\n");
    };
    line("copy job (verified):", 0);
    std::printf("  %-22s waiting for hashes %4.1f %% of it; files read back while copying %d, after %d%s\n", "", 100.0 * median(shares),
                followed, readAfter, failures ? "  (COPIES FAILED)" : "");
    for (size_t k = 1; k < n; ++k)
        line(anchors[k - 1].name, k);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Each figure as soon as it is known, also into a file.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QStringList args = app.arguments().mid(1);
    qint64 sizeMb = 2048;
    int frames = 500;
    int pairs = 3;
    qint64 frameMb = 2;
    QString work;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == "--size" && i + 1 < args.size())
            sizeMb = args[++i].toLongLong();
        else if (args[i] == "--frames" && i + 1 < args.size())
            frames = args[++i].toInt();
        else if (args[i] == "--pairs" && i + 1 < args.size())
            pairs = std::max(1, args[++i].toInt());
        else if (args[i] == "--job-only")
            jobOnly = true;
        else if (args[i] == "--frame-mb" && i + 1 < args.size())
            frameMb = args[++i].toLongLong();
        else
            work = args[i];
    }
    QTemporaryDir tmp(work.isEmpty() ? QDir::tempPath() + "/bench_copyjob-XXXXXX" : work + "/bench_copyjob-XXXXXX");
    const QString root = tmp.path();
    std::printf("working in %s\n", qPrintable(root));

    auto wipe = [root](const QStringList &folders) {
        return [root, folders] {
            for (const QString &d : folders) {
                QDir(root + d).removeRecursively();
                QDir().mkpath(root + d);
            }
        };
    };
    const QStringList outs{"/jobA", "/jobB", "/cpA", "/cpB"};
    const double raw = rawDiskSpeed(root, std::min<qint64>(sizeMb, 2048));
    std::printf("raw disk write speed (dd oflag=direct, 8 MB blocks): %.1f MB/s\n", raw);
    const QString a = root + "/cpA", b = root + "/cpB";

    // One large file.
    QDir().mkpath(root + "/card");
    const QString big = root + "/card/A001.mov";
    writeData(big, sizeMb << 20, 1);
    compare("single file", double(sizeMb), pairs, raw, [&] { return runJob(big, root + "/jobA", root + "/jobB"); },
            {{"cp x2 + sync:", [&](bool &) { return runCp(big, a + "/A001.mov", b + "/A001.mov", false); }},
             {"rsync -a x2 + sync:", [&](bool &) { return runRsync(big, a + "/", b + "/"); }},
             {"cp x2 + sync + xxhsum:", [&](bool &cold) { return runCpXxhsum(big, a + "/A001.mov", b + "/A001.mov", a, b, false, cold); }}},
            wipe(outs));
    QFile::remove(big);

    // A folder of frames.
    const QString seq = root + "/card/S001";
    QDir().mkpath(seq);
    for (int i = 1; i <= frames; ++i)
        writeData(seq + QString("/S001_%1.dng").arg(i, 6, 10, QChar('0')), frameMb << 20, uint64_t(i) + 10);
    compare(qPrintable(QString("frame folder, %1 frames").arg(frames)), double(frames * frameMb), pairs, raw,
            [&] { return runJob(seq + "/S001_000001.dng", root + "/jobA", root + "/jobB"); },
            {{"cp x2 + sync:", [&](bool &) { return runCp(seq, a, b, true); }},
             {"rsync -a x2 + sync:", [&](bool &) { return runRsync(seq, a + "/", b + "/"); }},
             {"cp x2 + sync + xxhsum:", [&](bool &cold) { return runCpXxhsum(seq, a, b, a, b, true, cold); }}},
            wipe(outs));
    QDir(seq).removeRecursively();
    return 0;
}
