#pragma once
// The streams of an MXF file as a stream probe reports them, read from the
// header partition's metadata alone: the material package's tracks with their
// edit rate, duration and kind, the sound tracks' channel counts from their
// descriptors, and the start timecode (with its drop-frame flag) of the
// material package's timecode track. Where the metadata holds something this
// reading does not follow (a tape or import package that would name a reel,
// data tracks, several clips on a track, an edit rate the picture descriptor
// contradicts, a damaged set), it defers and says why.
#include "io/bytes.h"

#include <QPair>
#include <QString>
#include <QVector>

namespace k64 {

struct MxfStream {
    int index = 0;
    QString type;         // "video" or "audio"
    QString rFrameRate;   // video: the edit rate "N/D"
    int channels = 0;     // audio
    int width = 0, height = 0;
};

struct MxfStreamReport {
    QString deferral;     // why the metadata alone cannot decide; empty when it can
    QString duration;     // seconds with six decimals, as a probe prints it
    QString timecode;     // the material package's start timecode label; empty when none
    QVector<MxfStream> streams;

    bool decided() const { return deferral.isEmpty(); }
};

// Never throws for a damaged file: what cannot be read is a deferral naming it.
MxfStreamReport readMxfStreams(ByteSource &src);
MxfStreamReport readMxfStreams(const QString &path);

} // namespace k64
