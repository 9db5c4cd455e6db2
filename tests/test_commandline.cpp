// The command line as a script uses it: the real program on real movies and
// recordings, its standard output and error, its exit status, and the files
// read back byte for byte or with other programs.
#include "imagefixtures.h"
#include "movies.h"
#include "options.h"
#include "testsupport.h"
#include "wavfixture.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>
#include <nlohmann/json.hpp>

using namespace k64;
using namespace k64::test;
using nlohmann::json;

// Runs the built program as a separate process on real movies and WAV files. Exit codes checked
// are 0 for success, 1 when a clip could not be changed or readers disagree, 2 for a usage error
// and 3 when a requested value could not be written.
class TestCommandLine : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void usageErrors_data();
    void usageErrors();
    void helpAndVersion();
    void documentsEveryOption();
    void reportsWithoutWriting();
    void changesWholeCard();
    void generationRules_data();
    void generationRules();
    void jsonReport();
    void jsonChange();
    void vanishedFileDoesNotStopTheRun();
    void readOnlyCardAsUnprivilegedUser();
    void keepModificationTime();
    void check();

private:
    QString movie(const QString &dir, const QString &name, const QString &tc = "01:00:00:00", double seconds = 0.4);
    QString card(const QString &name);
    QTemporaryDir m_dir;
    QString m_home;
    QString m_movie; // an untouched movie to copy
};

// Settings are isolated before any run. m_movie is made once, and tests work on copies of it,
// because a change writes into the file.
void TestCommandLine::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_home = isolateSettings(m_dir);
    if (!haveProgram("ffmpeg") || !haveProgram("ffprobe"))
        QSKIP("ffmpeg and ffprobe are needed");
    MovieOptions o;
    o.name = "base";
    o.timecode = "01:00:00:00";
    o.reel = "A001";
    o.seconds = 0.4;
    m_movie = makeMovie(m_dir.path(), o);
}

// Makes the folder first; every movie made here has reel A001.
QString TestCommandLine::movie(const QString &dir, const QString &name, const QString &tc, double seconds)
{
    QDir().mkpath(dir);
    MovieOptions o;
    o.name = name;
    o.timecode = tc;
    o.reel = "A001";
    o.seconds = seconds;
    return makeMovie(dir, o);
}

// A card with clips at three depths: A001.mov; sub/A002.mov; sub/deeper/S001.wav.
QString TestCommandLine::card(const QString &name)
{
    // Removes an earlier folder of the same name, so a card is always fresh, including the two
    // cards keepModificationTime builds.
    const QString c = m_dir.filePath(name);
    QDir(c).removeRecursively();
    QDir().mkpath(c + "/sub/deeper");
    QFile::copy(m_movie, c + "/A001.mov");
    QFile::copy(m_movie, c + "/sub/A002.mov");
    // 172800001 samples at 48 kHz is one sample past 3600 s, that is 01:00:00:00 plus one sample.
    writeAll(c + "/sub/deeper/S001.wav",
             buildWav({{"fmt ", wavFmt(1, 48000, 16)}, {"bext", wavBext("take", 172800001)}, {"data", QByteArray(9600, '\0')}}));
    return c;
}

