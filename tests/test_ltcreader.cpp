// The LTC reader on signals made by libltc's encoder and written into WAV
// files: each rate, a clip that starts inside a frame, polarity, level, the
// channel it is on, breaks, midnight, and sound that holds no LTC at all.
#include "formats/ltc/ltcreader.h"
#include "ltcfixture.h"
#include "testsupport.h"
#include "wavfixture.h"

#include <QtTest>
#include <functional>

using namespace k64;
using test::LtcSignal;

namespace {

using Channels = std::vector<std::vector<float>>;

struct Case {
    const char *name;
    std::function<Channels()> sound;
    // Found: the start at the first sample, its rate and channel; the time
    // reference when it is given (-1: not checked).
    const char *start;
    const char *rate;
    int channel;
    int64_t timeReference;
    // Not found: a part of the refusal.
    const char *refusal = nullptr;
    double minConfidence = 0.9;
};

Channels mono(const LtcSignal &s) { return {test::ltcSamples(s)}; }

LtcSignal at(double fps, const char *start, int cut = 0, bool drop = false)
{
    LtcSignal s;
    s.fps = fps;
    s.start = start;
    s.cut = cut;
    s.drop = drop;
    return s;
}

const std::vector<Case> &cases()
{
    static const std::vector<Case> c = {
        // A clip starting on a frame edge starts on that frame.
        {"23.976", [] { return mono(at(23.976, "10:00:00:00")); }, "10:00:00:00", "23.976", 1, 864000LL * 2002},
        {"24", [] { return mono(at(24, "10:00:00:00")); }, "10:00:00:00", "24", 1, 864000LL * 2000},
        {"25", [] { return mono(at(25, "10:00:00:00")); }, "10:00:00:00", "25", 1, 900000LL * 1920},
        {"29.97 drop-frame", [] { return mono(at(29.97, "10:00:00;00", 0, true)); }, "10:00:00;00", "29.97d", 1, 1727998272},
        {"29.97 non-drop", [] { return mono(at(29.97, "10:00:00:00")); }, "10:00:00:00", "29.97", 1, 1080000LL * 16016 / 10},
        {"30", [] { return mono(at(30, "10:00:00:00")); }, "10:00:00:00", "30", 1, 1080000LL * 1600},
        // 1,234 samples into the frame: that frame is the start, the first sample the time reference.
        {"25 starting inside a frame", [] { return mono(at(25, "14:30:00:00", 1234)); }, "14:30:00:00", "25", 1,
         1305000LL * 1920 + 1234},
        {"29.97 drop-frame starting inside a frame", [] { return mono(at(29.97, "10:00:00;00", 1234, true)); },
         "10:00:00;00", "29.97d", 1, 1727999506},
        {"23.976 starting inside a frame", [] { return mono(at(23.976, "01:00:00:00", 2001)); }, "01:00:00:00", "23.976", 1,
         86400LL * 2002 + 2001},
        {"inverted polarity", [] { auto s = at(25, "14:30:00:00", 600); s.invert = true; return mono(s); }, "14:30:00:00", "25", 1,
         1305000LL * 1920 + 600},
        {"at -30 dBFS", [] { auto s = at(25, "14:30:00:00"); s.gainDb = -30; return mono(s); }, "14:30:00:00", "25", 1, -1},
        {"at -50 dBFS", [] { auto s = at(24, "07:00:00:00"); s.gainDb = -50; return mono(s); }, "07:00:00:00", "24", 1, -1},
        {"on channel 2 of 2", [] { auto l = test::ltcSamples(at(25, "12:00:00:00")); return Channels{std::vector<float>(l.size()), l}; },
         "12:00:00:00", "25", 2, -1},
        {"music on the left, LTC on the right",
         [] { auto l = test::ltcSamples(at(30, "12:00:00:00")); return Channels{test::musicLike(l.size(), 48000), l}; },
         "12:00:00:00", "30", 2, -1},
        // The first stretch counts; the jump lowers the confidence.
        {"a break", [] { auto s = at(25, "08:00:00:00"); s.jumpAfter = 60; return mono(s); }, "08:00:00:00", "25", 1, -1, nullptr, 0.0},
        // The first whole frame is midnight; the sample before it is still the day before.
        {"over midnight", [] { return mono(at(25, "23:59:59:24", 1000)); }, "23:59:59:24", "25", 1, 86400LL * 48000 - 920},
        {"at midnight", [] { return mono(at(25, "00:00:00:00", 0)); }, "00:00:00:00", "25", 1, 0},
        {"noise", [] { return Channels{test::whiteNoise(48000 * 4)}; }, nullptr, nullptr, 0, -1, "no LTC found in "},
        {"silence", [] { return Channels{std::vector<float>(48000 * 4), std::vector<float>(48000 * 4)}; }, nullptr, nullptr, 0, -1,
         "the sound is silent"},
        {"a sine tone", [] { return Channels{test::sine(48000 * 4, 48000, 1000)}; }, nullptr, nullptr, 0, -1, "no LTC found in "},
        {"a square-ish 1200 Hz tone", [] { return Channels{test::sine(48000 * 4, 48000, 1200, 1.0f)}; }, nullptr, nullptr, 0, -1,
         "no LTC found in "},
        {"music", [] { return Channels{test::musicLike(48000 * 4, 48000)}; }, nullptr, nullptr, 0, -1, "no LTC found in "},
        {"backwards", [] { auto s = at(25, "10:00:00:00"); s.backwards = true; return mono(s); }, nullptr, nullptr, 0, -1,
         "the LTC runs backwards"},
        {"too short for five frames", [] { auto s = at(25, "10:00:00:00"); s.frames = 4; return mono(s); }, nullptr, nullptr, 0, -1,
         "too short"},
        // Clipped hard: still a square wave, still read.
        {"clipped", [] { auto s = at(25, "10:00:00:00"); s.gainDb = 20; return mono(s); }, "10:00:00:00", "25", 1, 900000LL * 1920},
    };
    return c;
}

} // namespace

