#pragma once
// What every clip of the batch answers, whatever its kind: its path and the
// names made from it, what the file is (ClipInfo), what a change makes of it
// (ChangeRequest) and what the table shows of it (analysis state, failure,
// shifted times of day). Mediaparser (movies, MXF, image sequences,
// attribute-only files) and Waveparser (WAV/RF64) derive from it so the window
// and the jobs treat both alike.
#include "clips/changerequest.h"
#include "clips/clipinfo.h"
#include "clips/reading.h"
#include "formats/ltc/ltcreader.h"
#include "ui/userinterface.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

namespace k64 {

class ClipRecord {
public:
    enum class Kind { Media, Wave };

    ClipRecord(UserInterface &owner, const QString &fullpath);
    virtual ~ClipRecord() = default;
    ClipRecord(const ClipRecord &) = delete;
    ClipRecord &operator=(const ClipRecord &) = delete;

    virtual Kind kind() const = 0;
    bool isWave() const { return kind() == Kind::Wave; }
    // Whether a change can write a reel name into this clip: its kind's rule
    // (clips/kinds.h), narrowed by what the file holds.
    virtual bool takesReel() const;
    // Analyses what construction left to analyse (a movie's or an MXF file's
    // streams): our own reader at once where it decides, else ffprobe when
    // `mayProbe`. Kinds read whole at construction have nothing left.
    virtual void analyse(bool mayProbe = true) { (void)mayProbe; }
    // The attribute sidecar: `attfile` + ".att". Saving replaces it as a whole
    // (IoError naming it when it cannot be written); loading finds the sidecar
    // that serves this clip and applies it, false (and why) when none could be.
    QString sidecarPath() const { return attfile + QStringLiteral(".att"); }
    void saveattributes() const;
    bool loadattributes(QString *why = nullptr);

    // The path's components, root first: /Volumes/CARD/A001.mov gives
    // "/", "Volumes", "CARD", "A001.mov"; E:/A001.mov gives "E:/", "A001.mov".
    static QStringList splitpath(const QString &path);
    // Recomputes `sourcefolder` from `pathlist`, the depth preference and the OS.
    void setsourcefolder();
    static QString sourcefolderFor(const QStringList &pathlist, int depthPref, const QString &os);

    UserInterface &main() const { return *m_main; }

    // The record's reading lent out to be continued (the own analysis, the
    // probe): `info` is moved into it with what the table shows beside it.
    Reading lendReading();
    // Keeps a reading (lent out or fresh from a driver's read): `info` becomes
    // its ClipInfo, channels, range and the end of the last atom its own; a
    // recorded creation time becomes the shown one; a reading without a
    // backup range leaves the record's.
    void keepReading(Reading &&r);
    // Lends the reading to `more` (the own analysis, the probe) and keeps it
    // again also when `more` throws: what was read so far stays the record's.
    template <typename More>
    void readMore(More &&more)
    {
        struct GiveBack {
            ClipRecord &clip;
            Reading r;
            ~GiveBack() { clip.keepReading(std::move(r)); }
        } lent{*this, lendReading()};
        more(lent.r);
    }

    // The path and the names made from it.
    QString fullpath;
    QString newpath;
    QStringList pathlist;
    QString sourcefolder;
    QString basename;
    QString ext;       // lower-case, with its dot
    QString attfile;   // full path without the extension
    double fileSize = 0; // GiB, three decimals

    // What the file is.
    ClipInfo info;
    // The LTC on the clip's sound, once something asked for it (clips/ltcsource.h).
    std::optional<LtcReading> ltc;
    int64_t lastatomend = 0;
    bool speedchangeallowed = false;
    QVector<double> range;          // [start, end] seconds, empty until known
    QVector<double> BUrange;
    int numchan = 0;

    // What the change makes of this clip: generated, or built by the command line.
    ChangeRequest request;

    // What the table shows.
    bool doChange = true;
    bool processed = false;
    bool isbusy = false;
    // The clip's own rate while Force Drop or Force Non Drop has changed `info.rate`.
    std::optional<QString> unforcedfps;
    // The user chose to keep this clip's own rate whatever project rate is chosen.
    bool keepownfps = false;
    // The times of day shifted by the time zone, as generation last made them.
    std::optional<QString> modtime, creationtime;
    // Set when analysis failed; the record then never becomes processed and
    // the batch refuses to change until it is removed.
    QString failure;
    // "own" or "ffprobe" once an analysis started; empty for kinds read whole.
    QString analysedBy;

protected:
    // Names, paths and source folder (construction step 1).
    void initNames();
    // Size of the file in GiB, or of every entry of its folder for an image sequence.
    void initSize(bool wholeFolder);
    // The file system's dates and times of day into `info` and the shown times.
    void initTimes();

private:
    UserInterface *m_main;
};

// File-system times. Birth time where the file system keeps one, else the
// modification time; on Windows the creation time.
QDateTime fileModificationTime(const QString &path);
QDateTime fileCreationTime(const QString &path);
// "YYYY-MM-DD" and "HH:MM:SS:00" of a local time.
QPair<QString, QString> dateAndTimecode(const QDateTime &t);

} // namespace k64
