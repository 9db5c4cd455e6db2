// Undo records of a job: what every change through the write layer and every
// rename keeps in the settings folder, how a revert puts back exactly those
// bytes and names (and only where the file still holds what the change wrote),
// and how the records are kept from growing.
#include "jobs/undo.h"
#include "jobs/undojob.h"
#include "clips/change.h"
#include "clips/waveparser.h"
#include "crashpoints.h"
#include "io/safewrite.h"
#include "testclips.h"
#include "testsupport.h"
#include "wavfixture.h"
#include "moviefixtures.h"
#include "movies.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

using namespace k64;
using namespace k64::test;

namespace {

// A planned change as a writer makes it: steps in order.
struct Step {
    char kind; // 'w' write, 'a' append, 'r' resize
    int64_t pos;
    QByteArray data;
};
using Steps = QVector<Step>;

void plan(FileTransaction &tx, const Steps &steps)
{
    for (const Step &s : steps) {
        if (s.kind == 'w')
            tx.write(s.pos, s.data);
        else if (s.kind == 'a')
            tx.append(s.data);
        else
            tx.resize(s.pos);
    }
}

// A stand-in for a sound or image file: every byte differs from its neighbours,
// so a byte put back at the wrong place shows.
QByteArray fixture(int size)
{
    QByteArray b(size, '\0');
    for (int i = 0; i < size; ++i)
        b[i] = char((i * 7 + 3) & 0xff);
    return b;
}

int entriesIn(const QString &folder)
{
    int n = 0;
    for (const UndoJob &j : UndoStore(folder).jobs())
        n += int(j.entries.size());
    return n;
}

} // namespace

Q_DECLARE_METATYPE(Steps)

