#pragma once
// A time in seconds kept as an exact fraction. Frame starts at 1000/1001 rates
// (1001/30000 s), sample positions and running totals of clip lengths are all
// exact fractions; kept this way they neither drift over a long record run nor
// lose a sample or a frame to binary noise when a position is cut or rounded.
#include "timecode/timecode.h"

#include <QString>
#include <cstdint>
#include <optional>

namespace k64 {

class ExactTime {
public:
    ExactTime() = default;
    // num / den seconds; TimecodeError when den is 0.
    static ExactTime ratio(int64_t num, int64_t den);
    // The start of frame `frames` at the rate of `rate` (frames × frame duration).
    static ExactTime ofFrames(int64_t frames, const Timecode &rate);
    // The length of `samples` samples at `samrate`.
    static ExactTime ofSamples(int64_t samples, int samrate);
    // A plain decimal text such as "1.5", "12", ".25"; empty when it is not one.
    static std::optional<ExactTime> ofDecimal(const QString &text);
    // A measured length in seconds: a whole number of frames of `rate` when
    // within a thousandth of a frame or 1.1 ms of one (what a clip of that
    // rate holds; containers and probes round lengths), else the microsecond
    // nearest to it.
    static ExactTime ofLength(double seconds, const Timecode &rate);

    // The duration of one frame at the rate of `rate`.
    static ExactTime frameDuration(const Timecode &rate);

    ExactTime operator+(const ExactTime &o) const;
    ExactTime operator-(const ExactTime &o) const;
    bool operator==(const ExactTime &o) const { return m_num == o.m_num && m_den == o.m_den; }
    bool operator<(const ExactTime &o) const;

    // The first whole frame of `rate` that starts at or after this time.
    int64_t ceilFrames(const Timecode &rate) const;
    // Whole samples at `samrate` before this time (cut), and nearest (halves up).
    int64_t floorSamples(int samrate) const;
    int64_t roundSamples(int samrate) const;
    double seconds() const { return double(m_num) / double(m_den); }

private:
    ExactTime(__int128 num, __int128 den);
    __int128 m_num = 0;
    __int128 m_den = 1;
};

} // namespace k64
