// The clip table of the window with real clips: loading a folder, the rows and
// the status text, sorting by header clicks, removing rows with the keyboard,
// and refreshes coalesced within one turn of the event loop.
#include "mywindow.h"
#include "testsupport.h"

#include <QAction>
#include <QApplication>
#include <QDragEnterEvent>
#include <QHeaderView>
#include <QMimeData>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

using namespace k64;

// Drives the real window against WAV files made by ffmpeg, checking the table, the status line and
// the warnings.
class TestClipTable : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    QStringList m_warnings;

    // The hooks record each warning as "kind: text", answer every question with no and report each
    // open as successful. A test that needs the opened paths replaces openHook.
    std::unique_ptr<Mywindow> makeWindow()
    {
        auto w = std::make_unique<Mywindow>();
        w->warnHook = [this](const QString &text, const QString &kind) { m_warnings << kind + ": " + text; };
        w->askHook = [](const QString &, const QString &) { return false; };
        w->openHook = [](const QString &) { return true; };
        return w;
    }
    // Writes 0.2 s of silent mono 16-bit PCM at 48 kHz. A failing QVERIFY here returns only from
    // this helper, not from the calling test.
    void makeWav(const QString &path)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        const auto r = test::runTool("ffmpeg", {"-v", "error", "-y", "-f", "lavfi", "-i", "anullsrc=r=48000:cl=mono",
                                               "-t", "0.2", "-c:a", "pcm_s16le", path});
        QVERIFY2(r.ok(), r.err.constData());
    }
    // A missing item yields an empty string, so a comparison fails instead of dereferencing null.
    static QString cell(Mywindow &w, int row, int column)
    {
        QTableWidgetItem *item = w.form().tableWidget->item(row, column);
        return item ? item->text() : QString();
    }
    // The name cell may carry a second line, such as "\n will be: ...", so only the part before
    // the first line break is kept.
    static QStringList firstColumn(Mywindow &w)
    {
        QStringList out;
        for (int r = 0; r < w.form().tableWidget->rowCount(); ++r)
            out << cell(w, r, 0).section('\n', 0, 0);
        return out;
    }