void TestCommandLine::usageErrors_data()
{
    QTest::addColumn<QStringList>("args"); // "@F" stands for a real movie
    QTest::addColumn<QString>("expected"); // the one line on standard error
    // Misspelt and unknown options never turn a report into a change.
    QTest::newRow("misspelt -reel") << QStringList{"@F", "-rel", "A002"} << "-rel: unknown option";
    QTest::newRow("-verbose") << QStringList{"@F", "-verbose"} << "-verbose: unknown option";
    QTest::newRow("holds tc, is no -tc") << QStringList{"@F", "-watch", "02:00:00:00"} << "-watch: unknown option";
    QTest::newRow("option before the file") << QStringList{"-rel", "A002", "@F"} << "-rel: unknown option";
    QTest::newRow("-help is no -h") << QStringList{"-help"} << "-help: unknown option";
    // Every value is checked the same whatever the form.
    QTest::newRow("-fps 99") << QStringList{"@F", "-fps", "99"} << "-fps: \"99\" is not one of";
    QTest::newRow("--fps 99") << QStringList{"@F", "--fps", "99"} << "--fps: \"99\" is not one of";
    QTest::newRow("--fps=99") << QStringList{"@F", "--fps=99"} << "--fps=99: \"99\" is not one of";
    QTest::newRow("-tc malformed") << QStringList{"@F", "-tc", "1:2"} << "-tc: \"1:2\" is no timecode";
    QTest::newRow("--tc hours") << QStringList{"@F", "--tc", "24:00:00:00"} << "--tc: \"24:00:00:00\" is no timecode";
    QTest::newRow("missing value") << QStringList{"@F", "-tc"} << "-tc: needs a TIMECODE";
    // A value that begins with "-" is read as the next option, not as the name.
    QTest::newRow("value is the next option") << QStringList{"@F", "-reel", "-tc", "01:00:00:00"} << "-reel: needs a NAME before -tc";
    QTest::newRow("switch with a value") << QStringList{"@F", "--json=yes"} << "--json=yes: takes no value";
    QTest::newRow("given twice") << QStringList{"@F", "-tc", "01:00:00:00", "--tc", "02:00:00:00"} << "--tc: given twice";
    // A signed timecode is an offset, so it is refused as a start outside offset mode.
    QTest::newRow("signed start") << QStringList{"@F", "-tc", "-01:00:00:00"} << "-01:00:00:00: a signed timecode is an amount";
    QTest::newRow("run without start") << QStringList{"@F", "--mode", "recrun"} << "--mode recrun: needs --tc";
    QTest::newRow("unknown mode") << QStringList{"@F", "--mode", "run"} << "--mode: \"run\" is not one of";
    QTest::newRow("check and change") << QStringList{"--check", "@F", "-reel", "A"} << "--reel: cannot be combined with --check";
    // Files that are not there, and words that only look like files.
    QTest::newRow("missing file") << QStringList{"/no/such.mov", "-tc", "01:00:00:00"} << "/no/such.mov: no such file or folder";
    QTest::newRow("one of several missing") << QStringList{"@F", "/no/such.mov"} << "/no/such.mov: no such file or folder";
    // A bare timecode is taken as a file name and is not found.
    QTest::newRow("bare timecode") << QStringList{"@F", "02:00:00:00"} << "02:00:00:00: no such file or folder (a new start";
    QTest::newRow("file after --") << QStringList{"@F", "--", "-tc"} << "-tc: no such file or folder";
    QTest::newRow("nothing named") << QStringList{"-q"} << "-q: no file or folder named";
}

// XDG_DATA_HOME points into a fresh folder, so any attempt to save settings would create "/data"
// there.
void TestCommandLine::usageErrors()
{
    QFETCH(QStringList, args);
    QFETCH(QString, expected);
    const QString file = m_dir.filePath("usage.mov");
    // The previous row's copy is removed, so QFile::copy cannot fail on an existing file and each
    // row starts from an untouched movie.
    QFile::remove(file);
    QVERIFY(QFile::copy(m_movie, file));
    const QByteArray before = readAll(file);
    for (QString &a : args)
        a.replace("@F", file);
    // A usage error opens nothing for writing, the settings file included.
    QTemporaryDir home;
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_DATA_HOME", home.path() + "/data");
    p.setProcessEnvironment(env);
    p.start(programPath(), args);
    QVERIFY(p.waitForFinished(60000));
    const QString err = QString::fromUtf8(p.readAllStandardError());
    // A usage error exits 2 and writes exactly one line, starting with the program name, to
    // standard error and nothing to standard output.
    QCOMPARE(p.exitCode(), 2);
    QVERIFY2(err.startsWith("kestrana64: " + expected), qPrintable(err));
    QCOMPARE(err.count('\n'), 1);
    QVERIFY(p.readAllStandardOutput().isEmpty());
    QCOMPARE(readAll(file), before);
    QVERIFY(!QFileInfo::exists(home.path() + "/data"));
}

