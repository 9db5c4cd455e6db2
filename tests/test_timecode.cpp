// Timecode arithmetic at every supported rate: the label/count round trips,
// drop-frame counting, wrapping, seconds and samples, and malformed input.
#include "common/numfmt.h"
#include "timecode/dropframe.h"
#include "timecode/probelabel.h"
#include "timecode/timecode.h"

#include <QtTest>
#include <cmath>

using k64::Timecode;
using k64::TimecodeError;

class TestTimecode : public QObject {
    Q_OBJECT
private slots:
    void labelToFrames_data();
    void labelToFrames();
    void framesToLabel_data();
    void framesToLabel();
    void dropFrameDay_data();
    void dropFrameDay();
    void normalisesRates_data();
    void normalisesRates();
    void secondsAndSamples();
    void exactSamplePositions_data();
    void exactSamplePositions();
    void fractionalAndMilliseconds();
    void arithmetic();
    void comparisons();
    void rejectsMalformed_data();
    void rejectsMalformed();
    void numberFormatting();
};

void TestTimecode::labelToFrames_data()
{
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("label");
    QTest::addColumn<qlonglong>("frames");
    // 29.97d numbers 30 labels a second, so minute 0 uses counts 0-1799; labels ;00 and ;01 of
    // minute 1 are skipped, which makes ;02 count 1800.
    QTest::newRow("df 1 min") << "29.97d" << "00:01:00;02" << 1800LL;
    QTest::newRow("df colon separator counts the same") << "29.97d" << "00:01:00:02" << 1800LL;
    // Ten minutes are 10 × 1800 counts less 2 skipped at each of minutes 1-9: 18000 − 18 = 17982.
    QTest::newRow("df 10 min") << "29.97d" << "00:10:00;00" << 17982LL;
    // A day is 144 ten-minute blocks, 144 × 17982 = 2589408 counts, so its last label is count
    // 2589407.
    QTest::newRow("df last frame of day") << "29.97d" << "23:59:59;29" << 2589407LL;
    QTest::newRow("df 1 hour") << "29.97d" << "01:00:00;00" << 107892LL;
    // 59.94d skips four labels at each such minute, so minute 1 starts at ;04 with count 60 × 60 =
    // 3600.
    QTest::newRow("59.94 df") << "59.94d" << "00:01:00;04" << 3600LL;
    // Non-drop 29.97 counts 30 labels a second and skips none: (23 × 3600 + 59 × 60) × 30 =
    // 2590200.
    QTest::newRow("29.97 non-drop") << "29.97" << "23:59:00:00" << 2590200LL;
    QTest::newRow("25 one hour") << "25" << "01:00:00:00" << 90000LL;
    // 23.976 labels count 24 a second, so one label hour is 86400 frames.
    QTest::newRow("23.976 one hour") << "23.976" << "01:00:00:00" << 86400LL;
    // At rate ms the last field is milliseconds: 661 s and 40 ms is 661040.
    QTest::newRow("ms") << "ms" << "00:11:01.040" << 661040LL;
    // 1.5 s at 25 is 37.5 frames; the half frame is dropped, giving 37.
    QTest::newRow("fraction 1.5 s at 25") << "25" << "00:00:01.5" << 37LL;
    QTest::newRow("fraction 0.040 s at 25") << "25" << "00:00:00.040" << 1LL;
    // Fields split on either separator: 10 hours at 25 is 900000.
    QTest::newRow("mixed separators") << "25" << "10;00:00;00" << 900000LL;
}

void TestTimecode::labelToFrames()
{
    QFETCH(QString, rate);
    QFETCH(QString, label);
    QFETCH(qlonglong, frames);
    QCOMPARE(Timecode::fromLabel(rate, label).frames, int64_t(frames));
}

