#include "probelabel.h"

#include <algorithm>
#include <limits>

namespace k64 {

QString probeTimecodeLabel(int64_t frame, int64_t fps, bool drop, bool wrap24, QString *why)
{
    auto no = [&](const QString &reason) {
        if (why)
            *why = reason;
        return QString();
    };
    if (fps <= 0)
        return no(QStringLiteral("a timecode rate below one frame per second"));
    if (drop && fps % 30 != 0)
        return no(QStringLiteral("drop-frame timecode at %1 frames per second").arg(fps));
    // The probe counts in a signed 32-bit frame number.
    if (frame < 0 || frame > std::numeric_limits<int32_t>::max())
        return no(QStringLiteral("a negative or out-of-range start frame"));
    if (drop) {
        const int64_t dropFrames = fps / 30 * 2;
        const int64_t per10 = fps / 30 * 17982;
        const int64_t d = frame / per10, m = frame % per10;
        frame += 9 * dropFrames * d + dropFrames * std::max<int64_t>(m - dropFrames, 0) / (per10 / 10);
    }
    const int64_t ff = frame % fps;
    const int64_t ss = frame / fps % 60;
    const int64_t mm = frame / (fps * 60) % 60;
    int64_t hh = frame / (fps * 3600);
    if (wrap24)
        hh %= 24;
    if (hh >= 24)
        return no(QStringLiteral("a timecode past 24 hours"));
    const int width = fps > 10000 ? 5 : fps > 1000 ? 4 : fps > 100 ? 3 : fps > 10 ? 2 : 1;
    return QStringLiteral("%1:%2:%3%4%5")
        .arg(hh, 2, 10, QLatin1Char('0'))
        .arg(mm, 2, 10, QLatin1Char('0'))
        .arg(ss, 2, 10, QLatin1Char('0'))
        .arg(drop ? QLatin1Char(';') : QLatin1Char(':'))
        .arg(ff, width, 10, QLatin1Char('0'));
}

} // namespace k64
