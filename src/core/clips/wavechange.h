#pragma once
// The change of a WAV clip: its new start as a time reference, written in place.
#include "clips/waveparser.h"

namespace k64 {

// Writes the clip's time reference: the request's `startSample` when the batch
// generated one, otherwise the sample position of its start at the clip's
// `fps` and `samrate`. The request is left as it was. Throws Error naming the file.
void changeWaveTc(Waveparser &clip);

// The time reference setsam() would write now: the request's `startSample`
// when set, else its `startSeconds` × `samrate` cut, else 0 (midnight):
// samples since midnight, counted from 0.
uint64_t timeReferenceToWrite(const Waveparser &clip);
// What setsam() would write, planned and checked but not applied: the writes
// in order, the notes for standard output and the chunk list after.
WavChange plansam(const Waveparser &clip);
// Writes the time reference into the file at the clip's `newpath`. The bext
// TimeReference and the iXML time fields change in one all-or-nothing write; a
// file without a bext chunk gets one appended. The record's `sam`, `tc` and
// request stay; its chunk list becomes the file's.
void setsam(Waveparser &clip);

} // namespace k64