void TestTimecode::framesToLabel_data()
{
    QTest::addColumn<QString>("rate");
    QTest::addColumn<qlonglong>("frames");
    QTest::addColumn<QString>("label");
    QTest::newRow("df 1800") << "29.97d" << 1800LL << "00:01:00;02";
    // 1799 is the last count of minute 0, shown as ;29 because no label is skipped there.
    QTest::newRow("df 1799") << "29.97d" << 1799LL << "00:00:59;29";
    QTest::newRow("df 10 min") << "29.97d" << 17982LL << "00:10:00;00";
    // Counts wrap modulo the day of 2589408 before they are shown.
    QTest::newRow("df wraps after day") << "29.97d" << 2589408LL << "00:00:00;00";
    QTest::newRow("df last frame") << "29.97d" << 2589407LL << "23:59:59;29";
    QTest::newRow("59.94 df") << "59.94d" << 3600LL << "00:01:00;04";
    QTest::newRow("29.97 nd") << "29.97" << 2590200LL << "23:59:00:00";
    // A negative count wraps too: −1 at 25 shows as the day's last label, count 2159999.
    QTest::newRow("25 minus one") << "25" << -1LL << "23:59:59:24";
    QTest::newRow("25 day wraps") << "25" << 2160000LL << "00:00:00:00";
    // 86314 ÷ 24 is 3596 s with remainder 10, which gives 00:59:56 and frame 10.
    QTest::newRow("23.976 3600 s") << "23.976" << 86314LL << "00:59:56:10";
    QTest::newRow("ms") << "ms" << 661040LL << "00:11:01.040";
    // The ratio labels 24 frames a second, so count 24 is exactly one label second.
    QTest::newRow("24000/1001") << "24000/1001" << 24LL << "00:00:01:00";
}

void TestTimecode::framesToLabel()
{
    QFETCH(QString, rate);
    QFETCH(qlonglong, frames);
    QFETCH(QString, label);
    QCOMPARE(Timecode::fromFrames(rate, frames).toString(), label);
}

void TestTimecode::dropFrameDay_data()
{
    QTest::addColumn<QString>("rate");
    QTest::addColumn<int>("fps");
    QTest::addColumn<int>("drop"); // frame numbers skipped per minute
    QTest::newRow("29.97d") << "29.97d" << 30 << 2;
    QTest::newRow("59.94d") << "59.94d" << 60 << 4;
    // A timecode track states its nominal count; "30d" counts as 29.97d does.
    QTest::newRow("30d") << "30d" << 30 << 2;
    QTest::newRow("60d") << "60d" << 60 << 4;
}

