#pragma once
// From a clip record and the typed settings to a change of its movie: the speed,
// colour, track and aspect choices, and the start timecode, its rate and the
// reel name that the new timecode track carries.
#include "clips/changerequest.h"
#include "clips/kinddriver.h"
#include "clips/cliprecord.h"
#include "formats/quicktime/speedcolour.h"
#include "formats/quicktime/tracks.h"
#include "prefs/settings.h"

#include <optional>

namespace k64 {

// The timescale and sample duration of the chosen speed; nothing for "Same". A
// custom rate below 0.01 counts as 0.01 (`readJobSettings` stores it so). Error
// naming `clip` when the custom rate is not a number or gives a timescale
// beyond 32 bits, or the rate is none of the offered ones.
std::optional<SpeedPlan> speedPlan(const SpeedSetting &speed, const QString &clip);

// The frame-rate text the new timecode is counted at: the new speed when one is
// set, else the clip's own rate.
QString changeFrameRate(const SpeedSetting &speed, const QString &clipFps);

// The three colour codes in the order the colour atom stores them.
ColourCodes colourChoices(const Settings &settings);

// The display aspect choice: "" for "Same", the custom aspect for "Custom".
// False when the custom aspect is not of the form W:H.
bool aspectArgument(const AspectSetting &aspect, QString &out);

// Plans the change of the movie at `path` (a clip's `newpath`), as `info`
// states it, to the start and reel of `request` with the track, speed and
// colour choices, as one all-or-nothing write (formats/quicktime/qtrewrite.h):
// the file stays locked until the plan is committed or dropped. A malformed
// custom aspect plans no change (`changes` false, with the warning to give).
// Throws Error naming the clip and the reason otherwise; nothing is written.
PlannedClipChange planQuickTime(const QString &path, const ClipInfo &info, const ChangeRequest &request,
                                const ChangeChoices &choices, UserInterface &ui);

// The tracks that stay enabled for the clip at `path` as `info` states it;
// Error naming the clip when it is not a QuickTime-structured movie (it has
// no track table), so the caller can fall back.
EnabledTracks getEnabledTracks(const QString &path, const ClipInfo &info, const QVector<bool> &patchlist);

} // namespace k64
