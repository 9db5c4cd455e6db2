// Attribute sidecars: the exact file written, which sidecar a clip finds, and
// the batch buttons with their messages.
#include "batch/rowcells.h"
#include "jobs/attributes.h"
#include "clips/sidecar.h"
#include "testclips.h"
#include "testsupport.h"
#include "wavfixture.h"

#include <QtTest>

using namespace k64;
using namespace k64::test;

// Every slot shares one temporary folder and one ScriptedUi. The ScriptedUi keeps its infos,
// warnings and refresh count across slots, so slots clear warnings or compare against a saved
// count before they check them.
class TestSidecar : public QObject {
    Q_OBJECT

private:
    // Root for folder(); each slot works in its own named subfolder of it.
    QTemporaryDir m_dir;
    ScriptedUi m_ui{QStringLiteral("Linux")};

    // mkpath also succeeds when the folder already exists, so calling this again with the same
    // name returns the same path, which has no trailing slash.
    QString folder(const QString &name)
    {
        const QString p = m_dir.path() + "/" + name;
        QDir().mkpath(p);
        return p;
    }

private slots:
    void fileForm_data();
    void fileForm();
    void roundTrip();
    void candidates_data();
    void candidates();
    void candidatesThroughLink();
    void applyRules_data();
    void applyRules();
    void wavFallbackAtItsRate();
    void readWavRoundTrip();
    void movieAndWavShareName();
    void loadCountsFailures();
    void saveRefusedWhileAnalysing();
    void saveFailureDoesNotStopOthers();
};

void TestSidecar::fileForm_data()
{
    QTest::addColumn<bool>("wave");
    QTest::addColumn<QString>("reel");
    QTest::addColumn<QByteArray>("expected");

    // The expected bytes are exact: members in the order tc, reelname, originalmodtime,
    // originalcreationtime, separated by ", ", with no trailing newline.
    QTest::newRow("movie") << false << "A001"
                           << QByteArray(R"({"tc": "01:00:00:00", "reelname": "A001", "originalmodtime": "14:03:22:00", "originalcreationtime": "13:58:10:00"})");
    QTest::newRow("escapes") << false << QString::fromUtf8("Café \"東\" \\ 😀\x7f")
                             << QByteArray(R"({"tc": "01:00:00:00", "reelname": "Caf\u00e9 \"\u6771\" \\ \ud83d\ude00\u007f", "originalmodtime": "14:03:22:00", "originalcreationtime": "13:58:10:00"})");
    // A WAV adds sam, fps and samorigin. 172800000 is one hour at 48000 samples per second,
    // matching the 01:00:00:00 start.
    QTest::newRow("wav") << true << ""
                         << QByteArray(R"({"tc": "01:00:00:00", "reelname": "", "originalmodtime": "14:03:22:00", "originalcreationtime": "13:58:10:00", "sam": 172800000, "fps": "25", "samorigin": 0})");
}

void TestSidecar::fileForm()
{
    QFETCH(bool, wave);
    QFETCH(QString, reel);
    QFETCH(QByteArray, expected);
    const QString dir = folder("form");
    // Holding either kind as a ClipRecord lets both rows run the same save steps.
    std::unique_ptr<ClipRecord> c;
    if (wave) {
        auto w = std::make_unique<FakeWav>(m_ui, dir + "/A001.wav");
        w->wav().sam = 172800000;
        c = std::move(w);
    } else {
        c = std::make_unique<FakeClip>(m_ui, dir + "/A001.MOV");
    }
    // When the record has no rate, the start label is set against an empty rate string.
    c->info.setStartLabel(c->info.rate.value_or(QString()), QStringLiteral("01:00:00:00"));
    c->info.reel = reel;
    c->info.modTime = QStringLiteral("14:03:22:00");
    c->info.creationTime = QStringLiteral("13:58:10:00");
    c->saveattributes();
    // The sidecar is the clip's path with its extension replaced by .att.
    QCOMPARE(c->sidecarPath(), dir + "/A001.att");
    QCOMPARE(readAll(dir + "/A001.att"), expected);
    // No temporary file is left beside it.
    QCOMPARE(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList{"A001.att"});
    // Removing it leaves the folder empty for the next row.
    QFile::remove(dir + "/A001.att");
}