void TestCommandLine::helpAndVersion()
{
    for (const char *word : {"-h", "--help"}) {
        const ToolResult r = runTool(programPath(), {word});
        QCOMPARE(r.exitCode, 0);
        QVERIFY(r.err.isEmpty());
        const QString text = QString::fromUtf8(r.out);
        QVERIFY2(text.startsWith("Kestrana64 3.4.5\nUsage: kestrana64 FILE|FOLDER... [options]\n"), qPrintable(text));
        // One clean text: no line ends in a dangling separator.
        for (const QString &line : text.split('\n'))
            QVERIFY2(!line.endsWith(", ") && !line.endsWith(','), qPrintable(line));
    }
    // Whole words only: a file called A-H.mov is a file.
    const ToolResult v = runTool(programPath(), {"--version"});
    QCOMPARE(v.exitCode, 0);
    QCOMPARE(QString::fromUtf8(v.out), QStringLiteral("kestrana64 3.4.5\n"));
    // A-H.mov contains "-H" but not as a whole word, so it is taken as a file and changed, as the
    // "ok:" line shows.
    const QString ah = m_dir.filePath("A-H.mov");
    QFile::copy(m_movie, ah);
    const ToolResult r = runTool(programPath(), {ah, "-tc", "02:00:00:00"});
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(QString::fromUtf8(r.out), "ok: " + ah + "\ttc:\t02:00:00:00\treelname:\tA001\n");
}

// The forms and choices in the option table must appear in all three texts, and every option word
// the documents use must be known.
void TestCommandLine::documentsEveryOption()
{
    // The man page, --help and the manual describe the same options.
    const QString help = QString::fromUtf8(runTool(programPath(), {"--help"}).out);
    // Man pages write hyphens as "\-"; replacing them lets the same patterns match.
    const QString man = QString::fromUtf8(readAll(QStringLiteral(KESTRANA_SOURCE_DIR) + "/docs/kestrana64.1")).replace("\\-", "-");
    const QString manual = QString::fromUtf8(readAll(QStringLiteral(KESTRANA_SOURCE_DIR) + "/docs/manual.md"));
    QVERIFY(!man.isEmpty() && !manual.isEmpty());
    QStringList forms;
    for (const OptionRow &r : optionTable()) {
        QVERIFY2(!r.shortForm.isEmpty() && !r.longForm.isEmpty(), qPrintable(r.key));
        forms << r.shortForm << r.longForm;
        for (const QString &c : r.choices)
            if (r.kind == ValueKind::Choice)
                forms << c;
    }
    for (const QString &f : forms) {
        // Neither side may be a word character or "-". So "-tc" does not match inside "--tc", and
        // "--fps" does not match inside "--fps-x".
        const QRegularExpression word("(^|[^\\w-])" + QRegularExpression::escape(f) + "($|[^\\w-])");
        QVERIFY2(help.contains(word), qPrintable("--help lacks " + f));
        QVERIFY2(man.contains(word), qPrintable("the man page lacks " + f));
        QVERIFY2(manual.contains(word), qPrintable("the manual lacks " + f));
    }
    // And no option they describe is unknown to the program.
    const QRegularExpression optionWord("(?:^|[\\s`(\\[|,])(--?[a-z][a-z-]*)(?=$|[\\s`=\\],|)])");
    for (const QString &doc : {man, manual}) {
        const QString section = doc.mid(doc.indexOf("command line", 0, Qt::CaseInsensitive));
        auto it = optionWord.globalMatch(section);
        while (it.hasNext()) {
            const QString w = it.next().captured(1);
            // "--" is the end-of-options marker, not an option.
            QVERIFY2(optionNamed(w) || w == "--", qPrintable("documented but unknown: " + w));
        }
    }
}

