// The output folders dialog: the working list and its defaults, the rows as
// shown on each system, the folder test after opening, removal, toggling,
// drops, the results of OK, Cancel, Escape and the close button, and the
// layout on resize.
#include "outfolderswindow.h"
#include "testsupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

using namespace k64;
using namespace k64::test;

class TestOutfolders : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;

    // Creates the named subfolder and its parents on every call, so the same name always gives the
    // same existing path. addDefaults relies on this: calling folder("a") twice gives equal
    // strings, which is how it picks a duplicate.
    QString folder(const QString &name) const
    {
        const QString p = m_dir->path() + "/" + name;
        QDir().mkpath(p);
        return p;
    }
    // Returns an empty string when the cell has no item, so checking a row that does not exist
    // fails the comparison instead of dereferencing null.
    static QString cell(Outfolderswindow &d, int row, int column)
    {
        const QTableWidgetItem *i = d.form().tableWidget_outputfolders->item(row, column);
        return i ? i->text() : QString();
    }
    // Stores the list under "outfolderlist" as a JSON array of [path, flag] pairs. Every test
    // calls it before constructing the dialog, whose rows are checked right after construction.
    static void setList(ScriptedUi &ui, const QVector<QPair<QString, bool>> &list)
    {
        Json j = Json::array();
        for (const auto &e : list)
            j.push_back(Json::array({e.first.toStdString(), e.second}));
        ui.prefs().set("outfolderlist", j);
    }
    // Runs the dialog modally, doing `act` once it is open; returns its result.
    static int runModal(Outfolderswindow &d, const std::function<void()> &act)
    {
        // The zero-delay single shot fires only once exec has entered its event loop, so act runs
        // against the open dialog. Called directly instead, act would run before the dialog is
        // open, and exec would then block with nothing left to close it.
        QTimer::singleShot(0, &d, act);
        return d.exec();
    }

