// The two ways a clip is analysed, our own reading of the movie atom or the
// MXF header metadata, and ffprobe, must give every field that the table, the generation and the change
// read equally; where the own reading cannot be sure it defers to ffprobe and
// says why. Also: the timecode label of a timecode sample, deferral on damaged
// or unusual movies, and the command line that needs no ffprobe for a clip
// the own reading decides.
#include "batch/rowcells.h"
#include "commandline.h"
#include "clips/mediaparser.h"
#include "formats/mxf/mxfstreams.h"
#include "formats/quicktime/qtstreams.h"
#include "mxfbuilder.h"
#include "movies.h"
#include "testsupport.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>
#include <functional>

using namespace k64;
using namespace k64::test;

namespace {

// The fields of a record that the table, the generation and the change read.
QStringList analysedFields(const Mediaparser &m)
{
    // 17 significant digits print each double exactly enough that two different values never print
    // the same.
    auto list = [](const QVector<double> &v) {
        QStringList parts;
        for (double d : v)
            parts << QString::number(d, 'g', 17);
        return parts.join(' ');
    };
    QStringList tracks;
    // A record without stream facts compares as an empty track list.
    const StreamFacts streams = m.info.streams.value_or(StreamFacts{});
    for (const auto &t : streams.tracklist)
        tracks << t.first + "=" + QString::number(t.second);
    // Labelled strings let QCOMPARE show which field differs, and absent optionals print as none
    // so that absent and empty values stay apart.
    return {"processed=" + QString::number(m.processed),
            "tc=" + m.info.startLabel().value_or(QStringLiteral("none")),
            "fps=" + m.info.rate.value_or(QStringLiteral("none")),
            "length=" + (m.info.length ? QString::number(*m.info.length, 'g', 17) : QStringLiteral("none")),
            "range=" + list(m.range),
            "BUrange=" + list(m.BUrange),
            "reelname=" + m.info.reel.value_or(QStringLiteral("none")),
            "tracklist=" + tracks.join(' '),
            "numchan=" + QString::number(m.numchan),
            "creationdate=" + m.info.creationDate,
            "creationtime=" + m.creationtime.value_or(QStringLiteral("none")),
            "originalcreationtime=" + m.info.creationTime};
}

bool ffmpeg(const QStringList &args)
{
    // Adds quiet and overwrite flags, and prints ffmpeg's error output on failure so the test log
    // shows why.
    const ToolResult r = runTool("ffmpeg", QStringList{"-hide_banner", "-v", "error", "-y"} + args);
    if (!r.ok())
        qWarning("ffmpeg: %s", r.err.constData());
    return r.ok();
}

// Overwrites the 4 bytes after the first `after` ... `what` pair in the file.
bool patchAfter(const QString &path, const QByteArray &after, const QByteArray &what, int offset, const QByteArray &bytes)
{
    // The search for `what` begins at the first `after`, so an earlier occurrence of the type name
    // is not hit. bytes.size() bytes are replaced starting offset bytes into `what`; offset 4 with
    // be32(2), for example, rewrites the 4 bytes after the type.
    QByteArray b = readAll(path);
    const int a = b.indexOf(after);
    const int w = a < 0 ? -1 : b.indexOf(what, a);
    if (w < 0)
        return false;
    b.replace(w + offset, bytes.size(), bytes);
    writeAll(path, b);
    return true;
}

QByteArray be32(uint32_t v)
{
    QByteArray b(4, '\0');
    // Big-endian, as movie atoms store their integers.
    qToBigEndian<quint32>(v, b.data());
    return b;
}

using Patch = std::function<bool(const QString &)>;

} // namespace

// Registers Patch so it can serve as a column type in the unusualMoviesDefer data table.
Q_DECLARE_METATYPE(Patch)

class TestAnalysisRoutes : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void routesAgree_data();
    void routesAgree();
    void timecodeLabel_data();
    void timecodeLabel();
    void dropFrameLabelsAsProbeReads_data();
    void dropFrameLabelsAsProbeReads();
    void unusualMoviesDefer_data();
    void unusualMoviesDefer();
    void unusualMxfDefers_data();
    void unusualMxfDefers();
    void commandLineWithoutProbe_data();
    void commandLineWithoutProbe();

