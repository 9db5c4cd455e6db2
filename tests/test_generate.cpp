// New timecode, reel name and file name of a batch, worked out from the
// records and the preferences alone.
#include "batch/rowcells.h"
#include "batch/generate.h"
#include "testclips.h"
#include "testsupport.h"

#include <QtTest>

using namespace k64;
using namespace k64::test;

namespace {

// Tests the timecode, reel name and file name that generateNewtc, generateReelname and
// generateNewname write into clip records, using preferences alone. ClipSpec holds one clip as
// plain values, and free helpers return changed copies of it, so shared specs like a1 stay as they
// are. Batch writes a QVariantMap into the preferences of a ScriptedUi and builds FakeClip or
// FakeWav records from specs. Each test fills a fresh Batch, passes readSettings of those
// preferences and clips.list() to a generator, and compares the request fields left on each
// record. The data-driven timecode tests run the generator twice on the same records.
struct ClipSpec {
    // The folder part of the path decides grouping: in rec run rows a change of folder starts a
    // new hour.
    QString path = QStringLiteral("/v/CARD/A/A001.mov");
    QString fps = QStringLiteral("25");
    QString tc = QStringLiteral("01:00:00:00");
    // Seconds of a movie; add uses it only for non-WAV clips, so a 10 s clip at 25 fps moves the
    // next rec run start from 01:00:00:00 to 01:00:10:00.
    double length = 10.0;
    // When false, the timecode and name generators stop at this clip, as in the "stops at the
    // first clip not analysed" row and nameStops.
    bool processed = true;
    QString creation = QStringLiteral("11:00:00:00");
    QString modification = QStringLiteral("12:00:00:00");
    // WAV clips (".wav" paths): sample rate, time reference, length in samples.
    int samrate = 48000;
    // The WAV's own time reference in samples, copied into w.wav().sam by add.
    qint64 sam = 1;
    // 480000 samples at the default 48000 Hz is 10 s, the same length as a default movie.
    qint64 dursam = 480000;
    QString reel = QStringLiteral("NA");
    QString newTC;   // the target of an earlier run
    // Copied into request.newname by add only when not empty.
    QString newname;
    // The LTC its sound was read to hold: a start at a rate, or why there is none.
    bool ltcRead = false;
    QString ltcRate, ltcStart, ltcReason;
    // Copied into the reading's timeReference; in the "WAV to the sample" row it equals the
    // expected new sample position.
    qint64 ltcReference = 0;
};

// Each test builds its own Batch, so no preference or record carries over between tests.
struct Batch {
    ScriptedUi ui{QStringLiteral("Linux")};
    FakeBatch clips;

    // Writes only the keys given, so a later call, as in forcedRateStays, changes just those keys
    // and leaves the earlier ones.
    void prefs(const QVariantMap &values)
    {
        for (auto it = values.begin(); it != values.end(); ++it) {
            const QVariant &v = it.value();
            // Bools go through set, Int and LongLong are widened to qint64, and any other type,
            // doubles included, is stored as text through setStr.
            if (v.userType() == QMetaType::Bool)
                ui.prefs().set(it.key(), v.toBool());
            else if (v.userType() == QMetaType::Int || v.userType() == QMetaType::LongLong)
                ui.prefs().set(it.key(), v.toLongLong());
            else
                ui.prefs().setStr(it.key(), v.toString());
        }
    }
    // Builds a FakeWav for a path ending in ".wav" and a FakeClip otherwise, then applies the
    // rate, start, times, earlier targets and LTC fields that both kinds share.
    void add(const ClipSpec &s)
    {
        ClipRecord *c = nullptr;
        // endsWith here is case-sensitive, so a path ending in ".WAV" would become a FakeClip.
        if (s.path.endsWith(QLatin1String(".wav"))) {
            auto &w = clips.add<FakeWav>(ui, s.path, s.samrate);
            w.wav().sam = s.sam;
            // A WAV takes its length from dursam and its sample position from sam; the spec's
            // length and reel are not used for it.
            w.setDursam(s.dursam);
            c = &w;
        } else {
            c = &clips.add<FakeClip>(ui, s.path);
            c->info.length = s.length;
            // "NA" in a spec stands for a file that holds none.
            if (s.reel == QLatin1String("NA"))
                c->info.reel.reset();
            else
                c->info.reel = s.reel;
        }
        // "-1": the reading found no rate; "NA": no start timecode.
        if (s.fps == QLatin1String("-1"))
            c->info.rate.reset();
        else
            c->info.rate = s.fps;
        // The start label is parsed at the spec's fps, so withTc sets both together; drop-frame
        // starts are written with ';'.
        if (s.tc == QLatin1String("NA"))
            c->info.clearStart();
        else
            c->info.setStartLabel(s.fps, s.tc);
        // processed and the two clock times are set on every record, whatever the test needs.
        c->processed = s.processed;
        c->info.creationTime = s.creation;
        c->info.modTime = s.modification;
        // The earlier target; rows where the run stops expect it back untouched, such as "old".
        c->request.startText = s.newTC;
        // When ltcRead is false the record's ltc is left as it is. An empty ltcRate gives a
        // reading with only a reason, which the LTC rows expect to be refused.
        if (s.ltcRead) {
            LtcReading r;
            r.reason = s.ltcReason;
            if (!s.ltcRate.isEmpty()) {
                r.rate = s.ltcRate;
                r.start = Timecode::fromLabel(s.ltcRate, s.ltcStart);
                r.timeReference = s.ltcReference;
                r.confidence = 1;
            }
            c->ltc = r;
        }
        if (!s.newname.isEmpty())
            c->request.newname = s.newname;
    }
    // Records are kept in the order add was called, so index i is the i-th spec of a row.
    ClipRecord &at(int i) { return *clips.owned[size_t(i)]; }
    // Returns the WAV's request.startSample, or -1 for a non-WAV record or a WAV with no start
    // sample; this matches the -1 entries of the Counts columns.
    qint64 newsam(int i)
    {
        const auto *w = dynamic_cast<const Waveparser *>(&at(i));
        return w ? w->request.startSample.value_or(-1) : -1;
    }
};

// A default spec: 25 fps, start 01:00:00:00, analysed, no reel, with only path and length changed.
ClipSpec clip(const QString &path, double length = 10.0)
{
    ClipSpec s;
    s.path = path;
    s.length = length;
    return s;
}

// sam is the file's time reference and dursam its length; for example, dursam 960000 at 96000 Hz
// is 10 s.
ClipSpec wavClip(const QString &path, qint64 sam, qint64 dursam, int samrate = 48000)
{
    ClipSpec s;
    s.path = path;
    s.sam = sam;
    s.dursam = dursam;
    s.samrate = samrate;
    return s;
}

// Takes the spec by value and returns a copy, so a shared constant such as a1 can be reused in
// several rows.
ClipSpec withTc(ClipSpec s, const QString &fps, const QString &tc)
{
    s.fps = fps;
    s.tc = tc;
    return s;
}

ClipSpec withTimes(ClipSpec s, const QString &fps, const QString &creation, const QString &modification = QStringLiteral("12:00:00:00"))
{
    s.fps = fps;
    s.creation = creation;
    s.modification = modification;
    return s;
}

// Marks the LTC as read with a start at rate; reference is the sample that start belongs to.
ClipSpec withLtc(ClipSpec s, const QString &rate, const QString &start, qint64 reference = 0)
{
    s.ltcRead = true;
    s.ltcRate = rate;
    s.ltcStart = start;
    s.ltcReference = reference;
    return s;
}

// A reading with no rate. A non-empty reason appears after the path in the refusal, as the "the
// reason is kept" row expects.
ClipSpec withoutLtc(ClipSpec s, const QString &reason = QString())
{
    s.ltcRead = true;
    s.ltcReason = reason;
    s.ltcRate.clear();
    return s;
}

// The cleared fps is not "-1", so add stores an empty rate rather than resetting it. The "old" and
// "oldname" targets are what the stop tests expect to survive.
ClipSpec unanalysed(ClipSpec s)
{
    s.processed = false;
    s.fps.clear();
    s.tc = QStringLiteral("NA");
    s.newTC = QStringLiteral("old");
    s.newname = QStringLiteral("oldname");
    return s;
}

// Gives a clip an earlier run's target, which a run that stops before or at it must leave
// unchanged.
ClipSpec previous(ClipSpec s, const QString &tc)
{
    s.newTC = tc;
    return s;
}

// Rec run starting at 01:00:00:00; rows vary it through with.
const QVariantMap recRun{{"outputtimecode", "Rec Run style, first TC:"}, {"timecode", "01:00:00:00"}};

// base is taken by value, so keys of more override a copy and recRun itself is never changed.
QVariantMap with(QVariantMap base, const QVariantMap &more)
{
    for (auto it = more.begin(); it != more.end(); ++it)
        base[it.key()] = it.value();
    return base;
}

} // namespace