// Walks a label counter through the day, one frame at a time, skipping the
// numbers drop-frame never shows, and holds the conversions to it: every count
// both ways, and at each minute boundary the labels the table (Timecode) and
// the own movie and MXF readers (probeTimecodeLabel) show.
void TestTimecode::dropFrameDay()
{
    QFETCH(QString, rate);
    QFETCH(int, fps);
    QFETCH(int, drop);
    // The per-minute skip is 2 at a nominal 30 and 4 at a nominal 60, for both spellings of each
    // rate.
    QCOMPARE(k64::dropFramesPerMinute(fps, true), int64_t(drop));
    // The fields are hours, minutes, seconds and frames, and the counter starts at midnight.
    k64::LabelFields l{0, 0, 0, 0};
    auto text = [](const k64::LabelFields &f) {
        return QString::asprintf("%02lld:%02lld:%02lld;%02lld", (long long)f[0], (long long)f[1], (long long)f[2], (long long)f[3]);
    };
    // For fps 30 and drop 2 this is 2589408 counts; for fps 60 and drop 4 it is twice that.
    const int64_t day = k64::countPerDay(fps, drop);
    int boundaries = 0, mismatches = 0;
    for (int64_t c = 0; c < day; ++c) {
        // Every count of the day is checked both ways against the walked label; all mismatches are
        // counted, and only the first four are logged.
        if (k64::countToLabel(c, fps, drop) != l || k64::labelToCount(l, fps, drop) != c) {
            if (++mismatches < 5)
                qWarning("count %lld: label %s", (long long)c, qPrintable(text(l)));
        }
        // Steps the label by one frame, carrying into seconds, minutes and hours.
        k64::LabelFields next = l;
        if (++next[3] == fps) {
            next[3] = 0;
            if (++next[2] == 60) {
                next[2] = 0;
                if (++next[1] == 60) {
                    next[1] = 0;
                    ++next[0];
                }
            }
        }
        // At the start of a minute not divisible by ten, the first drop frame numbers are skipped:
        // 00:01:00;00 becomes 00:01:00;02 at 29.97d.
        if (next[2] == 0 && next[3] == 0 && next[1] % 10 != 0)
            next[3] = drop;
        // The last frame of a minute and the first of the next.
        if (next[2] == 0 && next[3] == (next[1] % 10 != 0 ? drop : 0)) {
            ++boundaries;
            for (const auto &[count, fields] : {std::pair{c, l}, std::pair{c + 1, next}}) {
                // The count after the day's last frame equals the day length and is shown as
                // midnight, its wrapped label.
                const QString label = count == day ? QStringLiteral("00:00:00;00") : text(fields);
                const Timecode t = Timecode::fromFrames(rate, count);
                // fromLabel gives counts within one day, so the count is compared modulo day.
                if (t.toString() != label || Timecode::fromLabel(rate, label).frames != count % day ||
                    k64::probeTimecodeLabel(count, fps, true, true, nullptr) != label) {
                    if (++mismatches < 5)
                        qWarning("count %lld: %s, expected %s", (long long)count, qPrintable(t.toString()), qPrintable(label));
                }
            }
        }
        l = next;
    }
    // After the whole day the counter has stepped past 23:59:59;29 into hour 24 at minute 0, where
    // nothing is skipped.
    QCOMPARE(l, (k64::LabelFields{24, 0, 0, 0}));
    // 24 × 60 = 1440 boundaries, one per minute, the last being the wrap into hour 24.
    QCOMPARE(boundaries, 1440);
    QCOMPARE(mismatches, 0);

    // The labels ffmpeg-made movies were misread at, and their neighbours.
    for (const char *label : {"00:00:59;29", "12:34:56;10", "09:59:59;29", "00:09:59;29", "10:00:00;00", "01:00:00;02",
                              "23:59:59;29", "00:19:59;29", "00:20:00;00", "00:21:00;04"}) {
        // Only 00:21:00;04 holds ;04; at a nominal 30 that minute begins at ;02, so one list
        // serves both rates.
        const QString want = QString::fromLatin1(label).replace(";04", fps == 60 ? ";04" : ";02");
        // Each label must survive the trip label → count → label, both through Timecode and
        // through probeTimecodeLabel.
        const int64_t c = Timecode::fromLabel(rate, want).frames;
        QCOMPARE(Timecode::fromFrames(rate, c).toString(), want);
        QCOMPARE(k64::probeTimecodeLabel(c, fps, true, false, nullptr), want);
    }
}

void TestTimecode::normalisesRates_data()
{
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("normalised");
    QTest::addColumn<int>("nominal");
    QTest::addColumn<bool>("drop");
    QTest::newRow("29.97d") << "29.97d" << "29.97" << 30 << true;
    QTest::newRow("capital D anywhere") << "59.94D" << "59.94" << 60 << true;
    // The ratio is shown to two decimals as 23.98, and its nominal rate is the rounded 24.
    QTest::newRow("ratio") << "24000/1001" << "23.98" << 24 << false;
    QTest::newRow("ratio whole") << "25/1" << "25" << 25 << false;
    // A ratio reduces to its value: 50/2 is 25.
    QTest::newRow("ratio 50/2") << "50/2" << "25" << 25 << false;
    QTest::newRow("95.904") << "95.904" << "95.904" << 96 << false;
    QTest::newRow("119.88") << "119.88" << "119.88" << 120 << false;
    QTest::newRow("47.952") << "47.952" << "47.952" << 48 << false;
    // Rate ms counts 1000 units a second.
    QTest::newRow("ms") << "ms" << "1000" << 1000 << false;
    // 12.5 rounds half to even, so its nominal rate is 12 rather than 13.
    QTest::newRow("12.5 ties to even") << "12.5" << "12.5" << 12 << false;
}

void TestTimecode::normalisesRates()
{
    QFETCH(QString, rate);
    QFETCH(QString, normalised);
    QFETCH(int, nominal);
    QFETCH(bool, drop);
    Timecode t(rate);
    QCOMPARE(t.framerate(), normalised);
    QCOMPARE(t.intFramerate(), nominal);
    QCOMPARE(t.dropFrame(), drop);
    // exactFramerate returns the rate text as it was given, with its case and any ratio kept.
    QCOMPARE(t.exactFramerate(), rate);
}

