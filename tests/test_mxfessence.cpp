// The timecodes in MXF essence (system items, MPEG-2 GOP headers) follow a
// start change: checked as a user would, with files from ffmpeg and GStreamer
// read back by MediaInfo and decoded by ffmpeg, and undone by "--revert"; and
// damaged essence refused with the file left byte for byte as it was.
#include "clips/change.h"
#include "clips/kinddriver.h"
#include "clips/mediaparser.h"
#include "formats/mxf/mxfessence.h"
#include "formats/mxf/mxfreader.h"
#include "formats/mxf/mxftimecode.h"
#include "io/safewrite.h"
#include "testsupport.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QFileInfo>
#include <QSet>
#include <QtTest>

using namespace k64;
using namespace k64::test;

namespace {

// The KLVs of a file as a plain list: where each starts, its key, where its
// value starts and how long it is.
struct Packet {
    // Offset of the packet's first key byte in the whole file buffer.
    int pos = 0;
    QByteArray key;
    // Offset where the value begins, after the 16-byte key and the whole BER length.
    int value = 0;
    int length = 0;
    int lengthPos = 0; // the BER length's first byte
};

// Walks the buffer as back-to-back KLVs from offset 0 and stops once fewer than 17 bytes remain. A
// first length byte below 0x80 is the length itself; otherwise its low 7 bits give how many length
// bytes follow. For example, 0x83 00 01 00 gives n = 3, a length of 256 and a value that starts at
// pos + 20.
QVector<Packet> packets(const QByteArray &b)
{
    QVector<Packet> out;
    for (int pos = 0; pos + 17 <= b.size();) {
        Packet p;
        p.pos = pos;
        p.key = b.mid(pos, 16);
        p.lengthPos = pos + 16;
        const uint8_t first = uint8_t(b[pos + 16]);
        int n = 0;
        qint64 len = first;
        if (first & 0x80) {
            n = first & 0x7F;
            len = 0;
            for (int i = 0; i < n; ++i)
                len = (len << 8) | uint8_t(b[pos + 17 + i]);
        }
        p.value = pos + 17 + n;
        p.length = int(len);
        out << p;
        // The next packet starts right after this value, so one wrong length throws off every
        // packet after it.
        pos = p.value + p.length;
    }
    return out;
}

// These match bytes from offset 8 of the key onward, so the first 8 key bytes may differ.
bool isSystemItem(const QByteArray &key) { return key.mid(8, 8) == QByteArray("\x0D\x01\x03\x01\x04\x01\x01\x00", 8); }
bool isPicture(const QByteArray &key) { return key.mid(8, 5) == QByteArray("\x0D\x01\x03\x01\x15", 5); }
bool isSound(const QByteArray &key) { return key.mid(8, 5) == QByteArray("\x0D\x01\x03\x01\x16", 5); }
bool isFill(const QByteArray &key) { return key.mid(8, 4) == QByteArray("\x03\x01\x02\x10", 4); }

// Keeps only the packets whose keys pass the given predicate, in file order.
QVector<Packet> packetsWhere(const QByteArray &b, bool (*pred)(const QByteArray &))
{
    QVector<Packet> out;
    for (const Packet &p : packets(b))
        if (pred(p.key))
            out << p;
    return out;
}

// Collects every "Time code of first frame" value that MediaInfo prints, in the order it prints
// them.
QStringList mediainfoFirstFrames(const QString &path)
{
    const ToolResult r = runTool(QStringLiteral("mediainfo"), {QStringLiteral("--Full"), path});
    QStringList out;
    for (const QString &line : QString::fromUtf8(r.out).split('\n'))
        if (line.startsWith(QLatin1String("Time code of first frame")))
            out << line.section(':', 1).trimmed();
    return out;
}

// Gives one hash per decoded video frame, so equal output means the pictures were not altered.
QByteArray framemd5(const QString &path)
{
    const ToolResult r = runTool(QStringLiteral("ffmpeg"), {"-v", "error", "-i", path, "-map", "0:v", "-f", "framemd5", "-"});
    // A failed or empty decode ends the whole run instead of comparing empty output.
    if (!r.ok() || r.out.isEmpty())
        qFatal("ffmpeg cannot decode %s: %s", qPrintable(path), r.err.constData());
    return r.out;
}

// Frames in 24 hours, used to wrap codes. At 25 fps that is 2,160,000. With drop frame, 2 numbers
// per 15 of base are skipped in each of 1296 minutes: at 30 fps that is 2,592,000 - 2,592 =
// 2,589,408.
int64_t day(int base, bool drop) { return int64_t(base) * 86400 - (drop ? int64_t(base / 15) * 1296 : 0); }

// A buffer of essence alone: the walker needs no header to read it.
QByteArray klv(const QByteArray &key, const QByteArray &value)
{
    // Always writes the 4-byte long form 0x83 plus three length bytes, so values must stay under
    // 2^24 bytes. A 57-byte value gets 83 00 00 39.
    QByteArray out = key;
    out.append(char(0x83));
    const int n = value.size();
    out.append(char(n >> 16)).append(char(n >> 8)).append(char(n));
    return out + value;
}

// Keys for the hand-built packets; the predicates above recognise them by their bytes from offset
// 8.
const QByteArray kSystemKey("\x06\x0E\x2B\x34\x02\x05\x01\x01\x0D\x01\x03\x01\x04\x01\x01\x00", 16);
const QByteArray kPictureKey("\x06\x0E\x2B\x34\x01\x02\x01\x01\x0D\x01\x03\x01\x15\x01\x05\x00", 16);
const QByteArray kSoundKey("\x06\x0E\x2B\x34\x01\x02\x01\x01\x0D\x01\x03\x01\x16\x01\x03\x00", 16);

// Builds a 57-byte system item value with the rate byte at offset 1 and the 4-byte code at offsets
// 41 to 44. The damage tests use the same two offsets.
QByteArray systemItem(uint8_t rate, const QByteArray &code)
{
    QByteArray v(57, '\0');
    v[0] = char(0x5C);
    v[1] = char(rate);
    v[40] = char(0x81);
    v.replace(41, 4, code);
    return klv(kSystemKey, v);
}

// An MPEG-2 sequence header, then the GOP start code 00 00 01 B8 with the 4 code bytes right after
// it, then a picture and a slice start code and 20 filler bytes.
QByteArray gopPicture(const QByteArray &code)
{
    QByteArray v = QByteArray("\0\0\1\xB3\x04\x03\x01\x13", 8) + QByteArray("\0\0\1\xB8", 4) + code +
                   QByteArray("\0\0\1\x00\x00\x0F", 6) + QByteArray("\0\0\1\x01", 4) + QByteArray(20, '\x55');
    return klv(kPictureKey, v);
}

} // namespace

