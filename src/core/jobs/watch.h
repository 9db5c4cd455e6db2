#pragma once
// Watch mode: once a second the watch folder is looked at; every clip that has
// finished arriving is loaded, changed with the current settings and moved into
// the watch output folder. A clip is changed at most once: a clip that cannot
// be analysed, changed or moved stays where it is and is left alone until its
// file changes.
#include "batch/batch.h"
#include "jobs/copyjob.h"
#include "jobs/undo.h"
#include "ui/userinterface.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVector>
#include <functional>
#include <memory>
#include <vector>

namespace k64 {

// The state of a clip on disk as two looks at it compare it: a clip whose
// stamp is the same on two consecutive ticks is no longer being written.
struct ClipStamp {
    qint64 size = -1;   // bytes; for an image sequence all its frames and WAVs
    qint64 mtime = 0;   // ms since the epoch; the newest of its files
    int files = 0;      // how many files move with the clip
    bool operator==(const ClipStamp &o) const { return size == o.size && mtime == o.mtime && files == o.files; }
    bool operator!=(const ClipStamp &o) const { return !(*this == o); }
};

// A clip found in the watch folder.
struct WatchedClip {
    QString key;      // the file, or the folder of an image sequence
    QString loadPath; // what the batch loads: the file, or the sequence's first frame
    bool sequence = false;
    ClipStamp stamp;
};

// Every clip in `folder` (with its subfolders when `sourceSub`), found as a
// load of that folder would find them, each with its stamp.
QVector<WatchedClip> scanWatchFolder(const QString &folder, bool sourceSub);
// The stamp of one clip; `sequence` for the folder of an image sequence.
ClipStamp stampOf(const QString &key, bool sequence);
// The files that move with an image sequence: its frames and the WAVs beside them.
QStringList sequenceFiles(const QString &folder);

// The volume rules of a watch folder and its output folder.
struct FolderPairCheck {
    QString warning;    // empty when the pair is accepted
    QString diagnostic; // the two volumes, for standard output
};
// The volume of a path as the rules of `os` see it; empty when it has none.
QString volumeOf(const QString &path, const QString &os);
// `deviceOf` gives the file system of an existing folder (-1 when unknown);
// it decides the volume on systems other than Windows and macOS.
FolderPairCheck checkFolderPair(const QString &watchfolder, const QString &outputfolder, const QString &os,
                                const std::function<qint64(const QString &)> &deviceOf);
// The file-system device number of an existing path, -1 when it cannot be read.
qint64 deviceNumber(const QString &path);

// Renames `source` to `target` without ever replacing what is there. Empty on
// success, else the reason (for example "Invalid cross-device link").
QString renameNoReplace(const QString &source, const QString &target);

// Where a clip moves: the output folder joined with its path below the watch
// folder when `retainSub`, else with its name. For an image sequence `path`
// is its folder and the result the folder its frames go to.
QString watchTarget(const QString &path, const QString &watchfolder, const QString &outputfolder, bool retainSub);

class Watcher {
public:
    Watcher(Batch &batch, UserInterface &ui);
    ~Watcher();
    Watcher(const Watcher &) = delete;
    Watcher &operator=(const Watcher &) = delete;

    // "Watch!": switches the mode on (both folders must exist) or off.
    void watch();
    void startwatching();
    // Applies the pair rules to the stored folders; clears the output folder
    // of a pair that breaks them.
    void checkvalidfolders();
    // One tick of the watch timer.
    void checkfornew();
    // Changes, moves and reports the loaded batch (every clip must be settled).
    void renderBatch();

    bool watching() const { return m_timer.isActive(); }
    // True while the clips of a batch are being copied ("Copy first").
    bool copying() const { return m_copyJob != nullptr; }
    // Called whenever the mode or the preferences it forces change, so the
    // window can show them.
    std::function<void()> stateChanged;

    // Why a clip is left alone, by its key; for tests and the window.
    QStringList leftAlone() const;

private:
    struct Remembered {
        ClipStamp stamp;
        // Changed or copied already: never taken again while it stays as it
        // is, not even after watching is switched off and on.
        bool handled = false;
        QString reason;
    };
    struct Outcome {
        QString path;
        QString reason;
    };
    // A clip of a copy job: where its source stood when the job began.
    struct CopySource {
        QString path;
        QString key;
        bool sequence = false;
    };

    void stopTimer();
    QString watchfolder() const;
    bool ownsBatch() const;
    void remember(const QString &key, bool sequence, bool handled, const QString &reason, QVector<Outcome> &report);
    QString keyOf(const ClipRecord &rec) const;
    bool isSequence(const ClipRecord &rec) const;
    // `record`, when given, follows the moved files in the undo records.
    QString moveClip(const QString &fullpath, bool sequence, QString *failedFolder, UndoRecorder *record = nullptr);
    void gather(const QVector<WatchedClip> &ready);
    void startCopyJob(std::vector<std::unique_ptr<ClipRecord>> records, QVector<Outcome> report);
    void copyJobEnded(const CopyJobResult &result);
    void finishJob(QVector<Outcome> report, QString status);

    Batch &m_batch;
    UserInterface &m_ui;
    QTimer m_timer;
    QHash<QString, ClipStamp> m_lastSeen;
    QHash<QString, Remembered> m_leftAlone;
    // The stamps of the clips of the last batch taken, as they were taken.
    QHash<QString, ClipStamp> m_takenAt;
    bool m_inTick = false;
    bool m_reported = false; // the status line holds a job's result
    // The copy job of "Copy first" owns its records while it runs, so that
    // nothing done to the batch meanwhile can take them away.
    std::unique_ptr<CopyJob> m_copyJob;
    std::vector<std::unique_ptr<ClipRecord>> m_copyRecords;
    QVector<CopySource> m_copySources;
    QVector<Outcome> m_copyReport;
};

} // namespace k64
