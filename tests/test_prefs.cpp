// The settings file: first start, resets, what survives a version change, the
// exact file form, and hand-edited files that must never break the program;
// and the typed settings read from it: every label the window offers maps to
// one value and back, and a label no table knows reads as it always did.
#include "prefs/prefs.h"
#include "prefs/settings.h"
#include "testsupport.h"

#include <QtTest>

using namespace k64;

// QtTest runs init before each slot. m_home is the home folder that isolateSettings returns, and
// folder() is where Prefs keeps preferences.json on Linux, as platformDefaults checks.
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
    void samplesCountFromZero_data();
    void samplesCountFromZero();
    void platformDefaults();
    void offeredLabelsRoundTrip();
    void defaultsReadAsTheirChoices();
    void storedTextsRead_data();
    void storedTextsRead();
    void jobSettingsRaiseCustomSpeed_data();
    void jobSettingsRaiseCustomSpeed();

private:
    // Creates the settings folder first, because it does not exist yet. The text is then written
    // exactly as given, so tests can plant malformed files.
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

// A first start writes exactly the Linux defaults, in the same key order with version first.
// prefpath is held in memory but is not in that first file.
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
    // Comparing sizes first means the pairwise loop, which advances a alongside b, never runs past
    // the end of j.
    QCOMPARE(j.size(), d.size());
    auto a = j.begin();
    for (auto b = d.begin(); b != d.end(); ++a, ++b) {
        QCOMPARE(a.key(), b.key());
        QCOMPARE(a.value(), b.value());
    }
    QCOMPARE(p.str("prefpath"), folder());
    QCOMPARE(p.str("FFmpeg"), QString("ffmpeg"));
    // The default patchlist has 17 entries.
    QCOMPARE(p.patchlist().size(), 17);
    QCOMPARE(p.number("secs"), 0.0);
    QCOMPARE(p.integer("samples"), int64_t(0));
    // Nothing beyond the timecode is rewritten until asked for, and a name
    // made by the rename pattern carries no placeholder text.
    QVERIFY(!p.flag("customreelname"));
    QCOMPARE(p.str("reelname"), QString());
    QVERIFY(!p.flag("renameclips"));
    QCOMPARE(p.str("renameprefix") + p.str("renamesep4"), QString());

    // What a user stored earlier keeps its values.
    p.setFlag("customreelname", true);
    p.setStr("reelname", "B007");
    p.saveprefs();
    Prefs again;
    again.loadprefs();
    QVERIFY(again.flag("customreelname"));
    QCOMPARE(again.str("reelname"), QString("B007"));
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
    // Every character is below 128, so the whole file is ASCII.
    for (QChar c : text)
        QVERIFY(c.unicode() < 128);
    // The file ends at the closing brace, with no trailing newline.
    QVERIFY(text.endsWith("}"));
}

void TestPrefs::versionChangeKeepsValidTools_data()
{
    QTest::addColumn<bool>("probeExists");
    QTest::newRow("both tools exist") << true;
    QTest::newRow("ffprobe gone") << false;
}

// An older version resets the file to defaults, clearing reelname but keeping the unknown key
// myOwnKey. The stored tool paths survive only when both the FFmpeg and FFprobe files exist; then
// exiftool is kept too, although the test never creates it. When ffprobe is missing, all three
// fall back to the plain tool names.
void TestPrefs::versionChangeKeepsValidTools()
{
    QFETCH(bool, probeExists);
    const QString ff = m_dir->path() + "/myffmpeg";
    const QString fp = m_dir->path() + "/myffprobe";
    // The files only need to exist, so a single byte is enough.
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
    QCOMPARE(p.str("reelname"), QString());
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
    // Rows cover unparsable JSON, a top-level array or string, an empty file, an object with no
    // version or a non-string version, and a value that is not UTF-8. Each one must lead to a full
    // reset.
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
    QCOMPARE(p.str("reelname"), QString());
    QVERIFY(!p.flag("customreelname"));
    // The reset is written back at once, and the rewritten file parses as an object.
    const Json j = Json::parse(test::readAll(folder() + "/preferences.json").toStdString());
    QVERIFY(j.is_object());
    QCOMPARE(j["reelname"].get<std::string>(), std::string());
}

