// Watch mode in the real window: the menu items, the timer, clips copied into
// the watch folder ending changed once in the output folder as ffprobe and
// exiftool read them, a movie still being written, an output folder that
// cannot be made, and the mode coming back after a restart.
#include "imagefixtures.h"
#include "moviefixtures.h"
#include "movies.h"
#include "mywindow.h"
#include "testsupport.h"

#include <QAction>
#include <QCheckBox>
#include <QCryptographicHash>
#include <QDirIterator>
#include <QLabel>
#include <QTimer>
#include <QPlainTextEdit>
#include <QtTest>
#include <memory>

using namespace k64;

namespace {

QStringList tree(const QString &folder)
{
    QStringList out;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << QDir(folder).relativeFilePath(it.next());
    out.sort();
    return out;
}

// ffprobe's timecode of the movie's first stream that has one.
QString probedTimecode(const QString &path)
{
    const auto r = test::runTool("ffprobe", {"-v", "error", "-show_entries", "stream_tags=timecode", "-of",
                                             "default=nw=1:nk=1", path});
    return QString::fromUtf8(r.out).split('\n', Qt::SkipEmptyParts).value(0).trimmed();
}

int atomsOfType(const QString &path, const QByteArray &type)
{
    int n = 0;
    for (const test::TopAtom &a : test::topLevelAtoms(path))
        n += a.type == type ? 1 : 0;
    return n;
}

// ffmpeg decodes every stream to the end; its complaints, empty when clean.
QString decodeErrors(const QString &path)
{
    const auto r = test::runTool("ffmpeg", {"-v", "error", "-i", path, "-f", "null", "-"});
    return r.ok() ? QString::fromUtf8(r.err).trimmed() : QStringLiteral("exit %1: ").arg(r.exitCode) + r.err;
}

void copyInto(const QString &from, const QString &to)
{
    QDir().mkpath(QFileInfo(to).absolutePath());
    QVERIFY2(QFile::copy(from, to), qPrintable(to));
}

} // namespace

class TestWatchWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    QStringList m_warnings;
    QStringList m_picks;

    QString in() const { return m_dir->path() + "/watch"; }
    QString out() const { return m_dir->path() + "/done"; }
    QString stage() const { return m_dir->path() + "/stage"; }

    std::unique_ptr<Mywindow> makeWindow()
    {
        auto w = std::make_unique<Mywindow>();
        w->warnHook = [this](const QString &text, const QString &kind) { m_warnings << kind + ": " + text; };
        w->askHook = [](const QString &, const QString &) { return false; };
        w->folderPickHook = [this] { return m_picks.isEmpty() ? QString() : m_picks.takeFirst(); };
        return w;
    }
    // Fixed to 10:00:00:00, both folders picked through the menu, "Watch!" on.
    std::unique_ptr<Mywindow> watchingWindow()
    {
        auto w = makeWindow();
        Prefs &p = w->prefs();
        test::fixNewTimecode(p);
        p.setFlag("customreelname", true);
        p.setStr("reelname", "NEWREEL");
        m_picks = QStringList{in(), out()};
        w->form().actionPick_Watchfolder->trigger();
        w->form().actionPick_Watch_outputfolder->trigger();
        w->form().actionWatch->trigger();
        return w;
    }
    // What the window said: message boxes and, while watching, its log.
    QString said(Mywindow &w) const { return m_warnings.join('\n') + w.watchLog()->toPlainText(); }

    QString movie(const QString &name, double seconds = 0.2)
    {
        test::MovieOptions o;
        o.name = name;
        o.codec = QStringLiteral("mpeg4");
        o.timecode = QStringLiteral("01:00:00:00");
        o.reel = QStringLiteral("OLD");
        o.soundTracks = 1;
        o.seconds = seconds;
        return test::makeMovie(stage(), o);
    }

