#pragma once
// Readings of a movie that do not go through the code under test: its
// top-level atoms read directly, and what ffprobe and ffmpeg make of it.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace k64::test {

// A top-level atom: type, position, size.
struct TopAtom {
    QByteArray type;
    int64_t position = 0;
    int64_t size = 0;
};
// The top-level atoms of a file, read directly.
QVector<TopAtom> topLevelAtoms(const QString &path);

// ffprobe's JSON of streams and format (empty object on failure).
QByteArray probeJson(const QString &path);
// ffmpeg's framemd5 of one kind of stream ("v" or "a"); the lines without
// comments, so the listing compares across containers of the same streams.
QByteArray frameMd5(const QString &path, const QString &stream);

} // namespace k64::test
