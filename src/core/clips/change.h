#pragma once
// The change of one clip in place: QuickTime timecode track rewrite, or the
// writer of the clip's own format (MXF, WAV, DNG, ARRI).
#include "clips/cliprecord.h"

#include <vector>

namespace k64 {

// Changes the clip to what its request asks (with the job's speed, colour and
// track choices), then renames it when renaming is on. Returns false when the
// clip was left as it was after a warning to the user (a malformed custom
// aspect), so a caller can tell that apart from a change. Throws Error naming
// the clip and the reason; the file is then exactly as before.
bool changeQtTc(ClipRecord &clip, const ChangeChoices &choices, UserInterface &ui);
// Reads the preferences a change applies into its choices; the one place that
// does. Like the speed readers it calls, it stores a custom speed below 0.01 as 0.01.
ChangeChoices readChangeChoices(Prefs &prefs);
// The same with the choices read from the preferences now (one clip alone).
bool changeQtTc(ClipRecord &clip, UserInterface &ui);

// When the change asks for a reel name (the request's reel set and not the reel the
// clip has) that the clip cannot take, the line saying it was not written and
// why; "" otherwise.
QString reelNotWritten(const ClipRecord &clip);

// Moves the file at `newpath` to the request's `newname` + `ext` in the same folder and points
// `fullpath` at it. Never replaces another file. Error naming the clip.
void renameClip(ClipRecord &clip);

// Reverts the file of every record that has a backup (`hasbackup` not ""), each
// file once. Every file is read again before it is written, so a file changed
// since its record was built is reverted at its current positions. Shows
// "nothing to do yet..." for an empty list and "Revert should be done!" at the
// end. Returns the path of every record, in order, for the caller to load
// again. An Error naming the file stops the revert at that file; the files
// before it stay reverted and that file stays as it was.
QStringList revert(const std::vector<ClipRecord *> &todolist, UserInterface &ui);

} // namespace k64
