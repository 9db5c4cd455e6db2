// Window-mode start-up: title, dark theme, saved geometry, preferences saved at close.
#include "mywindow.h"
#include "testsupport.h"
#include "theme.h"

#include <QApplication>
#include <QScreen>
#include <QtTest>

using namespace k64;

class TestStartup : public QObject {
    Q_OBJECT
private slots:
    // Runs before every test. A fresh temporary folder replaces the previous one, which is removed
    // when the old unique_ptr lets it go. Settings are pointed into the new folder, so no test
    // sees another test's preferences.
    void init();
    void titleAndTheme();
    void geometryRestoredOnlyFromFourNumbers_data();
    void geometryRestoredOnlyFromFourNumbers();
    void closeSavesPreferences();

private:
    void writePrefsWith(const char *key, const Json &value);
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_home;
};

void TestStartup::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_home = test::isolateSettings(*m_dir);
}

// Loads what is already saved before setting the one key, so the save keeps every other
// preference. The test relies on the window built afterwards reading the file.
void TestStartup::writePrefsWith(const char *key, const Json &value)
{
    Prefs p;
    p.loadprefs();
    p.set(key, value);
    p.saveprefs();
}

void TestStartup::titleAndTheme()
{
    applyTheme(*qApp);
    Mywindow w;
    QCOMPARE(w.windowTitle(), QString("Kestrana64, version: 3.4.5"));
    // QColor lightness runs from 0 to 255, so a value below 80 means the theme made the window
    // colour dark.
    QVERIFY(qApp->palette().color(QPalette::Window).lightness() < 80);
    QVERIFY(!qApp->styleSheet().isEmpty());
    QVERIFY(w.acceptDrops());
}

void TestStartup::geometryRestoredOnlyFromFourNumbers_data()
{
    QTest::addColumn<QVector<int>>("pos");
    QTest::addColumn<bool>("applied");
    QTest::newRow("four numbers") << QVector<int>{40, 50, 820, 1500} << true;
    QTest::newRow("three numbers") << QVector<int>{40, 50, 820} << false;
    QTest::newRow("empty") << QVector<int>{} << false;
}

void TestStartup::geometryRestoredOnlyFromFourNumbers()
{
    QFETCH(QVector<int>, pos);
    QFETCH(bool, applied);
    Json list = Json::array();
    for (int v : pos)
        list.push_back(v);
    writePrefsWith("mainPos", list);
    Mywindow w;
    const QRect stored(QPoint(40, 50), QSize(1500, 820)); // stored as height before width
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The stored rect spans x 40 to 1539 and y 50 to 869. Only a screen whose available area holds
    // all of it must show the window unchanged.
    if (applied && screen.contains(stored)) {
        QCOMPARE(w.pos(), stored.topLeft());
        QCOMPARE(w.size(), stored.size());
    } else if (applied) {
        // A stored place the screen cannot hold is brought onto it, as large as it can be.
        QVERIFY2(screen.contains(w.geometry().topLeft()), qPrintable(QString("%1,%2").arg(w.x()).arg(w.y())));
        QVERIFY(w.width() <= std::max(screen.width(), w.minimumSizeHint().width()));
    } else {
        // Three numbers or none must be ignored, so the window must not take the 1500 by 820 size.
        QVERIFY(w.size() != QSize(1500, 820));
    }
}

// The window lives in its own block, so it is closed and destroyed before the preferences are read
// back.
void TestStartup::closeSavesPreferences()
{
    {
        Mywindow w;
        w.prefs().setStr("reelname", "CLOSED");
        w.resize(1500, 700);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.close();
    }
    Prefs p;
    p.loadprefs();
    QCOMPARE(p.str("reelname"), QString("CLOSED"));
    const QVector<int64_t> pos = p.intList("mainPos");
    QCOMPARE(pos.size(), 4);
    // The window was resized to 1500 wide and 700 high, so the saved list holds 700 third and 1500
    // fourth: height before width.
    QCOMPARE(pos[2], int64_t(700));
    QCOMPARE(pos[3], int64_t(1500));
    QVERIFY(p.value("prefpath").is_string());
}

QTEST_MAIN(TestStartup)
#include "test_startup.moc"