private:
    // All fixture files live here for the whole test case.
    QTemporaryDir m_dir;
    QMap<QString, QString> m_files; // fixture name -> path
};

void TestAnalysisRoutes::initTestCase()
{
    // QSKIP in initTestCase skips every test function of the class.
    if (!haveProgram("ffmpeg") || !haveProgram("ffprobe"))
        QSKIP("ffmpeg/ffprobe are not installed");
    struct Movie {
        const char *name;
        MovieOptions o;
    };
    // Fills the MovieOptions fields that the rows vary; rows named "without timecode" pass an
    // empty tc.
    auto opts = [](QString container, QString codec, QString rate, QString tc, int sound, QString reel = {}) {
        MovieOptions o;
        o.container = container;
        o.codec = codec;
        o.rate = rate;
        o.timecode = tc;
        o.soundTracks = sound;
        o.reel = reel;
        return o;
    };
    QVector<Movie> movies = {
        {"mov 23.976 h264 with sound", opts("mov", "h264", "24000/1001", "01:00:00:00", 1)},
        {"mov 24 prores with reel", opts("mov", "prores", "24", "10:00:00:00", 0, "A001")},
        {"mov 25 two sound tracks", opts("mov", "mpeg4", "25", "23:59:59:24", 2)},
        {"mov 29.97 non-drop", opts("mov", "mpeg4", "30000/1001", "01:00:00:00", 0)},
        {"mov 29.97 drop-frame with reel", opts("mov", "mpeg4", "30000/1001", "01:00:00;00", 1, "B002")},
        {"mov 30", opts("mov", "mpeg4", "30", "12:34:56:29", 0)},
        {"mov 50 three sound tracks", opts("mov", "mpeg4", "50", "01:00:00:00", 3)},
        {"mov 59.94 drop-frame", opts("mov", "mpeg4", "60000/1001", "01:00:00;00", 0)},
        {"mov 60", opts("mov", "mpeg4", "60", "00:59:59:59", 0)},
        {"mov without timecode", opts("mov", "mpeg4", "25", "", 1)},
        {"mp4 25 h264 aac", opts("mp4", "h264", "25", "01:00:00:00", 1)},
        {"mp4 29.97 drop-frame two aac", opts("mp4", "mpeg4", "30000/1001", "01:00:00;00", 2)},
        {"mp4 23.976 without timecode", opts("mp4", "h264", "24000/1001", "", 1)},
    };
    MovieOptions created = opts("mov", "mpeg4", "25", "01:00:00:00", 1);
    created.creationTime = "2021-03-04T09:20:30Z";
    movies.append({"mov with creation time", created});
    MovieOptions soundOnly = opts("mov", "mpeg4", "25", "", 2);
    soundOnly.video = false;
    movies.append({"mov sound only", soundOnly});
    MovieOptions mp4Sound = soundOnly;
    mp4Sound.container = "mp4";
    mp4Sound.soundTracks = 1;
    movies.append({"mp4 sound only", mp4Sound});

    // Movie files are named m0, m1 and so on in list order; n keeps counting below so the changed
    // copies get unique names.
    int n = 0;
    for (Movie &m : movies) {
        m.o.name = QStringLiteral("m%1").arg(n++);
        m_files[m.name] = makeMovie(m_dir.path(), m.o);
    }

    // Two timecode tracks: ffmpeg points the video at the second; a patched
    // copy points it at the first.
    const QString d = m_dir.path();
    QVERIFY(ffmpeg({"-f", "lavfi", "-i", "testsrc=size=64x36:rate=25", "-t", "0.3", "-c:v", "mpeg4", "-timecode", "01:00:00:00",
                    d + "/tc1.mov"}));
    QVERIFY(ffmpeg({"-f", "lavfi", "-i", "testsrc=size=64x36:rate=25", "-t", "0.3", "-c:v", "mpeg4", "-timecode", "02:00:00:00",
                    "-metadata:s:v", "reel_name=REEL2", d + "/tc2.mov"}));
    // Takes the video and timecode data stream of tc1 plus the data stream of tc2, copied without
    // re-encoding.
    QVERIFY(ffmpeg({"-i", d + "/tc1.mov", "-i", d + "/tc2.mov", "-map", "0:v", "-map", "0:d", "-map", "1:d", "-c", "copy",
                    d + "/two.mov"}));
    m_files["two timecode tracks, video names the second"] = d + "/two.mov";
    QFile::copy(d + "/two.mov", d + "/twofirst.mov");
    // Writes track ID 2 over the first ID after tmcd inside tref.
    QVERIFY(patchAfter(d + "/twofirst.mov", "tref", "tmcd", 4, be32(2)));
    m_files["two timecode tracks, video names the first"] = d + "/twofirst.mov";

    // A frame left out: the sample durations differ.
    QVERIFY(ffmpeg({"-f", "lavfi", "-i", "testsrc=size=64x36:rate=25", "-t", "0.5", "-vf", "select='not(eq(n\\,3))'", "-vsync",
                    "vfr", "-c:v", "mpeg4", "-timecode", "01:00:00:00", d + "/vfr.mov"}));
    m_files["variable frame rate"] = d + "/vfr.mov";
    // Title, album and artist carrying a timecode and rate, as some recorders write.
    QVERIFY(ffmpeg({"-f", "lavfi", "-i", "testsrc=size=64x36:rate=25", "-t", "0.3", "-c:v", "mpeg4", "-metadata", "title=take",
                    "-metadata", "album=rate=25", "-metadata", "artist=tc=10:00:00:00", d + "/tagged.mov"}));
    m_files["timecode in title, album and artist"] = d + "/tagged.mov";

    // Movies after our own change: a new timecode track and reel, the old movie kept as a backup.
    for (const QString &from : {QStringLiteral("mov 29.97 drop-frame with reel"), QStringLiteral("mp4 25 h264 aac")}) {
        const QString changed = d + "/changed" + QString::number(n++) + "." + QFileInfo(m_files[from]).suffix();
        QVERIFY(QFile::copy(m_files[from], changed));
        // Runs the built program on the copy with a new timecode and reel, as from the command
        // line.
        const ToolResult r = runTool(programPath(), {changed, "-tc", "10:00:00:00", "-reel", "C003"});
        QVERIFY2(r.ok(), r.err.constData());
        m_files[from + ", changed"] = changed;
    }

    QVERIFY(ffmpeg({"-f", "lavfi", "-i", "testsrc=size=64x36:rate=25", "-f", "lavfi", "-i", "sine=r=48000", "-t", "0.4", "-c:v",
                    "mpeg2video", "-c:a", "pcm_s16le", "-timecode", "01:00:00:00", d + "/a.mxf"}));
    m_files["mxf 25"] = d + "/a.mxf";
    // The sine input is mapped twice, giving two 24-bit sound tracks.
    QVERIFY(ffmpeg({"-f", "lavfi", "-i", "testsrc=size=64x36:rate=30000/1001", "-f", "lavfi", "-i", "sine=r=48000", "-t", "0.4",
                    "-map", "0:v", "-map", "1:a", "-map", "1:a", "-c:v", "mpeg2video", "-c:a", "pcm_s24le", "-timecode",
                    "01:00:00;00", d + "/b.mxf"}));
    m_files["mxf 29.97 drop-frame two sound tracks"] = d + "/b.mxf";
    QVERIFY(ffmpeg({"-f", "lavfi", "-i", "testsrc=size=64x36:rate=24000/1001", "-t", "0.4", "-c:v", "mpeg2video", d + "/c.mxf"}));
    m_files["mxf 23.976 without timecode"] = d + "/c.mxf";
    QVERIFY(ffmpeg({"-f", "lavfi", "-i", "testsrc=size=64x36:rate=60000/1001", "-f", "lavfi", "-i", "sine=r=48000", "-t", "0.4",
                    "-c:v", "mpeg2video", "-c:a", "pcm_s16le", "-timecode", "10:00:00;00", d + "/e.mxf"}));
    m_files["mxf 59.94 drop-frame"] = d + "/e.mxf";
}

