#pragma once
// What the rest of the program must know about a QuickTime movie beyond its
// tree: a kept backup movie, the handler of every track, the video durations
// and timescales, and the colour and gamma tags of the video track.
#include "formats/quicktime/atomtree.h"

#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

namespace k64 {

// Track atom name (trak, trak1 ...) to its media handler ("vide", "soun",
// "tmcd" ...), in file order. Tracks whose handler cannot be read are absent.
struct TrackDict {
    struct Entry {
        QString track;
        QString handler;
    };
    QVector<Entry> entries;

    int size() const { return entries.size(); }
    bool isEmpty() const { return entries.isEmpty(); }
    bool contains(const QString &track) const;
    QString value(const QString &track) const; // "" when absent
    QStringList keys() const;
    // The track names whose handler is `handler`, in file order.
    QStringList tracksWith(const QString &handler) const;
    auto begin() const { return entries.begin(); }
    auto end() const { return entries.end(); }
};

struct QtTracks {
    QString hasbackup;        // top-level free atom holding an earlier movie, or ""
    TrackDict trackdict;
    int64_t trackduraton = 0; // largest video track-header duration (movie timescale)
    int64_t vidduration = 0;  // media duration of the longest video track
    int64_t vidtimescale = 0; // and its media timescale
    QStringList colrlist = {QStringLiteral("x"), QStringLiteral("x"), QStringLiteral("x")};
    QString gama = QStringLiteral("x");

    bool hasColour() const { return colrlist.value(0) != QLatin1String("x"); }
};

// Analyses the tracks of a parsed movie. The colour scan enters `gama` and
// `colr` children under a video track's stsd in `tree`. FormatError naming the
// file when the movie lacks moov or mvhd, a track with a readable handler lacks
// tkhd, mdhd or stts (video: stsd), or a video sample entry has no readable format.
QtTracks analyseTracks(ByteReader &r, AtomDict &tree);

// The colour and gamma scan over a video track's stsd, at each of the four
// byte alignments until a colour atom of kind "nclc" is met. Fills `out` and
// enters `gama` (12 bytes) and `colr` (18 bytes) children under stsd.
void scanColour(ByteReader &r, Atom &stsd, QtTracks &out);

} // namespace k64
