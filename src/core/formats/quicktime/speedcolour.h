#pragma once
// The two patches that follow a timecode track rewrite: new colour tags in the
// video tracks' colour atoms, and a new playback speed (movie timescale and
// the durations of every track). Both act on the new movie only, so the
// backup movie keeps the old values for a revert.
#include "formats/quicktime/qtanalysis.h"
#include "io/plannedchange.h"

#include <QStringList>

#include <optional>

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

// Writes the chosen colour codes (primaries, transfer function, matrix: each
// "No Change" or an item whose first word is the code) into the `colr` atoms
// of the video tracks of `tracks` (a movie without an "nclc" colour atom is left
// alone). A video track without a colour atom, or a choice whose first word is
// no 16-bit number, ends the patch quietly; what was planned before stays.
void patchColour(PlannedChange &plan, const AtomDict &tree, const QtTracks &tracks, const QStringList &choices);

// Retimes the movie of `tree`: the longest video track's frame count N gives
// the new duration D = S x N in units of T. Error naming `clip` (before anything
// is planned) when D does not fit in 32 bits or a track lacks tkhd, mdhd or stts.
void patchSpeed(PlannedChange &plan, const AtomDict &tree, const QtTracks &tracks, const SpeedPlan &speed, const QString &clip);

} // namespace k64