private slots:
    void initTestCase()
    {
        if (!test::haveProgram("ffmpeg"))
            QSKIP("ffmpeg is not installed");
    }
    // Every test gets a new folder, with settings kept in it, and an empty warning list.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        test::isolateSettings(*m_dir);
        m_warnings.clear();
    }

    void loadSortAndRemove()
    {
        const QString card = m_dir->path() + "/card";
        // Created out of name order, one with a capital extension, so rows appearing as S001,
        // S002, S003 show the load sorts by name.
        for (const char *name : {"S003.wav", "S001.wav", "S002.WAV"})
            makeWav(card + "/" + name);
        auto w = makeWindow();
        w->show();
        QTableWidget *t = w->form().tableWidget;
        w->folderPickHook = [&] { return card; };
        // picksource takes its folder from folderPickHook and remembers it at once.
        w->picksource();
        QCOMPARE(w->prefs().str("lastinputloc"), card);
        // Table refreshes are deferred to the event loop, so events are processed before any row
        // is read.
        QCoreApplication::processEvents();
        QCOMPARE(t->rowCount(), 3);
        QCOMPARE(firstColumn(*w), QStringList({"S001", "S002", "S003"}));
        QCOMPARE(w->form().info->text(), QStringLiteral("3 files are loaded"));
        // Cells of a WAV row: "A TC" in column 4, "na" in 7, and the folder name "card" in 6.
        QCOMPARE(cell(*w, 0, 4), QStringLiteral("A TC"));
        QCOMPARE(cell(*w, 0, 7), QStringLiteral("na"));
        QCOMPARE(cell(*w, 0, 5), QStringLiteral("No\n"));
        QCOMPARE(cell(*w, 0, 6), QStringLiteral("card\n"));
        QVERIFY(!w->form().pushButton_revert->isEnabled());
        QVERIFY(m_warnings.isEmpty());

        // The load order already is the name order: the first click reverses it.
        t->horizontalHeader()->sectionClicked(0);
        QCoreApplication::processEvents();
        QCOMPARE(firstColumn(*w), QStringList({"S003", "S002", "S001"}));
        t->horizontalHeader()->sectionClicked(0);
        QCoreApplication::processEvents();
        QCOMPARE(firstColumn(*w), QStringList({"S001", "S002", "S003"}));

        // The Sort action uses the selection; without one nothing happens.
        t->clearSelection();
        w->sortAction()->trigger();
        QCoreApplication::processEvents();
        QCOMPARE(firstColumn(*w), QStringList({"S001", "S002", "S003"}));
        t->selectRow(1);
        w->sortAction()->trigger();
        QCoreApplication::processEvents();
        QCOMPARE(firstColumn(*w), QStringList({"S003", "S002", "S001"}));

        // Delete removes the selected rows.
        t->setCurrentCell(1, 0);
        w->showclipinfo();
        QTest::keyClick(t, Qt::Key_Delete);
        QCoreApplication::processEvents();
        QCOMPARE(firstColumn(*w), QStringList({"S003", "S001"}));
        QCOMPARE(w->form().info->text(), QStringLiteral("2 files are loaded"));
        t->selectRow(0);
        // Backspace removes too, and the status text turns singular at one file.
        QTest::keyClick(t, Qt::Key_Backspace);
        QCoreApplication::processEvents();
        QCOMPARE(w->form().info->text(), QStringLiteral("1 file is loaded"));
        t->selectAll();
        QTest::keyClick(t, Qt::Key_Delete);
        QCoreApplication::processEvents();
        QCOMPARE(t->rowCount(), 0);
        QCOMPARE(w->form().info->text(), QStringLiteral("0 files are loaded"));
    }

    void doubleClickPlaysTheClip()
    {
        const QString card = m_dir->path() + "/card";
        makeWav(card + "/S001.wav");
        auto w = makeWindow();
        QStringList opened;
        w->openHook = [&](const QString &p) {
            opened << p;
            return true;
        };
        // With no rows, playing opens nothing.
        w->playclip();
        QVERIFY(opened.isEmpty());
        w->getfiles({card});
        // refreshNow fills the table without waiting for the event loop.
        w->refreshNow();
        // Any column of the row plays that row's clip; column 3 is used here.
        w->form().tableWidget->setCurrentCell(0, 3);
        w->playclip();
        QCOMPARE(opened, QStringList{card + "/S001.wav"});
    }

    void refreshesAreCoalesced()
    {
        const QString card = m_dir->path() + "/card";
        makeWav(card + "/S001.wav");
        auto w = makeWindow();
        w->getfiles({card});
        QCoreApplication::processEvents();
        // Taken after the load's own refresh has run, so only the calls below count.
        const int before = w->refreshCount();
        // Fifty requests in one turn of the loop do not refresh at once and become one refresh
        // when events run.
        for (int i = 0; i < 50; ++i)
            w->displayClips();
        QCOMPARE(w->refreshCount(), before);
        QCoreApplication::processEvents();
        QCOMPARE(w->refreshCount(), before + 1);
    }

    void droppedItemsAreLoaded()
    {
        const QString card = m_dir->path() + "/X/Y";
        makeWav(card + "/F1/S001.wav");
        makeWav(card + "/F2/S002.wav");
        auto w = makeWindow();
        // A drag carrying only text is refused on entry.
        QMimeData text;
        text.setText("not a file");
        QDragEnterEvent refused(QPoint(10, 10), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w.get(), &refused);
        QVERIFY(!refused.isAccepted());

        QMimeData urls;
        // F2 and a file inside F2 are both dropped; S002 still gives one row.
        urls.setUrls({QUrl::fromLocalFile(card + "/F1"), QUrl::fromLocalFile(card + "/F2"),
                      QUrl::fromLocalFile(card + "/F2/S002.wav")});
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &urls, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w.get(), &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &urls, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w.get(), &drop);
        QCoreApplication::processEvents();
        QCOMPARE(firstColumn(*w), QStringList({"S001", "S002"}));
        // Two folders of equal depth: the location is two levels above them.
        QCOMPARE(w->prefs().str("lastinputloc"), m_dir->path() + "/X");
    }

    void unreadableFilesAreReportedOnce()
    {
        const QString card = m_dir->path() + "/card";
        makeWav(card + "/S001.wav");
        // Not a recording that can be read, so it must be skipped while the real WAV loads.
        test::writeAll(card + "/BROKEN.wav", QByteArray("RIFF\x04\x00\x00\x00WAVEjunk", 16));
        auto w = makeWindow();
        w->getfiles({card});
        QCoreApplication::processEvents();
        QCOMPARE(w->form().tableWidget->rowCount(), 1);
        // One warning for the whole load, naming the skipped file with its reason after ": ".
        QCOMPARE(m_warnings.size(), 1);
        QVERIFY2(m_warnings.first().contains(card + "/BROKEN.wav: "), qPrintable(m_warnings.first()));
    }
};

QTEST_MAIN(TestClipTable)
#include "test_cliptable.moc"
