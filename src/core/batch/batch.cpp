#include "batch.h"

#include "common/logging.h"
#include "batch/gather.h"
#include "clips/kinds.h"
#include "batch/rowcells.h"
#include "clips/recordfactory.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <numeric>

namespace k64 {

bool Batch::clear()
{
    // While a job walks the records nothing is cleared, and false tells the caller, so getfiles
    // then stops without loading.
    if (jobWalking())
        return false;
    // A copy job works on these records: it is stopped first, its copy
    // programs with it, and no copy is changed after this.
    stopCopyJob();
    // The copy job's lock is released only after the job has been stopped.
    m_copyLock.reset();
    todolist.clear();
    sortedlist.clear();
    return true;
}

bool Batch::refuseWhileJob()
{
    const std::optional<BatchJob> job = runningJob();
    // With no job running, nothing is refused.
    if (!job)
        return false;
    // A job that walks the records shows its progress dialog; what reaches
    // the batch meanwhile was let through by it (a tick, a queued click) and
    // waits for nothing: it simply does not happen.
    if (*job != BatchJob::Copy)
        return true;
    const QString text = QCoreApplication::translate("k64::Batch", "The copy job is still running; please wait until it has ended.");
    // While watching, the status line says it, not a box.
    if (m_ui.prefs().flag(QStringLiteral("watch")))
        m_ui.info(text);
    else
        m_ui.warnuser(text);
    return true;
}

std::optional<JobLock> Batch::lockForJob(BatchJob job)
{
    if (refuseWhileJob())
        return std::nullopt;
    // The lock comes from m_jobs only after refuseWhileJob has let the call through; a refusal
    // gives no lock at all.
    return m_jobs.take(job);
}

void Batch::getfiles(const QStringList &paths)
{
    if (refuseWhileJob())
        return;
    Prefs &prefs = m_ui.prefs();
    const Gathered g = gatherClips(paths, prefs.flag(QStringLiteral("sourceSub")), imagebasedExtensions());
    // An invalid gather changes nothing, not even the stored last location.
    if (!g.valid)
        return;
    // The location is stored before the empty check, so the next dialog opens there even when no
    // clips were found.
    prefs.setStr(QStringLiteral("lastinputloc"), g.location);
    if (g.files.isEmpty()) {
        if (!prefs.flag(QStringLiteral("watch")))
            m_ui.info(QCoreApplication::translate("k64::Batch", "No compatible clips found!"));
        return;
    }

    // m_loadGeneration marks which load is current, and m_loading counts the loads in progress;
    // the guard decrements the count on every return path and on exceptions.
    const int generation = ++m_loadGeneration;
    ++m_loading;
    struct LoadingGuard {
        int &n;
        ~LoadingGuard() { --n; }
    } guard{m_loading};

    m_ui.info(QCoreApplication::translate("k64::Batch", "Please wait until files are analyzed"));
    // processEvents lets the message paint, but it can also run a second getfiles from a new drop
    // before this one goes on.
    QCoreApplication::processEvents();
    // A load started meanwhile (a second drop) owns the batch now.
    if (generation != m_loadGeneration || !clear())
        return;
    m_everLoaded = true;
    // The list is redisplayed once it has been emptied, before any record is built.
    m_ui.displayClips();

    QStringList skipped;
    const int n = int(g.files.size());
    // i counts from 1 because it is shown as the current file number.
    for (int i = 1; i <= n; ++i) {
        const QString &path = g.files[i - 1];
        m_ui.info(QCoreApplication::translate("k64::Batch", "loading: %1files,  current: %2 : %3")
                      .arg(QString::number(n), QString::number(i), path));
        QCoreApplication::processEvents();
        // A load started meanwhile (a second drop) owns the batch now.
        if (generation != m_loadGeneration)
            return;
        // A file that cannot be read is recorded and the loop moves on. An Error that names its
        // file brings its own message; otherwise the path is put in front of the reason.
        try {
            std::unique_ptr<ClipRecord> rec = makeClipRecord(m_ui, path, false);
            // The record and its display entry appear together, so a refresh
            // between two files always sees a consistent batch.
            todolist.push_back(std::move(rec));
            sortedlist.push_back(int(todolist.size()) - 1);
        } catch (const Error &e) {
            skipped << (e.file().isEmpty() ? path + QStringLiteral(": ") + e.shownReason() : e.shownMessage());
        } catch (const std::exception &e) {
            skipped << path + QStringLiteral(": ") + QString::fromLocal8Bit(e.what());
        }
    }
    m_ui.info(QCoreApplication::translate("k64::Batch", "Files are loaded"));

    int trailing = 0;
    // A record whose lastatomend is positive counts as ending with unidentified data.
    for (const auto &rec : todolist)
        if (rec->lastatomend > 0)
            ++trailing;
    if (trailing != 0)
        m_ui.warnuser(QCoreApplication::translate("k64::Batch", "%n file(s) end with unidentified data;\nproceed with care!", nullptr, trailing));
    if (!skipped.isEmpty())
        m_ui.warnuser(QCoreApplication::translate("k64::Batch", "%n file(s) could not be read and were left out of the list:\n%1", nullptr,
                                                  int(skipped.size()))
                          .arg(skipped.join('\n')));
    m_ui.displayClips();
    // Permissions are checked only after the list is shown, so the warning appears over the loaded
    // clips.
    const int denied = checkpermissions();
    if (denied != 0)
        m_ui.warnuser(QCoreApplication::translate("k64::Batch", "%n file(s) seem to have wrong permissions;\nchanging them will probably fail.", nullptr, denied));
}

int Batch::checkpermissions() const
{
    const QStringList justatt = justattExtensions();
    int count = 0;
    for (const auto &rec : todolist) {
        if (justatt.contains(rec->ext))
            continue;
        const QFileInfo fi(rec->fullpath);
        if (!fi.isFile())
            continue;
        QFile f(rec->fullpath);
        // Opening for append does not truncate the file, and f closes when it goes out of scope.
        // Files with the justatt extensions and paths that are not files are not counted.
        if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
            ++count;
    }
    return count;
}

void Batch::removeRows(QVector<int> rows)
{
    if (refuseWhileJob())
        return;
    // Sorting and removing duplicates makes each row count once; walking from the highest row down
    // keeps the lower row numbers pointing at the same entries.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (auto it = rows.crbegin(); it != rows.crend(); ++it) {
        const int r = *it;
        if (r < 0 || r >= sortedlist.size())
            continue;
        const int k = sortedlist[r];
        todolist.erase(todolist.begin() + k);
        // Every index at or above k shifts down by one. Example: with sortedlist [2,0,1], removing
        // row 0 (k=2) gives [1,0,1] and then [0,1].
        for (int &e : sortedlist)
            if (e >= k)
                --e;
        sortedlist.remove(r);
    }
    m_ui.displayClips();
}