void TestSidecar::roundTrip()
{
    const QString dir = folder("round");
    FakeWav w(m_ui, dir + "/S1.wav");
    w.info.rate = QStringLiteral("29.97d");
    w.info.setStartLabel(*w.info.rate, QStringLiteral("10:00:00;00"));
    w.info.reel = QString::fromUtf8("Rolle Ä");
    w.wav().sam = 1234567;
    w.info.modTime = QStringLiteral("01:02:03:00");
    w.info.creationTime = QStringLiteral("04:05:06:00");
    w.saveattributes();

    // A new record on the same path reads the saved sidecar back through loadattributes.
    FakeWav back(m_ui, dir + "/S1.wav");
    QVERIFY(back.loadattributes());
    QCOMPARE(back.info.startLabel(), w.info.startLabel());
    QCOMPARE(back.info.reel, w.info.reel);
    QCOMPARE(back.info.rate, w.info.rate);
    QCOMPARE(back.wav().sam, w.wav().sam);
    QCOMPARE(back.info.modTime, w.info.modTime);
    QCOMPARE(back.info.creationTime, w.info.creationTime);
    // Only the six members: the shifted times and everything else stay the record's own.
    QCOMPARE(back.modtime, QStringLiteral("12:00:00:00"));
}

void TestSidecar::candidates_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("clip");
    QTest::addColumn<QStringList>("expected");

    // A sidecar matches when its name without .att is a prefix of the clip's base name, and
    // matches are listed shortest first.
    QTest::newRow("own sidecar") << QStringList{"A001.att", "B001.att"} << "A001.mov" << QStringList{"A001.att"};
    // For names of equal length, '.' sorts before '_', so A001.att comes before A001_C002.att.
    QTest::newRow("shorter name first: '.' before '_'") << QStringList{"A001_C002.att", "A001.att"} << "A001_C002.mov"
                                                        << QStringList{"A001.att", "A001_C002.att"};
    QTest::newRow("serves a longer name") << QStringList{"A001.att"} << "A001_new.mov" << QStringList{"A001.att"};
    // ".att" has an empty prefix, so it matches every clip and is listed first.
    QTest::newRow("bare .att serves every clip") << QStringList{".att", "A001.att"} << "A001.mov" << QStringList{".att", "A001.att"};
    // Matching is case-sensitive in both the name and the extension.
    QTest::newRow("case counts") << QStringList{"a001.att", "A001.ATT"} << "A001.mov" << QStringList{};
    QTest::newRow("none") << QStringList{"A002.att", "A001.mov"} << "A001.mov" << QStringList{};
}

void TestSidecar::candidates()
{
    QFETCH(QStringList, files);
    QFETCH(QString, clip);
    QFETCH(QStringList, expected);
    QTemporaryDir tmp;
    // "{}" is a valid empty object, so loading succeeds whenever at least one candidate exists.
    for (const QString &f : files)
        writeAll(tmp.path() + "/" + f, "{}");
    FakeClip c(m_ui, tmp.path() + "/" + clip);
    QStringList names;
    for (const QString &p : sidecarCandidates(c.fullpath, c.basename))
        names << QFileInfo(p).fileName();
    QCOMPARE(names, expected);
    QCOMPARE(c.loadattributes(), !expected.isEmpty());
}

void TestSidecar::candidatesThroughLink()
{
    // A clip reached through a link finds the sidecars beside its real file.
    const QString real = folder("real"), links = folder("links");
    writeAll(real + "/A001.mov", "");
    // The folder of the link holds a sidecar with a different start; getting 05:00:00:00 shows the
    // search ran beside the real file.
    writeAll(real + "/A001.att", R"({"tc": "05:00:00:00"})");
    writeAll(links + "/A001.att", R"({"tc": "06:00:00:00"})");
    QVERIFY(QFile::link(real + "/A001.mov", links + "/A001.mov"));
    FakeClip c(m_ui, links + "/A001.mov");
    QVERIFY(c.loadattributes());
    QCOMPARE(shownStart(c.info), QStringLiteral("05:00:00:00"));
}

