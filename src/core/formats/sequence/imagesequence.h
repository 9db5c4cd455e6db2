#pragma once
// DNG and ARRI image sequences: a folder of single-frame files is one clip.
// Reading looks at the first frame only; writing gives every frame, in name
// order, the start timecode plus its index, the reel name and (DNG) a frame
// rate, and moves the WAV files of the folder along: every frame and sound
// file is read and checked first, then all of them change as one.
#include "common/fraction.h"
#include "io/bytes.h"
#include "io/safewrite.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>
#include <optional>

namespace k64 {

// DNG tags used (TIFF tag numbers).
inline constexpr uint16_t kTagTimeCodes = 0xC763;
inline constexpr uint16_t kTagFrameRate = 0xC764;
inline constexpr uint16_t kTagReelName = 0xC789;
inline constexpr uint16_t kTagDateTimeDigitized = 0x9004;
inline constexpr int kDngReelBytes = 27;

// ARRI frame header (offsets from the start of the frame, little-endian).
inline constexpr int64_t kArriProjectRate = 420;
inline constexpr int64_t kArriTimecode = 424;
inline constexpr int64_t kArriTimeBase = 432;
inline constexpr int64_t kArriReel = 1272;
inline constexpr int kArriReelBytes = 8;
inline constexpr int64_t kArriHeaderEnd = kArriReel + kArriReelBytes;
inline constexpr int64_t kArriHeaderSize = 8;

// The four binary digits of a decimal digit character; "0000" for anything else.
QString dec2bin(QChar digit);
// The 32 bits of the packed time address of a label, hours first: characters
// 0-1 hours, 3-4 minutes, 6-7 seconds and the last two frames, flag bits clear.
QString tc2value(const QString &label);
// The same time address as the 4 bytes stored in a frame: frames, seconds,
// minutes, hours.
QByteArray packTimeAddress(const QString &label);
// "HH:MM:SS:FF" of 4 stored bytes, each byte's two hexadecimal digits read as
// a decimal number (flag bits are not masked); FormatError naming `file` when
// a digit is above 9.
QString unpackTimeAddress(const QByteArray &bytes, const QString &file);

// The first `maxChars` characters of `text` as UTF-8, shortened by whole
// characters until at most `maxBytes` bytes.
QByteArray cutUtf8(const QString &text, int maxChars, int maxBytes);

// What the first frame of a DNG sequence says.
struct DngFrameMeta {
    std::optional<QString> tc;           // from TimeCodes
    std::optional<QString> rateText;     // FrameRate's first ratio as text
    std::optional<QString> reelname;
    std::optional<QString> date, time;   // DateTimeDigitized: "YYYY:MM:DD", "HH:MM:SS"
};
DngFrameMeta readDngMeta(ByteSource &src);
// The frame-rate text of a FrameRate ratio text ("24000/1001" gives "23.976").
QString dngRateToFps(const QString &ratioText);

struct ArriHeader {
    uint32_t projectRate = 0;
    QByteArray timeAddress;   // 4 bytes
    uint32_t timeBase = 0;
    QByteArray reel;          // 8 bytes
};
ArriHeader readArriHeader(ByteSource &src);
struct ArriFrameMeta {
    QString tc;
    QString rateText;   // the project rate or, failing that, the time base, as decimal text
    QString fps;        // empty when the rate is none of the five
    QString reelname;   // trailing zero bytes removed
};
// FormatError for a timecode digit above 9 or reel bytes that are not UTF-8.
ArriFrameMeta readArriMeta(ByteSource &src);

// The frames and WAV files of the folder of `path`.
struct ImageSequence {
    QString folder;
    QStringList imagelist;   // names ending in the extension of `path` (any case), sorted
    QStringList wavlist;     // names ending in ".wav" (any case)
};
ImageSequence listImageSequence(const QString &path);

// What a sequence clip states beyond its start, rate and reel: the files a
// change writes.
struct SequenceFacts {
    QStringList imagelist;   // the frames, in name order
    QStringList wavlist;     // the WAV files beside the frames
    // The first frame has a ReelName tag (DNG); an ARRI frame always has its reel field.
    bool reelnameTag = true;
};

// What a sequence reader gives the clip record.
struct SequenceInfo {
    ImageSequence sequence;
    QString tc;
    QString fps;
    std::optional<QString> reelname;
    std::optional<QString> creationdate, creationtime;   // DNG only
    double length = 0;
    QVector<double> range;
};
// Both read the first frame (after finishing an interrupted change of it,
// reported through `notice`); errors name the frame. An ARRI frame whose rate
// is none of the five is read at `colorsystem` ("0" or "": 25), and `notice`
// says so. What the DNG and ARRI drivers read (clips/kinddriver.h).
SequenceInfo readDngSequence(const QString &path, const Notice &notice);
SequenceInfo readArriSequence(const QString &path, const QString &colorsystem, const Notice &notice);

// Plans the start of one WAV file beside a sequence: its path, the sequence's
// frame rate and the new start as a frame count at that rate. Nothing is
// written: the planned change joins the sequence's own.
using WavStartPlanner = std::function<FileTransaction(const QString &wavPath, const QString &fps, int64_t startFrame)>;

struct SequenceTarget {
    QString folder;          // the folder whose frames are changed
    QStringList imagelist;
    QStringList wavlist;
    QString fps;
    int64_t startFrame = 0;  // the first frame's count at `fps`
    QString newReel;
    // Every frame keeps the time address it holds and the WAV files their
    // time references; only the reel (and a DNG frame rate) are written.
    bool keepStart = false;
};
// The frame count of the start `label` at the target's `fps`. Error naming the
// first frame (or the folder) when it cannot be counted.
int64_t sequenceStartFrame(const SequenceTarget &target, const QString &label);
// The DNG and ARRI drivers' writers: the WAV files and then every frame,
// in order, are read and planned; only when all of them can be changed are
// they written, as one change (TransactionGroup). A file that cannot be
// changed ends it with an Error naming that file, and nothing is written.
void writeDngSequence(const SequenceTarget &target, const std::optional<Fraction> &frameRate, const Notice &notice,
             const WavStartPlanner &wavPlanner);
void writeArriSequence(const SequenceTarget &target, const Notice &notice, const WavStartPlanner &wavPlanner);
// The same changes planned and checked but not written: every frame's and
// WAV file's, to be committed as one (TransactionGroup::commit).
TransactionGroup planDngSequence(const SequenceTarget &target, const std::optional<Fraction> &frameRate,
                                 const Notice &notice, const WavStartPlanner &wavPlanner);
TransactionGroup planArriSequence(const SequenceTarget &target, const Notice &notice, const WavStartPlanner &wavPlanner);

// The change of one frame, planned and checked but not written. An empty
// `timeAddress` leaves TimeCodes alone; a frame without a TimeCodes tag is
// refused (FormatError) when one is given. A reel name
// equal to the one the frame holds, or empty, leaves ReelName alone; a written
// name fills the tag's whole value, zero bytes after it, and always ends with
// a zero byte: a value too small for that gets a new one of 28 bytes at the
// end of the frame. FormatError when a tag cannot hold what it must take.
FileTransaction planDngFrame(const QString &path, const QByteArray &timeAddress, const QString &newReel,
                             const std::optional<Fraction> &frameRate);
// FormatError for a file that is not an ARRI frame (see checkArriHeader). An
// empty `timeAddress` leaves the frame's time address alone.
FileTransaction planArriFrame(const QString &path, const QByteArray &timeAddress, const QString &newReel);
// One frame, planned and applied as an all-or-nothing change.
void writeDngFrame(const QString &path, const QByteArray &timeAddress, const QString &newReel,
                  const std::optional<Fraction> &frameRate);
void writeArriFrame(const QString &path, const QByteArray &timeAddress, const QString &newReel);

// An ARRI frame starts with the mark "ARRI" and gives the size of its header
// at offset 8, a header that holds every field read and written here and lies
// within the file. FormatError naming the source otherwise.
void checkArriHeader(ByteReader &r);

} // namespace k64