void TestAnalysisRoutes::routesAgree_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("defers"); // "" when the own reading must decide; else part of its reason
    const QMap<QString, QString> defers = {
        {"variable frame rate", "variable frame rate"},
        {"timecode in title, album and artist", "tag"},
    };
    // Every fixture becomes a row. value() gives an empty string for fixtures missing from defers,
    // and the own reading must decide those.
    for (auto it = m_files.cbegin(); it != m_files.cend(); ++it)
        QTest::newRow(qPrintable(it.key())) << it.value() << defers.value(it.key());
}

void TestAnalysisRoutes::routesAgree()
{
    QFETCH(QString, file);
    QFETCH(QString, defers);
    ScriptedUi probeUi, ownUi;
    // The reference is analysed by ffprobe alone and is the standard that the own reading is
    // compared against.
    Mediaparser reference(probeUi, file, true, Mediaparser::Route::ProbeOnly);

    if (!defers.isEmpty()) {
        // The deferral reason is logged at debug level in this category. Enabling it only around
        // the own construction makes the message appear, and ignoreMessage expects it while
        // keeping it out of the output.
        QLoggingCategory::setFilterRules(QStringLiteral("kestrana.analysis.debug=true"));
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QRegularExpression::escape(file) + ": analysed by ffprobe: .*" +
                                                             QRegularExpression::escape(defers)));
    }
    Mediaparser own(ownUi, file, true);
    // Resets the logging rules so later rows log as before.
    QLoggingCategory::setFilterRules(QString());
    if (defers.isEmpty()) {
        // Decided at once, without a process.
        QVERIFY2(own.processed, qPrintable(own.deferral));
        QCOMPARE(own.analysedBy, QStringLiteral("own"));
        QVERIFY(!own.isbusy);
        // Exactly one display refresh is expected.
        QCOMPARE(ownUi.refreshes, 1);
    } else {
        QVERIFY2(own.deferral.contains(defers), qPrintable(own.deferral));
        QCOMPARE(own.analysedBy, QStringLiteral("ffprobe"));
        // A deferred record finishes later through ffprobe, so the test waits up to 60 s for it to
        // finish or fail.
        QTRY_VERIFY_WITH_TIMEOUT(own.processed || !own.failure.isEmpty(), 60000);
    }
    QTRY_VERIFY_WITH_TIMEOUT(reference.processed || !reference.failure.isEmpty(), 60000);
    QVERIFY2(reference.processed, qPrintable(reference.failure));
    QCOMPARE(reference.analysedBy, QStringLiteral("ffprobe"));
    // The two routes must agree field for field.
    QCOMPARE(analysedFields(own), analysedFields(reference));
}

