#pragma once
// What every clip of the batch answers, whatever its kind: names and paths,
// size, dates, source folder, analysis state, source and target timecode and
// reel name. Mediaparser (movies, MXF, image sequences, attribute-only files)
// and Waveparser (WAV/RF64) derive from it so the window and the jobs treat both
// alike.
#include "clips/changerequest.h"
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

    // Shared fields, named as the rest of the program reads them.
    bool doChange = true;
    QString fullpath;
    QString newpath;
    QStringList pathlist;
    QString sourcefolder;
    QString basename;
    QString ext;       // lower-case, with its dot
    QString attfile;   // full path without the extension
    double fileSize = 0; // GiB, three decimals
    bool processed = false;
    bool isbusy = false;
    QString tc = QStringLiteral("NA");
    std::optional<double> length;   // seconds; empty shows as "NA"
    QString reelname = QStringLiteral("NA");
    QString fps;                    // a frame-rate text; "-1" when no video rate was found
    // The clip's own rate while Force Drop or Force Non Drop has changed `fps`.
    QString unforcedfps;
    // The user chose to keep this clip's own rate whatever project rate is chosen.
    bool keepownfps = false;
    // What the change makes of this clip: generated, or built by the command line.
    ChangeRequest request;
    // The LTC on the clip's sound, once something asked for it (clips/ltcsource.h).
    std::optional<LtcReading> ltc;
    // Name of the top-level atom holding the movie as it was before a change
    // ("free", "free1" ...); empty when the movie keeps no backup.
    std::optional<QString> hasbackup;
    int64_t lastatomend = 0;
    bool speedchangeallowed = false;
    QVector<double> range;          // [start, end] seconds, empty until known
    QVector<double> BUrange;
    int numchan = 0;
    QString moddate, modtime = QStringLiteral("NA"), originalmodtime;
    QString creationdate, creationtime = QStringLiteral("NA"), originalcreationtime;
    // Set when analysis failed; the record then never becomes processed and
    // the batch refuses to change until it is removed.
    QString failure;

    QString lengthText() const;
    // Whether the reading found a start timecode; "NA", in any case, stands for none.
    bool hasTimecode() const { return !tc.toLower().contains(QLatin1String("na")); }

protected:
    // Names, paths and source folder (construction step 1).
    void initNames();
    // Size of the file in GiB, or of every entry of its folder for an image sequence.
    void initSize(bool wholeFolder);
    // moddate/modtime and creationdate/creationtime from the file system.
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
