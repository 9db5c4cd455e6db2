#pragma once
// What a clip is, as its file states it: the readers fill it, the table, the
// sidecar and the command line's report show it. A value the file does not
// state is empty; the texts the user sees for it ("NA", "-1") are made where
// they are shown, never stored here.
#include "formats/mxf/mxftimecode.h"
#include "formats/quicktime/moviefacts.h"
#include "formats/sequence/imagesequence.h"
#include "formats/wav/wavfile.h"
#include "timecode/timecode.h"

#include <QPair>
#include <QString>
#include <QVector>
#include <optional>

namespace k64 {

// The streams as the analysis found them, by our own reader or by ffprobe:
// what the table shows of the tracks, and the video stream's format.
struct StreamFacts {
    QVector<QPair<QString, int>> tracklist; // ("0:" + stream index, channels; 0 for video)
    // The timecode of a timed-metadata track, where one names it.
    std::optional<QString> Timed_Metadata_TC;
    QString colorsampling = QStringLiteral("unknown");
    QString codec = QStringLiteral("unknown");
    QString interlace = QStringLiteral("progressive");
    QString vidbitrate = QStringLiteral("unknown");
    QString res = QStringLiteral("unknown");
};

struct ClipInfo {
    // The start timecode, at the rate it was read at. A label that is no
    // timecode's own label at that rate (a drop-frame label on a clip read as
    // non-drop, a start found without any rate, a sidecar's text) is kept as it
    // came in `startText`, so the table shows what the file says.
    std::optional<Timecode> start;
    std::optional<QString> startText;
    // The clip's frame rate as a frame-rate text ("25", "29.97d", "24000/1001"):
    // the text keeps the drop-frame mark and the exact ratio a rate stated as a
    // fraction loses. Generation sets a forced or project rate here. Empty when
    // the reading found no video rate (or none has been read yet).
    std::optional<QString> rate;
    // The reading looked for the rate: an empty `rate` then means the file
    // states none, not that it has not been read yet.
    bool rateSought = false;
    // Seconds.
    std::optional<double> length;
    std::optional<QString> reel;
    // Name of the top-level atom holding the movie as it was before a change
    // ("free", "free1" ...); empty when the movie keeps no backup.
    std::optional<QString> backup;
    // Dates "YYYY-MM-DD" and times of day "HH:MM:SS:00" of the file (or as
    // recorded in the media), before any time-zone shift.
    QString modDate, modTime;
    QString creationDate, creationTime;

    // What one format states beyond the above: the facts its driver plans a
    // change from (clips/kinddriver.h) and the window shows. Each is set by
    // its format's reading (KindDriver::read) and empty for every other kind.
    // A movie's writer reads its atoms afresh under the file's lock: its facts
    // are what the table and the own analysis read.
    std::optional<MovieFacts> movie;
    std::optional<MxfFacts> mxf;
    std::optional<WavFacts> wav;
    std::optional<SequenceFacts> sequence;
    // Set once an analysis of the streams ran (movies, MXF, files read by ffprobe).
    std::optional<StreamFacts> streams;

    bool hasStart() const { return start.has_value() || startText.has_value(); }
    // The start as read: the kept text, else the timecode's label; empty when none.
    std::optional<QString> startLabel() const
    {
        if (startText)
            return startText;
        if (start)
            return start->toString();
        return std::nullopt;
    }
    // A start read as a label: kept as a timecode where `label` is that
    // timecode's own label at `rateText`, else as the text.
    void setStartLabel(const QString &rateText, const QString &label)
    {
        clearStart();
        try {
            Timecode tc = Timecode::fromLabel(rateText, label);
            if (tc.toString() == label) {
                start = tc;
                return;
            }
        } catch (const TimecodeError &) {
            // Not a timecode at this rate: shown as it came, refused when used.
        }
        startText = label;
    }
    void setStart(const Timecode &tc)
    {
        clearStart();
        start = tc;
    }
    void clearStart()
    {
        start.reset();
        startText.reset();
    }
};

} // namespace k64
