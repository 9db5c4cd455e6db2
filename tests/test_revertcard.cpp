// "Do It" with renaming, then "Revert", from the window, on a card as a shoot
// leaves it: movies, MXF, Broadcast WAV (one with packed iXML), a DNG sequence
// and ARRI frames. Read back by ffprobe, MediaInfo, exiftool and by bytes.
#include "imagefixtures.h"
#include "moviefixtures.h"
#include "movies.h"
#include "mywindow.h"
#include "windowuser.h"
#include "testsupport.h"
#include "wavfixture.h"

#include <QDirIterator>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

using namespace k64;
using namespace k64::test;

namespace {

// Every file of the card by its path below the card, with its bytes.
QMap<QString, QByteArray> snapshot(const QString &card)
{
    // Keys are paths relative to the card, so snapshots taken before and after compare key by key,
    // and a renamed file shows up as a changed key.
    QMap<QString, QByteArray> out;
    // Hidden files are included, so any hidden file left behind by a change appears as an extra
    // key and fails the comparisons.
    QDirIterator it(card, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
        out.insert(QDir(card).relativeFilePath(p), readAll(p));
    }
    return out;
}

QString tool(const QString &program, const QStringList &args)
{
    // Only the trimmed standard output is kept; a tool that fails yields empty or partial text,
    // which then fails the comparison it feeds.
    return QString::fromUtf8(runTool(program, args).out).trimmed();
}

// What the independent readers say about each file.
QString ffprobeTimecode(const QString &path)
{
    // Prints the container and stream timecode tags and the stream's reel name, one key=value per
    // line without section wrappers, so one string covers all three.
    return tool("ffprobe", {"-v", "error", "-show_entries", "format_tags=timecode:stream_tags=timecode,reel_name", "-of",
                            "default=nw=1", path});
}
// Compared for S002, the WAV whose change appends a new iXML chunk.
QString mediainfoDelay(const QString &path) { return tool("mediainfo", {"--Inform=Audio;%Delay%", path}); }
// -s3 prints bare values: the TimeCodes line, then the ReelName line.
QString exiftoolTimecode(const QString &path) { return tool("exiftool", {"-s3", "-TimeCodes", "-ReelName", path}); }

// The Rev column, row by row.
QStringList revColumn(Mywindow &w)
{
    // Refreshes first so the table shows the files as they are on disk after the last action.
    w.refreshNow();
    QStringList out;
    QTableWidget *t = w.form().tableWidget;
    // An empty cell gives an empty string, so the list has one entry per row either way.
    for (int r = 0; r < t->rowCount(); ++r)
        out << (t->item(r, 5) ? t->item(r, 5)->text() : QString());
    return out;
}


} // namespace

// Each test builds its own card under m_dir, drives Mywindow through its buttons, and checks the
// outcome by bytes and by outside readers.
class TestRevertCard : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // Collects the text of every warning the window shows; it is cleared before each action so
    // entry 0 is that action's summary.
    QStringList m_warnings;

