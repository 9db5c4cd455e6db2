/*
 * Turns a chosen playback speed into a timescale and sample duration, rewrites a parsed movie's
 * timing fields to match, and writes colour codes into video sample entries. Speeds come from the
 * fixed table through offeredSpeedPlan, or from any rate through customSpeedPlan. planRetiming
 * reads the video tracks to fix the frame count and the old frame rate, and checks that the new
 * duration fits; retime takes that Retiming and checks every track before writing any field.
 * patchColour works on its own, on the first sample entry of each video track.
 */
#include "speedcolour.h"

#include "common/logging.h"
#include "common/fraction.h"
#include "common/numfmt.h"
#include "io/bytes.h"

#include <cstring>
#include <algorithm>
#include <limits>
#include <map>

namespace k64 {

namespace {

const std::map<QString, SpeedPlan> &speedTable()
{
    // Keys are matched as exact text, so "24.0" is not found; each value is the rate as a
    // fraction, e.g. 30000/1001 for 29.97 frames per second.
    static const std::map<QString, SpeedPlan> t = {
        {QStringLiteral("23.976"), {24000, 1001}}, {QStringLiteral("24"), {24000, 1000}},
        {QStringLiteral("25"), {25000, 1000}},     {QStringLiteral("29.97"), {30000, 1001}},
        {QStringLiteral("30"), {30000, 1000}},     {QStringLiteral("47.952"), {48000, 1001}},
        {QStringLiteral("48"), {48000, 1000}},     {QStringLiteral("50"), {50000, 1000}},
        {QStringLiteral("59.94"), {60000, 1001}},  {QStringLiteral("60"), {60000, 1000}},
        {QStringLiteral("120"), {120000, 1000}},
    };
    return t;
}

constexpr uint64_t kMax32 = std::numeric_limits<uint32_t>::max();


} // namespace

std::optional<SpeedPlan> offeredSpeedPlan(const QString &speed)
{
    const auto it = speedTable().find(speed);
    if (it == speedTable().end())
        return std::nullopt;
    return it->second;
}

// If float_to_fraction gives 25/2, both terms are below 512, so the plan becomes 25000/2000: the
// same rate, with a finer timescale. A range_error from the conversion is reported as an Error
// that quotes `text`.
SpeedPlan customSpeedPlan(double rate, const QString &text, const QString &clip)
{
    Fraction f;
    try {
        f = float_to_fraction(rate);
    } catch (const std::range_error &) {
        throw Error(clip, Reason::translate("k64::QuickTime", "the custom speed %1 is too large").arg(text));
    }
    uint64_t t = uint64_t(f.numerator), s = uint64_t(f.denominator);
    if (t < 512 || s < 512) {
        t *= 1000;
        s *= 1000;
    }
    // Only large fractions reach this check unscaled, but a scaled one can also pass 32 bits here.
    if (t > kMax32 || s > kMax32)
        throw Error(clip, Reason::translate("k64::QuickTime", "the custom speed %1 gives a timescale of %2, which does not fit in 32 bits").arg(text, QString::number(t)));
    return SpeedPlan{uint32_t(t), uint32_t(s)};
}

namespace {

// The body of the first sample entry of a track's stsd, or nullptr.
QByteArray *stsdBody(Box &trak) { Box *b = trak.find("mdia/minf/stbl/stsd"); return b && !b->container ? &b->data : nullptr; }

// The offset in `stsd` of the colour atom of the first video sample entry: a
// child of the entry after its fixed part, else (as some writers misalign it)
// the first "colr" of kind nclc or nclx anywhere in the entry. -1 when none.
int colourAtom(const QByteArray &stsd)
{
    // The smallest stsd with an entry: 8 bytes of version, flags and entry count, then the entry's
    // 8-byte size and type.
    if (stsd.size() < 16)
        return -1;
    const int entry = 8;
    const int64_t entrySize = getU32(stsd, entry, Endian::Big);
    // The entry's end is clamped to the buffer, so an oversized or negative stated size cannot
    // take the search past the data.
    const int end = int(std::min<int64_t>(stsd.size(), entry + std::max<int64_t>(entrySize, 0)));
    auto isColour = [&](int at) {
        return at >= 0 && at + 18 <= stsd.size() && stsd.mid(at + 4, 4) == "colr" &&
               (stsd.mid(at + 8, 4) == "nclc" || stsd.mid(at + 8, 4) == "nclx");
    };
    // Children are walked by their stated sizes; a size under 8, or one running past the entry,
    // ends the walk and the byte search below takes over.
    int at = entry + 86; // a video sample entry's fixed part
    while (at + 8 <= end) {
        const int64_t size = getU32(stsd, at, Endian::Big);
        if (size < 8 || at + size > end)
            break;
        if (isColour(at))
            return at;
        at += int(size);
    }
    // The match is on the type, so the candidate atom starts 4 bytes earlier at its size field;
    // isColour needs 18 bytes there: header, kind and three 2-byte codes.
    for (int p = stsd.indexOf("colr", entry); p >= 0 && p < end; p = stsd.indexOf("colr", p + 1))
        if (isColour(p - 4))
            return p - 4;
    return -1;
}

// x * num / den, rounded to the nearest whole number, without overflow.
uint64_t scale(uint64_t x, uint64_t num, uint64_t den)
{
    // The 128-bit product cannot overflow; adding den/2 rounds halves up, e.g. scale(10, 1, 4) =
    // (10 + 2) / 4 = 3.
    const unsigned __int128 p = (unsigned __int128)x * num;
    return uint64_t((p + den / 2) / den);
}

} // namespace

// The first pass only decides whether any video track has a colour atom; if none does, nothing is
// written. The second pass stops at the first video track without one, or at a choice that is not
// an integer from 0 to 65535; tracks already written stay written.
void patchColour(const std::vector<MovieTrack> &tracks, const ColourPatch &choices, const QString &clip)
{
    Q_UNUSED(clip);
    std::vector<QByteArray *> videos;
    bool any = false;
    for (const MovieTrack &t : tracks) {
        if (t.handler != QLatin1String("vide"))
            continue;
        QByteArray *stsd = stsdBody(*t.trak);
        videos.push_back(stsd);
        any = any || (stsd && colourAtom(*stsd) >= 0);
    }
    if (!any)
        return;
    for (QByteArray *stsd : videos) {
        const int colr = stsd ? colourAtom(*stsd) : -1;
        if (colr < 0)
            return;
        for (int i = 0; i < 3; ++i) {
            const std::optional<QString> &choice = choices[size_t(i)];
            if (!choice)
                continue;
            int64_t code = 0;
            if (!parseInt(*choice, code) || code < 0 || code > 0xFFFF)
                return;
            // Choice i goes into the i-th 2-byte code after the "nclc" or "nclx" kind, at colr +
            // 12 + 2i.
            writeField(*stsd, colr + 12 + 2 * i, 2, uint64_t(code));
        }
    }
}

Retiming planRetiming(const std::vector<MovieTrack> &tracks, const SpeedPlan &speed, const QString &clip)
{
    Retiming r;
    r.speed = speed;
    uint64_t frames = 0;
    bool video = false;
    for (const MovieTrack &t : tracks) {
        if (t.handler != QLatin1String("vide"))
            continue;
        video = true;
        const Box *stts = t.trak->find("mdia/minf/stbl/stts");
        const Box *mdhd = t.trak->find("mdia/mdhd");
        if (!stts || stts->container || stts->data.size() < 16 || !mdhd)
            throw FormatError(clip, Reason::translate("k64::QuickTime", "a video track has no readable time-to-sample table or media header"));
        // Offsets 8 and 12 are the first stts entry's sample count and sample duration; the video
        // track with the largest first count wins, a later track winning a tie.
        const uint64_t n = getU32(stts->data, 8, Endian::Big);
        if (n >= frames) {
            frames = n;
            r.oldSampleDuration = getU32(stts->data, 12, Endian::Big);
            const HeaderFields f = headerFields(*mdhd, clip);
            r.oldTimescale = readField(mdhd->data, f.timescale, 4);
        }
    }
    if (!video)
        throw Error(clip, Reason::translate("k64::QuickTime", "a speed change needs a video track, and the movie has none"));
    if (r.oldSampleDuration == 0 || r.oldTimescale == 0)
        throw FormatError(clip, Reason::translate("k64::QuickTime", "the video track's frames have no duration"));
    // New length in units of the new timescale, e.g. 240 frames at 24000/1000 last 240000 units of
    // 1/24000 s.
    r.duration = uint64_t(speed.sampleDuration) * frames;
    if (r.duration > kMax32)
        throw Error(clip, Reason::translate("k64::QuickTime", "at the new speed the movie would last %1 units of 1/%2 s, which does not fit in its 32-bit "
                                         "duration fields; choose a higher speed")
                              .arg(r.duration)
                              .arg(speed.timescale));
    return r;
}

void retime(Box &moov, const std::vector<MovieTrack> &tracks, const Retiming &r, const QString &clip)
{
    const uint64_t T = r.speed.timescale, S = r.speed.sampleDuration, D = r.duration;
    // The factor by which every track's media plays faster: new units per old
    // unit of media time, T x s0 / (t0 x S).
    const uint64_t fNum = T * r.oldSampleDuration, fDen = r.oldTimescale * S;

    // Every field first, so a track that cannot be retimed stops before anything changes.
    struct Work {
        Box *tkhd, *mdhd, *elst, *stts;
        QByteArray *stsd;
        HeaderFields tk, md;
        bool video, sound;
        uint64_t timescale = 0, trackDuration = 0;
        uint64_t soundRate = 0; // new sample-entry rate: 16.16 fixed point, or the bits of a double (version 2)
        int rateAt = -1, rateBytes = 4;
    };
    std::vector<Work> work;
    uint64_t movieDuration = D;
    for (const MovieTrack &t : tracks) {
        // Timecode tracks keep all their fields.
        if (t.handler == QLatin1String("tmcd"))
            continue;
        Work w{};
        w.tkhd = t.trak->child("tkhd");
        w.mdhd = t.trak->find("mdia/mdhd");
        w.elst = t.trak->find("edts/elst");
        w.stts = t.trak->find("mdia/minf/stbl/stts");
        w.stsd = stsdBody(*t.trak);
        if (!w.tkhd || !w.mdhd)
            throw FormatError(clip, Reason::translate("k64::QuickTime", "a track has no track or media header, so it cannot be retimed"));
        w.tk = headerFields(*w.tkhd, clip);
        w.md = headerFields(*w.mdhd, clip);
        w.video = t.handler == QLatin1String("vide");
        w.sound = t.handler == QLatin1String("soun");
        if (w.video) {
            if (!w.stts || w.stts->container || w.stts->data.size() < 16)
                throw FormatError(clip, Reason::translate("k64::QuickTime", "a video track has no time-to-sample entry"));
            // Video tracks take the plan's timescale directly, and the length from planRetiming.
            w.timescale = T;
            w.trackDuration = D;
        } else {
            // Other tracks keep their media duration in units and change only their timescale, so
            // their length stretches by the same factor as the video's.
            const uint64_t ts = readField(w.mdhd->data, w.md.timescale, 4);
            w.timescale = scale(ts, fNum, fDen);
            if (w.timescale == 0 || w.timescale > kMax32)
                throw Error(clip, Reason::translate("k64::QuickTime", "at the new speed a %1 track's timescale (%2) would not fit its field").arg(t.handler).arg(ts));
            const uint64_t media = readField(w.mdhd->data, w.md.duration, w.md.durationBytes);
            w.trackDuration = scale(media, T, w.timescale);
            if (w.tk.durationBytes == 4 && w.trackDuration > kMax32)
                throw Error(clip, Reason::translate("k64::QuickTime", "at the new speed a %1 track would last longer than its 32-bit duration holds").arg(t.handler));
            movieDuration = std::max(movieDuration, w.trackDuration);
            // Sound entries of version 2 hold the rate as a big-endian double at entry + 40;
            // versions 0 and 1 hold 16.16 fixed point at entry + 32; higher versions keep their
            // rate.
            if (w.sound && w.stsd && w.stsd->size() >= 8 + 36) {
                const int entry = 8;
                const int version = int(getU16(*w.stsd, entry + 16, Endian::Big));
                if (version == 2 && w.stsd->size() >= entry + 48) {
                    double rate = 0;
                    const uint64_t bits = getU64(*w.stsd, entry + 40, Endian::Big);
                    std::memcpy(&rate, &bits, sizeof rate);
                    rate = rate * double(fNum) / double(fDen);
                    uint64_t out = 0;
                    std::memcpy(&out, &rate, sizeof out);
                    w.soundRate = out;
                    w.rateAt = entry + 40;
                    w.rateBytes = 8;
                } else if (version < 2) {
                    const uint64_t fixed = getU32(*w.stsd, entry + 32, Endian::Big);
                    w.soundRate = scale(fixed, fNum, fDen);
                    if (w.soundRate > kMax32)
                        throw Error(clip, Reason::translate("k64::QuickTime", "at the new speed the sound rate (%1 Hz) no longer fits its sample description")
                                              .arg(double(w.soundRate) / 65536.0));
                    w.rateAt = entry + 32;
                }
            }
        }
        work.push_back(w);
    }
    // The movie lasts as long as its longest retimed track, never less than the video.
    if (movieDuration > kMax32)
        throw Error(clip, Reason::translate("k64::QuickTime", "at the new speed the movie would last longer than its 32-bit duration holds"));

    Box *mvhd = moov.child("mvhd");
    if (!mvhd)
        throw FormatError(clip, Reason::translate("k64::QuickTime", "the movie has no movie header (mvhd)"));
    const HeaderFields mv = headerFields(*mvhd, clip);
    // Nothing is written until every track above has been checked.
    writeField(mvhd->data, mv.timescale, 4, T);
    writeField(mvhd->data, mv.duration, mv.durationBytes, movieDuration);
    for (Work &w : work) {
        writeField(w.tkhd->data, w.tk.duration, w.tk.durationBytes, w.trackDuration);
        // Each edit entry is 12 bytes in version 0 and 20 in version 1. The list is cut to its
        // first entry, whose duration becomes the track's; its media time and rate stay. A list
        // shorter than one entry is left unchanged.
        if (w.elst && !w.elst->container && w.elst->data.size() >= 8) {
            // One edit over the whole track, keeping where it starts in the media.
            const bool v1 = uint8_t(w.elst->data[0]) == 1;
            const int entry = v1 ? 20 : 12;
            if (w.elst->data.size() >= 8 + entry) {
                w.elst->data.truncate(8 + entry);
                writeField(w.elst->data, 4, 4, 1);
                writeField(w.elst->data, 8, v1 ? 8 : 4, w.trackDuration);
            }
        } else if (!w.elst) {
            qCDebug(lcWrite) << "a track has no edit list";
        }
        writeField(w.mdhd->data, w.md.timescale, 4, w.timescale);
        if (w.video) {
            // Only the first time-to-sample entry's duration is rewritten, the one planRetiming
            // read.
            writeField(w.mdhd->data, w.md.duration, w.md.durationBytes, D);
            writeField(w.stts->data, 12, 4, S);
        }
        // rateAt stays -1 for tracks that are not sound, for sound entries too short to hold a
        // rate, and for versions above 2, so their sample entries keep their rate.
        if (w.rateAt >= 0)
            writeField(*w.stsd, w.rateAt, w.rateBytes, w.soundRate);
    }
}

} // namespace k64
