// The stream probe: the frame-rate table, analyseprobe over ffprobe documents,
// real ffprobe runs on ffmpeg movies, probe failures, exiftool's creation time,
// and the command-line report built on them.
#include "batch/rowcells.h"
#include "atoms.h"
#include "commandline.h"
#include "clips/mediaparser.h"
#include "movies.h"
#include "testsupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace k64;
using namespace k64::test;

namespace {

// Joins the record's track list as "key=value" pairs separated by spaces, in stored order. A
// record without stream facts yields "", so rows can compare it as text; in the rows the value is
// 0 for video and the channel count for sound, e.g. "0:0=0 0:1=2".
QString trackText(const Mediaparser &m)
{
    QStringList parts;
    const StreamFacts streams = m.info.streams.value_or(StreamFacts{});
    for (const auto &p : streams.tracklist)
        parts << p.first + "=" + QString::number(p.second);
    return parts.join(' ');
}

// Joins the numbers of a range with spaces: {3600, 3610} gives "3600 3610", and an empty range
// gives "".
QString rangeText(const QVector<double> &r)
{
    QStringList parts;
    for (double v : r)
        parts << QString::number(v);
    return parts.join(' ');
}

// A stand-in program: a shell script in `dir` that runs `body`.
QString script(const QTemporaryDir &dir, const QString &name, const QString &body)
{
    const QString path = dir.filePath(name);
    writeAll(path, ("#!/bin/sh\n" + body + "\n").toUtf8());
    // Read, write and execute for the owner, so the probe preference can run the script directly
    // through its shebang line.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

} // namespace

class TestProbe : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void frameRateText_data();
    void frameRateText();
    void analyseprobe_data();
    void analyseprobe();
    void incompleteProbe_data();
    void incompleteProbe();
    void realProbe_data();
    void realProbe();
    void probeFailures_data();
    void probeFailures();
    void optionLikeFileName();
    void exiftoolCreationTime_data();
    void exiftoolCreationTime();
    void commandLineReport_data();
    void commandLineReport();
    void commandLineEndsWhenProbeFails_data();
    void commandLineEndsWhenProbeFails();

private:
    QTemporaryDir m_dir;
    QString m_plain; // a file without a reader of its own, for analyseprobe
};

void TestProbe::initTestCase()
{
    // Settings are redirected into the temporary directory before any record is made, so
    // preferences the rows set do not reach the user's own.
    isolateSettings(m_dir);
    m_plain = m_dir.filePath("plain.m2ts");
    // 64 bytes of 'x' are no movie a reader could parse, so analyseprobe works only from the JSON
    // each row hands it.
    writeAll(m_plain, QByteArray(64, 'x'));
}

void TestProbe::frameRateText_data()
{
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("text"); // "" when it is no rate
    // The ratios over 1001 map to their usual two- or three-decimal labels; the rows below pin how
    // other whole-number rates come out.
    QTest::newRow("23.976") << "24000/1001" << "23.976";
    QTest::newRow("25") << "25/1" << "25";
    QTest::newRow("29.97") << "30000/1001" << "29.97";
    QTest::newRow("59.94") << "60000/1001" << "59.94";
    QTest::newRow("50") << "50/1" << "50";
    QTest::newRow("119.88") << "120000/1001" << "119.88";
    QTest::newRow("120 falls through") << "120/1" << "120.0";
    QTest::newRow("12.5") << "25/2" << "12.5";
    QTest::newRow("15") << "15/1" << "15.0";
    QTest::newRow("240 contains 24") << "240/1" << "24";
    QTest::newRow("250 contains 25") << "250/1" << "25";
    // Inputs that are not a whole-number ratio, or that divide by zero, make frameRateText return
    // false; such rows leave the expected text empty.
    QTest::newRow("0/0") << "0/0" << "";
    QTest::newRow("not a ratio") << "25" << "";
    QTest::newRow("not whole") << "25.0/1" << "";
}

void TestProbe::frameRateText()
{
    QFETCH(QString, rate);
    QFETCH(QString, text);
    QString out;
    // The return value must say whether a label was produced; the output is compared only when one
    // was.
    QCOMPARE(Mediaparser::frameRateText(rate, out), !text.isEmpty());
    if (!text.isEmpty())
        QCOMPARE(out, text);
}

