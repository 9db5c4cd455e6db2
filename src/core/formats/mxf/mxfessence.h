#pragma once
// The timecodes an MXF file carries in its essence, beside the start timecode
// of its metadata: the time stamp of every system item (SDTI-CP and Generic
// Container system elements) and the time code of every MPEG-2 GOP header in
// picture essence. Readers and editing systems that take the essence's
// timecode see these, so a start-timecode change moves them by the same
// number of frames, in place, each keeping its size and its flag bits.
//
// Only the KLV headers of the file, the system items and the MPEG-2 picture
// elements are read; sound and data essence never is. Frame-wrapped pictures
// are read only as far as their first slice.
#include "io/bytes.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <cstdint>

namespace k64 {

enum class MxfEssenceKind { SystemItem, GopHeader };

struct MxfEssenceCode {
    MxfEssenceKind kind = MxfEssenceKind::SystemItem;
    int64_t pos = 0;    // file offset of the code's 4 bytes
    QByteArray bytes;   // those bytes as stored
    bool dropFrame = false;
    int64_t frames = 0; // the frame count the code stands for, at the file's timecode base
};

struct MxfEssenceTimecodes {
    int base = 0;                   // the rounded rate the codes count in
    QVector<MxfEssenceCode> codes;  // in file order
};

// Every essence timecode of the file, walked from its header partition pack at
// `headerpos`, counted at `base` (the rounded base of
// its timecode track). FormatError naming the file for what cannot be walked
// safely: a KLV running past the end or with a length of more than 8 bytes, a
// system item too short for its time stamp, a GOP start code split between two
// packets or cut by the end of one, a code that is no valid timecode, a system
// item whose own rate is not `base`.
MxfEssenceTimecodes readMxfEssenceTimecodes(ByteSource &src, int64_t headerpos, int base);
// The same for the file at `path`, the base and start taken from its own
// header metadata; with no timecode track in the header, no codes.
MxfEssenceTimecodes readMxfEssenceTimecodes(const QString &path);

// The label of a code's frame count at `base` ("01:00:00;00" when drop-frame).
QString mxfEssenceLabel(int base, bool dropFrame, int64_t frames);

// Where the essence does not run on from the header's start `headerStart`
// (frames at the codes' base): a first code that differs, and each system item
// that does not follow the one before it. One line each, naming the offset
// and both labels; empty when all agree.
QStringList mxfEssenceDisagreements(const MxfEssenceTimecodes &codes, int64_t headerStart, bool headerDrop);

struct MxfEssencePatch {
    int64_t pos = 0;
    QByteArray bytes;
};

// The new bytes of every code: its frame count moved by `offset` frames,
// wrapped at 24 hours and counted drop-frame when `dropFrame` (at a base of
// 30 or 60); every flag and reserved bit kept. Codes that stay the same are
// left out.
QVector<MxfEssencePatch> planMxfEssence(const MxfEssenceTimecodes &codes, int64_t offset, bool dropFrame);

} // namespace k64