void TestTimecode::exactSamplePositions_data()
{
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("samrate");
    QTest::addColumn<qint64>("position");
    // Samples since midnight, counted from 0 as bext and iXML hold them:
    // frames × denominator × sample rate ÷ numerator, cut; floating point
    // lands a hair below the whole numbers of these and loses a sample.
    QTest::newRow("one hour at 25, as recorders write it") << "25" << "01:00:00:00" << 48000 << qint64(172800000);
    QTest::newRow("midnight is sample 0") << "25" << "00:00:00:00" << 48000 << qint64(0);
    // 8 s and 1 frame make 201 frames, and 201 × 1920 = 385920.
    QTest::newRow("8.04 s at 25") << "25" << "00:00:08:01" << 48000 << qint64(385920);
    QTest::newRow("many frames at 25") << "25" << "12:34:56:17" << 48000 << qint64(2174240640);
    // 2070000 frames × 3840 = 7948800000, above 2^32 = 4294967296, so the position needs 64 bits.
    QTest::newRow("23 h at 96 kHz, past 2^32") << "25" << "23:00:00:00" << 96000 << qint64(7948800000);
    // One frame at 29.97 is 1001 × 48000 ÷ 30000 = 1601.6 samples, cut to 1601.
    QTest::newRow("29.97 at 48 kHz, a fraction cut") << "29.97" << "00:00:00:01" << 48000 << qint64(1601);
    // 1080000 frames × 1601.6 = 1729728000, a whole number, so nothing is cut.
    QTest::newRow("29.97 at 48 kHz, ten hours exact") << "29.97" << "10:00:00:00" << 48000 << qint64(1729728000);
    // One drop-frame hour is 107892 counts, and 107892 × 1601.6 = 172799827.2, cut to 172799827.
    QTest::newRow("29.97 drop-frame, one hour") << "29.97d" << "01:00:00;00" << 48000 << qint64(172799827);
    // 1001 × 44100 ÷ 24000 = 1839.3375, cut to 1839; one hour of 86400 frames comes to exactly
    // 158918760.
    QTest::newRow("23.976 at 44.1 kHz, a fraction cut") << "23.976" << "00:00:00:01" << 44100 << qint64(1839);
    QTest::newRow("23.976 at 44.1 kHz, one hour") << "23.976" << "01:00:00:00" << 44100 << qint64(158918760);
    // 2^32 samples at 192 kHz last 22369.6 s, about 06:12:49.6; 06:12:50 at 30 is 22370 s, which
    // is 4295040000 samples.
    QTest::newRow("30 at 192 kHz past 06:12:49") << "30" << "06:12:50:00" << 192000 << qint64(4295040000);
}

void TestTimecode::exactSamplePositions()
{
    QFETCH(QString, rate);
    QFETCH(QString, label);
    QFETCH(int, samrate);
    QFETCH(qint64, position);
    const Timecode t = Timecode::fromLabel(rate, label, samrate);
    QCOMPARE(t.sam(), int64_t(position));
    // The whole-number rule itself, as a check on the table.
    const bool slow = rate.contains('.');
    // The product is formed in 128 bits, so no intermediate can overflow before the division cuts
    // it.
    const __int128 exact = __int128(t.frames) * (slow ? 1001 : 1000) * samrate / (__int128(t.intFramerate()) * 1000);
    QCOMPARE(int64_t(exact), int64_t(position));
}

