// DNG and ARRI sequences: the packed time address, reading the first frame,
// writing every frame (checked by exiftool and by byte comparison), the reel
// name's room, frame rates, files that are no frames, and a change of the
// whole sequence that either happens to every frame or to none, also when the
// process dies at any step of it.
#include "batch/rowcells.h"
#include "imagefixtures.h"
#include "common/numfmt.h"
#include "io/safewrite.h"
#include "formats/sequence/imagesequence.h"
#include "clips/sequenceclip.h"
#include "formats/tiff/tiffreader.h"
#include "crashpoints.h"
#include "testsupport.h"
#include "wavfixture.h"
#include "timecode/timecode.h"

#include <QtTest>

using namespace k64;
using namespace k64::test;

namespace {

// The frame count a sequence's start label gives at `fps`.
int64_t startAt(const QString &fps, const QString &label) { return Timecode::fromLabel(fps, label).frames; }

} // namespace

// Qt Test runs each private slot as a test; a slot named X_data fills a table of rows with
// QTest::addColumn and QTest::newRow, and QTest runs slot X once per row, which reads the row's
// values with QFETCH.
class TestImageSequence : public QObject {
    Q_OBJECT
private slots:
    void timeAddress_data();
    void timeAddress();
    void dec2binDigits();
    void unpackRejectsDigitsAboveNine();
    void cutUtf8_data();
    void cutUtf8();

    void dngRateMapping_data();
    void dngRateMapping();
    void readsExiftoolDng_data();
    void readsExiftoolDng();
    void dngDefaultsAndBadDate();
    void listsSequenceInNameOrder();

    void newspeedTable_data();
    void newspeedTable();
    void writesDngSequence_data();
    void writesDngSequence();
    void dngReelRoom_data();
    void dngReelRoom();

    void arriRates_data();
    void arriRates();
    void arriBadInput();
    void writesArriSequence();

    void arriFramesCheckedBeforeWriting_data();
    void arriFramesCheckedBeforeWriting();

    void failingFrameChangesNothing();
    void frameTagsMissingOrMalformed();
    void wavFilesGetTheNewStart();
    void crashAtEveryStepLeavesAllOldOrAllNew();
    void longSequenceIsOneChange();
};

// A sequence without sound files beside it never asks for one.
static FileTransaction noSound(const QString &path, const QString &, int64_t)
{
    // Tests pass this as the sound planner for sequences with an empty sound list. If it were ever
    // called, it would throw an Error naming the file, so the test would fail instead of writing a
    // WAV nobody asked for.
    throw Error(path, QStringLiteral("no sound file was expected"));
}

// Tests that build real DNG frames through these two external programs skip when either one is
// missing from the path. Tests that build TIFF bytes in memory still run.
static bool haveTools() { return haveProgram(QStringLiteral("convert")) && haveProgram(QStringLiteral("exiftool")); }

// ------------------------------------------------------------------ packing

void TestImageSequence::timeAddress_data()
{
    // Each row gives a timecode label, the four bytes packTimeAddress stores for it, and the
    // 32-character bit string tc2value makes. For "01:56:34:12" the stored bytes are 12 34 56 01,
    // with frames first and hours last, two decimal digits per byte. The bit string reads hours
    // first: 00000001 01010110 00110100 00010010.
    QTest::addColumn<QString>("label");
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QString>("bits");
    QTest::newRow("digits in every nibble") << "01:56:34:12" << QByteArray::fromHex("12345601")
                                            << "00000001010101100011010000010010";
    QTest::newRow("ten hours") << "10:00:00:00" << QByteArray::fromHex("00000010") << "00010000000000000000000000000000";
    // A ';' packs the same bytes as ':' would, so the separator does not survive in the stored
    // value.
    QTest::newRow("drop-frame separator") << "01:00:00;02" << QByteArray::fromHex("02000001")
                                          << "00000001000000000000000000000010";
    QTest::newRow("last of the day") << "23:59:59:29" << QByteArray::fromHex("29595923")
                                     << "00100011010110010101100100101001";
}

void TestImageSequence::timeAddress()
{
    QFETCH(QString, label);
    QFETCH(QByteArray, stored);
    QFETCH(QString, bits);
    QCOMPARE(tc2value(label), bits);
    QCOMPARE(packTimeAddress(label), stored);
    // Unpacking always gives ':' back, so the round trip is checked only for labels without ';'.
    if (!label.contains(';'))
        QCOMPARE(unpackTimeAddress(stored, QStringLiteral("f.dng")), label);
}

void TestImageSequence::dec2binDigits()
{
    // Each decimal digit becomes its four-bit pattern. A character that is not a digit, including
    // a null QChar, gives 0000 rather than an error.
    QCOMPARE(dec2bin('0'), QStringLiteral("0000"));
    QCOMPARE(dec2bin('7'), QStringLiteral("0111"));
    QCOMPARE(dec2bin('9'), QStringLiteral("1001"));
    QCOMPARE(dec2bin('x'), QStringLiteral("0000"));
    QCOMPARE(dec2bin(QChar()), QStringLiteral("0000"));
    // A flag byte read back shows as its hexadecimal digits.
    QCOMPARE(unpackTimeAddress(QByteArray::fromHex("52000001"), "f"), QStringLiteral("01:00:00:52"));
}

void TestImageSequence::unpackRejectsDigitsAboveNine()
{
    try {
        // The byte 1a has a low nibble above 9, so it is no decimal digit pair. The error carries
        // the file name passed in and shows the offending byte in hex.
        unpackTimeAddress(QByteArray::fromHex("1a000001"), QStringLiteral("f.dng"));
        QFAIL("no error");
    } catch (const FormatError &e) {
        QCOMPARE(e.file(), QStringLiteral("f.dng"));
        QVERIFY(e.reason().contains("1a"));
    }
}

void TestImageSequence::cutUtf8_data()
{
    // Each row cuts text to at most `limit` UTF-8 bytes without splitting a character. 26 'R' plus
    // é needs 28 bytes, and cutting at 27 would split é, so only the 26 bytes remain. The 4-byte
    // emoji after six 'x' fits a limit of 10 exactly, but at 8 it is dropped whole, leaving 6
    // bytes.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("short") << "A002" << 27 << QByteArray("A002");
    QTest::newRow("30 characters") << QString(30, 'R') << 27 << QByteArray(27, 'R');
    QTest::newRow("27th character needs two bytes") << QString(26, 'R') + QChar(0xE9) << 27 << QByteArray(26, 'R');
    QTest::newRow("ARRI eight") << "REEL-NAME-LONG" << 8 << QByteArray("REEL-NAM");
    QTest::newRow("emoji is one character")
        << QString(6, 'x') + QString::fromUtf8("\xF0\x9F\x8E\xAC") << 10 << QByteArray("xxxxxx\xF0\x9F\x8E\xAC");
    QTest::newRow("emoji does not fit") << QString(6, 'x') + QString::fromUtf8("\xF0\x9F\x8E\xAC") << 8 << QByteArray("xxxxxx");
}

