// "Do It" from the window on real clips made by ffmpeg: loaded, analysed,
// changed in place and loaded again; a clip that fails while the job runs, and
// a clip whose analysis fails.
#include "clips/change.h"
#include "batch/rowcells.h"
#include "clips/recordfactory.h"
#include "formats/mxf/mxfessence.h"
#include "formats/mxf/mxftimecode.h"
#include "ltcfixture.h"
#include "mywindow.h"
#include "testsupport.h"
#include "windowuser.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

using namespace k64;

// Each test function runs against a fresh temporary folder, builds clips with ffmpeg under its
// card subfolder, loads them into a window and clicks its buttons. m_user stands in for the person
// at the window: tests set its answer before a question is expected and compare its questions and
// warnings lists afterwards.
class TestDoJob : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // Reset in init before every test function, so answers, questions and warnings from one test
    // do not carry into the next.
    test::WindowUser m_user;

    // Every window used here gets the reel NEWREEL with the custom reel name switched on. The
    // tests below expect a changed clip to start at 10:00:00:00 and, for movies, to carry NEWREEL.
    std::unique_ptr<Mywindow> makeWindow()
    {
        auto w = m_user.makeWindow();
        test::fixNewTimecode(w->prefs());
        w->prefs().setStr("reelname", "NEWREEL");
        w->prefs().setFlag("customreelname", true);
        return w;
    }
    // `probed`: a frame is left out, so the sample durations vary and our own
    // reader leaves the clip to ffprobe.
    QString makeMovie(const QString &name, const QString &tc = "01:00:00:00", bool probed = false)
    {
        // Clips go under card/ so that getfiles on that folder loads exactly them. Helper files
        // such as ltc.wav and slowprobe are written beside card, not in it.
        const QString path = m_dir->path() + "/card/" + name;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QStringList vfr;
        // The select filter drops frame 3, and -vsync vfr keeps the timestamps of the frames that
        // remain. Of the 10 frames in 0.4 s at 25 fps, 9 are written, with a gap in their timing.
        if (probed)
            vfr << "-vf" << "select='not(eq(n\\,3))'" << "-vsync" << "vfr";
        // Two lavfi inputs: a 64x48 test pattern at 25 fps and stereo silence at 48 kHz, both cut
        // to 0.4 s. -timecode stores tc as the movie's own start.
        const auto r = test::runTool("ffmpeg", QStringList{"-v", "error", "-y", "-f", "lavfi", "-i", "testsrc=size=64x48:rate=25",
                                                           "-f", "lavfi", "-i", "anullsrc=r=48000:cl=stereo", "-t", "0.4"}
                                                   << vfr << QStringList{"-timecode", tc, "-c:v", "mpeg4", "-c:a", "pcm_s16le", path});
        // A failed ffmpeg run only warns here; the path is still returned, so the test fails later
        // on its own comparisons.
        if (!r.ok())
            qWarning("%s", r.err.constData());
        return path;
    }
    QString makeWav(const QString &name)
    {
        const QString path = m_dir->path() + "/card/" + name;
        QDir().mkpath(QFileInfo(path).absolutePath());
        // Mono silence for 0.2 s, which is 9600 samples at 48 kHz.
        const auto r = test::runTool("ffmpeg", {"-v", "error", "-y", "-f", "lavfi", "-i", "anullsrc=r=48000:cl=mono",
                                               "-t", "0.2", "-c:a", "pcm_s16le", path});
        if (!r.ok())
            qWarning("%s", r.err.constData());
        return path;
    }
    // The start of a clip as a fresh record reads it from the file.
    static QString startOf(const QString &path)
    {
        test::ScriptedUi ui;
        // ScriptedUi lets a record be built without a window; a file with no start label gives an
        // empty string.
        return makeClipRecord(ui, path, false)->info.startLabel().value_or(QString());
    }