// Without change options the program only reports: one tab-separated line per file and no byte
// written.
void TestCommandLine::reportsWithoutWriting()
{
    const QString d = m_dir.filePath("report");
    QDir().mkpath(d);
    const QString a = d + "/a.mov", b = d + "/b.mov", x = d + "/-x.mov";
    QFile::copy(m_movie, a);
    QFile::copy(m_movie, b);
    QFile::copy(m_movie, x);
    const QByteArray bytes = readAll(m_movie);
    ToolResult r = runTool(programPath(), {a, b});
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(QString::fromUtf8(r.out), a + "\ttc:\t01:00:00:00\treelname:\tA001\n" + b + "\ttc:\t01:00:00:00\treelname:\tA001\n");
    QVERIFY(r.err.isEmpty());
    // Options anywhere; a file named like an option after "--".
    const QString old = QDir::currentPath();
    QDir::setCurrent(d);
    // "--" turns "-x.mov" into a file. The relative name is reported by its full path, x.
    r = runTool(programPath(), {"--", "-x.mov"});
    const ToolResult quiet = runTool(programPath(), {"-q", "-x.mov", "a.mov"});
    // The working folder is restored before the comparisons, as a failing QCOMPARE returns at once
    // and would leave it changed.
    QDir::setCurrent(old);
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(QString::fromUtf8(r.out), x + "\ttc:\t01:00:00:00\treelname:\tA001\n");
    // The quiet run takes "-x.mov" as an option because no "--" comes first.
    QCOMPARE(quiet.exitCode, 2); // "-x.mov" before "--" is an option
    for (const QString &f : {a, b, x})
        QCOMPARE(readAll(f), bytes);
}

// By default a folder is searched with its subfolders. Each changed clip gets an "ok:" line, and
// the WAV line has no reelname.
void TestCommandLine::changesWholeCard()
{
    const QString c = card("CARD");
    ToolResult r = runTool(programPath(), {c, "-tc", "11:00:00:00"});
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(QString::fromUtf8(r.out), "ok: " + c + "/A001.mov\ttc:\t11:00:00:00\treelname:\tA001\n" + "ok: " + c +
                                           "/sub/A002.mov\ttc:\t11:00:00:00\treelname:\tA001\n" + "ok: " + c +
                                           "/sub/deeper/S001.wav\ttc:\t11:00:00:00\n");
    QVERIFY2(r.err.isEmpty(), r.err.constData());
    // Read back by another program.
    for (const QString &f : {c + "/A001.mov", c + "/sub/A002.mov"}) {
        // Reads both the container and the stream timecode tags; none may keep the old
        // 01:00:00:00.
        const ToolResult p = runTool("ffprobe", {"-v", "error", "-show_entries", "format_tags=timecode:stream_tags=timecode", "-of",
                                                 "default=nw=1:nk=1", f});
        QVERIFY2(p.out.contains("11:00:00:00") && !p.out.contains("01:00:00:00"), p.out.constData());
    }
    const QByteArray w = readAll(c + "/sub/deeper/S001.wav");
    // In a BWF bext chunk the time reference follows the 8-byte chunk header and 256 + 32 + 32 +
    // 10 + 8 bytes of text, hence 346. 11 h is 11 × 3600 × 48000 = 1900800000 samples; the
    // original extra sample is not kept.
    QCOMPARE(le64(w, w.indexOf("bext") + 346), uint64_t(11) * 3600 * 48000);

    // Without subfolders only the card's own clips; a reel on a WAV exits 3.
    r = runTool(programPath(), {c, "--subfolders", "off", "-reel", "B001"});
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(QString::fromUtf8(r.out), "ok: " + c + "/A001.mov\ttc:\t11:00:00:00\treelname:\tB001\n");
    r = runTool(programPath(), {c + "/sub/deeper/S001.wav", c + "/A001.mov", "-reel", "B002"});
    // A reel requested for a WAV exits 3 with one line naming the file and the reason.
    QCOMPARE(r.exitCode, 3);
    QCOMPARE(QString::fromUtf8(r.err), c + "/sub/deeper/S001.wav: the reel name \"B002\" was not written: a WAV file has no reel name field\n");
}