void TestImageSequence::cutUtf8()
{
    QFETCH(QString, text);
    QFETCH(int, limit);
    QFETCH(QByteArray, bytes);
    // Both limit arguments of cutUtf8 get the same value here.
    QCOMPARE(k64::cutUtf8(text, limit, limit), bytes);
}

// ------------------------------------------------------------------ DNG reading

void TestImageSequence::dngRateMapping_data()
{
    // The NTSC-style ratios n000/1001 become their decimal labels, and a whole number stays as it
    // is. Any other ratio is returned as its text, e.g. "25/2".
    QTest::addColumn<QString>("ratio");
    QTest::addColumn<QString>("fps");
    QTest::newRow("23.976") << "24000/1001" << "23.976";
    QTest::newRow("47.952") << "48000/1001" << "47.952";
    QTest::newRow("29.97") << "30000/1001" << "29.97";
    QTest::newRow("59.94") << "60000/1001" << "59.94";
    QTest::newRow("whole rate") << "25" << "25";
    QTest::newRow("other ratio kept") << "25/2" << "25/2";
}

void TestImageSequence::dngRateMapping()
{
    QFETCH(QString, ratio);
    QFETCH(QString, fps);
    QCOMPARE(dngRateToFps(ratio), fps);
}

void TestImageSequence::readsExiftoolDng_data()
{
    QTest::addColumn<bool>("bigEndian");
    QTest::newRow("II") << false;
    QTest::newRow("MM") << true;
}

// Each row builds its frames with exiftool in one TIFF byte order: II is little-endian and MM is
// big-endian.
void TestImageSequence::readsExiftoolDng()
{
    if (!haveTools())
        QSKIP("needs convert and exiftool");
    QFETCH(bool, bigEndian);
    QTemporaryDir dir;
    QStringList args = dngTagArgs("01:56:34:12", "24000/1001", "A001");
    args << "-ExifIFD:CreateDate=2024:05:06 07:08:09";
    // The frames are created in reverse name order, and clip_0002 then gets different tags. The
    // expected values all come from clip_0001, so the reader takes the first frame in name order,
    // not the frame whose path it was given.
    for (const char *name : {"clip_0002.dng", "clip_0001.dng"})
        QCOMPARE(makeExiftoolDng(dir.filePath(name), bigEndian, args), QString());
    // A second frame with another start shows that only the first is read.
    QCOMPARE(makeExiftoolDng(dir.filePath("clip_0002.dng"), bigEndian, dngTagArgs("05:00:00:00", "25", "B")), QString());
    // A sound file with an upper-case extension still lands in wavlist.
    writeAll(dir.filePath("sound.WAV"), "x");

    ScriptedUi ui;
    const SequenceInfo info = readDngSequence(dir.filePath("clip_0002.dng"), ui);
    QCOMPARE(info.sequence.imagelist, (QStringList{"clip_0001.dng", "clip_0002.dng"}));
    QCOMPARE(info.sequence.wavlist, QStringList{"sound.WAV"});
    QCOMPARE(info.tc, QStringLiteral("01:56:34:12"));
    QCOMPARE(info.fps, QStringLiteral("23.976"));
    QCOMPARE(info.reelname.value_or("none"), QStringLiteral("A001"));
    QCOMPARE(info.creationdate.value_or("none"), QStringLiteral("2024:05:06"));
    // The creation time is CreateDate's hh:mm:ss with a ":00" frame field added.
    QCOMPARE(info.creationtime.value_or("none"), QStringLiteral("07:08:09:00"));
    // Two frames at 23.976 last 2/24 * 1.001 seconds.
    QCOMPARE(info.length, 2.0 / 24 * 1.001);
    // The range holds two values whose difference is exactly the sequence length.
    QCOMPARE(info.range.size(), 2);
    QCOMPARE(info.range[1], info.range[0] + info.length);

    // What the clip record takes over.
    struct Record : ClipRecord {
        using ClipRecord::ClipRecord;
        Kind kind() const override { return Kind::Media; }
    } rec(ui, dir.filePath("clip_0002.dng"));
    rec.newpath = dir.filePath("clip_0002.dng");
    // applySequenceInfo moves the start, reel, creation time and length into rec.info and marks
    // the record processed.
    applySequenceInfo(rec, info);
    QVERIFY(rec.processed);
    QCOMPARE(shownStart(rec.info), info.tc);
    QCOMPARE(shownReel(rec.info), QStringLiteral("A001"));
    QCOMPARE(rec.info.creationTime, QStringLiteral("07:08:09:00"));
    QVERIFY(rec.info.length);
    // The length is compared through formatNumber, so the record's value must format to the same
    // text as the double it came from.
    QCOMPARE(formatNumber(*rec.info.length), formatNumber(info.length));
    rec.request.startText = "02:00:00:00";
    rec.request.setReel("B");
    // The target takes its folder as the absolute folder of newpath and keeps the read frame rate.
    // The requested start label becomes a frame count at that rate.
    const SequenceTarget t = sequenceTarget(rec.newpath, rec.info, rec.request);
    QCOMPARE(t.folder, QFileInfo(dir.path()).absoluteFilePath());
    QCOMPARE(t.fps, QStringLiteral("23.976"));
    QCOMPARE(t.startFrame, startAt("23.976", "02:00:00:00"));
}

