#pragma once
// The change of one clip in place: QuickTime timecode track rewrite, or the
// writer of the clip's own format (MXF, WAV, DNG, ARRI).
#include "media/cliprecord.h"

namespace k64 {

// Changes the clip to its `newTC`/`newReel` (and the speed, colour and track
// preferences). Throws Error naming the clip and the reason; the file is then
// exactly as before.
void changeQtTc(ClipRecord &clip, UserInterface &ui);

} // namespace k64
