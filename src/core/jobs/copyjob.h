#pragma once
// "Copy first": every clip is copied to each output folder, the copies of one
// clip side by side and the clips one after the other; then each copy is
// changed in place or only renamed, as its folder's "And Change" flag says.
// The clip in its source folder is never changed.
//
// A copy counts only once it is proven: every copied file, read back from the
// disk, hashes the same as its source. The job copies by itself (ClipCopier:
// the source read once for all folders, each copy read back while it is
// written); on Windows robocopy copies and the copies are read back after it
// has ended well. A clip with any copy that is not proven has
// none of its copies changed; the job goes on with the next clip and reports
// every failed clip at the end. No widgets: the window and watch mode both
// drive it, and it reaches the user only through UserInterface.
#include "batch/cliplist.h"
#include "common/reason.h"
#include "jobs/copyworker.h"
#include "jobs/offload.h"
#include "io/copier.h"
#include "io/filehash.h"
#include "prefs/settings.h"
#include "ui/userinterface.h"

#include <QDate>
#include <QObject>
#include <QPair>
#include <QTime>
#include <QTimer>
#include <QVector>
#include <atomic>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <thread>
#include <vector>

namespace k64 {

class UndoJobRecord;

// An output folder and its "And Change" flag, as `outfolderlist` holds them.
using OutputFolders = QVector<QPair<QString, bool>>;

// What a job works with, fixed when it starts.
struct CopySettings {
    QString os;
    bool autodate = true;
    bool retainSub = true;
    QString lastinputloc;
    QDate today;
    // Hashes each copy's hash list gives beside xxh64.
    HashKinds mhlHashes;
    // The preferences and today's date, as "Do It" and watch mode take them.
    static CopySettings fromPrefs(const UserInterface &ui);
};

struct CopyFailure {
    QString clip;   // the source file
    QString folder; // the output folder
    QString reason; // English, as the reports and hash lists give it
    QString shown;  // in the window's language; empty when it is the English
    static CopyFailure of(const QString &clip, const QString &folder, const Reason &why)
    {
        return {clip, folder, why.english(), why.shown() == why.english() ? QString() : why.shown()};
    }
    const QString &shownReason() const { return shown.isEmpty() ? reason : shown; }
};

struct CopyJobResult {
    // Where each proven copy stands now (renamed where it was renamed), in
    // job order; failed copies are left out.
    QStringList links;
    QVector<CopyFailure> failures;
    int clips = 0;
    // Seconds the job waited for hashes after the copies of a clip had
    // ended, over all clips: what proving the copies adds to copying them.
    double verifySeconds = 0;
    // Copied files proven while they were copied, and those read back only
    // afterwards (robocopy's, and targets that were there already).
    int filesProvenWhileCopying = 0;
    int filesProvenAfterCopying = 0;
    // Copies made and proven by this job; copies proven by their read-back
    // (those found there already included); copies changed in place.
    int copied = 0;
    int verified = 0;
    int changed = 0;
    bool cancelled = false;
    // Copies that stay, by path, when the job was cancelled.
    QStringList kept;
    // The hash list generations and report files written, and what of them
    // could not be written.
    QStringList hashLists;
    QStringList reports;
    QStringList problems;
    // Clips with at least one failure.
    int failedClips() const;
    // The closing message and status line.
    QString message() const;
    QString counts() const;
    QString status() const;
};

// The target of a clip's copy below `base` (the output folder, date folder
// included). Below the loaded location when `retainSub` is on, without any
// step out of it; else the file name alone. An image sequence always keeps
// its own folder, so two sequences never share one.
QString copyTarget(const QString &fullpath, const QString &base, bool retainSub, const QString &lastinputloc, bool sequence);

// The status line while copying. Sizes in GB (2^30 bytes), `elapsed` in
// seconds, `now` the local time of day; nothing done yet gives the waiting line.
// Once the copies are made and only being proven, the line says so.
QString progressLine(double totalGb, double doneGb, double elapsed, const QTime &now, const QString &name, bool verifying = false);

class CopyJob : public QObject {
    Q_OBJECT
public:
    explicit CopyJob(UserInterface &ui, QObject *parent = nullptr);
    // Stops the copy programs and the hashing; no copy is changed after this.
    ~CopyJob() override;

    // Prepares the targets and starts copying the clips of `clips` (which must
    // outlive the job) to `folders`. False, after telling the user, when an
    // output folder is missing or a target folder cannot be made: nothing has
    // been copied and the records are as they were. An empty folder list ends
    // the job at once.
    bool start(const ClipList &clips, const OutputFolders &folders, const CopySettings &settings);
    bool running() const { return m_running; }
    // Ends the job at once, without a result: nothing more is copied or
    // changed, and the records are not touched again (they may be gone). The
    // copy programs stop when the job is destroyed.
    void cancel();
    // The user's Cancel: the copies in progress are removed, the proven ones
    // stay, get their hash lists and are listed in the result, which comes as
    // for a job that ended.
    void stop();