void TestSidecar::applyRules_data()
{
    QTest::addColumn<bool>("wave");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("tc");
    QTest::addColumn<QString>("reel");
    QTest::addColumn<qint64>("sam");

    // Only known members are applied; fullpath and newTC change nothing. A sam of -1 marks a
    // movie, which has no sample position.
    QTest::newRow("other members ignored") << false << QByteArray(R"({"fullpath": "/etc/passwd", "tc": "02:00:00:00", "newTC": "x"})")
                                           << true << "02:00:00:00" << "R0" << qint64(-1);
    QTest::newRow("empty object") << false << QByteArray("{}") << true << "01:00:00:00" << "R0" << qint64(-1);
    // Truncated JSON fails and leaves the start and reel as they were.
    QTest::newRow("not JSON") << false << QByteArray(R"({"tc": "02:00:00:00",)") << false << "01:00:00:00" << "R0" << qint64(-1);
    QTest::newRow("not an object") << false << QByteArray(R"(["tc", "02:00:00:00"])") << false << "01:00:00:00" << "R0" << qint64(-1);
    // A reelname of the wrong type fails the load. The tc read before it stays applied, while the
    // fps after it is not, so the rate stays 25.
    QTest::newRow("earlier members stay applied") << false << QByteArray(R"({"tc": "02:00:00:00", "reelname": 5, "fps": "50"})")
                                                  << false << "02:00:00:00" << "R0" << qint64(-1);
    QTest::newRow("wav keeps a stored position") << true << QByteArray(R"({"tc": "02:00:00:00", "sam": 99})") << true << "02:00:00:00" << "" << qint64(99);
    // With no sam stored, the position comes from tc at 48000 Hz: 3600 s × 48000 = 172800000.
    QTest::newRow("wav position from tc") << true << QByteArray(R"({"tc": "01:00:00:00"})") << true << "01:00:00:00" << "" << qint64(172800000);
    // At 29.97 fps, 01:00:00:00 is 108000 frames, or 3603.6 s, and 3603.6 × 48000 = 172972800.
    QTest::newRow("wav position from tc at the saved rate") << true << QByteArray(R"({"tc": "01:00:00:00", "fps": "29.97"})")
                                                            << true << "01:00:00:00" << "" << qint64(172972800);
    // Versions before "samorigin" gave a file without a time reference the
    // position 1 for midnight; any other "sam" is the file's own, kept.
    QTest::newRow("wav: older midnight") << true << QByteArray(R"({"tc": "00:00:00:00", "sam": 1})") << true << "00:00:00:00" << ""
                                         << qint64(0);
    // With samorigin 0 a sam of 1 is taken as it stands.
    QTest::newRow("wav: sample 1 counted from 0") << true << QByteArray(R"({"tc": "00:00:00:00", "sam": 1, "samorigin": 0})") << true
                                                  << "00:00:00:00" << "" << qint64(1);
    QTest::newRow("wav: older file's own reference") << true << QByteArray(R"({"tc": "01:00:00:00", "sam": 172800001})") << true
                                                     << "01:00:00:00" << "" << qint64(172800001);
    // NA has no position, so the load fails and sam keeps its starting 7.
    QTest::newRow("wav: no position for NA") << true << QByteArray(R"({"tc": "NA"})") << false << "NA" << "" << qint64(7);
    // A fractional or a negative sam is refused, and both sam and tc keep their values.
    QTest::newRow("wav: position not a whole number") << true << QByteArray(R"({"sam": 1.5})") << false << "01:00:00:00" << "" << qint64(7);
    QTest::newRow("wav: negative position") << true << QByteArray(R"({"sam": -1})") << false << "01:00:00:00" << "" << qint64(7);
    // A movie skips sam entirely, even one of the wrong type.
    QTest::newRow("movie ignores sam") << false << QByteArray(R"({"sam": "x"})") << true << "01:00:00:00" << "R0" << qint64(-1);
}

void TestSidecar::applyRules()
{
    QFETCH(bool, wave);
    QFETCH(QByteArray, text);
    QFETCH(bool, ok);
    QFETCH(QString, tc);
    QFETCH(QString, reel);
    QFETCH(qint64, sam);
    std::unique_ptr<ClipRecord> c;
    if (wave) {
        // The paths need not exist, because applySidecar works only on the given text.
        auto w = std::make_unique<FakeWav>(m_ui, "/v/SND/A/S1.wav");
        // A starting sam of 7 shows whether a row changed the position.
        w->wav().sam = 7;
        c = std::move(w);
    } else {
        c = std::make_unique<FakeClip>(m_ui, "/v/CARD/A/A001.mov");
        c->info.reel = QStringLiteral("R0");
    }
    c->info.setStartLabel(c->info.rate.value_or(QString()), QStringLiteral("01:00:00:00"));
    QString why;
    QCOMPARE(applySidecar(*c, text, &why), ok);
    // why is filled exactly when the load fails.
    QCOMPARE(why.isEmpty(), ok);
    QCOMPARE(shownStart(c->info), tc);
    QCOMPARE(shownReel(c->info), reel);
    // The cast tells a WAV from a movie; a movie counts as -1, as in the data rows.
    const auto *w = dynamic_cast<const Waveparser *>(c.get());
    QCOMPARE(w ? qint64(w->wav().sam) : qint64(-1), sam);
    // Only the row that saves "29.97" changes the rate shown; every other row keeps 25.
    QCOMPARE(shownRate(*c), QString::fromLatin1(text.contains("29.97") ? "29.97" : "25"));
}