void TestProbe::analyseprobe_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("colorsystem");
    QTest::addColumn<QString>("tc");
    QTest::addColumn<QString>("fps");
    QTest::addColumn<QString>("reel");
    QTest::addColumn<QString>("tracks");
    QTest::addColumn<int>("numchan");
    QTest::addColumn<QString>("creation"); // "date time", or "" when the file's own stays
    QTest::addColumn<QString>("range");

    // Left without its closing brace, so a row can append a tags member before closing it, or just
    // "}" for a plain stream.
    const QString v25 = R"({"index":0,"codec_type":"video","r_frame_rate":"25/1","pix_fmt":"yuv420p","width":64,"height":36)";
    const QString a2 = R"({"index":1,"codec_type":"audio","channels":2})";
    // Builds a minimal ffprobe-shaped document. The duration defaults to the quoted string form,
    // and one row passes a bare number, so both JSON types are covered.
    auto doc = [](const QString &formatTags, const QStringList &streams, const QString &duration = "\"10.000000\"") {
        return QString(R"({"format":{"duration":%1,"tags":{%2}},"streams":[%3]})").arg(duration, formatTags, streams.join(','));
    };

    // 01:00:00;00 is 3600 s from midnight and the 10 s duration puts the end at 3610; the ';'
    // separator turns the 30000/1001 rate into "29.97d".
    QTest::newRow("drop-frame tag on the video stream")
        << doc("", {R"({"index":0,"codec_type":"video","r_frame_rate":"30000/1001","tags":{"timecode":"01:00:00;00"}})"})
        << "0" << "01:00:00;00" << "29.97d" << "NA" << "0:0=0" << 0 << "" << "3600 3610";
    // Reel names on several streams resolve to the last one, B002 from the data stream. The
    // format-level timecode gives the start: 10 h is 36000 s.
    QTest::newRow("format timecode, reel of the last stream")
        << doc(R"("timecode":"10:00:00:00")", {v25 + R"(,"tags":{"reel_name":"A001"}})", a2,
                                               R"({"index":2,"codec_type":"data","tags":{"reel_name":"B002"}})"})
        << "0" << "10:00:00:00" << "25" << "B002" << "0:0=0 0:1=2" << 2 << "" << "36000 36010";
    QTest::newRow("no timecode gives 00:00:00:00")
        << doc("", {v25 + "}", a2, R"({"index":2,"codec_type":"audio","channels":1})"})
        << "0" << "00:00:00:00" << "25" << "NA" << "0:0=0 0:1=2 0:2=1" << 3 << "" << "0 10";
    // Without a video stream no rate is set, and both ends of the range stay -1 because no start
    // can be counted.
    QTest::newRow("audio only keeps fps -1")
        << doc("", {R"({"index":0,"codec_type":"audio","channels":2})"}) << "0" << "NA" << "-1" << "NA" << "0:0=2" << 2 << "" << "-1 -1";
    // The QuickTime creation date is taken at the clock time as written, ignoring the +0100
    // offset, and it beats the stream's creation_time.
    QTest::newRow("quicktime creation date wins over streams")
        << doc(R"("com.apple.quicktime.creationdate":"2021-03-04T10:20:30+0100")",
               {v25 + R"(,"tags":{"creation_time":"2020-01-01T01:01:01.000000Z"}})"})
        << "0" << "00:00:00:00" << "25" << "NA" << "0:0=0" << 0 << "2021-03-04 10:20:30:00" << "0 10";
    QTest::newRow("creation date with a negative offset")
        << doc(R"("com.apple.quicktime.creationdate":"2021-03-04T10:20:30-0500")", {v25 + "}"})
        << "0" << "00:00:00:00" << "25" << "NA" << "0:0=0" << 0 << "2021-03-04 10:20:30:00" << "0 10";
    // The sound stream comes first here, and the track list keeps probe order ("0:1=2 0:0=0")
    // instead of sorting by index.
    QTest::newRow("stream creation time")
        << doc("", {a2.chopped(1) + R"(,"tags":{"creation_time":"2021-03-04T09:20:30.000000Z"}})", v25 + "}"})
        << "0" << "00:00:00:00" << "25" << "NA" << "0:1=2 0:0=0" << 2 << "2021-03-04 09:20:30:00" << "0 10";
    // A data stream whose handler names timed metadata carries its own timecode; the next two rows
    // show that the project colour system decides whether it reads as drop-frame.
    const QString tmd = R"({"index":1,"codec_type":"data","tags":{"handler_name":"Timed Metadata Media Handler","timecode":"01:02:03:04"}})";
    // With colorsystem set to 29.97d the label gets the ';' separator, and the shown rate follows
    // the project, not the 25 fps stream.
    QTest::newRow("timed metadata, project rate drop-frame")
        << doc("", {v25 + "}", tmd}) << "29.97d" << "01:02:03;04" << "29.97d" << "NA" << "0:0=0" << 0 << "" << "0 10";
    QTest::newRow("timed metadata, rate of the source")
        << doc("", {v25 + "}", tmd}) << "0" << "01:02:03:04" << "25" << "NA" << "0:0=0" << 0 << "" << "0 10";
    // The first video stream has a 0/0 rate, which frameRateText refuses. The 25/1 of the second
    // stream is used, and the third's 24/1 is ignored.
    QTest::newRow("first video stream with a rate wins")
        << doc("", {R"({"index":0,"codec_type":"video","r_frame_rate":"0/0"})",
                    R"({"index":1,"codec_type":"video","r_frame_rate":"25/1"})",
                    R"({"index":2,"codec_type":"video","r_frame_rate":"24/1"})"})
        << "0" << "00:00:00:00" << "25" << "NA" << "0:0=0 0:1=0" << 0 << "" << "0 10";
    // The album and artist tags give rate and start. The start keeps its ';' in the label but is
    // counted non-drop: 01:00:00 is 108000 frames at 30, and 108000 / 29.97 = 3603.6 s.
    QTest::newRow("tagged form: timecode from the artist, never drop-frame")
        << doc(R"("title":"t","album":"rate=29.97","artist":"tc=01:00:00;00")",
               {R"({"index":0,"codec_type":"video","r_frame_rate":"30000/1001"})"})
        << "0" << "01:00:00;00" << "29.97" << "NA" << "0:0=0" << 0 << "" << "3603.6 3613.6";
    QTest::newRow("numeric duration") << doc("", {v25 + "}"}, "2.5") << "0" << "00:00:00:00" << "25" << "NA" << "0:0=0" << 0 << ""
                                      << "0 2.5";
    // A creation date without a 'T' between date and time is not parsed, so the file's own
    // creation stays.
    QTest::newRow("creation date without T is passed over")
        << doc(R"("com.apple.quicktime.creationdate":"yesterday")", {v25 + "}"})
        << "0" << "00:00:00:00" << "25" << "NA" << "0:0=0" << 0 << "" << "0 10";
}