using ClipSpecs = QVector<ClipSpec>;
using Counts = QVector<qint64>;
// Registers the types so they can be QTest data columns and be read by QFETCH.
Q_DECLARE_METATYPE(ClipSpec)
Q_DECLARE_METATYPE(ClipSpecs)
Q_DECLARE_METATYPE(Counts)

class TestGenerate : public QObject {
    Q_OBJECT

private slots:
    void newtc_data();
    void newtc();
    void fromLtc_data();
    void fromLtc();
    void timeOfDay_data();
    void timeOfDay();
    void forcedRateStays();
    void forcedDropComesAndGoes();
    void keepsStartAsRead();
    void reel_data();
    void reel();
    void names_data();
    void names();
    void workedExample();
    void uniqueness();
    void nameStops();
};

void TestGenerate::newtc_data()
{
    QTest::addColumn<QVariantMap>("prefs");
    QTest::addColumn<ClipSpecs>("clips");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<Counts>("newsam"); // -1 where the clip has none
    QTest::addColumn<int>("stoppedAt"); // -1 when the run covered the batch

    // a2 is 20 s long; a1 and a3 are 10 s, all at the default 25 fps.
    const ClipSpec a1 = clip("/v/CARD/A/A001.mov"), a2 = clip("/v/CARD/A/A002.mov", 20), a3 = clip("/v/CARD/A/A003.mov");
    const ClipSpec b1 = clip("/v/CARD/B/B001.mov"), b2 = clip("/v/CARD/B/B002.mov");

    QTest::newRow("rec run in one folder")
        << recRun << ClipSpecs{a1, clip("/v/CARD/A/A002.mov"), a3}
        << QStringList{"01:00:00:00", "01:00:10:00", "01:00:20:00"} << Counts{-1, -1, -1} << -1;
    // Folder B starts at the next whole hour after folder A, whatever time A used.
    QTest::newRow("rec run, new hour for the next folder")
        << recRun << ClipSpecs{a1, a2, b1, b2}
        << QStringList{"01:00:00:00", "01:00:10:00", "02:00:00:00", "02:00:10:00"} << Counts{-1, -1, -1, -1} << -1;
    // Without a new hour, b1 follows a2 directly: 01:00:10:00 plus a2's 20 s gives 01:00:30:00.
    QTest::newRow("rec run without new hour runs on")
        << with(recRun, {{"newhour", false}}) << ClipSpecs{a1, a2, b1, b2}
        << QStringList{"01:00:00:00", "01:00:10:00", "01:00:30:00", "01:00:40:00"} << Counts{-1, -1, -1, -1} << -1;
    // A, B, then A again gives three hours: going back to a folder already seen still counts as a
    // change.
    QTest::newRow("rec run groups folders in load order")
        << recRun << ClipSpecs{a1, b1, a3}
        << QStringList{"01:00:00:00", "02:00:00:00", "03:00:00:00"} << Counts{-1, -1, -1} << -1;
    // From 23:10 the next hour is past 23, so folder B starts at 00:00:00:00, which is sample 0.
    // B002 starts 480000 samples (10 s) after B001.
    QTest::newRow("rec run past hour 23 starts the next folder at midnight")
        << with(recRun, {{"timecode", "23:10:00:00"}}) << ClipSpecs{a1, wavClip("/v/CARD/B/B001.wav", 5, 480000), wavClip("/v/CARD/B/B002.wav", 5, 48000)}
        << QStringList{"23:10:00:00", "00:00:00:00", "00:00:10:00"} << Counts{-1, 0, 480000} << -1;
    // 23:59:55:00 plus a1's 10 s wraps the label to 00:00:05:00 within the same folder.
    QTest::newRow("rec run label wraps inside a folder")
        << with(recRun, {{"timecode", "23:59:55:00"}}) << ClipSpecs{a1, clip("/v/CARD/A/A002.mov")}
        << QStringList{"23:59:55:00", "00:00:05:00"} << Counts{-1, -1} << -1;
    // The first clip lasts 2 frames at 30000/1001 fps. Two frames after 00:00:59;28 land on
    // 00:01:00;02, because minute 01 drops labels ;00 and ;01.
    QTest::newRow("rec run at 29.97d")
        << with(recRun, {{"timecode", "00:00:59;28"}}) << ClipSpecs{withTc(clip("/v/CARD/A/A001.mov", 1.001 * 2 / 30), "29.97d", "00:00:00;00"), withTc(a3, "29.97d", "00:00:00;00")}
        << QStringList{"00:00:59;28", "00:01:00;02"} << Counts{-1, -1} << -1;
    // The samples preference 172800000 is exactly 01:00:00:00 at 48000 Hz, so S1 keeps it and S2
    // starts 480000 samples (10 s) later.
    QTest::newRow("rec run of WAV clips counts samples")
        << with(recRun, {{"samples", 172800000}}) << ClipSpecs{wavClip("/v/SND/A/S1.wav", 7, 480000), wavClip("/v/SND/A/S2.wav", 7, 96000)}
        << QStringList{"01:00:00:00", "01:00:10:00"} << Counts{172800000, 173280000} << -1;
    // After a1's 10 s, S1 at 96000 Hz sits at 3610 s × 96000. S2 adds S1's 960000 samples, which
    // is 10 s at that rate.
    QTest::newRow("rec run: WAV after a movie starts at its timecode")
        << recRun << ClipSpecs{a1, wavClip("/v/CARD/A/S1.wav", 7, 960000, 96000), wavClip("/v/CARD/A/S2.wav", 7, 96000, 96000)}
        << QStringList{"01:00:00:00", "01:00:10:00", "01:00:20:00"}
        << Counts{-1, 3610LL * 96000, 3610LL * 96000 + 960000} << -1;
    // The new hour of folder B is 02:00:00:00, counted at the WAV's own 96000 Hz: 7200 × 96000.
    QTest::newRow("rec run: new hour of a WAV at its own sample rate")
        << recRun << ClipSpecs{a1, wavClip("/v/CARD/B/S1.wav", 7, 96000, 96000)}
        << QStringList{"01:00:00:00", "02:00:00:00"} << Counts{-1, 7200LL * 96000} << -1;
    // A 10 s clip at 50 fps still moves the next start by 10 s.
    QTest::newRow("rec run: clips of other rates add their real length")
        << recRun << ClipSpecs{a1, withTc(clip("/v/CARD/A/A002.mov"), "50", "00:00:00:00"), a3}
        << QStringList{"01:00:00:00", "01:00:10:00", "01:00:20:00"} << Counts{-1, -1, -1} << -1;
    // 0.5 s is 12.5 frames at 25 fps, and the next clip starts on frame 13, the next whole frame.
    QTest::newRow("rec run: 25 fps after 0.5 s at 50 starts on the next whole 25 fps frame")
        << recRun << ClipSpecs{withTc(clip("/v/CARD/A/A001.mov", 0.5), "50", "00:00:00:00"), a2}
        << QStringList{"01:00:00:00", "01:00:00:13"} << Counts{-1, -1} << -1;
    // Only the separator changes with the clip's rate: ';' for drop-frame, ':' for 25 fps.
    QTest::newRow("rec run: 25 fps after 29.97 drop-frame is labelled non-drop")
        << with(recRun, {{"timecode", "01:00:00;00"}}) << ClipSpecs{withTc(clip("/v/CARD/A/A001.mov", 1.001), "29.97d", "00:00:00;00"), a2}
        << QStringList{"01:00:00;00", "01:00:01:00"} << Counts{-1, -1} << -1;
    // The 25 fps clip's 60 s come to 1798.2 frames at 30000/1001 fps, rounded up to 1799: that is
    // 59 s and 29 frames, in a minute 00 that drops no labels.
    QTest::newRow("rec run: 29.97 drop-frame after 25 is labelled drop-frame")
        << recRun << ClipSpecs{withTc(clip("/v/CARD/A/A001.mov", 60), "25", "00:00:00:00"), withTc(a2, "29.97d", "00:00:00;00")}
        << QStringList{"01:00:00:00", "01:00:59;29"} << Counts{-1, -1} << -1;
    // The WAV starts at 01:00:00:13 at 25 fps, which is 3600.52 s × 48000 = 172824960.
    QTest::newRow("rec run: a WAV after a 50 fps clip starts on a frame of its own rate")
        << recRun << ClipSpecs{withTc(clip("/v/CARD/A/A001.mov", 0.5), "50", "00:00:00:00"), wavClip("/v/CARD/A/S1.wav", 7, 48000)}
        << QStringList{"01:00:00:00", "01:00:00:13"} << Counts{-1, 172824960} << -1;
    // The samples preference 1 does not fall on the run's start, so the WAV gets 3600 × 48000 =
    // 172800000.
    QTest::newRow("rec run: a stored position of another frame does not move a WAV start")
        << with(recRun, {{"samples", 1}}) << ClipSpecs{wavClip("/v/SND/A/S1.wav", 7, 48000)}
        << QStringList{"01:00:00:00"} << Counts{172800000} << -1;
    // Sample 1 is not within 10:00:00:00, so the label wins: 36000 s × 48000 = 1728000000.
    QTest::newRow("fixed: a stored position of another frame gives way to the label")
        << QVariantMap{{"outputtimecode", "Fixed to:"}, {"timecode", "10:00:00:00"}, {"samples", 1}}
        << ClipSpecs{wavClip("/v/SND/A/S1.wav", 5, 10)} << QStringList{"10:00:00:00"} << Counts{1728000000} << -1;
    // 9000000000000000000 samples lies beyond any timecode of the day, so the label again gives
    // 1728000000.
    QTest::newRow("fixed: a stored position beyond any timecode gives way to the label")
        << QVariantMap{{"outputtimecode", "Fixed to:"}, {"timecode", "10:00:00:00"}, {"samples", qint64(9000000000000000000)}}
        << ClipSpecs{wavClip("/v/SND/A/S1.wav", 5, 10)} << QStringList{"10:00:00:00"} << Counts{1728000000} << -1;
    // The same label gives a different position at each rate: 36000 × 96000 = 3456000000 and 36000
    // × 44100 = 1587600000.
    QTest::newRow("fixed: each WAV at its own sample rate")
        << QVariantMap{{"outputtimecode", "Fixed to:"}, {"timecode", "10:00:00:00"}, {"samples", 1728000000}}
        << ClipSpecs{wavClip("/v/SND/A/S1.wav", 5, 10), wavClip("/v/SND/A/S2.wav", 5, 10, 96000), wavClip("/v/SND/A/S3.wav", 5, 10, 44100)}
        << QStringList{"10:00:00:00", "10:00:00:00", "10:00:00:00"} << Counts{1728000000, 3456000000, 1587600000} << -1;
    // One 25 fps frame is 1920 samples at 48000 Hz. 48100 lies within the frame that starts at
    // 48000, so the typed position is kept.
    QTest::newRow("fixed: a position typed to the sample stays")
        << QVariantMap{{"outputtimecode", "Fixed to:"}, {"timecode", "00:00:01:00"}, {"samples", 48100}}
        << ClipSpecs{wavClip("/v/SND/A/S1.wav", 5, 10)} << QStringList{"00:00:01:00"} << Counts{48100} << -1;
    // 10 hours of drop-frame labels are 1078920 frames (107892 per hour), and each frame is 1601.6
    // samples at 48000 Hz: 1727998272.
    QTest::newRow("fixed at 29.97 drop-frame")
        << QVariantMap{{"outputtimecode", "Fixed to:"}, {"timecode", "10:00:00:00"}, {"samples", 1}}
        << ClipSpecs{withTc(a1, "29.97d", "00:00:00;00"), withTc(wavClip("/v/SND/A/S1.wav", 5, 10), "29.97d", "00:00:00;00")}
        << QStringList{"10:00:00;00", "10:00:00;00"} << Counts{-1, 1727998272} << -1;
    // The offset of 2 s adds 96000 samples to 172800001. The samples preference 48000 does not
    // match the offset's label and is not used.
    QTest::newRow("increase: an offset nudged without samples")
        << QVariantMap{{"outputtimecode", "Increase by:"}, {"timecode", "00:00:02:00"}, {"samples", 48000}}
        << ClipSpecs{withTc(wavClip("/v/SND/A/S1.wav", 172800001, 10), "25", "01:00:00:00")}
        << QStringList{"01:00:02:00"} << Counts{172896001} << -1;
    // 11:00:00:00 is 39600 s, and 39600 × 48000 = 1900800000.
    QTest::newRow("as chosen from the creation time: a WAV gets that time")
        << QVariantMap{{"inputtimecode", "Creation time"}}
        << ClipSpecs{withTimes(wavClip("/v/SND/A/S1.wav", 5, 10), "25", "11:00:00:00")}
        << QStringList{"11:00:00:00"} << Counts{1900800000} << -1;
    // Only the 29.97 and 59.94 clips change to ';'. The forced WAV gets the drop-frame position of
    // the fixed-at-29.97-drop-frame row.
    QTest::newRow("force drop: 29.97 and 59.94 become drop-frame, other rates stay")
        << QVariantMap{{"outputtimecode", "Fixed to:"}, {"timecode", "10:00:00:00"}, {"forcedrop", true}}
        << ClipSpecs{withTc(a1, "29.97", "00:00:00:00"), withTc(a2, "59.94", "00:00:00:00"), withTc(a3, "25", "00:00:00:00"),
                     withTc(b1, "23.976", "00:00:00:00"), withTc(wavClip("/v/SND/A/S1.wav", 5, 10), "29.97", "00:00:00:00")}
        << QStringList{"10:00:00;00", "10:00:00;00", "10:00:00:00", "10:00:00:00", "10:00:00;00"} << Counts{-1, -1, -1, -1, 1727998272} << -1;
    // A zero increase with forcenondrop shows the drop-frame starts with ':' separators.
    QTest::newRow("force non drop")
        << QVariantMap{{"outputtimecode", "Increase by:"}, {"timecode", "00:00:00:00"}, {"forcenondrop", true}}
        << ClipSpecs{withTc(a1, "29.97d", "01:00:00;00"), withTc(a2, "59.94d", "01:00:00;00"), withTc(a3, "29.97", "01:00:00:00")}
        << QStringList{"01:00:00:00", "01:00:00:00", "01:00:00:00"} << Counts{-1, -1, -1} << -1;
    // With colorsystem set to 29.97, forcedrop leaves the label non-drop.
    QTest::newRow("force drop does nothing with a project rate")
        << QVariantMap{{"outputtimecode", "Fixed to:"}, {"timecode", "10:00:00:00"}, {"forcedrop", true}, {"colorsystem", "29.97"}}
        << ClipSpecs{withTc(a1, "29.97", "00:00:00:00")} << QStringList{"10:00:00:00"} << Counts{-1} << -1;
    // 00:00:05:00 minus 10 s wraps back past midnight to 23:59:55:00.
    QTest::newRow("decrease wraps past midnight")
        << QVariantMap{{"outputtimecode", "Decrease by:"}, {"timecode", "00:00:10:00"}}
        << ClipSpecs{withTc(a1, "25", "00:00:05:00")} << QStringList{"23:59:55:00"} << Counts{-1} << -1;
    // A WAV clip shows the label of the position it gets, here 1000 + 480000.
    QTest::newRow("increase")
        << QVariantMap{{"outputtimecode", "Increase by:"}, {"timecode", "00:00:10:00"}, {"samples", 480000}}
        << ClipSpecs{withTc(a1, "25", "23:59:55:00"), withTc(wavClip("/v/SND/A/S1.wav", 172800501, 10), "25", "01:00:00:00")}
        << QStringList{"00:00:05:00", "01:00:10:00"} << Counts{-1, 173280501} << -1;
    // 100 − 48000 is clamped to 0, and 48100 − 48000 leaves 100. Both lie within the first
    // 1920-sample frame, so both show 00:00:00:00.
    QTest::newRow("decrease: WAV position never below 0, and shown so")
        << QVariantMap{{"outputtimecode", "Decrease by:"}, {"timecode", "00:00:01:00"}, {"samples", 48000}}
        << ClipSpecs{withTc(wavClip("/v/SND/A/S1.wav", 100, 10), "25", "00:00:00:00"), withTc(wavClip("/v/SND/A/S2.wav", 48100, 10), "25", "00:00:01:00")}
        << QStringList{"00:00:00:00", "00:00:00:00"} << Counts{0, 100} << -1;
    // A label typed with ';' is shown with ':' on 25 fps clips.
    QTest::newRow("fixed shows the label at the clip's rate")
        << QVariantMap{{"outputtimecode", "Fixed to:"}, {"timecode", "10:00:00;00"}, {"samples", 1728000000}}
        << ClipSpecs{a1, wavClip("/v/SND/A/S1.wav", 5, 10)} << QStringList{"10:00:00:00", "10:00:00:00"} << Counts{-1, 1728000000} << -1;
    // With no preferences the WAV keeps sample 12345. At 1920 samples per 25 fps frame that is
    // frame 6, so it shows 00:00:00:06.
    QTest::newRow("as chosen keeps the source")
        << QVariantMap{} << ClipSpecs{withTc(a1, "29.97d", "01:00:00;00"), withTc(wavClip("/v/SND/A/S1.wav", 12345, 10), "25", "00:00:00:06")}
        << QStringList{"01:00:00;00", "00:00:00:06"} << Counts{-1, 12345} << -1;
    // a3 is analysed, yet it lies after the stop and keeps "old"; stoppedAt names the first clip
    // not made.
    QTest::newRow("stops at the first clip not analysed")
        << recRun << ClipSpecs{a1, unanalysed(a2), previous(a3, "old")} << QStringList{"01:00:00:00", "old", "old"} << Counts{-1, -1, -1} << 1;
    // An unreadable start under Increase stops the run at that clip.
    QTest::newRow("stops at a source timecode it cannot read")
        << QVariantMap{{"outputtimecode", "Increase by:"}} << ClipSpecs{a1, previous(withTc(a2, "25", "NA"), "old"), previous(a3, "old")}
        << QStringList{"01:00:00:00", "old", "old"} << Counts{-1, -1, -1} << 1;
    // A preference that is no timecode stops the run at clip 0, before any target is written.
    QTest::newRow("fixed: a timecode preference that is no timecode stops the run")
        << QVariantMap{{"outputtimecode", "Fixed to:"}, {"timecode", "abc"}}
        << ClipSpecs{previous(a1, "old"), previous(wavClip("/v/SND/A/S1.wav", 5, 10), "old")} << QStringList{"old", "old"} << Counts{-1, -1} << 0;
    // Rate "-1" resets the clip's rate, and the run stops there.
    QTest::newRow("stops at a clip without a frame rate")
        << QVariantMap{} << ClipSpecs{a1, previous(withTc(a2, "-1", "01:00:00:00"), "old")}
        << QStringList{"01:00:00:00", "old"} << Counts{-1, -1} << 1;
}