void TestImageSequence::dngDefaultsAndBadDate()
{
    // These frames are TIFF bytes made in memory, so this test needs no external program.
    QTemporaryDir dir;
    const Endian le = Endian::Little;
    ScriptedUi ui;

    // No TimeCodes, FrameRate or ReelName: the start, "25" and no reel.
    writeAll(dir.filePath("a_0001.dng"), makeTiff(le, {shortTag(0x100, 64, le)}));
    SequenceInfo info = readDngSequence(dir.filePath("a_0001.dng"), ui);
    QCOMPARE(info.tc, QStringLiteral("00:00:00:00"));
    QCOMPARE(info.fps, QStringLiteral("25"));
    QVERIFY(!info.reelname);
    QVERIFY(!info.creationdate);
    // With no FrameRate tag the rate is 25, and one frame lasts 1/25 = 0.04 seconds.
    QCOMPARE(info.length, 0.04);

    // An unknown date (blanks with colons) is no date; a malformed one is an error.
    writeAll(dir.filePath("a_0001.dng"), makeTiff(le, {shortTag(0x100, 64, le)}, {asciiTag(0x9004, "    :  :     :  :  ")}));
    // A date made only of blanks and colons reads as no date. Free text in the same tag makes the
    // reader throw instead.
    QVERIFY(!readDngSequence(dir.filePath("a_0001.dng"), ui).creationdate);
    writeAll(dir.filePath("a_0001.dng"), makeTiff(le, {shortTag(0x100, 64, le)}, {asciiTag(0x9004, "yesterday")}));
    QVERIFY_EXCEPTION_THROWN(readDngSequence(dir.filePath("a_0001.dng"), ui), FormatError);

    // A BCD digit above 9 and an unusable rate name the frame.
    writeAll(dir.filePath("a_0001.dng"), makeTiff(le, {bytesTag(kTagTimeCodes, QByteArray::fromHex("0000a00100000000"))}));
    try {
        // A time address with a nibble above 9 must throw an Error that names this frame's file.
        readDngSequence(dir.filePath("a_0001.dng"), ui);
        QFAIL("no error");
    } catch (const Error &e) {
        QVERIFY(e.file().endsWith("a_0001.dng"));
    }
    // A 25/0 rate cannot become a frame rate, so reading throws.
    writeAll(dir.filePath("a_0001.dng"), makeTiff(le, {srationalTag(kTagFrameRate, 25, 0, le)}));
    QVERIFY_EXCEPTION_THROWN(readDngSequence(dir.filePath("a_0001.dng"), ui), Error);

    // Not a TIFF at all.
    writeAll(dir.filePath("a_0001.dng"), "not a tiff file");
    // Bytes that are not TIFF at all give a FormatError.
    QVERIFY_EXCEPTION_THROWN(readDngSequence(dir.filePath("a_0001.dng"), ui), FormatError);
}

void TestImageSequence::listsSequenceInNameOrder()
{
    QTemporaryDir dir;
    // This folder holds a mix of files: frames with lower- and upper-case extensions, a "._" file,
    // a dot file, a text file, and two WAVs with mixed-case extensions.
    for (const char *n : {"f_10.dng", "f_02.DNG", "f_01.dng", "._f_00.dng", ".f_03.dng", "notes.txt", "b.wav", "a.Wav"})
        writeAll(dir.filePath(n), "x");
    // A folder whose name ends in .dng must not be listed as a frame.
    QDir().mkdir(dir.filePath("sub.dng"));
    const ImageSequence seq = listImageSequence(dir.filePath("f_10.dng"));
    // The "._" file and the folder are left out, but the plain dot file is kept. It sorts first
    // because '.' orders before 'f', and the extension's case does not matter.
    QCOMPARE(seq.imagelist, (QStringList{".f_03.dng", "f_01.dng", "f_02.DNG", "f_10.dng"}));
    // WAV files are listed whatever the case of their extension, sorted by name.
    QCOMPARE(seq.wavlist, (QStringList{"a.Wav", "b.wav"}));
}

// ------------------------------------------------------------------ DNG writing

void TestImageSequence::newspeedTable_data()
{
    // Each row maps the newspeed preference to the FrameRate fraction written into DNG frames, and
    // "Same" gives none. Whole rates use denominator 1000 and the NTSC rates use 1001. Custom
    // values become exact fractions: 12.5 is 25000/2000 and 23.976 is 2997000/125000.
    QTest::addColumn<QString>("speed");
    QTest::addColumn<QString>("custom");
    QTest::addColumn<QString>("rate"); // "" for none
    QTest::newRow("same") << "Same" << "" << "";
    QTest::newRow("23.976") << "23.976" << "" << "24000/1001";
    QTest::newRow("24") << "24" << "" << "24000/1000";
    QTest::newRow("25") << "25" << "" << "25000/1000";
    QTest::newRow("29.97") << "29.97" << "" << "30000/1001";
    QTest::newRow("30") << "30" << "" << "30000/1000";
    QTest::newRow("47.952") << "47.952" << "" << "48000/1001";
    QTest::newRow("48") << "48" << "" << "48000/1000";
    QTest::newRow("50") << "50" << "" << "50000/1000";
    QTest::newRow("59.94") << "59.94" << "" << "60000/1001";
    QTest::newRow("60") << "60" << "" << "60000/1000";
    QTest::newRow("120") << "120" << "" << "120000/1000";
    QTest::newRow("custom 12.5") << "Custom" << "12.5" << "25000/2000";
    QTest::newRow("custom 23.976") << "Custom" << "23.976" << "2997000/125000";
    QTest::newRow("custom 100") << "Custom" << "100" << "100000/1000";
    // A custom speed of 0 is raised to 0.01, which gives 1000/100000.
    QTest::newRow("custom 0 becomes 0.01") << "Custom" << "0" << "1000/100000";
}

void TestImageSequence::newspeedTable()
{
    QFETCH(QString, speed);
    QFETCH(QString, custom);
    QFETCH(QString, rate);
    ScriptedUi ui;
    ui.prefs().setStr("newspeed", speed);
    if (!custom.isEmpty())
        ui.prefs().setStr("customspeed", custom);
    // The preferences go through readJobSettings, the same path a job uses, before the speed
    // becomes an optional fraction.
    const auto f = dngFrameRate(readJobSettings(ui.prefs()).speed);
    QCOMPARE(f ? QString("%1/%2").arg(f->numerator).arg(f->denominator) : QString(), rate);
    // Raising 0 to 0.01 is also written back into the stored customspeed preference.
    if (custom == "0")
        QCOMPARE(ui.prefs().str("customspeed"), QStringLiteral("0.01"));
}

void TestImageSequence::writesDngSequence_data()
{
    QTest::addColumn<bool>("bigEndian");
    QTest::newRow("II") << false;
    QTest::newRow("MM") << true;
}

