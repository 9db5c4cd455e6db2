#pragma once
// The in-place change of a QuickTime-structured movie: the new start and reel
// written over the timecode samples and reel names already there when they
// fit; otherwise a new movie atom written after the media (with our own
// timecode track, or the movie's own timecode tracks pointed at new samples),
// the old movie atom kept as a `free` backup; track flags, speed and colour.
// Nothing of the media is read or moved.
#include "formats/quicktime/atomtree.h"
#include "formats/quicktime/qtanalysis.h"
#include "formats/quicktime/speedcolour.h"
#include "formats/quicktime/tmcdtrack.h"
#include "io/safewrite.h"

#include <QStringList>
#include <QVector>
#include <optional>

namespace k64 {

// A movie's tree with what the track analysis found in it.
struct QtMovie {
    ParsedMovie parsed;
    QtTracks tracks;
    const AtomDict &tree() const { return parsed.atomdict; }
};
QtMovie readQtMovie(ByteSource &src);

// Everything a change of one movie needs, decided before the file is touched.
struct MovieRewrite {
    QString path;                  // the movie to change
    StartTimecode start;           // rate, drop-frame flag, frame number and label
    // No new start: every timecode track stays as it is (its frame number,
    // rate and flags), only its reel name changes, and no track is added.
    // A movie without a timecode track takes `start` in a new one as before.
    bool keepStart = false;
    // Why `start` could not be made; an Error only where the change needs it.
    QString startProblem;
    QString reel;                  // "" writes no reel name
    QVector<bool> patchlist;       // element 0 the video, element n the n-th sound track
    bool removeDeselected = false; // drop deselected tracks rather than disable them
    ColourPatch colour;            // primaries, transfer function, matrix codes; nothing keeps one
    std::optional<SpeedPlan> speed;
};

// Changes the movie as one all-or-nothing write, holding the file's lock
// throughout. When the movie has timecode tracks and nothing else must change
// than their samples, their reel names (of the same length) and track flags,
// those bytes are overwritten where they are: the cost does not grow with the
// movie. Several timecode tracks each take the new start at the rate of their
// own sample entry (the label converted where that rate cannot show it, said
// through `notice`); one track takes `start` and its rate. Otherwise a new
// movie atom (with our own timecode track, or those tracks pointed at their
// new samples) is appended after everything, made durable, and only then the old movie atom becomes `free`
// (the backup; a later change's superseded movie becomes `skip`), so every
// state on the way is a movie every reader can open. Track flags, colour, speed
// and a movie-level timecode item are set in the new movie. The file's tree is
// read again here, so the positions written are never stale. Refuses, with the
// file untouched, fragmented movies, trailing data that media points into, a
// media atom running to the end of a file too large to state its size, and any
// result whose chunk offsets would leave the file. Throws Error naming the file
// and the reason; the file is then exactly as before.
void rewriteMovie(const MovieRewrite &change, const Notice &notice);

// The same change planned and checked but not written: the transaction holds
// the file's lock from before the reading until it is committed or dropped;
// `notes` are what rewriteMovie says through `notice` once it is written.
struct MoviePlan {
    FileTransaction tx;
    QStringList notes;
};
MoviePlan planMovieRewrite(const MovieRewrite &change, const Notice &notice);

} // namespace k64