void TestGenerate::newtc()
{
    QFETCH(QVariantMap, prefs);
    QFETCH(ClipSpecs, clips);
    QFETCH(QStringList, expected);
    QFETCH(Counts, newsam);
    QFETCH(int, stoppedAt);
    Batch b;
    b.prefs(prefs);
    for (const ClipSpec &s : clips)
        b.add(s);
    // A second run must give the same: every run starts from the records' own values.
    for (int run = 0; run < 2; ++run) {
        // Both runs read the same records, so a result that fed the second run would show up as a
        // mismatch.
        const GenerationResult r = generateNewtc(b.clips.list(), readSettings(b.ui.prefs()));
        QCOMPARE(r.stoppedAt, stoppedAt);
        // complete must be true exactly when the row expects no stop.
        QCOMPARE(r.complete, stoppedAt < 0);
        // The reason must begin with the full path of the clip it stopped at.
        if (stoppedAt >= 0)
            QVERIFY2(r.reason.startsWith(b.at(stoppedAt).fullpath), qPrintable(r.reason));
        // Clips after a stop are checked too, since their earlier targets must survive.
        for (int i = 0; i < expected.size(); ++i) {
            QCOMPARE(b.at(i).request.startLabel(), expected[i]);
            QCOMPARE(b.newsam(i), newsam[i]);
        }
    }
}

