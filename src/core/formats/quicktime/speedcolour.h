#pragma once
// The two patches a change makes to the new movie besides its timecode track:
// new colour tags in the video tracks' colour atoms, and a new playback speed.
// Both act on the new movie, held in memory, so the backup movie keeps the old
// values for a revert.
#include "formats/quicktime/boxtree.h"

#include <QStringList>

#include <array>
#include <optional>
#include <vector>

namespace k64 {

struct SpeedPlan {
    uint32_t timescale = 0;      // T: units per second of the new movie
    uint32_t sampleDuration = 0; // S: units per frame
};

// The timescale and sample duration of one of the offered speeds ("23.976",
// "25", ...); nothing for a speed that is not offered.
std::optional<SpeedPlan> offeredSpeedPlan(const QString &speed);
// The timescale and sample duration of a custom rate (at least 0.01). Error
// naming `clip` when it gives a timescale beyond 32 bits; `text` is the rate as
// the user gave it, for the message.
SpeedPlan customSpeedPlan(double rate, const QString &text, const QString &clip);

// A track of the new movie, with its media handler ("" when unreadable).
struct MovieTrack {
    Box *trak = nullptr;
    QString handler;
};

// Writes the chosen colour codes (primaries, transfer function, matrix: each
// nothing to leave the field, or the code as text) into the colour atoms
// (`colr` of kind "nclc" or "nclx"; the range flag of "nclx" is kept) of the
// video tracks. A movie without such an atom is left alone; a video track
// without one, or a code that is no 16-bit number, ends the patch quietly, and
// what was written before stays.
using ColourPatch = std::array<std::optional<QString>, 3>;
void patchColour(const std::vector<MovieTrack> &tracks, const ColourPatch &choices, const QString &clip);

// What a speed change makes of the movie: the longest video track's frame
// count N gives the new duration D = S x N in units of T; every other track
// keeps its samples and plays faster or slower by the same factor as the video.
struct Retiming {
    SpeedPlan speed;
    uint64_t duration = 0;         // D, in units of T
    uint64_t oldSampleDuration = 0; // one video frame before, in the old video timescale
    uint64_t oldTimescale = 0;
};
// Error naming `clip` when the movie has no video track, D does not fit in 32
// bits, or a video track lacks mdhd or stts.
Retiming planRetiming(const std::vector<MovieTrack> &tracks, const SpeedPlan &speed, const QString &clip);

// Retimes the movie: the movie header and video tracks to T and D; sound and
// other tracks to a media timescale scaled by the video's factor (sound sample
// descriptions too), their sample tables and bytes unchanged. Tracks whose
// handler is "tmcd" are left alone (the new timecode track is made at the new
// rate). Error naming `clip`, before `moov` is touched, when a track lacks a
// header or a scaled rate no longer fits its field.
void retime(Box &moov, const std::vector<MovieTrack> &tracks, const Retiming &r, const QString &clip);

} // namespace k64
