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
    // A revert records no changes of its own, only the marks that say what
    // it reverted (UndoRecorder::markReverted).
    enum class Kind { Change, Revert };
    RecordedJob(UserInterface &ui, const QString &title, int clips, Kind kind = Kind::Change);
    ~RecordedJob();
    RecordedJob(const RecordedJob &) = delete;
    RecordedJob &operator=(const RecordedJob &) = delete;

    // Before clip `k` (from 1) at `path`: shows it. False when the user asked to stop.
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

// Reverts one clip inside `job` (made with Kind::Revert): the newest recorded
// change of the clip is undone, once: the bytes it wrote are put back (a
// movie's appended tail cut off) and the name it gave is taken back, in one
// journalled step per file, and the frames of an image sequence (with the
// sound files changed with them) as one change of several files. Only where
// every file still holds exactly what that change left: a file changed since
// by something else is left as it is and named in `problems` with the reason.
// A movie changed by an older version, which kept its earlier movie atom as a
// backup and left no record, is reverted through that backup (when
// `hasBackup`) unless its media moved since. A second revert finds nothing left.
RevertOutcome revertClip(RecordedJob &job, const QString &path, bool hasBackup);

// Whether "Revert" can do anything for the clip: a change recorded and not
// reverted yet, or a backup movie of an older version without a record.
bool canRevert(const ClipRecord &clip, const Prefs &prefs);

// "--revert FILE": reverts the file (found by the name a recorded rename took
// from it, when it is not there); the report for the user and the exit status.
struct CommandLineRevert {
    QString report;
    int status = 1;
};
CommandLineRevert revertFromCommandLine(UserInterface &ui, const QString &path);

} // namespace k64
