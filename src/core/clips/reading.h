#pragma once
// What reading a clip's file gives, before any record holds it: the typed
// ClipInfo, what the table shows beside it (channels, the range of seconds the
// clip covers), and whether our own readers could decide everything. A reading
// they cannot finish says why (`deferral`); ffprobe then finishes it on the
// clip record, asynchronously, filling the same ClipInfo (Mediaparser::ffprobe).
#include "clips/clipinfo.h"
#include "prefs/prefs.h"

#include <QString>
#include <QVector>
#include <optional>

namespace k64 {

class UserInterface;

struct Reading {
    ClipInfo info;
    // Sound channels in all.
    int channels = 0;
    // The seconds the clip covers, [start, end]; empty until known. `BUrange`
    // is the copy a change may move back to; a reading that leaves it empty
    // leaves the record's as it was.
    QVector<double> range;
    QVector<double> BUrange;
    // End of the last top-level atom of a movie; 0 for other kinds.
    int64_t lastatomend = 0;
    // The time of day of the recording where the media states one (the
    // creation time the table shows, before any time-zone shift).
    std::optional<QString> creationtime;
    // Bytes of a WAV file's headers read.
    int64_t bytesRead = 0;
    // Why our own readers could not decide what the streams are; empty when
    // they did or the kind needs no analysis. ffprobe decides then.
    std::optional<QString> deferral;

    bool complete() const { return !deferral.has_value(); }
};

// The file system's dates and times of day of `path` into `info`. IoError
// naming the file when it does not exist.
void readFileDates(const QString &path, ClipInfo &info);

// The extension of `path` as a clip record keeps it: lower case with its dot,
// "" when the name has none (a leading dot is no extension).
QString clipExtension(const QString &path);

// Fills `r` from a probe document (ffprobe's JSON, or the same form made by
// our own readers): start, rate, length, reel, recorded creation time, the
// streams, channels and range. The start and rate read so far are kept also
// when a missing part ends the reading: FormatError naming `path`. Where the
// document names no start and exiftool is present, its recorded creation time
// is asked for (`ui`); a timed-metadata start is read at the project rate.
void readProbeDocument(const Json &document, const QString &path, UserInterface &ui, Reading &r);

// The document ffprobe prints, with the members readProbeDocument reads.
Json probeDocument(const QString &duration, const QtTags &formatTags, const QVector<QtStream> &streams);

// The frame-rate text of an "N/D" rate ("24000/1001" gives "23.976"); false
// when it is not one.
bool frameRateText(const QString &rFrameRate, QString &out);

// The recorded creation time of day ("HH:MM:SS:00") exiftool reads from the
// file at `path`; nothing when exiftool is absent, fails or states none.
std::optional<QString> exiftoolCreationTime(const QString &path, UserInterface &ui);

} // namespace k64
