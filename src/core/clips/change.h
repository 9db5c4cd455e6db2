#pragma once
// The change of one clip in place: QuickTime timecode track rewrite, or the
// writer of the clip's own format (MXF, WAV, DNG, ARRI).
#include "clips/cliprecord.h"
#include "prefs/settings.h"


namespace k64 {

// Changes the clip to what its request asks (with the job's speed, colour and
// track choices), then renames it when renaming is on. Returns false when the
// clip was left as it was after a warning to the user (a malformed custom
// aspect) or because its request was refused (then it is not even renamed), so
// a caller can tell that apart from a change. Throws Error naming
// the clip and the reason; the file is then exactly as before.
bool changeQtTc(ClipRecord &clip, const ChangeChoices &choices, UserInterface &ui);
// The job's typed settings as the choices a change applies; the one place
// that turns them into what the writers take.
ChangeChoices readChangeChoices(const Settings &settings);
// The same with the choices of `settings`, or of the preferences as they are
// now (one clip alone).
bool changeQtTc(ClipRecord &clip, const Settings &settings, UserInterface &ui);
bool changeQtTc(ClipRecord &clip, UserInterface &ui);

// When the change asks for a reel name (the request's reel set and not the reel the
// clip has) that the clip cannot take, the line saying it was not written and
// why; "" otherwise.
QString reelNotWritten(const ClipRecord &clip);

// Moves the file at `newpath` to the request's `newname` + `ext` in the same folder and points
// `fullpath` at it. Never replaces another file. Error naming the clip.
void renameClip(ClipRecord &clip);

} // namespace k64
