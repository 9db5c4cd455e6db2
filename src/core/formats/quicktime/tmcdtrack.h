#pragma once
// Our own timecode track: the rate, the drop-frame flag and the frame number
// of a new start timecode decided together, and the complete `tmcd` track that
// carries them, laid out as ffmpeg and QuickTime write it, so every reader
// finds the same timecode.
#include "common/error.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace k64 {

// The rate a timecode counts at.
struct TimecodeRate {
    QString text;              // the frame-rate text it was read from, "29.97d", "25", "24000/1001" ...
    uint32_t num = 0;          // frames per second as the fraction num/den
    uint32_t den = 1;
    int framesPerSecond = 0;   // the nominal whole rate a label counts with (30 for 29.97)
    bool dropFrame = false;    // only at 29.97 and 59.94
};

// The highest rate a timecode track is written for; a higher rate read from a
// movie comes from a damaged sample table.
constexpr int kMaxTimecodeRate = 240;

// Reads a frame-rate text ("23.976", "29.97d", "25", "24000/1001", "12.5").
// Error naming `file` when it is no rate, its nominal rate is below 1 or above
// 240 fps, or it asks for drop-frame at a rate that has none.
TimecodeRate timecodeRate(const QString &rateText, const QString &file);

// A start timecode as the track stores it.
struct StartTimecode {
    TimecodeRate rate;
    uint32_t frameNumber = 0; // frames since 00:00:00:00 at the rate
    QString label;            // as readers show it: ";" before the frames when drop-frame
    // One line for the user when the typed separator asked for the other kind
    // of counting than the rate has ("10:00:00;00" at 25); empty otherwise.
    QString note;
};

// The label typed, read at the rate: the digits are the label at that rate
// whatever separator was typed, and drop-frame follows the rate. Error naming
// `file` and the label when it is not a timecode, a field is out of range at
// the rate (hours 24 or more, minutes or seconds 60 or more, frames at or
// above the rate) or it names a frame that drop-frame skips.
StartTimecode startTimecode(const QString &rateText, const QString &typed, const QString &file);

// The rate a timecode track's sample entry states: `timescale` units a
// second, one frame every `frameDuration` of them, labels counting
// `framesPerSecond` frames a second, drop-frame when `dropFrame`. Error naming
// `file` when it states no rate a timecode can count at, or a frame count a
// second that is not its rate's (readers would label its samples otherwise).
TimecodeRate entryRate(uint32_t timescale, uint32_t frameDuration, int framesPerSecond, bool dropFrame, const QString &file);

// Whether two rates count the same labels from the same frame numbers.
bool sameCounting(const TimecodeRate &a, const TimecodeRate &b);

// `start` as a track counting at `rate` holds it: the same hours, minutes and
// seconds; the frames scaled to the rate's count when it counts another number
// a second (10:00:00:28 at 29.97 is 10:00:00:23 at 25: the frame that shows at
// that instant), moved to the minute's first frame when drop-frame skips the
// label, and the separator the rate demands. `note` names `where` and both
// labels when the label written is not start.label; empty otherwise.
StartTimecode startAtRate(const StartTimecode &start, const TimecodeRate &rate, const QString &file, const QString &where);

// The media timescale of the track: `preferred` (the video's, so the track
// counts in the same units) when one frame lasts a whole number of its units,
// else a timescale of the rate's own (30000 for 29.97, 25000 for 25).
uint32_t timecodeTimescale(const TimecodeRate &rate, uint32_t preferred);

struct TimecodeTrackFields {
    StartTimecode start;
    uint32_t trackId = 0;
    uint32_t timescale = 0;      // media and sample-entry timescale (timecodeTimescale)
    uint64_t mediaDuration = 0;  // in `timescale`: the one sample spans the movie
    uint64_t trackDuration = 0;  // in the movie timescale
    QString reel;                // "" writes no reel name
    uint64_t sampleOffset = 0;   // file offset of the 4-byte frame number
};

// The whole `trak` atom: tkhd, edts/elst, mdia (mdhd, hdlr, minf with gmhd,
// hdlr, dinf and stbl with the `tmcd` sample entry, stts, stsc, stsz and stco,
// or co64 when the sample lies beyond 4 GiB). Error naming `file` when a value
// does not fit its field.
QByteArray timecodeTrack(const TimecodeTrackFields &fields, const QString &file);

// The body of a timecode track's `stsd` (version, flags, count and its one
// `tmcd` entry) with the reel name `reel`, first after the entry's fixed
// fields where readers look for it; every other field, atom and trailing zero
// byte of the entry as it was. Error naming `file` when the entry is not one
// this can rewrite (several entries, bytes after the fixed fields that are no atoms).
QByteArray timecodeEntryWithReel(const QByteArray &stsdBody, const QString &reel, const QString &file);

// The sample: the frame number, big-endian.
QByteArray timecodeSample(uint32_t frameNumber);

} // namespace k64