void TestGenerate::fromLtc_data()
{
    QTest::addColumn<QVariantMap>("prefs");
    QTest::addColumn<ClipSpecs>("clips");
    QTest::addColumn<QStringList>("expected"); // "" where the clip is refused
    QTest::addColumn<Counts>("newsam");
    QTest::addColumn<QStringList>("refused");  // a part of each refusal, in order

    const QVariantMap ltc{{"inputtimecode", "LTC on audio"}};
    const ClipSpec a1 = withTc(clip("/v/CARD/A/A001.mov"), "25", "09:00:00:00");
    const ClipSpec a2 = withTc(clip("/v/CARD/A/A002.mov"), "25", "09:10:00:00");

    // Each clip takes the LTC start in place of its own 09:00 source timecode.
    QTest::newRow("each clip from its LTC")
        << ltc << ClipSpecs{withLtc(a1, "25", "14:30:00:00"), withLtc(a2, "25", "14:40:00:00")}
        << QStringList{"14:30:00:00", "14:40:00:00"} << Counts{-1, -1} << QStringList{};
    // The clip without LTC is named and keeps nothing of a target; the run goes on.
    QTest::newRow("a clip without LTC is refused, the next still made")
        << ltc << ClipSpecs{withoutLtc(a1), withLtc(a2, "25", "14:40:00:00")}
        << QStringList{"", "14:40:00:00"} << Counts{-1, -1} << QStringList{"no LTC found in /v/CARD/A/A001.mov"};
    QTest::newRow("the reason is kept")
        << ltc << ClipSpecs{withoutLtc(a1, "the LTC runs backwards")}
        << QStringList{""} << Counts{-1} << QStringList{"no LTC found in /v/CARD/A/A001.mov: the LTC runs backwards"};
    // 24 and 23.976 differ, so the clip is refused and the message names both rates.
    QTest::newRow("LTC at another rate than the video's")
        << ltc << ClipSpecs{withLtc(withTc(a1, "23.976", "09:00:00:00"), "24", "14:30:00:00")}
        << QStringList{""} << Counts{-1} << QStringList{"A001.mov: the LTC runs at 24 fps, the clip at 23.976 fps"};
    // The same frame, labelled the clip's way.
    QTest::newRow("drop-frame LTC on a non-drop clip")
        << ltc << ClipSpecs{withLtc(withTc(a1, "29.97", "09:00:00:00"), "29.97d", "10:00:00;00")}
        << QStringList{"09:59:24:00"} << Counts{-1} << QStringList{};
    // The increase applies to the LTC start: 14:30:00:00 plus one hour.
    QTest::newRow("an hour added to the LTC")
        << with(ltc, {{"outputtimecode", "Increase by:"}, {"timecode", "01:00:00:00"}})
        << ClipSpecs{withLtc(a1, "25", "14:30:00:00")} << QStringList{"15:30:00:00"} << Counts{-1} << QStringList{};
    // A sound file takes the LTC's position to the sample.
    QTest::newRow("WAV to the sample")
        << ltc << ClipSpecs{withLtc(withTc(wavClip("/v/SND/S1.wav", 1, 480000), "25", "00:00:00:00"), "29.97d", "10:00:00;00", 1728000100)}
        << QStringList{"10:00:00:00"} << Counts{1728000100} << QStringList{};
    // A fixed start needs no source: the LTC is not asked for.
    QTest::newRow("fixed start ignores LTC")
        << with(ltc, {{"outputtimecode", "Fixed to:"}, {"timecode", "05:00:00:00"}})
        << ClipSpecs{withoutLtc(a1)} << QStringList{"05:00:00:00"} << Counts{-1} << QStringList{};
}

