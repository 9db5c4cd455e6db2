/*
 * Moves the cursor of an "HH:MM:SS:FF" field or steps its value by the unit of the digit left of
 * the cursor. The text is parsed at the rate before any key is handled, so a field that is no
 * timecode gives an empty result even for Left and Right. Up and Down turn a step label from
 * stepAt into a Timecode and add or subtract it. Carries, borrows, drop-frame numbering and the
 * 24-hour wrap then come from Timecode arithmetic and toString.
 */
#include "nudge.h"

#include "timecode/timecode.h"

#include <algorithm>

namespace k64 {

namespace {

// The cursor positions just right of a colon in "HH:MM:SS:FF". The cursor is kept off them.
bool afterSeparator(int p) { return p == 3 || p == 6 || p == 9; }

// The unit of the digit just left of cursor position p in "HH:MM:SS:FF".
QString stepAt(int p)
{
    switch (p) {
    case 0:
    case 1:
        return QStringLiteral("10:00:00:00");
    case 2:
        return QStringLiteral("01:00:00:00");
    case 4:
        return QStringLiteral("00:10:00:00");
    case 5:
        return QStringLiteral("00:01:00:00");
    case 7:
        return QStringLiteral("00:00:10:00");
    case 8:
        return QStringLiteral("00:00:01:00");
    case 10:
        return QStringLiteral("00:00:00:10");
    default:
        return QStringLiteral("00:00:00:01");
    }
}

} // namespace

std::optional<Nudged> nudgeTimecode(const QString &text, int cursor, NudgeKey key, const QString &rate)
{
    try {
        const Timecode value = Timecode::fromLabel(rate, text);
        // 11 is the position after the last frame digit.
        int p = std::clamp(cursor, 0, 11);
        Nudged out{text, p};
        switch (key) {
        case NudgeKey::Left:
            // Left never goes below 1 from 2 or more. From 4 it steps to 3 and then skips the
            // colon to 2.
            if (p > 1)
                --p;
            if (afterSeparator(p))
                --p;
            out.cursor = p;
            return out;
        case NudgeKey::Right:
            if (p < 11)
                ++p;
            if (afterSeparator(p))
                ++p;
            out.cursor = p;
            return out;
        case NudgeKey::Up:
        case NudgeKey::Down: {
            // A cursor just after a colon steps the digit to its right. At 3, Up moves to 4 and
            // adds "00:10:00:00".
            if (afterSeparator(p))
                ++p;
            const Timecode step = Timecode::fromLabel(rate, stepAt(p));
            // Going below zero wraps through the label's 24-hour wrap: Down at 11 on "00:00:00:00"
            // at 25 fps gives "23:59:59:24".
            out.text = (key == NudgeKey::Up ? value + step : value - step).toString();
            out.cursor = p;
            return out;
        }
        }
    } catch (const TimecodeError &) {
    }
    // Reached only through a TimecodeError from the text, the rate, the step or the arithmetic.
    return std::nullopt;
}

} // namespace k64
