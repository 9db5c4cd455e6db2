#pragma once
// The change of a WAV clip: its new start as a time reference, written in place.
#include "clips/waveparser.h"

namespace k64 {

// Writes the clip's time reference: `newsam` when the batch generated one,
// otherwise the sample position of `newTC` at the clip's `fps` and `samrate`.
// The record's `newsam` is left as it was. Throws Error naming the file.
void changeWaveTc(Waveparser &clip);

} // namespace k64