std::optional<int> SortValue::compare(const SortValue &a, const SortValue &b)
{
    // Values of different kinds never compare, and neither do two missing values; nullopt means
    // the pair has no order.
    if (a.kind != b.kind || a.kind == Kind::Missing)
        return std::nullopt;
    switch (a.kind) {
    case Kind::Text: {
        // Character code order, as the file names are listed.
        const int c = a.text.compare(b.text, Qt::CaseSensitive);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    case Kind::Number:
        return a.number < b.number ? -1 : (a.number > b.number ? 1 : 0);
    case Kind::List: {
        // Lists compare item by item, and on an equal prefix the shorter list comes first, so
        // [("A",1)] sorts before [("A",1),("B",2)]. Any item pair without an order makes the whole
        // pair unordered.
        const int n = int(std::min(a.items.size(), b.items.size()));
        for (int i = 0; i < n; ++i) {
            const auto c = compare(a.items[i], b.items[i]);
            if (!c)
                return std::nullopt;
            if (*c != 0)
                return c;
        }
        return a.items.size() < b.items.size() ? -1 : (a.items.size() > b.items.size() ? 1 : 0);
    }
    case Kind::Missing:
        break;
    }
    return std::nullopt;
}

QString Batch::sortField(const QString &field, TimecodeSource source)
{
    // The "tc" column sorts by what the timecode source setting shows: the timecode for SourceTc
    // and Ltc, otherwise the creation time or the modification time.
    if (field != QLatin1String("tc"))
        return field;
    switch (source) {
    case TimecodeSource::SourceTc:
    case TimecodeSource::Ltc:
        return QStringLiteral("tc");
    case TimecodeSource::CreationTime:
        return QStringLiteral("creationtime");
    case TimecodeSource::ModificationTime:
        break;
    }
    return QStringLiteral("modtime");
}

SortValue Batch::fieldValue(const ClipRecord &rec, const QString &field)
{
    auto text = SortValue::ofText;
    if (field == QLatin1String("basename"))
        return text(rec.basename);
    if (field == QLatin1String("fullpath"))
        return text(rec.fullpath);
    if (field == QLatin1String("tc"))
        return text(shownStart(rec.info));
    if (field == QLatin1String("creationtime"))
        return text(rec.creationtime.value_or(QStringLiteral("NA")));
    if (field == QLatin1String("modtime"))
        return text(rec.modtime.value_or(QStringLiteral("NA")));
    if (field == QLatin1String("length"))
        return rec.info.length ? SortValue::ofNumber(*rec.info.length) : text(QStringLiteral("NA"));
    if (field == QLatin1String("fps"))
        return text(shownRate(rec));
    if (field == QLatin1String("hasbackup"))
        return text(rec.info.backup.value_or(QString()));
    if (field == QLatin1String("sourcefolder"))
        return text(rec.sourcefolder);
    if (field == QLatin1String("reelname"))
        return text(shownReel(rec.info));
    if (field == QLatin1String("newname"))
        return text(rec.request.newname);
    if (field == QLatin1String("ext"))
        return text(rec.ext);
    if (field == QLatin1String("fileSize"))
        return SortValue::ofNumber(rec.fileSize);
    if (field == QLatin1String("tracklist") || field == QLatin1String("colrlist")) {
        // Colour entries that parse as integers compare as numbers and the others as text; a
        // number and a text at the same position leave the lists unordered.
        const ClipExtras x = clipExtras(rec, {}, {});
        const QVector<QPair<QString, int>> &tracks = x.tracklist;
        if (field == QLatin1String("tracklist")) {
            if (rec.isWave())
                return {};
            QVector<SortValue> items;
            for (const auto &t : tracks)
                items << SortValue::ofList({text(t.first), SortValue::ofNumber(t.second)});
            return SortValue::ofList(items);
        }
        if (!x.colrlist)
            return {};
        QVector<SortValue> items;
        for (const QString &c : *x.colrlist) {
            bool ok = false;
            const int v = c.toInt(&ok);
            items << (ok ? SortValue::ofNumber(v) : text(c));
        }
        return SortValue::ofList(items);
    }
    return {};
}

std::optional<std::pair<QVector<SortValue>, QVector<int>>> Batch::parallel_sort(const QVector<SortValue> &values,
                                                                                const QVector<int> &indexes)
{
    // Positions are sorted rather than the values, and ties keep the original index order. An
    // unordered pair still gets an answer from the indexes, so the comparator stays consistent
    // while unordered refuses the whole result.
    QVector<int> order(values.size());
    std::iota(order.begin(), order.end(), 0);
    bool unordered = false;
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const auto c = SortValue::compare(values[a], values[b]);
        if (!c) {
            unordered = true;
            return indexes[a] < indexes[b];
        }
        if (*c != 0)
            return *c < 0;
        return indexes[a] < indexes[b];
    });
    // A single value is never compared, but one that is missing still means
    // the column has nothing to sort by.
    if (values.size() == 1 && values[0].kind == SortValue::Kind::Missing)
        unordered = true;
    if (unordered)
        return std::nullopt;
    QVector<SortValue> v;
    QVector<int> i;
    for (int o : order) {
        v << values[o];
        i << indexes[o];
    }
    return std::make_pair(v, i);
}

