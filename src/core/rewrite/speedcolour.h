#pragma once
// The two patches that follow a timecode track rewrite: new colour tags in the
// video tracks' colour atoms, and a new playback speed (movie timescale and
// the durations of every track). Both act on the new movie only, so the
// backup movie keeps the old values for a revert.
#include "media/qtanalysis.h"
#include "prefs/prefs.h"
#include "rewrite/plannedchange.h"

#include <optional>

namespace k64 {

struct SpeedPlan {
    uint32_t timescale = 0;      // T: units per second of the new movie
    uint32_t sampleDuration = 0; // S: units per frame
};

// The timescale and sample duration of the preference `newspeed` (with
// `customspeed` for "Custom"); nothing for "Same". A custom rate below 0.01 is
// raised to 0.01 and stored so. Error naming `clip` when the custom rate is not
// a number or gives a timescale beyond 32 bits, or `newspeed` is unknown.
std::optional<SpeedPlan> speedPlan(Prefs &prefs, const QString &clip);

// The frame-rate text the new timecode is counted at: the new speed when one is
// set, else the clip's own rate.
QString changeFrameRate(const Prefs &prefs, const QString &clipFps);

// Writes the chosen colour codes into the `colr` atoms of the video tracks of
// `tracks` (a movie without an "nclc" colour atom is left alone). A video track
// without a colour atom, or a choice whose first word is no 16-bit number, ends
// the patch quietly; what was planned before stays.
void patchColour(PlannedChange &plan, const AtomDict &tree, const QtTracks &tracks, const Prefs &prefs);

// Retimes the movie of `tree`: the longest video track's frame count N gives
// the new duration D = S x N in units of T. Error naming `clip` (before anything
// is planned) when D does not fit in 32 bits or a track lacks tkhd, mdhd or stts.
void patchSpeed(PlannedChange &plan, const AtomDict &tree, const QtTracks &tracks, const SpeedPlan &speed, const QString &clip);

} // namespace k64