void TestAnalysisRoutes::timecodeLabel_data()
{
    QTest::addColumn<uint>("value");
    QTest::addColumn<uint>("flags");
    QTest::addColumn<uint>("timescale");
    QTest::addColumn<uint>("frameDuration");
    QTest::addColumn<int>("frames");
    QTest::addColumn<QString>("label"); // "" when no label is vouched for
    // value counts frames: 90000 / 25 = 3600 s, one hour.
    QTest::newRow("25") << 90000u << 0u << 25u << 1u << 25 << "01:00:00:00";
    QTest::newRow("23.976 counts 24") << 86400u << 0u << 24000u << 1001u << 24 << "01:00:00:00";
    // 108000 nominal frames less 2 labels per minute except every tenth minute: 108000 - 108 =
    // 107892.
    QTest::newRow("29.97 drop-frame hour") << 107892u << 1u << 30000u << 1001u << 30 << "01:00:00;00";
    // Minute 1 starts at frame 1800, where drop-frame skips the labels ;00 and ;01.
    QTest::newRow("29.97 drop-frame skips ;00 and ;01") << 1800u << 1u << 30000u << 1001u << 30 << "00:01:00;02";
    // Ten minutes are 18000 - 9 * 2 = 17982 frames, and minute 10 skips nothing.
    QTest::newRow("29.97 drop-frame tenth minute keeps ;00") << 17982u << 1u << 30000u << 1001u << 30 << "00:10:00;00";
    // Without drop, 107892 / 30 = 3596.4 s, which is 59:56 and 12 frames.
    QTest::newRow("29.97 non-drop") << 107892u << 0u << 30000u << 1001u << 30 << "00:59:56:12";
    // At 59.94, 4 labels drop each minute except every tenth: 216000 - 54 * 4 = 215784.
    QTest::newRow("59.94 drop-frame hour") << 215784u << 1u << 60000u << 1001u << 60 << "01:00:00;00";
    // 2250000 frames is 25 hours at 25 fps; with flags 2 the count wraps at 24 hours, leaving 1
    // hour and 1 frame.
    QTest::newRow("24-hour flag wraps") << 2250000u + 1u << 2u << 25u << 1u << 25 << "01:00:00:01";
    QTest::newRow("past 24 hours without the flag") << 2250000u << 0u << 25u << 1u << 25 << "";
    // The rows from here on cover no label: drop-frame at a rate without it, a frame count that is
    // not the rate's, no timescale, and a value with the top bit set.
    QTest::newRow("drop-frame at 25") << 90000u << 1u << 25u << 1u << 25 << "";
    QTest::newRow("counts 30 at 60") << 108000u << 0u << 60u << 1u << 30 << "";
    QTest::newRow("no rate") << 0u << 0u << 0u << 1u << 25 << "";
    QTest::newRow("negative") << 0x80000000u << 0u << 25u << 1u << 25 << "";
}