void TestProbe::analyseprobe()
{
    QFETCH(QString, json);
    QFETCH(QString, colorsystem);
    QFETCH(QString, tc);
    QFETCH(QString, fps);
    QFETCH(QString, reel);
    QFETCH(QString, tracks);
    QFETCH(int, numchan);
    QFETCH(QString, creation);
    QFETCH(QString, range);
    ScriptedUi ui;
    // analyseprobe reads colorsystem; "0" in a row leaves the source's own rate in charge.
    ui.prefs().setStr("colorsystem", colorsystem);
    Mediaparser clip(ui, m_plain);
    // Captured before analysing: rows with an empty creation expect exactly this value back,
    // meaning nothing in the document replaced it.
    const QString fileCreation = clip.info.creationDate + " " + clip.creationtime.value_or(QString());
    clip.analyseprobe(Json::parse(json.toStdString()));
    QCOMPARE(shownStart(clip.info), tc);
    QCOMPARE(shownRate(clip), fps);
    QCOMPARE(shownReel(clip.info), reel);
    QCOMPARE(trackText(clip), tracks);
    QCOMPARE(clip.numchan, numchan);
    QCOMPARE(clip.info.creationDate + " " + clip.creationtime.value_or(QString()), creation.isEmpty() ? fileCreation : creation);
    // The info copy of the creation time must mirror the record's optional, so the two stay in
    // step after analysing.
    QCOMPARE(std::optional<QString>(clip.info.creationTime), clip.creationtime);
    QCOMPARE(rangeText(clip.range), range);
    // After a probe, BUrange must start out equal to range.
    QCOMPARE(clip.BUrange, clip.range);
}

