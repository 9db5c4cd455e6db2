#pragma once
// The one conversion between a frame count and the four label fields, with or
// without drop-frame numbering. Every reader and writer goes through it, so a
// label read from a file, shown in the table and written back always names the
// frame the file counts.
#include <array>
#include <cstdint>

namespace k64 {

// Label fields hours, minutes, seconds, frames.
using LabelFields = std::array<int64_t, 4>;

// The frame numbers skipped at each minute that is not a tenth one: 2 for a
// nominal 30, 4 for 60 (fps ÷ 30 × 2); 0 when `drop` is off.
int64_t dropFramesPerMinute(int64_t nominalFps, bool drop);

// The count of a label at `nominalFps` frames per second, skipping `dropPerMinute`
// frame numbers at the start of each minute except every tenth. Fields are not
// range-checked (00:00:75:00 counts 75 seconds); TimecodeError past int64.
int64_t labelToCount(const LabelFields &label, int64_t nominalFps, int64_t dropPerMinute);

// The label of a count of zero or more; hours are not wrapped.
LabelFields countToLabel(int64_t count, int64_t nominalFps, int64_t dropPerMinute);

// The count of 24:00:00:00.
int64_t countPerDay(int64_t nominalFps, int64_t dropPerMinute);

} // namespace k64