// Three frames at 25 fps changed to 10:00:00:00, reel A002, speed 29.97:
// exiftool reads every frame's new values, and nothing else changed.
void TestImageSequence::writesDngSequence()
{
    if (!haveTools())
        QSKIP("needs convert and exiftool");
    QFETCH(bool, bigEndian);
    QTemporaryDir dir;
    QStringList frames;
    QVector<QByteArray> before;
    // The first frame's 3-byte reel value is too small for the new name and
    // gets a new one appended; the others hold 27 bytes and are rewritten in place.
    for (int i = 1; i <= 3; ++i) {
        // The first frame's "A1" takes 3 bytes with its ending zero, too few for "A002". The other
        // frames' 26 'Z' plus the zero take 27 bytes.
        const QString oldReel = i == 1 ? QString("A1") : QString(26, 'Z');
        frames << dir.filePath(QString("seq_%1.dng").arg(i, 4, 10, QChar('0')));
        // Frame i starts at 01:00:00:0(i-1), so the three old timecodes differ.
        QCOMPARE(makeExiftoolDng(frames.last(), bigEndian, dngTagArgs("01:00:00:0" + QString::number(i - 1), "25", oldReel)), QString());
        before << readAll(frames.last());
    }
    ScriptedUi ui;
    const SequenceInfo info = readDngSequence(frames.first(), ui);
    QCOMPARE(info.fps, QStringLiteral("25"));

    // The target holds the folder, the listed frames, no sound files, the read rate, the frame
    // count of 10:00:00:00 at that rate, and the new reel.
    SequenceTarget target{dir.path(), info.sequence.imagelist, {}, info.fps, startAt(info.fps, "10:00:00:00"), "A002"};
    writeDngSequence(target, Fraction{30000, 1001}, ui, noSound);

    // exiftool shows the frames after a '.', and each frame's timecode is one frame after the one
    // before it.
    QCOMPARE(exiftoolValues(frames, "TimeCodes"), (QStringList{"10:00:00.00", "10:00:00.01", "10:00:00.02"}));
    QCOMPARE(exiftoolValues(frames, "ReelName"), (QStringList{"A002", "A002", "A002"}));
    QCOMPARE(exiftoolValues(frames, "FrameRate"), (QStringList{"29.97", "29.97", "29.97"}));

    for (int i = 0; i < 3; ++i) {
        const QByteArray after = readAll(frames[i]);
        // The tag positions come from each frame's bytes before the change, so offsets are checked
        // against where the tags originally lay.
        BufferSource src(before[i]);
        const TiffFile t = TiffFile::read(src);
        const TiffTag *tc = t.find(kTagTimeCodes), *rate = t.find(kTagFrameRate), *reel = t.find(kTagReelName);
        const bool appended = i == 0;
        // Only the first frame grows, because only its reel value is too small.
        QCOMPARE(after.size() > before[i].size(), appended);
        for (int64_t off : differingOffsets(before[i], after)) {
            // A 12-byte TIFF directory entry keeps its count and value offset in bytes 4 to 11.
            // The appended frame may change those and anything past its old end. The other frames
            // may change only the 27 bytes of their reel value.
            const bool reelChange = appended ? (off >= reel->entryOffset + 4 && off < reel->entryOffset + 12) ||
                                                   off >= before[i].size()
                                             : off >= reel->valueOffset && off < reel->valueOffset + 27;
            // Only the first 4 bytes of TimeCodes hold the packed address, and FrameRate is one
            // rational made of two 4-byte numbers, so no other bytes may differ.
            const bool allowed = (off >= tc->valueOffset && off < tc->valueOffset + 4) ||
                                 (off >= rate->valueOffset && off < rate->valueOffset + 8) || reelChange;
            QVERIFY2(allowed, qPrintable(QString("frame %1 changed at %2").arg(i).arg(off)));
        }
    }
    // A second run finds nothing to move: the same values give the same bytes.
    const QByteArray once = readAll(frames[1]);
    writeDngSequence(target, Fraction{30000, 1001}, ui, noSound);
    QCOMPARE(readAll(frames[1]), once);
}

void TestImageSequence::dngReelRoom_data()
{
    // Each row names the reel bytes a frame holds, the new name, what is read back, whether a new
    // value is appended, and whether the old value bytes stay unchanged.
    QTest::addColumn<QByteArray>("oldReel");
    QTest::addColumn<QString>("newReel");
    QTest::addColumn<QString>("readBack");
    QTest::addColumn<bool>("appended");
    QTest::addColumn<bool>("untouched"); // ReelName's bytes stay as they were
    // "A01" with its zero is 4 bytes, which fits inside the directory entry itself. "A002" needs
    // 5, so it has to be appended.
    QTest::newRow("inside the entry") << QByteArray("A01") << "A002" << "A002" << true << false;
    QTest::newRow("5 bytes as exiftool writes") << QByteArray("A001") << "LONGER_REEL_NAME" << "LONGER_REEL_NAME" << true << false;
    // A 6-byte value has room for "A002" and its zero, so it is rewritten in place with zeros
    // filling the rest.
    QTest::newRow("shorter name in place") << QByteArray("A0001") << "A002" << "A002" << false << false;
    QTest::newRow("27 bytes in place") << QByteArray(26, 'Z') << "A002" << "A002" << false << false;
    // 27 bytes and the zero byte that ends them do not fit a 27-byte value.
    QTest::newRow("30 characters cut to 27") << QByteArray(26, 'Z') << QString(30, 'R') << QString(27, 'R') << true << false;
    // The é would split at byte 27, so 26 bytes plus a zero fit the 27-byte value in place.
    QTest::newRow("two-byte 27th character")
        << QByteArray(26, 'Z') << QString(26, 'R') + QChar(0xE9) << QString(26, 'R') << false << false;
    // The 40-byte value takes the 27 'R' and is filled with zeros to its end.
    QTest::newRow("longer old value zero-filled after the name")
        << QByteArray(40, 'Z') << QString(27, 'R') << QString(27, 'R') << false << false;
    // An empty new reel means no reel change, so the old name and its bytes remain.
    QTest::newRow("empty new reel keeps the old") << QByteArray("A001") << "" << "A001" << false << true;
    // A change of the timecode alone hands the reel as read back in.
    QTest::newRow("the name it holds, 35 characters") << QByteArray(35, 'L') << QString(35, 'L') << QString(35, 'L') << false << true;
}

void TestImageSequence::dngReelRoom()
{
    QFETCH(QByteArray, oldReel);
    QFETCH(QString, newReel);
    QFETCH(QString, readBack);
    QFETCH(bool, appended);
    QFETCH(bool, untouched);
    // Each row is checked in both byte orders, since directory entries and values are read
    // differently in each.
    for (Endian e : {Endian::Little, Endian::Big}) {
        QTemporaryDir dir;
        const QString path = dir.filePath("r.dng");
        const QByteArray before = makeTiff(e, {bytesTag(kTagTimeCodes, QByteArray(8, '\0')), asciiTag(kTagReelName, oldReel)},
                                           {}, {}, e == Endian::Little ? 63 : 64);
        writeAll(path, before);
        // Only the time address and the reel are written here; std::nullopt leaves any frame rate
        // as it is.
        writeDngFrame(path, packTimeAddress("10:00:00:00"), newReel, std::nullopt);
        const QByteArray after = readAll(path);
        BufferSource src(after);
        const TiffFile t = TiffFile::read(src);
        const TiffTag *reel = t.find(kTagReelName);
        QCOMPARE(reel->text(), readBack);
        // Readers that take the whole value and readers that stop at the first
        // zero byte read the same name: nothing of an old one is left behind.
        QVERIFY(reel->raw.endsWith('\0'));
        if (!untouched)
            QCOMPARE(reel->raw, readBack.toUtf8() + QByteArray(int(reel->valueSize) - readBack.toUtf8().size(), '\0'));
        BufferSource oldSrc(before);
        const TiffFile old = TiffFile::read(oldSrc);
        const TiffTag *oldTag = old.find(kTagReelName);
        const TiffTag *oldTc = old.find(kTagTimeCodes);
        auto inTimecode = [&](int64_t off) { return off >= oldTc->valueOffset && off < oldTc->valueOffset + 4; };
        if (appended) {
            // An appended reel value always gets 28 bytes, whatever the name's length: the 27-byte
            // name room plus an ending zero.
            QCOMPARE(reel->count, 28u);
            // Appended on a word boundary.
            const int64_t at = (before.size() + 1) / 2 * 2;
            QCOMPARE(reel->valueOffset, at);
            QCOMPARE(after.size(), at + 28);
            // Any pad bytes between the old end and the new value are zeros.
            QVERIFY(after.mid(before.size(), int(at - before.size())).count('\0') == at - before.size());
            // Only the entry's count and offset and the time address changed before the old end.
            for (int64_t off : differingOffsets(before, after.left(before.size())))
                QVERIFY((off >= oldTag->entryOffset + 4 && off < oldTag->entryOffset + 12) || inTimecode(off));
        } else {
            // An in-place change keeps the file's size. Changes stay inside the time address and,
            // unless the reel is unchanged, inside the old reel value.
            QCOMPARE(after.size(), before.size());
            for (int64_t off : differingOffsets(before, after))
                QVERIFY(inTimecode(off) || (!untouched && off >= oldTag->valueOffset && off < oldTag->valueOffset + oldTag->valueSize));
        }
    }
}

