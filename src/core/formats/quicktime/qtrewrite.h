#pragma once
// The in-place change of a QuickTime-structured movie: a new timecode track
// (from a template movie made by ffmpeg) in a new movie atom written after the
// media, the old movie atom kept as a `free` backup, track flags, speed and
// colour. Nothing of the media is read or moved.
#include "formats/quicktime/atomtree.h"
#include "formats/quicktime/qtanalysis.h"
#include "formats/quicktime/speedcolour.h"
#include "io/safewrite.h"

#include <QStringList>
#include <QVector>
#include <functional>
#include <optional>

namespace k64 {

// A movie's tree with what the track analysis found in it.
struct QtMovie {
    ParsedMovie parsed;
    QtTracks tracks;
    const AtomDict &tree() const { return parsed.atomdict; }
};
QtMovie readQtMovie(ByteSource &src);

// The movie that carries the wanted timecode track, made on demand once the
// clip has been read: its path ("" when none was made) and why it may be
// unusable.
struct TemplateFile {
    QString path;
    QString diagnostic;
};

// Everything a change of one movie needs, decided before the file is touched.
struct MovieRewrite {
    QString path;                  // the movie to change
    QString newTC;                 // the label, for messages
    int64_t frameNumber = 0;       // the timecode sample
    QVector<bool> patchlist;       // element 0 the video, element n the n-th sound track
    bool removeDeselected = false; // drop deselected tracks rather than disable them
    QStringList colour;            // primaries, transfer function, matrix choices
    std::optional<SpeedPlan> speed;
    std::function<TemplateFile()> makeTemplate;
};

// Changes the movie as one all-or-nothing write: a new movie atom with the
// template's timecode track after the media, the old one kept as a `free`
// backup, track flags, colour and speed. The file's tree is read again here, so
// the positions written are never stale. Throws Error naming the file and the
// reason; the file is then exactly as before.
void rewriteMovie(const MovieRewrite &change, const Notice &notice);

} // namespace k64