void TestCommandLine::generationRules_data()
{
    // Two folders of two clips each, every clip 1 s at 25 fps, starting 01:00:00:00.
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QStringList>("starts"); // in path order: f1/a, f1/b, f2/c, f2/d
    QTest::newRow("fixed") << QStringList{"-tc", "10:00:00:00"}
                           << QStringList{"10:00:00:00", "10:00:00:00", "10:00:00:00", "10:00:00:00"};
    // Each clip is 1 s, so the next starts 25 frames later at 10:00:01:00. The second folder
    // begins a new hour, 11:00:00:00.
    QTest::newRow("record run, new hour per folder")
        << QStringList{"--mode", "recrun", "-tc", "10:00:00:00"} << QStringList{"10:00:00:00", "10:00:01:00", "11:00:00:00", "11:00:01:00"};
    QTest::newRow("record run straight on") << QStringList{"--mode", "recrun", "-tc", "10:00:00:00", "--newhour", "off"}
                                            << QStringList{"10:00:00:00", "10:00:01:00", "10:00:02:00", "10:00:03:00"};
    // 01:00:00:00 less 10 s is 00:59:50:00 for every clip.
    QTest::newRow("offset back") << QStringList{"--mode=offset", "--tc=-00:00:10:00"}
                                 << QStringList{"00:59:50:00", "00:59:50:00", "00:59:50:00", "00:59:50:00"};
    QTest::newRow("offset on") << QStringList{"-mode", "offset", "-tc", "+00:01:00:00"}
                               << QStringList{"01:01:00:00", "01:01:00:00", "01:01:00:00", "01:01:00:00"};
    QTest::newRow("reel only keeps the start") << QStringList{"-reel", "R9"}
                                               << QStringList{"01:00:00:00", "01:00:00:00", "01:00:00:00", "01:00:00:00"};
}

void TestCommandLine::generationRules()
{
    QFETCH(QStringList, options);
    QFETCH(QStringList, starts);
    const QString root = m_dir.filePath("gen");
    QDir(root).removeRecursively();
    const QStringList clips{movie(root + "/f1", "a", "01:00:00:00", 1), movie(root + "/f1", "b", "01:00:00:00", 1),
                            movie(root + "/f2", "c", "01:00:00:00", 1), movie(root + "/f2", "d", "01:00:00:00", 1)};
    // f2 is named before f1, yet record run starts at f1/a: clips are processed in path order, not
    // argument order.
    const ToolResult r = runTool(programPath(), QStringList{root + "/f2", root + "/f1"} + options);
    QVERIFY2(r.exitCode == 0, r.err.constData());
    for (int i = 0; i < clips.size(); ++i) {
        // Only the video stream's timecode tag is read, one start per clip.
        const ToolResult p = runTool("ffprobe", {"-v", "error", "-show_entries", "stream_tags=timecode", "-select_streams", "v", "-of",
                                                 "default=nw=1:nk=1", clips[i]});
        QCOMPARE(QString::fromUtf8(p.out).trimmed(), starts[i]);
    }
}

