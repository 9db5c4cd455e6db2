#include "wavechange.h"

#include "timecode/timecode.h"

namespace k64 {

void changeWaveTc(Waveparser &clip)
{
    if (clip.newsam != -1 || clip.newTC.isEmpty()) {
        clip.setsam();
        return;
    }
    const QString rate = clip.fps == QLatin1String("0") ? QStringLiteral("25") : clip.fps;
    int64_t position = 0;
    try {
        position = Timecode::fromLabel(rate, clip.newTC, clip.samrate).sam();
    } catch (const TimecodeError &e) {
        throw Error(clip.newpath, QStringLiteral("the timecode \"%1\" at %2 frames per second gives no time reference: %3")
                                      .arg(clip.newTC, rate, e.message()));
    }
    clip.newsam = position;
    try {
        clip.setsam();
    } catch (...) {
        clip.newsam = -1;
        throw;
    }
    clip.newsam = -1;
}

} // namespace k64
