#pragma once
// The LTC of a clip's sound, read once and kept with the record: generation
// runs again on every change of a setting, the sound is decoded only the first
// time it is asked for.
#include "clips/cliprecord.h"
#include "formats/ltc/ltcreader.h"

namespace k64 {

// The clip's LTC: WAV and RF64 by our own reader, movies and MXF through the
// ffmpeg the preferences name. A clip without sound, or whose sound cannot be
// read, gives a reading without a start that says why.
const LtcReading &clipLtc(ClipRecord &clip);

} // namespace k64