void TestCommandLine::jsonReport()
{
    const QString f = m_dir.filePath("json.mov");
    QFile::copy(m_movie, f);
    const ToolResult r = runTool(programPath(), {f, "--json"});
    QCOMPARE(r.exitCode, 0);
    // With exceptions off, invalid JSON yields a discarded value instead of throwing, so the test
    // can print the raw output.
    const json doc = json::parse(r.out.constData(), nullptr, false);
    QVERIFY2(!doc.is_discarded(), r.out.constData());
    QCOMPARE(doc["status"].get<int>(), 0);
    const json &clip = doc["clips"][0];
    QCOMPARE(QString::fromStdString(clip["kind"]), QStringLiteral("QuickTime"));
    QCOMPARE(QString::fromStdString(clip["tc"]), QStringLiteral("01:00:00:00"));
    QCOMPARE(QString::fromStdString(clip["rate"]), QStringLiteral("25"));
    QVERIFY(clip["duration"].get<double>() > 0.3);
    QVERIFY(clip["startsAgree"].get<bool>());
    bool start = false, reel = false;
    for (const json &p : clip["places"]) {
        // The start must be held in a place whose "where" begins with "tmcd track", and the reel
        // in some place.
        start = start || (p["holds"] == "start" && p["value"] == "01:00:00:00" && QString::fromStdString(p["where"]).startsWith("tmcd track"));
        reel = reel || (p["holds"] == "reel" && p["value"] == "A001");
    }
    QVERIFY(start && reel);
    // As a script pipes it.
    if (haveProgram("python3")) {
        // The report is fed to python3 on standard input, as a pipe would be.
        const ToolResult py = runTool("python3", {"-m", "json.tool"}, 60000, r.out);
        QVERIFY(py.ok() && py.out.contains("01:00:00:00"));
    }
}

void TestCommandLine::jsonChange()
{
    const QString c = card("JSONCARD");
    const ToolResult r = runTool(programPath(), {"--json", c, "-tc", "12:00:00:00", "-reel", "Z1"});
    // Status 3 comes from the reel on the WAV. All three clips still report "changed", and only
    // the WAV has one notWritten entry.
    QCOMPARE(r.exitCode, 3);
    const json doc = json::parse(r.out.constData(), nullptr, false);
    QVERIFY2(!doc.is_discarded(), r.out.constData());
    QCOMPARE(doc["status"].get<int>(), 3);
    QCOMPARE(doc["clips"].size(), size_t(3));
    for (const json &clip : doc["clips"]) {
        QCOMPARE(QString::fromStdString(clip["outcome"]), QStringLiteral("changed"));
        const json &ch = clip["change"];
        QCOMPARE(QString::fromStdString(ch["after"]["tc"]), QStringLiteral("12:00:00:00"));
        const bool wav = clip["kind"] == "WAV";
        QCOMPARE(ch["notWritten"].size(), size_t(wav ? 1 : 0));
        if (wav) {
            // The time reference as bext holds it, before and after.
            QCOMPARE(QString::fromStdString(ch["before"]["places"][0]["value"]), QStringLiteral("172800001"));
            QCOMPARE(QString::fromStdString(ch["after"]["places"][0]["value"]), QString::number(uint64_t(12) * 3600 * 48000));
        } else {
            QCOMPARE(QString::fromStdString(ch["before"]["places"][0]["value"]), QStringLiteral("01:00:00:00"));
            QCOMPARE(QString::fromStdString(ch["after"]["places"][0]["value"]), QStringLiteral("12:00:00:00"));
            QVERIFY(ch["after"]["startsAgree"].get<bool>());
        }
    }
}

void TestCommandLine::vanishedFileDoesNotStopTheRun()
{
    // The second clip is one our reader leaves to the probe; the probe
    // deletes the first clip before it is changed.
    const QString d = m_dir.filePath("vanish");
    QDir().mkpath(d);
    const QString first = d + "/a.mov", second = d + "/b.qtm";
    QFile::copy(m_movie, first);
    QFile::copy(m_movie, second);
    const QString probe = d + "/probe.sh";
    // The script deletes the first clip, then runs the real ffprobe with the same arguments.
    writeAll(probe, "#!/bin/sh\nrm -f '" + first.toUtf8() + "'\nexec ffprobe \"$@\"\n");
    QFile::setPermissions(probe, QFile::permissions(probe) | QFileDevice::ExeOwner);
    Prefs p;
    p.loadprefs();
    const QString was = p.str("FFprobe");
    // The probe is switched through the saved settings the program reads. It is switched back
    // before any comparison, as a failing one returns at once and would leave the script set.
    p.setStr("FFprobe", probe);
    p.saveprefs();
    const ToolResult r = runTool(programPath(), {first, second, "-tc", "05:00:00:00"});
    p.setStr("FFprobe", was);
    p.saveprefs();
    // The vanished file exits 1 with one error line, and the second clip is still changed.
    QCOMPARE(r.exitCode, 1);
    QCOMPARE(QString::fromUtf8(r.err), "error, could not change: " + first + ": the file is gone\n");
    QCOMPARE(QString::fromUtf8(r.out), "ok: " + second + "\ttc:\t05:00:00:00\treelname:\tA001\n");
}