void TestProbe::incompleteProbe_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("reason");
    // Each row's document lacks one thing. The FormatError must carry the clip's path and a reason
    // that names what is missing.
    QTest::newRow("not an object") << "[1,2]" << "format";
    QTest::newRow("no format") << R"({"streams":[]})" << "format";
    QTest::newRow("no duration") << R"({"format":{},"streams":[]})" << "duration";
    QTest::newRow("no streams") << R"({"format":{"duration":"1.0"}})" << "streams";
    QTest::newRow("stream without type") << R"({"format":{"duration":"1.0"},"streams":[{"index":0}]})" << "codec_type";
    QTest::newRow("audio without channels") << R"({"format":{"duration":"1.0"},"streams":[{"index":0,"codec_type":"audio"}]})"
                                            << "channel";
}

void TestProbe::incompleteProbe()
{
    QFETCH(QString, json);
    QFETCH(QString, reason);
    ScriptedUi ui;
    Mediaparser clip(ui, m_plain);
    try {
        clip.analyseprobe(Json::parse(json.toStdString()));
        // Reaching this line means analyseprobe accepted an incomplete document.
        QFAIL("no error");
    } catch (const FormatError &e) {
        QCOMPARE(e.file(), m_plain);
        QVERIFY2(e.reason().contains(reason), qPrintable(e.reason()));
    }
}

void TestProbe::realProbe_data()
{
    QTest::addColumn<QString>("container");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("timecode");
    QTest::addColumn<QString>("reel");
    QTest::addColumn<int>("sound");
    QTest::addColumn<QString>("tc");
    QTest::addColumn<QString>("fps");
    QTest::addColumn<QString>("reelname");
    QTest::newRow("tc and reel") << "mov" << "25" << "01:00:00:00" << "A001" << 1 << "01:00:00:00" << "25" << "A001";
    QTest::newRow("drop-frame") << "mov" << "30000/1001" << "01:00:00;00" << "" << 0 << "01:00:00;00" << "29.97d" << "NA";
    QTest::newRow("23.976 three sound tracks") << "mov" << "24000/1001" << "" << "" << 3 << "00:00:00:00" << "23.976" << "NA";
    QTest::newRow("mp4 with tc") << "mp4" << "25" << "02:00:00:00" << "" << 1 << "02:00:00:00" << "25" << "NA";
}

void TestProbe::realProbe()
{
    if (!haveProgram("ffmpeg") || !haveProgram("ffprobe"))
        QSKIP("ffmpeg/ffprobe are not installed");
    QFETCH(QString, container);
    QFETCH(QString, rate);
    QFETCH(QString, timecode);
    QFETCH(QString, reel);
    QFETCH(int, sound);
    QFETCH(QString, tc);
    QFETCH(QString, fps);
    QFETCH(QString, reelname);
    QTemporaryDir dir;
    MovieOptions o;
    o.container = container;
    o.rate = rate;
    o.timecode = timecode;
    o.reel = reel;
    o.soundTracks = sound;
    // makeMovie writes a real movie with the row's container, rate, timecode, reel and number of
    // sound tracks.
    const QString path = makeMovie(dir.path(), o);
    ScriptedUi ui;
    // Route::ProbeOnly with the true flag starts the probe in the background, so the record is
    // already busy when the constructor returns.
    Mediaparser clip(ui, path, true, Mediaparser::Route::ProbeOnly);
    QVERIFY(clip.isbusy);
    // Runs the event loop for up to 60 s until the probe reports success or a failure text.
    QTRY_VERIFY_WITH_TIMEOUT(clip.processed || !clip.failure.isEmpty(), 60000);
    QVERIFY2(clip.processed, qPrintable(clip.failure));
    QVERIFY(!clip.isbusy);
    QCOMPARE(shownStart(clip.info), tc);
    QCOMPARE(shownRate(clip), fps);
    QCOMPARE(shownReel(clip.info), reelname);
    QCOMPARE(clip.numchan, sound);
    // One video track plus one entry for each sound track.
    QCOMPARE(clip.info.streams.value_or(StreamFacts{}).tracklist.size(), 1 + sound);
    QVERIFY(clip.info.length && *clip.info.length > 0.1 && *clip.info.length < 0.5);
    QCOMPARE(clip.range.size(), 2);
    QVERIFY(clip.range[1] > clip.range[0]);
    // Exactly one table refresh once the probe is done, and the "Analyzing clip" message was shown
    // while it ran.
    QCOMPARE(ui.refreshes, 1);
    QVERIFY(ui.infos.contains("Analyzing clip"));
}