class TestMxfEssence : public QObject {
    Q_OBJECT

private:
    // Holds the generated fixtures and every working copy; it is removed with the test object.
    QTemporaryDir m_dir;
    // Maps a fixture name to its path. The GStreamer entry is empty when that file could not be
    // made.
    QHash<QString, QString> m_fixtures;

    // QFile::copy does not overwrite, so any earlier copy of the same name is removed first. Each
    // test therefore starts from an untouched fixture.
    QString copyOf(const QString &source, const QString &name)
    {
        const QString path = m_dir.filePath(name);
        QFile::remove(path);
        if (!QFile::copy(source, path))
            qFatal("cannot copy fixture");
        return path;
    }

    // Makes a short test file with a lavfi test pattern and a 48 kHz sine track, stored as 16-bit
    // PCM. The "-t 0.2" comes after both inputs, so it limits the output: 5 frames at 25 fps, 10
    // at 50. The start code goes in through "-timecode", and "format" picks the ffmpeg muxer.
    QString ffmpegMxf(const QString &name, const QStringList &video, const QString &rate, const QString &tc,
                      const QString &format = QStringLiteral("mxf"), const QString &size = QStringLiteral("64x48"))
    {
        const QString path = m_dir.filePath(name);
        const QStringList args = QStringList{"-y", "-v", "error", "-f", "lavfi", "-i", "testsrc=size=" + size + ":rate=" + rate,
                                             "-f", "lavfi", "-i", "sine=sample_rate=48000", "-t", "0.2"} +
                                 video + QStringList{"-c:a", "pcm_s16le", "-timecode", tc, "-f", format, path};
        const ToolResult r = runTool(QStringLiteral("ffmpeg"), args);
        if (!r.ok())
            qFatal("ffmpeg failed: %s", r.err.constData());
        return path;
    }