private slots:
    void init()
    {
        // Reassigning the unique_ptr deletes the previous QTemporaryDir, removing its contents, so
        // each test starts with empty folders and separate settings.
        m_dir = std::make_unique<QTemporaryDir>();
        isolateSettings(*m_dir);
    }

    // With autodate off, the first added row shows No and later rows show Yes. A duplicate pick
    // adds nothing but still updates lastloc; an empty pick changes neither the list nor lastloc.
    void addDefaults()
    {
        ScriptedUi ui;
        ui.prefs().setFlag("autodate", false);
        Outfolderswindow d(ui);
        QCOMPARE(d.windowTitle(), QStringLiteral("Select copy folders"));
        // The hook hands out these paths one per click: a, b, a again, then an empty string for a
        // cancelled choice.
        QStringList picks{folder("a"), folder("b"), folder("a"), QString()};
        d.folderPickHook = [&picks] { return picks.takeFirst(); };
        d.form().pushButton_addfolder->click();
        QCOMPARE(cell(d, 0, 0), folder("a"));
        QCOMPARE(cell(d, 0, 1), QStringLiteral("No"));
        d.form().pushButton_addfolder->click();
        QCOMPARE(cell(d, 1, 1), QStringLiteral("Yes"));
        QCOMPARE(ui.prefs().str("lastloc"), folder("b"));
        d.form().pushButton_addfolder->click(); // a again: nothing added, but remembered
        QCOMPARE(d.workingList().size(), 2);
        QCOMPARE(ui.prefs().str("lastloc"), folder("a"));
        d.form().pushButton_addfolder->click(); // no choice
        QCOMPARE(d.workingList().size(), 2);
        QCOMPARE(ui.prefs().str("lastloc"), folder("a"));
        // Nothing is stored before OK.
        QVERIFY(ui.prefs().outfolderlist().isEmpty());
    }

    // Each row gives the system name passed to ScriptedUi, the date flag, whether the folder
    // exists, and a template for the shown text.
    void rows_data()
    {
        QTest::addColumn<QString>("os");
        QTest::addColumn<bool>("autodate");
        QTest::addColumn<bool>("exists");
        QTest::addColumn<QString>("shown"); // %1: the folder, %2: today
        QTest::newRow("Linux") << "Linux" << false << true << "%1";
        QTest::newRow("Linux with date") << "Linux" << true << true << "%1/%2";
        QTest::newRow("macOS with date") << "Darwin" << true << true << "%1/%2";
        QTest::newRow("Windows with date") << "Windows" << true << true << "%1\\%2";
        QTest::newRow("missing") << "Linux" << true << false << "Missing: %1/%2";
        QTest::newRow("missing on Windows") << "Windows" << false << false << "Missing: %1";
    }
    void rows()
    {
        QFETCH(QString, os);
        QFETCH(bool, autodate);
        QFETCH(bool, exists);
        QFETCH(QString, shown);
        ScriptedUi ui(os);
        ui.prefs().setFlag("autodate", autodate);
        // The "gone" path is never created, which brings up the "Missing: " prefix.
        const QString f = exists ? folder("out") : m_dir->path() + "/gone";
        setList(ui, {{f, true}});
        Outfolderswindow d(ui);
        QString expected = shown;
        // Example: with f = <tmp>/out and autodate on, "%1/%2" becomes "<tmp>/out/<today as
        // yyyy-MM-dd>". On Windows every slash, including those inside f, then turns into a
        // backslash, while workingList keeps f unchanged.
        expected.replace("%1", f).replace("%2", QDate::currentDate().toString("yyyy-MM-dd"));
        if (os == "Windows")
            expected.replace('/', '\\');
        QCOMPARE(cell(d, 0, 0), expected);
        QCOMPARE(d.form().checkBox_autodate->isChecked(), autodate);
        // The stored path keeps its own form.
        QCOMPARE(d.workingList().first().first, f);
    }

    // 600 ms after opening, missing folders are offered for creation.
    void folderTest_data()
    {
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QStringList>("kept"); // names below the temporary folder
        // The list holds an existing folder, a missing nested folder, and a path below a plain
        // file. With No both missing entries are dropped. With Yes gone/deep is created, but
        // file/sub is still dropped because its parent is a file.
        QTest::newRow("No drops the missing") << false << QStringList{"here"};
        QTest::newRow("Yes creates them") << true << QStringList{"here", "gone/deep"};
    }
    void folderTest()
    {
        QFETCH(bool, answer);
        QFETCH(QStringList, kept);
        ScriptedUi ui;
        ui.answers = {answer};
        writeAll(m_dir->path() + "/file", "x");
        setList(ui, {{folder("here"), false}, {m_dir->path() + "/gone/deep", true}, {m_dir->path() + "/file/sub", true}});
        // lastloc starts at a folder that does not exist. Afterwards it must equal the last entry
        // kept.
        ui.prefs().setStr("lastloc", m_dir->path() + "/nowhere");
        Outfolderswindow d(ui);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        // QTRY_COMPARE polls, up to its default five-second timeout, so the question asked after
        // the opening delay has time to appear.
        QTRY_COMPARE(ui.questions.size(), 1);
        QCOMPARE(ui.questions[0], QStringLiteral("Warning: Not all folders are found.\nShall I try to create them?"));
        QStringList names;
        for (const auto &e : d.workingList())
            names << QDir(m_dir->path()).relativeFilePath(e.first);
        QCOMPARE(names, kept);
        QCOMPARE(d.form().tableWidget_outputfolders->rowCount(), kept.size());
        QCOMPARE(ui.prefs().str("lastloc"), m_dir->path() + "/" + kept.last());
        QCOMPARE(QFileInfo(m_dir->path() + "/gone/deep").isDir(), answer);
    }

    // Removal and toggling act only on the working list. The stored list is left untouched until
    // OK.
    void removeAndToggle()
    {
        ScriptedUi ui;
        setList(ui, {{folder("a"), false}, {folder("b"), true}, {folder("c"), true}});
        Outfolderswindow d(ui);
        QTableWidget *t = d.form().tableWidget_outputfolders;
        d.form().pushButton_removefolder->click(); // no selection: nothing
        QCOMPARE(d.workingList().size(), 3);
        // Items in rows 1 and 2 (zero-based) are selected. Only the upper one is removed, so c
        // moves up to index 1.
        t->item(2, 1)->setSelected(true);
        t->item(1, 0)->setSelected(true);
        d.form().pushButton_removefolder->click(); // rows 2 and 3 selected: row 2 goes
        QCOMPARE(d.workingList().size(), 2);
        QCOMPARE(d.workingList()[1].first, folder("c"));
        QCOMPARE(ui.prefs().str("lastloc"), folder("c"));

        t->setCurrentCell(0, 0);
        // togglechange flips the flag only when the current cell is in column 1. Emitting
        // cellDoubleClicked below toggles the same way.
        d.togglechange(); // column 0: nothing
        QCOMPARE(cell(d, 0, 1), QStringLiteral("No"));
        t->setCurrentCell(0, 1);
        emit t->cellDoubleClicked(0, 1);
        QCOMPARE(cell(d, 0, 1), QStringLiteral("Yes"));
        QCOMPARE(ui.prefs().outfolderlist()[0].second, false);
    }

    // The drop carries a new folder, an already listed folder, a file and another new folder. Only
    // the two new folders are appended, each with true, in drop order.
    void drops()
    {
        ScriptedUi ui;
        setList(ui, {{folder("a"), false}});
        Outfolderswindow d(ui);
        writeAll(m_dir->path() + "/clip.mov", "x");
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(folder("b")), QUrl::fromLocalFile(folder("a")), QUrl::fromLocalFile(m_dir->path() + "/clip.mov"),
                      QUrl::fromLocalFile(folder("c"))});
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&d, &enter);
        // URL drags must be accepted on enter. The plain-text drag below must be refused.
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&d, &drop);
        QCOMPARE(d.workingList(), (QVector<QPair<QString, bool>>{{folder("a"), false}, {folder("b"), true}, {folder("c"), true}}));

        QMimeData text;
        text.setText("not a folder");
        QDragEnterEvent refused(QPoint(5, 5), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&d, &refused);
        QVERIFY(!refused.isAccepted());
    }

    // OK is 0 and stores the working list; every other way out is 1 and does
    // not. The date check box is stored at once, whatever the result.
    void results_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("result");
        // The ok-empty row checks that an empty list is still stored on OK.
        QTest::newRow("OK") << "ok" << 0;
        QTest::newRow("OK with an empty list") << "ok-empty" << 0;
        QTest::newRow("Cancel") << "cancel" << 1;
        QTest::newRow("Escape") << "escape" << 1;
        QTest::newRow("close button") << "close" << 1;
    }
    void results()
    {
        QFETCH(QString, how);
        QFETCH(int, result);
        ScriptedUi ui;
        ui.prefs().setFlag("autodate", true);
        const QVector<QPair<QString, bool>> before{{folder("a"), false}, {folder("b"), true}};
        setList(ui, before);
        Outfolderswindow d(ui);
        // act flips row 0 from false to true, then clicks the date box, turning autodate from true
        // to false.
        const int r = runModal(d, [&] {
            d.form().tableWidget_outputfolders->setCurrentCell(0, 1);
            d.togglechange();
            d.form().checkBox_autodate->click();
            if (how == "ok-empty") {
                // Removing row 0 twice empties the two-row list before OK is clicked.
                for (int i = 0; i < 2; ++i) {
                    d.form().tableWidget_outputfolders->item(0, 0)->setSelected(true);
                    d.removefolder();
                }
            }
            if (how.startsWith("ok"))
                d.form().buttonBox->button(QDialogButtonBox::Ok)->click();
            else if (how == "cancel")
                d.form().buttonBox->button(QDialogButtonBox::Cancel)->click();
            else if (how == "escape")
                QTest::keyClick(&d, Qt::Key_Escape);
            else
                d.close();
        });
        QCOMPARE(r, result);
        // autodate reads false for every way out, because the box writes its state at once.
        QVERIFY(!ui.prefs().flag("autodate"));
        if (how == "ok")
            QCOMPARE(ui.prefs().outfolderlist(), (QVector<QPair<QString, bool>>{{folder("a"), true}, {folder("b"), true}}));
        else if (how == "ok-empty")
            QVERIFY(ui.prefs().outfolderlist().isEmpty());
        else
            QCOMPARE(ui.prefs().outfolderlist(), before);
    }

    void layout_data()
    {
        QTest::addColumn<QString>("os");
        QTest::addColumn<int>("labelX");
        // The expected label x is the dialog width less a fixed inset: 800 - 154 = 646 on macOS
        // and 800 - 122 = 678 elsewhere.
        QTest::newRow("macOS") << "Darwin" << 800 - 154;
        QTest::newRow("elsewhere") << "Linux" << 800 - 122;
    }
    void layout()
    {
        QFETCH(QString, os);
        QFETCH(int, labelX);
        ScriptedUi ui(os);
        Outfolderswindow d(ui);
        // Checked before showing: the dialog opens at 654×296.
        QCOMPARE(d.size(), QSize(654, 296));
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        d.resize(800, 400);
        // QTRY_COMPARE waits for the window system to apply the resize before the layout is
        // measured.
        QTRY_COMPARE(d.size(), QSize(800, 400));
        // At 800×400 the table is 41 px narrower and 120 px shorter than the dialog.
        QCOMPARE(d.form().tableWidget_outputfolders->size(), QSize(759, 280));
        QCOMPARE(d.form().tableWidget_outputfolders->columnWidth(0), 644);
        QCOMPARE(d.form().buttonBox->pos(), QPoint(436, 350));
        QCOMPARE(d.form().label_doubleclick->pos(), QPoint(labelX, 30));
    }
};

// QTEST_MAIN creates a QApplication, which these tests need because they show widgets.
QTEST_MAIN(TestOutfolders)
#include "test_outfolders.moc"
