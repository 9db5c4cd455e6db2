/*
 * Walks the track dictionary in order, adding " V", " A" or " TC" to source for each video, sound
 * and timecode track, and copying video and sound tracks into target and enabled when their
 * patchlist flag is true or missing.
 */
#include "tracks.h"


namespace k64 {

EnabledTracks getEnabledTracks(const TrackDict &trackdict, const QVector<bool> &patchlist)
{
    EnabledTracks out;
    // Sound tracks count from 1 because element 0 of patchlist is the video flag. For example, the
    // third sound track reads element 3, while every video track reads element 0.
    int sound = 1;
    for (const TrackDict::Entry &e : trackdict) {
        if (e.handler == QLatin1String("vide")) {
            out.source += QStringLiteral(" V");
            if (patchlist.value(0, true)) {
                out.target += QStringLiteral(" V");
                out.enabled << e.track;
            }
        } else if (e.handler == QLatin1String("soun")) {
            out.source += QStringLiteral(" A");
            if (patchlist.value(sound, true)) {
                out.target += QStringLiteral(" A");
                out.enabled << e.track;
            }
            ++sound;
        } else if (e.handler == QLatin1String("tmcd")) {
            out.source += QStringLiteral(" TC");
        }
    }
    // The timecode mark is added once, at the end, whatever timecode tracks the movie held.
    out.target += QStringLiteral(" TC");
    return out;
}

} // namespace k64