// ------------------------------------------------------------------ ARRI

void TestImageSequence::arriRates_data()
{
    // Rows give a project rate in thousandths of a frame per second, a time base, the colorsystem
    // preference, the expected rate, and whether the user is told about the choice.
    QTest::addColumn<uint>("project");
    QTest::addColumn<uint>("timeBase");
    QTest::addColumn<QString>("colorsystem");
    QTest::addColumn<QString>("fps");
    QTest::addColumn<bool>("noted");
    QTest::newRow("project 25000") << 25000u << 0u << "0" << "25" << false;
    QTest::newRow("project 23976") << 23976u << 0u << "0" << "23.976" << false;
    QTest::newRow("project 29970") << 29970u << 0u << "0" << "29.97" << false;
    QTest::newRow("project 30000") << 30000u << 0u << "0" << "30" << false;
    // A project rate with no match falls back to the time base when the time base is known.
    QTest::newRow("project 50000 falls to time base 24") << 50000u << 24u << "0" << "24" << false;
    // When neither value matches, the colorsystem preference chooses the rate: "0" gives 25. The
    // user gets a note that names the chosen rate.
    QTest::newRow("nothing matches: 25 for same-as-source") << 50000u << 50u << "0" << "25" << true;
    QTest::newRow("nothing matches: the chosen rate") << 0u << 0u << "29.97" << "29.97" << true;
}

void TestImageSequence::arriRates()
{
    QFETCH(uint, project);
    QFETCH(uint, timeBase);
    QFETCH(QString, colorsystem);
    QFETCH(QString, fps);
    QFETCH(bool, noted);
    QTemporaryDir dir;
    // The first frame carries 01:56:34:12 and reel A001, and the second carries other values.
    // Reading from the second path must still report the first frame's values.
    writeAll(dir.filePath("A_0001.ari"), makeArriFrame(project, QByteArray::fromHex("12345601"), timeBase, "A001"));
    writeAll(dir.filePath("A_0002.ari"), makeArriFrame(project, QByteArray::fromHex("00000002"), timeBase, "B"));
    ScriptedUi ui;
    ui.prefs().setStr("colorsystem", colorsystem);
    const SequenceInfo info = readArriSequence(dir.filePath("A_0002.ari"), ui);
    QCOMPARE(info.fps, fps);
    QCOMPARE(info.tc, QStringLiteral("01:56:34:12"));
    QCOMPARE(info.reelname.value_or("none"), QStringLiteral("A001"));
    QCOMPARE(info.sequence.imagelist.size(), 2);
    // Whether ui.infos gets a note tells whether a fallback rate was chosen.
    QCOMPARE(!ui.infos.isEmpty(), noted);
    if (noted)
        QVERIFY(ui.infos.last().contains(fps));
}

void TestImageSequence::arriBadInput()
{
    QTemporaryDir dir;
    ScriptedUi ui;
    const QString path = dir.filePath("A_0001.arx");
    // Reel bytes that are not UTF-8, a timecode digit above 9, a short header.
    writeAll(path, makeArriFrame(25000, QByteArray(4, '\0'), 0, QByteArray("AB\xff\xfe", 4)));
    QVERIFY_EXCEPTION_THROWN(readArriSequence(path, ui), FormatError);
    // The last nibble f of the time address is above 9.
    writeAll(path, makeArriFrame(25000, QByteArray::fromHex("0000000f"), 0, "A"));
    QVERIFY_EXCEPTION_THROWN(readArriSequence(path, ui), FormatError);
    // 1000 zero bytes have no usable header. The error must name the file that was read.
    writeAll(path, QByteArray(1000, '\0'));
    try {
        readArriSequence(path, ui);
        QFAIL("no error");
    } catch (const FormatError &e) {
        QCOMPARE(e.file(), path);
    }
}

void TestImageSequence::writesArriSequence()
{
    QTemporaryDir dir;
    QStringList frames;
    QVector<QByteArray> before;
    for (int i = 1; i <= 3; ++i) {
        frames << dir.filePath(QString("C_%1.ari").arg(i));
        // Every frame starts the same, with the same time address, reel OLDREEL1 and time base 25,
        // so each frame can be compared with one saved copy.
        before << makeArriFrame(25000, QByteArray::fromHex("00000001"), 25, "OLDREEL1");
        writeAll(frames.last(), before.last());
    }
    ScriptedUi ui;
    const SequenceInfo info = readArriSequence(frames[0], ui);
    // The sequence is written twice, once with reel A002 and once with an empty reel.
    for (const QString &reel : {QString("A002"), QString()}) {
        writeArriSequence({dir.path(), info.sequence.imagelist, {}, info.fps, startAt(info.fps, "10:00:00:00"), reel}, ui,
                          noSound);
        for (int i = 0; i < 3; ++i) {
            const QByteArray after = readAll(frames[i]);
            // The packed address sits at offset 424, frames byte first. Frame i of a start at
            // 10:00:00:00 gives 0i 00 00 10.
            QCOMPARE(after.mid(424, 4), QByteArray::fromHex(QByteArray("0") + QByteArray::number(i) + "000010"));
            // The reel takes 8 bytes at offset 1272, padded with zeros. An empty reel writes 8
            // zeros, so it clears the name instead of keeping the old one.
            QCOMPARE(after.mid(1272, 8), (reel.toUtf8() + QByteArray(8, '\0')).left(8));
            // No byte outside those two fields differs from the frame as it was first written.
            for (int64_t off : differingOffsets(before[i], after))
                QVERIFY((off >= 424 && off < 428) || (off >= 1272 && off < 1280));
        }
    }
    // Read back through the reader.
    writeArriSequence({dir.path(), info.sequence.imagelist, {}, info.fps, startAt(info.fps, "10:00:00:00"), "A002"}, ui,
                      noSound);
    const SequenceInfo again = readArriSequence(frames[2], ui);
    QCOMPARE(again.tc, QStringLiteral("10:00:00:00"));
    QCOMPARE(again.reelname.value_or("none"), QStringLiteral("A002"));
}