    // Returns an empty path when gst-launch is absent, fails or writes nothing; followsTheStart
    // then skips that row.
    QString gstreamerMxf()
    {
        if (!haveProgram(QStringLiteral("gst-launch-1.0")))
            return QString();
        const QString path = m_dir.filePath(QStringLiteral("gst.mxf"));
        const ToolResult r = runTool(QStringLiteral("gst-launch-1.0"),
                                     {"-q", "videotestsrc", "num-buffers=5", "!", "video/x-raw,width=720,height=576,framerate=25/1",
                                      "!", "mpeg2enc", "!", "mpegvideoparse", "!", "mxfmux", "name=m", "!", "filesink",
                                      "location=" + path, "audiotestsrc", "num-buffers=3", "!",
                                      "audio/x-raw,format=S16LE,rate=48000,channels=1", "!", "m."});
        // A zero-byte output counts as a failure too.
        return r.ok() && QFileInfo(path).size() > 0 ? path : QString();
    }

    // The bytes a change may touch: header starts and flags, and essence codes.
    static QSet<qint64> touchable(const QString &path)
    {
        // Every header start gives its 8 bytes, every drop flag 1 byte and every essence code 4
        // bytes.
        QSet<qint64> out;
        const MxfPositions pos = readMxfPositions(path);
        for (int64_t p : pos.mxftcpos)
            for (int i = 0; i < 8; ++i)
                out.insert(p + i);
        for (int64_t p : pos.mxfdroppos)
            out.insert(p);
        for (const MxfEssenceCode &c : readMxfEssenceTimecodes(path).codes)
            for (int i = 0; i < 4; ++i)
                out.insert(c.pos + i);
        return out;
    }

private slots:
    void initTestCase()
    {
        // isolateSettings keeps the program run by these tests off the user's own preferences.
        QVERIFY(m_dir.isValid());
        isolateSettings(m_dir);
        // Without these tools no fixture can be made or checked, so the whole class is skipped.
        if (!haveProgram(QStringLiteral("ffmpeg")) || !haveProgram(QStringLiteral("mediainfo")))
            QSKIP("ffmpeg and mediainfo are needed");
        const QStringList mpeg2{"-c:v", "mpeg2video"};
        m_fixtures["mpeg2 25"] = ffmpegMxf("m25.mxf", mpeg2, "25", "01:00:00:00");
        // A ';' before the frames asks ffmpeg for a drop-frame start.
        m_fixtures["mpeg2 29.97 DF"] = ffmpegMxf("m2997.mxf", mpeg2, "30000/1001", "01:00:00;00");
        m_fixtures["mpeg2 50"] = ffmpegMxf("m50.mxf", mpeg2, "50", "01:00:00:00");
        m_fixtures["mpeg2 59.94 DF"] = ffmpegMxf("m5994.mxf", mpeg2, "60000/1001", "01:00:00;00");
        m_fixtures["dnxhd"] = ffmpegMxf("dnx.mxf", {"-c:v", "dnxhd", "-b:v", "36M", "-pix_fmt", "yuv422p"}, "25",
                                        "15:00:00:00", "mxf", "1920x1080");
        // The D-10 muxer needs intra-only, constant-rate 4:2:2 MPEG-2 at 720x608, which these
        // options set up.
        m_fixtures["d10"] = ffmpegMxf("d10.mxf",
                                      {"-c:v", "mpeg2video", "-g", "1", "-flags", "+ildct+low_delay", "-intra_vlc", "1",
                                       "-non_linear_quant", "1", "-ps", "1", "-qmin", "1", "-qmax", "3", "-dc", "10",
                                       "-bufsize", "2000000", "-rc_init_occupancy", "2000000", "-b:v", "50000k",
                                       "-minrate", "50000k", "-maxrate", "50000k", "-pix_fmt", "yuv422p", "-top", "1"},
                                      "25", "02:00:00:00", "mxf_d10", "720x608");
        m_fixtures["op-atom"] = m_dir.filePath("atom.mxf");
        // Made without the sine input, so the file holds video alone.
        const ToolResult atom = runTool(QStringLiteral("ffmpeg"),
                                        {"-y", "-v", "error", "-f", "lavfi", "-i", "testsrc=size=64x48:rate=25", "-t", "0.2",
                                         "-c:v", "mpeg2video", "-timecode", "03:00:00:00", "-f", "mxf_opatom", m_fixtures["op-atom"]});
        if (!atom.ok())
            qFatal("ffmpeg failed: %s", atom.err.constData());
        m_fixtures["gstreamer"] = gstreamerMxf();
    }

