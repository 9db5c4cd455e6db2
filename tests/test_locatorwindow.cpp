// The window's side of the FFmpeg locator and of the Help menu: the start-up
// check 600 ms after the window, Setup › Pick FFmpeg, the progress window of a
// download, and where Help › "Open the manual" finds the manual.
#include "downloadinfo.h"
#include "httpfixture.h"
#include "mainwin.h"
#include "manualfile.h"
#include "mywindow.h"
#include "pickffmpeg.h"
#include "testsupport.h"
#include "tools/findffmpeg.h"
#include "zipfixture.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QtTest>
#include <memory>
#include <sys/stat.h>

using namespace k64;
using namespace k64::test;

// These tests drive a Mywindow through its hooks instead of real dialogs: messages land in lists,
// and file picks and opens get fixed answers.
class TestLocatorWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // m_warnings holds each warning as "kind: text" and m_questions holds each question's message.
    // init clears both before every test function.
    QStringList m_warnings, m_questions;

    QString dir() const { return m_dir->path(); }
    // Creates the window for the given OS name and routes its message boxes into the lists.
    // askHook answers false to every question, as if the user had said no.
    std::unique_ptr<Mywindow> makeWindow(const QString &os = QStringLiteral("Linux"))
    {
        auto w = std::make_unique<Mywindow>(nullptr, os);
        w->warnHook = [this](const QString &text, const QString &kind) { m_warnings << kind + ": " + text; };
        w->askHook = [this](const QString &msg, const QString &) {
            m_questions << msg;
            return false;
        };
        return w;
    }
    // Writes the tool paths through a load, set and save round trip, so any other settings already
    // in the isolated file are kept.
    void storeTools(const QString &ffmpeg, const QString &ffprobe)
    {
        Prefs p;
        p.loadprefs();
        p.setStr("FFmpeg", ffmpeg);
        p.setStr("FFprobe", ffprobe);
        p.saveprefs();
    }

