#pragma once
// What a QuickTime-structured movie states about itself from its header alone:
// the atom tree, the tracks and their handlers, the video durations, the colour
// tags, and the streams as the movie atom describes them. Read once per clip;
// the movie writer reads its atoms afresh under the file's lock, so these are
// what the window, the command line and the own analysis show and decide from.
#include "formats/quicktime/atomtree.h"
#include "formats/quicktime/qtanalysis.h"
#include "formats/quicktime/qtstreams.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <cstdint>
#include <optional>

namespace k64 {

struct MovieFacts {
    AtomDict atomdict;
    // Positions of size-0 mdat headers (atomtree.h).
    QVector<int64_t> fixKestranabug;
    // End of the last top-level atom.
    int64_t lastatomend = 0;
    TrackDict trackdict;
    int64_t trackduraton = 0;
    int64_t vidtimescale = 0;
    int64_t vidduration = 0;
    // Primaries, transfer and matrix codes of the colr atom, and the gama
    // value; empty when the movie has none.
    std::optional<QStringList> colrlist;
    std::optional<QString> gama;
    // Bytes read from the file while building the tree and analysing tracks.
    int64_t headerBytesRead = 0;
    // The streams as the movie atom states them, read with the tree (the
    // file opened and its movie atom read once for the whole analysis).
    std::optional<QtStreamReport> ownStreams;
};

// Reads the header of the movie at `path`: the file is opened and its movie
// atom read once. `backup` (when given) gets the name of the top-level atom
// keeping the movie as it was before a change, "" when none. FormatError/IoError
// naming the file when it lacks what the analysis needs.
MovieFacts readMovieFacts(const QString &path, QString *backup = nullptr);

} // namespace k64
