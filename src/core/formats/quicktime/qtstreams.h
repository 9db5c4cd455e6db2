#pragma once
// The streams of a QuickTime-structured movie as a stream probe reports them,
// read from the movie atom alone: each track's kind, frame rate, channel count
// and the tags the clip record uses (creation time, timecode, reel name), and
// the movie's duration. Where a probe could report something this reading
// cannot be sure of (a variable frame rate, a sample entry it does not know, a
// damaged table, movie-level metadata naming a title or a timecode), it does
// not guess: it defers and says why, and the caller asks the probe instead.
#include "formats/quicktime/atomtree.h"

#include <QPair>
#include <QString>
#include <QVector>

namespace k64 {

using QtTags = QVector<QPair<QString, QString>>;

struct QtStream {
    int index = 0;          // the track's place among the movie's tracks
    QString type;           // "video", "audio" or "data"
    QString codecTag;       // the sample entry's format, e.g. "avc1", "sowt", "tmcd"
    QString rFrameRate;     // video: timescale/sample duration reduced, "N/D"
    int channels = 0;       // audio
    int width = 0, height = 0; // video, as the sample entry states them
    QtTags tags;            // "creation_time", "timecode", "reel_name", in that order
};

struct QtStreamReport {
    // Why the movie atom alone cannot give what a probe gives; empty when it can.
    QString deferral;
    // The movie's duration in seconds with six decimals ("0.301000").
    QString duration;
    QtTags formatTags;      // "timecode" of a timecode track no video track names
    QVector<QtStream> streams;

    bool decided() const { return deferral.isEmpty(); }
};

// Reads the streams of the movie whose tree is `tree`. Never throws for a
// damaged file: a part that cannot be read is a deferral naming it.
QtStreamReport readQtStreams(ByteReader &r, const AtomDict &tree);

// The label a probe prints for a timecode sample `value` of a track whose
// sample entry states `flags`, `timescale`, `frameDuration` and `framesPerSecond`;
// empty with `why` set when it would print none or one this reading cannot
// vouch for.
QString timecodeSampleLabel(uint32_t value, uint32_t flags, uint32_t timescale, uint32_t frameDuration,
                            int framesPerSecond, QString *why);

} // namespace k64