    // The new start in every place MediaInfo reads, the same size, the same
    // pictures, every essence code moved by the same offset, nothing else
    // written, and "--revert" gives the file back.
    void followsTheStart_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("newTC");
        // The count varies with how many timecode places MediaInfo finds in each kind of file.
        QTest::addColumn<int>("places"); // where MediaInfo reads a timecode
        QTest::newRow("mpeg2 25") << "mpeg2 25" << "11:00:00:00" << 4;
        QTest::newRow("mpeg2 29.97 DF") << "mpeg2 29.97 DF" << "11:00:00;00" << 4;
        // At 50 fps, 23:59:59:49 is frame 4,319,999, one before a day of 4,320,000. The next
        // frame's code must wrap to 00:00:00:00.
        QTest::newRow("mpeg2 50, across midnight") << "mpeg2 50" << "23:59:59:49" << 4;
        // The 10 fps of 59.94 DF run from 00:09:59;59 into minute 10, which keeps its first frame
        // numbers.
        QTest::newRow("mpeg2 59.94 DF, across a dropped minute") << "mpeg2 59.94 DF" << "00:09:59;59" << 4;
        QTest::newRow("mpeg2 25 earlier") << "mpeg2 25" << "00:00:00:00" << 4;
        QTest::newRow("dnxhd system items") << "dnxhd" << "11:00:00:00" << 3;
        QTest::newRow("d10") << "d10" << "11:00:00:00" << 4;
        QTest::newRow("op-atom") << "op-atom" << "11:00:00:00" << 3;
        QTest::newRow("gstreamer mxfmux") << "gstreamer" << "11:00:00:00" << 3;
    }
    void followsTheStart()
    {
        QFETCH(QString, fixture);
        QFETCH(QString, newTC);
        QFETCH(int, places);
        // Only the GStreamer fixture can be empty, so only that row is skipped here.
        if (m_fixtures.value(fixture).isEmpty())
            QSKIP("GStreamer's mxfmux and mpeg2enc are needed (gstreamer1.0-plugins-bad)");
        const QString path = copyOf(m_fixtures[fixture], "follow.mxf");
        // The original bytes, the decoded pictures and both kinds of codes are taken before the
        // change, so each can be compared afterwards.
        const QByteArray before = readAll(path);
        const QByteArray pictures = framemd5(path);
        const MxfPositions header = readMxfPositions(path);
        const MxfEssenceTimecodes old = readMxfEssenceTimecodes(path);
        QVERIFY(!old.codes.isEmpty());
        const QSet<qint64> allowed = touchable(path);

        // Runs the built program on the copy with a two-minute limit.
        const ToolResult r = runTool(programPath(), {path, "-tc", newTC}, 120000);
        QVERIFY2(r.exitCode == 0 && r.out.startsWith("ok: "), qPrintable(QString::fromUtf8(r.out + r.err)));

        const QByteArray after = readAll(path);
        // The change writes in place, so the size must not move; any changed byte outside the
        // touchable set fails the test.
        QCOMPARE(after.size(), before.size());
        for (int i = 0; i < after.size(); ++i)
            if (after[i] != before[i])
                QVERIFY2(allowed.contains(i), qPrintable(QStringLiteral("byte %1 changed").arg(i)));
        // Every place MediaInfo reads must now show the new start, for example four times
        // "11:00:00:00".
        QCOMPARE(mediainfoFirstFrames(path), QStringList(QVector<QString>(places, newTC).toList()));
        QCOMPARE(framemd5(path), pictures);

        // The report shows the essence's first codes beside the header's, all at the new start.
        const ToolResult report = runTool(programPath(), {path, "--json"}, 120000);
        QCOMPARE(report.exitCode, 0);
        // Only the first clip of the JSON report is checked.
        const QJsonObject clip = QJsonDocument::fromJson(report.out).object().value("clips").toArray().at(0).toObject();
        QStringList essence;
        for (const QJsonValue v : clip.value("places").toArray()) {
            const QJsonObject place = v.toObject();
            // Places whose label starts with "first " are the essence's first codes.
            if (place.value("where").toString().startsWith("first "))
                essence << place.value("where").toString() + "=" + place.value("value").toString();
        }
        QVERIFY2(!essence.isEmpty() && essence.filter("=" + newTC).size() == essence.size(), qPrintable(essence.join(", ")));
        QVERIFY2(clip.value("startsAgree").toBool(), report.out.constData());

        const MxfPositions changed = readMxfPositions(path);
        // The header's move in frames. From 01:00:00:00 to 11:00:00:00 at 25 fps that is 900,000.
        const int64_t offset = int64_t(changed.start) - int64_t(header.start);
        const MxfEssenceTimecodes now = readMxfEssenceTimecodes(path);
        QCOMPARE(now.codes.size(), old.codes.size());
        const bool drop = newTC.contains(';');
        for (int i = 0; i < now.codes.size(); ++i) {
            // Codes are rewritten where they were found, never moved or added.
            QCOMPARE(now.codes[i].pos, old.codes[i].pos);
            QCOMPARE(now.codes[i].dropFrame, drop);
            const int64_t d = day(now.base, drop);
            // The double modulo keeps negative results in range. For "mpeg2 25 earlier" the offset
            // is -90,000, and a first code of 90,000 becomes 0.
            QCOMPARE(now.codes[i].frames, ((old.codes[i].frames + offset) % d + d) % d);
        }
        // After the change, the essence runs on from the new header start with no break.
        QVERIFY(mxfEssenceDisagreements(now, int64_t(changed.start), changed.dropFrame).isEmpty());

        const ToolResult back = runTool(programPath(), {"--revert", path}, 120000);
        QVERIFY2(back.ok(), back.err.constData());
        // "--revert" must give back the file exactly as it was before the change.
        QCOMPARE(readAll(path), before);
    }

    // Off, by the preference or on the command line, only the header changes.
    void leftAloneWhenOff_data()
    {
        QTest::addColumn<bool>("commandLine");
        QTest::newRow("--essence-tc off") << true;
        QTest::newRow("preference off") << false;
    }
    void leftAloneWhenOff()
    {
        QFETCH(bool, commandLine);
        // Both rows start from the 25 fps MPEG-2 fixture.
        const QString path = copyOf(m_fixtures["mpeg2 25"], "off.mxf");
        const QByteArray before = readAll(path);
        const MxfPositions header = readMxfPositions(path);
        if (commandLine) {
            const ToolResult r = runTool(programPath(), {path, "-tc", "10:00:00:00", "--essence-tc", "off"}, 120000);
            QVERIFY2(r.exitCode == 0 && r.out.startsWith("ok: "), qPrintable(QString::fromUtf8(r.out + r.err)));
        } else {
            // Drives the change through the library instead of the program. The preference is
            // turned off before the job settings are read from it.
            ScriptedUi ui;
            ui.prefs().setFlag(QStringLiteral("essencetimecodes"), false);
            Mediaparser clip(ui, path);
            clip.info.rate = QStringLiteral("25");
            clip.request.startText = QStringLiteral("10:00:00:00");
            QVERIFY(mxfDriver().apply(clip, readChangeChoices(readJobSettings(ui.prefs())), ui));
        }
        const QByteArray after = readAll(path);
        int changed = 0;
        for (int i = 0; i < after.size(); ++i)
            changed += after[i] != before[i];
        // At least one byte changed, and no more than the 8 bytes of each header start.
        QVERIFY(changed > 0 && changed <= header.mxftcpos.size() * 8);
        // Only the two middle places follow the new start; the first and last keep the essence's
        // 01:00:00:00.
        QCOMPARE(mediainfoFirstFrames(path), QStringList({"01:00:00:00", "10:00:00:00", "10:00:00:00", "01:00:00:00"}));
    }

    void commandLineRefusesAnUnknownSetting()
    {
        const QString path = copyOf(m_fixtures["mpeg2 25"], "badopt.mxf");
        const QByteArray before = readAll(path);
        const ToolResult r = runTool(programPath(), {path, "-tc", "10:00:00:00", "--essence-tc", "maybe"}, 120000);
        // A bad setting gives exit code 2 with the exact message, and the file is not touched.
        QCOMPARE(r.exitCode, 2);
        QCOMPARE(QString::fromUtf8(r.err), QStringLiteral("kestrana64: --essence-tc: \"maybe\" is not one of on, off\n"));
        QCOMPARE(readAll(path), before);
    }

    // Damaged essence: the change is refused with the file named, and not a
    // byte of it (header included) is written.
    void refusesDamagedEssence_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("reason");
        QTest::newRow("KLV length past the end") << "length" << "past the end of the file";
        QTest::newRow("9-byte BER length") << "ber9" << "a length of 9 bytes";
        QTest::newRow("system item shorter than 45 bytes") << "short" << "too few for its time stamp";
        QTest::newRow("GOP start code split across packets") << "split" << "split between";
        QTest::newRow("system item at another rate") << "rate" << "counts at 30 fps, the timecode track at 25";
        QTest::newRow("no decimal digits") << "bcd" << "no decimal digits";
        QTest::newRow("bytes that are no KLV") << "garbage" << "no KLV key";
    }
    void refusesDamagedEssence()
    {
        QFETCH(QString, damage);
        QFETCH(QString, reason);
        QByteArray b = readAll(m_fixtures["mpeg2 25"]);
        // All damage is done in memory to a copy of the 25 fps MPEG-2 fixture's bytes.
        const QVector<Packet> systems = packetsWhere(b, isSystemItem);
        const QVector<Packet> pictures = packetsWhere(b, isPicture);
        const QVector<Packet> fills = packetsWhere(b, isFill);
        // Later steps index the second system item and the second picture, so at least two of each
        // must exist.
        QVERIFY(systems.size() > 1 && pictures.size() > 1);
        // The second system item and the first picture are the ones damaged.
        const Packet &sys = systems[1], &pic = pictures[0];
        if (damage == "length") {
            // The second picture's 4-byte BER length claims far more than there is.
            b[pictures[1].lengthPos + 1] = char(0x7F);
        } else if (damage == "ber9") {
            // Picks the last fill after the first picture, since the loop keeps overwriting its
            // match.
            Packet fill;
            for (const Packet &f : fills)
                if (f.pos > pic.pos)
                    fill = f;
            // That fill must use the 0x83 form; 0x89 then says 9 length bytes follow.
            QVERIFY(fill.pos > 0 && uint8_t(b[fill.lengthPos]) == 0x83);
            b[fill.lengthPos] = char(0x89);
        } else if (damage == "short") {
            // 40 bytes of system item, then a fill of no length where its time stamp was.
            b[sys.lengthPos] = char(40);
            // The 17 bytes are a 16-byte key and a zero length byte. After 40 + 17 bytes the walk
            // lands where the old value's first 57 bytes ended.
            b.replace(sys.value + 40, 17, QByteArray("\x06\x0E\x2B\x34\x01\x01\x01\x02\x03\x01\x02\x10\x01\x00\x00\x00\x00", 17));
        } else if (damage == "split") {
            // The first picture now ends in 00 00 01 and the next picture's value begins with B8.
            // Together they spell the GOP start code across two packets.
            b.replace(pic.value + pic.length - 3, 3, QByteArray("\0\0\1", 3));
            b[pictures[1].value] = char(0xB8);
        } else if (damage == "rate") {
            // Byte 1 of the value is the rate byte; it is set to a rate other than the track's 25
            // fps.
            b[sys.value + 1] = char(0x06);
        } else if (damage == "bcd") {
            // Byte 41 is the code's first byte, and 0x0A has a low nibble above 9.
            b[sys.value + 41] = char(0x0A);
        } else if (damage == "garbage") {
            // Overwrites the first 4 bytes of the second picture's key.
            b.replace(pictures[1].pos, 4, QByteArray(4, 'x'));
        }
        const QString path = m_dir.filePath("damaged.mxf");
        writeAll(path, b);
        const ToolResult r = runTool(programPath(), {path, "-tc", "10:00:00:00"}, 120000);
        // Exit code 1 with the path and the reason named.
        QCOMPARE(r.exitCode, 1);
        const QString err = QString::fromUtf8(r.err);
        QVERIFY2(err.startsWith("error, could not change: ") && err.contains(path) && err.contains(reason), qPrintable(err));
        // The file must be unchanged and no journal left behind, which shows nothing was written
        // before the refusal.
        QCOMPARE(readAll(path), b);
        QVERIFY(!QFileInfo::exists(journalPathFor(path)));
    }

    // Sound is never searched: a GOP start code in it stays as it is, while
    // the pictures' and system items' codes move.
    void soundIsNeverSearched()
    {
        QByteArray b = readAll(m_fixtures["mpeg2 25"]);
        // Plants a GOP start code and a valid-looking code 100 bytes into the first sound packet.
        const Packet sound = packetsWhere(b, isSound).first();
        const QByteArray planted = QByteArray("\0\0\1\xB8", 4) + QByteArray::fromHex("28080040");
        b.replace(sound.value + 100, planted.size(), planted);
        const QString path = m_dir.filePath("sound.mxf");
        writeAll(path, b);
        // The count taken before the change already leaves out the planted code.
        const int systems = readMxfEssenceTimecodes(path).codes.size();
        const ToolResult r = runTool(programPath(), {path, "-tc", "10:00:00:00"}, 120000);
        QVERIFY2(r.exitCode == 0 && r.out.startsWith("ok: "), qPrintable(QString::fromUtf8(r.out + r.err)));
        const QByteArray after = readAll(path);
        // The sound packet's bytes must come out identical.
        QCOMPARE(after.mid(sound.value, sound.length), b.mid(sound.value, sound.length));
        const MxfEssenceTimecodes now = readMxfEssenceTimecodes(path);
        QCOMPARE(now.codes.size(), systems);
        for (const MxfEssenceCode &c : now.codes)
            QVERIFY(mxfEssenceLabel(25, false, c.frames).startsWith("10:00:00:"));
    }

    // Codes that do not run on from the header's start are said, and still
    // move by the same offset: the break stays where it was.
    void disagreementsAreReportedAndKept()
    {
        QByteArray b = readAll(m_fixtures["mpeg2 25"]);
        const QVector<Packet> systems = packetsWhere(b, isSystemItem);
        // Per the inline note, these 4 bytes read 15:00:00:00 in the fourth system item.
        b.replace(systems[3].value + 41, 4, QByteArray::fromHex("00000015")); // 15:00:00:00
        const QString path = m_dir.filePath("break.mxf");
        writeAll(path, b);
        const qint64 at = systems[3].value + 41;

        const MxfPositions header = readMxfPositions(path);
        const QStringList before = mxfEssenceDisagreements(readMxfEssenceTimecodes(path), int64_t(header.start), false);
        // One break is reported where the jump occurs and one where the count returns: system item
        // 3 follows frame 2, and item 4 reads frame 4.
        QCOMPARE(before, QStringList({QStringLiteral("the system item at offset %1 reads 15:00:00:00 after 01:00:00:02").arg(at),
                                      QStringLiteral("the system item at offset %1 reads 01:00:00:04 after 15:00:00:00")
                                          .arg(systems[4].value + 41)}));

        // Moving the start by one hour to 02:00:00:00 moves the odd code too, to 16:00:00:00. Both
        // reports keep the same offsets.
        const ToolResult r = runTool(programPath(), {path, "-tc", "02:00:00:00"}, 120000);
        QVERIFY2(r.exitCode == 0 && r.out.startsWith("ok: "), qPrintable(QString::fromUtf8(r.out + r.err)));
        const QStringList after = mxfEssenceDisagreements(readMxfEssenceTimecodes(path), int64_t(readMxfPositions(path).start), false);
        QCOMPARE(after, QStringList({QStringLiteral("the system item at offset %1 reads 16:00:00:00 after 02:00:00:02").arg(at),
                                     QStringLiteral("the system item at offset %1 reads 02:00:00:04 after 16:00:00:00")
                                         .arg(systems[4].value + 41)}));

        // A first code that differs from the header is said too.
        writeAll(path, readAll(m_fixtures["mpeg2 25"]));
        // 90,000 + 25 frames at 25 fps is 01:00:01:00, one second past the file's first codes. The
        // first system item and the first GOP header are then each reported once.
        const QStringList shifted = mxfEssenceDisagreements(readMxfEssenceTimecodes(path), 90000 + 25, false);
        QVERIFY2(shifted.size() == 2 && shifted[0].startsWith("the first system item") &&
                     shifted[0].endsWith("reads 01:00:00:00, the timecode track starts at 01:00:01:00") &&
                     shifted[1].startsWith("the first GOP header"),
                 qPrintable(shifted.join('\n')));
    }

    // The bit layout of each kind of code: the time moved, every flag kept,
    // the pair flag above 30 fps recomputed, drop-frame numbers skipped, and
    // 24 hours wrapped both ways.
    void patchesKeepFlags_data()
    {
        QTest::addColumn<QByteArray>("essence");
        QTest::addColumn<int>("base");
        QTest::addColumn<qint64>("offset");
        QTest::addColumn<bool>("drop");
        QTest::addColumn<QByteArray>("expected"); // hex of the code's new 4 bytes
        // System items: frames, seconds, minutes, hours.
        QTest::newRow("25, colour frame and flags kept") << systemItem(0x04, QByteArray::fromHex("80008081")) << 25 << qint64(1)
                                                         << false << QByteArray("81008081");
        QTest::newRow("25, wraps at midnight") << systemItem(0x04, QByteArray::fromHex("24595923")) << 25 << qint64(1)
                                               << false << QByteArray("00000000");
        QTest::newRow("25, wraps back") << systemItem(0x04, QByteArray::fromHex("00000000")) << 25 << qint64(-1)
                                        << false << QByteArray("24595923");
        // Per the layout comment, 69 59 00 00 is 00:00:59;29 with drop marked. One frame on, ;00
        // and ;01 of minute 1 are skipped, giving 00:01:00;02.
        QTest::newRow("29.97 DF, skips ;00 and ;01") << systemItem(0x07, QByteArray::fromHex("69590000")) << 30 << qint64(1)
                                                     << true << QByteArray("42000100");
        // Drop-frame 01:00:00;00 is frame 107,892. Adding 108 gives 108,000, which reads
        // 01:00:00:00 without drop.
        QTest::newRow("29.97 DF made non-drop") << systemItem(0x07, QByteArray::fromHex("40000001")) << 30
                                                << qint64(108000 - 107892) << false << QByteArray("00000001");
        // At 50 fps the frame number counts to 24. Frame 00 with the pair flag set steps to frame
        // 01 with it clear.
        QTest::newRow("50, pair flag in the hours") << systemItem(0x0A, QByteArray::fromHex("00000081")) << 50 << qint64(1)
                                                    << false << QByteArray("01000001");
        QTest::newRow("50, second of a pair") << systemItem(0x0A, QByteArray::fromHex("00000001")) << 50 << qint64(1)
                                              << false << QByteArray("00000081");
        QTest::newRow("59.94 DF, pair flag in the seconds") << systemItem(0x0D, QByteArray::fromHex("69D90000")) << 60
                                                            << qint64(1) << true << QByteArray("42000100");
        // GOP headers: drop, hours, minutes, marker, seconds, pictures, closed, broken.
        QTest::newRow("GOP, closed_gop kept") << gopPicture(QByteArray::fromHex("28080040")) << 25 << qint64(25) << false
                                              << QByteArray("28082040");
        QTest::newRow("GOP, broken_link kept, wraps") << gopPicture(QByteArray::fromHex("5FBF6C20")) << 25 << qint64(1)
                                                      << false << QByteArray("00080020");
        QTest::newRow("GOP 29.97 DF") << gopPicture(QByteArray::fromHex("809F6EC0")) << 30 << qint64(1) << true
                                      << QByteArray("80A80040");
    }
    void patchesKeepFlags()
    {
        QFETCH(QByteArray, essence);
        QFETCH(int, base);
        QFETCH(qint64, offset);
        QFETCH(bool, drop);
        QFETCH(QByteArray, expected);
        // A trailing sound packet follows the one code packet, so the buffer reads as essence
        // alone from offset 0.
        BufferSource src(essence + klv(kSoundKey, QByteArray(32, '\0')));
        // The base is passed in, since no header gives the rate here.
        const MxfEssenceTimecodes codes = readMxfEssenceTimecodes(src, 0, base);
        QCOMPARE(codes.codes.size(), 1);
        // Exactly one patch is expected, at the code's own position, holding its 4 new bytes.
        const QVector<MxfEssencePatch> patches = planMxfEssence(codes, offset, drop);
        QCOMPARE(patches.size(), 1);
        QCOMPARE(patches[0].pos, codes.codes[0].pos);
        QCOMPARE(patches[0].bytes.toHex().toUpper(), expected.toUpper());
    }
};

QTEST_GUILESS_MAIN(TestMxfEssence)
#include "test_mxfessence.moc"