void TestAnalysisRoutes::timecodeLabel()
{
    QFETCH(uint, value);
    QFETCH(uint, flags);
    QFETCH(uint, timescale);
    QFETCH(uint, frameDuration);
    QFETCH(int, frames);
    QFETCH(QString, label);
    QString why;
    QCOMPARE(timecodeSampleLabel(value, flags, timescale, frameDuration, frames, &why), label);
    // A reason must be given exactly when no label is.
    QCOMPARE(why.isEmpty(), !label.isEmpty());
}

void TestAnalysisRoutes::dropFrameLabelsAsProbeReads_data()
{
    QTest::addColumn<QString>("container");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("label");
    // The last frame of a minute, of a ten-minute block and of an hour, the
    // first frames after the skipped numbers, and labels that read right
    // before, so the table holds both kinds.
    const QStringList at2997 = {"00:00:59;29", "12:34:56;10", "09:59:59;29", "00:09:59;29", "10:00:00;00", "01:00:00;02", "23:59:59;29"};
    const QStringList at5994 = {"00:00:59;59", "12:34:56;10", "09:59:59;59", "00:09:59;59", "01:00:00;04"};
    for (const QString &l : at2997)
        QTest::newRow(qPrintable("mov 29.97 " + l)) << "mov" << "30000/1001" << l;
    for (const QString &l : at5994)
        QTest::newRow(qPrintable("mov 59.94 " + l)) << "mov" << "60000/1001" << l;
    // One mp4 row checks that the same holds outside mov.
    QTest::newRow("mp4 29.97 00:00:59;29") << "mp4" << "30000/1001" << "00:00:59;29";
}

