#pragma once
// The change of a WAV clip: its new start as a time reference, written in place.
#include "clips/changerequest.h"
#include "clips/clipinfo.h"
#include "clips/waveparser.h"

namespace k64 {

// The shown start (`info.start`) of the WAV clip at `path`: its time reference
// at the sample rate and `info.rate` ("0" read as "25"). FormatError naming
// the file when that rate cannot show it.
void showWavStart(const QString &path, ClipInfo &info);

// The time reference `request` asks for: its `startSample` when set, else its
// `startSeconds` × `samrate` cut, else 0 (midnight): samples since midnight,
// counted from 0. Error naming `path` for a position below 0 or beyond 64 bits.
uint64_t timeReferenceToWrite(const QString &path, int samrate, const ChangeRequest &request);
// The change of the WAV file at `path`, as `info` states it, to the start
// `request` asks for, planned and checked but not applied: the request's
// `startSample` when the batch generated one, otherwise the sample position
// of its start label at the clip's rate and sample rate. Error naming the file.
WavChange planWaveStart(const QString &path, const ClipInfo &info, const ChangeRequest &request);

// The same for a record, at its `newpath`.
uint64_t timeReferenceToWrite(const Waveparser &clip);
// Plans the time reference of timeReferenceToWrite(clip): the writes in
// order, the notes for the write log and the chunk list after.
WavChange plansam(const Waveparser &clip);
// Writes the record's request (planWaveStart) into its file; its chunk list
// becomes the file's. The record's time reference, start and request stay.
void changeWaveTc(Waveparser &clip);
// Writes the time reference into the file at the clip's `newpath`. The bext
// TimeReference and the iXML time fields change in one all-or-nothing write; a
// file without a bext chunk gets one appended. The record's `sam`, `tc` and
// request stay; its chunk list becomes the file's.
void setsam(Waveparser &clip);

} // namespace k64