void TestGenerate::fromLtc()
{
    QFETCH(QVariantMap, prefs);
    QFETCH(ClipSpecs, clips);
    QFETCH(QStringList, expected);
    QFETCH(Counts, newsam);
    QFETCH(QStringList, refused);
    Batch b;
    b.prefs(prefs);
    for (const ClipSpec &s : clips)
        b.add(s);
    for (int run = 0; run < 2; ++run) {
        const GenerationResult r = generateNewtc(b.clips.list(), readSettings(b.ui.prefs()));
        // Refusals never end a run: it must be complete even when clips are refused.
        QVERIFY2(r.complete, qPrintable(r.reason));
        QCOMPARE(r.refused.size(), refused.size());
        for (int i = 0; i < refused.size(); ++i)
            QVERIFY2(r.refused[i].contains(refused[i]), qPrintable(r.refused[i]));
        for (int i = 0; i < expected.size(); ++i) {
            QCOMPARE(b.at(i).request.startLabel(), expected[i]);
            QCOMPARE(b.newsam(i), newsam[i]);
            // request.refused is set exactly on the clips whose expected label is empty.
            QCOMPARE(b.at(i).request.refused.has_value(), expected[i].isEmpty());
        }
    }
    // Back to the clip's own timecode: nothing is refused any more.
    b.prefs({{"inputtimecode", "Source TC"}});
    // A single run with Source TC clears every refusal left by the LTC runs.
    const GenerationResult again = generateNewtc(b.clips.list(), readSettings(b.ui.prefs()));
    QVERIFY(again.refused.isEmpty());
    for (int i = 0; i < expected.size(); ++i)
        QVERIFY(!b.at(i).request.refused);
}