bool Batch::sortBy(const QString &requested)
{
    if (refuseWhileJob())
        return false;
    return sortRecords(requested);
}

bool Batch::sortRecords(const QString &requested)
{
    // The requested column is first mapped through the timecode source setting, so "tc" may sort
    // by a file time instead.
    const QString field = sortField(requested, readSettings(m_ui.prefs()).source);
    QVector<SortValue> values;
    QVector<int> indexes;
    for (int i = 0; i < size(); ++i) {
        values << fieldValue(*todolist[size_t(i)], field);
        indexes << i;
    }
    const auto sorted = parallel_sort(values, indexes);
    if (!sorted) {
        qCDebug(lcCore) << "cannot sort by" << field;
        return false;
    }
    // Asking for the same order again reverses it: with sortedlist [0,1,2] already ascending, the
    // result becomes [2,1,0], so each repeat of the same column toggles the direction.
    if (sorted->second != sortedlist)
        sortedlist = sorted->second;
    else
        std::reverse(sortedlist.begin(), sortedlist.end());
    m_ui.displayClips();
    return true;
}

int Batch::scheduleProbes(int limit)
{
    // A clip whose analysis failed is not running and is never started again
    // by a refresh: it stays failed until it is removed or loaded anew.
    auto running = [](const ClipRecord &rec) { return rec.isbusy && rec.failure.isEmpty(); };
    // The count starts from the clips already running, so the limit covers probes started by
    // earlier calls as well.
    int amountbusy = 0;
    for (const auto &rec : todolist)
        if (running(*rec))
            ++amountbusy;
    // Rows are walked in display order, so the top rows get free probe slots first. The return
    // value counts the clips running after this pass.
    for (int r = 0; r < sortedlist.size(); ++r) {
        ClipRecord &rec = atRow(r);
        if (rec.processed || rec.isbusy || !rec.failure.isEmpty())
            continue;
        // Clips our own reader decides take no probe slot, so they are all
        // analysed now; only the probes wait for a free slot.
        rec.analyse(amountbusy < limit);
        if (running(rec))
            ++amountbusy;
    }
    return amountbusy;
}

QStringList Batch::failedClips() const
{
    QStringList out;
    // Failures are listed by file name in display order, one "name: reason" line per clip.
    for (int r = 0; r < sortedlist.size(); ++r) {
        const ClipRecord &rec = atRow(r);
        if (!rec.failure.isEmpty())
            out << QFileInfo(rec.fullpath).fileName() + QStringLiteral(": ") + rec.failure;
    }
    return out;
}

} // namespace k64