void TestProbe::probeFailures_data()
{
    QTest::addColumn<QString>("body"); // script body; "" for a program that does not exist
    QTest::addColumn<QString>("reason");
    // A path in the empty temporary directory names no program, so starting it fails.
    QTest::newRow("cannot start") << "" << "cannot start";
    QTest::newRow("not JSON") << "echo 'Segmentation fault'" << "not JSON";
    // The script prints only to stderr and exits 1; the failure text must quote that stderr text.
    QTest::newRow("prints nothing") << "echo 'moov atom not found' >&2; exit 1" << "moov atom not found";
    QTest::newRow("JSON without format") << "echo '{\"streams\":[]}'" << "format";
}

void TestProbe::probeFailures()
{
    QFETCH(QString, body);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    ScriptedUi ui;
    // The FFprobe preference selects the program the record runs: a missing path, or the script
    // for this row.
    ui.prefs().setStr("FFprobe", body.isEmpty() ? dir.filePath("no-such-ffprobe") : script(dir, "fakeprobe", body));
    Mediaparser clip(ui, m_plain, true, Mediaparser::Route::ProbeOnly);
    QTRY_VERIFY_WITH_TIMEOUT(!clip.failure.isEmpty(), 30000);
    QVERIFY2(clip.failure.contains(reason), qPrintable(clip.failure));
    // The record is failed: unprocessed, so the batch will not change it, and
    // no longer busy, so it holds no probe slot; the table is refreshed to show it.
    QVERIFY(!clip.isbusy);
    QVERIFY(!clip.processed);
    QCOMPARE(ui.refreshes, 1);
}

void TestProbe::optionLikeFileName()
{
    // A file whose name starts with "-" reaches ffprobe as an absolute path,
    // never as an option.
    if (!haveProgram("ffmpeg") || !haveProgram("ffprobe"))
        QSKIP("ffmpeg/ffprobe are not installed");
    QTemporaryDir dir;
    MovieOptions o;
    o.name = "-v";
    o.timecode = "03:00:00:00";
    makeMovie(dir.path(), o);
    // The movie is opened by the relative name "-v.mov" from its own directory. The working
    // directory is restored right after the record is built, so the name must already be resolved
    // by then.
    const QString old = QDir::currentPath();
    QDir::setCurrent(dir.path());
    ScriptedUi ui;
    Mediaparser clip(ui, "-v.mov", true, Mediaparser::Route::ProbeOnly);
    QDir::setCurrent(old);
    QTRY_VERIFY_WITH_TIMEOUT(clip.processed || !clip.failure.isEmpty(), 60000);
    QVERIFY2(clip.processed, qPrintable(clip.failure));
    QCOMPARE(shownStart(clip.info), QStringLiteral("03:00:00:00"));
}

void TestProbe::exiftoolCreationTime_data()
{
    QTest::addColumn<QString>("listing");
    QTest::addColumn<bool>("present");
    QTest::addColumn<QString>("creation"); // "" when the file system's time stays
    // Two listing lines; the later one, given a :00 frame field, becomes the creation time.
    QTest::newRow("last line wins") << "Media Create Date : 2021:03:04 10:20:30\\nMedia Create Date               : 2021:03:05 11:21:31"
                                    << true << "11:21:31:00";
    // An all-zero date is ignored, and the file's time stays.
    QTest::newRow("unset date of zeros") << "Media Create Date : 0000:00:00 00:00:00" << true << "";
    // With the exiftool flag off the listing is never consulted, even though it holds a valid
    // date.
    QTest::newRow("not present") << "Media Create Date : 2021:03:04 10:20:30" << false << "";
}

