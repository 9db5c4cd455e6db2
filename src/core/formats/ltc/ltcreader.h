#pragma once
// Linear timecode recorded on a sound track: a sync box feeds it into a camera
// or recorder that has no timecode input. The reader finds the first stretch of
// consecutive frames in the opening seconds of the sound, works out the rate
// (the signal does not carry it) and gives the timecode running at the first
// sample.
#include "formats/wav/wavpcm.h"
#include "timecode/timecode.h"

#include <QString>
#include <optional>

namespace k64 {

struct LtcReading {
    // Nothing readable: why, in words that follow "CLIP: ".
    QString reason;
    bool found() const { return start.has_value(); }

    // The timecode of the frame running at the first sample, at `rate`
    // ("23.976", "24", "25", "29.97", "29.97d", "30").
    std::optional<Timecode> start;
    QString rate;
    int channel = 0;              // counted from 1
    int samrate = 0;
    // The first whole frame of the stretch and the sample it starts at.
    QString firstFrame;
    double firstFrameSample = 0;
    // Samples since midnight at the first sample (counted from 0), exact for
    // 1000/1001 rates: the sound file's time reference.
    int64_t timeReference = 0;
    double samplesPerFrame = 0;   // measured
    int runFrames = 0;            // consecutive frames in the stretch
    int breaks = 0;               // jumps in the timecode after the stretch began
    // 0..1: frames decoded against frames expected, lowered by breaks, a
    // drop-frame flag the rate does not have and a frame length off the rate.
    double confidence = 0;

    // "no LTC found in CLIP", with the reason where there is one.
    QString refusal(const QString &clip) const;
    // "14:30:00:00 at 25 fps on channel 2 (confidence 0.98)".
    QString summary() const;
};

// Searches every channel of `sound` and keeps the best reading.
LtcReading decodeLtc(const PcmSound &sound);

// How long a stretch must be before it counts as LTC.
inline constexpr int kMinLtcFrames = 5;
// How much sound is read from the start of a clip.
inline constexpr double kLtcSeconds = 10.0;

// The LTC of a WAV or RF64 file, read by our own reader. FormatError or IoError
// naming the file when its sound cannot be read.
LtcReading readWavLtc(const QString &path, double seconds = kLtcSeconds);
// The LTC of a movie's sound, decoded to PCM by `ffmpeg`, one audio stream
// after another until one holds LTC. Error naming the file when ffmpeg cannot
// run or decode it.
LtcReading readMovieLtc(const QString &path, const QString &ffmpeg, double seconds = kLtcSeconds);

} // namespace k64
