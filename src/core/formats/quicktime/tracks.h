#pragma once
// Which tracks of a QuickTime movie stay enabled after a change, from the
// track flags the user set (preference `patchlist`: element 0 the video, element
// n the n-th sound track).
#include "formats/quicktime/qtanalysis.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace k64 {

struct EnabledTracks {
    QStringList enabled; // track keys in track order (the "list" form)
    QString source;      // " V A A TC": what the movie holds
    QString target;      // " V A TC": what it will hold, always ending in " TC"

    // The "str" form: the two summaries, each without its leading space, on two lines.
    QString str() const { return source.mid(1) + QLatin1Char('\n') + target.mid(1); }
};

// Timecode tracks are never listed: the change makes a new one. Sound tracks
// past the last flag (the 17th and later) stay enabled, since nobody could
// have deselected them.
EnabledTracks getEnabledTracks(const TrackDict &trackdict, const QVector<bool> &patchlist);

} // namespace k64