// Runs as nobody with no groups on a card it can read but not write. Every clip must fail with its
// reason, exit 1, and keep its bytes.
void TestCommandLine::readOnlyCardAsUnprivilegedUser()
{
    if (!haveProgram("setpriv"))
        QSKIP("setpriv is needed to run as an unprivileged user");
    QTemporaryDir dir;
    // Owner rwx, group and others r-x: nobody can enter and read but not write.
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                          QFileDevice::ReadOther | QFileDevice::ExeOther | QFileDevice::ReadGroup | QFileDevice::ExeGroup);
    const QString c = dir.path() + "/RO";
    QDir().mkpath(c + "/sub");
    QFile::copy(m_movie, c + "/A.mov");
    QFile::copy(m_movie, c + "/sub/B.mov");
    const QByteArray bytes = readAll(m_movie);
    const QString home = dir.path() + "/home";
    QDir().mkpath(home);
    // Others may write here, so the unprivileged run can keep its settings.
    QFile::setPermissions(home, QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther | QFileDevice::ReadOwner |
                                    QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_DATA_HOME", home);
    p.setProcessEnvironment(env);
    p.start("setpriv", {"--reuid=nobody", "--regid=nogroup", "--clear-groups", programPath(), c, "-tc", "03:00:00:00"});
    QVERIFY(p.waitForFinished(120000));
    const QString err = QString::fromUtf8(p.readAllStandardError());
    // Tells a program that cannot be started at all apart from the expected per-clip failures.
    if (err.contains("Permission denied") && !err.contains("could not change"))
        QFAIL(qPrintable("the unprivileged user cannot run the program: " + err));
    QCOMPARE(p.exitCode(), 1);
    // Each clip is named with its reason, and the run went on to the second.
    QVERIFY2(err.contains("error, could not change: " + c + "/A.mov: ") && err.contains("error, could not change: " + c + "/sub/B.mov: "),
             qPrintable(err));
    QCOMPARE(readAll(c + "/A.mov"), bytes);
    QCOMPARE(readAll(c + "/sub/B.mov"), bytes);
}

// The past time carries milliseconds, so keeping it means restoring it exactly. Without
// --keep-mtime both the movie and the WAV must get a new time.
void TestCommandLine::keepModificationTime()
{
    const QDateTime past = QDateTime::fromString("2021-03-04T09:20:30.123Z", Qt::ISODateWithMs);
    for (const bool keep : {true, false}) {
        const QString c = card(keep ? "KEEP" : "UPDATE");
        const QStringList files{c + "/A001.mov", c + "/sub/deeper/S001.wav"};
        for (const QString &f : files) {
            QFile file(f);
            QVERIFY(file.open(QIODevice::ReadWrite) && file.setFileTime(past, QFileDevice::FileModificationTime));
        }
        QStringList args{files[0], files[1], "-tc", "04:00:00:00"};
        if (keep)
            args << "--keep-mtime";
        const ToolResult r = runTool(programPath(), args);
        QCOMPARE(r.exitCode, 0);
        for (const QString &f : files)
            QCOMPARE(QFileInfo(f).lastModified() == past, keep);
    }
}