void TestTimecode::secondsAndSamples()
{
    // Ties of seconds-to-frames go to the even frame.
    QCOMPARE(Timecode::fromSeconds("25", 0.02).frames, int64_t(0));
    // 0.02 s at 25 is 0.5 frames, which ties down to 0; 0.06 s is 1.5 frames, which ties up to 2.
    QCOMPARE(Timecode::fromSeconds("25", 0.06).frames, int64_t(2));
    // 3600 × 24000 ÷ 1001 = 86313.69, rounded to 86314.
    QCOMPARE(Timecode::fromSeconds("23.976", 3600).frames, int64_t(86314));
    // Seconds use the real rate: 86400 × 1001 ÷ 24000 = 3603.6.
    QVERIFY(std::fabs(Timecode::fromLabel("23.976", "01:00:00:00").secs() - 3603.6) < 1e-9);
    // 107892 × 1001 ÷ 30000 = 3599.9964.
    QVERIFY(std::fabs(Timecode::fromLabel("29.97d", "01:00:00;00").secs() - 3599.9964) < 1e-9);
    // Seconds do not wrap: −1 frame at 25 is −0.04 s, even though its label wraps.
    QCOMPARE(Timecode::fromFrames("25", -1).secs(), -0.04);

    // 30 labels a second make 108000 frames an hour, and 108000 × 1601.6 = 172972800.
    QCOMPARE(Timecode::fromLabel("29.97", "01:00:00:00").sam(), int64_t(172972800));
    const Timecode s = Timecode::fromSamples("25", 172800000);
    QCOMPARE(s.toString(), QString("01:00:00:00"));
    QCOMPARE(s.sam(), int64_t(172800000));
    // With 96000 as the third argument, 96000 samples make one second, which is 25 frames.
    QCOMPARE(Timecode::fromSamples("25", 96000, 96000).frames, int64_t(25));

    // A ratio rate applies 1000/1001 from seconds (its text holds a ".") but not to seconds.
    Timecode r("24000/1001");
    // 1.001 s × 24 × 1000/1001 = 24 frames.
    QCOMPARE(r.float_to_frames(1.001), int64_t(24));
    QCOMPARE(Timecode::fromFrames("24000/1001", 24).secs(), 1.0);

    // A number and its text behave alike.
    QCOMPARE(Timecode(25).exactFramerate(), QString("25"));
    // The first field of the brace list is the label, and both ways of building it must give the
    // same count.
    QCOMPARE(Timecode(25, {"01:00:00:00", {}, {}, {}}).frames, Timecode::fromLabel("25", "01:00:00:00").frames);
    // A floating rate is shown in formatNumber's style, which always has a decimal point.
    QCOMPARE(Timecode(25.0).framerate(), QString("25.0"));
    QCOMPARE(Timecode(25.0).intFramerate(), 25);
}

void TestTimecode::fractionalAndMilliseconds()
{
    Timecode t("25", {"00:00:01.5", {}, {}, {}});
    QVERIFY(t.fractionFrame());
    // 37 frames of 40 ms each are 1480 ms, so the label keeps its millisecond form.
    QCOMPARE(t.toString(), QString("00:00:01.480"));
    Timecode ms("ms");
    QVERIFY(ms.msFrame());
    ms.set_timecode("00:11:01.040");
    QVERIFY(!ms.fractionFrame());
    QCOMPARE(ms.toString(), QString("00:11:01.040"));
    // Arithmetic results start outside fractional mode.
    QCOMPARE((t + 1).toString(), QString("00:00:01:13"));
    // Setting a rate later never switches drop-frame off.
    Timecode d("29.97d");
    d.setFramerate("29.97");
    QVERIFY(d.dropFrame());
}