void TestGenerate::timeOfDay_data()
{
    QTest::addColumn<QVariantMap>("prefs");
    QTest::addColumn<ClipSpec>("clip");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("creationtime"); // after the time-zone offset

    const QVariantMap creation{{"inputtimecode", "Creation time"}};
    const QVariantMap jam9 = with(creation, {{"assumenondrop", true}, {"jamtime", "09:00:00:00"}});
    const ClipSpec c = clip("/v/CARD/A/A001.mov");

    // 10:00:00:00 plus two hours of zone offset gives 12:00:00:00.
    QTest::newRow("creation time, GMT +2") << with(creation, {{"timezone", "GMT +2"}})
                                           << withTimes(c, "25", "10:00:00:00") << "12:00:00:00" << "12:00:00:00";
    // Modification 10:00 minus 5 hours is 05:00:00:00, the creationtime column. Minus the clip's
    // 10 s it becomes 04:59:50:00.
    QTest::newRow("modification minus duration, GMT -5") << QVariantMap{{"inputtimecode", "Modification time (minus duration)"}, {"timezone", "GMT -5"}}
                                                         << withTimes(c, "25", "10:00:00:00", "10:00:00:00") << "04:59:50:00" << "05:00:00:00";
    // One real hour is 107892.1 frames at 30000/1001 fps. Labelled non-drop, that is 3596 s and 12
    // frames, so 10:00:00:00 becomes 10:59:56:12.
    QTest::newRow("offset counted in real time at 29.97") << with(creation, {{"timezone", "GMT +1"}})
                                                          << withTimes(c, "29.97", "10:00:00:00") << "10:59:56:12" << "10:59:56:12";
    // The clock ran one hour past the jam time, the same 3.6 s drift as the previous row, taken
    // off the label. The creationtime column keeps the uncorrected 10:00:00:00.
    QTest::newRow("jam correction at 29.97") << jam9 << withTimes(c, "29.97", "10:00:00:00") << "09:59:56:12" << "10:00:00:00";
    QTest::newRow("no jam correction at 25") << jam9 << withTimes(c, "25", "10:00:00:00") << "10:00:00:00" << "10:00:00:00";
    QTest::newRow("no jam correction at 29.97d") << jam9 << withTimes(c, "29.97d", "10:00:00;00") << "10:00:00;00" << "10:00:00;00";
    // With the jam at 11:00, a clock at 10:00 is before it and left alone.
    QTest::newRow("no jam correction before the jam time") << with(jam9, {{"jamtime", "11:00:00:00"}})
                                                           << withTimes(c, "29.97", "10:00:00:00") << "10:00:00:00" << "10:00:00:00";
    // T carries the 1.001 factor and J not: a clock just before the jam time
    // is moved forward, one further back is left alone.
    QTest::newRow("jam: clock just before the jam time moves forward") << with(jam9, {{"jamtime", "10:00:00:00"}})
                                                                        << withTimes(c, "29.97", "09:59:30:00") << "09:59:30:01" << "09:59:30:00";
    // A full minute before the jam time the clock stays, unlike the row just before.
    QTest::newRow("jam: clock well before the jam time stays") << with(jam9, {{"jamtime", "10:00:00:00"}})
                                                               << withTimes(c, "29.97", "09:59:00:00") << "09:59:00:00" << "09:59:00:00";
    // One hour at a forced 24000/1001 fps is 86313.7 frames, 3596 s and about 9.7 frames, expected
    // as 09:59:56:10.
    QTest::newRow("jam correction at a forced 23.976") << with(jam9, {{"colorsystem", "23.976"}})
                                                       << withTimes(c, "25", "10:00:00:00") << "09:59:56:10" << "10:00:00:00";
    // With Source TC the jam preferences do nothing. creationtime still comes from ClipSpec's
    // default 11:00:00:00 creation.
    QTest::newRow("no jam correction of a source timecode") << with(jam9, {{"inputtimecode", "Source TC"}})
                                                            << withTc(c, "29.97", "10:00:00:00") << "10:00:00:00" << "11:00:00:00";
}

void TestGenerate::timeOfDay()
{
    QFETCH(QVariantMap, prefs);
    QFETCH(ClipSpec, clip);
    QFETCH(QString, expected);
    QFETCH(QString, creationtime);
    Batch b;
    b.prefs(prefs);
    b.add(clip);
    for (int run = 0; run < 2; ++run) {
        QVERIFY(generateNewtc(b.clips.list(), readSettings(b.ui.prefs())).complete);
        QCOMPARE(b.at(0).request.startLabel(), expected);
        // creationtime holds the value after the zone offset; the expected strings come from the
        // creationtime column.
        QCOMPARE(b.at(0).creationtime.value_or(QString()), creationtime);
        // The read creation time stays unchanged, so the second run applies the offset to the same
        // input.
        QCOMPARE(b.at(0).info.creationTime, clip.creation);
    }
}

void TestGenerate::forcedRateStays()
{
    Batch b;
    b.prefs({{"colorsystem", "25"}, {"outputtimecode", "Increase by:"}, {"timecode", "00:00:00:01"}});
    b.add(withTc(clip("/v/CARD/A/A001.mov"), "29.97", "00:00:00:29"));
    QVERIFY(generateNewtc(b.clips.list(), readSettings(b.ui.prefs())).complete);
    // The expected 00:00:01:05 equals the source's 29 frames counted at 25 fps (1 s and 4 frames)
    // plus the one-frame offset.
    QCOMPARE(shownRate(b.at(0)), QStringLiteral("25"));
    QCOMPARE(b.at(0).request.startLabel(), QStringLiteral("00:00:01:05"));
    // Back to "same as source": the forced rate stays until the clip is loaded again.
    b.prefs({{"colorsystem", "0"}});
    QVERIFY(generateNewtc(b.clips.list(), readSettings(b.ui.prefs())).complete);
    QCOMPARE(shownRate(b.at(0)), QStringLiteral("25"));
    QCOMPARE(b.at(0).request.startLabel(), QStringLiteral("00:00:01:05"));
}

void TestGenerate::forcedDropComesAndGoes()
{
    Batch b;
    b.prefs({{"outputtimecode", "Fixed to:"}, {"timecode", "10:00:00:00"}, {"forcedrop", true}});
    b.add(withTc(clip("/v/CARD/A/A001.mov"), "29.97", "01:00:00:00"));
    // The WAV's position is 480 samples, 0.01 s at 48000 Hz, past 01:00:00:00.
    b.add(withTc(wavClip("/v/SND/A/S1.wav", 172800001 + 480, 10), "29.97", "00:00:00:00"));
    QVERIFY(generateNewtc(b.clips.list(), readSettings(b.ui.prefs())).complete);
    QCOMPARE(shownRate(b.at(0)), QStringLiteral("29.97d"));
    QCOMPARE(shownRate(b.at(1)), QStringLiteral("29.97d"));
    // The WAV clip's own start follows its rate too.
    QCOMPARE(shownStart(b.at(1).info), QStringLiteral("01:00:00;00"));
    // Unticked: the clips' own rates come back.
    b.prefs({{"forcedrop", false}});
    QVERIFY(generateNewtc(b.clips.list(), readSettings(b.ui.prefs())).complete);
    QCOMPARE(shownRate(b.at(0)), QStringLiteral("29.97"));
    QCOMPARE(b.at(0).request.startLabel(), QStringLiteral("10:00:00:00"));
    QCOMPARE(shownRate(b.at(1)), QStringLiteral("29.97"));
    // Sample 172800481 is 3600.01 s, about 107892.4 frames at 30000/1001 fps, labelled non-drop as
    // 00:59:56:12.
    QCOMPARE(shownStart(b.at(1).info), QStringLiteral("00:59:56:12"));
    // 10:00:00:00 non-drop is 1080000 frames of 1601.6 samples each: 1729728000.
    QCOMPARE(b.newsam(1), qint64(1729728000));
}