// ffmpeg writes the frame count of each label; our own reading shows the
// label ffprobe shows, and a change of the reel alone keeps every timecode
// the movie holds, as ffprobe reads it.
void TestAnalysisRoutes::dropFrameLabelsAsProbeReads()
{
    QFETCH(QString, container);
    QFETCH(QString, rate);
    QFETCH(QString, label);
    MovieOptions o;
    o.name = "df";
    o.container = container;
    o.codec = "mpeg4";
    o.rate = rate;
    o.timecode = label;
    o.seconds = 0.1;
    QTemporaryDir dir;
    const QString file = makeMovie(dir.path(), o);
    // Yields the format and stream timecode tags and the reel name as lines of the form
    // TAG:key=value.
    auto probed = [&] {
        const ToolResult r = runTool("ffprobe", {"-v", "error", "-show_entries", "format_tags=timecode:stream_tags=timecode,reel_name",
                                                 "-of", "default=nw=1", file});
        return QString::fromUtf8(r.out).trimmed().split('\n');
    };
    const QStringList before = probed();
    // First checks that ffmpeg wrote the intended label, so a failure further down lies in the
    // reading.
    QVERIFY2(before.contains("TAG:timecode=" + label), qPrintable(before.join(' ')));

    ScriptedUi ui;
    Mediaparser own(ui, file, true);
    QVERIFY2(own.processed, qPrintable(own.deferral));
    QCOMPARE(own.analysedBy, QStringLiteral("own"));
    QCOMPARE(shownStart(own.info), label);

    // Changes only the reel, using the built program.
    const ToolResult changed = runTool(programPath(), {file, "-reel", "R001"});
    QVERIFY2(changed.ok(), changed.err.constData());
    QStringList after = probed();
    // Every R001 tag is removed from both lists, and the remaining tags must match those from
    // before the change.
    QVERIFY2(after.removeAll("TAG:reel_name=R001") >= 1, qPrintable(after.join(' ')));
    QStringList expected = before;
    expected.removeAll("TAG:reel_name=R001");
    QCOMPARE(after, expected);
    const ToolResult report = runTool(programPath(), {file});
    // Given only a path, the program reports the timecode and reel on one tab-separated line.
    QCOMPARE(QString::fromUtf8(report.out), file + "\ttc:\t" + label + "\treelname:\tR001\n");
}

void TestAnalysisRoutes::unusualMoviesDefer_data()
{
    QTest::addColumn<Patch>("patch");
    QTest::addColumn<QString>("defers");
    // Each patch damages or alters one table of a 25 fps movie with sound and timecode.
    QTest::newRow("sample duration table claims more than it holds")
        << Patch([](const QString &p) { return patchAfter(p, "vide", "stts", 8, be32(0x10000000)); }) << "damaged";
    QTest::newRow("two sample descriptions")
        << Patch([](const QString &p) { return patchAfter(p, "vide", "stsd", 8, be32(2)); }) << "2 sample descriptions";
    QTest::newRow("unknown video sample entry")
        << Patch([](const QString &p) { return patchAfter(p, "vide", "mp4v", 0, "zzzz"); }) << "not known here";
    QTest::newRow("unknown sound sample entry")
        << Patch([](const QString &p) { return patchAfter(p, "soun", "sowt", 0, "zzzz"); }) << "not known here";
    QTest::newRow("a subtitle track")
        << Patch([](const QString &p) { return patchAfter(p, "hdlr", "tmcd", 0, "sbtl"); }) << "kind sbtl";
    QTest::newRow("timecode counted past 24 hours")
        << Patch([](const QString &p) {
               // The timecode sample is the 4 bytes the chunk offset of the
               // timecode track (ffmpeg writes it last) names.
               QByteArray b = readAll(p);
               // ffmpeg writes the timecode track last, so its stco is the last one; the first
               // chunk offset sits 12 bytes after the type, past version and flags and the entry
               // count.
               const int stco = b.lastIndexOf("stco");
               if (stco < 0)
                   return false;
               const int at = int(qFromBigEndian<quint32>(b.constData() + stco + 12));
               // 25 hours of frames at 25 fps, beyond the 24-hour limit.
               b.replace(at, 4, be32(25 * 3600 * 25));
               writeAll(p, b);
               return true;
           })
        << "past 24 hours";
    QTest::newRow("fragmented")
        << Patch([](const QString &p) { return patchAfter(p, "moov", "udta", 0, "mvex"); }) << "fragmented";
}