void TestProbe::exiftoolCreationTime()
{
    QFETCH(QString, listing);
    QFETCH(bool, present);
    QFETCH(QString, creation);
    QTemporaryDir dir;
    ScriptedUi ui;
    // Tells the record whether exiftool is available; rows with it off expect the script to be
    // ignored.
    ui.exiftool = present;
    // The listing is spliced into printf's format, so each "\\n" written here reaches the shell as
    // a backslash-n that printf turns into a newline.
    ui.prefs().setStr("exiftool", script(dir, "fakeexif", "printf '" + listing + "\\n'"));
    Mediaparser clip(ui, m_plain);
    // The creation time before analysing, which rows with an empty creation expect back.
    const QString own = clip.creationtime.value_or(QString());
    // A video stream without a timecode asks exiftool.
    clip.analyseprobe(Json::parse(R"({"format":{"duration":"1"},"streams":[{"index":0,"codec_type":"video","r_frame_rate":"25/1"}]})"));
    QCOMPARE(clip.creationtime.value_or(QString()), creation.isEmpty() ? own : creation);
    QCOMPARE(std::optional<QString>(clip.info.creationTime), clip.creationtime);
    QCOMPARE(shownStart(clip.info), QStringLiteral("00:00:00:00"));
}

void TestProbe::commandLineReport_data()
{
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("timecode");
    QTest::addColumn<QString>("reel");
    QTest::addColumn<QString>("expected"); // after the path
    QTest::newRow("timecode and reel") << "25" << "01:00:00:00" << "A001" << "\ttc:\t01:00:00:00\treelname:\tA001\n";
    QTest::newRow("drop-frame") << "30000/1001" << "01:00:00;00" << "" << "\ttc:\t01:00:00;00\treelname:\tNA\n";
    QTest::newRow("neither") << "25" << "" << "" << "\ttc:\t00:00:00:00\treelname:\tNA\n";
}

void TestProbe::commandLineReport()
{
    if (!haveProgram("ffmpeg") || !haveProgram("ffprobe"))
        QSKIP("ffmpeg/ffprobe are not installed");
    QFETCH(QString, rate);
    QFETCH(QString, timecode);
    QFETCH(QString, reel);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    MovieOptions o;
    o.rate = rate;
    o.timecode = timecode;
    o.reel = reel;
    const QString path = makeMovie(dir.path(), o);
    const QByteArray before = readAll(path);
    // Runs the built program on the movie with no options. It must print the path with the tc and
    // reelname fields, write nothing to stderr, and exit 0.
    const ToolResult r = runTool(programPath(), {path}, 60000);
    QCOMPARE(QString::fromUtf8(r.out), path + expected);
    QCOMPARE(QString::fromUtf8(r.err), QString());
    QCOMPARE(r.exitCode, 0);
    // A report must not write the file: its bytes are compared with the copy read before the run.
    QCOMPARE(readAll(path), before);
}

void TestProbe::commandLineEndsWhenProbeFails_data()
{
    QTest::addColumn<QString>("body"); // "" for a program that does not exist
    QTest::addColumn<QString>("reason");
    QTest::newRow("cannot start") << "" << "cannot start";
    // echo's output is not JSON.
    QTest::newRow("not JSON") << "echo hello" << "not JSON";
    // exec replaces the shell with sleep, so the probe process itself lasts 60 s, far past the 1.5
    // s analysis timeout set below.
    QTest::newRow("never ends") << "exec sleep 60" << "did not finish";
}

void TestProbe::commandLineEndsWhenProbeFails()
{
    QFETCH(QString, body);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString file = dir.filePath("A001C001.mov");
    // A real movie from the fixture, so only the probe program decides the outcome.
    writeAll(file, plainMovie(videoSoundTimecode()).bytes);
    QString err;
    QTextStream stream(&err);
    // Error lines go into err through the stream handed to the command line.
    CommandLine cmd({file}, &stream);
    cmd.prefs().setStr("FFprobe", body.isEmpty() ? dir.filePath("no-such-ffprobe") : script(dir, "fakeprobe", body));
    // The command line gives up on an analysis after 1.5 s, which lets the "never ends" row finish
    // quickly.
    cmd.analysisTimeoutMs = 1500;
    // Parsing the arguments succeeds; the probe failure shows only later, when the run ends.
    QVERIFY(cmd.parsecommandline());
    QTRY_VERIFY_WITH_TIMEOUT(cmd.ended(), 30000);
    // Status 1 after a failed analysis. The first error line names the file first, then the
    // reason.
    QCOMPARE(cmd.status(), 1);
    const QStringList lines = err.split('\n');
    QVERIFY2(lines.value(0).startsWith("error, could not analyse: " + file + ": "), qPrintable(err));
    QVERIFY2(lines.value(0).contains(reason), qPrintable(err));
}

QTEST_GUILESS_MAIN(TestProbe)
#include "test_probe.moc"