class TestUndo : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ScriptedUi> m_ui;

    QString path(const QString &name) const { return m_dir->filePath(name); }
    QString store() const { return undoFolder(m_ui->prefs()); }

    // Changes `file` as one job of the batch would.
    void change(const QString &file, const Steps &steps, const QString &title = "Do It")
    {
        RecordedJob job(*m_ui, title, 1);
        job.nextClip(1, file);
        FileTransaction tx = FileTransaction::open(file, {});
        plan(tx, steps);
        tx.commit();
    }
    // A folder of image frames changed as a sequence is: one change of several files.
    QStringList makeSequence(const QString &folder, int frames)
    {
        QDir().mkpath(folder);
        QStringList out;
        for (int i = 1; i <= frames; ++i) {
            out << QDir(folder).filePath(QString("F_%1.dng").arg(i, 4, 10, QChar('0')));
            writeAll(out.last(), fixture(700 + i));
        }
        return out;
    }
    void changeSequence(const QStringList &frames)
    {
        RecordedJob job(*m_ui, "Do It", 1);
        job.nextClip(1, frames.first());
        TransactionGroup group(QFileInfo(frames.first()).absolutePath());
        for (int i = 0; i < frames.size(); ++i) {
            FileTransaction tx = FileTransaction::open(frames[i], {});
            tx.write(20, "TC" + QByteArray::number(i));
            tx.append("reel");
            group.add(std::move(tx));
        }
        group.commit();
    }
    static QList<QByteArray> contents(const QStringList &files)
    {
        QList<QByteArray> out;
        for (const QString &f : files)
            out << (QFileInfo::exists(f) ? readAll(f) : QByteArray("(gone)"));
        return out;
    }

    RevertOutcome revert(const QString &file)
    {
        RecordedJob job(*m_ui, "Revert", 1, RecordedJob::Kind::Revert);
        job.nextClip(1, file);
        return revertClip(job, file, false);
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        isolateSettings(*m_dir);
        m_ui = std::make_unique<ScriptedUi>();
    }

    // Every shape of change a writer makes comes back byte for byte, once: a
    // second revert finds nothing left and writes nothing.
    void revertPutsBackExactlyTheBytes_data()
    {
        QTest::addColumn<Steps>("steps");
        QTest::newRow("overwrite inside") << Steps{{'w', 100, "TIMEREF1"}};
        QTest::newRow("two overlapping writes") << Steps{{'w', 100, QByteArray(40, 'x')}, {'w', 120, QByteArray(40, 'y')}};
        QTest::newRow("far apart writes") << Steps{{'w', 0, "RIFF"}, {'w', 4000, "bext"}};
        QTest::newRow("append") << Steps{{'a', 0, QByteArray(611, 'i')}};
        QTest::newRow("write and append") << Steps{{'w', 4, "SIZE"}, {'a', 0, QByteArray(30, 'j')}};
        QTest::newRow("shorter") << Steps{{'r', 3000, {}}};
        QTest::newRow("shorter, then a new tail") << Steps{{'r', 3000, {}}, {'a', 0, QByteArray(1500, 'k')}};
        QTest::newRow("longer with zeros, then a write") << Steps{{'r', 4200, {}}, {'w', 4150, "end"}};
        QTest::newRow("write then cut through it") << Steps{{'w', 3990, QByteArray(10, 'z')}, {'r', 3995, {}}};
    }
    void revertPutsBackExactlyTheBytes()
    {
        QFETCH(Steps, steps);
        const QString file = path("take.bin");
        const QByteArray before = fixture(4096);
        writeAll(file, before);
        change(file, steps);
        const QByteArray after = readAll(file);
        QVERIFY(after != before);
        QCOMPARE(entriesIn(store()), 1);

        const RevertOutcome o = revert(file);
        QCOMPARE(int(o.result), int(RevertOutcome::Result::Reverted));
        QVERIFY(o.problems.isEmpty());
        QCOMPARE(readAll(file), before);

        FakeClip clip(*m_ui, file);
        QVERIFY(!canRevert(clip, m_ui->prefs()));
        const RevertOutcome again = revert(file);
        QCOMPARE(int(again.result), int(RevertOutcome::Result::Nothing));
        QVERIFY(again.problems.isEmpty());
        QCOMPARE(readAll(file), before);

        // A new change is revertible again, and only that one.
        change(file, steps);
        QVERIFY(canRevert(clip, m_ui->prefs()));
        QCOMPARE(int(revert(file).result), int(RevertOutcome::Result::Reverted));
        QCOMPARE(readAll(file), before);
    }

    // Only the newest job of a file is undone, one job per revert.
    void newestJobFirst()
    {
        const QString file = path("take.bin");
        const QByteArray v0 = fixture(512);
        writeAll(file, v0);
        change(file, {{'w', 10, "first"}});
        const QByteArray v1 = readAll(file);
        change(file, {{'w', 12, "second"}, {'a', 0, "tail"}});
        revert(file);
        QCOMPARE(readAll(file), v1);
        // Revert goes back one change, not through every job ever kept.
        QCOMPARE(int(revert(file).result), int(RevertOutcome::Result::Nothing));
        QCOMPARE(readAll(file), v1);
    }

    // What the revert must leave alone: a file changed since by something
    // else, and a record of a change that never reached the file (a crash
    // between the record and the change).
    void leftAloneWhenTheFileDoesNotHoldTheChange()
    {
        const QString touched = path("touched.bin");
        writeAll(touched, fixture(1024));
        change(touched, {{'w', 200, "NEWVALUE"}});
        QByteArray other = readAll(touched);
        other[203] = 'X';
        writeAll(touched, other);
        RevertOutcome o = revert(touched);
        QCOMPARE(int(o.result), int(RevertOutcome::Result::NotReverted));
        QCOMPARE(o.problems, QStringList{"touched.bin: changed since by something else; left as it is"});
        QCOMPARE(readAll(touched), other);

        // Appended to, or cut, since: refused with what happened.
        const QString grown = path("grown.bin");
        writeAll(grown, fixture(1024));
        change(grown, {{'a', 0, "chunk"}});
        const QByteArray longer = readAll(grown) + "more";
        writeAll(grown, longer);
        o = revert(grown);
        QCOMPARE(int(o.result), int(RevertOutcome::Result::NotReverted));
        QCOMPARE(o.problems, QStringList{"grown.bin: 4 bytes were added since (another program wrote to it); left as it is"});
        QCOMPARE(readAll(grown), longer);
        const QString cut = path("cut.bin");
        writeAll(cut, fixture(1024));
        change(cut, {{'w', 0, "HEAD"}});
        const QByteArray shorter = readAll(cut).left(1000);
        writeAll(cut, shorter);
        o = revert(cut);
        QCOMPARE(o.problems, QStringList{"cut.bin: it is 24 bytes shorter than the change left it (cut or rewritten since); left as it is"});
        QCOMPARE(readAll(cut), shorter);

        const QString never = path("never.bin");
        const QByteArray untouched = fixture(800);
        writeAll(never, untouched);
        {
            // Exactly what a crash right after the record leaves: the record
            // and the file as it was.
            FileTransaction tx = FileTransaction::open(never, {});
            plan(tx, {{'w', 5, "CHANGED"}, {'r', 700, {}}});
            FileSource src(never);
            UndoEntry e = bytesEntryFor(tx.writes(), src);
            e.id = FileIdentity::of(never);
            e.path = never;
            QDir().mkpath(store());
            writeAll(UndoStore(store()).newJobFile(), encodeUndoHeader("Do It", QDateTime::currentDateTimeUtc()) +
                                                          encodeUndoLine({e}));
        }
        QCOMPARE(int(revert(never).result), int(RevertOutcome::Result::Nothing));
        QCOMPARE(readAll(never), untouched);
    }

    // A change that fails or dies takes its record back; a record that cannot
    // be written stops the change before the file is touched.
    void recordFollowsTheChange()
    {
        const QString file = path("take.bin");
        const QByteArray before = fixture(2048);
        writeAll(file, before);
        try {
            StepRecorder crash(2); // right after the first write to the file
            change(file, {{'w', 64, "NEW"}});
            QFAIL("no crash");
        } catch (const SimulatedCrash &) {
        }
        recoverInterrupted(file);
        QCOMPARE(readAll(file), before);
        QCOMPARE(entriesIn(store()), 0);

        // A folder of records that cannot be made: nothing is written.
        QVERIFY(QDir(store()).removeRecursively());
        writeAll(store(), "a file where the folder should be");
        QVERIFY(QFileInfo(store()).isFile());
        try {
            change(file, {{'w', 64, "NEW"}});
            QFAIL("changed without a record");
        } catch (const IoError &e) {
            QVERIFY2(e.reason().contains("undo record") && e.reason().contains("nothing was changed"), qPrintable(e.reason()));
        }
        QCOMPARE(readAll(file), before);
        QVERIFY(!QFileInfo::exists(journalPathFor(file)));
    }

    // Renames come back with the bytes, in the right order, unless the old
    // name has been taken meanwhile.
    void namesComeBack()
    {
        const QString oldName = path("A001.bin");
        const QByteArray before = fixture(300);
        writeAll(oldName, before);
        FakeClip clip(*m_ui, oldName);
        clip.request.newname = "A001_10-00-00-00";
        {
            RecordedJob job(*m_ui, "Do It", 1);
            job.nextClip(1, oldName);
            FileTransaction tx = FileTransaction::open(oldName, {});
            tx.write(8, "CHANGED!");
            tx.commit();
            renameClip(clip);
        }
        const QString newName = clip.fullpath;
        QVERIFY(!QFileInfo::exists(oldName));

        RevertOutcome o = revert(newName);
        QCOMPARE(int(o.result), int(RevertOutcome::Result::Reverted));
        QVERIFY(o.nameBack);
        QCOMPARE(o.path, QFileInfo(oldName).absoluteFilePath());
        QCOMPARE(readAll(oldName), before);
        QVERIFY(!QFileInfo::exists(newName));

        // Again, by either name: nothing is left, the name stays.
        QCOMPARE(int(revert(oldName).result), int(RevertOutcome::Result::Nothing));
        QVERIFY(!QFileInfo::exists(newName));
        QCOMPARE(readAll(oldName), before);

        // Changed and renamed again; then the old name is taken meanwhile.
        {
            RecordedJob job(*m_ui, "Do It", 1);
            job.nextClip(1, oldName);
            FileTransaction tx = FileTransaction::open(oldName, {});
            tx.write(8, "CHANGED!");
            tx.commit();
            renameClip(clip);
        }
        QCOMPARE(clip.fullpath, newName);
        const QByteArray changed = readAll(newName);
        writeAll(oldName, "someone else's file");
        o = revert(newName);
        QCOMPARE(int(o.result), int(RevertOutcome::Result::NotReverted));
        QVERIFY2(o.problems.value(0).contains("a file of that name exists"), qPrintable(o.problems.join('\n')));
        QCOMPARE(readAll(newName), changed);
        QCOMPARE(readAll(oldName), QByteArray("someone else's file"));

        // A file renamed since by hand is left as it is.
        QFile::remove(oldName);
        const QString byHand = path("renamed by hand.bin");
        QVERIFY(QFile::rename(newName, byHand));
        o = revert(byHand);
        QCOMPARE(o.problems, QStringList{"renamed by hand.bin: renamed or moved since; left as it is"});
        QCOMPARE(readAll(byHand), changed);
    }

    // Only the newest `undojobs` jobs are kept, dropped by their names alone
    // (no record is read on a change); a record of a file that is gone shows
    // no revert.
    void pruning()
    {
        m_ui->prefs().set("undojobs", 3);
        QStringList files;
        for (int i = 0; i < 5; ++i) {
            files << path(QString("f%1.bin").arg(i));
            writeAll(files.last(), fixture(100 + i));
            change(files.last(), {{'w', 1, "x"}});
        }
        std::vector<UndoJob> jobs = UndoStore(store()).jobs();
        QCOMPARE(int(jobs.size()), 3);
        QCOMPARE(jobs.back().entries.front().path, files[4]);
        QCOMPARE(jobs.front().entries.front().path, files[2]);

        QFile::remove(files[3]);
        // A record file that cannot be parsed is not read by the prune at all.
        writeAll(QDir(store()).filePath("00000000-000000-000-1.k64undo"), "not a record");
        change(files[4], {{'w', 2, "y"}});
        // Changes never looked into the records: the index is made by the
        // first look (the table's Rev column, a revert).
        QVERIFY(!QFileInfo::exists(QDir(store()).filePath("index.k64undoindex")));
        jobs = UndoStore(store()).jobs();
        QCOMPARE(int(jobs.size()), 3);
        QCOMPARE(jobs.back().entries.front().path, files[4]);
        FakeClip deleted(*m_ui, files[3]);
        QVERIFY(!canRevert(deleted, m_ui->prefs()));

        // A file whose change is not undoable any more shows no revert.
        FakeClip gone(*m_ui, files[0]);
        QVERIFY(!canRevert(gone, m_ui->prefs()));
        FakeClip kept(*m_ui, files[4]);
        QVERIFY(canRevert(kept, m_ui->prefs()));

        // A revert's marks are no job of their own: they push no change out.
        const QString oldest = jobs.front().file;
        QCOMPARE(int(revert(files[4]).result), int(RevertOutcome::Result::Reverted));
        jobs = UndoStore(store()).jobs();
        QCOMPARE(int(jobs.size()), 4);
        QCOMPARE(jobs.front().file, oldest);
        QVERIFY(!canRevert(kept, m_ui->prefs()));
    }

    // "--revert FILE" as a user runs it after a change from the command line
    // or from the window, with the report on standard output.
    void commandLine_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("report");
        QTest::newRow("changed") << "changed" << 0 << "Revert finished.\n\nReverted: 1 clip\n";
        QTest::newRow("by its old name") << "renamed" << 0
                                         << "Revert finished.\n\nReverted: 1 clip\nRenamed back: 1 clip\n@OLD\n";
        QTest::newRow("changed since") << "touched" << 1
                                       << "Revert finished.\n\nCould not be reverted: 1 clip\n"
                                          "   S001.wav: changed since by something else; left as it is\n";
        QTest::newRow("never changed") << "untouched" << 1 << "Revert finished.\n\nNothing to revert: 1 clip\n";
        QTest::newRow("twice") << "twice" << 1 << "Revert finished.\n\nNothing to revert: 1 clip\n";
        QTest::newRow("renamed, twice") << "renamed twice" << 1 << "Revert finished.\n\nNothing to revert: 1 clip\n";
    }
    void commandLine()
    {
        QFETCH(QString, situation);
        QFETCH(int, status);
        QFETCH(QString, report);
        const QString file = path("S001.wav");
        const QByteArray before = buildWav({{"fmt ", wavFmt(1, 48000, 16)}, {"bext", wavBext("take", 1)},
                                            {"data", QByteArray(960, '\x22')}});
        writeAll(file, before);
        QString target = file;
        if (situation.startsWith("renamed")) {
            // Changed and renamed by a job of the window.
            Waveparser clip(*m_ui, file);
            clip.request.startText = "10:00:00:00";
            clip.request.newname = "S001_10-00-00-00";
            m_ui->prefs().setFlag("renameclips", true);
            {
                RecordedJob job(*m_ui, "Do It", 1);
                job.nextClip(1, file);
                QVERIFY(changeQtTc(clip, readJobSettings(m_ui->prefs()), *m_ui));
            }
            target = clip.fullpath;
        } else if (situation != "untouched") {
            const ToolResult r = runTool(programPath(), {file, "-tc", "10:00:00:00"});
            QCOMPARE(QString::fromUtf8(r.out), "ok: " + QFileInfo(file).absoluteFilePath() + "\ttc:\t10:00:00:00\n");
        }
        const QByteArray changed = readAll(target);
        if (situation != "untouched")
            QVERIFY(changed != before);
        QByteArray touched = changed;
        if (situation == "touched") {
            touched[touched.indexOf("bext") + 8 + 338] = '\x05';
            writeAll(file, touched);
        }

        if (situation.endsWith("twice")) {
            const ToolResult first = runTool(programPath(), {"--revert", file});
            QCOMPARE(first.exitCode, 0);
            QCOMPARE(readAll(file), before);
        }
        // The old name is given when the file was renamed.
        const ToolResult r = runTool(programPath(), {"--revert", file});
        report.replace("@OLD", QFileInfo(file).absoluteFilePath());
        QCOMPARE(QString::fromUtf8(r.out), report);
        QCOMPARE(r.exitCode, status);
        QCOMPARE(readAll(file), situation == "touched" ? touched : before);
        if (situation.startsWith("renamed"))
            QVERIFY(!QFileInfo::exists(target));
    }

    // A sequence comes back as one change of several files: a crash at any
    // step of its revert leaves, after the next read, every frame old or
    // every frame as changed, never a mix; and the revert can then be made.
    void sequenceRevertIsOneChange()
    {
        for (int crashAt = 0;; ++crashAt) {
            const QStringList frames = makeSequence(path(QString("seq%1").arg(crashAt)), 4);
            const QList<QByteArray> original = contents(frames);
            changeSequence(frames);
            const QList<QByteArray> changed = contents(frames);
            bool crashed = false;
            try {
                StepRecorder crash(crashAt);
                revert(frames[1]);
            } catch (const SimulatedCrash &) {
                crashed = true;
            }
            settleFile(frames[2], {});
            const QList<QByteArray> now = contents(frames);
            QVERIFY2(now == original || now == changed, qPrintable(QString("a mix after a crash at step %1").arg(crashAt)));
            if (!crashed) {
                QVERIFY(crashAt > 3);
                QCOMPARE(now, original);
                break;
            }
            if (now == changed)
                QCOMPARE(int(revert(frames[0]).result), int(RevertOutcome::Result::Reverted));
            QCOMPARE(contents(frames), original);
            QCOMPARE(int(revert(frames[3]).result), int(RevertOutcome::Result::Nothing));
        }
    }

    // What a sequence revert meets since the change: a frame changed by
    // another program stops it whole; a frame deleted is named, the others
    // come back.
    void sequenceChangedSince()
    {
        const QStringList touched = makeSequence(path("touched"), 3);
        changeSequence(touched);
        QByteArray other = readAll(touched[2]);
        other[21] = 'x';
        writeAll(touched[2], other);
        const QList<QByteArray> before = contents(touched);
        RevertOutcome o = revert(touched[0]);
        QCOMPARE(int(o.result), int(RevertOutcome::Result::NotReverted));
        QCOMPARE(o.problems, QStringList{"touched: F_0003.dng: changed since by something else; no file of the sequence was reverted"});
        QCOMPARE(contents(touched), before);

        const QStringList gone = makeSequence(path("gone"), 3);
        const QList<QByteArray> original = contents(gone);
        changeSequence(gone);
        QVERIFY(QFile::remove(gone[1]));
        o = revert(gone[0]);
        QCOMPARE(int(o.result), int(RevertOutcome::Result::NotReverted));
        QCOMPARE(o.problems, QStringList{"gone: F_0002.dng no longer there; the other 2 changed files were reverted"});
        QCOMPARE(contents(gone), (QList<QByteArray>{original[0], "(gone)", original[2]}));
        QCOMPARE(int(revert(gone[2]).result), int(RevertOutcome::Result::Nothing));

        // The sound file changed with the frames, reverted on its own first:
        // the frames still come back, and then nothing is left of either.
        QStringList withSound = makeSequence(path("sound"), 2);
        withSound << path("sound/S001.wav");
        writeAll(withSound.last(), fixture(900));
        const QList<QByteArray> sound = contents(withSound);
        changeSequence(withSound);
        QCOMPARE(int(revert(withSound.last()).result), int(RevertOutcome::Result::Reverted));
        QCOMPARE(int(revert(withSound.first()).result), int(RevertOutcome::Result::Reverted));
        QCOMPARE(contents(withSound), sound);
        QCOMPARE(int(revert(withSound.first()).result), int(RevertOutcome::Result::Nothing));
        QCOMPARE(int(revert(withSound.last()).result), int(RevertOutcome::Result::Nothing));
    }

    // A movie changed by an older version kept its movie atom as a `free`
    // backup and left no record: it reverts through that backup, once; and
    // not at all once another program moved its media, which the backup does
    // not know.
    void movieOfAnOlderVersion()
    {
        if (!haveProgram("ffmpeg") || !haveProgram("ffprobe"))
            QSKIP("needs ffmpeg");
        MovieOptions o;
        o.name = "A001C001";
        o.timecode = "01:00:00:00";
        o.soundTracks = 1;
        const QString movie = makeMovie(m_dir->path(), o);
        const QByteArray frames = frameMd5(movie, "v") + frameMd5(movie, "a");
        auto timecode = [](const QString &f) {
            return QString::fromUtf8(runTool("ffprobe", {"-v", "error", "-show_entries", "stream_tags=timecode", "-of",
                                                         "default=nw=1:nk=1", f}).out).trimmed().section('\n', 0, 0);
        };
        QCOMPARE(timecode(movie), QString("01:00:00:00"));
        const QString moved = m_dir->filePath("moved.mov");
        QVERIFY(QFile::copy(movie, moved));
        // (A reel the timecode track has no room for: the changed movie is
        // appended after the media with the old one kept as a backup, as
        // older versions did for every change.)
        for (const QString &f : {movie, moved}) {
            const ToolResult r = runTool(programPath(), {f, "-tc", "10:00:00:00", "-reel", "B002"});
            QVERIFY2(r.exitCode == 0 && r.out.startsWith("ok: "), qPrintable(QString::fromUtf8(r.out + r.err)));
        }
        QVERIFY(QDir(store()).removeRecursively()); // as an older version left it

        // Another program moves the media by 64 bytes and mends the offsets of
        // the movie it reads (the last one), not those of the backup.
        {
            QByteArray b = readAll(moved);
            const QVector<TopAtom> top = topLevelAtoms(moved);
            QCOMPARE(top.last().type, QByteArray("moov"));
            for (int at = int(top.last().position); (at = b.indexOf("stco", at)) >= 0; at += 4) {
                const uint32_t n = getU32(b, at + 8, Endian::Big);
                for (uint32_t k = 0; k < n; ++k)
                    b.replace(at + 12 + 4 * int(k), 4, encodeU32(getU32(b, at + 12 + 4 * int(k), Endian::Big) + 64, Endian::Big));
            }
            const int after = int(top.first().size);
            b.insert(after, encodeU32(64, Endian::Big) + "free" + QByteArray(56, '\0'));
            writeAll(moved, b);
        }
        QCOMPARE(frameMd5(moved, "v") + frameMd5(moved, "a"), frames);
        const QByteArray movedBytes = readAll(moved);
        ToolResult r = runTool(programPath(), {"--revert", moved});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(QString::fromUtf8(r.out + r.err).contains("moved.mov: its media moved since the change"), r.err.constData());
        QCOMPARE(readAll(moved), movedBytes);

        r = runTool(programPath(), {"--revert", movie});
        QCOMPARE(QString::fromUtf8(r.out), QString("Revert finished.\n\nReverted: 1 clip\n"));
        QCOMPARE(timecode(movie), QString("01:00:00:00"));
        QCOMPARE(frameMd5(movie, "v") + frameMd5(movie, "a"), frames);
        const QByteArray reverted = readAll(movie);
        r = runTool(programPath(), {"--revert", movie});
        QCOMPARE(QString::fromUtf8(r.out), QString("Revert finished.\n\nNothing to revert: 1 clip\n"));
        QCOMPARE(readAll(movie), reverted);
    }

    // Record files are read line by line: a line a crash cut short, or one
    // damaged by hand, is skipped and the rest still count.
    void damagedRecordLines()
    {
        UndoEntry e;
        e.id = {1, 2};
        e.path = "/card/S001.wav";
        e.sizeBefore = 10;
        e.sizeAfter = 12;
        e.regions.push_back({4, "ab", "cd"});
        e.regions.push_back({10, {}, "xy"});
        UndoEntry r;
        r.kind = UndoEntry::Kind::Rename;
        r.id = {1, 2};
        r.from = "/card/S001.wav";
        r.path = "/card/S001_10.wav";
        const QByteArray good = encodeUndoLine({e, r});
        const QByteArray text = encodeUndoHeader("Do It", QDateTime::currentDateTimeUtc()) + good +
                                "{\"entries\":[{\"kind\":\"bytes\",\"dev\":1}]}\n" // fields missing
                                + good.left(good.size() / 2) + "\n"             // cut short
                                + "{\"entries\":[{\"kind\":\"bytes\",\"dev\":1,\"ino\":2,\"path\":\"/x\",\"sizeBefore\":4,"
                                  "\"sizeAfter\":4,\"regions\":[{\"pos\":3,\"before\":\"YWJj\",\"after\":\"YWJj\"}]}]}\n" // past the end
                                + good.left(good.size() - 1);                  // never finished
        const UndoJob job = parseUndoJob(text, "job");
        QCOMPARE(job.title, QStringLiteral("Do It"));
        QCOMPARE(int(job.entries.size()), 2);
        QCOMPARE(job.entries[0].regions[1].after, QByteArray("xy"));
        QCOMPARE(job.entries[1].from, r.from);
        QCOMPARE(int(job.entries[1].kind), int(UndoEntry::Kind::Rename));
    }
};

QTEST_GUILESS_MAIN(TestUndo)
#include "test_undo.moc"
