#pragma once
// Every place in a clip's files where a start timecode or reel name lives, read
// one by one: a change that updates one copy and misses another leaves a clip
// that different programs read differently, so a report that shows only the
// value the analysis chose hides exactly what a DIT needs to see.
//
// Each format contributes its own places here; a reader of another place (MXF
// system items, GOP headers) is one more function adding to the list.
#include <QString>
#include <QStringList>
#include <QVector>

namespace k64 {

struct TimecodePlace {
    enum class Holds { Start, Reel };
    Holds holds = Holds::Start;
    // Where it is, in words a user can look up: "tmcd track 2 (ID 3)",
    // "header material package Timecode Component", "bext TimeReference", "last frame".
    QString where;
    // What it holds as read, in the form the place stores it.
    QString value;
    // The start it stands for, in a form every place of the clip shares (a
    // label at the clip's rate, a sample position, a frame count), so places
    // can be compared; empty when it cannot be compared (a last frame of a
    // sequence whose rate is unknown, a damaged field).
    QString start;
    // Further facts of the place: flags, rate, the track that names it.
    QStringList details;
    // Why the place could not be read; `value` is then empty.
    QString problem;
};

struct ClipPlaces {
    QString kind;                  // "QuickTime", "MXF", "WAV", "DNG", "ARRI", or "" for none
    QVector<TimecodePlace> places;
    QString problem;               // why the file could not be read at all

    // Whether all places of a kind that could be compared hold the same
    // start (reel). True when there are fewer than two.
    bool startsAgree() const;
    bool reelsAgree() const;
};

// Reads the places of the clip at `path` (for an image sequence, any frame of
// it). `rate` is the clip's frame rate text, used to turn frame counts and
// sample positions into comparable starts where a place stores no rate of its
// own. Reads headers only; never throws.
ClipPlaces readTimecodePlaces(const QString &path, const QString &rate);

} // namespace k64