void TestCommandLine::check()
{
    // A fresh movie: every reader that is installed reads the same start and reel.
    const QString f = m_dir.filePath("check.mov");
    QFile::copy(m_movie, f);
    ToolResult r = runTool(programPath(), {"--check", f});
    QVERIFY2(r.exitCode == 0, r.out.constData());
    QVERIFY2(r.out.startsWith((f + ": all readers agree\n").toUtf8()), r.out.constData());
    QVERIFY2(r.out.contains("ffprobe\t") && r.out.contains("01:00:00:00"), r.out.constData());

    // A DNG sequence: exiftool prints the frames after a "." and still agrees.
    if (haveProgram("convert") && haveProgram("exiftool")) {
        const QString seq = m_dir.filePath("dngcheck");
        QDir().mkpath(seq);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(makeExiftoolDng(seq + QString("/f_%1.dng").arg(i), false, dngTagArgs("01:00:00:0" + QString::number(i), "25", "A001")),
                     QString());
        r = runTool(programPath(), {"--check", seq});
        QVERIFY2(r.exitCode == 0 && r.out.contains("exiftool\tEXIF:TimeCodes"), r.out.constData());
    } else {
        qWarning("SKIP: the DNG check needs convert and exiftool");
    }

    // MXF starts off a whole second: exiftool prints them rounded to the
    // second, and its numbers still agree to the frame, drop frame included.
    if (haveProgram("ffmpeg") && haveProgram("exiftool")) {
        struct Case { const char *rate; const char *label; };
        // 30000/1001 is the drop-frame rate, marked by ";" in its label. The part before "/" names
        // the file: check_25.mxf and check_30000.mxf.
        for (const Case c : {Case{"25", "10:00:07:13"}, Case{"30000/1001", "10:00:07;13"}}) {
            const QString m = m_dir.filePath(QString("check_%1.mxf").arg(QString(c.rate).section('/', 0, 0)));
            const ToolResult made = runTool("ffmpeg", {"-v", "error", "-y", "-f", "lavfi", "-i", QString("testsrc=size=64x64:rate=%1").arg(c.rate), "-t",
                                                       "1", "-timecode", c.label, "-c:v", "mpeg2video", m});
            QVERIFY2(made.exitCode == 0, made.err.constData());
            r = runTool(programPath(), {"--check", m});
            QVERIFY2(r.exitCode == 0 && r.out.startsWith((m + ": all readers agree\n").toUtf8()), r.out.constData());
            QVERIFY2(r.out.contains("exiftool\tMXF:StartTimecode") && r.out.contains(c.label), r.out.constData());
        }
    } else {
        qWarning("SKIP: the MXF check needs ffmpeg and exiftool");
    }

    // A recording whose iXML says another start than its bext.
    const QString w = m_dir.filePath("split.wav");
    // bext says 172800001 samples, about 01:00:00:00 at 48 kHz. iXML says 86400001, about
    // 00:30:00:00, so the readers disagree and the run exits 1.
    writeAll(w, buildWav({{"fmt ", wavFmt(1, 48000, 16)}, {"bext", wavBext("take", 172800001)}, {"iXML", wavIxml(86400001)},
                          {"data", QByteArray(960, '\0')}}));
    r = runTool(programPath(), {"--check", "--json", w});
    QCOMPARE(r.exitCode, 1);
    const json doc = json::parse(r.out.constData(), nullptr, false);
    QVERIFY2(!doc.is_discarded(), r.out.constData());
    const json &clip = doc["clips"][0];
    QCOMPARE(QString::fromStdString(clip["outcome"]), QStringLiteral("disagree"));
    QVERIFY(!clip["startsAgree"].get<bool>());
    QStringList where;
    for (const json &p : clip["places"])
        where << QString::fromStdString(p["where"]) + "=" + QString::fromStdString(p.value("value", ""));
    QVERIFY2(where.contains("bext TimeReference=172800001") && where.contains("iXML TIMESTAMP_SAMPLES_SINCE_MIDNIGHT=86400001"),
             qPrintable(where.join(", ")));
}

QTEST_GUILESS_MAIN(TestCommandLine)
#include "test_commandline.moc"
