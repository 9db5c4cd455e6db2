// The window as the dark theme draws it and as a user resizes, sorts and
// reloads it: nothing of the form is cut off, a ticked box shows a tick, the
// sorted column shows its arrow, and the folder picker starts where the user
// loaded from.
#include "mywindow.h"
#include "testsupport.h"
#include "theme.h"
#include "translations.h"
#include "wavfixture.h"
#include "windowpolish.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTranslator>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

using namespace k64;
using namespace k64::test;

namespace {

// The window's German translation, loaded for one test row and taken away
// after it.
class GermanForATest {
public:
    explicit GermanForATest(bool german)
    {
        if (!german)
            return;
        const QList<QTranslator *> before = qApp->findChildren<QTranslator *>();
        installTranslation(*qApp, QLocale(QLocale::German));
        for (QTranslator *t : qApp->findChildren<QTranslator *>())
            if (!before.contains(t))
                m_loaded << t;
    }
    ~GermanForATest()
    {
        for (QTranslator *t : m_loaded) {
            QCoreApplication::removeTranslator(t);
            delete t;
        }
    }
    bool loaded() const { return !m_loaded.isEmpty(); }

private:
    QList<QTranslator *> m_loaded;
};

} // namespace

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

    // On a laptop screen and on a small netbook-sized one, and however small
    // the user makes the window: Do It, Revert and the timecode stay on the
    // screen, every other control is either visible or reached by scrolling
    // the options, and the table keeps rows to show.
    void smallWindowsKeepEveryControl_data()
    {
        QTest::addColumn<QString>("os");
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<bool>("wholeForm");
        QTest::addColumn<bool>("german");
        QTest::newRow("laptop") << "Linux" << QSize(1366, 768) << true << false;
        QTest::newRow("laptop, macOS") << "Darwin" << QSize(1366, 768) << true << false;
        QTest::newRow("netbook") << "Linux" << QSize(1024, 600) << false << false;
        QTest::newRow("smallest") << "Linux" << QSize(10, 10) << false << false;
        // German words are longer: the window still fits a laptop whole.
        QTest::newRow("laptop, German") << "Linux" << QSize(1366, 768) << true << true;
        QTest::newRow("netbook, German") << "Linux" << QSize(1024, 600) << false << true;
        QTest::newRow("smallest, German") << "Linux" << QSize(10, 10) << false << true;
    }
    void smallWindowsKeepEveryControl()
    {
        QFETCH(QString, os);
        QFETCH(QSize, screen);
        QFETCH(bool, wholeForm);
        QFETCH(bool, german);
        GermanForATest language(german);
        QVERIFY2(language.loaded() == german, qPrintable(translationFolders().join(", ")));
        Mywindow w(nullptr, os);
        if (german)
            QCOMPARE(w.form().pushButton_render->text(), QStringLiteral("&Ausführen"));
        QVERIFY(w.minimumSize().width() <= 1024 && w.minimumSize().height() <= 600 - 32);
        w.show();
        // The available area of such a screen, less a title bar.
        w.setGeometry(placeInside(QRect(0, 0, 1429, 753), QRect(QPoint(0, 0), screen), w.minimumSize()));
        QVERIFY(w.width() <= std::max(screen.width(), w.minimumWidth()));
        QVERIFY(w.height() <= std::max(screen.height() - 32, w.minimumHeight()));
        QCoreApplication::processEvents();
        QWidget *central = w.form().centralwidget;
        const QRect area = central->rect();
        auto inside = [&](QWidget *c) { return QRect(c->mapTo(central, QPoint(0, 0)), c->size()); };
        for (QWidget *c : std::initializer_list<QWidget *>{w.form().pushButton_render, w.form().pushButton_revert,
                                                           w.form().groupBox_4, static_cast<QWidget *>(w.form().scrollArea_form)}) {
            QVERIFY2(area.contains(inside(c)), qPrintable(c->objectName()));
        }
        // Every control lies within the options, which scroll to all of them;
        // on a laptop they need no scrolling.
        QWidget *form = w.form().formwidget;
        QScrollArea *scroll = w.form().scrollArea_form;
        QVERIFY(form->width() >= form->minimumSizeHint().width());
        QCOMPARE(scroll->horizontalScrollBar()->isVisible(), !wholeForm);
        for (QWidget *c : form->findChildren<QWidget *>()) {
            if (!c->isVisibleTo(&w) || c->objectName().startsWith(QLatin1String("qt_")))
                continue;
            const QRect r(c->mapTo(form, QPoint(0, 0)), c->size());
            QVERIFY2(form->rect().contains(r), qPrintable(c->objectName()));
            // Not squeezed below what it needs to show its text.
            QVERIFY2(c->width() >= c->minimumSizeHint().width(), qPrintable(c->objectName()));
        }
        QVERIFY(scroll->viewport()->height() >= form->height());
        QTableWidget *t = w.form().tableWidget;
        const int visible = area.bottom() - t->mapTo(central, QPoint(0, 0)).y();
        QVERIFY2(visible >= t->horizontalHeader()->height() + 3 * t->verticalHeader()->defaultSectionSize(),
                 qPrintable(QString::number(visible)));
    }

    // A saved place from a larger screen is brought back onto this one.
    void placedInsideTheScreen_data()
    {
        QTest::addColumn<QRect>("wanted");
        QTest::addColumn<QRect>("placed");
        const QRect screen(0, 0, 1366, 768);
        QTest::newRow("fits") << QRect(100, 100, 800, 600) << QRect(100, 100, 800, 600);
        QTest::newRow("too large") << QRect(0, 0, 1429, 753) << QRect(0, 32, 1366, 736);
        QTest::newRow("off to the right") << QRect(1800, 900, 800, 600) << QRect(566, 168, 800, 600);
        QTest::newRow("above the top") << QRect(-50, -400, 800, 600) << QRect(0, 32, 800, 600);
    }
    void placedInsideTheScreen()
    {
        QFETCH(QRect, wanted);
        QFETCH(QRect, placed);
        QCOMPARE(placeInside(wanted, QRect(0, 0, 1366, 768), QSize(600, 400)), placed);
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