// Typed getters read a wrong-kind value as its default but leave the value itself in the store.
// patchlist "all" reads as 17 trues, colorsystem 25 as "0", newhour "yes" as true and samples
// "many" as 0. outfolderlist keeps only well-formed pairs, skipping "junk" and the one-element
// ["/b"].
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
    QCOMPARE(p.integer("samples"), int64_t(0));
    QCOMPARE(p.outfolderlist().size(), 1);
    QCOMPARE(p.outfolderlist().first().first, QString("/a"));
    // The odd values stay in the file as the user left them.
    QVERIFY(p.value("patchlist").is_string());
}

// Key order follows the file, and new keys are appended. prefpath lands before newkey, so it
// enters the store during loadprefs, before setStr runs.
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

// Without "samplesorigin", a stored position is shifted down by one: 172800001 reads as 172800000
// and 1 as 0. With the marker, the value is taken as is. With no key, the position reads as the
// default 0.
void TestPrefs::samplesCountFromZero_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<qint64>("samples");
    // Files before "samplesorigin" counted the position from 1.
    QTest::newRow("older file") << QByteArray(R"("samples": 172800001)") << qint64(172800000);
    QTest::newRow("older file at midnight") << QByteArray(R"("samples": 1)") << qint64(0);
    QTest::newRow("marked file") << QByteArray(R"("samples": 172800001, "samplesorigin": 0)") << qint64(172800001);
    QTest::newRow("no position") << QByteArray(R"("reelname": "R")") << qint64(0);
}

// A stored sample position keeps its meaning across the change to counting
// from 0, once: the file is marked and a second start leaves it alone.
void TestPrefs::samplesCountFromZero()
{
    QFETCH(QByteArray, stored);
    QFETCH(qint64, samples);
    writePrefs("{\"version\": \"3.4.5\", " + stored + "}");
    // Each of the two starts loads and saves. The second start must read the same value, which
    // proves the shift by one is applied only once.
    for (int start = 0; start < 2; ++start) {
        Prefs p;
        p.loadprefs();
        QCOMPARE(p.integer("samples"), int64_t(samples));
        p.saveprefs();
    }
    // A position set now is marked as counted from 0.
    Prefs p;
    p.loadprefs();
    p.set("samples", int64_t(5));
    p.saveprefs();
    Prefs again;
    again.loadprefs();
    QCOMPARE(again.integer("samples"), int64_t(5));
}

// defaultFor takes a key and a system name. On Windows only the end of the FFmpeg path is checked,
// because its start depends on the machine. The two-argument Prefs constructor chooses the
// settings folder for the given system.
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

namespace {

// Every label of a table reads as a value whose label is that text again, and
// no two labels read as the same value.
template <typename E>
void roundTrip(const QStringList &labels, E (*read)(const QString &), QString (*write)(E))
{
    QVERIFY(!labels.isEmpty());
    QSet<int> seen;
    for (const QString &l : labels) {
        const E v = read(l);
        QCOMPARE(write(v), l);
        QVERIFY2(!seen.contains(int(v)), qPrintable(l));
        seen.insert(int(v));
    }
}

QString opt(const std::optional<QString> &v) { return v ? *v : QStringLiteral("<none>"); }

// The part of the settings one stored key decides, as text.
QString decided(const Settings &s, const QString &key)
{
    if (key == "newspeed")
        return QString::number(int(s.speed.choice)) + " " + s.speed.rate;
    if (key == "aspect")
        return QString::number(int(s.aspect.choice)) + " " + s.aspect.ratio;
    if (key == "inputtimecode")
        return label(s.source);
    if (key == "outputtimecode")
        return label(s.output);
    if (key == "flagtracks")
        return label(s.flagTracks);
    if (key == "case")
        return label(s.reelCase);
    if (key == "renameoption2")
        return label(s.nameOptions[1].part);
    if (key == "colourmatrix")
        return opt(s.colour[size_t(ColourField::Matrix)]);
    if (key == "colorsystem")
        return opt(s.projectRate);
    if (key == "timezone")
        return QString::number(s.timezoneHours);
    if (key == "dateseperator")
        return "[" + s.dateSeparator + "]";
    if (key == "tcseperator")
        return "[" + s.tcSeparator + "]";
    if (key == "jamtime")
        return s.jamTime ? QString::number(s.jamTime->secs()) : QStringLiteral("error");
    return QStringLiteral("unknown key");
}

} // namespace