// ------------------------------------------------------------------ failures and sound

void TestImageSequence::arriFramesCheckedBeforeWriting_data()
{
    // Each row gives a bad second frame of three and a piece of the reason the error must contain.
    QTest::addColumn<QByteArray>("second"); // the second frame of three
    QTest::addColumn<QString>("reason");
    const QByteArray good = makeArriFrame(25000, QByteArray::fromHex("00000001"), 25, "A001");
    // 1280 bytes reach past the reel field at 1272 to 1279, so the size alone would allow the
    // patch. The missing start mark must still stop it.
    QTest::newRow("any 1280-byte file") << QByteArray(1280, 'x') << "does not start";
    QByteArray noMark = good;
    noMark.replace(0, 4, "ARRY");
    QTest::newRow("no mark") << noMark << "does not start";
    QByteArray smallHeader = good;
    // Bytes 8 to 11 hold the little-endian header size. A size of 1000 ends before the reel field.
    smallHeader.replace(8, 4, encodeU32(1000, Endian::Little));
    QTest::newRow("header too small for the reel") << smallHeader << "header size 1000";
    // The frame is cut to 2000 bytes while its header still claims 4096.
    QTest::newRow("header past the end") << good.left(2000) << "header size 4096";
    // Six bytes end before the 4-byte header size field is complete.
    QTest::newRow("shorter than the header size field") << QByteArray("ARRI\x78\x56", 6) << "ARRI frame header";
}

// A file named .ari that is not an ARRI frame is never patched at the fixed
// offsets; one such frame keeps the whole sequence as it was.
void TestImageSequence::arriFramesCheckedBeforeWriting()
{
    QFETCH(QByteArray, second);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QByteArray good = makeArriFrame(25000, QByteArray::fromHex("00000001"), 25, "A001");
    writeAll(dir.filePath("B_1.ari"), good);
    writeAll(dir.filePath("B_2.ari"), second);
    writeAll(dir.filePath("B_3.ari"), good);
    ScriptedUi ui;
    try {
        // Every frame is checked before any is written. The error names the bad frame and its
        // place "2 of 3", and the files read back below show the first and third frames were not
        // changed either.
        writeArriSequence({dir.path(), {"B_1.ari", "B_2.ari", "B_3.ari"}, {}, "25", startAt("25", "10:00:00:00"), "A002"}, ui, noSound);
        QFAIL("the sequence was written");
    } catch (const Error &e) {
        QCOMPARE(e.file(), dir.filePath("B_2.ari"));
        QVERIFY2(e.reason().contains(reason) && e.reason().contains("2 of 3"), qPrintable(e.message()));
    }
    QCOMPARE(readAll(dir.filePath("B_1.ari")), good);
    QCOMPARE(readAll(dir.filePath("B_2.ari")), second);
    QCOMPARE(readAll(dir.filePath("B_3.ari")), good);
    // The same file is refused when it is the frame a clip is read from.
    QTemporaryDir alone;
    writeAll(alone.filePath("C_1.ari"), second);
    // The reader refuses the same bytes when that file is the one a clip is read from.
    QVERIFY_EXCEPTION_THROWN(readArriSequence(alone.filePath("C_1.ari"), ui), FormatError);
    // A direct write of the single frame also refuses, and the file stays unchanged.
    QVERIFY_EXCEPTION_THROWN(writeArriFrame(dir.filePath("B_2.ari"), packTimeAddress("10:00:00:00"), "A"), FormatError);
    QCOMPARE(readAll(dir.filePath("B_2.ari")), second);
}

// ------------------------------------------------------------------ failures and sound

void TestImageSequence::failingFrameChangesNothing()
{
    QTemporaryDir dir;
    const Endian le = Endian::Little;
    const QByteArray good = makeTiff(le, {bytesTag(kTagTimeCodes, QByteArray(8, '\0'))});
    writeAll(dir.filePath("f_1.dng"), good);
    // Twenty bytes end inside the TIFF directory, so the second frame fails when it is read.
    writeAll(dir.filePath("f_2.dng"), good.left(20)); // cut inside its directory
    writeAll(dir.filePath("f_3.dng"), good);
    ScriptedUi ui;
    const SequenceTarget target{dir.path(), {"f_1.dng", "f_2.dng", "f_3.dng"}, {}, "25", startAt("25", "10:00:00:00"), "A002"};
    try {
        writeDngSequence(target, std::nullopt, ui, noSound);
        QFAIL("no error");
    } catch (const Error &e) {
        QCOMPARE(e.file(), dir.filePath("f_2.dng"));
        QVERIFY(e.reason().contains("2 of 3"));
        QVERIFY(e.reason().contains("no frame of the sequence was changed"));
    }
    QCOMPARE(readAll(dir.filePath("f_1.dng")), good);
    QCOMPARE(readAll(dir.filePath("f_3.dng")), good);
    // A failure found before writing starts leaves no group journal behind.
    QVERIFY(!QFile::exists(groupJournalPathFor(dir.path())));

    // A write that fails once the writing has begun (a full card) puts back
    // every frame already written.
    writeAll(dir.filePath("f_2.dng"), good);
    const QString last = dir.filePath("f_3.dng");
    // stepHook is called with each step's name. Throwing on "write 3" makes the third file's write
    // fail after two frames were already written.
    FileTransaction::stepHook = [&](const QString &step) {
        if (step == "write 3")
            throw IoError(last, QStringLiteral("no space left on device"));
    };
    try {
        writeDngSequence(target, std::nullopt, ui, noSound);
        // The hook is static, so it is cleared on both the success and the failure path to keep it
        // out of later tests.
        FileTransaction::stepHook = nullptr;
        QFAIL("no error");
    } catch (const Error &e) {
        FileTransaction::stepHook = nullptr;
        QCOMPARE(e.file(), last);
        // The message must say every file was put back. The reads below check the two frames
        // written before the failure.
        QVERIFY2(e.reason().contains("every file of the change was left as it was"), qPrintable(e.message()));
    }
    QCOMPARE(readAll(dir.filePath("f_1.dng")), good);
    QCOMPARE(readAll(dir.filePath("f_2.dng")), good);
    QVERIFY(!QFile::exists(groupJournalPathFor(dir.path())));
}

