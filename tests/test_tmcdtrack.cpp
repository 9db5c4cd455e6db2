// Our timecode track against ffmpeg's: the rate, drop-frame flag and frame
// number a typed label gives, and the whole track atom compared byte for byte
// with the one ffmpeg writes for the same rate, drop flag and reel.
#include "movies.h"
#include "testsupport.h"

#include "formats/quicktime/tmcdtrack.h"
#include "io/bytes.h"

#include <QtTest>

using namespace k64;
using namespace k64::test;

namespace {

// The atom at `path` ("moov/trak") among the children of [from, to) of `b`,
// the n-th of its type at the last step; -1 when absent. Returns its offset.
int64_t findAtom(const QByteArray &b, int64_t from, int64_t to, const QByteArrayList &path, int nth = 0)
{
    // Walks sibling atoms, each led by a 4-byte big-endian size that covers its own 8-byte header.
    int64_t pos = from;
    while (pos + 8 <= to) {
        const int64_t size = getU32(b, pos, Endian::Big);
        // A size below 8 could never move pos forward, and one that passes `to` would overrun the
        // parent, so both end the search with −1.
        if (size < 8 || pos + size > to)
            return -1;
        if (b.mid(int(pos) + 4, 4) == path.first()) {
            if (path.size() == 1) {
                // nth counts matches only at the last step of the path: the 0th match is returned
                // and earlier ones are passed by.
                if (nth-- == 0)
                    return pos;
            } else {
                // Descends into the first atom matching this step and returns whatever is found
                // there, without trying later siblings of the same type; its children begin 8
                // bytes into it.
                return findAtom(b, pos + 8, pos + size, path.mid(1), nth);
            }
        }
        pos += size;
    }
    return -1;
}

// Copies the whole atom at pos, its length taken from its size field; a pos of −1 gives an empty
// array.
QByteArray atomAt(const QByteArray &b, int64_t pos) { return pos < 0 ? QByteArray() : b.mid(int(pos), int(getU32(b, pos, Endian::Big))); }

// The timecode track of an ffmpeg movie (its second track).
QByteArray timecodeTrakOf(const QByteArray &movie)
{
    const int64_t moov = findAtom(movie, 0, movie.size(), {"moov"});
    // Tries the first four trak atoms of the first moov and stops at the first one that is
    // missing.
    for (int n = 0; n < 4; ++n) {
        const int64_t trak = findAtom(movie, 0, movie.size(), {"moov", "trak"}, n);
        if (trak < 0)
            break;
        const QByteArray t = atomAt(movie, trak);
        // A QuickTime media handler names component type "mhlr" followed by subtype "tmcd", so
        // these bytes mark the timecode track.
        if (t.contains("mhlrtmcd"))
            return t;
    }
    Q_UNUSED(moov);
    // An empty result means no timecode track was found among them.
    return {};
}

uint32_t fieldAt(const QByteArray &trak, const QByteArrayList &path, int offset)
{
    // The search starts at 8 to skip the trak's own header; offset counts from the start of the
    // atom found, and 0xFFFFFFFF marks a missing path.
    const int64_t at = findAtom(trak, 8, trak.size(), path);
    return at < 0 ? 0xFFFFFFFF : getU32(trak, at + offset, Endian::Big);
}

} // namespace

