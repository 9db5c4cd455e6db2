#pragma once
// The start timecode of an MXF clip: where its copies lie in the file, and the
// in-place change of all of them. The file keeps its length; nothing but the
// listed bytes is ever written.
#include "io/bytes.h"
#include "io/safewrite.h"

#include <QString>
#include <QVector>
#include <cstdint>
#include <optional>

namespace k64 {

struct MxfPositions {
    QVector<int64_t> mxftcpos;   // each the first byte of an 8-byte big-endian Start Timecode
    QVector<int64_t> mxfdroppos; // each a 1-byte Drop Frame flag
    // The first header component's rounded timecode base (0: none given), its
    // Drop Frame flag and its start: the rate of a clip without video.
    int base = 0;
    bool dropFrame = false;
    uint64_t start = 0;
};
// What an MXF file states: the places of its start timecodes and the first
// component's base, flag and start, that its change is planned from; and where
// its reel and package names lie. Those are never located (a change never
// writes them), so they keep "none" (-1, empty).
struct MxfFacts : MxfPositions {
    MxfFacts() = default;
    MxfFacts(const MxfPositions &p) : MxfPositions(p) {}
    int64_t reelnamepos = -1;
    int64_t packagenamepos = -1;
    std::optional<QString> packagename;
};

// The positions to change: every Timecode Component of the header metadata,
// then every one of the footer's metadata (its copy of the header's, found by
// its own sets, whatever start each holds), start values and Drop Frame flags
// alike. FormatError/IoError naming the file when it cannot be read as MXF.
MxfPositions readMxfPositions(const QString &path);
MxfPositions readMxfPositions(ByteSource &src);

// The rate the new start is counted in: the project rate unless it is "0"
// (same as the source), else the clip's own rate, else (a clip without video,
// whose probe finds no rate) the rate of the timecode component's rounded base.
QString mxfFrameRate(const QString &colorsystem, const QString &fps, const MxfPositions &positions = {});
// The frame-rate text of a rounded timecode base and Drop Frame flag ("" for no base).
QString mxfBaseRate(int base, bool dropFrame);

// The frame count of the start `label` at `rate`. Error naming `path` when
// the label cannot be counted at that rate or is negative.
int64_t mxfStartFrames(const QString &path, const QString &label, const QString &rate);

// Whether the timecodes of the essence (system items, MPEG-2 GOP headers)
// follow a change of the start (formats/mxf/mxfessence.h).
enum class MxfEssenceTc { Leave, Follow };

// Writes `startFrames` as the frame count at every start position and
// `dropFrame` at every flag position of the file at `path`, all or nothing.
// With MxfEssenceTc::Follow every essence timecode moves by as many frames as
// the start, in the same change. The positions are checked against a fresh
// reading of that file first, so a file that changed since it was read is
// refused rather than damaged; so is a file whose essence cannot be walked
// safely. Error naming the file when the file is unusable.
void writeMxfTimecode(const QString &path, const MxfPositions &positions, int64_t startFrames, bool dropFrame,
                      MxfEssenceTc essence = MxfEssenceTc::Leave);
// The same change planned and checked but not written: nothing to write (an
// empty transaction) when there are no positions.
FileTransaction planMxfTimecode(const QString &path, const MxfPositions &positions, int64_t startFrames, bool dropFrame,
                                MxfEssenceTc essence = MxfEssenceTc::Leave);

} // namespace k64