private slots:
    // Each test function gets a fresh temporary folder with the settings redirected into it, so a
    // choice saved by one test cannot reach the next.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        isolateSettings(*m_dir);
        m_warnings.clear();
        m_questions.clear();
    }

    void startupNamesThePackage_data()
    {
        QTest::addColumn<bool>("toolsPresent");
        QTest::newRow("without ffmpeg") << false;
        QTest::newRow("with ffmpeg") << true;
    }
    // Both rows write the tools into bin. Only the stored paths differ: the missing row stores
    // paths under a "nowhere" folder that is never created.
    void startupNamesThePackage()
    {
        QFETCH(bool, toolsPresent);
        const QString bin = dir() + "/bin";
        QDir().mkpath(bin);
        writeScript(bin + "/ffmpeg", standInProgram("ffmpeg"));
        writeScript(bin + "/ffprobe", standInProgram("ffprobe"));
        if (toolsPresent)
            storeTools(bin + "/ffmpeg", bin + "/ffprobe");
        else
            storeTools(dir() + "/nowhere/ffmpeg", dir() + "/nowhere/ffprobe");
        // The window's locator reads this os-release file through osReleasePath, and the file
        // decides which install command the question suggests.
        writeAll(dir() + "/os-release", "PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nID=debian\n");

        auto w = makeWindow();
        w->findff().osReleasePath = dir() + "/os-release";
        w->show();
        if (toolsPresent) {
            // Waiting 1200 ms, twice the 600 ms delay, is long enough for the start-up check to
            // have run and asked nothing.
            QTest::qWait(1200);
            QCOMPARE(m_questions, QStringList{});
        } else {
            // Checked once, 600 ms after the window appears.
            QTRY_COMPARE_WITH_TIMEOUT(m_questions.size(), 1, 10000);
            QVERIFY2(m_questions[0].contains("sudo apt install ffmpeg"), qPrintable(m_questions[0]));
            QVERIFY(m_questions[0].contains("Pick FFmpeg"));
            QTest::qWait(800);
            QCOMPARE(m_questions.size(), 1);
        }
        QCOMPARE(m_warnings, QStringList{});
    }

    void pickFromTheMenu()
    {
        const QString bin = dir() + "/opt/ffmpeg-7/bin";
        QDir().mkpath(bin);
        writeScript(bin + "/ffmpeg", standInProgram("ffmpeg"));
        writeScript(bin + "/ffprobe", standInProgram("ffprobe"));
        auto w = makeWindow();
        QString title;
        // The hook answers the file dialog with only the ffmpeg path. The comparisons below expect
        // the window to find ffprobe in the same folder.
        w->locatorDialogs().pickHook = [&](const QString &t, const QString &, const QString &) {
            title = t;
            return bin + "/ffmpeg";
        };
        w->form().actionPick_FFmpeg->trigger();
        QCOMPARE(title, QString("Pick FFmpeg:"));
        // Exactly one message is expected. Its kind, "FFmpeg", is the part before the colon, and
        // it reports that both tools were found and ran.
        QCOMPARE(m_warnings, QStringList{"FFmpeg: FFmpeg and FFprobe found and working."});
        QCOMPARE(w->prefs().str("FFmpeg"), bin + "/ffmpeg");
        QCOMPARE(w->prefs().str("FFprobe"), bin + "/ffprobe");
        // The choice reaches the settings file when the window closes.
        w->close();
        // A fresh Prefs loads from the isolated settings file, so it sees only what the window
        // saved when it closed.
        Prefs saved;
        saved.loadprefs();
        QCOMPARE(saved.str("FFprobe"), bin + "/ffprobe");
    }

    void progressWindowDuringDownload()
    {
        HttpFixture server;
        // The body is 3 × 8192 = 24576 bytes. The expected percentages are rounded down: 8192
        // bytes is 33% and 16384 bytes is 66%, and the list stops at 66%.
        server.answer("/ffmpeg.zip", {200, QByteArray(3 * 8192, 'z')});
        auto w = makeWindow();
        PickFFmpeg &dialogs = w->locatorDialogs();
        QStringList seen;
        // The window is checked inside the hook because it exists only while the download runs;
        // once the download returns it is gone.
        dialogs.progressHook = [&](const QString &text) {
            seen << text;
            Downloadinfo *info = dialogs.progressWindow();
            QVERIFY(info && info->isVisible());
            QCOMPARE(info->windowTitle(), QString("Download info"));
            QCOMPARE(info->size(), QSize(324, 89));
            QCOMPARE(info->label_info->geometry(), QRect(20, 30, 281, 21));
            QVERIFY(!info->isModal());
        };
        QVERIFY(w->findff().download(server.url("/ffmpeg.zip"), dir() + "/ffmpeg.zip"));
        // The first text is empty and comes before any percentage.
        QCOMPARE(seen, (QStringList{"", "downloading FFmpeg: 0%", "downloading FFmpeg: 33%", "downloading FFmpeg: 66%"}));
        QVERIFY(!dialogs.progressWindow());
        QCOMPARE(QFileInfo(dir() + "/ffmpeg.zip").size(), 3 * 8192);
    }

    void manualLocation_data()
    {
        QTest::addColumn<QString>("present"); // where a manual is: "beside", "installed", "compiled", "none"
        QTest::newRow("build folder") << "beside";
        QTest::newRow("installed") << "installed";
        QTest::newRow("compiled in") << "compiled";
        QTest::newRow("nowhere") << "none";
    }
    void manualLocation()
    {
        QFETCH(QString, present);
        // The program folder is prefix/bin, and the installed manual is looked for in the share
        // folder under that same prefix.
        const QString prefix = dir() + "/usr";
        const QString program = prefix + "/bin";
        QDir().mkpath(program);
        const QByteArray pdf = "%PDF-1.4 the manual";
        if (present == "beside")
            writeAll(program + "/manual.pdf", pdf);
        if (present == "installed") {
            QDir().mkpath(prefix + "/share/kestrana64");
            writeAll(prefix + "/share/kestrana64/manual.pdf", pdf);
        }
        const QString compiled = dir() + "/resource-manual.pdf";
        if (present == "compiled")
            writeAll(compiled, pdf);
        // What an older build handed to the viewer, and a name another user could plant.
        const QString shared = QDir::tempPath() + "/kestrana64-manual.pdf";
        // Records whether the shared temporary file already existed, so the test can show that
        // ManualFile neither creates it nor removes it.
        const bool plantedBefore = QFileInfo::exists(shared);

        // Two instances built from the same inputs show that each copies the compiled manual into
        // a folder of its own.
        ManualFile manual(program, compiled);
        ManualFile other(program, compiled);
        const QString path = manual.path();
        // installedPath is derived from the program folder whether or not a file exists there.
        QCOMPARE(manual.installedPath(), prefix + "/share/kestrana64/manual.pdf");
        if (present == "none") {
            // When no manual exists anywhere, path() returns an empty string.
            QCOMPARE(path, QString());
            return;
        }
        QCOMPARE(readAll(path), pdf);
        if (present == "beside")
            QCOMPARE(path, program + "/manual.pdf");
        if (present == "installed")
            QCOMPARE(path, prefix + "/share/kestrana64/manual.pdf");
        if (present == "compiled") {
            QVERIFY(path != shared);
            QCOMPARE(manual.path(), path); // one copy per run
            const QString otherPath = other.path();
            // The two instances' copies sit in different folders.
            QVERIFY(QFileInfo(otherPath).absolutePath() != QFileInfo(path).absolutePath());
            struct stat st;
            QCOMPARE(::stat(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), &st), 0);
            // Mode 0700 means only the owner can read, write or enter the folder that holds the
            // copy.
            QCOMPARE(int(st.st_mode & 0777), 0700);
            QCOMPARE(QFileInfo::exists(shared), plantedBefore);
        }
    }

    void helpMenuOpensTheBuiltManual()
    {
        auto w = makeWindow();
        QStringList opened;
        // The hook records the path instead of passing it to a viewer, and returns true so that no
        // warning follows.
        w->openHook = [&](const QString &p) {
            opened << p;
            return true;
        };
        w->form().actionOpen_the_manual->trigger();
        // The build puts manual.pdf beside the programs it makes.
        QCOMPARE(opened, QStringList{QDir::cleanPath(QCoreApplication::applicationDirPath() + "/manual.pdf")});
        QVERIFY(readAll(opened[0]).startsWith("%PDF"));
        QCOMPARE(m_warnings, QStringList{});
    }
};

// QTEST_MAIN creates a QApplication, which these tests need because they show widgets.
QTEST_MAIN(TestLocatorWindow)
#include "test_locatorwindow.moc"