void TestTimecode::arithmetic()
{
    const Timecode a = Timecode::fromLabel("29.97d", "00:00:59;29");
    const Timecode b = a + 1;
    // 00:00:59;29 is count 1799; one more is 1800, the first label of minute 1.
    QCOMPARE(b.toString(), QString("00:01:00;02"));
    QCOMPARE(b.exactFramerate(), QString("29.97d"));
    // Only the other operand's count is used, whatever its rate.
    QCOMPARE((a + Timecode::fromFrames("25", 1)).frames, a.frames + 1);
    const Timecode zero("25");
    // The label wraps to the day's end while the count stays at −1.
    QCOMPARE((zero - 1).toString(), QString("23:59:59:24"));
    QCOMPARE((zero - 1).frames, int64_t(-1));
    QCOMPARE((Timecode::fromFrames("25", 3) * 4).frames, int64_t(12));

    QCOMPARE(zero.plus(QVariant::fromValue(Timecode::fromFrames("25", 5))).frames, int64_t(5));
    QCOMPARE(zero.plus(QVariant(qlonglong(7))).frames, int64_t(7));
    try {
        zero.plus(QVariant(QString("00:00:01:00")));
        QFAIL("adding a text must raise");
    } catch (const TimecodeError &e) {
        // The message names the type that was refused.
        QCOMPARE(e.message(), QString("Type QString not supported for arithmetic."));
    }
    // Multiplying by a fraction throws as well.
    QVERIFY_EXCEPTION_THROWN(zero.times(QVariant(1.5)), TimecodeError);
    // Adding past the 64-bit range throws instead of wrapping.
    QVERIFY_EXCEPTION_THROWN(Timecode::fromFrames("25", INT64_MAX) + 1, TimecodeError);

    Timecode n = Timecode::fromFrames("25", 10);
    n.next().next();
    n.back();
    // 11 holds only if next() hands back n itself, so both steps land on n: 10 + 2 − 1.
    QCOMPARE(n.frame_number(), int64_t(11));
    QCOMPARE(Timecode::fromLabel("25", "05:06:07:08").hrs(), int64_t(5));
    QCOMPARE(Timecode::fromLabel("25", "05:06:07:08").mins(), int64_t(6));
    // frs() gives a double, here 8.0.
    QCOMPARE(Timecode::fromLabel("25", "05:06:07:08").frs(), 8.0);
}

void TestTimecode::comparisons()
{
    const Timecode a = Timecode::fromLabel("25", "01:00:00:00");
    QVERIFY(a == QString("01:00:00:00"));
    QVERIFY(a == int64_t(90000));
    // Equal counts at different rates compare unequal.
    QVERIFY(!(a == Timecode::fromFrames("24", 90000)));
    QVERIFY(a >= QString("00:59:59:24"));
    QVERIFY(a <= int64_t(90000));
    QVERIFY(!(a >= Timecode::fromFrames("30", 0))); // rates differ
}

void TestTimecode::rejectsMalformed_data()
{
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("label");
    QTest::newRow("three fields") << "25" << "01:00:00";
    QTest::newRow("letters") << "25" << "01:xx:00:00";
    QTest::newRow("empty field") << "25" << "01::00:00";
    QTest::newRow("five fields") << "25" << "01:00:00:00:00";
    // The hour field is too large for 64 bits.
    QTest::newRow("huge hours") << "25" << "99999999999999999999:00:00:00";
    // Rows with an empty label test rate parsing alone, and each must throw.
    QTest::newRow("bad rate") << "abc" << "";
    QTest::newRow("zero rate") << "0" << "";
    QTest::newRow("ratio by zero") << "24/0" << "";
    QTest::newRow("negative rate") << "-25" << "";
    QTest::newRow("enormous rate") << "1e300" << "";
    QTest::newRow("nan") << "nan" << "";
}

void TestTimecode::rejectsMalformed()
{
    QFETCH(QString, rate);
    QFETCH(QString, label);
    QVERIFY_EXCEPTION_THROWN(Timecode::fromLabel(rate, label), TimecodeError);
}

void TestTimecode::numberFormatting()
{
    QCOMPARE(k64::formatNumber(12.5), QString("12.5"));
    QCOMPARE(k64::formatNumber(0.0), QString("0.0"));
    QCOMPARE(k64::formatNumber(25), QString("25.0"));
    // The text is the shortest one that reads back as the same double.
    QCOMPARE(k64::formatNumber(0.1 + 0.2), QString("0.30000000000000004"));
    QCOMPARE(k64::roundDecimals(2.675, 2), 2.67); // the stored value lies below the half
    QCOMPARE(k64::roundDecimals(0.125, 2), 0.12); // an exact tie goes to even
    QCOMPARE(k64::roundDecimals(0.375, 2), 0.38);
    // A value that already has the requested number of places comes back unchanged.
    QCOMPARE(k64::roundDecimals(10.766, 3), 10.766);
    QCOMPARE(k64::roundHalfEven(0.5), int64_t(0));
    QCOMPARE(k64::roundHalfEven(1.5), int64_t(2));
    // −2.5 ties to the even −2.
    QCOMPARE(k64::roundHalfEven(-2.5), int64_t(-2));
}

QTEST_APPLESS_MAIN(TestTimecode)
#include "test_timecode.moc"
