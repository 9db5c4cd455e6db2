#pragma once
// The loaded clips and everything done to them as a whole: loading, display
// order, sorting, removal and the checks before a change. The window shows the
// batch; watch mode and tests drive it without a window.
//
// The jobs over the batch ("Do It", the copy job, Revert, the attribute
// sidecars) are members here, so that the window and watch mode find them on
// the batch, but they are defined a floor up, in jobs/batchjobs.cpp: this room
// names the copy job and never includes jobs/.
#include "batch/cliplist.h"
#include "batch/joblock.h"
#include "clips/cliprecord.h"
#include "prefs/settings.h"
#include "ui/userinterface.h"

#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace k64 {

class CopyJob;
struct CopyJobResult;

// A record field's value as the sort sees it.
struct SortValue {
    enum class Kind { Missing, Text, Number, List };
    Kind kind = Kind::Missing;
    QString text;
    double number = 0;
    QVector<SortValue> items;

    static SortValue ofText(const QString &t) { SortValue v; v.kind = Kind::Text; v.text = t; return v; }
    static SortValue ofNumber(double n) { SortValue v; v.kind = Kind::Number; v.number = n; return v; }
    static SortValue ofList(QVector<SortValue> l) { SortValue v; v.kind = Kind::List; v.items = std::move(l); return v; }
    // Negative, zero or positive; empty when the two cannot be ordered.
    static std::optional<int> compare(const SortValue &a, const SortValue &b);
};

class Batch {
public:
    explicit Batch(UserInterface &ui);
    // A copy job still running is stopped: its copies are left unchanged.
    ~Batch();
    Batch(const Batch &) = delete;
    Batch &operator=(const Batch &) = delete;

    // The clip records in load order, and the display order as indexes into it.
    std::vector<std::unique_ptr<ClipRecord>> todolist;
    QVector<int> sortedlist;

    int size() const { return int(todolist.size()); }
    bool empty() const { return todolist.empty(); }
    // The record shown in display row `row`.
    ClipRecord &atRow(int row) const { return *todolist[size_t(sortedlist[row])]; }
    // Drops every record. A copy job is stopped first; while another job
    // walks the records nothing is dropped and the answer is false.
    bool clear();
    // True once a load has put records into the batch since start-up.
    bool everLoaded() const { return m_everLoaded; }
    bool loading() const { return m_loading > 0; }

    // Loads the clips of `paths` (folders and/or files) as a new batch;
    // refused while a job holds the records, as are removing and sorting.
    void getfiles(const QStringList &paths);
    // Records whose file cannot be opened for writing.
    int checkpermissions() const;

    // Removes the records shown in the given display rows.
    void removeRows(QVector<int> rows);

    // The value a sort by `field` uses; "tc" follows the timecode source.
    static QString sortField(const QString &field, TimecodeSource source);
    static SortValue fieldValue(const ClipRecord &rec, const QString &field);
    // Sorts the pairs by value, ties by index. Empty when values cannot be ordered.
    static std::optional<std::pair<QVector<SortValue>, QVector<int>>> parallel_sort(const QVector<SortValue> &values,
                                                                                    const QVector<int> &indexes);
    // Sorts the display by a record field; sorting again by the same order
    // reverses it. Returns false when the values could not be ordered.
    bool sortBy(const QString &field);

    // The records whose analysis failed, as "name: reason" lines.
    QStringList failedClips() const;

    // The records in load order, as the generation and the jobs take them.
    ClipList clipList() const;
    // New timecodes, reel names and names for the table; false when the
    // generation stopped early (a clip not analysed yet), which is no error.
    bool regenerate();
    // Starts the stream probes of unanalysed clips in display order, so that
    // at most `limit` run at once. Returns how many are running.
    int scheduleProbes(int limit = 24);

    // "Do It": changes every clip in place, in display order, or with "Copy
    // first" copies every clip to the stored output folders and changes the
    // copies (the output folders dialog comes before, in the window).
    void render();
    // The copy job over the whole batch: the table sorted by path, the copies
    // made, proven and changed, then the copies loaded (or the table redrawn)
    // and the closing message. False when it could not start.
    // `folders` are the output folders and their "And Change" flags, as
    // `outfolderlist` holds them (the copy job calls them OutputFolders).
    bool copyfirst(const QVector<QPair<QString, bool>> &folders);
    // Swaps the backup movie of every clip that has one back in, then loads
    // the clips again.
    void revertAll();
    void saveatt();
    void loadatt();

    // Where the results of the last job stand; loaded again after it.
    QStringList links;
    // Set by watch mode while a gathered batch waits or is processed.
    bool busy = false;
    // While watching, "Do It" hands the batch to the watch job.
    std::function<void()> watchJob;

    // The job that holds the records, if any. Every job above, the copy job
    // from its start to its end and watch mode's change of its clips take
    // them through lockForJob.
    std::optional<BatchJob> runningJob() const { return m_jobs.holder(); }
    // A job other than the copy job walks the records within its own call
    // (letting events through between clips): the table is not redrawn from
    // them and the batch is not cleared until it has ended. The copy job
    // works from targets it fixed when it started; clearing stops it.
    bool jobWalking() const { return runningJob() && *runningJob() != BatchJob::Copy; }
    // The records for `job`, held until the lock goes. Empty while another
    // job holds them; the user is told so where that is the copy job.
    std::optional<JobLock> lockForJob(BatchJob job);

private:
    void reloadAfterJob(const QStringList &paths);
    bool refuseWhileJob();
    bool sortRecords(const QString &field);
    // Stops a running copy job; its copies are left as they are.
    void stopCopyJob();
    void copyJobEnded(const CopyJobResult &result);

    UserInterface &m_ui;
    bool m_everLoaded = false;
    int m_loading = 0;
    int m_loadGeneration = 0;
    // In this order: the copy job stops before its lock goes, and the lock
    // before the slot it came from.
    JobSlot m_jobs;
    std::optional<JobLock> m_copyLock;
    std::unique_ptr<CopyJob> m_copyjob;
};

} // namespace k64
