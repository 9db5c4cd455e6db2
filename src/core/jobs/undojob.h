#pragma once
// Jobs that keep undo records, with progress ("Do It", "Revert", a change
// from the command line) or without (watch mode, the copy job), and the
// revert of one clip from those records.
#include "jobs/undo.h"
#include "clips/cliprecord.h"
#include "ui/userinterface.h"

#include <QString>
#include <QStringList>

namespace k64 {

// How many jobs keep their undo records: the preference `undojobs`, at least 1.
int undoJobsToKeep(const Prefs &prefs);
// The undo records of the settings folder of `prefs`.
QString undoFolder(const Prefs &prefs);

// The undo records of one job, kept as "Do It" keeps them but without any
// progress shown: for watch mode, which runs unattended, and the copy job,
// which has its own progress line. Nothing is recorded unless a
// WriteObserverScope of recorder() is alive, so a job that spans many turns
// of the event loop records only its own changes. At its end the records of
// files that are gone and of jobs beyond the newest `undojobs` are dropped.
class UndoJobRecord {
public:
    UndoJobRecord(const Prefs &prefs, const QString &title);
    ~UndoJobRecord();
    UndoJobRecord(const UndoJobRecord &) = delete;
    UndoJobRecord &operator=(const UndoJobRecord &) = delete;

    // Before the clip at `path` is changed: what the record keeps of it (a
    // movie keeps its earlier state in the file itself).
    void nextClip(const QString &path);

    UndoStore &store() { return m_store; }
    UndoRecorder &recorder() { return m_recorder; }

private:
    UndoStore m_store;
    UndoRecorder m_recorder;
    int m_keep;
};

// While it lives, every change and rename of this thread is recorded as one
// job, and the progress shows the clip and, inside a sequence, the frame.
class RecordedJob {
public:
    RecordedJob(UserInterface &ui, const QString &title, int clips);
    ~RecordedJob();
    RecordedJob(const RecordedJob &) = delete;
    RecordedJob &operator=(const RecordedJob &) = delete;

    // Before clip `k` (from 1) at `path`: shows it, and sets what the record
    // keeps of it. False when the user asked to stop.
    bool nextClip(int k, const QString &path);

    UndoStore &store() { return m_record.store(); }
    UndoRecorder &recorder() { return m_record.recorder(); }
    JobProgress &progress() { return m_ui.progress(); }
    UserInterface &ui() { return m_ui; }

private:
    UserInterface &m_ui;
    UndoJobRecord m_record;
    WriteObserverScope m_scope;
    QString m_clipName;
    QString m_frameExt;
    int m_frames = 0;
    int m_frame = 0;
};

// What a revert did to one clip.
struct RevertOutcome {
    enum class Result { Reverted, Nothing, NotReverted };
    Result result = Result::Nothing;
    QString path;          // where the clip stands now
    bool nameBack = false; // it has its old name again
    QStringList problems;  // "file name: why", for each file that could not be reverted
};

// Reverts one clip inside `job`: a movie's in-file backup is swapped back (when
// `hasBackup`), and of each of its files (every file in the folder of an image
// sequence) the newest recorded job is undone: the bytes it wrote are put back
// and the name it gave is taken back, but only where the file still holds
// exactly what that job left. A file changed since by something else is left
// as it is and named in `problems`. The revert is itself recorded, so a second
// revert brings the change back, as it does for movies.
RevertOutcome revertClip(RecordedJob &job, const QString &path, bool hasBackup);

// Whether "Revert" can do anything for the clip: a backup movie, or a record.
bool canRevert(const ClipRecord &clip, const Prefs &prefs);

} // namespace k64
