// Typing a start timecode or an offset: the keystroke filter of the three
// formats, the full label of typed digits, the value in seconds and samples,
// and the arrow-key step of a timecode field.
#include "prefs/settings.h"
#include "timecode/exacttime.h"
#include "timecode/nudge.h"
#include "timecode/tcentry.h"
#include "timecode/timecode.h"

#include <QtTest>

using namespace k64;

// Both enums must be registered as metatypes to serve as QTest data columns and to be read back by
// QFETCH.
Q_DECLARE_METATYPE(k64::EntryFormat)
Q_DECLARE_METATYPE(k64::NudgeKey)

class TestTcEntry : public QObject {
    Q_OBJECT

    // Types `keys` one at a time, as the dialog sees each new text.
    static EntryValue type(const QString &keys, EntryFormat format, const EntryRates &rates, const QString &colorsystem)
    {
        // Starts from what the filter makes of empty text, then adds each key to the last shown
        // text rather than to the raw keys. A dropped key therefore stays dropped, and inserted
        // separators carry into the next step. With 1a2b the shown text goes 1, 1, 12, 12.
        EntryValue v = filterEntry(QString(), format, rates, colorsystem);
        for (QChar c : keys)
            v = filterEntry(v.shown + c, format, rates, colorsystem);
        return v;
    }

private slots:
    void fullLabel_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("colorsystem");
        QTest::addColumn<QString>("label");
        QTest::newRow("one digit fills from the right") << "1" << "25" << "00:00:00:01";
        // Digits fill HH:MM:SS:FF from the right, so 12345 sets frames 45, seconds 23 and minute
        // 1.
        QTest::newRow("five digits") << "12345" << "25" << "00:01:23:45";
        QTest::newRow("separators and signs are dropped") << "-1:2;3+4" << "25" << "00:00:12:34";
        // Only the last eight digits count, and fields are not range-checked, so 67 seconds and 89
        // frames stand as typed.
        QTest::newRow("only the last eight count") << "123456789" << "25" << "23:45:67:89";
        QTest::newRow("empty") << "" << "25" << "00:00:00:00";
        // At a drop-frame colour system the last separator becomes a semicolon.
        QTest::newRow("drop-frame project rate") << "10000000" << "29.97d" << "10:00:00;00";
    }
    void fullLabel()
    {
        QFETCH(QString, typed);
        QFETCH(QString, colorsystem);
        QFETCH(QString, label);
        QCOMPARE(formatTC(typed, colorsystem), label);
    }

    void typing_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<EntryFormat>("format");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<int>("samrate");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("secs");
        QTest::addColumn<qint64>("samples");
        const auto T = EntryFormat::Timecode, S = EntryFormat::Seconds, N = EntryFormat::Samples;
        QTest::newRow("ten hours at 25") << "10000000" << T << "25" << 48000 << "10:00:00:00" << "10:00:00:00" << "36000.0" << qint64(1728000000);
        // The label carries the overflow: 78 frames at 25 are 3 s and 3 frames, so 56 seconds
        // become 59. The value is 43200 + 2040 + 56 + 3.12 = 45299.12 s, and times 48000 that is
        // 2174357760 samples.
        QTest::newRow("eight digits, fields not range-checked") << "12345678" << T << "25" << 48000 << "12:34:56:78" << "12:34:59:03" << "45299.12" << qint64(2174357760);
        QTest::newRow("a ninth digit pushes out the first") << "123456789" << T << "25" << 48000 << "23:45:67:89" << "23:46:10:14" << "85570.56" << qint64(4107386880);
        // Shown digits are grouped in pairs from the left, so 100 shows as 10:0. The label fills
        // from the right and reads one second, which is 48000 samples.
        QTest::newRow("a comma is two zeros") << "1," << T << "25" << 48000 << "10:0" << "00:00:01:00" << "1.0" << qint64(48000);
        QTest::newRow("a separator typed last stays") << "12:" << T << "25" << 48000 << "12:" << "00:00:00:12" << "0.48" << qint64(23040);
        // Separators alone leave nothing shown and a value of zero that is still valid.
        QTest::newRow("separators only") << "::;" << T << "25" << 48000 << "" << "00:00:00:00" << "0.0" << qint64(0);
        QTest::newRow("letters are dropped") << "1a2b" << T << "25" << 48000 << "12" << "00:00:00:12" << "0.48" << qint64(23040);
        // In drop-frame the shown text uses semicolons throughout. 10:00:00;00 is 35999.964 s, and
        // times 48000 that gives 1727998272 samples.
        QTest::newRow("drop-frame first clip: semicolons") << "10000000" << T << "29.97d" << 48000 << "10;00;00;00" << "10:00:00;00" << "35999.964" << qint64(1727998272);
        // At a non-drop rate a typed semicolon is dropped, unlike a colon typed last.
        QTest::newRow("no semicolon at a non-drop rate") << "12;" << T << "25" << 48000 << "12" << "00:00:00:12" << "0.48" << qint64(23040);
        QTest::newRow("a start or an offset counts from 0") << "100" << T << "25" << 48000 << "10:0" << "00:00:01:00" << "1.0" << qint64(48000);
        // In seconds a comma becomes a point. 1.5 s is 37.5 frames at 25, labelled as 1 second and
        // 13 frames.
        QTest::newRow("1,5 seconds") << "1,5" << S << "25" << 48000 << "1.5" << "00:00:01:13" << "1.5" << qint64(72000);
        // A second point removes the first, so 1.5. becomes 15. and reads 15 seconds.
        QTest::newRow("another point moves the point") << "1.5." << S << "25" << 48000 << "15." << "00:00:15:00" << "15.0" << qint64(720000);
        // 0.3 s gives exactly 14400 samples and reads back as 0.3. Its 7.5 frames are labelled as
        // frame 8.
        QTest::newRow("seconds without binary noise") << "0.3" << S << "25" << 48000 << "0.3" << "00:00:00:08" << "0.3" << qint64(14400);
        QTest::newRow("seconds: letters dropped") << "x2" << S << "25" << 48000 << "2" << "00:00:02:00" << "2.0" << qint64(96000);
        QTest::newRow("a lone point is zero") << "." << S << "25" << 48000 << "." << "00:00:00:00" << "0.0" << qint64(0);
        QTest::newRow("samples are the typed number") << "48000" << N << "25" << 48000 << "48000" << "00:00:01:00" << "1.0" << qint64(48000);
        QTest::newRow("samples at the clip's rate") << "96000" << N << "25" << 96000 << "96000" << "00:00:01:00" << "1.0" << qint64(96000);
        // Only digits are kept, so 4.8e3 becomes 483 samples. That is 0.0100625 s, reported as
        // 0.0101 and labelled as under one frame.
        QTest::newRow("samples: digits only") << "4.8e3" << N << "25" << 48000 << "483" << "00:00:00:00" << "0.0101" << qint64(483);
        QTest::newRow("empty samples are zero") << "" << N << "25" << 48000 << "" << "00:00:00:00" << "0.0" << qint64(0);
    }
    void typing()
    {
        QFETCH(QString, keys);
        QFETCH(EntryFormat, format);
        QFETCH(QString, rate);
        QFETCH(int, samrate);
        QFETCH(QString, shown);
        QFETCH(QString, label);
        QFETCH(QString, secs);
        QFETCH(qint64, samples);
        const EntryValue v = type(keys, format, EntryRates{rate, samrate}, QStringLiteral("0"));
        QVERIFY(v.valid);
        QCOMPARE(v.shown, shown);
        QCOMPARE(v.label, label);
        QCOMPARE(v.secsText(), secs);
        QCOMPARE(v.samples, samples);
        // Pasted at once, the text gives the same value.
        const EntryValue once = filterEntry(keys, format, EntryRates{rate, samrate}, QStringLiteral("0"));
        // Rows whose keys hold a point, comma or colon are not compared, since typing those key by
        // key need not give what pasting gives.
        if (!keys.contains('.') && !keys.contains(',') && !keys.contains(':'))
            QCOMPARE(once.label, label);
    }

    void badForm_data()
    {
        QTest::addColumn<EntryFormat>("format");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("text");
        // Rate texts that are not a usable frame rate make every format invalid with the label bad
        // form, even seconds and samples.
        QTest::newRow("no frame rate") << EntryFormat::Timecode << "-1x" << "1000";
        QTest::newRow("rate zero") << EntryFormat::Timecode << "0" << "1000";
        QTest::newRow("seconds at no rate") << EntryFormat::Seconds << "abc" << "1.5";
        QTest::newRow("samples at no rate") << EntryFormat::Samples << "abc" << "48000";
    }
    void badForm()
    {
        QFETCH(EntryFormat, format);
        QFETCH(QString, rate);
        QFETCH(QString, text);
        const EntryValue v = filterEntry(text, format, EntryRates{rate, 48000}, QStringLiteral("0"));
        QVERIFY(!v.valid);
        QCOMPARE(v.label, QStringLiteral("bad form"));
    }

    void ratesOfTheFirstClip_data()
    {
        QTest::addColumn<QString>("colorsystem");
        QTest::addColumn<QString>("fps");
        QTest::addColumn<int>("samrate");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<int>("expectedSamrate");
        // An empty fps falls back to the colour system, where 0 gives 25. A sample rate of 0 gives
        // 48000.
        QTest::newRow("no clip, same as source") << "0" << "" << 0 << "25" << 48000;
        QTest::newRow("no clip, project rate") << "29.97d" << "" << 0 << "29.97d" << 48000;
        QTest::newRow("a movie") << "0" << "23.976" << 0 << "23.976" << 48000;
        QTest::newRow("a WAV clip") << "0" << "25" << 96000 << "25" << 96000;
        // An fps of -1 also falls back, here to the colour system's 24.
        QTest::newRow("a clip without a video rate") << "24" << "-1" << 0 << "24" << 48000;
    }
    void ratesOfTheFirstClip()
    {
        QFETCH(QString, colorsystem);
        QFETCH(QString, fps);
        QFETCH(int, samrate);
        QFETCH(QString, rate);
        QFETCH(int, expectedSamrate);
        const EntryRates r = entryRates(colorsystem, fps, samrate);
        QCOMPARE(r.framerate, rate);
        QCOMPARE(r.samrate, expectedSamrate);
    }

    void nudge_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<NudgeKey>("key");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("result");
        QTest::addColumn<int>("newCursor");
        const auto L = NudgeKey::Left, R = NudgeKey::Right, U = NudgeKey::Up, D = NudgeKey::Down;
        // Up and down step the digit just left of the cursor in HH:MM:SS:FF. At cursor 11 that is
        // the frame units, and one frame below zero wraps to the last frame of the day before.
        QTest::newRow("down from zero wraps to the day before") << "00:00:00:00" << 11 << D << "25" << "23:59:59:24" << 11;
        // Cursor 3 sits after a colon, so it moves to 4 and steps the tens of minutes.
        QTest::newRow("up after a separator moves past it") << "00:00:00:00" << 3 << U << "25" << "00:10:00:00" << 4;
        // Left and right only move the cursor, skipping separators and staying within 1 to 11; the
        // text is left as it was.
        QTest::newRow("left skips a separator") << "00:00:00:00" << 4 << L << "25" << "00:00:00:00" << 2;
        QTest::newRow("left stops at 1") << "00:00:00:00" << 1 << L << "25" << "00:00:00:00" << 1;
        QTest::newRow("right skips a separator") << "00:00:00:00" << 2 << R << "25" << "00:00:00:00" << 4;
        QTest::newRow("right stops at 11") << "00:00:00:00" << 11 << R << "25" << "00:00:00:00" << 11;
        QTest::newRow("jam time steps at 24") << "00:00:00:23" << 11 << U << "24" << "00:00:01:00" << 11;
        // Cursor 0 has no digit to its left, so it steps the first digit, which is ten hours.
        QTest::newRow("cursor 0 is ten hours") << "01:00:00:00" << 0 << U << "25" << "11:00:00:00" << 0;
        QTest::newRow("hours") << "01:00:00:00" << 2 << D << "25" << "00:00:00:00" << 2;
        QTest::newRow("minutes") << "01:00:00:00" << 5 << U << "25" << "01:01:00:00" << 5;
        QTest::newRow("ten seconds") << "01:00:00:00" << 7 << U << "25" << "01:00:10:00" << 7;
        QTest::newRow("seconds") << "01:00:00:00" << 8 << U << "25" << "01:00:01:00" << 8;
        QTest::newRow("ten frames") << "01:00:00:00" << 10 << U << "25" << "01:00:00:10" << 10;
        // At 29.97 drop-frame, frames 00 and 01 are skipped at each minute not divisible by ten,
        // so one frame after 59;29 is 01:00;02.
        QTest::newRow("drop-frame minute") << "00:00:59;29" << 11 << U << "29.97d" << "00:01:00;02" << 11;
        // A minute step adds a drop-frame minute of 1798 frames, which the label shows as 59
        // seconds and 28 frames.
        QTest::newRow("drop-frame: a minute is a drop-frame minute") << "00:00:00;00" << 5 << U << "29.97d" << "00:00:59;28" << 5;
    }
    void nudge()
    {
        QFETCH(QString, text);
        QFETCH(int, cursor);
        QFETCH(NudgeKey, key);
        QFETCH(QString, rate);
        QFETCH(QString, result);
        QFETCH(int, newCursor);
        const auto n = nudgeTimecode(text, cursor, key, rate);
        QVERIFY(n);
        QCOMPARE(n->text, result);
        QCOMPARE(n->cursor, newCursor);
    }

    void nudgeIgnoresWhatIsNoTimecode()
    {
        // Text that is not a timecode, or a rate that is not usable, gives no result.
        QVERIFY(!nudgeTimecode(QStringLiteral("abc"), 11, NudgeKey::Up, QStringLiteral("25")));
        QVERIFY(!nudgeTimecode(QStringLiteral("00:00:00:00"), 11, NudgeKey::Up, QStringLiteral("-1x")));
    }

    // Exact times: frame starts at 1000/1001 rates, sums and the first frame
    // at or after a time never lose a frame or a sample to rounding.
    void exactTimes()
    {
        const Timecode r25(QStringLiteral("25")), r50(QStringLiteral("50")), df(QStringLiteral("29.97d"));
        // 25 frames at 50 are 0.5 s, which is 12.5 frames at 25; rounding up gives 13.
        const ExactTime half = ExactTime::ofFrames(25, r50);
        QCOMPARE(half.ceilFrames(r25), qint64(13));
        QCOMPARE(ExactTime::ofFrames(10, r25).ceilFrames(r25), qint64(10));
        // A probe's rounded length of 10 frames at 29.97 is 10 frames, not 11.
        QCOMPARE(ExactTime::ofLength(0.333667, df).ceilFrames(df), qint64(10));
        QCOMPARE(ExactTime::ofLength(0.4, r25).ceilFrames(r25), qint64(10));
        // A millisecond timescale stores 12 frames at 29.97 as 0.401 s.
        QCOMPARE(ExactTime::ofLength(0.401, df), ExactTime::ofFrames(12, df));
        // A length that is no whole number of frames stays as measured.
        QCOMPARE(ExactTime::ofLength(0.42, r25), ExactTime::ratio(42, 100));
        // 0.42 s is 10.5 frames at 25, so the first frame at or after it is 11.
        QCOMPARE(ExactTime::ofLength(0.42, r25).ceilFrames(r25), qint64(11));
        // One frame at 29.97 is 1601.6 samples at 48 kHz.
        QCOMPARE(ExactTime::ofFrames(1, df).floorSamples(48000), qint64(1601));
        QCOMPARE(ExactTime::ofFrames(1, df).roundSamples(48000), qint64(1602));
        // 1078920 frames times 1001/30000 s is 35999.964 s. Times 48000 that is exactly 1727998272
        // samples, so flooring loses nothing.
        QCOMPARE(ExactTime::ofFrames(1078920, df).floorSamples(48000), qint64(1727998272));
        // A thousand lengths of 0.04 s add up to 40 s exactly.
        ExactTime sum;
        for (int i = 0; i < 1000; ++i)
            sum = sum + ExactTime::ofLength(0.04, r25);
        // The sum stays exact at 40/1, without the drift that adding plain doubles of 0.04 would
        // build up.
        QCOMPARE(sum, ExactTime::ratio(40, 1));
        QVERIFY(!ExactTime::ofDecimal(QStringLiteral("1.2.3")));
        QVERIFY(!ExactTime::ofDecimal(QStringLiteral("")));
        // Two points or empty text give no value; a leading point is read with zero before it.
        QCOMPARE(*ExactTime::ofDecimal(QStringLiteral(".25")), ExactTime::ratio(1, 4));
    }
};

// These tests call the functions directly, so an application without a GUI is enough.
QTEST_GUILESS_MAIN(TestTcEntry)
#include "test_tcentry.moc"