void TestSidecar::wavFallbackAtItsRate()
{
    // The record runs at 96000 Hz, and the derived position uses that rate: 3600 × 96000 =
    // 345,600,000.
    FakeWav w(m_ui, "/v/SND/A/S1.wav", 96000);
    QVERIFY(applySidecar(w, R"({"tc": "01:00:00:00", "fps": "25"})"));
    QCOMPARE(w.wav().sam, qint64(3600) * 96000);
}

void TestSidecar::readWavRoundTrip()
{
    // A WAV record read from its file saves what it read, and a second clip
    // whose name begins with the first one's takes it.
    const QString dir = folder("readwav");
    // The bext time reference of 172800000 at 48000 Hz is 01:00:00:00.
    const QByteArray file = buildWav({{"fmt ", wavFmt(1, 48000, 16)}, {"bext", wavBext("", 172800000)}, {"data", QByteArray(9600, '\0')}});
    writeAll(dir + "/T1.wav", file);
    writeAll(dir + "/T1_b.wav", file);
    Waveparser first(m_ui, dir + "/T1.wav");
    first.saveattributes();
    const QByteArray written = readAll(dir + "/T1.att");
    // originalmodtime comes from the file on disk, so only the text before and after it is
    // checked.
    QVERIFY2(written.startsWith("{\"tc\": \"01:00:00:00\", \"reelname\": \"\", \"originalmodtime\": \""), written.constData());
    QVERIFY2(written.endsWith("\", \"sam\": 172800000, \"fps\": \"25\", \"samorigin\": 0}"), written.constData());

    Waveparser second(m_ui, dir + "/T1_b.wav");
    // Midnight and sam 1 are set first so the load visibly replaces them.
    second.wav().sam = 1;
    second.info.setStartLabel(second.info.rate.value_or(QString()), QStringLiteral("00:00:00:00"));
    // T1.att is found because T1_b begins with T1.
    QVERIFY(second.loadattributes());
    QCOMPARE(second.wav().sam, qint64(172800000));
    QCOMPARE(shownStart(second.info), QStringLiteral("01:00:00:00"));
}

void TestSidecar::movieAndWavShareName()
{
    const QString dir = folder("shared");
    FakeBatch b;
    // The WAV comes first in the batch; the movie's sidecar still wins.
    auto &w = b.add<FakeWav>(m_ui, dir + "/A001.wav");
    w.info.setStartLabel(w.info.rate.value_or(QString()), QStringLiteral("09:00:00:00"));
    w.wav().sam = 5;
    auto &m = b.add<FakeClip>(m_ui, dir + "/A001.mov");
    m.info.setStartLabel(m.info.rate.value_or(QString()), QStringLiteral("01:00:00:00"));
    m.info.reel = QStringLiteral("A001");
    // A batch save writes one sidecar per name. It carries the movie's values and no sam.
    saveatt(b.list(), m_ui);
    QCOMPARE(m_ui.infos.last(), QStringLiteral("Saving attributes done"));
    const QByteArray written = readAll(dir + "/A001.att");
    QVERIFY(written.startsWith(R"({"tc": "01:00:00:00", "reelname": "A001")"));
    QVERIFY(!written.contains("sam"));

    m_ui.warnings.clear();
    // Loading gives the WAV the movie's start and reel, and derives its position from 01:00:00:00
    // because the file stores no sam.
    loadatt(b.list(), m_ui);
    QVERIFY(m_ui.warnings.isEmpty());
    QCOMPARE(shownStart(w.info), QStringLiteral("01:00:00:00"));
    QCOMPARE(shownReel(w.info), QStringLiteral("A001"));
    QCOMPARE(w.wav().sam, qint64(172800000));

    // A WAV sidecar written earlier is kept.
    FakeBatch alone;
    auto &w2 = alone.add<FakeWav>(m_ui, dir + "/B001.wav");
    writeAll(dir + "/B001.att", R"({"tc": "03:00:00:00"})");
    // A batch save does not overwrite a WAV sidecar that already exists.
    saveatt(alone.list(), m_ui);
    QCOMPARE(readAll(dir + "/B001.att"), QByteArray(R"({"tc": "03:00:00:00"})"));
    w2.saveattributes(); // on its own it replaces
    QVERIFY(readAll(dir + "/B001.att").contains(R"("sam": 0)"));
}

