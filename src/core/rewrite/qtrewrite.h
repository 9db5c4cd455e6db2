#pragma once
// The in-place change of a QuickTime-structured movie: a new timecode track
// (from a template movie made by ffmpeg) in a new movie atom written after the
// media, the old movie atom kept as a `free` backup, track flags, speed and
// colour. Nothing of the media is read or moved.
#include "media/atomtree.h"
#include "media/cliprecord.h"
#include "media/qtanalysis.h"

namespace k64 {

// A movie's tree with what the track analysis found in it.
struct QtMovie {
    ParsedMovie parsed;
    QtTracks tracks;
    const AtomDict &tree() const { return parsed.atomdict; }
};
QtMovie readQtMovie(ByteSource &src);

// The display aspect handed to ffmpeg: "" for "Same", the custom aspect for
// "Custom". False when the custom aspect is not of the form W:H.
bool aspectArgument(const Prefs &prefs, QString &out);

// Changes the movie at `clip.newpath` to `clip.newTC`/`clip.newReel` with the
// track, speed and colour preferences, as one all-or-nothing write. The file's
// tree is read again here, so the positions written are never stale. Returns
// false, after the warning, when the custom aspect is malformed (nothing is
// changed then). Throws Error naming the clip and the reason otherwise; the file
// is then exactly as before.
bool rewriteQuickTime(ClipRecord &clip, UserInterface &ui);

} // namespace k64
