#pragma once
// A timecode: a frame count and a frame-rate text. Labels are worked out from
// the count only when shown, and wrap at 24 hours; the count itself never wraps.
#include "common/reason.h"

#include <QString>
#include <QVariant>
#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>

namespace k64 {

class TimecodeError : public std::runtime_error {
public:
    explicit TimecodeError(const Reason &why) : std::runtime_error(why.english().toStdString()), m_why(why) {}
    // English: for logs, reports and the command line.
    QString message() const { return m_why.english(); }
    // In both languages, for a reason that quotes this one.
    const Reason &reason() const { return m_why; }

private:
    Reason m_why;
};

class Timecode {
public:
    struct Start {
        QString timecode;                // a non-empty label wins
        std::optional<int64_t> frames;   // then a frame count
        std::optional<double> seconds;   // then wall-clock seconds (0 included)
        std::optional<double> samples;   // then an audio sample position
    };

    // framerate: "25", "29.97d", "24000/1001", "ms"...; TimecodeError when malformed.
    Timecode() : Timecode(QStringLiteral("25")) {}
    explicit Timecode(const QString &framerate, const Start &start = {}, int samrate = 48000);
    // A rate given as a number: 25 behaves exactly as "25", 25.0 as "25.0".
    explicit Timecode(int framerate, const Start &start = {}, int samrate = 48000);
    explicit Timecode(double framerate, const Start &start = {}, int samrate = 48000);

    static Timecode fromLabel(const QString &rate, const QString &label, int samrate = 48000) { return Timecode(rate, Start{label, {}, {}, {}}, samrate); }
    static Timecode fromFrames(const QString &rate, int64_t frames, int samrate = 48000) { return Timecode(rate, Start{{}, frames, {}, {}}, samrate); }
    static Timecode fromSeconds(const QString &rate, double secs, int samrate = 48000) { return Timecode(rate, Start{{}, {}, secs, {}}, samrate); }
    static Timecode fromSamples(const QString &rate, double samples, int samrate = 48000) { return Timecode(rate, Start{{}, {}, {}, samples}, samrate); }

    // Re-normalises the rate; drop-frame and millisecond mode only ever switch on.
    void setFramerate(const QString &framerate);
    const QString &framerate() const { return m_framerate; }
    const QString &exactFramerate() const { return m_exactFramerate; }
    int intFramerate() const { return m_intFramerate; }
    bool dropFrame() const { return m_dropFrame; }
    bool msFrame() const { return m_msFrame; }
    bool fractionFrame() const { return m_fractionFrame; }
    int samrate() const { return m_samrate; }

    int64_t frames = 0;

    int64_t tc_to_frames(const QString &text);
    std::array<double, 4> frames_to_tc(int64_t frames) const; // frame field may be fractional
    QString tc_to_string(int64_t hrs, int64_t mins, int64_t secs, double frs) const;
    int64_t float_to_frames(double seconds) const;
    double samples_to_seconds(double samples) const { return samples / m_samrate; }
    static std::array<int64_t, 4> parse_timecode(const QString &text);
    QString frame_delimiter() const;

    QString toString() const;
    double secs() const;
    // The samples since midnight before this frame starts, counted from 0.
    int64_t sam() const;

    void set_timecode(const QString &text) { frames = tc_to_frames(text); }
    void set_fractional(bool state) { m_fractionFrame = state; }
    void add_frames(int64_t n) { frames += n; }
    void sub_frames(int64_t n) { frames -= n; }
    void mult_frames(int64_t n) { frames *= n; }
    Timecode &next() { ++frames; return *this; }
    Timecode &back() { --frames; return *this; }
    int64_t hrs() const { return int64_t(frames_to_tc(frames)[0]); }
    int64_t mins() const { return int64_t(frames_to_tc(frames)[1]); }
    double frs() const { return frames_to_tc(frames)[3]; }
    int64_t frame_number() const { return frames; }

    Timecode operator+(const Timecode &o) const { return operator+(o.frames); }
    Timecode operator+(int64_t n) const;
    Timecode operator-(const Timecode &o) const { return operator-(o.frames); }
    Timecode operator-(int64_t n) const;
    Timecode operator*(const Timecode &o) const { return operator*(o.frames); }
    Timecode operator*(int64_t n) const;
    // Arithmetic with an operand of any kind: a timecode or whole number works,
    // anything else raises TimecodeError "Type <name> not supported for arithmetic."
    Timecode plus(const QVariant &o) const;
    Timecode minus(const QVariant &o) const;
    Timecode times(const QVariant &o) const;

    bool operator==(const Timecode &o) const { return m_framerate == o.m_framerate && frames == o.frames; }
    bool operator==(const QString &text) const;
    bool operator==(int64_t n) const { return frames == n; }
    bool operator>=(const Timecode &o) const { return m_framerate == o.m_framerate && frames >= o.frames; }
    bool operator<=(const Timecode &o) const { return m_framerate == o.m_framerate && frames <= o.frames; }
    bool operator>=(const QString &text) const;
    bool operator<=(const QString &text) const;
    bool operator>=(int64_t n) const { return frames >= n; }
    bool operator<=(int64_t n) const { return frames <= n; }

private:
    void init(const QString &rate, const Start &start);
    Timecode withCount(int64_t count, const QString &rate) const;
    int64_t dropCount() const;
    double rateValue() const;
    int64_t operandFrames(const QVariant &o) const;

    QString m_exactFramerate;
    QString m_framerate;
    int m_intFramerate = 0;
    bool m_dropFrame = false;
    bool m_msFrame = false;
    bool m_fractionFrame = false;
    int m_samrate = 48000;
};

} // namespace k64

Q_DECLARE_METATYPE(k64::Timecode)
