#pragma once
// The glue between a clip record of an image sequence and the frame readers
// and writers: the record fields a reading sets, the target of a change, the
// DNG frame rate the speed preferences ask for, and the WAV files that move
// along with the frames.
#include "clips/cliprecord.h"
#include "common/fraction.h"
#include "formats/sequence/imagesequence.h"
#include "prefs/settings.h"

#include <optional>

namespace k64 {

// The sequence readers and writers as a clip record uses them: notices go to
// the status line, an ARRI frame of an unknown rate is read at `colorsystem`.
SequenceInfo readDngSequence(const QString &path, UserInterface &ui);
SequenceInfo readArriSequence(const QString &path, UserInterface &ui);
void writeDngSequence(const SequenceTarget &target, const std::optional<Fraction> &frameRate, UserInterface &ui,
                      const WavStartPlanner &wavPlanner);
void writeArriSequence(const SequenceTarget &target, UserInterface &ui, const WavStartPlanner &wavPlanner);

// The DNG FrameRate to write for the chosen speed; nothing for "Same". A custom
// rate below 0.01 counts as 0.01. Error for a speed that cannot be stored.
std::optional<Fraction> dngFrameRate(const SpeedSetting &speed);

// Plans the change of each WAV file beside a sequence to the new start, as
// the exact sample position of the start frame (the sound files move along
// with the frames, in the same change).
WavStartPlanner wavStartPlanner(UserInterface &ui);

// The record fields a sequence reader sets: `lastatomend`, the start, rate,
// reel (when the frame has one), the recorded creation date and time,
// length and the sequence's files in `info`, `range`, and `processed`.
void applySequenceInfo(ClipRecord &clip, const SequenceInfo &info);
// The same into a reading: what a sequence driver's read gives.
void applySequenceInfo(Reading &r, const SequenceInfo &info);
// The change of a sequence clip at `path` (its `newpath`): the frames and WAV
// files `info` lists, in the folder of `path`, from the start `request` asks
// for. Error naming the first frame when that start cannot be counted at the
// clip's rate, or `path` when the sequence was never read.
SequenceTarget sequenceTarget(const QString &path, const ClipInfo &info, const ChangeRequest &request);

} // namespace k64
