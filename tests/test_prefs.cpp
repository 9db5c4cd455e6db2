// The settings file: first start, resets, what survives a version change, the
// exact file form, and hand-edited files that must never break the program.
#include "prefs/prefs.h"
#include "testsupport.h"

#include <QtTest>

using namespace k64;

class TestPrefs : public QObject {
    Q_OBJECT
private slots:
    void init();
    void firstStartWritesDefaults();
    void fileForm();
    void versionChangeKeepsValidTools_data();
    void versionChangeKeepsValidTools();
    void invalidFilesReset_data();
    void invalidFilesReset();
    void wrongKindsReadAsDefaults();
    void keepsUnknownKeysAndOrder();
    void platformDefaults();

private:
    void writePrefs(const QByteArray &text);
    QString folder() const { return m_home + "/Kestrana"; }
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_home;
};

void TestPrefs::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_home = test::isolateSettings(*m_dir);
}

void TestPrefs::writePrefs(const QByteArray &text)
{
    QDir().mkpath(folder());
    test::writeAll(folder() + "/preferences.json", text);
}

void TestPrefs::firstStartWritesDefaults()
{
    QVERIFY(!QFileInfo::exists(folder()));
    Prefs p;
    p.loadprefs();
    const QByteArray text = test::readAll(folder() + "/preferences.json");
    const Json j = Json::parse(text.toStdString());
    QCOMPARE(j.begin().key(), std::string("version"));
    QCOMPARE(j["version"].get<std::string>(), std::string("3.4.5"));
    QVERIFY(!j.contains("prefpath"));
    const Json &d = Prefs::defaults("Linux");
    QCOMPARE(j.size(), d.size());
    auto a = j.begin();
    for (auto b = d.begin(); b != d.end(); ++a, ++b) {
        QCOMPARE(a.key(), b.key());
        QCOMPARE(a.value(), b.value());
    }
    QCOMPARE(p.str("prefpath"), folder());
    QCOMPARE(p.str("FFmpeg"), QString("ffmpeg"));
    QCOMPARE(p.patchlist().size(), 17);
    QCOMPARE(p.number("secs"), 0.0);
    QCOMPARE(p.integer("samples"), int64_t(1));
    // A second save (as at close) now records prefpath.
    p.saveprefs();
    QVERIFY(test::readAll(folder() + "/preferences.json").contains("\"prefpath\""));
}

void TestPrefs::fileForm()
{
    Prefs p;
    p.loadprefs();
    p.setStr("reelname", QString::fromUtf8("Café ✓ 😀"));
    p.set("mainPos", Json::array({10, 20, 753, 1429}));
    p.saveprefs();
    const QString text = QString::fromUtf8(test::readAll(folder() + "/preferences.json"));
    QVERIFY(text.startsWith("{\n    \"version\": \"3.4.5\",\n"));
    QVERIFY(text.contains("\n    \"columnwidth\": [],\n"));
    QVERIFY(text.contains("\n    \"mainPos\": [\n        10,\n        20,\n        753,\n        1429\n    ],\n"));
    QVERIFY(text.contains("\"reelname\": \"Caf\\u00e9 \\u2713 \\ud83d\\ude00\""));
    QVERIFY(text.contains("\"secs\": 0.0,"));
    QVERIFY(text.contains("\"patchlist\": [\n        true,\n"));
    for (QChar c : text)
        QVERIFY(c.unicode() < 128);
    QVERIFY(text.endsWith("}"));
}

void TestPrefs::versionChangeKeepsValidTools_data()
{
    QTest::addColumn<bool>("probeExists");
    QTest::newRow("both tools exist") << true;
    QTest::newRow("ffprobe gone") << false;
}

void TestPrefs::versionChangeKeepsValidTools()
{
    QFETCH(bool, probeExists);
    const QString ff = m_dir->path() + "/myffmpeg";
    const QString fp = m_dir->path() + "/myffprobe";
    test::writeAll(ff, "x");
    if (probeExists)
        test::writeAll(fp, "x");
    Json old = Json::object();
    old["version"] = "3.4.4";
    old["FFmpeg"] = ff.toStdString();
    old["FFprobe"] = fp.toStdString();
    old["exiftool"] = "/opt/exiftool";
    old["reelname"] = "OLD";
    old["myOwnKey"] = 7;
    writePrefs(QByteArray::fromStdString(old.dump()));
    Prefs p;
    p.loadprefs();
    QCOMPARE(p.str("version"), QString("3.4.5"));
    QCOMPARE(p.str("reelname"), QString("MyReelName"));
    QCOMPARE(p.integer("myOwnKey"), int64_t(7));
    if (probeExists) {
        QCOMPARE(p.str("FFmpeg"), ff);
        QCOMPARE(p.str("FFprobe"), fp);
        QCOMPARE(p.str("exiftool"), QString("/opt/exiftool"));
    } else {
        QCOMPARE(p.str("FFmpeg"), QString("ffmpeg"));
        QCOMPARE(p.str("FFprobe"), QString("ffprobe"));
        QCOMPARE(p.str("exiftool"), QString("exiftool"));
    }
    // The reset was written at once.
    QVERIFY(test::readAll(folder() + "/preferences.json").contains("\"version\": \"3.4.5\""));
}