void TestImageSequence::frameTagsMissingOrMalformed()
{
    QTemporaryDir dir;
    const Endian be = Endian::Big;
    const QString path = dir.filePath("f.dng");
    // A frame without any of the tags cannot take a new timecode: refused
    // with the reason, never left as it was under an "ok". With its start
    // kept there is nothing to write and it is passed over untouched.
    const QByteArray bare = makeTiff(be, {shortTag(0x100, 64, be)});
    writeAll(path, bare);
    try {
        writeDngFrame(path, packTimeAddress("10:00:00:00"), "A002", Fraction{25000, 1000});
        QFAIL("a frame without TimeCodes took a timecode");
    } catch (const FormatError &e) {
        QCOMPARE(e.file(), path);
        QVERIFY2(e.reason().contains("no TimeCodes tag"), qPrintable(e.reason()));
    }
    QCOMPARE(readAll(path), bare);
    // An empty time address keeps the start. With no reel or rate tag to take the other values
    // either, the frame stays byte-identical.
    writeDngFrame(path, QByteArray(), "A002", Fraction{25000, 1000});
    QCOMPARE(readAll(path), bare);
    // Tags that cannot hold what is written stop the frame before any byte changes.
    const QVector<QVector<FixtureTag>> bad{
        {bytesTag(kTagTimeCodes, QByteArray(3, '\0'))},
        {{kTagTimeCodes, 3, 4, QByteArray(8, '\0')}},
        {{kTagFrameRate, 4, 2, QByteArray(8, '\0')}},
        {{kTagReelName, 3, 14, QByteArray(28, 'A')}},
    };
    for (const auto &tags : bad) {
        // A valid TimeCodes tag is put first unless the bad tag is TimeCodes itself, so each frame
        // fails only because of the tag under test.
        const QByteArray file = makeTiff(be, QVector<FixtureTag>{bytesTag(kTagTimeCodes, QByteArray(8, '\0'))}.mid(0, tags.first().number == kTagTimeCodes ? 0 : 1) + tags);
        writeAll(path, file);
        QVERIFY_EXCEPTION_THROWN(writeDngFrame(path, packTimeAddress("10:00:00:00"), "A002", Fraction{25000, 1000}), FormatError);
        // The check happens before any byte is written, so the file matches what was written
        // before the call.
        QCOMPARE(readAll(path), file);
    }
}

void TestImageSequence::wavFilesGetTheNewStart()
{
    QTemporaryDir dir;
    writeAll(dir.filePath("A_1.ari"), makeArriFrame(25000, QByteArray(4, '\0'), 0, "A"));
    const QByteArray withBext = buildWav({{"fmt ", wavFmt(2, 48000, 24)}, {"bext", wavBext("rec", 1)}, {"data", QByteArray(600, '\1')}});
    const QByteArray withoutBext = buildWav({{"fmt ", wavFmt(1, 44100, 16)}, {"data", QByteArray(400, '\2')}});
    writeAll(dir.filePath("x.wav"), withBext);
    writeAll(dir.filePath("y.WAV"), withoutBext);

    QStringList seen;
    ScriptedUi ui;
    // This planner only records each sound file's path, rate and start frame, and returns a
    // FileTransaction for that path.
    writeArriSequence({dir.path(), {"A_1.ari"}, {"x.wav", "y.WAV"}, "23.976", startAt("23.976", "01:00:00:00"), "A"}, ui,
                      [&](const QString &path, const QString &fps, int64_t frame) {
                          seen << QString("%1 %2 %3").arg(QFileInfo(path).fileName(), fps).arg(frame);
                          return FileTransaction(path);
                      });
    // 01:00:00:00 at 23.976 counts 24 frames per second, 3600 × 24 = 86400. Every sound file gets
    // that same start.
    QCOMPARE(seen, (QStringList{"x.wav 23.976 86400", "y.WAV 23.976 86400"}));

    // Real WAV records, one with a bext chunk, one that gets one appended: the
    // position is the one the timecode gives a WAV clip directly, in whole
    // samples since midnight (01:00:00:00 at 23.976 is 3603.6 s, 158918760 at 44.1 kHz).
    writeArriSequence({dir.path(), {"A_1.ari"}, {"x.wav", "y.WAV"}, "23.976", startAt("23.976", "01:00:00:00"), "A"}, ui, wavStartPlanner(ui));
    const QByteArray x = readAll(dir.filePath("x.wav"));
    // 3603.6 s at 48 kHz is 172972800 samples. That count is stored 346 bytes past the "bext"
    // chunk id.
    QCOMPARE(le64(x, x.indexOf("bext") + 346), uint64_t(172972800));
    const QByteArray grown = readAll(dir.filePath("y.WAV"));
    // The file without bext grows by 610 bytes: an 8-byte chunk header plus the 602-byte fixed
    // part of a bext chunk.
    QCOMPARE(grown.size(), withoutBext.size() + 610);
    QCOMPARE(grown.mid(withoutBext.size(), 4), QByteArray("bext"));
    QCOMPARE(le64(grown, withoutBext.size() + 346), uint64_t(158918760));
    // The sample count must equal what Timecode gives for the same label at the file's own sample
    // rate.
    QCOMPARE(le64(grown, withoutBext.size() + 346), uint64_t(Timecode::fromLabel("23.976", "01:00:00:00", 44100).sam()));

    // A WAV file that cannot be changed leaves every frame untouched.
    const QByteArray frame = readAll(dir.filePath("A_1.ari"));
    // x.wav is replaced with a WAV the planner refuses. The error names it and says no frame was
    // changed.
    const QByteArray cut = buildWav({{"fmt ", wavFmt(1, 48000, 16)}, {"bext", wavBext("", 5)}, {"data", "abcd", true, 4000}});
    writeAll(dir.filePath("x.wav"), cut);
    try {
        writeArriSequence({dir.path(), {"A_1.ari"}, {"x.wav", "y.WAV"}, "25", startAt("25", "02:00:00:00"), "B"}, ui, wavStartPlanner(ui));
        QFAIL("no error");
    } catch (const Error &e) {
        QVERIFY(e.file().endsWith("x.wav"));
        QVERIFY2(e.reason().contains("recording may be incomplete") && e.reason().contains("no frame"), qPrintable(e.message()));
    }
    QCOMPARE(readAll(dir.filePath("A_1.ari")), frame);
    QCOMPARE(readAll(dir.filePath("x.wav")), cut);
    // y.WAV keeps the bext it gained in the previous write, so a sound file already accepted is
    // not touched by the failed run either.
    QCOMPARE(readAll(dir.filePath("y.WAV")), grown);
}