// The source timecode as read, at the rate it was read at, is no new start:
// the request says so, and each format then keeps its own start exactly. Any
// other start, or another rate, is a new one.
void TestGenerate::keepsStartAsRead()
{
    // Expected keepStart of the movie at 25 fps and of the WAV at 29.97 for one set of
    // preferences.
    struct Case {
        QVariantMap prefs;
        bool movieKeeps, wavKeeps; // a movie at 25, a WAV at 29.97
    };
    // colorsystem 25 changes only the WAV's rate, and forcedrop turns only the WAV drop-frame. A
    // 29.97d project rate, any output offset or another input changes both.
    const QVector<Case> cases = {
        {{}, true, true},
        {{{"colorsystem", "25"}}, true, false},
        {{{"colorsystem", "29.97d"}}, false, false},
        {{{"forcedrop", true}}, true, false},
        {{{"outputtimecode", "Fixed to:"}, {"timecode", "10:00:00:00"}}, false, false},
        {{{"outputtimecode", "Increase by:"}, {"timecode", "00:00:00:00"}}, false, false},
        {{{"inputtimecode", "Creation time"}}, false, false},
    };
    for (int i = 0; i < cases.size(); ++i) {
        Batch b;
        b.prefs(cases[i].prefs);
        b.add(withTc(clip("/v/CARD/A/A001.mov"), "25", "01:00:00:00"));
        b.add(withTc(wavClip("/v/SND/A/S1.wav", 172800960, 10), "29.97", "01:00:00:00"));
        QVERIFY(generateNewtc(b.clips.list(), readSettings(b.ui.prefs())).complete);
        // The case index in the message tells which row of cases failed.
        QVERIFY2(b.at(0).request.keepStart == cases[i].movieKeeps, qPrintable(QStringLiteral("movie, case %1").arg(i)));
        QVERIFY2(b.at(1).request.keepStart == cases[i].wavKeeps, qPrintable(QStringLiteral("WAV, case %1").arg(i)));
    }
}

void TestGenerate::reel_data()
{
    QTest::addColumn<QVariantMap>("prefs");
    QTest::addColumn<ClipSpec>("clip");
    QTest::addColumn<QString>("expected");

    // a has its own reel "A001", while noReel keeps the spec's "NA", which add turns into no reel.
    ClipSpec a = clip("/v/CARD/A/A001C003.mov");
    a.reel = QStringLiteral("A001");
    const ClipSpec noReel = clip("/v/CARD/A/A001C003.mov");
    const QVariantMap own{{"customreelname", false}};
    const QVariantMap custom{{"customreelname", true}, {"reelname", "MyReelName"}};

    // A first start keeps the clip's own reel.
    QTest::newRow("defaults keep the own reel") << QVariantMap{} << a << "A001";
    QTest::newRow("custom, upper case") << with(custom, {{"case", "UPPERCASE"}}) << a << "MYREELNAME";
    QTest::newRow("custom, as typed") << custom << a << "MyReelName";
    QTest::newRow("own reel plus clip name") << with(own, {{"reelfile", true}}) << a << "A001A001C003";
    // The expected name begins with "NA" although the record holds no reel.
    QTest::newRow("no own reel plus clip name") << with(own, {{"reelfile", true}}) << noReel << "NAA001C003";
    // The parts come in this order: custom reel, clip name A001C003, then the folder name A.
    QTest::newRow("custom plus clip and folder") << with(custom, {{"reelfile", true}, {"reelfolder", true}}) << a << "MyReelNameA001C003A";
    // The expected results follow full Unicode case mapping: ß to SS, final sigma in σας and οδος,
    // and İ to i with a combining dot.
    QTest::newRow("upper case maps sharp s to SS") << with(custom, {{"reelname", "Straße"}, {"case", "UPPERCASE"}}) << a << "STRASSE";
    QTest::newRow("lower case, final sigma") << with(custom, {{"reelname", "ΟΔΟΣ ΣΑΣ"}, {"case", "lowercase"}}) << a << "οδος σας";
    QTest::newRow("lower case, dotted capital I") << with(custom, {{"reelname", "İZMİR"}, {"case", "lowercase"}}) << a << QString::fromUtf8("i\u0307zmi\u0307r");
    QTest::newRow("case insensitive leaves it") << with(custom, {{"reelname", "MiXeD"}, {"case", "Case Insensitive"}}) << a << "MiXeD";
    // No placeholder: the table shows no new reel and no file name takes one.
    QTest::newRow("MXF takes no reel") << QVariantMap{} << clip("/v/CARD/A/A001.mxf") << "";
    QTest::newRow("MXF takes no custom reel either") << QVariantMap{{"customreelname", true}, {"reelname", "A002"}}
                                                     << clip("/v/CARD/A/A001.mxf") << "";
    QTest::newRow("WAV own empty reel") << own << wavClip("/v/SND/A/S1.wav", 1, 10) << "";
    // Reel generation still fills in a clip that is not analysed.
    QTest::newRow("not analysed still gets one") << custom << unanalysed(a) << "MyReelName";
    // A reel written is cleaned for its kind; the clip's own reel, kept, is
    // not written and stays as read.
    QTest::newRow("QuickTime reel cleaned") << with(custom, {{"reelname", "Day 01/a:b"}}) << a << "Day 01_a_b";
    // For a DNG the accent is removed as well as '/' replaced, leaving ASCII only.
    QTest::newRow("DNG reel cleaned to ASCII") << with(custom, {{"reelname", QString::fromUtf8("Día 01/a")}})
                                                << clip("/v/CARD/A001/A001_0001.dng") << "Dia 01_a";
    // Upper case comes first, then ':' becomes '_', giving DAY_1.
    QTest::newRow("case applied before cleaning") << with(custom, {{"reelname", "day:1"}, {"case", "UPPERCASE"}}) << a << "DAY_1";
    ClipSpec slashed = a;
    slashed.reel = QStringLiteral("Day/01");
    QTest::newRow("own reel kept as read") << own << slashed << "Day/01";
    // Once the clip name is added, the own reel is written and so cleaned: "Day/01" becomes
    // "Day_01".
    QTest::newRow("own reel plus clip name cleaned") << with(own, {{"reelfile", true}}) << slashed << "Day_01A001C003";
}

void TestGenerate::reel()
{
    QFETCH(QVariantMap, prefs);
    QFETCH(ClipSpec, clip);
    QFETCH(QString, expected);
    Batch b;
    b.prefs(prefs);
    b.add(clip);
    // The return value is not checked; only the reel left on the request is compared.
    generateReelname(b.clips.list(), readSettings(b.ui.prefs()));
    QCOMPARE(b.at(0).request.reelText(), expected);
}

