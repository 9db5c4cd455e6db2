// The copy job without a window: where copies go, robocopy's command lines and
// progress, which exit statuses count, reading files back from the disk, and
// whole jobs with the job's own copier and faults a disk or a card can have:
// corrupt copies, full disks, a file appearing at a copy's name, a missing
// source, an existing target; and robocopy's retry on Windows.
#include "batch/batch.h"
#include "jobs/copyjob.h"
#include "batch/generate.h"
#include "jobs/undojob.h"
#include "clips/recordfactory.h"
#include "clips/waveparser.h"
#include "io/filehash.h"
#include "copystandins.h"
#include "imagefixtures.h"
#include "testclips.h"
#include "testsupport.h"

#include <QtTest>
#include <unistd.h>

using namespace k64;
using namespace k64::test;

namespace {

using JobRun = CopyJobRun;

} // namespace

class TestCopyJob : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<CopyStandIns> m_standins;

    QString path(const QString &rel) const { return m_dir->path() + "/" + rel; }
    QString file(const QString &rel, const QByteArray &data) { return putFile(path(rel), data); }
    static QByteArray pattern(int size, int seed) { return patternBytes(size, seed); }
    // A Broadcast WAV of three seconds, big enough to pass the full-disk limit.
    QString wav(const QString &rel) { return sineWav(path(rel), 3); }
    static QString timeReference(const QString &path)
    {
        const ToolResult r = runTool("ffprobe", {"-v", "error", "-show_entries", "format_tags=time_reference", "-of",
                                                 "default=nw=1:nk=1", path});
        return QString::fromUtf8(r.out).trimmed();
    }
    static CopySettings settings(const QString &os = "Linux", bool autodate = true)
    {
        CopySettings s;
        s.os = os;
        s.autodate = autodate;
        s.retainSub = false;
        s.today = QDate(2026, 1, 2);
        return s;
    }
    static JobRun run(ScriptedUi &ui, const ClipList &clips, const OutputFolders &folders, const CopySettings &s,
                      const std::function<void()> &afterStart = {})
    {
        JobRun r = runCopyJob(ui, clips, folders, s, afterStart);
        if (r.started && !r.finished)
            qWarning("the copy job did not end within a minute");
        return r;
    }
    // To the folders A and B, with a drive allowed to take no data for 1 s.
    CopyJobRun stallingJob(ScriptedUi &ui, const ClipList &clips) const
    {
        return runCopyJob(ui, clips, {{path("A"), false}, {path("B"), false}}, settings(), {}, 60000,
                          std::chrono::milliseconds(1000));
    }
    static QString failuresText(const CopyJobResult &r)
    {
        QStringList out;
        for (const CopyFailure &f : r.failures)
            out << f.clip + " | " + f.folder + " | " + f.reason;
        return out.join('\n');
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        isolateSettings(*m_dir);
        m_standins = std::make_unique<CopyStandIns>(path("bin"));
    }
    void cleanup() { m_standins.reset(); }

    void targets_data()
    {
        QTest::addColumn<QString>("fullpath");
        QTest::addColumn<bool>("retainSub");
        QTest::addColumn<QString>("lastinputloc");
        QTest::addColumn<bool>("sequence");
        QTest::addColumn<QString>("target");
        QTest::newRow("file name only") << "/src/card1/x.mov" << false << "/src" << false << "/out/x.mov";
        QTest::newRow("below the loaded folder") << "/src/card1/clip/x.mov" << true << "/src" << false << "/out/card1/clip/x.mov";
        QTest::newRow("beside the loaded folder") << "/src/b/x.mov" << true << "/src/a" << false << "/out/b/x.mov";
        QTest::newRow("two steps out stays inside") << "/src/c/x.mov" << true << "/src/a/b" << false << "/out/c/x.mov";
        QTest::newRow("no loaded folder") << "/src/c/x.mov" << true << "" << false << "/out/x.mov";
        QTest::newRow("sequence keeps its folder") << "/src/A001/f_0001.dng" << false << "/src" << true << "/out/A001/f_0001.dng";
        QTest::newRow("sequence loaded as itself") << "/src/A001/f_0001.dng" << true << "/src/A001" << true << "/out/A001/f_0001.dng";
        QTest::newRow("sequence below") << "/src/card/A001/f_0001.dng" << true << "/src" << true << "/out/card/A001/f_0001.dng";
        QTest::newRow("leading dash and spaces") << "/src/-n it's \"q\" é.mov" << false << "/src" << false << "/out/-n it's \"q\" é.mov";
    }
    void targets()
    {
        QFETCH(QString, fullpath);
        QFETCH(bool, retainSub);
        QFETCH(QString, lastinputloc);
        QFETCH(bool, sequence);
        QFETCH(QString, target);
        QCOMPARE(copyTarget(fullpath, "/out", retainSub, lastinputloc, sequence), target);
    }

    void progress_data()
    {
        QTest::addColumn<double>("total");
        QTest::addColumn<double>("done");
        QTest::addColumn<double>("elapsed");
        QTest::addColumn<QTime>("now");
        QTest::addColumn<QString>("line");
        QTest::newRow("half of a clip after two") << 10.0 << 4.0 << 40.0 << QTime(12, 0, 0, 700)
                                                  << "Total: 10.0 GB. Currently done: 4.0 GB, Speed: 102.4 MB/s.   Time left: "
                                                     "00:01:00   ETA: 12:01:00   Copying: x y.mov";
        QTest::newRow("rounded, past midnight") << 3.256 << 1.0 << 10.0 << QTime(23, 59, 30)
                                                << "Total: 3.26 GB. Currently done: 1.0 GB, Speed: 102.4 MB/s.   Time left: "
                                                   "00:00:22   ETA: 23:59:52   Copying: x y.mov";
        QTest::newRow("nothing yet") << 10.0 << 0.0 << 1.0 << QTime(12, 0, 0) << "waiting for copy to start";
        QTest::newRow("before the first figure") << 10.0 << -0.04 << 1.0 << QTime(12, 0, 0) << "waiting for copy to start";
    }
    void progress()
    {
        QFETCH(double, total);
        QFETCH(double, done);
        QFETCH(double, elapsed);
        QFETCH(QTime, now);
        QFETCH(QString, line);
        QCOMPARE(progressLine(total, done, elapsed, now, "x y.mov"), line);
    }

    void commands_data()
    {
        QTest::addColumn<bool>("sequence");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QStringList>("fallback");
        QTest::newRow("robocopy file") << false << "/a/x.mov" << "/b/d/x.mov"
                                       << QStringList{"/J", "\\a", "\\b\\d", "x.mov", "/R:2", "/W:5", "/COPY:DT", "/DCOPY:T"}
                                       << QStringList{"\\a", "\\b\\d", "x.mov", "/R:5", "/W:5", "/COPY:DT", "/DCOPY:T"};
        QTest::newRow("robocopy sequence") << true << "/a/S/f_1.dng" << "/b/S/f_1.dng"
                                           << QStringList{"\\a\\S", "\\b\\S", "/R:5", "/W:5", "/COPY:DT", "/DCOPY:T"}
                                           << QStringList{"\\a\\S", "\\b\\S", "/R:5", "/W:5", "/COPY:DT", "/DCOPY:T"};
    }
    void commands()
    {
        QFETCH(bool, sequence);
        QFETCH(QString, source);
        QFETCH(QString, target);
        QFETCH(QStringList, args);
        QFETCH(QStringList, fallback);
        const CopyCommand c = copyCommand(sequence, source, target);
        QCOMPARE(c.cmd, QStringLiteral("robocopy"));
        QCOMPARE(c.args, args);
        QCOMPARE(c.fallbackargs, fallback);
    }

    void figures_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("figure"); // -1: none
        QTest::newRow("robocopy figure") << "  42.5%\r" << 42.5;
        QTest::newRow("robocopy late percent") << "New File  1.2 g x.mov 100%" << -1.0;
        QTest::newRow("not a number") << "  4x.5%" << -1.0;
    }
    void figures()
    {
        QFETCH(QString, text);
        QFETCH(double, figure);
        const auto f = progressFigure(text);
        QCOMPARE(f.value_or(-1.0), figure);
    }

    void exitStatuses_data()
    {
        QTest::addColumn<QString>("cmd");
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("crashed");
        QTest::addColumn<bool>("done");
        QTest::newRow("other program 0") << "cp" << 0 << false << true;
        QTest::newRow("other program 23") << "cp" << 23 << false << false;
        QTest::newRow("other program 1") << "cp" << 1 << false << false;
        QTest::newRow("other program killed") << "cp" << 0 << true << false;
        QTest::newRow("robocopy 0 nothing to copy") << "robocopy" << 0 << false << true;
        QTest::newRow("robocopy 1 copied") << "robocopy" << 1 << false << true;
        QTest::newRow("robocopy 7") << "robocopy" << 7 << false << true;
        QTest::newRow("robocopy 8 failures") << "robocopy" << 8 << false << false;
        QTest::newRow("robocopy 16 fatal") << "robocopy" << 16 << false << false;
    }
    void exitStatuses()
    {
        QFETCH(QString, cmd);
        QFETCH(int, code);
        QFETCH(bool, crashed);
        QFETCH(bool, done);
        QCOMPARE(copySucceeded(cmd, code, crashed ? QProcess::CrashExit : QProcess::NormalExit), done);
    }
    // Single files with names a shell or an option parser would misread, and
    // a frame folder, to two output folders with date folders: every copy is
    // byte for byte its source, keeps its times and permissions, was read
    // back while it was made, and no temporary file is left.
    void copiesProven()
    {
        ScriptedUi ui;
        FakeBatch batch;
        const QString odd = file("card/-n it's \"q\" é.mov", pattern(300000, 1));
        const QString plain = file("card/A002.mov", pattern(1000, 2));
        QFile::setPermissions(plain, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
        QStringList frames;
        QStringList frameNames;
        for (int i = 1; i <= 5; ++i) {
            frames << file(QString("card/S001/f_%1.dng").arg(i, 4, 10, QChar('0')), pattern(5000 + i, i));
            frameNames << QFileInfo(frames.last()).fileName();
        }
        // What the write layer and an earlier copy leave in a folder is not the card's.
        file("card/S001/.k64sequence.k64journal.orphan", "set-aside journal");
        file("card/S001/.f_0002.dng.k64copy", "half a copy");
        batch.add<FakeClip>(ui, odd);
        batch.add<FakeClip>(ui, plain);
        batch.add<FakeClip>(ui, frames.first());
        QDir().mkpath(path("A"));
        QDir().mkpath(path("B"));

        const JobRun r = run(ui, batch.list(), {{path("A"), false}, {path("B"), false}}, settings());
        QVERIFY(r.started);
        QVERIFY2(r.result.failures.isEmpty(), qPrintable(failuresText(r.result)));
        QCOMPARE(r.result.status(), QStringLiteral("Copy job done! 6 copied, 6 verified, 0 changed, 0 failed."));
        QVERIFY(r.result.message().startsWith(QStringLiteral("Copied and changed. 6 copied, 6 verified, 0 changed, 0 failed.")));
        QCOMPARE(r.result.filesProvenWhileCopying, 2 * (1 + 1 + 5));
        QCOMPARE(r.result.filesProvenAfterCopying, 0);
        for (const QString &out : {path("A/2026-01-02"), path("B/2026-01-02")}) {
            QCOMPARE(readAll(out + "/-n it's \"q\" é.mov"), readAll(odd));
            QCOMPARE(readAll(out + "/A002.mov"), readAll(plain));
            QCOMPARE(QFileInfo(out + "/A002.mov").lastModified(), QFileInfo(plain).lastModified());
            QCOMPARE(QFileInfo(out + "/A002.mov").permissions(), QFileInfo(plain).permissions());
            for (const QString &f : frames)
                QCOMPARE(readAll(out + "/S001/" + QFileInfo(f).fileName()), readAll(f));
            QCOMPARE(QDir(out + "/S001").entryList(QDir::Files | QDir::Hidden, QDir::Name), frameNames);
            QStringList left;
            QDirIterator it(out, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
            while (it.hasNext())
                if (it.next().endsWith(".k64copy"))
                    left << it.filePath();
            QVERIFY2(left.isEmpty(), qPrintable(left.join('\n')));
        }
        QCOMPARE(r.result.links,
                 (QStringList{path("A/2026-01-02/-n it's \"q\" é.mov"), path("B/2026-01-02/-n it's \"q\" é.mov"),
                              path("A/2026-01-02/A002.mov"), path("B/2026-01-02/A002.mov"),
                              path("A/2026-01-02/S001/f_0001.dng"), path("B/2026-01-02/S001/f_0001.dng")}));
        // The clip records still stand for the sources.
        for (ClipRecord *c : batch.list())
            QCOMPARE(c->newpath, c->fullpath);
    }

    // Reading back from the disk gives the same hash as reading from memory,
    // for sizes around the block boundaries of direct reads, and on a file
    // system that refuses direct reads (tmpfs).
    void hashesFromDisk_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<int>("size");
        for (const char *where : {"disk", "tmpfs"})
            for (int size : {0, 1, 4095, 4096, 4097, (8 << 20) + 3})
                QTest::addRow("%s, %d bytes", where, size) << QString(where) << size;
    }
    void hashesFromDisk()
    {
        QFETCH(QString, where);
        QFETCH(int, size);
        std::unique_ptr<QTemporaryDir> shm;
        QString folder = path("h");
        if (where == "tmpfs") {
            if (!QFileInfo(QStringLiteral("/dev/shm")).isDir())
                QSKIP("no tmpfs at /dev/shm");
            shm = std::make_unique<QTemporaryDir>(QStringLiteral("/dev/shm/k64-XXXXXX"));
            folder = shm->path();
        }
        const QString f = folder + "/x.bin";
        QDir().mkpath(folder);
        writeAll(f, pattern(size, 3));
        const FileHash mem = hashFile(f, ReadFrom::Memory);
        QVERIFY2(mem.ok, qPrintable(mem.error));
        QCOMPARE(mem.size, int64_t(size));
        for (ReadFrom from : {ReadFrom::Disk, ReadFrom::DiskFlushed}) {
            const FileHash disk = hashFile(f, from);
            QVERIFY2(disk.ok, qPrintable(disk.error));
            QCOMPARE(disk.size, mem.size);
            QCOMPARE(disk.hash, mem.hash);
            QCOMPARE(disk.inode, mem.inode);
        }
    }

    // A copy that the disk changes after it was written, on Linux and on
    // macOS, and a file that another writer puts at a copy's name while it is
    // made: the clip fails by name, nothing stands under its name but what
    // was there, none of its copies is changed; the next clip is copied and
    // its copy in the "And Change" folder changed.
    void faults_data()
    {
        QTest::addColumn<QString>("os");
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("reason");
        QTest::newRow("corrupt copy") << "Linux" << "corrupt" << "copy differs from the source";
        QTest::newRow("corrupt copy on macOS") << "Darwin" << "corrupt" << "copy differs from the source";
        QTest::newRow("a file appears at its name") << "Linux" << "occupy" << "a file appeared there while the copy was made";
    }
    void faults()
    {
        QFETCH(QString, os);
        QFETCH(QString, fault);
        QFETCH(QString, reason);
        if (!haveProgram("ffmpeg"))
            QSKIP("ffmpeg is not installed");
        ScriptedUi ui(os);
        const QString bad = wav("card/S001.wav");
        const QString good = wav("card/S002.wav");
        const QByteArray badBytes = readAll(bad), goodBytes = readAll(good);
        std::vector<std::unique_ptr<ClipRecord>> recs;
        ClipList clips;
        for (const QString &p : {bad, good}) {
            recs.push_back(makeClipRecord(ui, p, false));
            auto *w = dynamic_cast<Waveparser *>(recs.back().get());
            QVERIFY(w);
            w->request.startText = "10:00:00:00";
            w->request.startSample = int64_t(36000) * 48000 + 1;
            clips.push_back(w);
        }
        QDir().mkpath(path("A"));
        QDir().mkpath(path("B"));
        CopierFaults faults;
        const QByteArray other = "another writer's file";
        if (fault == "corrupt")
            faults.corrupt("B/2026-01-02/.S001.wav");
        else
            faults.occupy("B/2026-01-02/.S001.wav", other);

        const JobRun r = run(ui, clips, {{path("A"), false}, {path("B"), true}}, settings(os));
        QVERIFY(r.started);
        QCOMPARE(r.result.failures.size(), 1);
        QCOMPARE(r.result.failures[0].clip, bad);
        QCOMPARE(r.result.failures[0].folder, path("B"));
        QVERIFY2(r.result.failures[0].reason.contains(reason), qPrintable(r.result.failures[0].reason));
        QCOMPARE(r.result.status(), QStringLiteral("Copy job done! 1 of 2 clips failed. 3 copied, 3 verified, 1 changed, 1 failed."));
        QVERIFY(r.result.message().contains(bad + "\n    in " + path("B") + ": " + r.result.failures[0].reason));

        // The failed clip: its proven copy is the source as it is; at its
        // other copy's name stands nothing, or the other writer's file.
        QCOMPARE(readAll(path("A/2026-01-02/S001.wav")), badBytes);
        if (fault == "occupy")
            QCOMPARE(readAll(path("B/2026-01-02/S001.wav")), other);
        else
            QVERIFY(!QFileInfo::exists(path("B/2026-01-02/S001.wav")));
        QVERIFY(!QFileInfo::exists(path("B/2026-01-02/.S001.wav.k64copy")));
        QVERIFY(!r.result.links.contains(path("B/2026-01-02/S001.wav")));
        // The next clip went on: unchanged in A, changed in B.
        QCOMPARE(readAll(path("A/2026-01-02/S002.wav")), goodBytes);
        auto changed = makeClipRecord(ui, path("B/2026-01-02/S002.wav"), false);
        QCOMPARE(dynamic_cast<Waveparser &>(*changed).wav().sam, int64_t(36000) * 48000 + 1);
        // And the sources are untouched.
        QCOMPARE(readAll(bad), badBytes);
        QCOMPARE(readAll(good), goodBytes);
    }

    // A disk that fills up: every copy fails with the system's words, none
    // is left under a clip's name, and the card is untouched.
    void fullDisk()
    {
        ScriptedUi ui;
        FakeBatch batch;
        const QString src = file("card/A001.mov", pattern(300000, 4));
        const QByteArray before = readAll(src);
        batch.add<FakeClip>(ui, src);
        QDir().mkpath(path("A"));
        QDir().mkpath(path("B"));
        JobRun r;
        {
            CopierFaults faults;
            faults.limitFileSize(64 * 1024);
            r = run(ui, batch.list(), {{path("A"), false}, {path("B"), true}}, settings());
        }
        QVERIFY(r.started);
        QCOMPARE(r.result.failures.size(), 2);
        for (const CopyFailure &f : r.result.failures)
            QVERIFY2(f.reason.contains("File too large"), qPrintable(f.reason));
        QCOMPARE(r.result.status(), QStringLiteral("Copy job done! 1 of 1 clips failed. 0 copied, 0 verified, 0 changed, 2 failed."));
        for (const QString &out : {path("A/2026-01-02"), path("B/2026-01-02")})
            QCOMPARE(QDir(out).entryList(QDir::Files | QDir::Hidden), QStringList());
        QCOMPARE(readAll(src), before);
    }

    // A drive that stops taking data in the middle of a copy: that copy fails
    // once the (shortened) limit has passed, with the reason, its folder and
    // file; its temporary goes; the other folder's copy is proven and the
    // next clip copied to both; and the job ends while the stuck write still
    // has not returned.
    void stalledDrive()
    {
        ScriptedUi ui;
        FakeBatch batch;
        const QString first = file("card/A001.mov", pattern(20 << 20, 9));
        const QString second = file("card/A002.mov", pattern(300000, 5));
        batch.add<FakeClip>(ui, first);
        batch.add<FakeClip>(ui, second);
        QDir().mkpath(path("A"));
        QDir().mkpath(path("B"));
        CopierFaults faults;
        const QString stuck = path("B/2026-01-02/.A001.mov.k64copy");
        faults.stall(stuck);
        const CopyJobRun run = stallingJob(ui, batch.list());
        QVERIFY(run.started);
        QVERIFY(run.finished);
        const CopyJobResult &result = run.result;
        QCOMPARE(faults.stalled(), 1);

        QVERIFY2(result.failures.size() == 1, qPrintable(failuresText(result)));
        QCOMPARE(result.failures[0].clip, first);
        QCOMPARE(result.failures[0].folder, path("B"));
        QCOMPARE(result.failures[0].reason,
                 "the drive of " + path("B/2026-01-02") + " did not take any data for 1 s (A001.mov)");
        QVERIFY(result.message().contains(first + "\n    in " + path("B") + ": the drive of "));
        QCOMPARE(readAll(path("A/2026-01-02/A001.mov")), readAll(first));
        QVERIFY(!QFileInfo::exists(path("B/2026-01-02/A001.mov")));
        QTRY_VERIFY(!QFileInfo::exists(stuck));
        for (const QString &out : {path("A/2026-01-02/A002.mov"), path("B/2026-01-02/A002.mov")})
            QCOMPARE(readAll(out), readAll(second));

        // The write left behind wakes to nothing of the job: it only closes
        // and removes what is its own.
        faults.release();
        QCOMPARE(faults.stalled(), 0);
        QTest::qWait(200);
        QCOMPARE(QDir(path("B/2026-01-02")).entryList(QDir::Files | QDir::Hidden), QStringList{"A002.mov"});
    }

    // A sequence of more frames than are copied at once, so the copier's
    // threads go from frame to frame: with every frame well, each is proven
    // while copied; with one frame's copy changed on the disk or its drive
    // stalled, that folder fails naming the frame, the other folder gets the
    // whole sequence, and the failed folder holds nothing but whole frames
    // equal to the card's (no temporary, not the failed frame), also once
    // the stalled write has woken.
    void manyFrames_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("reason");
        QTest::newRow("every frame well") << "" << "";
        QTest::newRow("a frame's copy changes on the disk") << "corrupt" << "copy differs from the source (f_0023.dng)";
        QTest::newRow("a frame's drive stalls")
            << "stall" << "the drive of %1 did not take any data for 1 s (f_0023.dng)";
    }
    void manyFrames()
    {
        QFETCH(QString, fault);
        QFETCH(QString, reason);
        ScriptedUi ui;
        FakeBatch batch;
        QStringList frames;
        for (int i = 1; i <= 40; ++i)
            frames << file(QString("card/S001/f_%1.dng").arg(i, 4, 10, QChar('0')), pattern(60000 + i * 997, i));
        batch.add<FakeClip>(ui, frames.first());
        QDir().mkpath(path("A"));
        QDir().mkpath(path("B"));
        CopierFaults faults;
        const QString failing = "B/2026-01-02/S001/.f_0023.dng";
        if (fault == "corrupt")
            faults.corrupt(failing);
        else if (fault == "stall")
            faults.stall(failing);
        const CopyJobRun run = stallingJob(ui, batch.list());
        QVERIFY(run.started);
        QVERIFY(run.finished);
        const CopyJobResult &result = run.result;
        QCOMPARE(faults.stalled(), fault == "stall" ? 1 : 0);

        if (fault.isEmpty()) {
            QVERIFY2(result.failures.isEmpty(), qPrintable(failuresText(result)));
            QCOMPARE(result.filesProvenWhileCopying, 2 * 40);
            QCOMPARE(result.filesProvenAfterCopying, 0);
        } else {
            QVERIFY2(result.failures.size() == 1, qPrintable(failuresText(result)));
            QCOMPARE(result.failures[0].folder, path("B"));
            QCOMPARE(result.failures[0].reason, reason.contains("%1") ? reason.arg(path("B/2026-01-02/S001")) : reason);
        }
        faults.release();
        for (const QString &f : frames)
            QCOMPARE(readAll(path("A/2026-01-02/S001/") + QFileInfo(f).fileName()), readAll(f));
        QCOMPARE(QDir(path("A/2026-01-02/S001")).entryList(QDir::Files | QDir::Hidden).size(), frames.size());
        QTRY_VERIFY(!QFileInfo::exists(path(failing + ".k64copy")));
        const QStringList inB = QDir(path("B/2026-01-02/S001")).entryList(QDir::Files | QDir::Hidden);
        for (const QString &name : inB)
            QCOMPARE(readAll(path("B/2026-01-02/S001/") + name), readAll(path("card/S001/") + name));
        QCOMPARE(inB.contains("f_0023.dng"), fault.isEmpty());
        if (fault.isEmpty())
            QCOMPARE(inB.size(), frames.size());
    }

    // The Windows branch with a stand-in robocopy: statuses below 8 count as
    // done, a failure gets exactly one second attempt without "/J", and a
    // failed second attempt is a failed copy.
    void robocopy_data()
    {
        QTest::addColumn<bool>("sequence");
        QTest::addColumn<QList<int>>("codes");
        QTest::addColumn<int>("runs");
        QTest::addColumn<bool>("proven");
        QTest::newRow("1 copied") << false << QList<int>{1} << 1 << true;
        QTest::newRow("0 already there") << false << QList<int>{0} << 1 << true;
        QTest::newRow("3 copied, extras") << false << QList<int>{3} << 1 << true;
        QTest::newRow("16 then 1") << false << QList<int>{16, 1} << 2 << true;
        QTest::newRow("16 twice") << false << QList<int>{16, 16, 1} << 2 << false;
        QTest::newRow("8 then 9") << false << QList<int>{8, 9, 1} << 2 << false;
        QTest::newRow("sequence 1") << true << QList<int>{1} << 1 << true;
        QTest::newRow("sequence 16 twice") << true << QList<int>{16, 16, 1} << 2 << false;
    }
    void robocopy()
    {
        QFETCH(bool, sequence);
        QFETCH(QList<int>, codes);
        QFETCH(int, runs);
        QFETCH(bool, proven);
        ScriptedUi ui("Windows");
        FakeBatch batch;
        const QString src = sequence ? file("card/S001/f_0001.dng", pattern(4000, 3)) : file("card/A001.mov", pattern(4000, 3));
        if (sequence)
            file("card/S001/f_0002.dng", pattern(4000, 4));
        batch.add<FakeClip>(ui, src);
        QDir().mkpath(path("A"));
        m_standins->robocopyCodes(codes);

        const JobRun r = run(ui, batch.list(), {{path("A"), false}}, settings("Windows", false));
        QVERIFY(r.started);
        const QStringList lines = m_standins->robocopyRuns();
        QCOMPARE(lines.size(), runs);
        if (!sequence) {
            QVERIFY(lines[0].startsWith("/J ") && lines[0].contains("/R:2"));
            if (runs > 1)
                QVERIFY(!lines[1].contains("/J") && lines[1].contains("/R:5"));
        }
        QCOMPARE(r.result.failures.isEmpty(), proven);
        if (!proven) {
            QVERIFY2(r.result.failures[0].reason.contains("ERROR 112") &&
                         r.result.failures[0].reason.contains(QString("robocopy ended with exit status %1").arg(codes[1])),
                     qPrintable(r.result.failures[0].reason));
        } else {
            const QString target = sequence ? path("A/S001/f_0002.dng") : path("A/A001.mov");
            QCOMPARE(readAll(target), sequence ? pattern(4000, 4) : pattern(4000, 3));
        }
    }

    // A target that is there before the job: the same bytes count as copied
    // and nothing is run; different bytes are never written over; the source
    // itself is never its own copy.
    void existingTargets_data()
    {
        QTest::addColumn<bool>("sequence");
        QTest::addColumn<QByteArray>("there");  // what the target file holds before; empty: the source's bytes
        QTest::addColumn<bool>("intoSource");
        QTest::addColumn<int>("copied"); // files the job had to copy
        QTest::addColumn<QString>("reason");    // empty: proven
        QTest::newRow("same file") << false << QByteArray() << false << 0 << "";
        QTest::newRow("different file") << false << QByteArray("other take") << false << 0 << "target exists and differs";
        QTest::newRow("the source folder") << false << QByteArray() << true << 0 << "the target is the source itself";
        QTest::newRow("same frame, rest missing") << true << QByteArray() << false << 1 << "";
        QTest::newRow("different frame") << true << QByteArray("other frame") << false << 0
                                         << "target exists and differs (f_0002.dng)";
        QTest::newRow("the frame folder itself") << true << QByteArray() << true << 0 << "the target is the source itself";
    }
    void existingTargets()
    {
        QFETCH(bool, sequence);
        QFETCH(QByteArray, there);
        QFETCH(bool, intoSource);
        QFETCH(int, copied);
        QFETCH(QString, reason);
        ScriptedUi ui;
        FakeBatch batch;
        const QString src = sequence ? file("card/S001/f_0001.dng", pattern(3000, 5)) : file("card/A001.mov", pattern(3000, 5));
        if (sequence)
            file("card/S001/f_0002.dng", pattern(3000, 6));
        batch.add<FakeClip>(ui, src);
        const QString second = sequence ? "S001/f_0002.dng" : "A001.mov";
        const QByteArray before = there.isEmpty() ? readAll(path("card/" + second)) : there;
        QString out = path("A");
        if (intoSource)
            out = path("card");
        else
            file("A/" + second, before);

        const JobRun r = run(ui, batch.list(), {{out, false}}, settings("Linux", false));
        QVERIFY(r.started);
        QCOMPARE(r.result.filesProvenWhileCopying, copied);
        if (reason.isEmpty()) {
            QVERIFY2(r.result.failures.isEmpty(), qPrintable(failuresText(r.result)));
            QCOMPARE(readAll(out + "/" + QFileInfo(src).dir().dirName() + "/f_0001.dng").isEmpty(), !sequence);
        } else {
            QCOMPARE(r.result.failures.size(), 1);
            QCOMPARE(r.result.failures[0].reason, reason);
        }
        // Whatever was there is still there.
        QCOMPARE(readAll(out + "/" + second), before);
    }

    // Preparation that cannot place the copies stops before anything is
    // copied, and leaves the clip records as they were.
    void preparationStops_data()
    {
        QTest::addColumn<bool>("missingOutput");
        QTest::addColumn<QString>("message");
        QTest::newRow("output folder gone") << true << "The output folder\n%1/B\nis missing";
        QTest::newRow("date folder cannot be made") << false << "Creating output folder:\n%1/B/2026-01-02\n failed!";
    }
    void preparationStops()
    {
        QFETCH(bool, missingOutput);
        QFETCH(QString, message);
        ScriptedUi ui;
        FakeBatch batch;
        FakeClip &clip = batch.add<FakeClip>(ui, file("card/A001.mov", pattern(2000, 7)));
        QDir().mkpath(path("A"));
        if (!missingOutput)
            file("B/2026-01-02", "a file where the date folder goes");

        const JobRun r = run(ui, batch.list(), {{path("A"), false}, {path("B"), true}}, settings());
        QVERIFY(!r.started);
        QVERIFY(!r.finished);
        QCOMPARE(ui.warnings.size(), 1);
        QVERIFY2(ui.warnings[0].contains(message.arg(m_dir->path())), qPrintable(ui.warnings[0]));
        QVERIFY(!QFileInfo::exists(path("A/2026-01-02/A001.mov")));
        QCOMPARE(QFileInfo::exists(path("B")), !missingOutput);
        QCOMPARE(clip.newpath, clip.fullpath);
        QVERIFY(clip.doChange);
    }

    // A source that goes while the job runs fails with the system's words;
    // the clip before it is copied.
    void sourceRemovedDuringJob()
    {
        ScriptedUi ui;
        FakeBatch batch;
        const QString first = file("card/A001.mov", pattern(2000, 8));
        const QString second = file("card/A002.mov", pattern(2000, 9));
        batch.add<FakeClip>(ui, first);
        batch.add<FakeClip>(ui, second);
        QDir().mkpath(path("A"));
        const JobRun r = run(ui, batch.list(), {{path("A"), false}}, settings(), [&] { QFile::remove(second); });
        QCOMPARE(r.result.failures.size(), 1);
        QCOMPARE(r.result.failures[0].clip, second);
        QVERIFY2(r.result.failures[0].reason.contains("No such file"), qPrintable(r.result.failures[0].reason));
        QCOMPARE(readAll(path("A/2026-01-02/A001.mov")), pattern(2000, 8));
    }

    // A target folder the user may not write to: run as an unprivileged user,
    // since root writes anywhere.
    void readOnlyTarget()
    {
        if (::geteuid() == 0) {
            if (!haveProgram("setpriv"))
                QSKIP("needs setpriv to run as an unprivileged user");
            const auto r = runTool("setpriv", {"--reuid=nobody", "--regid=nogroup", "--clear-groups",
                                               QCoreApplication::applicationFilePath(), "readOnlyTarget"});
            QVERIFY2(r.exitCode == 0, (r.out + r.err).constData());
            QVERIFY2(r.out.contains("PASS   : TestCopyJob::readOnlyTarget()"), r.out.constData());
            return;
        }
        ScriptedUi ui;
        FakeBatch batch;
        const QString src = file("card/A001.mov", pattern(2000, 10));
        batch.add<FakeClip>(ui, src);
        QDir().mkpath(path("A/2026-01-02"));
        QDir().mkpath(path("B"));
        QFile::setPermissions(path("A/2026-01-02"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        const JobRun r = run(ui, batch.list(), {{path("A"), false}, {path("B"), false}}, settings());
        QCOMPARE(r.result.failures.size(), 1);
        QCOMPARE(r.result.failures[0].folder, path("A"));
        QVERIFY2(r.result.failures[0].reason.contains("Permission denied"), qPrintable(r.result.failures[0].reason));
        QCOMPARE(readAll(path("B/2026-01-02/A001.mov")), readAll(src));
        QFile::setPermissions(path("A/2026-01-02"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    // While the job runs the batch refuses another job and new loads; a
    // batch cleared anyway (leaving watch mode, say) stops the job, which
    // then touches neither its records nor its copies again.
    void batchWhileCopying()
    {
        ScriptedUi ui;
        ui.prefs().setFlag("autodate", false);
        ui.prefs().setFlag("retainSub", false);
        Batch batch(ui);
        batch.todolist.push_back(std::make_unique<FakeClip>(ui, file("card/A001.mov", pattern(1000, 3))));
        batch.sortedlist << 0;
        QDir().mkpath(path("A"));
        CopierFaults faults;
        faults.slow(400);
        QVERIFY(batch.copyfirst({{path("A"), false}}));
        QVERIFY(batch.runningJob() == BatchJob::Copy);
        batch.render();
        batch.getfiles({path("card")});
        QCOMPARE(ui.warnings, (QStringList{"Warning: The copy job is still running; please wait until it has ended.",
                                           "Warning: The copy job is still running; please wait until it has ended."}));
        QCOMPARE(batch.size(), 1);
        batch.clear();
        QVERIFY(!batch.runningJob());
        QTest::qWait(3500);
        QCOMPARE(ui.warnings.size(), 2);
        QVERIFY(!QFileInfo::exists(path("A/A001.mov")));
        QVERIFY(!ui.infos.contains("Copy job done!"));
    }

    // Everything else that would take, move or walk the job's records waits
    // for it as well, with the same answer; the job then copies as asked.
    void batchJobsWaitForTheCopyJob_data()
    {
        QTest::addColumn<QString>("attempt");
        for (const char *a : {"remove rows", "sort", "Revert", "Save attributes", "Load attributes", "copy job"})
            QTest::newRow(a) << QString(a);
    }
    void batchJobsWaitForTheCopyJob()
    {
        QFETCH(QString, attempt);
        ScriptedUi ui;
        ui.prefs().setFlag("autodate", false);
        ui.prefs().setFlag("retainSub", false);
        ui.prefs().setFlag("reload", false);
        Batch batch(ui);
        for (const char *name : {"card/A001.mov", "card/A002.mov"}) {
            batch.todolist.push_back(std::make_unique<FakeClip>(ui, file(name, pattern(1000, 3))));
            batch.sortedlist << int(batch.sortedlist.size());
        }
        QDir().mkpath(path("A"));
        QDir().mkpath(path("B"));
        QVERIFY(batch.copyfirst({{path("A"), false}}));
        const QVector<int> order = batch.sortedlist;
        if (attempt == "remove rows")
            batch.removeRows({0});
        else if (attempt == "sort")
            batch.sortBy("basename");
        else if (attempt == "Revert")
            batch.revertAll();
        else if (attempt == "Save attributes")
            batch.saveatt();
        else if (attempt == "Load attributes")
            batch.loadatt();
        else
            QVERIFY(!batch.copyfirst({{path("B"), false}}));
        QCOMPARE(ui.warnings, QStringList{"Warning: The copy job is still running; please wait until it has ended."});
        QCOMPARE(batch.size(), 2);
        QCOMPARE(batch.sortedlist, order);
        QVERIFY(!QFileInfo::exists(path("card/A001.att")));
        QTRY_VERIFY_WITH_TIMEOUT(ui.infos.join('\n').contains("Copy job done!"), 20000);
        QCOMPARE(readAll(path("A/A001.mov")), readAll(path("card/A001.mov")));
        QCOMPARE(readAll(path("A/A002.mov")), readAll(path("card/A002.mov")));
        QVERIFY(!QFileInfo::exists(path("B/A001.mov")));
    }

    // A copy job is one recorded job, whatever the number of clips, so it
    // pushes no more of the user's earlier jobs out of the kept ones than
    // "Do It" would. "--revert" puts a changed and renamed copy ("And
    // Change") back byte for byte under its old name, and gives a copy that
    // was only renamed its old name back.
    void copiesRevert()
    {
        ScriptedUi ui;
        Prefs &p = ui.prefs();
        p.set("undojobs", int64_t(2));
        p.setStr("outputtimecode", "Fixed to:");
        p.setStr("timecode", "10:00:00:00");
        p.set("secs", 36000.0);
        p.set("samples", int64_t(36000) * 48000);
        p.setFlag("renameclips", true);
        p.setStr("renameprefix", "C_");
        for (int k = 1; k <= 4; ++k) {
            p.setStr(QString("renameoption%1").arg(k), k == 1 ? "Original name" : "");
            p.setStr(QString("renamesep%1").arg(k), "");
        }
        // An earlier job of the user's, which must stay revertable.
        const QString earlier = wav("other/E001.wav");
        const QByteArray earlierBefore = readAll(earlier);
        QVERIFY(runTool(programPath(), {earlier, "-tc", "02:00:00:00"}).ok());
        QVERIFY(readAll(earlier) != earlierBefore);

        std::vector<std::unique_ptr<ClipRecord>> records;
        ClipList clips;
        for (const char *name : {"S001.wav", "S002.wav", "S003.wav"}) {
            records.push_back(makeClipRecord(ui, wav(QString("card/") + name), false));
            QVERIFY(records.back()->processed);
            clips.push_back(records.back().get());
        }
        generateReelname(clips, readSettings(p));
        QVERIFY(generateNewtc(clips, readSettings(p)).complete);
        QVERIFY(generateNewname(clips, readSettings(p)).complete);
        QDir().mkpath(path("A"));
        QDir().mkpath(path("B"));

        const JobRun r = run(ui, clips, {{path("A"), true}, {path("B"), false}}, settings("Linux", false));
        QVERIFY(r.started);
        QVERIFY2(r.result.failures.isEmpty(), qPrintable(failuresText(r.result)));
        const QString source = path("card/S002.wav");
        const QString changed = path("A/C_S002.wav");
        const QString renamed = path("B/C_S002.wav");
        QVERIFY(timeReference(changed) != timeReference(source));
        QCOMPARE(readAll(renamed), readAll(source));

        const std::vector<UndoJob> jobs = UndoStore(undoFolder(p)).jobs();
        QCOMPARE(int(jobs.size()), 2);
        QCOMPARE(jobs[0].title, QStringLiteral("Command line"));
        QCOMPARE(jobs[1].title, QStringLiteral("Copy first"));

        ToolResult rev = runTool(programPath(), {"--revert", changed});
        QVERIFY2(rev.ok(), rev.err.constData());
        QCOMPARE(readAll(path("A/S002.wav")), readAll(source));
        QCOMPARE(timeReference(path("A/S002.wav")), timeReference(source));
        QVERIFY(!QFileInfo::exists(changed));
        rev = runTool(programPath(), {"--revert", renamed});
        QVERIFY2(rev.ok(), rev.err.constData());
        QVERIFY(QFileInfo::exists(path("B/S002.wav")));
        QVERIFY(!QFileInfo::exists(renamed));
        rev = runTool(programPath(), {"--revert", earlier});
        QVERIFY2(rev.ok(), rev.err.constData());
        QCOMPARE(readAll(earlier), earlierBefore);
    }

    // No output folder: nothing to copy, and the job ends at once.
    void noOutputFolder()
    {
        ScriptedUi ui;
        FakeBatch batch;
        batch.add<FakeClip>(ui, file("card/A001.mov", pattern(100, 1)));
        CopyJob job(ui);
        bool finished = false;
        CopyJobResult result;
        job.onFinished = [&](const CopyJobResult &r) {
            finished = true;
            result = r;
        };
        QVERIFY(job.start(batch.list(), {}, settings()));
        QVERIFY(finished);
        QVERIFY(!job.running());
        QCOMPARE(result.message(), QStringLiteral("Copied and changed. 0 copied, 0 verified, 0 changed, 0 failed."));
        QCOMPARE(result.status(), QStringLiteral("Copy job done! 0 copied, 0 verified, 0 changed, 0 failed."));
        QCOMPARE(result.links, QStringList());
    }
};

QTEST_GUILESS_MAIN(TestCopyJob)
#include "test_copyjob.moc"