// The process dies after each step of a change of three frames and two sound
// files in turn: the next reading of the sequence finds every file as it was
// before or every file as it is after, never a mix.
void TestImageSequence::crashAtEveryStepLeavesAllOldOrAllNew()
{
    const Endian le = Endian::Little;
    // Each frame starts at 01:00:00:00 with reel A001.
    const QByteArray frame = makeTiff(le, {bytesTag(kTagTimeCodes, QByteArray::fromHex("0000000100000000")),
                                           asciiTag(kTagReelName, "A001")});
    // The sound files have an iXML chunk after the data chunk.
    const QByteArray sound = buildWav({{"fmt ", wavFmt(1, 48000, 16)}, {"data", QByteArray(400, '\2')},
                                       {"iXML", wavIxml(5)}});
    const QStringList names{"s_1.dng", "s_2.dng", "s_3.dng", "t.wav", "u.wav"};
    QTemporaryDir dir;
    // Restores all five files to their first bytes before each run.
    auto reset = [&] {
        for (const QString &n : names)
            writeAll(dir.filePath(n), n.endsWith(".wav") ? sound : frame);
    };
    auto state = [&] {
        QVector<QByteArray> s;
        for (const QString &n : names)
            s << readAll(dir.filePath(n));
        return s;
    };
    reset();
    const QVector<QByteArray> before = state();
    ScriptedUi ui;
    const SequenceTarget target{dir.path(), {"s_1.dng", "s_2.dng", "s_3.dng"}, {"t.wav", "u.wav"}, "25", startAt("25", "10:00:00:00"), "B002"};

    QVector<QByteArray> after;
    QStringList steps;
    {
        // Without an argument, StepRecorder only records the names of the steps the change goes
        // through.
        StepRecorder rec;
        writeDngSequence(target, std::nullopt, ui, wavStartPlanner(ui));
        steps = rec.steps();
        after = state();
    }
    // One sync of the journal before the first write, one of the files after the last.
    QCOMPARE(steps.count("journal synced"), 1);
    QCOMPARE(steps.count("files synced"), 1);
    // The journal is written before anything else and removed as the very last step.
    QCOMPARE(steps.first(), QStringLiteral("journal written"));
    QCOMPARE(steps.last(), QStringLiteral("journal removed"));
    // All five files, both WAVs included, must differ after a full run.
    for (int i = 0; i < names.size(); ++i)
        QVERIFY2(after[i] != before[i], qPrintable(names[i]));

    // StepRecorder(crashAt) throws SimulatedCrash right after step crashAt, and each pass stops
    // the change at a different step.
    for (int crashAt = 0; crashAt < steps.size(); ++crashAt) {
        reset();
        bool crashed = false;
        try {
            StepRecorder rec(crashAt);
            writeDngSequence(target, std::nullopt, ui, wavStartPlanner(ui));
        } catch (const SimulatedCrash &) {
            crashed = true;
        }
        QVERIFY(crashed);
        // The next reading restores what a crash left.
        readDngSequence(dir.filePath("s_2.dng"), ui);
        const QVector<QByteArray> now = state();
        QVERIFY2(now == before || now == after, qPrintable(QString("crash after step %1 (%2)").arg(crashAt).arg(steps[crashAt])));
        // Only a crash after the journal is removed leaves the new state. A crash after any
        // earlier step, even after the files were synced, is rolled back to the old state.
        QCOMPARE(now == after, steps[crashAt] == "journal removed");
        QVERIFY(!QFile::exists(groupJournalPathFor(dir.path())));
    }
    // Read back by exiftool, every frame carries its own timecode and the new reel.
    if (haveProgram("exiftool")) {
        reset();
        writeDngSequence(target, std::nullopt, ui, wavStartPlanner(ui));
        QStringList frames;
        for (int i = 0; i < 3; ++i)
            frames << dir.filePath(names[i]);
        QCOMPARE(exiftoolValues(frames, "TimeCodes"), (QStringList{"10:00:00.00", "10:00:00.01", "10:00:00.02"}));
        QCOMPARE(exiftoolValues(frames, "ReelName"), (QStringList{"B002", "B002", "B002"}));
        // 10 hours at 48 kHz is 36000 × 48000 = 1728000000 samples, written to both sound files.
        QCOMPARE(exiftoolValues({dir.filePath("t.wav"), dir.filePath("u.wav")}, "TimeReference"),
                 (QStringList{"1728000000", "1728000000"}));
    }
}

// 2000 frames change as one: a damaged frame in the middle keeps all of them
// as they were; without it, all 2000 carry their new timecodes.
void TestImageSequence::longSequenceIsOneChange()
{
    const Endian le = Endian::Little;
    const QByteArray frame = makeTiff(le, {bytesTag(kTagTimeCodes, QByteArray::fromHex("0000000100000000")),
                                           srationalTag(kTagFrameRate, 25, 1, le), asciiTag(kTagReelName, QByteArray(26, 'R'))});
    QTemporaryDir dir;
    QStringList names;
    for (int i = 0; i < 2000; ++i) {
        names << QString("L_%1.dng").arg(i, 6, 10, QChar('0'));
        // Frame 999 is cut to 30 bytes, so it fails when it is read.
        writeAll(dir.filePath(names.last()), i == 999 ? frame.left(30) : frame);
    }
    ScriptedUi ui;
    const SequenceTarget target{dir.path(), names, {}, "25", startAt("25", "10:00:00:00"), "L002"};
    try {
        writeDngSequence(target, std::nullopt, ui, noSound);
        QFAIL("no error");
    } catch (const Error &e) {
        QCOMPARE(e.file(), dir.filePath(names[999]));
        // Index 999 is the 1000th frame, so the reason counts from one.
        QVERIFY(e.reason().contains("1000 of 2000"));
    }
    for (int i = 0; i < 2000; ++i)
        QVERIFY2(readAll(dir.filePath(names[i])) == (i == 999 ? frame.left(30) : frame), qPrintable(names[i]));

    writeAll(dir.filePath(names[999]), frame);
    StepRecorder rec;
    writeDngSequence(target, std::nullopt, ui, noSound);
    // However many frames there are, the change syncs the journal once and the files once.
    QCOMPARE(rec.steps().count("journal synced"), 1);
    QCOMPARE(rec.steps().count("files synced"), 1);
    for (int i : {0, 999, 1999}) {
        BufferSource src(readAll(dir.filePath(names[i])));
        const TiffFile t = TiffFile::read(src);
        // Frame i must carry the start plus i frames. Only the first 4 bytes of TimeCodes hold the
        // packed address.
        QCOMPARE(unpackTimeAddress(t.find(kTagTimeCodes)->raw.left(4), names[i]),
                 Timecode::fromFrames("25", Timecode::fromLabel("25", "10:00:00:00").frames + i).toString());
        QCOMPARE(t.find(kTagReelName)->text(), QStringLiteral("L002"));
    }
}

// This macro makes a main() that runs every test slot without a GUI application. The .moc include
// is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestImageSequence)
#include "test_imagesequence.moc"