    // Called once when the job is over, after the last change.
    std::function<void(const CopyJobResult &)> onFinished;
    // Shows the job in the user interface's progress (the window's dialog),
    // whose Cancel stops it as `stop()` does. Set before `start()`.
    bool withProgress = false;
    // How long a drive may sit in one write or read back before its copy
    // fails with that reason (tests shorten it).
    std::chrono::milliseconds stallLimit = ClipCopier::kStallLimit;

    // Starts the copies of the next clip, or ends the job.
    void createclip();
    // The step: moves every copy of the current clip on, changes the copies
    // once all of them are settled, and writes the progress line.
    void giveFeedBack();

    // The step timer's interval.
    static constexpr int kStepMs = 1000;

private:
    // Queued: waits for the clip's own copier, which copies to every such
    // folder at once from one read of the source.
    enum class Stage { Waiting, Checking, Queued, Copying, Verifying, Proven, Failed };
    // What a check of a copy against its source found.
    struct Verdict {
        bool same = false;    // every file looked at equals its source
        bool complete = true; // every file of the source was there
        Reason reason;
        int provenWhileCopying = 0; // files proven while they were copied
        int readAfter = 0;
    };
    using ProvenFiles = std::map<QString, FileHash>;
    struct SourceHashes {
        Reason error;
        std::map<QString, FileHash> files; // by path below the source folder
    };
    struct Copy {
        QString folder;
        QString target;
        bool change = false;
        Stage stage = Stage::Waiting;
        bool existed = false; // some target file was there before the job
        bool copiedNow = false; // this job copied (some of) it
        QString base;         // the copy of the card: output folder or its date folder
        QString finalPath;    // where the copy stands after its change or rename
        bool changed = false; // changed in place by this job
        std::unique_ptr<Copyworker> worker; // robocopy, on Windows only
        std::future<Verdict> pending;
        // Files the clip's copier proved while it made them.
        ProvenFiles proven;
        Reason failure;
    };
    // What the change of a copy takes from its source's record: the analysis
    // a copy's own reading may lack (the probe's rate and start) and the
    // targets generated before the job began.
    struct CopyTargets {
        // The rate, start and reel of the source's record.
        ClipInfo info;
        ChangeRequest request;
        static CopyTargets of(const ClipRecord &rec);
        void applyTo(ClipRecord &rec) const;
    };
    struct ClipCopies {
        ClipRecord *clip = nullptr;
        QString source;
        bool sequence = false;
        // The files copied, below the source's folder.
        QStringList files;
        CopyTargets targets;
        QString newname;
        int64_t bytes = 0;
        std::vector<Copy> copies;
        // Read ahead of the copies only where a target was there already and
        // must be checked first; else the copier's own read of the source.
        std::shared_future<SourceHashes> hashes;
        std::shared_ptr<ClipCopier> copier;
        std::future<bool> copierDone;
        qint64 copiedAtMs = -1; // when the last copy was made
    };

    void advance();
    void step(ClipCopies &c, Copy &copy);
    template <typename T, typename F>
    std::future<T> inThread(F work);
    void joinThreads();
    bool builtIn() const;
    void startWorker(ClipCopies &c, Copy &copy);
    void startCopier(ClipCopies &c);
    void takeCopierResult(ClipCopies &c);
    void hashSource(ClipCopies &c);
    void check(ClipCopies &c, Copy &copy, bool afterCopy);
    void changeCopies(ClipCopies &c);
    void fail(Copy &copy, const Reason &why);
    void finish();
    void deliver();
    void record(ClipCopies &c);
    void wake();
    // Whether the user pressed Cancel in the progress; takes it as `stop()`.
    bool userStopped();
    void endProgress();

    UserInterface &m_ui;
    CopySettings m_settings;
    Settings m_change; // what each copy's change writes, read when the job starts
    std::vector<ClipCopies> copylist;
    size_t m_current = 0;
    std::shared_ptr<std::atomic<bool>> m_cancel;
    std::vector<std::thread> m_threads;
    QTimer *m_timer = nullptr;
    CopyJobResult m_result;
    int64_t totalSizeToCopy = 0;   // bytes
    int64_t totalAmountCopied = 0; // bytes
    int64_t cursize = 0;
    QString feedbackname;
    qint64 copyStartMs = 0;
    bool m_running = false;
    bool m_inStep = false;
    bool m_finished = false;
    bool m_stopping = false;
    bool m_progressBegun = false;
    OffloadJob m_offload;
    // One undo record for the whole job, so that "Revert" can undo the
    // changes and renames of the copies without pushing the user's earlier
    // jobs out of the kept ones.
    std::unique_ptr<UndoJobRecord> m_record;
};

} // namespace k64
