#pragma once
// LTC as a sync box records it, made with libltc's encoder: a signal starting at
// a chosen timecode, cut to begin inside a frame, at any level and polarity,
// with a jump, or played backwards; written into WAV files beside other sound.
#include <QByteArray>
#include <QString>
#include <vector>

namespace k64::test {

struct LtcSignal {
    double fps = 25;          // 23.976, 24, 25, 29.97, 30
    bool drop = false;        // 29.97 only
    QString start = QStringLiteral("10:00:00:00"); // the first encoded frame
    int cut = 0;              // samples taken away at the front
    int frames = 150;         // frames encoded
    double gainDb = -3;       // level of the square wave's peak
    bool invert = false;
    // After this many frames the code jumps to `jumpTo` (0: never).
    int jumpAfter = 0;
    QString jumpTo = QStringLiteral("11:00:00:00");
    bool backwards = false;   // the whole signal reversed in time
    int samrate = 48000;
};

// The mono signal, -1..1.
std::vector<float> ltcSamples(const LtcSignal &s);
// Other sound of the same length: a few mixed tones, or white noise, or a
// plain sine.
std::vector<float> musicLike(size_t n, int samrate);
std::vector<float> whiteNoise(size_t n, float level = 0.5f);
std::vector<float> sine(size_t n, int samrate, double hz, float level = 0.5f);

// A 24-bit PCM WAV of the channels (same length each), with a bext chunk and
// a recorder's iXML chunk both holding time reference 0.
QByteArray ltcWav(const std::vector<std::vector<float>> &channels, int samrate);

} // namespace k64::test