// m_dir is a temporary directory for the movies sameTrackAsFfmpeg writes, removed with its
// contents when the test object is destroyed.
class TestTmcdTrack : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    void startTimecodes_data()
    {
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<qint64>("frame"); // -1: refused
        QTest::addColumn<QString>("shown");  // the label, or a part of the refusal
        QTest::addColumn<bool>("drop");
        // Drop-frame follows the rate, never the separator typed.
        QTest::newRow("29.97d typed with colons") << "29.97d" << "10:00:00:00" << qint64(1078920) << "10:00:00;00" << true;
        QTest::newRow("29.97d typed with ;") << "29.97d" << "10:00:00;00" << qint64(1078920) << "10:00:00;00" << true;
        // Non-drop counts 30 a second, so 36036 s × 30 = 1081080, and the typed ; is shown as :.
        QTest::newRow("29.97 non-drop typed with ;") << "29.97" << "10:00:36;00" << qint64(1081080) << "10:00:36:00" << false;
        // 59.94d counts twice as many as 29.97d: 2157840.
        QTest::newRow("59.94d") << "59.94d" << "10:00:00:00" << qint64(2157840) << "10:00:00;00" << true;
        QTest::newRow("29.97d tenth minute keeps 00") << "29.97d" << "00:10:00;00" << qint64(17982) << "00:10:00;00" << true;
        QTest::newRow("29.97d first frame of a minute") << "29.97d" << "00:01:00;02" << qint64(1800) << "00:01:00;02" << true;
        QTest::newRow("23.976") << "23.976" << "01:00:00:00" << qint64(86400) << "01:00:00:00" << false;
        QTest::newRow("ratio 24000/1001") << "24000/1001" << "01:00:00:00" << qint64(86400) << "01:00:00:00" << false;
        QTest::newRow("25") << "25" << "01:00:00:00" << qint64(90000) << "01:00:00:00" << false;
        QTest::newRow("last label of the day") << "25" << "23:59:59:24" << qint64(2159999) << "23:59:59:24" << false;
        // 12.5 labels 13 frames a second, so 00:00:01:00 is frame 13.
        QTest::newRow("12.5 counts 13 a second") << "12.5" << "00:00:01:00" << qint64(13) << "00:00:01:00" << false;
        // Refused rows give −1 as the frame and a piece of the error message in place of the
        // label.
        QTest::newRow("hour 24") << "25" << "24:00:00:00" << qint64(-1) << "hours must be below 24" << false;
        QTest::newRow("seconds 60") << "25" << "10:00:60:00" << qint64(-1) << "seconds must be below 60" << false;
        QTest::newRow("frame 25 at 25") << "25" << "10:00:00:25" << qint64(-1) << "frames must be below 25" << false;
        QTest::newRow("frame 30 at 29.97") << "29.97" << "10:00:00:30" << qint64(-1) << "frames must be below 30" << false;
        // At 29.97d minute 1 is not a tenth minute and begins at ;02, so its frame 01 does not
        // exist.
        QTest::newRow("skipped drop label") << "29.97d" << "10:01:00:01" << qint64(-1) << "skips frames 00 to 01" << false;
        QTest::newRow("skipped 59.94 drop label") << "59.94d" << "10:01:00:03" << qint64(-1) << "skips frames 00 to 03" << false;
        QTest::newRow("not a label") << "25" << "10:00" << qint64(-1) << "not a timecode" << false;
        QTest::newRow("rate of a damaged table") << "90000" << "10:00:00:00" << qint64(-1) << "above 240 fps" << false;
        QTest::newRow("drop-frame at 24") << "24d" << "10:00:00:00" << qint64(-1) << "only at 29.97 and 59.94" << false;
        QTest::newRow("no rate") << "-1" << "10:00:00:00" << qint64(-1) << "not a rate" << false;
    }
    void startTimecodes()
    {
        QFETCH(QString, rate);
        QFETCH(QString, typed);
        QFETCH(qint64, frame);
        QFETCH(QString, shown);
        QFETCH(bool, drop);
        // Every refusal must throw Error with a message that starts with the file name.
        if (frame < 0) {
            try {
                startTimecode(rate, typed, "clip.mov");
                QFAIL("accepted");
            } catch (const Error &e) {
                QVERIFY2(e.message().startsWith("clip.mov") && e.message().contains(shown), qPrintable(e.message()));
            }
            return;
        }
        const StartTimecode s = startTimecode(rate, typed, "clip.mov");
        QCOMPARE(qint64(s.frameNumber), frame);
        QCOMPARE(s.label, shown);
        QCOMPARE(s.rate.dropFrame, drop);
        // A separator that asks for the other kind of counting is said in one
        // line naming the file, what was typed and what was written.
        const bool typedDrop = typed.contains(';');
        // A note is expected only when the typed separator disagrees with the rate's drop flag; a
        // label with '.' three characters from its end never gets one.
        if (typedDrop == drop || typed.at(typed.size() - 3) == '.') {
            QVERIFY2(s.note.isEmpty(), qPrintable(s.note));
        } else {
            QVERIFY2(s.note.startsWith("clip.mov: the timecode " + typed) && s.note.endsWith("written as " + shown) &&
                         !s.note.contains('\n'),
                     qPrintable(s.note));
        }
    }

    void entryWithReel_data()
    {
        QTest::addColumn<QByteArray>("after");  // what follows the entry's 26 bytes of fields
        QTest::addColumn<QString>("reel");
        QTest::addColumn<QByteArray>("expected"); // the same, after; empty: refused
        // Builds a name atom: a size of 12 plus the text length, the type, a 16-bit text length,
        // two zero bytes, then the text.
        auto name = [](const QByteArray &n) { return encodeU32(uint32_t(12 + n.size()), Endian::Big) + "name" + encodeU16(uint16_t(n.size()), Endian::Big) + QByteArray(2, '\0') + n; };
        // A 12-byte atom of another type, which must be carried over unchanged.
        const QByteArray other = encodeU32(12, Endian::Big) + "abcd" + "1234";
        // (Left after the name, the two bytes hide it from exiftool.)
        QTest::newRow("ffmpeg without a reel: two zero bytes") << QByteArray(2, '\0') << "B002" << name("B002");
        QTest::newRow("no reel keeps them") << QByteArray(2, '\0') << "" << QByteArray(2, '\0');
        QTest::newRow("nothing after the fields") << QByteArray() << "B002" << name("B002");
        QTest::newRow("the name replaced") << name("A001") << "LONGER-REEL" << name("LONGER-REEL");
        // The new name is written first, the other atoms are kept after it, and the old name is
        // dropped.
        QTest::newRow("other atoms kept after the name") << other + name("A001") << "B002" << name("B002") + other;
        // Three bytes cannot hold an 8-byte atom header, so the entry is refused.
        QTest::newRow("bytes that are no atoms") << QByteArray("\x01\x02\x03", 3) << "B002" << QByteArray();
    }
    void entryWithReel()
    {
        QFETCH(QByteArray, after);
        QFETCH(QString, reel);
        QFETCH(QByteArray, expected);
        // 6 + 2 + 4 + 4 + 4 + 4 + 1 + 1 = 26 bytes, holding a data reference index of 1, rate
        // fields of 30000 and 1001, and a count of 30.
        const QByteArray fields = QByteArray(6, '\0') + encodeU16(1, Endian::Big) + QByteArray(4, '\0') + encodeU32(1, Endian::Big) +
                                  encodeU32(30000, Endian::Big) + encodeU32(1001, Endian::Big) + QByteArray(1, char(30)) + QByteArray(1, '\0');
        auto stsd = [&](const QByteArray &rest) {
            // A one-entry sample description table. The entry's size field counts its 8-byte
            // header, the fields and whatever follows them, so the expected entry's size is worked
            // out again from its own tail.
            return QByteArray(4, '\0') + encodeU32(1, Endian::Big) + encodeU32(uint32_t(8 + fields.size() + rest.size()), Endian::Big) +
                   "tmcd" + fields + rest;
        };
        if (expected.isEmpty()) {
            QVERIFY_EXCEPTION_THROWN(timecodeEntryWithReel(stsd(after), reel, "clip.mov"), Error);
            return;
        }
        // The whole table is compared, so the entry size must follow the new tail.
        QCOMPARE(timecodeEntryWithReel(stsd(after), reel, "clip.mov"), stsd(expected));
    }

    // A start counted at another track's rate: the entry's fields read as a
    // rate, and the label moved only as far as that rate demands.
    void startAtOtherRates_data()
    {
        QTest::addColumn<QString>("fromRate");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<uint>("timescale");
        QTest::addColumn<uint>("frameDuration");
        QTest::addColumn<int>("frames");
        QTest::addColumn<bool>("drop");
        QTest::addColumn<QString>("label"); // empty: the entry is refused
        QTest::newRow("same rate") << "25" << "10:00:00:24" << 25000u << 1000u << 25 << false << "10:00:00:24";
        // The same instant at 29.97d keeps its fields and takes the drop-frame separator.
        QTest::newRow("25 to 29.97 drop-frame") << "25" << "10:00:00:00" << 30000u << 1001u << 30 << true << "10:00:00;00";
        // Frame 29 does not exist at 25, so it becomes the last frame, 24.
        QTest::newRow("29.97 drop-frame to 25") << "29.97d" << "10:00:00;29" << 25u << 1u << 25 << false << "10:00:00:24";
        // 12800 ÷ 256 = 50 fps; frame 23 of 24 scales to 23 × 50 ÷ 24 = 47.9, cut to 47.
        QTest::newRow("24 to 50") << "24" << "10:00:00:23" << 12800u << 256u << 50 << false << "10:00:00:47";
        // Frame 59 of 60 becomes 59 × 30 ÷ 60 = 29.5, cut to 29.
        QTest::newRow("59.94 drop-frame to 29.97 drop-frame") << "59.94d" << "00:10:00;59" << 30000u << 1001u << 30 << true << "00:10:00;29";
        // Labels ;00 to ;03 of 00:01:00 are skipped at 59.94d, so the label moves to ;04.
        QTest::newRow("skipped at 59.94 drop-frame") << "25" << "00:01:00:00" << 60000u << 1001u << 60 << true << "00:01:00;04";
        // 25 ÷ 1 is 25 fps, which does not match a count of 30.
        QTest::newRow("count that is not the rate's") << "25" << "10:00:00:00" << 25u << 1u << 30 << false << "";
        QTest::newRow("drop-frame at 25") << "25" << "10:00:00:00" << 25u << 1u << 25 << true << "";
        // A timescale of 0 gives no rate.
        QTest::newRow("no rate") << "25" << "10:00:00:00" << 0u << 1u << 25 << false << "";
    }
    void startAtOtherRates()
    {
        QFETCH(QString, fromRate);
        QFETCH(QString, typed);
        QFETCH(uint, timescale);
        QFETCH(uint, frameDuration);
        QFETCH(int, frames);
        QFETCH(bool, drop);
        QFETCH(QString, label);
        // The start is worked out at the source rate first, so refused rows fail only in
        // entryRate.
        const StartTimecode start = startTimecode(fromRate, typed, "clip.mov");
        if (label.isEmpty()) {
            QVERIFY_EXCEPTION_THROWN(entryRate(timescale, frameDuration, frames, drop, "clip.mov"), Error);
            return;
        }
        const TimecodeRate rate = entryRate(timescale, frameDuration, frames, drop, "clip.mov");
        const StartTimecode s = startAtRate(start, rate, "clip.mov", "tmcd track 2 (ID 2)");
        QCOMPARE(s.label, label);
        // The frame number is the label's at that rate, as a fresh start there would count it.
        QCOMPARE(s.frameNumber, startTimecode(rate.text, label, "clip.mov").frameNumber);
        // The note names the file, the track, its count and drop kind, and the label before and
        // after; none is given when the label is unchanged.
        if (label == start.label)
            QVERIFY(s.note.isEmpty());
        else
            QCOMPARE(s.note, "clip.mov: tmcd track 2 (ID 2) counts " + QString::number(frames) + " frames a second" +
                                 (drop ? " drop-frame" : " non-drop-frame") + ": " + start.label + " written there as " + label);
    }

    void sameTrackAsFfmpeg_data()
    {
        QTest::addColumn<QString>("ffRate");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("reel");
        QTest::newRow("23.976") << "24000/1001" << "23.976" << "01:00:00:00" << "A001";
        QTest::newRow("24") << "24" << "24" << "01:00:00:00" << "A001";
        QTest::newRow("25") << "25" << "25" << "10:00:00:00" << "B002";
        QTest::newRow("29.97 DF") << "30000/1001" << "29.97d" << "10:00:00;00" << "C003";
        QTest::newRow("29.97 NDF") << "30000/1001" << "29.97" << "10:00:00:00" << "C003";
        QTest::newRow("30") << "30" << "30" << "10:00:00:00" << "D004";
        QTest::newRow("50") << "50" << "50" << "10:00:00:00" << "E005";
        QTest::newRow("59.94 DF") << "60000/1001" << "59.94d" << "10:00:00;00" << "F006";
        QTest::newRow("59.94 NDF") << "60000/1001" << "59.94" << "10:00:00:00" << "F006";
        QTest::newRow("60") << "60" << "60" << "23:59:59:59" << "";
    }
    void sameTrackAsFfmpeg()
    {
        QFETCH(QString, ffRate);
        QFETCH(QString, rate);
        QFETCH(QString, label);
        QFETCH(QString, reel);
        MovieOptions o;
        // Each row writes its own movie, named from the row's tag with spaces replaced.
        o.name = QStringLiteral("ff") + QString(QTest::currentDataTag()).replace(' ', '_');
        o.rate = ffRate;
        o.codec = QStringLiteral("mpeg4");
        o.timecode = label;
        o.reel = reel;
        const QByteArray movie = readAll(makeMovie(m_dir.path(), o));
        // ffmpeg's timecode track, which ours must match byte for byte.
        const QByteArray theirs = timecodeTrakOf(movie);
        QVERIFY(!theirs.isEmpty());

        // The same clip facts ffmpeg had: its timescale, durations, track ID and sample position.
        TimecodeTrackFields fields;
        fields.start = startTimecode(rate, label, "clip.mov");
        // In a version 0 mdhd the timescale lies 20 bytes in and the duration 24; ffmpeg's
        // timescale is offered as the preferred one.
        fields.timescale = timecodeTimescale(fields.start.rate, fieldAt(theirs, {"mdia", "mdhd"}, 20));
        fields.mediaDuration = fieldAt(theirs, {"mdia", "mdhd"}, 24);
        // In a version 0 tkhd the track ID lies 20 bytes in and the duration 28.
        fields.trackDuration = fieldAt(theirs, {"tkhd"}, 28);
        fields.trackId = fieldAt(theirs, {"tkhd"}, 20);
        fields.reel = reel;
        // The first chunk offset of an stco lies 16 bytes in, after its version, flags and entry
        // count.
        fields.sampleOffset = fieldAt(theirs, {"mdia", "minf", "stbl", "stco"}, 16);
        const QByteArray ours = timecodeTrack(fields, "clip.mov");
        // Comparing hex text makes a mismatch readable in the failure output.
        QCOMPARE(ours.toHex(), theirs.toHex());
        // And the sample: ffmpeg's frame number for the label.
        QCOMPARE(timecodeSample(fields.start.frameNumber), movie.mid(int(fields.sampleOffset), 4));
    }

    void beyond32Bits()
    {
        // Past 4 GiB the sample is found through a 64-bit chunk offset; a day-long
        // track at a fine timescale takes 64-bit durations.
        TimecodeTrackFields fields;
        fields.start = startTimecode("25", "10:00:00:00", "clip.mov");
        fields.trackId = 7;
        fields.timescale = 25000;
        fields.mediaDuration = 2000000;
        // 2^33 needs more than 32 bits, so the tkhd must be version 1.
        fields.trackDuration = uint64_t(1) << 33;
        // An offset past 4 GiB makes the track use co64 in place of stco.
        fields.sampleOffset = (uint64_t(1) << 32) + 16;
        const QByteArray t = timecodeTrack(fields, "clip.mov");
        // The track atom's size field covers the whole array returned.
        QCOMPARE(getU32(t, 0, Endian::Big), uint32_t(t.size()));
        const int64_t co64 = findAtom(t, 8, t.size(), {"mdia", "minf", "stbl", "co64"});
        QVERIFY(co64 > 0);
        // In a co64 the first offset is 8 bytes long and lies 16 bytes in.
        QCOMPARE(getU64(t, co64 + 16, Endian::Big), fields.sampleOffset);
        QCOMPARE(findAtom(t, 8, t.size(), {"mdia", "minf", "stbl", "stco"}), int64_t(-1));
        const int64_t tkhd = findAtom(t, 8, t.size(), {"tkhd"});
        // Byte 8 of the tkhd is its version.
        QCOMPARE(int(uint8_t(t[int(tkhd) + 8])), 1);
        // Version 1 widens both times to 8 bytes, which moves the track ID to 28 and the duration
        // to 36.
        QCOMPARE(getU64(t, tkhd + 36, Endian::Big), fields.trackDuration);
        QCOMPARE(getU32(t, tkhd + 28, Endian::Big), 7u);
        fields.mediaDuration = uint64_t(1) << 32;
        // A media duration of 2^32 must make timecodeTrack throw.
        QVERIFY_EXCEPTION_THROWN(timecodeTrack(fields, "clip.mov"), Error);
    }

    void timescales_data()
    {
        QTest::addColumn<QString>("rate");
        QTest::addColumn<uint>("preferred");
        QTest::addColumn<uint>("timescale");
        // 12800 ÷ 25 = 512 ticks a frame, a whole number, so the video's timescale is kept.
        QTest::newRow("video's own when it counts whole frames") << "25" << 12800u << 12800u;
        // 600 × 1001 ÷ 30000 = 20.02 ticks a frame, not a whole number, so 30000 is used.
        QTest::newRow("29.97 in 600 does not") << "29.97" << 600u << 30000u;
        // With no video timescale (0), 25 fps takes 25000, which is 1000 ticks a frame.
        QTest::newRow("25 without video") << "25" << 0u << 25000u;
        // 12.5 fps in 25000 is 2000 ticks a frame.
        QTest::newRow("12.5 without video") << "12.5" << 0u << 25000u;
    }
    void timescales()
    {
        QFETCH(QString, rate);
        QFETCH(uint, preferred);
        QFETCH(uint, timescale);
        QCOMPARE(timecodeTimescale(timecodeRate(rate, "clip.mov"), preferred), timescale);
    }
};

QTEST_GUILESS_MAIN(TestTmcdTrack)
#include "test_tmcdtrack.moc"