class TestLtcReader : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }
    void reads_data();
    void reads();
    void unreadableSoundIsNamed();

private:
    QTemporaryDir m_dir;
};

void TestLtcReader::reads_data()
{
    QTest::addColumn<int>("index");
    for (size_t i = 0; i < cases().size(); ++i)
        QTest::newRow(cases()[i].name) << int(i);
}

void TestLtcReader::reads()
{
    QFETCH(int, index);
    const Case &c = cases()[size_t(index)];
    // Through a file, as the program reads a sound recording.
    const QString path = m_dir.filePath(QStringLiteral("take%1.wav").arg(index));
    test::writeAll(path, test::ltcWav(c.sound(), 48000));
    const LtcReading r = readWavLtc(path);
    if (c.refusal) {
        QVERIFY2(!r.found(), qPrintable(r.summary()));
        const QString refusal = r.refusal(QStringLiteral("take.wav"));
        QVERIFY2(refusal.startsWith(QStringLiteral("no LTC found in take.wav")), qPrintable(refusal));
        QVERIFY2(refusal.contains(QLatin1String(c.refusal)), qPrintable(refusal));
        return;
    }
    QVERIFY2(r.found(), qPrintable(r.refusal(path)));
    QCOMPARE(r.start->toString(), QString::fromLatin1(c.start));
    QCOMPARE(r.rate, QString::fromLatin1(c.rate));
    QCOMPARE(r.channel, c.channel);
    if (c.timeReference >= 0)
        QVERIFY2(std::llabs(r.timeReference - c.timeReference) <= 1,
                 qPrintable(QStringLiteral("time reference %1, expected %2").arg(r.timeReference).arg(c.timeReference)));
    QVERIFY2(r.confidence >= c.minConfidence, qPrintable(r.summary()));
    QVERIFY(r.runFrames >= kMinLtcFrames);
    if (QByteArray(c.name) == "a break") {
        QCOMPARE(r.breaks, 1);
        QVERIFY2(r.confidence < 0.9, qPrintable(r.summary()));
    }
}

void TestLtcReader::unreadableSoundIsNamed()
{
    // A sound format the reader does not take is an error naming the file, not "no LTC".
    const QString path = m_dir.filePath(QStringLiteral("alaw.wav"));
    QByteArray fmt = test::wavFmt(1, 8000, 8);
    fmt[0] = 6;
    test::writeAll(path, test::buildWav({test::WavChunk("fmt ", fmt), test::WavChunk("data", QByteArray(8000, 'x'))}));
    try {
        readWavLtc(path);
        QFAIL("an A-law file was read");
    } catch (const FormatError &e) {
        QVERIFY2(e.message().startsWith(path) && e.message().contains(QLatin1String("format 6")), qPrintable(e.message()));
    }
}

QTEST_GUILESS_MAIN(TestLtcReader)
#include "test_ltcreader.moc"
