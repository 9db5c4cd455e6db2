#pragma once
// The timecode tracks a movie already holds, read from the movie atom: which
// video track names each, the rate its sample entry states, where its sample
// and its reel name lie. A movie with a timecode track per video track (two
// cameras' angles, a proxy beside the original) keeps them all: each takes a
// new start at its own rate, and where the new values fit the bytes already
// there, they are written over them, so a change costs the same whatever the
// movie's length.
#include "common/reason.h"
#include "formats/quicktime/atomtree.h"
#include "formats/quicktime/tmcdtrack.h"

#include <QStringList>
#include <QVector>
#include <optional>

namespace k64 {

struct TimecodeTrackEntry {
    QString key;           // the track's atom name in the tree: trak, trak1 ...
    int index = 0;         // its place among the movie's tracks, from 1
    uint32_t id = 0;       // its track ID
    QStringList namedBy;   // "track 1" ...: the tracks whose tref/tmcd names it
    // The sample entry's fields.
    uint32_t flags = 0, timescale = 0, frameDuration = 0;
    int framesPerSecond = 0;
    int64_t entryPos = -1; // the tmcd sample entry's size field
    // Its one 4-byte sample, when it has exactly one inside a media atom.
    std::optional<int64_t> samplePos;
    uint32_t sample = 0;
    int samples = 0;       // how many samples its tables state
    // The reel name's `name` atom in the entry, when it has one.
    int64_t namePos = -1;  // its size field
    int64_t nameSize = 0;  // its whole size
    int nameLength = 0;    // the text length its field states
    // Why the track cannot be read as above (no tmcd entry, a damaged table).
    Reason problem;

    bool dropFrame() const { return flags & 0x1; }
    // As the command line's places name it: "tmcd track 3 (ID 3)".
    QString where() const;
};

// Every track whose handler is "tmcd", in file order. Never throws for a
// damaged track: its `problem` says what could not be read.
QVector<TimecodeTrackEntry> readTimecodeTracks(ByteReader &r, const AtomDict &tree);

// The rate the track's entry states; Error naming `file` and the track when it
// states none or cannot be read.
TimecodeRate trackRate(const TimecodeTrackEntry &t, const QString &file);

// The new start of each track at its own rate (startAtRate); the lines that
// say where a label had to be converted go to `notes`.
QVector<StartTimecode> trackStarts(const QVector<TimecodeTrackEntry> &tracks, const StartTimecode &start, const QString &file,
                                   QStringList &notes);

// A reel name atom's body after its size and type: the text's length, the
// language (0), the text.
QByteArray reelNameBody(const QByteArray &utf8);

} // namespace k64