void TestSidecar::loadCountsFailures()
{
    const QString dir = folder("load");
    writeAll(dir + "/A001.att", R"({"tc": "01:00:00:00", "reelname": "RA"})");
    writeAll(dir + "/C001.att", R"({"tc": "03:00:00:00", "reelname": "RC"})");
    // D001's sidecar is truncated JSON and B001 has none, so two of the four clips fail.
    writeAll(dir + "/D001.att", R"({"tc": )");
    FakeBatch b;
    for (const char *n : {"A001.mov", "B001.mov", "C001.mov", "D001.mov"})
        b.add<FakeClip>(m_ui, dir + "/" + n);
    b.owned[2]->processed = false; // loading does not wait for analysis
    m_ui.warnings.clear();
    const int refreshes = m_ui.refreshes;
    loadatt(b.list(), m_ui);
    // One refresh covers the whole batch.
    QCOMPARE(m_ui.refreshes, refreshes + 1);
    QCOMPARE(m_ui.warnings, QStringList{"Warning: Failed to load .att file for 2 items"});
    QCOMPARE(shownReel(b.owned[0]->info), QStringLiteral("RA"));
    // A clip with no sidecar shows NA as its reel.
    QCOMPARE(shownReel(b.owned[1]->info), QStringLiteral("NA"));
    QCOMPARE(shownReel(b.owned[2]->info), QStringLiteral("RC"));
}

void TestSidecar::saveRefusedWhileAnalysing()
{
    const QString dir = folder("busy");
    FakeBatch b;
    b.add<FakeClip>(m_ui, dir + "/A001.mov");
    // One clip still being analysed blocks the whole save, so nothing is written.
    b.add<FakeClip>(m_ui, dir + "/A002.mov").processed = false;
    m_ui.warnings.clear();
    saveatt(b.list(), m_ui);
    QCOMPARE(m_ui.warnings, QStringList{"Warning: Not all clips are analyzed yet, please wait a bit."});
    QVERIFY(QDir(dir).isEmpty());
}

void TestSidecar::saveFailureDoesNotStopOthers()
{
    const QString dir = folder("fail");
    // A folder named A001.att makes writing that sidecar fail.
    QDir().mkpath(dir + "/A001.att"); // a folder where the sidecar should go
    FakeBatch b;
    b.add<FakeClip>(m_ui, dir + "/A001.mov");
    b.add<FakeClip>(m_ui, dir + "/A002.mov");
    // The parent folder of this WAV does not exist, so its sidecar cannot be written.
    b.add<FakeWav>(m_ui, dir + "/missing/S1.wav");
    m_ui.warnings.clear();
    saveatt(b.list(), m_ui);
    // The failures do not stop A002's sidecar from being written.
    QVERIFY(QFileInfo(dir + "/A002.att").isFile());
    QVERIFY(QFileInfo(dir + "/A001.att").isDir());
    QCOMPARE(m_ui.warnings.size(), 1);
    const QString msg = m_ui.warnings.first();
    // One warning collects every failed item, each with its clip path, the sidecar it could not
    // write and a reason after the colon.
    QVERIFY2(msg.startsWith("Warning: Failed to save .att file for 2 items:\n"), qPrintable(msg));
    QVERIFY2(msg.contains(dir + "/A001.mov: cannot write " + dir + "/A001.att: "), qPrintable(msg));
    QVERIFY2(msg.contains(dir + "/missing/S1.wav: cannot write " + dir + "/missing/S1.att: "), qPrintable(msg));
    // When any item failed, the last info does not report the save as done.
    QVERIFY(!m_ui.infos.last().contains("done"));
}

QTEST_GUILESS_MAIN(TestSidecar)
#include "test_sidecar.moc"
