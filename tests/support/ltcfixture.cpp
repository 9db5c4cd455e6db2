/*
 * Produces audio for LTC tests. ltcSamples drives libltc's encoder frame by frame from a start
 * timecode, with an optional jump, then applies gain, polarity, reversal and a front cut. The
 * other generators make accompanying sound, and ltcWav interleaves equal-length channels into a
 * 24-bit WAV with bext and iXML chunks.
 */
#include "ltcfixture.h"

#include "wavfixture.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <ltc.h>
#include <random>

namespace k64::test {

namespace {

SMPTETimecode timecodeOf(const QString &label)
{
    // Semicolons count as colons and missing fields read as 0, so "10:00" becomes 10:00:00:00.
    const QStringList p = QString(label).replace(';', ':').split(':');
    SMPTETimecode t{};
    t.hours = uint8_t(p.value(0).toInt());
    t.mins = uint8_t(p.value(1).toInt());
    t.secs = uint8_t(p.value(2).toInt());
    t.frame = uint8_t(p.value(3).toInt());
    return t;
}

void setDrop(LTCEncoder *e, bool drop)
{
    LTCFrame f;
    ltc_encoder_get_frame(e, &f);
    f.dfbit = drop ? 1 : 0;
    ltc_encoder_set_frame(e, &f);
}

} // namespace

std::vector<float> ltcSamples(const LtcSignal &s)
{
    // A rate off a whole number becomes the 1000/1001 form of its rounded rate: 29.97 gives
    // 30000/1001 and the 525-line standard, and 23.976 gives the film standard.
    const bool slow = std::fabs(s.fps - std::round(s.fps)) > 0.001;
    const double fps = slow ? std::round(s.fps) * 1000.0 / 1001.0 : s.fps;
    const int nominal = int(std::lround(fps));
    const LTC_TV_STANDARD standard = nominal == 25 ? LTC_TV_625_50 : nominal == 30 ? LTC_TV_525_60 : LTC_TV_FILM_24;
    LTCEncoder *e = ltc_encoder_create(s.samrate, fps, standard, LTC_USE_DATE);
    SMPTETimecode t = timecodeOf(s.start);
    ltc_encoder_set_timecode(e, &t);
    setDrop(e, s.drop);
    std::vector<float> out;
    for (int i = 0; i < s.frames; ++i) {
        if (s.jumpAfter > 0 && i == s.jumpAfter) {
            SMPTETimecode j = timecodeOf(s.jumpTo);
            ltc_encoder_set_timecode(e, &j);
            setDrop(e, s.drop);
        }
        ltc_encoder_encode_frame(e);
        ltcsnd_sample_t *buf = nullptr;
        const int n = ltc_encoder_get_bufferptr(e, &buf, 1);
        for (int k = 0; k < n; ++k)
            out.push_back((float(buf[k]) - 128.0f) / 127.0f);
        ltc_encoder_inc_timecode(e);
    }
    ltc_encoder_free(e);
    // The encoder writes -3 dBFS; the level asked for is set here.
    const float gain = float(std::pow(10.0, (s.gainDb + 3.0) / 20.0)) * (s.invert ? -1.0f : 1.0f);
    for (float &v : out)
        v = std::clamp(v * gain, -1.0f, 1.0f);
    if (s.backwards)
        std::reverse(out.begin(), out.end());
    // The cut is taken after reversal, so a backwards signal loses the front of its reversed form;
    // a cut longer than the signal leaves it empty.
    out.erase(out.begin(), out.begin() + std::min<size_t>(size_t(s.cut), out.size()));
    return out;
}

std::vector<float> musicLike(size_t n, int samrate)
{
    std::vector<float> out(n);
    const double tones[] = {220.0, 277.18, 329.63, 440.0, 1250.0};
    for (size_t i = 0; i < n; ++i) {
        const double t = double(i) / samrate;
        double v = 0;
        for (size_t k = 0; k < std::size(tones); ++k)
            v += std::sin(2 * M_PI * tones[k] * t + k) * (0.5 + 0.5 * std::sin(2 * M_PI * (0.7 + k) * t)) / 6.0;
        out[i] = float(v);
    }
    return out;
}

std::vector<float> whiteNoise(size_t n, float level)
{
    // The fixed seed gives the same noise on every run.
    std::mt19937 gen(29);
    std::uniform_real_distribution<float> d(-level, level);
    std::vector<float> out(n);
    for (float &v : out)
        v = d(gen);
    return out;
}

std::vector<float> sine(size_t n, int samrate, double hz, float level)
{
    std::vector<float> out(n);
    for (size_t i = 0; i < n; ++i)
        out[i] = level * float(std::sin(2 * M_PI * hz * double(i) / samrate));
    return out;
}

QByteArray ltcWav(const std::vector<std::vector<float>> &channels, int samrate)
{
    QByteArray data;
    // The length comes from the first channel, so every other channel must have at least as many
    // samples.
    const size_t n = channels.empty() ? 0 : channels.front().size();
    data.reserve(int(n * channels.size() * 3));
    for (size_t i = 0; i < n; ++i) {
        for (const auto &c : channels) {
            // Samples are scaled to the 24-bit range and written as three little-endian bytes,
            // with the channels interleaved per sample.
            const int32_t v = int32_t(std::lround(std::clamp(c[i], -1.0f, 1.0f) * 8388607.0f));
            data.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF)).append(char((v >> 16) & 0xFF));
        }
    }
    return buildWav({WavChunk("fmt ", wavFmt(int(channels.size()), uint32_t(samrate), 24)),
                     WavChunk("bext", wavBext("", 0)), WavChunk("iXML", wavIxml(0)), WavChunk("data", data)});
}

} // namespace k64::test