void TestGenerate::names_data()
{
    // The prefix alone, then the clip name A and "_" where asked for.
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<bool>("withName");
    QTest::addColumn<QString>("expected");

    // Leading blanks go, the inner blank becomes '-', and the trailing blanks one '-'. Then come
    // the clip name A and the '_' separator.
    QTest::newRow("blanks inside and around") << "  My clip  " << true << "My-clip-A_";
    QTest::newRow("punctuation goes") << "Take 1 (ok)!" << false << "Take-1-ok";
    // An empty result is replaced by "no_name".
    QTest::newRow("nothing left") << "" << false << "no_name";
    QTest::newRow("only punctuation") << "?!*" << false << "no_name";
    QTest::newRow("path separators go") << "a/b\\c:d" << false << "abcd";
    // Compatibility forms are folded: the ﬁ ligature to "fi", ² to "2" and full-width letters to
    // ASCII.
    QTest::newRow("compatibility forms folded") << QString::fromUtf8("ﬁle² Ｔａｋｅ") << false << "file2-Take";
    QTest::newRow("letters and digits of any script stay") << QString::fromUtf8("Café Ωμέγα 東京 ٣") << false << QString::fromUtf8("Café-Ωμέγα-東京-٣");
    // The e with a combining acute is composed into one é.
    QTest::newRow("combining accent composed") << QString::fromUtf8("Cafe\u0301") << false << QString::fromUtf8("Café");
    QTest::newRow("runs of blanks and hyphens become one") << "a - \t-b\nc" << false << "a-b-c";
    // Underscores are kept as they are, and only blanks between them become '-'.
    QTest::newRow("underscores between stay") << "a _ b__c" << false << "a-_-b__c";
    QTest::newRow("leading separators stripped") << "-_ -x" << false << "x";
    QTest::newRow("trailing separators kept") << "x-__" << false << "x-__";
    QTest::newRow("trailing blanks become one hyphen") << "x  " << false << "x-";
    QTest::newRow("no-break and ideographic spaces") << QString::fromUtf8("a\u00a0b\u3000c") << false << "a-b-c";
    QTest::newRow("ends in yyy") << "xyyy" << false << "xyyy";
}

void TestGenerate::names()
{
    QFETCH(QString, prefix);
    QFETCH(bool, withName);
    QFETCH(QString, expected);
    Batch b;
    // Only option 1 may add anything, so the result is the cleaned prefix, optionally followed by
    // "A_".
    b.prefs({{"renameclips", true}, {"renameprefix", prefix}, {"renameoption1", withName ? "Original name" : "None"},
             {"renamesep1", withName ? "_" : ""}, {"renameoption2", "None"}, {"renamesep2", ""},
             {"renameoption3", "None"}, {"renamesep3", ""}, {"renameoption4", "None"}, {"renamesep4", ""}});
    b.add(clip("/v/CARD/A/A.mov"));
    QVERIFY(generateNewname(b.clips.list(), readSettings(b.ui.prefs())).complete);
    QCOMPARE(b.at(0).request.newname, expected);
}

void TestGenerate::workedExample()
{
    Batch b;
    // The name parts as a first start has them, with a custom reel.
    b.prefs({{"renameclips", true}, {"outputtimecode", "Fixed to:"}, {"timecode", "10:00:00:00"},
             {"customreelname", true}, {"reelname", "MyReelName"}});
    ClipSpec s = clip("/v/CARD/A/A001C003.mov");
    b.add(s);
    // Set after add, so it counts only as the date part of the generated name.
    b.at(0).info.creationDate = QStringLiteral("2021-03-04");
    // Reel and timecode are generated first because the name holds both, MyReelName and
    // 10-00-00-00.
    generateReelname(b.clips.list(), readSettings(b.ui.prefs()));
    QVERIFY(generateNewtc(b.clips.list(), readSettings(b.ui.prefs())).complete);
    QVERIFY(generateNewname(b.clips.list(), readSettings(b.ui.prefs())).complete);
    QCOMPARE(b.at(0).request.newname, QStringLiteral("A001C003_2021_03_04_MyReelName_10-00-00-00"));

    // The date and timecode separators.
    const struct { const char *date, *tc, *newTC, *expected; } rows[] = {
        {"None", "None", "10:00:00;00", "A001C003_20210304_MyReelName_10000000"},
        {"-", "_", "10:00:00;00", "A001C003_2021-03-04_MyReelName_10_00_00_00"},
        {".", ".", "10:00:00:00", "A001C003_2021-03-04_MyReelName_10000000"},
        {"_", "h;", "10:00:00:00", "A001C003_2021_03_04_MyReelName_10h00h00h00"},
    };
    for (const auto &row : rows) {
        b.prefs({{"dateseperator", row.date}, {"tcseperator", row.tc}});
        // startText is written directly, so the ';' of a drop-frame label reaches the name only
        // through the tc separator rule.
        b.at(0).request.startText = QString::fromUtf8(row.newTC);
        QVERIFY(generateNewname(b.clips.list(), readSettings(b.ui.prefs())).complete);
        QCOMPARE(b.at(0).request.newname, QString::fromUtf8(row.expected));
    }
}

void TestGenerate::uniqueness()
{
    Batch b;
    b.prefs({{"renameclips", true}, {"renameprefix", "A"}, {"renameoption1", "None"}, {"renamesep1", ""},
             {"renameoption2", "None"}, {"renamesep2", ""}, {"renameoption3", "None"}, {"renamesep3", ""},
             {"renameoption4", "None"}, {"renamesep4", ""}});
    b.add(clip("/v/CARD/A/X1.mov"));
    b.add(clip("/v/CARD/A/X2.mov"));
    b.add(clip("/v/CARD/B/X3.mov"));   // another source folder
    b.add(clip("/v/CARD/A/X4.mov"));
    b.add(clip("/v/CARD/A/F001.dng"));  // a sequence keeps its name
    QVERIFY(generateNewname(b.clips.list(), readSettings(b.ui.prefs())).complete);
    // Repeats within folder A get #1 and #2. X3 in folder B can be "A" again, and the DNG keeps
    // F001.
    const QStringList expected{"A", "A#1", "A", "A#2", "F001"};
    for (int i = 0; i < expected.size(); ++i)
        QCOMPARE(b.at(i).request.newname, expected[i]);
    // A second run starts afresh.
    QVERIFY(generateNewname(b.clips.list(), readSettings(b.ui.prefs())).complete);
    // The numbering does not go on from the first run: X4 is again A#2.
    QCOMPARE(b.at(3).request.newname, QStringLiteral("A#2"));

    b.prefs({{"renameclips", false}});
    QVERIFY(generateNewname(b.clips.list(), readSettings(b.ui.prefs())).complete);
    // With renaming off each clip gets back its own name.
    QCOMPARE(b.at(1).request.newname, QStringLiteral("X2"));
}

void TestGenerate::nameStops()
{
    Batch b;
    b.prefs({{"renameclips", true}});
    b.add(clip("/v/CARD/A/A001.mov"));
    b.add(unanalysed(clip("/v/CARD/A/A002.mov")));
    b.add(clip("/v/CARD/A/A003.mov"));
    b.add(clip("/v/CARD/A/F001.dng"));
    // The DNG after the stop is also made unanalysed and given "other"; only the first three clips
    // are compared.
    b.at(3).processed = false;
    b.at(3).request.newname = QStringLiteral("other");
    const GenerationResult r = generateNewname(b.clips.list(), readSettings(b.ui.prefs()));
    QVERIFY(!r.complete);
    QCOMPARE(r.stoppedAt, 1);
    // Clip 0, before the stop, gets a generated name beginning "A001_".
    QVERIFY(b.at(0).request.newname.startsWith(QLatin1String("A001_")));
    QCOMPARE(b.at(1).request.newname, QStringLiteral("oldname"));
    // A003, after the stop, holds its plain clip name rather than a generated one like A001's.
    QCOMPARE(b.at(2).request.newname, QStringLiteral("A003"));
}

// Runs the tests with a core application and no GUI.
QTEST_GUILESS_MAIN(TestGenerate)
#include "test_generate.moc"
