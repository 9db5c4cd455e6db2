#pragma once
// The arrow-key step of a timecode field: Left and Right move the cursor over
// the digits (never onto a separator), Up and Down add or subtract one unit of
// the digit left of the cursor, at the field's frame rate.
#include <QString>
#include <optional>

namespace k64 {

enum class NudgeKey { Left, Right, Up, Down };

struct Nudged {
    QString text;  // the field's new text (unchanged for Left and Right)
    int cursor = 0;
};

// Empty when `text` is no timecode at `rate` or the rate is unusable.
std::optional<Nudged> nudgeTimecode(const QString &text, int cursor, NudgeKey key, const QString &rate);

} // namespace k64