void TestPrefs::offeredLabelsRoundTrip()
{
    roundTrip(timecodeSourceLabels(), timecodeSourceOf, label);
    roundTrip(outputModeLabels(), outputModeOf, label);
    roundTrip(trackFlagLabels(), trackFlagOf, label);
    roundTrip(reelCaseLabels(), reelCaseOf, label);
    roundTrip(namePartLabels(), namePartOf, label);
    // Speed and aspect: "Same", each offered value, "Custom".
    const QStringList speeds = speedLabels();
    QCOMPARE(speeds.first(), QStringLiteral("Same"));
    QCOMPARE(speeds.last(), QStringLiteral("Custom"));
    for (const QString &l : speeds) {
        // Every speed label is read with the same custom text, "12.5". That text must come back
        // unchanged, and the choice is Offered exactly when offeredSpeeds lists the label.
        const SpeedSetting sp = speedOf(l, "12.5");
        QCOMPARE(label(sp.choice, sp.rate), l);
        QCOMPARE(sp.choice == SpeedChoice::Offered, offeredSpeeds().contains(l));
        QCOMPARE(sp.custom, QStringLiteral("12.5"));
    }
    for (const QString &l : aspectLabels()) {
        const AspectSetting a = aspectOf(l, "240:100");
        // An aspect label is Offered exactly when it contains a colon, and then its ratio is the
        // label itself.
        QCOMPARE(a.choice == AspectChoice::Offered, l.contains(':'));
        QCOMPARE(a.choice == AspectChoice::Offered ? a.ratio : QString(), l.contains(':') ? l : QString());
    }
    // Colour: "No Change" keeps the field, every other item writes its number.
    for (ColourField f : {ColourField::Primaries, ColourField::Transfer, ColourField::Matrix}) {
        const QStringList items = colourLabels(f);
        QCOMPARE(items.last(), QStringLiteral("No Change"));
        QVERIFY(!colourCodeOf(items.last()));
        // Every item except the final "No Change" must yield a code that parses as a non-negative
        // integer.
        for (int i = 0; i + 1 < items.size(); ++i) {
            bool number = false;
            QVERIFY2(colourCodeOf(items[i]) && colourCodeOf(items[i])->toInt(&number) >= 0 && number, qPrintable(items[i]));
        }
        // Each colour field's key must also be a default key, so reading a fresh store finds it.
        QVERIFY(!colourKey(f).isEmpty() && Prefs::defaults("Linux").contains(colourKey(f).toStdString()));
    }
}

