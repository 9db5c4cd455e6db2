#pragma once
// What other programs read as a clip's start and reel, for "--check": the
// independent readings a DIT compares after a change. Each reader that is
// not installed is named as missing rather than counted as agreeing.
#include <QString>
#include <QStringList>
#include <QVector>

namespace k64 {

struct OutsideReading {
    QString reader;  // "ffprobe", "MediaInfo", "exiftool"
    QString where;   // the field as the reader names it
    bool reel = false;
    QString value;
    // The value in the form the clip's own places use ("sample N" for a time
    // reference), so it can be compared with them.
    QString start;
};

struct OutsideReadings {
    QVector<OutsideReading> readings;
    QStringList missing;   // readers not installed
    QStringList problems;  // "reader: why" for readers that failed on the file
};

// Runs every installed reader on `path` (`ffprobe` and `exiftool` as the
// preferences name them). `frameFile` is the file a reader is given for an
// image sequence (its first frame).
OutsideReadings readOutside(const QString &path, const QString &ffprobe, const QString &exiftool);

} // namespace k64