void TestPrefs::invalidFilesReset_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("not json") << QByteArray("{ this is not json");
    QTest::newRow("a list") << QByteArray("[1, 2, 3]");
    QTest::newRow("a string") << QByteArray("\"3.4.5\"");
    QTest::newRow("empty") << QByteArray("");
    QTest::newRow("no version") << QByteArray("{\"reelname\": \"X\"}");
    QTest::newRow("version of wrong kind") << QByteArray("{\"version\": 345, \"reelname\": \"X\"}");
    QTest::newRow("invalid utf-8") << QByteArray("{\"version\": \"3.4.5\", \"reelname\": \"\xff\xfe\"}");
}

void TestPrefs::invalidFilesReset()
{
    QFETCH(QByteArray, text);
    writePrefs(text);
    Prefs p;
    p.loadprefs();
    QCOMPARE(p.str("version"), QString("3.4.5"));
    QCOMPARE(p.str("reelname"), QString("MyReelName"));
    const Json j = Json::parse(test::readAll(folder() + "/preferences.json").toStdString());
    QVERIFY(j.is_object());
    QCOMPARE(j["reelname"].get<std::string>(), std::string("MyReelName"));
}

void TestPrefs::wrongKindsReadAsDefaults()
{
    Prefs fresh;
    fresh.loadprefs();
    Json j = fresh.store();
    j["patchlist"] = "all";
    j["mainPos"] = Json::array({1, 2, 3});
    j["colorsystem"] = 25;
    j["newhour"] = "yes";
    j["samples"] = "many";
    j["outfolderlist"] = Json::array({Json::array({"/a", true}), "junk", Json::array({"/b"})});
    writePrefs(QByteArray::fromStdString(j.dump()));
    Prefs p;
    p.loadprefs();
    QCOMPARE(p.patchlist(), QVector<bool>(17, true));
    QCOMPARE(p.intList("mainPos").size(), 3); // the window applies only four numbers
    QCOMPARE(p.str("colorsystem"), QString("0"));
    QCOMPARE(p.flag("newhour"), true);
    QCOMPARE(p.integer("samples"), int64_t(1));
    QCOMPARE(p.outfolderlist().size(), 1);
    QCOMPARE(p.outfolderlist().first().first, QString("/a"));
    // The odd values stay in the file as the user left them.
    QVERIFY(p.value("patchlist").is_string());
}

void TestPrefs::keepsUnknownKeysAndOrder()
{
    writePrefs("{\"zeta\": 1, \"version\": \"3.4.5\", \"reelname\": \"R\", \"alpha\": [\"\\u00e9\"]}");
    Prefs p;
    p.loadprefs();
    p.setStr("newkey", "n");
    p.saveprefs();
    const Json j = Json::parse(test::readAll(folder() + "/preferences.json").toStdString());
    std::vector<std::string> keys;
    for (auto it = j.begin(); it != j.end(); ++it)
        keys.push_back(it.key());
    // No merging with defaults: a file of the current version is taken as it is.
    QCOMPARE(keys, (std::vector<std::string>{"zeta", "version", "reelname", "alpha", "prefpath", "newkey"}));
    QCOMPARE(p.str("reelname"), QString("R"));
    // A key the file lacks reads as its default.
    QCOMPARE(p.str("timecode"), QString("00:00:00:00"));
}

void TestPrefs::platformDefaults()
{
    QCOMPARE(Prefs::defaultFor("exiftool", "Windows"), Json("exiftool.exe"));
    QVERIFY(QString::fromStdString(Prefs::defaultFor("FFmpeg", "Windows").get<std::string>()).endsWith("/OSW/Kestrana/FFmpeg/ffmpeg.exe"));
    QCOMPARE(Prefs::defaultFor("FFmpeg", "Darwin"), Json("/Applications/ffmpeg"));
    QCOMPARE(Prefs::defaultFor("FFprobe", "Darwin"), Json("/Applications/ffprobe"));
    QCOMPARE(Prefs::defaultFor("exiftool", "Darwin"), Json("exiftool"));
    QCOMPARE(Prefs::defaultFor("FFprobe", "Linux"), Json("ffprobe"));
    Prefs mac("3.4.5", "Darwin");
    QVERIFY(mac.settingsFolder().endsWith("/Library/Application Support/Kestrana"));
    Prefs linux("3.4.5", "Linux");
    QCOMPARE(linux.settingsFolder(), folder());
}

QTEST_GUILESS_MAIN(TestPrefs)
#include "test_prefs.moc"
