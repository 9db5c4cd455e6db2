/*
 * Builds the label that ffprobe prints for a start frame: hours, minutes and seconds in two
 * digits, ';' or ':', then the frame field. The drop-frame counting is shared with the readers.
 * Each rejected input returns an empty string through `no`, which also fills the reason.
 */
#include "probelabel.h"

#include "timecode/dropframe.h"

#include <limits>

namespace k64 {

QString probeTimecodeLabel(int64_t frame, int64_t fps, bool drop, bool wrap24, QString *why)
{
    // `why` may be null. Callers tell a failure by the empty result.
    auto no = [&](const QString &reason) {
        if (why)
            *why = reason;
        return QString();
    };
    if (fps <= 0)
        return no(QStringLiteral("a timecode rate below one frame per second"));
    // Drop-frame is accepted only at 30, 60, 90 and so on. 25 with drop is refused.
    if (drop && fps % 30 != 0)
        return no(QStringLiteral("drop-frame timecode at %1 frames per second").arg(fps));
    // The probe counts in a signed 32-bit frame number.
    if (frame < 0 || frame > std::numeric_limits<int32_t>::max())
        return no(QStringLiteral("a negative or out-of-range start frame"));
    const LabelFields l = countToLabel(frame, fps, dropFramesPerMinute(fps, drop));
    const int64_t ff = l[3], ss = l[2], mm = l[1];
    int64_t hh = l[0];
    // With wrap24, 25 hours becomes 01. The check below then only refuses unwrapped labels.
    if (wrap24)
        hh %= 24;
    if (hh >= 24)
        return no(QStringLiteral("a timecode past 24 hours"));
    // The frame field gets as many digits as the largest frame number fps − 1. At 25 fps that is 2
    // digits, and at 1000 it is 3 (000 to 999).
    const int width = fps > 10000 ? 5 : fps > 1000 ? 4 : fps > 100 ? 3 : fps > 10 ? 2 : 1;
    return QStringLiteral("%1:%2:%3%4%5")
        .arg(hh, 2, 10, QLatin1Char('0'))
        .arg(mm, 2, 10, QLatin1Char('0'))
        .arg(ss, 2, 10, QLatin1Char('0'))
        .arg(drop ? QLatin1Char(';') : QLatin1Char(':'))
        .arg(ff, width, 10, QLatin1Char('0'));
}

} // namespace k64