private slots:
    void initTestCase()
    {
        // The whole test case is skipped, not failed, when either tool is missing.
        if (!test::haveProgram("ffmpeg") || !test::haveProgram("ffprobe"))
            QSKIP("ffmpeg is not installed");
    }
    void init()
    {
        // A new temporary folder per test function; settings are isolated against it before the
        // window is made.
        m_dir = std::make_unique<QTemporaryDir>();
        test::isolateSettings(*m_dir);
        m_user.reset();
    }

    void changeAndReload()
    {
        // Two WAV files with no timecode of their own, so their current start is whatever a fresh
        // record reads.
        const QString a = makeWav("S001.wav");
        const QString b = makeWav("S002.wav");
        auto w = makeWindow();
        w->getfiles({m_dir->path() + "/card"});
        // Analysis runs in the background, so QTRY polls for up to 60 s while processing events.
        // The processEvents call that follows lets pending table updates land before the cells are
        // read.
        QTRY_VERIFY_WITH_TIMEOUT(test::allAnalysed(*w), 60000);
        QCoreApplication::processEvents();
        QTableWidget *t = w->form().tableWidget;
        QCOMPARE(t->rowCount(), 2);
        const QString before = startOf(a);
        // Column 1 holds two lines: the start read from the file over the start Do It will write.
        QCOMPARE(t->item(0, 1)->text(), before + "\n10:00:00:00");

        // No to the question changes nothing.
        m_user.answer = false;
        // With answer false, the click asks exactly one question, reports the abort, and the file
        // on disk still has its old start.
        w->form().pushButton_render->click();
        QCOMPARE(m_user.questions.size(), 1);
        QCOMPARE(m_user.questions.first(), QStringLiteral("You are going to change 2 files in place.\nChange them now?"));
        QCOMPARE(w->form().info->text(), QStringLiteral("aborted change"));
        QCOMPARE(startOf(a), before);

        m_user.answer = true;
        // With answer true, the job runs. The report counts both clips as changed and lists the
        // WAVs, since WAV cannot hold a reel name.
        w->form().pushButton_render->click();
        // The report: what was done, and what a WAV file cannot take.
        QCOMPARE(m_user.warnings, QStringList{"Warning: Do It finished.\n\nChanged: 2 clips\n"
                                              "Reel name not written, the format cannot take one: 2 clips\n   S001.wav\n   S002.wav"});
        // startOf builds a fresh record from the file, so this checks what is on disk, not what
        // the window holds.
        QCOMPARE(startOf(a), QStringLiteral("10:00:00:00"));
        QCOMPARE(startOf(b), QStringLiteral("10:00:00:00"));

        // Loaded again from the changed files.
        QTRY_VERIFY_WITH_TIMEOUT(test::allAnalysed(*w), 60000);
        QCoreApplication::processEvents();
        QCOMPARE(w->batch().size(), 2);
        QCOMPARE(shownStart(w->batch().todolist[0]->info), QStringLiteral("10:00:00:00"));
        QCOMPARE(t->rowCount(), 2);
    }

    void moviesChangedAndReverted()
    {
        // Two movies with different own starts, 01:00:00:00 and 02:00:00:00; both move to the same
        // new start.
        makeMovie("A001.mov");
        const QString b = makeMovie("A002.mov", "02:00:00:00");
        auto w = makeWindow();
        w->getfiles({m_dir->path() + "/card"});
        QTRY_VERIFY_WITH_TIMEOUT(test::allAnalysed(*w), 60000);
        QCoreApplication::processEvents();
        QTableWidget *t = w->form().tableWidget;
        QCOMPARE(t->item(0, 1)->text(), QStringLiteral("01:00:00:00\n10:00:00:00"));
        QCOMPARE(t->item(1, 1)->text(), QStringLiteral("02:00:00:00\n10:00:00:00"));
        // Each two-line cell shows the value before over the value after; here both lines of
        // column 4 are identical, and column 3 shows 25 twice.
        QCOMPARE(t->item(0, 4)->text(), QStringLiteral("V A TC\nV A TC"));
        QCOMPARE(t->item(0, 3)->text(), QStringLiteral("25\n25"));
        // Revert is off until a change has been made in this window.
        QVERIFY(!w->form().pushButton_revert->isEnabled());

        w->form().pushButton_render->click();
        QCOMPARE(m_user.warnings, QStringList{"Warning: Do It finished.\n\nChanged: 2 clips"});
        QTRY_VERIFY_WITH_TIMEOUT(test::allAnalysed(*w), 60000);
        QCoreApplication::processEvents();
        QCOMPARE(w->batch().size(), 2);
        QCOMPARE(shownStart(w->batch().todolist[0]->info), QStringLiteral("10:00:00:00"));
        QCOMPARE(shownStart(w->batch().todolist[1]->info), QStringLiteral("10:00:00:00"));
        QCOMPARE(shownReel(w->batch().todolist[0]->info), QStringLiteral("NEWREEL"));
        // After the change and reload, column 5 reads Yep on its first line with an empty second
        // line, and Revert becomes available.
        QCOMPARE(t->item(0, 5)->text(), QStringLiteral("Yep\n"));
        QVERIFY(w->form().pushButton_revert->isEnabled());

        m_user.warnings.clear();
        // Revert puts back each movie's own start and keeps the file in place.
        w->form().pushButton_revert->click();
        QTRY_VERIFY_WITH_TIMEOUT(test::allAnalysed(*w), 60000);
        QCOMPARE(shownStart(w->batch().todolist[0]->info), QStringLiteral("01:00:00:00"));
        QCOMPARE(shownStart(w->batch().todolist[1]->info), QStringLiteral("02:00:00:00"));
        QVERIFY(QFileInfo::exists(b));
    }

    // "LTC on audio": the clip with LTC takes it, the clip without is named
    // in the report and left byte for byte; the table shows both timecodes.
    void startsFromLtc()
    {
        QDir().mkpath(m_dir->path() + "/card");
        // The LTC signal is turned into samples and written as a 48 kHz WAV outside card, to be
        // used only as the sound of A001.
        test::LtcSignal s;
        s.start = "14:30:00:00";
        s.cut = 700;
        s.frames = 60;
        const QString ltcWav = m_dir->path() + "/ltc.wav";
        test::writeAll(ltcWav, test::ltcWav({test::ltcSamples(s)}, 48000));
        const QString a = m_dir->path() + "/card/A001.mov";
        // A001 gets 2 s of test pattern with the LTC WAV as its sound; -shortest ends it with the
        // shorter input. Its own timecode, 09:00:00:00, differs from the LTC start.
        QVERIFY(test::runTool("ffmpeg", {"-v", "error", "-y", "-f", "lavfi", "-i", "testsrc=size=64x48:rate=25:d=2", "-i", ltcWav,
                                         "-shortest", "-timecode", "09:00:00:00", "-c:v", "mpeg4", "-c:a", "pcm_s16le", a}).ok());
        // A002 has only silence, so it carries no LTC. Its bytes are kept to show the job leaves
        // it exactly as it was.
        const QString b = makeMovie("A002.mov", "09:00:00:00");
        const QByteArray bBefore = test::readAll(b);

        auto w = makeWindow();
        // Starts are taken from LTC on the audio. The first row then shows the LTC start with the
        // clip's own timecode in brackets, and the LTC start again as the value to write.
        w->prefs().setStr("inputtimecode", "LTC on audio");
        w->prefs().setStr("outputtimecode", "As chosen");
        w->getfiles({m_dir->path() + "/card"});
        QTRY_VERIFY_WITH_TIMEOUT(test::allAnalysed(*w), 60000);
        QCoreApplication::processEvents();
        QTableWidget *t = w->form().tableWidget;
        QCOMPARE(t->item(0, 1)->text(), QStringLiteral("14:30:00:00 (own 09:00:00:00)\n14:30:00:00"));
        QCOMPARE(t->item(1, 1)->text(), QStringLiteral("no LTC\n"));

        w->form().pushButton_render->click();
        QCOMPARE(m_user.warnings.size(), 1);
        const QString report = m_user.warnings.first();
        // The report counts one changed clip and names A002 together with its full path.
        QVERIFY2(report.contains("Changed: 1 clip") && report.contains("A002.mov: no LTC found in " + b), qPrintable(report));
        // ffprobe reads the timecode tag of the first data stream, where the movie's timecode
        // track appears, to confirm the LTC start reached the file.
        const auto probe = test::runTool("ffprobe", {"-v", "error", "-select_streams", "d:0", "-show_entries",
                                                     "stream_tags=timecode", "-of", "default=nw=1:nk=1", a});
        QCOMPARE(QString::fromUtf8(probe.out).trimmed(), QStringLiteral("14:30:00:00"));
        QVERIFY2(test::readAll(b) == bBefore, "the clip without LTC was changed");
    }

    void reminderAboutTheInputMode_data()
    {
        QTest::addColumn<bool>("reload");
        QTest::newRow("reload") << true;
        QTest::newRow("no reload") << false;
    }
    void reminderAboutTheInputMode()
    {
        QFETCH(bool, reload);
        makeWav("S001.wav");
        auto w = makeWindow();
        // With the start taken from creation time, the report ends with a reminder only when
        // reload is on. With reload off, the list is emptied after the job (size 0); with it on,
        // the clip is loaded again (size 1).
        w->prefs().setStr("inputtimecode", "Creation time");
        w->prefs().setFlag("reload", reload);
        w->getfiles({m_dir->path() + "/card"});
        QTRY_VERIFY_WITH_TIMEOUT(test::allAnalysed(*w), 60000);
        w->form().pushButton_render->click();
        QCOMPARE(m_user.warnings.size(), 1);
        const QString reminder = "\n\nMind you,\n'Assume TC to be from'  is set to:\n     Creation time.\n"
                                 "You might want to switch that to 'Source TC'.";
        const QString report = "\n\nChanged: 1 clip\nReel name not written, the format cannot take one: 1 clip\n   S001.wav";
        QCOMPARE(m_user.warnings.first(), "Warning: Do It finished." + report + (reload ? reminder : QString()));
        QCOMPARE(w->batch().size(), reload ? 1 : 0);
    }

    void refusals()
    {
        auto w = makeWindow();
        // With an empty list, both Do It and Revert refuse with the same warning. Revert is
        // enabled by hand, because it starts disabled.
        w->form().pushButton_render->click();
        QCOMPARE(m_user.warnings, QStringList{"Warning: nothing to do yet..."});
        m_user.warnings.clear();
        w->form().pushButton_revert->setEnabled(true);
        w->form().pushButton_revert->click();
        QCOMPARE(m_user.warnings, QStringList{"Warning: nothing to do yet..."});

        // Clips that can only be renamed: the text alone, nothing asked.
        const QString avi = m_dir->path() + "/card/M.avi";
        QDir().mkpath(m_dir->path() + "/card");
        // A video-only AVI, a kind the window can rename but not change in place. Do It then shows
        // one warning and asks no question.
        QVERIFY(test::runTool("ffmpeg", {"-v", "error", "-y", "-f", "lavfi", "-i", "testsrc=size=64x48:rate=25", "-t",
                                         "0.2", avi}).ok());
        m_user.warnings.clear();
        w->getfiles({avi});
        QTRY_VERIFY_WITH_TIMEOUT(test::allAnalysed(*w), 60000);
        w->form().pushButton_render->click();
        QCOMPARE(m_user.questions.size(), 0);
        QCOMPARE(m_user.warnings.size(), 1);
        QVERIFY(m_user.warnings.first().startsWith("Warning: The list contains clips that cannot be changed."));
    }

    // A clip that fails while the job runs: a warning names it and why, the
    // clips before it keep their change, the ones after are untouched, and
    // the list stays.
    // A reel the movie cannot hold as typed: the table shows what will be
    // written, and that is what is written.
    void reelShownAsWritten()
    {
        makeMovie("A001.mov");
        auto w = makeWindow();
        // The slash and the colon in this reel cannot go into the movie as typed. Column 8's
        // second line shows each of them replaced by an underscore, and after Do It and the reload
        // the record holds that same text.
        w->prefs().setStr("reelname", "Day 01/a:b");
        w->getfiles({m_dir->path() + "/card"});
        QTRY_VERIFY_WITH_TIMEOUT(test::allAnalysed(*w), 60000);
        QCoreApplication::processEvents();
        QTableWidget *t = w->form().tableWidget;
        // section from index 1 drops the first line, leaving the value to be written.
        QCOMPARE(t->item(0, 8)->text().section('\n', 1), QStringLiteral("Day 01_a_b"));
        w->form().pushButton_render->click();
        QTRY_VERIFY_WITH_TIMEOUT(test::allAnalysed(*w), 60000);
        QCOMPARE(w->batch().todolist[0]->info.reel.value_or(QString()), QStringLiteral("Day 01_a_b"));
    }

    // The box "MXF essence timecodes follow" is the stored preference: off,
    // the next Do It moves only the header's start and leaves the codes in the
    // pictures; on again, the next Do It moves those codes with the start.
    void essenceTimecodesFollowTheBox()
    {
        const QString path = m_dir->path() + "/card/M001.mxf";
        QDir().mkpath(QFileInfo(path).absolutePath());
        // An MXF with MPEG-2 video whose pictures carry essence timecodes starting at 01:00:00:00.
        const auto made = test::runTool("ffmpeg", {"-v", "error", "-y", "-f", "lavfi", "-i", "testsrc=size=64x48:rate=25",
                                                  "-t", "0.2", "-c:v", "mpeg2video", "-timecode", "01:00:00:00", path});
        QVERIFY2(made.ok(), made.err.constData());
        auto firstCode = [&path] {
            const MxfEssenceTimecodes codes = readMxfEssenceTimecodes(path);
            // Returns an empty string when the file has no essence timecodes, so the comparison
            // fails instead of indexing an empty list.
            return codes.codes.isEmpty() ? QString() : mxfEssenceLabel(codes.base, codes.codes[0].dropFrame, codes.codes[0].frames);
        };
        auto headerStart = [&path] {
            const MxfPositions header = readMxfPositions(path);
            return mxfEssenceLabel(header.base, header.dropFrame, int64_t(header.start));
        };
        QCOMPARE(firstCode(), QStringLiteral("01:00:00:00"));

        auto w = makeWindow();
        // The reel name is switched off here so the report shows only the changed count.
        w->prefs().setFlag("customreelname", false);
        QCheckBox *box = w->form().checkBox_essencetimecodes;
        QVERIFY(box->isChecked());
        // The box starts ticked, and the job choices read from the preferences follow it. A click
        // changes the stored flag at once, without any Do It.
        QVERIFY(readChangeChoices(readJobSettings(w->prefs())).mxfEssenceTimecodes);
        box->click();
        QVERIFY(!w->prefs().flag("essencetimecodes"));
        QVERIFY(!readChangeChoices(readJobSettings(w->prefs())).mxfEssenceTimecodes);

        w->getfiles({m_dir->path() + "/card"});
        QTRY_VERIFY_WITH_TIMEOUT(test::allAnalysed(*w), 60000);
        QCoreApplication::processEvents();
        w->form().pushButton_render->click();
        QCOMPARE(m_user.warnings, QStringList{"Warning: Do It finished.\n\nChanged: 1 clip"});
        // With the box off, the header start moves to 10:00:00:00 while the first essence code
        // stays at 01:00:00:00.
        QCOMPARE(headerStart(), QStringLiteral("10:00:00:00"));
        QCOMPARE(firstCode(), QStringLiteral("01:00:00:00"));

        // Ticked again, a new start moves the codes from where they are by
        // as much as the header's start moves.
        QTRY_VERIFY_WITH_TIMEOUT(test::allAnalysed(*w), 60000);
        QCoreApplication::processEvents();
        box->click();
        QVERIFY(w->prefs().flag("essencetimecodes"));
        // The start is set both as text and in seconds, 11 × 3600 = 39600. displayClips then shows
        // the new value before the next Do It.
        w->prefs().setStr("timecode", "11:00:00:00");
        w->prefs().set("secs", 39600.0);
        w->displayClips();
        QTRY_VERIFY_WITH_TIMEOUT(test::allAnalysed(*w), 60000);
        QCoreApplication::processEvents();
        m_user.warnings.clear();
        w->form().pushButton_render->click();
        QCOMPARE(m_user.warnings, QStringList{"Warning: Do It finished.\n\nChanged: 1 clip"});
        QCOMPARE(headerStart(), QStringLiteral("11:00:00:00"));
        // The header moves from 10:00:00:00 to 11:00:00:00, one hour, so the essence codes move
        // one hour from where they were: 01:00:00:00 becomes 02:00:00:00.
        QCOMPARE(firstCode(), QStringLiteral("02:00:00:00"));
    }

    void failureStopsTheJobAtThatClip()
    {
        const QString a = makeWav("S001.wav");
        const QString b = makeWav("S002.wav");
        const QString c = makeWav("S003.wav");
        const QString before = startOf(c);
        auto w = makeWindow();
        w->getfiles({m_dir->path() + "/card"});
        QTRY_VERIFY_WITH_TIMEOUT(test::allAnalysed(*w), 60000);
        // S002 is deleted after analysis, so the job meets a missing file at the second clip. S001
        // is already changed by then and S003 keeps its old start.
        QVERIFY(QFile::remove(b));
        w->form().pushButton_render->click();
        QCOMPARE(m_user.warnings.size(), 1);
        QVERIFY2(m_user.warnings.first().contains(b), qPrintable(m_user.warnings.first()));
        QCOMPARE(startOf(a), QStringLiteral("10:00:00:00"));
        QCOMPARE(startOf(c), before);
        // The failure keeps all three records and rows instead of clearing the list.
        QCOMPARE(w->batch().size(), 3);
        QCoreApplication::processEvents();
        QCOMPARE(w->form().tableWidget->rowCount(), 3);
    }

    // A probe that prints nothing: the row says the clip failed, it holds no
    // probe slot, and "Do It" refuses naming it until it is removed.
    void failedAnalysisIsShownAndBlocksTheJob()
    {
        // probed makes the clip one our own reader leaves to ffprobe. FFprobe is pointed at the
        // true program, which prints nothing, so the analysis fails with a non-empty failure text.
        makeMovie("A001.mov", "01:00:00:00", true);
        auto w = makeWindow();
        w->prefs().setStr("FFprobe", QStandardPaths::findExecutable("true"));
        w->getfiles({m_dir->path() + "/card"});
        QTRY_VERIFY_WITH_TIMEOUT(!w->batch().todolist.empty() && !w->batch().todolist[0]->failure.isEmpty(), 30000);
        QCoreApplication::processEvents();
        const ClipRecord &rec = *w->batch().todolist[0];
        // A failed record is neither busy nor processed, so it holds no probe slot.
        QVERIFY(!rec.isbusy);
        QVERIFY(!rec.processed);
        QVERIFY(w->form().tableWidget->item(0, 0)->text().contains("failed: "));
        w->form().pushButton_render->click();
        QCOMPARE(m_user.warnings.size(), 1);
        QVERIFY2(m_user.warnings.first().contains("A001.mov: "), qPrintable(m_user.warnings.first()));
        QVERIFY(m_user.questions.isEmpty());
        // The failed clip is never probed again by later refreshes.
        w->refreshNow();
        QVERIFY(!w->batch().todolist[0]->isbusy);
    }

    void atMost24ProbesAtOnce()
    {
        // Thirty identical probed movies, A000 to A029, so every one of them needs ffprobe.
        const QString first = makeMovie("A000.mov", "01:00:00:00", true);
        for (int i = 1; i < 30; ++i)
            QVERIFY(QFile::copy(first, m_dir->path() + QStringLiteral("/card/A%1.mov").arg(i, 3, 10, QLatin1Char('0'))));
        auto w = makeWindow();
        // A probe that does not end while the test looks keeps its slot.
        const QString slow = m_dir->path() + "/slowprobe";
        // exec replaces the shell with sleep, so each probe process runs for 20 s and keeps its
        // slot while the test checks.
        test::writeAll(slow, "#!/bin/sh\nexec sleep 20\n");
        QFile::setPermissions(slow, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        w->prefs().setStr("FFprobe", slow);
        w->getfiles({m_dir->path() + "/card"});
        w->refreshNow();
        int busy = 0;
        // Rows are counted in display order through atRow, over the length of sortedlist.
        for (int r = 0; r < w->batch().sortedlist.size(); ++r)
            if (w->batch().atRow(r).isbusy)
                ++busy;
        QCOMPARE(busy, 24);
        // In display order: the first 24 rows.
        QVERIFY(w->batch().atRow(23).isbusy);
        QVERIFY(!w->batch().atRow(24).isbusy);
        // Removing busy row 0 moves the old row 24 up to row 23 and leaves 23 probes running. The
        // refresh gives the freed slot to that row, so row 23 is busy again.
        w->batch().removeRows({0});
        w->refreshNow();
        QVERIFY(w->batch().atRow(23).isbusy);
    }

    // Clips our own reader decides take no probe slot: one refresh analyses all
    // of them, beside the probes of those it leaves to ffprobe.
    void ownAnalysisNeedsNoProbeSlot()
    {
        // The probed clips come first in display order and fill every slot.
        const QString probed = makeMovie("A000.mov", "02:00:00:00", true);
        // B000 is written with no dropped frame, so our own reader can decide it without ffprobe.
        const QString plain = makeMovie("B000.mov");
        // Twenty-nine copies of each, giving 30 A clips and 30 B clips.
        for (int i = 1; i < 30; ++i) {
            QVERIFY(QFile::copy(probed, m_dir->path() + QStringLiteral("/card/A%1.mov").arg(i, 3, 10, QLatin1Char('0'))));
            QVERIFY(QFile::copy(plain, m_dir->path() + QStringLiteral("/card/B%1.mov").arg(i, 3, 10, QLatin1Char('0'))));
        }
        auto w = makeWindow();
        const QString slow = m_dir->path() + "/slowprobe";
        test::writeAll(slow, "#!/bin/sh\nexec sleep 20\n");
        QFile::setPermissions(slow, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        w->prefs().setStr("FFprobe", slow);
        w->getfiles({m_dir->path() + "/card"});
        w->refreshNow();
        int busy = 0, own = 0;
        for (int r = 0; r < w->batch().sortedlist.size(); ++r) {
            const ClipRecord &rec = w->batch().atRow(r);
            // isbusy is a bool and is added to busy as 0 or 1.
            busy += rec.isbusy;
            if (rec.processed) {
                ++own;
                QVERIFY(rec.basename.startsWith('B'));
                QCOMPARE(shownStart(rec.info), QStringLiteral("01:00:00:00"));
                QCOMPARE(shownRate(rec), QStringLiteral("25"));
            }
        }
        // All 30 B clips are analysed by the one refresh, each with its own start and rate of 25,
        // while the A clips still fill all 24 probe slots.
        QCOMPARE(own, 30);
        QCOMPARE(busy, 24);
    }
};

// QTEST_MAIN is used, not the GUI-less form, because these tests build a window.
QTEST_MAIN(TestDoJob)
#include "test_dojob.moc"