void TestPrefs::defaultsReadAsTheirChoices()
{
    Prefs p;
    p.loadprefs();
    // Read from a freshly loaded store, so these are the values a first start gives.
    const Settings s = readSettings(p);
    // Every default label is one the window offers, read as that choice.
    QCOMPARE(label(s.source), p.str("inputtimecode"));
    QCOMPARE(label(s.output), p.str("outputtimecode"));
    QCOMPARE(label(s.flagTracks), p.str("flagtracks"));
    QCOMPARE(label(s.reelCase), p.str("case"));
    QCOMPARE(s.speed.choice, SpeedChoice::Same);
    QCOMPARE(s.aspect.choice, AspectChoice::Same);
    QCOMPARE(s.source, TimecodeSource::SourceTc);
    QCOMPARE(s.output, OutputMode::AsChosen);
    QCOMPARE(s.flagTracks, TrackFlagChoice::Disable);
    QCOMPARE(s.reelCase, ReelCase::AsIs);
    for (const ColourCode &c : s.colour)
        QVERIFY(!c);
    QVERIFY(!s.projectRate);
    QCOMPARE(s.timezoneHours, 0.0);
    QVERIFY(s.jamTime && s.jamTime->frames == 0);
    // The four rename parts default to this order, and each separator is read from renamesep1 to
    // renamesep4.
    const NamePart parts[4] = {NamePart::OriginalName, NamePart::CreationDate, NamePart::Reelname, NamePart::Timecode};
    for (int k = 0; k < 4; ++k) {
        QCOMPARE(s.nameOptions[size_t(k)].part, parts[k]);
        QCOMPARE(s.nameOptions[size_t(k)].separator, p.str(QStringLiteral("renamesep%1").arg(k + 1)));
    }
    QCOMPARE(s.dateSeparator, QStringLiteral("_"));
    QCOMPARE(s.tcSeparator, QStringLiteral("-"));
    QCOMPARE(s.patchlist, QVector<bool>(17, true));
}

void TestPrefs::storedTextsRead_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("decided");
    // Choices read by the word they carry, whatever the case or wording.
    QTest::newRow("source, other case") << "inputtimecode" << "source tc" << "Source TC";
    QTest::newRow("creation, other wording") << "inputtimecode" << "from CREATION" << "Creation time";
    QTest::newRow("ltc, other case") << "inputtimecode" << "ltc" << "LTC on audio";
    QTest::newRow("unknown source: modification time") << "inputtimecode" << "clock" << "Modification time (minus duration)";
    QTest::newRow("empty source: modification time") << "inputtimecode" << "" << "Modification time (minus duration)";
    QTest::newRow("fixed, lower case") << "outputtimecode" << "fixed to:" << "Fixed to:";
    QTest::newRow("increase") << "outputtimecode" << "INCREASE" << "Increase by:";
    QTest::newRow("decrease") << "outputtimecode" << "decrease by" << "Decrease by:";
    QTest::newRow("rec run") << "outputtimecode" << "rec run" << "Rec Run style, first TC:";
    QTest::newRow("unknown output: as chosen") << "outputtimecode" << "whatever" << "As chosen";
    QTest::newRow("remove, other wording") << "flagtracks" << "REMOVE them" << "Remove deselected";
    QTest::newRow("unknown flag: disable") << "flagtracks" << "drop" << "Flag as selected";
    QTest::newRow("upper") << "case" << "UPPER" << "UPPERCASE";
    QTest::newRow("lower") << "case" << "all lower" << "lowercase";
    // Unlike "UPPER", "Uppercase" is not read as the upper choice, so it falls back to the as-is
    // choice.
    QTest::newRow("unknown case: as is") << "case" << "Uppercase" << "Case Insensitive";
    QTest::newRow("unknown name part: nothing") << "renameoption2" << "timecode" << "None";
    // Speed and aspect: only "Same" and "Custom" as written are those choices;
    // any other text is a rate or ratio that the writers check.
    QTest::newRow("speed same") << "newspeed" << "Same" << "0 ";
    QTest::newRow("speed custom") << "newspeed" << "Custom" << "2 ";
    QTest::newRow("speed custom, other case") << "newspeed" << "custom" << "1 custom";
    QTest::newRow("speed not offered") << "newspeed" << "31" << "1 31";
    QTest::newRow("aspect same") << "aspect" << "Same" << "0 ";
    QTest::newRow("aspect not offered") << "aspect" << "2:1" << "1 2:1";
    QTest::newRow("colour no change") << "colourmatrix" << "No Change" << "<none>";
    // A colour text keeps only its first word, so "9 BT2020 ..." reads as "9".
    QTest::newRow("colour item") << "colourmatrix" << "9 BT2020 Non-constant Luminance" << "9";
    QTest::newRow("colour junk keeps its first word") << "colourmatrix" << "junk text" << "junk";
    // A project rate of "0" reads as no rate, meaning the clip's own.
    QTest::newRow("project rate: clip's own") << "colorsystem" << "0" << "<none>";
    QTest::newRow("project rate") << "colorsystem" << "29.97d" << "29.97d";
    // "GMT +2" reads as 2 hours. Text with no such offset, like "Berlin", reads as 0.
    QTest::newRow("time zone") << "timezone" << "GMT +2" << "2";
    QTest::newRow("time zone west") << "timezone" << "GMT -11" << "-11";
    QTest::newRow("unreadable time zone: none") << "timezone" << "Berlin" << "0";
    QTest::newRow("date separator none") << "dateseperator" << "NONE" << "[]";
    QTest::newRow("date separator _") << "dateseperator" << "_" << "[_]";
    QTest::newRow("unknown date separator: -") << "dateseperator" << "." << "[-]";
    QTest::newRow("tc separator none") << "tcseperator" << "None" << "[]";
    QTest::newRow("tc separator as typed") << "tcseperator" << "." << "[.]";
    // 00:00:01:12 reads as 1.5 seconds, so secs() counts these 12 frames as half a second.
    QTest::newRow("jam time") << "jamtime" << "00:00:01:12" << "1.5";
    QTest::newRow("jam time no timecode") << "jamtime" << "soon" << "error";
}

