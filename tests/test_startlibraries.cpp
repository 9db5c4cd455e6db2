// What the program loads as it starts: a command-line run needs Qt Core alone
// and never the window's libraries; the window comes as a module found from
// the program's own place, and only when the window is asked for.
#include "loadedlibraries.h"
#include "movies.h"
#include "testsupport.h"

#include <QDir>
#include <QFileInfo>
#include <QtTest>

using namespace k64;
using namespace k64::test;

namespace {

const QStringList kWindowLibraries = {"libQt5Widgets.so", "libQt5Gui.so", "libQt5Network.so"};
const QString kModule = QStringLiteral("kestrana64-window.so");

QString builtModule() { return QFileInfo(programPath()).absolutePath() + "/" + kModule; }

} // namespace

class TestStartLibraries : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void commandLineLoadsQtCoreOnly_data();
    void commandLineLoadsQtCoreOnly();
    void windowLoadsItsModule_data();
    void windowLoadsItsModule();
    void moduleShowsOnlyItsEntry();
    void missingModuleIsNamed();

private:
    QTemporaryDir m_dir;
    QString m_movie;
};

void TestStartLibraries::initTestCase()
{
    QVERIFY(m_dir.isValid());
    isolateSettings(m_dir);
    if (!haveProgram("ffmpeg"))
        QSKIP("ffmpeg is needed to make the movie");
    MovieOptions o;
    o.timecode = "01:00:00:00";
    o.reel = "A001";
    m_movie = makeMovie(m_dir.path(), o);
}

void TestStartLibraries::commandLineLoadsQtCoreOnly_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("status");
    QTest::newRow("report") << QStringList{"MOVIE"} << 0;
    QTest::newRow("json report") << QStringList{"MOVIE", "--json"} << 0;
    QTest::newRow("change") << QStringList{"COPY", "-tc", "02:00:00:00", "-reel", "B001"} << 0;
    QTest::newRow("help") << QStringList{"--help"} << 0;
    QTest::newRow("usage error") << QStringList{"MOVIE", "-rel", "A002"} << 2;
}

void TestStartLibraries::commandLineLoadsQtCoreOnly()
{
    QFETCH(QStringList, args);
    QFETCH(int, status);
    const QString copy = m_dir.filePath("copy.mov");
    QFile::remove(copy);
    QVERIFY(QFile::copy(m_movie, copy));
    args.replaceInStrings(QRegularExpression("^MOVIE$"), m_movie);
    args.replaceInStrings(QRegularExpression("^COPY$"), copy);

    const LoadedRun run = runWatchingLibraries(programPath(), args);
    QVERIFY2(run.ended, "the program did not end");
    QVERIFY2(run.exitCode == status, (run.out + run.err).constData());
    // The loader's report is there at all: without it nothing below would be seen.
    QVERIFY2(run.loaded("libQt5Core.so"), qPrintable(run.listing()));
    for (const QString &lib : kWindowLibraries + QStringList{kModule})
        QVERIFY2(!run.loaded(lib), qPrintable(lib + " loaded:\n" + run.listing()));
}

void TestStartLibraries::windowLoadsItsModule_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("no arguments") << QStringList{};
    QTest::newRow("--window FILE") << QStringList{"--window", "MOVIE"};
}

void TestStartLibraries::windowLoadsItsModule()
{
    QFETCH(QStringList, args);
    args.replaceInStrings(QRegularExpression("^MOVIE$"), m_movie);
    // The window is up once the module is in and the application has taken
    // its display (offscreen here); it must still be running a moment later.
    const LoadedRun run = runWatchingLibraries(programPath(), args, {kModule, "libqoffscreen.so"}, 1500);
    QVERIFY2(run.stillRunning, qPrintable(QString("ended with %1: %2\n%3").arg(run.exitCode).arg(QString(run.err), run.listing())));
    QVERIFY2(run.libraries.contains(QFileInfo(builtModule()).canonicalFilePath()), qPrintable(run.listing()));
    for (const QString &lib : kWindowLibraries)
        QVERIFY2(run.loaded(lib), qPrintable(lib + " not loaded:\n" + run.listing()));
}

// The module carries its own copy of the core. Were any of it visible to the
// loader, a library loaded later could bind to it, or the module to another copy.
void TestStartLibraries::moduleShowsOnlyItsEntry()
{
    if (!haveProgram("nm"))
        QFAIL("nm (binutils) is needed to read the module's symbols");
    const ToolResult r = runTool("nm", {"-D", "--defined-only", builtModule()});
    QVERIFY2(r.ok(), r.err.constData());
    QStringList exported;
    for (const QString &line : QString::fromLatin1(r.out).split('\n', Qt::SkipEmptyParts)) {
        const QStringList f = line.split(' ', Qt::SkipEmptyParts);
        // The linker's own markers of the module's bounds are no code of ours.
        static const QStringList markers = {"__bss_start", "_edata", "_end", "_init", "_fini"};
        if (f.size() == 3 && !markers.contains(f[2]))
            exported << f[2];
    }
    QCOMPARE(exported, QStringList{"kestrana64_window_main"});
}

// The module is looked for only from the program's own place: one planted in
// the current folder is not taken, and its absence is said with the path.
void TestStartLibraries::missingModuleIsNamed()
{
    const QString root = QFileInfo(m_dir.path()).canonicalFilePath() + "/alone";
    QDir().mkpath(root + "/bin");
    QDir().mkpath(root + "/work");
    const QString program = root + "/bin/kestrana64";
    QVERIFY(QFile::copy(programPath(), program));
    QVERIFY(QFile::setPermissions(program, QFile::permissions(programPath())));
    QVERIFY(QFile::copy(builtModule(), root + "/work/" + kModule));

    for (const QStringList &args : {QStringList{}, QStringList{"--window", m_movie}}) {
        const LoadedRun run = runWatchingLibraries(program, args, {}, 0, 60000, root + "/work");
        QVERIFY2(run.ended, "the window opened from a module it should not have found");
        QCOMPARE(run.exitCode, 1);
        const QString err = QString::fromLocal8Bit(run.err);
        QVERIFY2(err.startsWith("kestrana64: cannot open the window: " + root + "/") &&
                     err.endsWith("/" + kModule + " is missing\n") && !err.contains("/work/") &&
                     err.count('\n') == 1,
                 qPrintable(err));
        QVERIFY(!run.loaded(kModule));
    }
    // The command line does not need the module.
    const ToolResult report = runTool(program, {m_movie});
    QVERIFY2(report.ok(), report.err.constData());
    QVERIFY(report.out.contains("01:00:00:00"));
}

QTEST_MAIN(TestStartLibraries)
#include "test_startlibraries.moc"