private slots:
    void initTestCase()
    {
        // QSKIP here skips every test of the case, since both tests need all five tools.
        for (const char *p : {"ffmpeg", "ffprobe", "exiftool", "convert", "mediainfo"})
            if (!haveProgram(p))
                QSKIP(qPrintable(QString("needs %1").arg(p)));
    }

    void doItThenRevert()
    {
        // Replacing m_dir removes any earlier folder; settings are then isolated into the new one.
        m_dir = std::make_unique<QTemporaryDir>();
        isolateSettings(*m_dir);
        const QString card = m_dir->filePath("CARD01");
        // The DNG and ARRI sequences each live in their own subfolder.
        QDir().mkpath(card + "/D001");
        QDir().mkpath(card + "/R001");

        // Three movies: a .mov with reel A001 and one sound track, an mp4 with defaults, and a
        // 30000/1001 movie whose drop-frame timecode 00:59:59;29 sits one frame before the hour.
        MovieOptions mov;
        mov.name = "A001C001";
        mov.timecode = "01:00:00:00";
        mov.reel = "A001";
        mov.soundTracks = 1;
        const QString movie = makeMovie(card, mov);
        MovieOptions mp4;
        mp4.name = "A001C002";
        mp4.container = "mp4";
        const QString movie2 = makeMovie(card, mp4);
        MovieOptions df;
        df.name = "A001C003";
        df.rate = "30000/1001";
        df.timecode = "00:59:59;29";
        df.soundTracks = 1;
        const QString movie3 = makeMovie(card, df);
        const QString mxf = card + "/B001C001.mxf";
        QVERIFY(runTool("ffmpeg", {"-y", "-v", "error", "-f", "lavfi", "-i", "testsrc=size=64x48:rate=25", "-t", "0.2",
                                   "-c:v", "mpeg2video", "-timecode", "01:00:00:00", mxf}).ok());
        // The same 9600-byte data chunk goes into all three WAVs, so they differ only in their
        // fmt, bext and iXML chunks.
        const QByteArray pcm(9600, '\x11');
        writeAll(card + "/S001.wav", buildWav({{"fmt ", wavFmt(1, 48000, 16)}, {"bext", wavBext("take 1", 172800001)},
                                               {"data", pcm}}));
        // A recorder's iXML without spare room: the change appends a new one.
        writeAll(card + "/S002.wav", buildWav({{"fmt ", wavFmt(1, 96000, 24)}, {"bext", wavBext("take 2", 345600001)},
                                               {"iXML", wavIxml(345600001)}, {"data", pcm}}));
        // S003 is the file edited by another program between Do It and Revert.
        writeAll(card + "/S003.wav", buildWav({{"fmt ", wavFmt(1, 48000, 16)}, {"bext", wavBext("take 3", 1)},
                                               {"data", pcm}}));
        QStringList dng;
        for (int i = 1; i <= 3; ++i) {
            dng << card + QString("/D001/D001_%1.dng").arg(i, 4, 10, QChar('0'));
            // Each frame's timecode is one frame later than the one before, 01:00:00:00 to
            // 01:00:00:02; only the second frame is made with the flag set.
            QCOMPARE(makeExiftoolDng(dng.last(), i == 2, dngTagArgs("01:00:00:0" + QString::number(i - 1), "25", "D001")),
                     QString());
        }
        // Three identical ARRI frames, all with reel R001.
        for (int i = 1; i <= 3; ++i)
            writeAll(card + QString("/R001/R001_%1.ari").arg(i, 7, 10, QChar('0')),
                     makeArriFrame(25000, QByteArray::fromHex("00000001"), 25, "R001"));

        // The card's state before any change, as bytes and as each outside reader sees it, kept
        // for comparison after the revert.
        const QMap<QString, QByteArray> before = snapshot(card);
        // Decoded frame checksums of the video and audio, compared again after the revert.
        const QByteArray movieFrames = frameMd5(movie, "v") + frameMd5(movie, "a");
        const QString movieTc = ffprobeTimecode(movie), movie2Tc = ffprobeTimecode(movie2), mxfTc = ffprobeTimecode(mxf);
        const QString movie3Tc = ffprobeTimecode(movie3);
        const QString wavDelay = mediainfoDelay(card + "/S002.wav"), dngTc = exiftoolTimecode(dng[1]);
        // Confirms the fixture carries its timecode and reel, so matching them after the revert
        // shows something was put back.
        QVERIFY(movieTc.contains("01:00:00:00") && movieTc.contains("reel_name=A001"));

        auto w = std::make_unique<Mywindow>();
        // The hooks stand in for dialogs: warnings are collected and every question is answered
        // yes, so nothing waits for a user.
        w->warnHook = [this](const QString &text, const QString &) { m_warnings << text; };
        w->askHook = [](const QString &, const QString &) { return true; };
        fixNewTimecode(w->prefs());
        w->prefs().setStr("reelname", "NEWREEL");
        // Sets the custom reel NEWREEL and turns on renaming, so Do It changes both contents and
        // names.
        w->prefs().setFlag("customreelname", true);
        w->prefs().setFlag("renameclips", true);
        w->getfiles({card});
        QTRY_VERIFY_WITH_TIMEOUT(test::allAnalysed(*w), 90000);
        // Nine clips: three movies, the MXF, three WAVs, and each sequence counted as one clip.
        QCOMPARE(w->batch().size(), 9);

        w->form().pushButton_render->click();
        // Exactly one warning, the Do It summary: all 9 clips changed and 7 renamed.
        QVERIFY2(m_warnings.size() == 1 && m_warnings[0].startsWith("Do It finished.\n\nChanged: 9 clips\nRenamed: 7 clips\n"),
                 qPrintable(m_warnings.join("|")));
        QTRY_VERIFY_WITH_TIMEOUT(test::allAnalysed(*w), 90000);

        // Everything changed, the files that can be renamed carry new names.
        const QMap<QString, QByteArray> changed = snapshot(card);
        // The same number of files: the iXML appended to S002 goes inside it, and no file is added
        // or removed.
        QCOMPARE(changed.size(), before.size());
        // The old names of a movie, a WAV and the MXF are gone, while frame D001_0002.dng keeps
        // its name with new bytes.
        QVERIFY(!changed.contains("A001C001.mov") && !changed.contains("S001.wav") && !changed.contains("B001C001.mxf"));
        QVERIFY(changed.contains("D001/D001_0002.dng") && changed.value("D001/D001_0002.dng") != before.value("D001/D001_0002.dng"));
        QVERIFY(changed.value("R001/R001_0000001.ari") != before.value("R001/R001_0000001.ari"));
        // New names are not known beforehand, so the MXF is found by its extension and the edited
        // WAV by the S003 its new name still contains.
        QString newMxf, touched;
        for (const QString &name : changed.keys()) {
            if (name.endsWith(".mxf"))
                newMxf = card + "/" + name;
            if (name.contains("S003"))
                touched = card + "/" + name;
        }
        QVERIFY2(!touched.isEmpty() && !newMxf.isEmpty(), qPrintable(QStringList(changed.keys()).join(", ")));
        QVERIFY(ffprobeTimecode(newMxf).contains("10:00:00:00"));
        QVERIFY(exiftoolTimecode(dng[1]).startsWith("10:00:00"));
        // The Rev column says which clips a revert can undo: every changed one.
        QCOMPARE(revColumn(*w), QStringList(QVector<QString>(9, "Yep\n").toList()));

        // Another program sets a new time reference in one of the changed files
        // meanwhile; writes elsewhere in a file (its sound) would not stop the revert.
        QByteArray other = readAll(touched);
        // In the Broadcast WAV bext layout, 338 bytes of description, originator, reference, date
        // and time precede the time reference, and 8 skips the chunk id and size, so this
        // overwrites the time reference's low byte.
        other[other.indexOf("bext") + 8 + 338] = '\x7f';
        writeAll(touched, other);

        m_warnings.clear();
        QVERIFY(w->form().pushButton_revert->isEnabled());
        w->form().pushButton_revert->click();
        // Eight of nine clips reverted and six of seven renamed back: S003 is refused both and
        // keeps its new name.
        QCOMPARE(m_warnings.size(), 1);
        QCOMPARE(m_warnings[0], QString("Revert finished.\n\nReverted: 8 clips\nRenamed back: 6 clips\n"
                                        "Could not be reverted: 1 clip\n   %1: changed since by something else; left as it is")
                                    .arg(QFileInfo(touched).fileName()));
        QTRY_VERIFY_WITH_TIMEOUT(test::allAnalysed(*w), 90000);

        // Every file has its old name; every file but the one touched
        // meanwhile is byte-identical to the card before, movies included.
        QMap<QString, QByteArray> after = snapshot(card);
        // take removes the edited file, found under its new name, so the rest can be compared with
        // the old snapshot minus S003.wav.
        const QByteArray touchedNow = after.take(QDir(card).relativeFilePath(touched));
        QCOMPARE(touchedNow, other);
        QMap<QString, QByteArray> expected = before;
        expected.remove("S003.wav");
        // Equal keys mean every other file is back under its old name.
        QCOMPARE(after.keys(), expected.keys());
        for (auto it = expected.cbegin(); it != expected.cend(); ++it)
            QVERIFY2(after.value(it.key()) == it.value(), qPrintable(it.key() + " differs"));
        QCOMPARE(ffprobeTimecode(movie), movieTc);
        QCOMPARE(ffprobeTimecode(movie2), movie2Tc);
        QCOMPARE(ffprobeTimecode(movie3), movie3Tc);
        QCOMPARE(frameMd5(movie, "v") + frameMd5(movie, "a"), movieFrames);
        QCOMPARE(ffprobeTimecode(mxf), mxfTc);
        QCOMPARE(mediainfoDelay(card + "/S002.wav"), wavDelay);
        QCOMPARE(exiftoolTimecode(dng[1]), dngTc);

        // Only the file changed since can still be reverted.
        QStringList rev = revColumn(*w);
        // Only S003's row still shows Yep, since it is the one left changed.
        QCOMPARE(rev.count("Yep\n"), 1);

        // A second Revert finds nothing left and changes nothing, names included.
        m_warnings.clear();
        w->form().pushButton_revert->click();
        // The eight reverted clips now report nothing to revert, and S003 is refused again.
        QCOMPARE(m_warnings.value(0), QString("Revert finished.\n\nNothing to revert: 8 clips\n"
                                              "Could not be reverted: 1 clip\n   %1: changed since by something else; left as it is")
                                          .arg(QFileInfo(touched).fileName()));
        QTRY_VERIFY_WITH_TIMEOUT(test::allAnalysed(*w), 90000);
        after = snapshot(card);
        QCOMPARE(after.take(QDir(card).relativeFilePath(touched)), other);
        // The second revert changed no byte and no name.
        QCOMPARE(after, expected);
    }

    // The same card changed in the window, then reverted file by file from
    // the command line, by the names the clips had before the change.
    void doItThenRevertFromTheCommandLine()
    {
        // Replacing m_dir deletes the first test's card folder.
        m_dir = std::make_unique<QTemporaryDir>();
        isolateSettings(*m_dir);
        const QString card = m_dir->filePath("CARD02");
        QDir().mkpath(card + "/D001");
        MovieOptions mov;
        mov.name = "A002C001";
        mov.timecode = "01:00:00:00";
        mov.soundTracks = 1;
        const QString movie = makeMovie(card, mov);
        MovieOptions df;
        df.name = "A002C002";
        df.rate = "30000/1001";
        df.timecode = "12:34:56;10";
        const QString movie2 = makeMovie(card, df);
        const QString mxf = card + "/B002C001.mxf";
        QVERIFY(runTool("ffmpeg", {"-y", "-v", "error", "-f", "lavfi", "-i", "testsrc=size=64x48:rate=25", "-t", "0.2",
                                   "-c:v", "mpeg2video", "-timecode", "01:00:00:00", mxf}).ok());
        const QString wav = card + "/S010.wav";
        writeAll(wav, buildWav({{"fmt ", wavFmt(1, 48000, 16)}, {"bext", wavBext("take 1", 172800000)},
                                {"data", QByteArray(9600, '\x11')}}));
        QStringList dng;
        for (int i = 1; i <= 3; ++i) {
            dng << card + QString("/D001/D001_%1.dng").arg(i, 4, 10, QChar('0'));
            QCOMPARE(makeExiftoolDng(dng.last(), false, dngTagArgs("01:00:00:0" + QString::number(i - 1), "25", "D001")),
                     QString());
        }
        const QMap<QString, QByteArray> before = snapshot(card);

        auto w = std::make_unique<Mywindow>();
        w->warnHook = [this](const QString &text, const QString &) { m_warnings << text; };
        w->askHook = [](const QString &, const QString &) { return true; };
        fixNewTimecode(w->prefs());
        // Only renaming is turned on here, with no custom reel.
        w->prefs().setFlag("renameclips", true);
        w->getfiles({card});
        QTRY_VERIFY_WITH_TIMEOUT(test::allAnalysed(*w), 90000);
        // Five clips: two movies, the MXF, the WAV and the DNG sequence.
        QCOMPARE(w->batch().size(), 5);
        m_warnings.clear();
        w->form().pushButton_render->click();
        QVERIFY2(m_warnings.value(0).startsWith("Do It finished.\n\nChanged: 5 clips\nRenamed: 4 clips"),
                 qPrintable(m_warnings.join("|")));
        QTRY_VERIFY_WITH_TIMEOUT(test::allAnalysed(*w), 90000);
        // Destroys the window, so from here on only the command-line runs touch the card.
        w.reset();
        QVERIFY(snapshot(card) != before);

        // Each clip is reverted by its old path; naming one frame, dng[1], brings back the whole
        // DNG sequence, as the snapshot below shows.
        for (const QString &f : {movie, movie2, mxf, wav, dng[1]}) {
            const ToolResult r = runTool(programPath(), {"--revert", f});
            QVERIFY2(r.exitCode == 0 && QString::fromUtf8(r.out).startsWith("Revert finished.\n\nReverted: 1 clip\n"),
                     qPrintable(f + ": " + QString::fromUtf8(r.out + r.err)));
        }
        QCOMPARE(snapshot(card), before);
        // A second run, given dng[0] for the sequence this time, finds nothing left for any clip
        // and exits with 1.
        for (const QString &f : {movie, movie2, mxf, wav, dng[0]}) {
            const ToolResult r = runTool(programPath(), {"--revert", f});
            QCOMPARE(QString::fromUtf8(r.out), QString("Revert finished.\n\nNothing to revert: 1 clip\n"));
            QCOMPARE(r.exitCode, 1);
        }
        QCOMPARE(snapshot(card), before);
    }
};

QTEST_MAIN(TestRevertCard)
#include "test_revertcard.moc"