// The store is never loaded, so readSettings sees only the one key set here. The :: prefix reaches
// the helper, because the fetched local named decided hides it.
void TestPrefs::storedTextsRead()
{
    QFETCH(QString, key);
    QFETCH(QString, stored);
    QFETCH(QString, decided);
    Prefs p;
    p.setStr(key, stored);
    QCOMPARE(::decided(readSettings(p), key), decided);
}

void TestPrefs::jobSettingsRaiseCustomSpeed_data()
{
    QTest::addColumn<QString>("newspeed");
    QTest::addColumn<QString>("custom");
    QTest::addColumn<QString>("stored");
    // A custom speed of 0 or less is raised to 0.01. Positive numbers and text are kept, and
    // nothing is raised unless "Custom" is chosen.
    QTest::newRow("custom 0 raised") << "Custom" << "0" << "0.01";
    QTest::newRow("custom negative raised") << "Custom" << "-3" << "0.01";
    QTest::newRow("custom 0.5 kept") << "Custom" << "0.5" << "0.5";
    QTest::newRow("custom text kept") << "Custom" << "fast" << "fast";
    QTest::newRow("not chosen: kept") << "Same" << "0" << "0";
}

void TestPrefs::jobSettingsRaiseCustomSpeed()
{
    QFETCH(QString, newspeed);
    QFETCH(QString, custom);
    QFETCH(QString, stored);
    Prefs p;
    p.setStr("newspeed", newspeed);
    p.setStr("customspeed", custom);
    // Reading alone never changes the store.
    QCOMPARE(readSettings(p).speed.custom, custom);
    QCOMPARE(p.str("customspeed"), custom);
    // readJobSettings, unlike readSettings, writes the raised value back into customspeed.
    QCOMPARE(readJobSettings(p).speed.custom, stored);
    QCOMPARE(p.str("customspeed"), stored);
}

// QTEST_GUILESS_MAIN creates only a QCoreApplication, because these tests open no widgets.
QTEST_GUILESS_MAIN(TestPrefs)
#include "test_prefs.moc"