void TestAnalysisRoutes::unusualMoviesDefer()
{
    QFETCH(Patch, patch);
    QFETCH(QString, defers);
    QTemporaryDir dir;
    MovieOptions o;
    o.codec = "mpeg4";
    o.timecode = "01:00:00:00";
    o.soundTracks = 1;
    const QString path = makeMovie(dir.path(), o);
    QVERIFY(patch(path));
    ScriptedUi ui;
    Mediaparser clip(ui, path);
    const QByteArray before = readAll(path);
    QString why;
    // The clip is still unprocessed after construction, so ownAnalysis can be called alone.
    QVERIFY(!clip.processed);
    why = clip.ownAnalysis();
    QVERIFY2(why.contains(defers), qPrintable(why));
    QVERIFY(!clip.processed);
    // Deferring must leave the file untouched.
    QCOMPARE(readAll(path), before);
}

void TestAnalysisRoutes::unusualMxfDefers_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("defers");
    const QByteArray real = readAll(m_files.value("mxf 29.97 drop-frame two sound tracks"));
    // Timecode components without packages or tracks, as the writer tests build them.
    QTest::newRow("no material package") << buildMxf(MxfLayout{}).bytes << "0 material packages";
    QByteArray open = real;
    open[14] = 0x01; // header partition: open and incomplete
    QTest::newRow("open header partition") << open << "open or incomplete";
    // The first 3000 bytes of the ffmpeg file end inside its header metadata.
    QTest::newRow("cut inside the metadata") << real.left(3000) << "past the end";
    QTest::newRow("not MXF") << QByteArray(200, 'x') << "no header partition";
}

void TestAnalysisRoutes::unusualMxfDefers()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, defers);
    // The MXF reader works on an in-memory buffer, so the damaged bytes need no file.
    BufferSource src(bytes, "clip.mxf");
    const MxfStreamReport report = readMxfStreams(src);
    QVERIFY2(report.deferral.contains(defers), qPrintable(report.deferral));
    // A deferred report may still carry streams, but then it must not count as decided.
    QVERIFY(report.streams.isEmpty() || !report.decided());
}

void TestAnalysisRoutes::commandLineWithoutProbe_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("expected"); // the start of the first line, after the path on reports
    QTest::addColumn<int>("status");
    QTest::newRow("decided by the own reading") << "mov 29.97 drop-frame with reel" << "\ttc:\t01:00:00;00" << 0;
    QTest::newRow("sound only") << "mov sound only" << "\ttc:\tNA" << 0;
    QTest::newRow("mxf") << "mxf 59.94 drop-frame" << "\ttc:\t10:00:00;00" << 0;
    QTest::newRow("deferred to the missing ffprobe") << "variable frame rate"
                                                    << "error, could not analyse: " << 1;
}

void TestAnalysisRoutes::commandLineWithoutProbe()
{
    QFETCH(QString, file);
    QFETCH(QString, expected);
    QFETCH(int, status);
    const QString path = m_files.value(file);
    QString err, out;
    QTextStream stream(&err), outStream(&out);
    // Errors go to err and reports go to out.
    CommandLine cmd({path}, &stream, &outStream);
    // The FFprobe setting names a program that does not exist, so only clips the own reading
    // decides can succeed.
    cmd.prefs().setStr("FFprobe", m_dir.filePath("no-such-ffprobe"));
    QVERIFY(cmd.parsecommandline());
    // The command runs through the event loop, and QTRY waits up to 30 s for it to end.
    QTRY_VERIFY_WITH_TIMEOUT(cmd.ended(), 30000);
    QCOMPARE(cmd.status(), status);
    if (status == 0)
        QVERIFY2(out.startsWith(QFileInfo(path).absoluteFilePath() + expected), qPrintable(out + err));
    else
        QVERIFY2(err.startsWith(expected), qPrintable(err));
    // The failure must come from the missing ffprobe failing to start.
    if (status != 0)
        QVERIFY2(err.contains("cannot start"), qPrintable(err));
}

QTEST_GUILESS_MAIN(TestAnalysisRoutes)
#include "test_analysisroutes.moc"
