// The copy job against plain cp, on a 2 GB file and on a 500-frame DNG
// folder, each copied to two output folders on this machine: wall time and
// MB/s of the job (the copies, the source hashed as it is read, every copy
// read back from the disk while it is written, the flush), the share of it
// spent waiting for proof once the copies were made, how many files were
// proven while being copied, and two cp runs side by side to the same places
// followed by sync.
//
//   ./dev bench bench_copyjob [WORKDIR] [--size MB] [--frames N] [--frame-mb MB] [--pairs N]
//
// The two contenders run in pairs, alternating which goes first; the figures
// are medians.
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

double runCp(const QString &what, const QString &a, const QString &b, bool folder)
{
    QElapsedTimer t;
    t.start();
    QProcess p1, p2;
    const QStringList args1 = folder ? QStringList{"-r", "--", what, a} : QStringList{"--", what, a};
    const QStringList args2 = folder ? QStringList{"-r", "--", what, b} : QStringList{"--", what, b};
    p1.start("cp", args1);
    p2.start("cp", args2);
    p1.waitForFinished(-1);
    p2.waitForFinished(-1);
    runTool("sync", {}, -1);
    return double(t.nsecsElapsed()) / 1e9;
}

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Runs the job and the cp pair `pairs` times, alternating which goes first,
// each on emptied target folders.
void compare(const char *name, double mb, int pairs, const std::function<Figures()> &job, const std::function<double()> &cp,
             const std::function<void()> &clean)
{
    std::vector<double> jobs, cps, ratios, shares;
    bool cold = true;
    int failures = 0;
    int followed = 0, readAfter = 0;
    for (int i = 0; i < pairs; ++i) {
        Figures j;
        double c = 0;
        for (int turn = 0; turn < 2; ++turn) {
            clean();
            cold = dropCaches() && cold;
            if ((turn == 0) == (i % 2 == 0))
                j = job();
            else
                c = cp();
        }
        failures += j.failures;
        followed += j.followed;
        readAfter += j.readAfter;
        jobs.push_back(j.seconds);
        cps.push_back(c);
        ratios.push_back(j.seconds / c);
        shares.push_back(j.verify / j.seconds);
    }
    clean();
    std::printf("%s (%.0f MB to two folders, %d pairs, %s cache)\n", name, mb, pairs, cold ? "cold" : "warm");
    std::printf("  copy job:    median %7.2f s  %8.1f MB/s  waiting for hashes %4.1f %% of it%s\n", median(jobs),
                2 * mb / median(jobs), 100.0 * median(shares), failures ? "  (COPIES FAILED)" : "");
    std::printf("               files read back while copying %d, after copying %d\n", followed, readAfter);
    std::printf("  cp x2+sync:  median %7.2f s  %8.1f MB/s\n", median(cps), 2 * mb / median(cps));
    std::printf("  job / cp:    median of pairs %.2f\n", median(ratios));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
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

    // One large file.
    QDir().mkpath(root + "/card");
    const QString big = root + "/card/A001.mov";
    writeData(big, sizeMb << 20, 1);
    compare("single file", double(sizeMb), pairs, [&] { return runJob(big, root + "/jobA", root + "/jobB"); },
            [&] { return runCp(big, root + "/cpA/A001.mov", root + "/cpB/A001.mov", false); }, wipe(outs));
    QFile::remove(big);

    // A folder of frames.
    const QString seq = root + "/card/S001";
    QDir().mkpath(seq);
    for (int i = 1; i <= frames; ++i)
        writeData(seq + QString("/S001_%1.dng").arg(i, 6, 10, QChar('0')), frameMb << 20, uint64_t(i) + 10);
    compare(qPrintable(QString("frame folder, %1 frames").arg(frames)), double(frames * frameMb), pairs,
            [&] { return runJob(seq + "/S001_000001.dng", root + "/jobA", root + "/jobB"); },
            [&] { return runCp(seq, root + "/cpA", root + "/cpB", true); }, wipe(outs));
    return 0;
}