private slots:
    void initTestCase()
    {
        for (const char *tool : {"ffmpeg", "ffprobe", "exiftool", "convert"})
            if (!test::haveProgram(tool))
                QSKIP(qPrintable(QStringLiteral("%1 is not installed").arg(tool)));
    }
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        test::isolateSettings(*m_dir);
        QDir().mkpath(in());
        QDir().mkpath(out());
        QDir().mkpath(stage());
        m_warnings.clear();
    }

    void menuItemsAndTheirRefusals()
    {
        auto w = makeWindow();
        QAction *watch = w->form().actionWatch;
        // No folders yet.
        watch->trigger();
        QVERIFY(!watch->isChecked());
        QCOMPARE(m_warnings, QStringList{"Warning: Pick a watchfolder and watch outputfolder first"});

        // A cancelled picker keeps what was stored.
        m_picks = QStringList{in(), QString()};
        w->form().actionPick_Watchfolder->trigger();
        w->form().actionPick_Watch_outputfolder->trigger();
        QCOMPARE(w->prefs().str("watchfolder"), in());
        QCOMPARE(w->prefs().str("watchoutputfolder"), QString());

        // An output folder inside the watch folder is refused when picked.
        m_warnings.clear();
        QDir().mkpath(in() + "/done");
        m_picks = QStringList{in() + "/done"};
        w->form().actionPick_Watch_outputfolder->trigger();
        QCOMPARE(w->prefs().str("watchoutputfolder"), QString());
        QCOMPARE(m_warnings.size(), 1);
        QVERIFY(m_warnings.first().contains("CANNOT be inside the watch folder"));

        // On: "Reload when done" is cleared; off again.
        m_picks = QStringList{out()};
        w->form().actionPick_Watch_outputfolder->trigger();
        QVERIFY(w->form().checkBox_reload->isChecked());
        watch->trigger();
        QVERIFY(watch->isChecked());
        QVERIFY(!w->form().checkBox_reload->isChecked());
        QVERIFY(!w->prefs().flag("reload"));
        QTRY_COMPARE(w->form().info->text(), "Watching: " + in());
        watch->trigger();
        QVERIFY(!watch->isChecked());
        QCOMPARE(w->form().info->text(), QStringLiteral("Watching is stopped"));
    }

    // Movies, a BWF and a DNG folder copied into the watch folder end in the
    // output folder with the new start, each changed once, and the mode
    // survives a restart.
    void clipsArriveChangedOnceAndMoved()
    {
        QStringList movies;
        for (const char *name : {"A001", "A002", "A003"})
            movies << movie(name);
        QMap<QString, int> freeBefore;
        for (const QString &m : movies)
            freeBefore[QFileInfo(m).fileName()] = atomsOfType(m, "free");
        const QString bwf = stage() + "/S001.wav";
        auto made = test::runTool("ffmpeg", {"-v", "error", "-f", "lavfi", "-i", "anullsrc=r=48000:cl=mono", "-t", "0.2",
                                             "-c:a", "pcm_s16le", "-write_bext", "1", "-metadata",
                                             "time_reference=172800000", bwf});
        QVERIFY2(made.ok(), made.err.constData());
        QStringList frames;
        for (int i = 1; i <= 3; ++i) {
            frames << stage() + QString("/B001/B001_%1.dng").arg(i, 4, 10, QChar('0'));
            QDir().mkpath(stage() + "/B001");
            QCOMPARE(test::makeExiftoolDng(frames.last(), false, test::dngTagArgs("01:00:00:0" + QString::number(i - 1), "25", "OLD")),
                     QString());
        }

        auto w = watchingWindow();
        QVERIFY(w->form().actionWatch->isChecked());
        for (const QString &m : movies)
            copyInto(m, in() + "/" + QFileInfo(m).fileName());
        copyInto(bwf, in() + "/S001.wav");
        for (const QString &f : frames)
            copyInto(f, in() + "/B001/" + QFileInfo(f).fileName());

        const QStringList expected{"A001.mov", "A002.mov", "A003.mov", "B001/B001_0001.dng", "B001/B001_0002.dng",
                                   "B001/B001_0003.dng", "S001.wav"};
        QTRY_COMPARE_WITH_TIMEOUT(tree(out()), expected, 180000);
        QTRY_COMPARE_WITH_TIMEOUT(w->form().info->text(), QStringLiteral("Changed and moved."), 30000);
        QVERIFY2(said(*w).isEmpty(), qPrintable(said(*w)));
        QCOMPARE(QDir(in()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{});

        for (const QString &m : movies) {
            const QString name = QFileInfo(m).fileName();
            QCOMPARE(probedTimecode(out() + "/" + name), QStringLiteral("10:00:00:00"));
            // One change: one old movie atom kept as backup.
            QCOMPARE(atomsOfType(out() + "/" + name, "free"), freeBefore[name] + 1);
            QCOMPARE(atomsOfType(out() + "/" + name, "moov"), 1);
        }
        const auto tr = test::runTool("ffprobe", {"-v", "error", "-show_entries", "format_tags=time_reference", "-of",
                                                  "default=nw=1:nk=1", out() + "/S001.wav"});
        QCOMPARE(QString::fromUtf8(tr.out).trimmed(), QStringLiteral("1728000000"));
        QStringList moved;
        for (const QString &f : frames)
            moved << out() + "/B001/" + QFileInfo(f).fileName();
        QCOMPARE(test::exiftoolValues(moved, "TimeCodes"),
                 (QStringList{"10:00:00.00", "10:00:00.01", "10:00:00.02"}));

        // Closing keeps the mode; the next start watches again.
        w->close();
        w.reset();
        m_warnings.clear();
        auto again = makeWindow();
        QTRY_VERIFY(again->form().actionWatch->isChecked());
        QVERIFY(again->prefs().flag("watch"));
        const QString late = movie("A004");
        copyInto(late, in() + "/A004.mov");
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(out() + "/A004.mov"), 120000);
        QCOMPARE(probedTimecode(out() + "/A004.mov"), QStringLiteral("10:00:00:00"));
        QVERIFY2(said(*again).isEmpty(), qPrintable(said(*again)));
    }

    // A movie written a chunk every 300 ms is taken only once complete.
    void slowlyWrittenMovieTakenWhenComplete()
    {
        const QByteArray whole = test::readAll(movie("SLOW", 3.0));
        QVERIFY(whole.size() > 10000);
        auto w = watchingWindow();
        const QString target = in() + "/SLOW.mov";
        const int chunks = 10;
        int written = 0;
        bool takenEarly = false;
        QTimer writer;
        writer.setInterval(300);
        auto writeChunk = [&] {
            for (const auto &rec : w->batch().todolist)
                takenEarly = takenEarly || rec->fullpath == target;
            QFile f(target);
            QVERIFY(f.open(QIODevice::Append));
            const int from = int(qint64(whole.size()) * written / chunks);
            const int to = int(qint64(whole.size()) * (written + 1) / chunks);
            f.write(whole.mid(from, to - from));
            if (++written == chunks)
                writer.stop();
        };
        connect(&writer, &QTimer::timeout, this, writeChunk);
        writeChunk();
        writer.start();
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(out() + "/SLOW.mov"), 120000);
        QCOMPARE(written, chunks);
        QVERIFY(!takenEarly);
        QVERIFY2(said(*w).isEmpty(), qPrintable(said(*w)));
        QCOMPARE(tree(in()), QStringList{});
        QCOMPARE(probedTimecode(out() + "/SLOW.mov"), QStringLiteral("10:00:00:00"));
        QCOMPARE(decodeErrors(out() + "/SLOW.mov"), QString());
        // The media bytes are all there: the file begins as written.
        QCOMPARE(test::readAll(out() + "/SLOW.mov").left(whole.size() - 4096), whole.left(whole.size() - 4096));
    }

    // The output folder cannot be made (a file stands where it should go):
    // the clip stays in the watch folder, changed once, named once.
    void outputFolderThatCannotBeMade()
    {
        const QString m = movie("C001");
        const int freeBefore = atomsOfType(m, "free");
        QFile blocker(out() + "/card");
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        auto w = watchingWindow();
        QVERIFY(w->prefs().flag("retainSub"));
        const QString clip = in() + "/card/C001.mov";
        copyInto(m, clip);

        // Nobody needs to be at the screen: the reason is in the watch log,
        // no message box waits for a click.
        QTRY_VERIFY_WITH_TIMEOUT(w->watchLog()->toPlainText().contains("These clips stay"), 120000);
        QVERIFY(w->watchLog()->isVisibleTo(w.get()));
        QVERIFY2(w->watchLog()->toPlainText().contains(clip + ": changed, but creating the output folder " + out() + "/card failed"),
                 qPrintable(w->watchLog()->toPlainText()));
        QVERIFY2(m_warnings.isEmpty(), qPrintable(m_warnings.join('\n')));
        QCOMPARE(w->form().info->text(), "Creating output folder:\n" + out() + "/card\n failed!");
        QCOMPARE(atomsOfType(clip, "free"), freeBefore + 1);
        const QByteArray once = QCryptographicHash::hash(test::readAll(clip), QCryptographicHash::Sha1);

        // Several more ticks: nothing taken, changed or said again.
        QTest::qWait(3500);
        QCOMPARE(w->watchLog()->toPlainText().count("These clips stay"), 1);
        QVERIFY(m_warnings.isEmpty());
        QCOMPARE(w->form().info->text(), "Creating output folder:\n" + out() + "/card\n failed!");
        QCOMPARE(QCryptographicHash::hash(test::readAll(clip), QCryptographicHash::Sha1), once);
        QCOMPARE(atomsOfType(clip, "free"), freeBefore + 1);
        QCOMPARE(probedTimecode(clip), QStringLiteral("10:00:00:00"));
        QCOMPARE(w->batch().size(), 0);
    }
};

QTEST_MAIN(TestWatchWindow)
#include "test_watchwindow.moc"
