#pragma once
// A movie atom held in memory as nodes that compute their own size when they
// are written out, so a change can drop, add and grow atoms anywhere in the
// movie without patching sizes by hand. Atoms it does not descend into pass
// through byte for byte.
#include "common/error.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

namespace k64 {

struct Box {
    QByteArray type;            // the 4-byte type
    bool container = false;     // children were read (else `data` holds the body)
    QByteArray head;            // a container's bytes before its children (a full box's version and flags)
    QByteArray data;            // a leaf's body, after its header
    QByteArray tail;            // bytes after a container's last child that form no atom (a udta's terminator)
    std::vector<Box> children;

    Box *child(const QByteArray &t);
    const Box *child(const QByteArray &t) const;
    // A descendant by a path of types, "mdia/minf/stbl".
    Box *find(const QByteArray &path);
    const Box *find(const QByteArray &path) const;
    // Every direct child of type `t`, in order.
    std::vector<Box *> all(const QByteArray &t);

    int64_t size() const;
    QByteArray bytes() const;

    static Box leaf(const QByteArray &type, const QByteArray &data);
};

// Where the fields of a movie (mvhd), track (tkhd) or media (mdhd) header
// lie in the box's body; version 1 headers carry 64-bit times and durations.
struct HeaderFields {
    int version = 0;
    int timescale = -1;   // mvhd, mdhd
    int duration = 0;
    int durationBytes = 4;
    int trackId = -1;     // tkhd
    int nextTrackId = -1; // mvhd
};
// FormatError naming `file` when the body is too short for its fields.
HeaderFields headerFields(const Box &header, const QString &file);
uint64_t readField(const QByteArray &body, int pos, int bytes);
void writeField(QByteArray &body, int pos, int bytes, uint64_t value);

// Reads the atom that `bytes` holds exactly. It descends into the movie's
// structural atoms (moov, trak, mdia, minf, stbl, edts, tref, udta, meta, ilst
// and its items); one whose children do not add up is kept as a leaf.
// FormatError naming `file` when the outer atom itself does not fit.
Box parseBox(const QByteArray &bytes, const QString &file);

} // namespace k64
