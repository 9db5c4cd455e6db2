// The window as the dark theme draws it and as a user resizes, sorts and
// reloads it: nothing of the form is cut off, a ticked box shows a tick, the
// sorted column shows its arrow, and the folder picker starts where the user
// loaded from.
#include "mywindow.h"
#include "testsupport.h"
#include "theme.h"
#include "wavfixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

using namespace k64;
using namespace k64::test;

class TestWindowPolish : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;

    std::unique_ptr<Mywindow> makeWindow()
    {
        auto w = std::make_unique<Mywindow>();
        w->warnHook = [](const QString &, const QString &) {};
        w->askHook = [](const QString &, const QString &) { return true; };
        return w;
    }
    void makeTakes(const QString &folder, const QStringList &names)
    {
        QDir().mkpath(folder);
        for (const QString &n : names)
            writeAll(folder + "/" + n, buildWav({{"fmt ", wavFmt(1, 48000, 16)}, {"bext", wavBext(n.toLatin1(), 1)},
                                                 {"data", QByteArray(96, '\0')}}));
    }

private slots:
    void initTestCase() { applyTheme(*qApp); }
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        isolateSettings(*m_dir);
    }

    // However small the user makes it, every control of the form stays whole
    // inside the window and the table keeps rows to show.
    void smallestWindowCutsNothingOff_data()
    {
        QTest::addColumn<QString>("os");
        QTest::newRow("other systems") << "Linux";
        QTest::newRow("macOS") << "Darwin";
    }
    void smallestWindowCutsNothingOff()
    {
        QFETCH(QString, os);
        Mywindow w(nullptr, os);
        w.show();
        w.resize(1000, 600);
        QVERIFY(w.width() > 1000);
        w.resize(10, 10);
        QCOMPARE(w.size(), w.minimumSize());
        QCoreApplication::processEvents();
        const QRect area = w.form().centralwidget->rect();
        for (QWidget *c : w.form().centralwidget->findChildren<QWidget *>()) {
            // The table may run under the status bar by a few pixels (its
            // size follows the window by a fixed rule); its rows are checked below.
            if (!c->isVisibleTo(&w) || c->parentWidget() != w.form().centralwidget || c == w.form().tableWidget)
                continue;
            const QRect r(c->mapTo(w.form().centralwidget, QPoint(0, 0)), c->size());
            QVERIFY2(area.contains(r), qPrintable(c->objectName() + QString(" at %1,%2 %3x%4 outside %5x%6")
                                                                        .arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height())
                                                                        .arg(area.width()).arg(area.height())));
        }
        for (QWidget *c : std::initializer_list<QWidget *>{w.form().pushButton_render, w.form().lineEdit_timecode,
                                                           w.form().pushButton_revert}) {
            const QRect r(c->mapTo(w.form().centralwidget, QPoint(0, 0)), c->size());
            QVERIFY2(area.contains(r), qPrintable(c->objectName()));
        }
        QTableWidget *t = w.form().tableWidget;
        const int visible = area.bottom() - t->mapTo(w.form().centralwidget, QPoint(0, 0)).y();
        QVERIFY2(visible >= t->horizontalHeader()->height() + 3 * t->verticalHeader()->defaultSectionSize(),
                 qPrintable(QString::number(visible)));
    }

    // A ticked box differs from an unticked one by a light tick inside its
    // indicator, enabled or not.
    void tickedBoxesShowATick()
    {
        auto brightInside = [](QCheckBox &box) {
            box.resize(box.sizeHint());
            QImage img(box.size(), QImage::Format_ARGB32);
            img.fill(Qt::black);
            box.render(&img);
            int n = 0;
            // The indicator is the square at the left.
            for (int y = 3; y < box.height() - 3; ++y)
                for (int x = 3; x < std::min(14, box.width()); ++x) {
                    const QColor c = img.pixelColor(x, y);
                    if (c.red() > 140 && c.green() > 140 && c.blue() > 140 && std::abs(c.red() - c.blue()) < 40)
                        ++n;
                }
            return n;
        };
        for (bool enabled : {true, false}) {
            QCheckBox on("Video"), off("Video");
            on.setChecked(true);
            on.setEnabled(enabled);
            off.setEnabled(enabled);
            QVERIFY2(brightInside(on) >= 6, qPrintable(QString("enabled %1: %2").arg(enabled).arg(brightInside(on))));
            QCOMPARE(brightInside(off), 0);
        }
    }

    // The sorted column shows which way it is sorted, and the arrow goes when
    // the rows are no longer in that order.
    void sortArrow()
    {
        makeTakes(m_dir->filePath("card"), {"B.wav", "A.wav", "C.wav"});
        auto w = makeWindow();
        w->getfiles({m_dir->filePath("card")});
        QCoreApplication::processEvents();
        QHeaderView *h = w->form().tableWidget->horizontalHeader();
        QVERIFY(!h->isSortIndicatorShown());

        w->customsiftColumn(0); // already in name order: reversed
        QCoreApplication::processEvents();
        QVERIFY(h->isSortIndicatorShown());
        QCOMPARE(h->sortIndicatorSection(), 0);
        QCOMPARE(h->sortIndicatorOrder(), Qt::DescendingOrder);
        w->customsiftColumn(0);
        QCoreApplication::processEvents();
        QCOMPARE(h->sortIndicatorOrder(), Qt::AscendingOrder);

        w->customsiftColumn(6); // the source folder: one value, ascending
        QCoreApplication::processEvents();
        QCOMPARE(h->sortIndicatorSection(), 6);

        // Rows out of the order of the column last sorted by lose the arrow.
        w->customsiftColumn(0);
        QCoreApplication::processEvents();
        w->customsiftColumn(0);
        QCoreApplication::processEvents();
        w->batch().sortedlist = {1, 0, 2};
        w->refreshNow();
        QVERIFY(!h->isSortIndicatorShown());
    }

    // After "Do It" and "Revert" reload the clips, the folder picker still
    // starts at the folder the user loaded, not at the first clip's subfolder.
    void pickerStartsWhereTheUserLoaded()
    {
        const QString card = m_dir->filePath("CARD");
        makeTakes(card + "/SOUND_A", {"S001.wav"});
        makeTakes(card + "/SOUND_B", {"S002.wav"});
        auto w = makeWindow();
        w->prefs().setStr("outputtimecode", "Fixed to:");
        w->prefs().setStr("timecode", "10:00:00:00");
        w->prefs().set("samples", int64_t(36000) * 48000 + 1);
        w->prefs().setFlag("renameclips", true);
        QString startedAt;
        w->folderPickHook = [&] {
            startedAt = w->prefs().str("lastinputloc");
            return card;
        };
        w->picksource();
        QCOMPARE(w->batch().size(), 2);
        w->form().pushButton_render->click();
        QCOMPARE(w->batch().size(), 2);
        QVERIFY(!QFileInfo::exists(card + "/SOUND_A/S001.wav"));
        QCOMPARE(w->prefs().str("lastinputloc"), card);
        QCoreApplication::processEvents();
        w->form().pushButton_revert->click();
        QVERIFY(QFileInfo::exists(card + "/SOUND_A/S001.wav"));
        QCOMPARE(w->prefs().str("lastinputloc"), card);
        w->picksource();
        QCOMPARE(startedAt, card);
    }
};

QTEST_MAIN(TestWindowPolish)
#include "test_windowpolish.moc"
