#pragma once
// The timecode label that ffprobe prints for a start frame: the text our own
// readers must produce to agree with it, character for character.
#include <QString>
#include <cstdint>

namespace k64 {

// The label of frame `frame` counted at `fps` whole frames per second, with
// drop-frame numbering when `drop` (only at multiples of 30) and hours taken
// modulo 24 when `wrap24`. Empty with `why` set where the probe prints no
// label, or one past 24 hours that no reader here accepts.
QString probeTimecodeLabel(int64_t frame, int64_t fps, bool drop, bool wrap24, QString *why);

} // namespace k64
