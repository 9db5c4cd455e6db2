/*
 * Copies each clip of a batch into one or more output folders, proves every copy by hashing it
 * against the source, and then applies the requested timecode, reel change or rename to the proven
 * copies. start plans one ClipCopies per clip, with one Copy per output folder. A timer and queued
 * wakes then drive advance, which moves each Copy through the Stage states via step, one clip at a
 * time. Hashing, copying and checking run on worker threads whose futures advance polls without
 * blocking, and m_inStep keeps advance from re-entering while the progress dialog processes
 * events. Each settled clip is changed and written into the offload record, and the job ends by
 * writing hash lists and reports off-thread before onFinished receives the CopyJobResult.
 */
#include "copyjob.h"

#include "common/logging.h"
#include "jobs/undojob.h"
#include "batch/rowcells.h"
#include "clips/change.h"
#include "clips/kinds.h"
#include "clips/recordfactory.h"
#include "clips/waveparser.h"
#include "common/error.h"
#include "common/numfmt.h"
#include "io/safewrite.h"
#include "timecode/timecode.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSysInfo>
#include <sys/stat.h>

namespace k64 {

namespace {

// Bytes per binary gigabyte, used to turn byte counts into the GB figures of the progress line.
constexpr double kGb = 1024.0 * 1024.0 * 1024.0;

// Joins the two parts and normalises the result, so a trailing slash or a '..' collapses:
// join("/out/", "A/../b.mov") gives "/out/b.mov".
QString join(const QString &folder, const QString &rel) { return QDir::cleanPath(folder + QLatin1Char('/') + rel); }

// The files copied from a clip's folder, below that folder:
// the clip's own file, or every frame (and whatever else the folder holds)
// of an image sequence; the own copier also copies what lies below it.
QStringList copiedFiles(const QString &source, bool sequence, bool recursive, int64_t &bytes)
{
    const QFileInfo src(source);
    bytes = 0;
    // A single file yields just its name, relative to its own folder, and its size.
    if (!sequence) {
        bytes = src.size();
        return {src.fileName()};
    }
    QStringList files;
    const QDir root(src.absolutePath());
    // A sequence takes every regular file of the frame's folder, hidden and system files included
    // but not symlinks. Subfolders are walked only when recursive is true, which start passes for
    // the built-in copier.
    QDirIterator it(root.absolutePath(), QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks,
                    recursive ? QDirIterator::Subdirectories : QDirIterator::NoIteratorFlags);
    while (it.hasNext()) {
        it.next();
        // The write layer's journals and a copy still being made are ours,
        // not the card's: a copied journal could only ever be set aside.
        if (isJournalName(it.fileName()) || ClipCopier::isTemporaryName(it.fileName()))
            continue;
        // Paths are kept relative to the clip's folder, so the same list names the files under
        // each target folder.
        files << root.relativeFilePath(it.filePath());
        bytes += it.fileInfo().size();
    }
    // Sorted, so every run lists the same files in the same order.
    files.sort();
    return files;
}

// Resolves symlinks and relative parts, so two paths to one file compare equal.
QString canonical(const QString &path) { return QFileInfo(path).canonicalFilePath(); }

// Whether `path` still is the very file that was read, at the size it had.
bool sameFile(const QString &path, const FileHash &read)
{
    // Compares device, inode and size from stat with those recorded when the file was hashed. A
    // failed hash or a failed stat counts as not the same, so the caller reads the file again.
    struct stat st {};
    return read.ok && ::stat(QFile::encodeName(path).constData(), &st) == 0 && uint64_t(st.st_dev) == read.device &&
           uint64_t(st.st_ino) == read.inode && int64_t(st.st_size) == read.size;
}

} // namespace

// Snapshots the parts of a record that a change may rewrite, so every copy of a clip gets the
// targets the source had when the job planned it.
CopyJob::CopyTargets CopyJob::CopyTargets::of(const ClipRecord &rec)
{
    CopyTargets t;
    t.info.rate = rec.info.rate;
    t.info.rateSought = rec.info.rateSought;
    t.info.start = rec.info.start;
    t.info.startText = rec.info.startText;
    t.info.reel = rec.info.reel;
    t.request = rec.request;
    return t;
}

// Writes the snapshot onto a record made from a copy and marks it processed, so changeCopies can
// change that record as it would the source's.
void CopyJob::CopyTargets::applyTo(ClipRecord &rec) const
{
    rec.info.rate = info.rate;
    rec.info.rateSought = info.rateSought;
    rec.info.start = info.start;
    rec.info.startText = info.startText;
    rec.info.reel = info.reel;
    rec.request = request;
    rec.processed = true;
}

// Collects, once at start, everything the job reads from the preferences. The day is fixed here,
// so a job running past midnight keeps one dated folder.
CopySettings CopySettings::fromPrefs(const UserInterface &ui)
{
    CopySettings s;
    const Prefs &p = ui.prefs();
    s.os = ui.osName();
    s.autodate = p.flag(QStringLiteral("autodate"));
    s.retainSub = p.flag(QStringLiteral("retainSub"));
    s.lastinputloc = p.str(QStringLiteral("lastinputloc"));
    s.today = QDate::currentDate();
    const Settings typed = readSettings(p);
    s.mhlHashes.md5 = typed.mhlMd5;
    s.mhlHashes.xxh128 = typed.mhlXxh128;
    return s;
}

// Counts distinct clips, not failures: a clip failing in three folders adds three failures but
// only one clip here.
int CopyJobResult::failedClips() const
{
    QSet<QString> clipsFailed;
    for (const CopyFailure &f : failures)
        clipsFailed.insert(f.clip);
    return int(clipsFailed.size());
}

QString CopyJobResult::counts() const
{
    // The fourth figure counts failure entries, one per failing copy or change, not clips.
    return QCoreApplication::translate("k64::CopyJob", "%1 copied, %2 verified, %3 changed, %4 failed.").arg(copied).arg(verified).arg(changed).arg(failures.size());
}

QString CopyJobResult::message() const
{
    // Picks a headline by cancellation and failures, then appends each failure, the copies kept
    // after a cancel, and the hash lists, reports and problems. Each block appears only when it
    // has entries.
    QString text;
    if (cancelled)
        text = QCoreApplication::translate("k64::CopyJob", "The copy job was cancelled. ") + counts();
    else if (failures.isEmpty())
        text = QCoreApplication::translate("k64::CopyJob", "Copied and changed. ") + counts();
    else
        text = QCoreApplication::translate("k64::CopyJob", "Copied and changed, except for these clips. ") + counts();
    if (!failures.isEmpty()) {
        text += QStringLiteral("\n");
        for (const CopyFailure &f : failures)
            text += QStringLiteral("\n") + QCoreApplication::translate("k64::CopyJob", "%1\n    in %2: %3").arg(f.clip, f.folder, f.shownReason());
        if (!cancelled)
            text += QStringLiteral("\n\n") + QCoreApplication::translate("k64::CopyJob", "A clip whose copy failed or differs from the source has none of its copies changed.");
    }
    if (cancelled && !kept.isEmpty())
        text += QStringLiteral("\n\n") + QCoreApplication::translate("k64::CopyJob", "These proven copies stay:") + QStringLiteral("\n") + kept.join(QLatin1Char('\n'));
    if (!hashLists.isEmpty())
        text += QStringLiteral("\n\n") + QCoreApplication::translate("k64::CopyJob", "Hash lists (ASC MHL):") + QStringLiteral("\n") + hashLists.join(QLatin1Char('\n'));
    if (!reports.isEmpty())
        text += QStringLiteral("\n\n") + QCoreApplication::translate("k64::CopyJob", "Reports:") + QStringLiteral("\n") + reports.join(QLatin1Char('\n'));
    if (!problems.isEmpty())
        text += QStringLiteral("\n\n") + QCoreApplication::translate("k64::CopyJob", "Not written:") + QStringLiteral("\n") + problems.join(QLatin1Char('\n'));
    return text;
}

QString CopyJobResult::status() const
{
    const int n = failedClips();
    const QString head = cancelled ? QCoreApplication::translate("k64::CopyJob", "Copy job cancelled!")
                                   : QCoreApplication::translate("k64::CopyJob", "Copy job done!");
    if (n == 0)
        return head + QLatin1Char(' ') + counts();
    // Example: 2 of 10 clips failing gives "Copy job done! 2 of 10 clips failed. " followed by the
    // counts.
    return head + QCoreApplication::translate("k64::CopyJob", " %1 of %2 clips failed. ").arg(n).arg(clips) + counts();
}

// Works out where a clip's file lands under base. With retainSub and a loaded folder, the path
// below that folder is kept, so /card/A/c.mov becomes /out/A/c.mov. With /card/A loaded,
// /card/B/x.mov gives ../B/x.mov, which is stripped to B/x.mov. Otherwise only the name is kept,
// and a sequence frame gets its folder's name in front, so /card/seq/f1.dpx becomes
// /out/seq/f1.dpx and the frames stay together.
QString copyTarget(const QString &fullpath, const QString &base, bool retainSub, const QString &lastinputloc, bool sequence)
{
    const QFileInfo fi(fullpath);
    QString rel;
    if (retainSub && !lastinputloc.isEmpty()) {
        rel = QDir(lastinputloc).relativeFilePath(fi.absoluteFilePath());
        // A clip beside the loaded folder rather than below it: its copy still
        // goes below the output folder, never beside it.
        while (rel.startsWith(QLatin1String("../")))
            rel.remove(0, 3);
        // A result of bare '..' (the loaded folder's own parent) or an absolute path (another
        // drive) gives no usable subpath, so the bare name is used.
        if (rel == QLatin1String("..") || QDir::isAbsolutePath(rel))
            rel.clear();
    }
    if (rel.isEmpty())
        rel = fi.fileName();
    if (sequence && !rel.contains(QLatin1Char('/')))
        rel = fi.absoluteDir().dirName() + QLatin1Char('/') + rel;
    return join(base, rel);
}

// Builds the status line from totals in GB and the seconds elapsed. Example: 10 GB total and 2 GB
// done after 20 s gives 0.1 GB/s, shown as 102.4 MB/s, and 80 s left, shown as 00:01:20.
QString progressLine(double totalGb, double doneGb, double elapsed, const QTime &now, const QString &name, bool verifying)
{
    // Catches zero, negative and NaN alike, and it ensures the speed below is never zero, which
    // would make the time left infinite.
    if (!(doneGb > 0))
        return QCoreApplication::translate("k64::CopyJob", "waiting for copy to start");
    // Elapsed is held at 1 ms or more, so the first tick cannot divide by zero.
    const double speed = doneGb / std::max(elapsed, 0.001);
    const double left = std::max(0.0, (totalGb - doneGb) / speed);
    // Both times pass through 25 fps timecode only to get an HH:MM:SS:FF form, and left(8) drops
    // the frames. Adding the wall clock to the time left gives the ETA as a time of day.
    const Timecode leftTc = Timecode::fromSeconds(QStringLiteral("25"), left);
    const Timecode clock = Timecode::fromLabel(QStringLiteral("25"), now.toString(QStringLiteral("HH:mm:ss")) + QStringLiteral(":00"));
    const QString line =
        verifying ? QCoreApplication::translate("k64::CopyJob", "Total: %1 GB. Currently done: %2 GB, Speed: %3 MB/s.   Time left: %4   ETA: %5   Verifying: %6")
                  : QCoreApplication::translate("k64::CopyJob", "Total: %1 GB. Currently done: %2 GB, Speed: %3 MB/s.   Time left: %4   ETA: %5   Copying: %6");
    // All at once, so that a "%1" in the clip's name stays as it is.
    return line.arg(formatNumber(roundDecimals(totalGb, 2)), formatNumber(roundDecimals(doneGb, 2)),
                    formatNumber(roundDecimals(speed * 1024, 1)), leftTc.toString().left(8), (leftTc + clock).toString().left(8), name);
}

// Each job starts with its own stop flag. createclip replaces it for each clip, and each worker
// keeps the shared pointer it was given.
CopyJob::CopyJob(UserInterface &ui, QObject *parent) : QObject(parent), m_ui(ui), m_cancel(std::make_shared<std::atomic<bool>>(false)) {}

// Works even mid-run: the flag ends reads, m_running false turns any queued advance into a no-op,
// and joining waits for every thread that still uses the job's members.
CopyJob::~CopyJob()
{
    endProgress();
    m_cancel->store(true);
    m_running = false;
    joinThreads();
    // The workers' child processes are stopped as the workers go.
    copylist.clear();
}

// Runs work on a new thread owned by the job and returns its result as a future. When the work
// ends, advance is queued onto the job's thread, so the next stage starts without waiting for the
// timer. Threads collect in m_threads until joinThreads runs.
template <typename T, typename F>
std::future<T> CopyJob::inThread(F work)
{
    auto promise = std::make_shared<std::promise<T>>();
    std::future<T> result = promise->get_future();
    m_threads.emplace_back([this, promise, work = std::move(work)] {
        promise->set_value(work());
        // The job outlives the thread (it joins them before it goes), so the
        // step can be asked for here; it runs on the job's own thread.
        QMetaObject::invokeMethod(this, [this] { advance(); }, Qt::QueuedConnection);
    });
    return result;
}

// Blocks until every thread started since the last call has ended. It runs when a clip settles, at
// finish, at deliver and in the destructor.
void CopyJob::joinThreads()
{
    for (std::thread &t : m_threads)
        if (t.joinable())
            t.join();
    m_threads.clear();
}

// Plans the whole job and starts it. It returns false without copying when an output folder is
// missing or a target folder cannot be made. With no usable output folder or no clips the plan is
// empty and createclip finishes at once, so onFinished runs before start returns.
bool CopyJob::start(const ClipList &clips, const OutputFolders &folders, const CopySettings &settings)
{
    m_settings = settings;
    m_change = readJobSettings(m_ui.prefs());
    m_result = CopyJobResult();
    m_result.clips = int(clips.size());
    copylist.clear();
    m_current = 0;

    OutputFolders outs;
    QSet<QString> seen;
    // Drops empty and repeated folders after normalising, so /out and /out/ get a single copy; the
    // first entry's change flag is kept.
    for (const auto &f : folders) {
        const QString folder = QDir::cleanPath(f.first);
        if (folder.isEmpty() || seen.contains(folder))
            continue;
        seen.insert(folder);
        outs.push_back({folder, f.second});
    }
    // A missing output folder is not made here: it most likely is a drive that
    // is not connected, and its copies would fill the system disk instead.
    for (const auto &o : std::as_const(outs)) {
        if (!QFileInfo(o.first).isDir()) {
            m_ui.warnuser(QCoreApplication::translate("k64::CopyJob", "The output folder\n%1\nis missing, so nothing was copied.\n"
                                                                      "Connect its drive or choose the folder again.")
                              .arg(o.first));
            return false;
        }
    }

    const QString date = settings.today.toString(QStringLiteral("yyyy-MM-dd"));
    // On a Windows system each copy runs through an outside program, whose sequence list holds no
    // subfolders; builtIn is the other case.
    const bool robocopy = isWindowsName(settings.os);
    std::vector<ClipCopies> planned;
    // Folders this start made, deepest first, so a start that fails takes
    // them away again and leaves the drive as it found it.
    QStringList made;
    // Notes each ancestor of folder that does not exist yet, up to the first that does or the
    // root. It then keeps only those that mkpath really made, so unmake removes nothing that was
    // there before.
    auto makeFolder = [&made](const QString &folder) {
        QStringList missing;
        for (QString f = folder; !f.isEmpty() && !QFileInfo(f).exists(); f = QFileInfo(f).absolutePath()) {
            missing << f;
            if (QFileInfo(f).absolutePath() == f)
                break;
        }
        const bool ok = QDir().mkpath(folder);
        for (const QString &m : std::as_const(missing))
            if (QFileInfo(m).isDir())
                made.prepend(m);
        return ok;
    };
    auto unmake = [&made] {
        // Longest paths come first, so a child goes before its parent, and rmdir only removes
        // empty folders. The list spans every clip planned so far, so a failure on a later clip
        // also removes the folders made for earlier ones.
        std::sort(made.begin(), made.end(), [](const QString &a, const QString &b) { return a.size() > b.size(); });
        for (const QString &m : std::as_const(made))
            QDir().rmdir(m);
    };
    if (!outs.isEmpty()) {
        for (ClipRecord *clip : clips) {
            ClipCopies c;
            c.clip = clip;
            // An absolute path, so the copier and the target computation both see one form
            // whatever the batch stored.
            c.source = QFileInfo(clip->fullpath).absoluteFilePath();
            c.sequence = isSequenceFrame(clip->ext);
            // The file list and byte count are fixed now; files that appear on the card later are
            // not copied.
            c.files = copiedFiles(c.source, c.sequence, !robocopy, c.bytes);
            c.targets = CopyTargets::of(*clip);
            c.newname = clip->request.newname;
            for (const auto &o : std::as_const(outs)) {
                // With autodate every copy goes one level lower, into a folder named for the day
                // fixed in the settings.
                const QString base = settings.autodate ? join(o.first, date) : o.first;
                Copy copy;
                copy.folder = o.first;
                copy.base = base;
                copy.change = o.second;
                copy.target = copyTarget(c.source, base, settings.retainSub, settings.lastinputloc, c.sequence);
                const QString folder = QFileInfo(copy.target).absolutePath();
                // Target folders are made before anything is copied, so a full or read-only drive
                // shows up at once and the whole start is undone.
                if (!QFileInfo(folder).isDir() && !makeFolder(folder)) {
                    qCDebug(lcJobs) << "cannot make the output folder";
                    unmake();
                    m_ui.warnuser(QCoreApplication::translate("k64::CopyJob", "Creating output folder:\n%1\n failed!").arg(folder));
                    return false;
                }
                c.copies.push_back(std::move(copy));
            }
            planned.push_back(std::move(c));
        }
    }
    copylist = std::move(planned);

    m_offload = OffloadJob();
    // The card root is the loaded folder, or empty when nothing was loaded; keepsLayout then stays
    // false.
    m_offload.cardRoot = settings.lastinputloc.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(settings.lastinputloc).absoluteFilePath());
    // The card's own hash list describes the copies only where they stand at
    // the card's paths.
    m_offload.keepsLayout = settings.retainSub && !m_offload.cardRoot.isEmpty();
    // A single clip from outside the card turns keepsLayout off for the whole job.
    for (const ClipCopies &c : copylist)
        if (!c.source.startsWith(m_offload.cardRoot + QLatin1Char('/')))
            m_offload.keepsLayout = false;
    m_offload.kinds = settings.mhlHashes;
    m_offload.toolVersion = QString::fromLatin1(kProgramVersion);
    m_offload.hostName = QSysInfo::machineHostName();
    m_offload.started = QDateTime::currentDateTimeUtc();

    // The total counts one copy per clip: progress measures a clip once, however many folders it
    // goes to.
    totalSizeToCopy = 0;
    for (const ClipCopies &c : copylist)
        totalSizeToCopy += c.bytes;
    totalAmountCopied = 0;
    copyStartMs = QDateTime::currentMSecsSinceEpoch();
    // Holds the undo record for the changes this job makes; changeCopies records into it and
    // deliver closes it.
    m_record = std::make_unique<UndoJobRecord>(m_ui.prefs(), QStringLiteral("Copy first"));
    if (withProgress) {
        // Shown before the job runs: the dialog answers events, and no step
        // may run inside them.
        m_progressBegun = true;
        // m_inStep is set so that a timer tick or wake arriving while the dialog runs its events
        // finds advance locked and returns.
        m_inStep = true;
        m_ui.progress().begin(QCoreApplication::translate("k64::CopyJob", "Copy first"), int(copylist.size()));
        m_inStep = false;
    }
    m_running = true;
    // The timer both refreshes the progress line and polls advance, so a stage whose work ended
    // without a wake still moves on.
    m_timer = new QTimer(this);
    m_timer->setInterval(kStepMs);
    connect(m_timer, &QTimer::timeout, this, &CopyJob::giveFeedBack);
    m_timer->start();
    createclip();
    return true;
}

// Starts the clip at m_current, or finishes when none is left. Every Copy gets one step, which
// starts the checks of existing targets or the outside copies, and then advance is woken to pick
// up what is ready.
void CopyJob::createclip()
{
    if (m_current >= copylist.size()) {
        finish();
        return;
    }
    ClipCopies &c = copylist[m_current];
    // The size and name of the clip in progress, as giveFeedBack shows them.
    cursize = c.bytes;
    feedbackname = QFileInfo(c.source).fileName();
    if (m_progressBegun) {
        // The dialog processes events here; a step that comes meanwhile
        // waits for the next turn of the timer.
        m_inStep = true;
        const bool go = m_ui.progress().nextClip(int(m_current) + 1, c.source);
        m_inStep = false;
        if (!go || m_stopping) {
            // Stopped between two clips: nothing of this one was started.
            m_stopping = true;
            m_current = copylist.size();
            finish();
            return;
        }
    }
    // Each clip has its own stop flag, so reads for a settled clip end at once.
    m_cancel = std::make_shared<std::atomic<bool>>(false);

    // The copy program reads the source for itself, so it is hashed beside it;
    // the own copier hashes the source as it copies it, and a separate read
    // is needed only to check targets that are there already.
    if (!builtIn())
        hashSource(c);
    for (Copy &copy : c.copies)
        step(c, copy);
    wake();
}

bool CopyJob::builtIn() const { return !isWindowsName(m_settings.os); }

// Starts one read of all source files unless one has already begun. The future is shared because
// every Copy's check reads the same hashes. The read stops at the first file that fails, with an
// error naming that file, and the clip's stop flag ends it early.
void CopyJob::hashSource(ClipCopies &c)
{
    if (c.hashes.valid())
        return;
    const QString root = QFileInfo(c.source).absolutePath();
    // Captured by value, so the thread reads nothing of the job while the job's thread changes it.
    const QStringList files = c.files;
    auto cancel = m_cancel;
    c.hashes = inThread<SourceHashes>([root, files, cancel] {
                   SourceHashes h;
                   for (const QString &f : files) {
                       FileHash r = hashFile(join(root, f), ReadFrom::Memory, cancel.get());
                       if (!r.ok) {
                           h.error = f + QStringLiteral(": ") + r.error;
                           break;
                       }
                       h.files[f] = r;
                   }
                   return h;
               }).share();
}

// Starts one built-in copier for all queued copies of the clip, so the source is read once for
// every folder. The roots are listed in copies order, and takeCopierResult relies on that order to
// pair the copier's targets with the copies still in Copying.
void CopyJob::startCopier(ClipCopies &c)
{
    QStringList roots;
    for (Copy &copy : c.copies)
        if (copy.stage == Stage::Queued) {
            copy.stage = Stage::Copying;
            copy.copiedNow = true;
            roots << QFileInfo(copy.target).absolutePath();
        }
    c.copier = std::make_shared<ClipCopier>(QFileInfo(c.source).absolutePath(), c.files, roots);
    c.copier->extra = m_settings.mhlHashes;
    c.copier->stallLimit = stallLimit;
    auto copier = c.copier;
    auto cancel = m_cancel;
    c.copierDone = inThread<bool>([copier, cancel] {
        copier->run(cancel.get());
        return true;
    });
}

// Collects the copier's outcome once its thread has ended. If no source read ran, the copier's own
// source hashes become the clip's hashes, so the checks and the offload record have them. A source
// error fails every copy; otherwise each copy fails on its target's error or goes on to
// verification with the hashes proven while copying.
void CopyJob::takeCopierResult(ClipCopies &c)
{
    c.copierDone.get();
    const ClipCopier &copier = *c.copier;
    if (!c.hashes.valid()) {
        std::promise<SourceHashes> p;
        SourceHashes h;
        h.error = copier.sourceError;
        h.files = copier.source;
        p.set_value(std::move(h));
        c.hashes = p.get_future().share();
    }
    // i advances only over copies in Copying, matching the order in which startCopier listed their
    // roots.
    size_t i = 0;
    for (Copy &copy : c.copies) {
        if (copy.stage != Stage::Copying)
            continue;
        const ClipCopier::Target &t = copier.targets[i++];
        if (!copier.sourceError.isEmpty())
            fail(copy, Reason::translate("k64::CopyJob", "cannot read the source: %1").arg(copier.sourceError));
        else if (!t.failedFile.isEmpty())
            fail(copy, c.sequence ? t.error + QStringLiteral(" (") + t.failedFile + QStringLiteral(")") : t.error);
        else if (!t.error.isEmpty())
            fail(copy, t.error);
        else {
            copy.proven = t.proven;
            check(c, copy, true);
        }
    }
}

// Queued with zero delay, so advance runs from the event loop and never inside the caller's own
// step.
void CopyJob::wake()
{
    QTimer::singleShot(0, this, [this] { advance(); });
}

void CopyJob::fail(Copy &copy, const Reason &why)
{
    copy.stage = Stage::Failed;
    copy.failure = why;
}

// Copies through the outside program. The worker calls wake as it runs, and step reads failed and
// copydone from it.
void CopyJob::startWorker(ClipCopies &c, Copy &copy)
{
    copy.stage = Stage::Copying;
    copy.copiedNow = true;
    copy.worker = std::make_unique<Copyworker>(copyCommand(c.sequence, c.source, copy.target), [this] { wake(); });
}

// Compares a target folder with the source hashes on a thread, either after a copy (Verifying) or
// for a target that was already there (Checking). The verdict is same only if every file matches
// the source in hash and size. Before a copy, missing files only clear complete, so a partly
// present target is copied again instead of failing.
void CopyJob::check(ClipCopies &c, Copy &copy, bool afterCopy)
{
    copy.stage = afterCopy ? Stage::Verifying : Stage::Checking;
    const QString root = QFileInfo(copy.target).absolutePath();
    const QStringList files = c.files;
    const bool sequence = c.sequence;
    const std::shared_future<SourceHashes> hashes = c.hashes;
    // Hashes proven while copying count only after a copy; a target that was already there is
    // always read.
    const ProvenFiles proven = afterCopy ? copy.proven : ProvenFiles();
    auto cancel = m_cancel;
    copy.pending = inThread<Verdict>([=] {
        Verdict v;
        const SourceHashes &src = hashes.get();
        if (!src.error.isEmpty()) {
            v.reason = Reason::translate("k64::CopyJob", "cannot read the source: %1").arg(src.error);
            return v;
        }
        QString flushError;
        // One flush for every file of the copy; what the copier read back was
        // on the disk already, and this makes its sizes and names durable.
        if (afterCopy && !flushFileSystem(root, &flushError)) {
            v.reason = Reason::translate("k64::CopyJob", "the copy could not be made durable: %1").arg(flushError);
            return v;
        }
        const Reason differs = afterCopy ? Reason::translate("k64::CopyJob", "copy differs from the source") : Reason::translate("k64::CopyJob", "target exists and differs");
        for (const QString &f : files) {
            const QString path = join(root, f);
            if (!afterCopy && !QFileInfo::exists(path)) {
                v.complete = false;
                continue;
            }
            FileHash r;
            const auto seen = proven.find(f);
            // A file hashed during the copy counts as proven only while stat still shows the same
            // device, inode and size. Otherwise it is read again, flushed from the disk after a
            // copy.
            if (seen != proven.end() && sameFile(path, seen->second)) {
                r = seen->second;
                ++v.provenWhileCopying;
            } else {
                r = hashFile(path, afterCopy ? ReadFrom::DiskFlushed : ReadFrom::Memory, cancel.get());
                // readAfter counts only the files read back after a copy.
                v.readAfter += afterCopy ? 1 : 0;
            }
            const auto s = src.files.find(f);
            // A file that exists but cannot be read is a failure of its own, not a difference.
            if (!r.ok && QFileInfo::exists(path)) {
                v.reason = Reason::translate("k64::CopyJob", "cannot read the copy %1: %2").arg(path, r.error);
                return v;
            }
            // Missing after a copy, absent from the source hashes, or with another hash or size:
            // the copy differs, and for a sequence the reason names the first such file.
            if (!r.ok || s == src.files.end() || r.hash != s->second.hash || r.size != s->second.size) {
                v.reason = sequence ? differs + QStringLiteral(" (") + f + QStringLiteral(")") : differs;
                return v;
            }
        }
        v.same = true;
        return v;
    });
}

// Moves one Copy forward as far as its pending work allows, never blocking, since futures are
// checked with a zero wait. Waiting looks for targets already present, Checking and Verifying take
// verdicts, and a worker's Copying is read from the worker. Queued, Proven and Failed wait on
// others.
void CopyJob::step(ClipCopies &c, Copy &copy)
{
    switch (copy.stage) {
    case Stage::Waiting: {
        const QString srcRoot = QFileInfo(c.source).absolutePath();
        const QString tgtRoot = QFileInfo(copy.target).absolutePath();
        bool existing = false;
        // Any file of the clip already at the target, or a link there, makes the whole target
        // count as existing.
        for (const QString &f : std::as_const(c.files)) {
            const QString target = join(tgtRoot, f);
            const QFileInfo ti(target);
            if (!ti.exists() && !ti.isSymLink())
                continue;
            existing = true;
            // Proving a file against itself proves nothing, and its change
            // would change the source.
            if (canonical(target) == canonical(join(srcRoot, f))) {
                fail(copy, Reason::translate("k64::CopyJob", "the target is the source itself"));
                return;
            }
        }
        copy.existed = existing;
        // An existing target is hashed before anything is written over it: a complete matching one
        // is proven without a copy, and a differing one fails.
        if (existing) {
            hashSource(c);
            check(c, copy, false);
        } else if (builtIn()) {
            copy.stage = Stage::Queued;
        } else {
            startWorker(c, copy);
        }
        return;
    }
    case Stage::Checking: {
        if (copy.pending.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
            return;
        // Identical and complete means proven with copiedNow false; identical files with some
        // missing means copied like a new target.
        const Verdict v = copy.pending.get();
        if (!v.same)
            fail(copy, v.reason);
        else if (v.complete)
            copy.stage = Stage::Proven;
        else if (builtIn())
            copy.stage = Stage::Queued;
        else
            startWorker(c, copy);
        return;
    }
    case Stage::Queued:
        return;
    case Stage::Copying:
        if (!copy.worker)
            return; // the clip's copier settles it
        if (copy.worker->failed)
            fail(copy, copy.worker->failure);
        else if (copy.worker->copydone)
            check(c, copy, true);
        return;
    case Stage::Verifying: {
        if (copy.pending.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
            return;
        const Verdict v = copy.pending.get();
        // Counts files proven during the copy and files read back after it, for the result.
        m_result.filesProvenWhileCopying += v.provenWhileCopying;
        m_result.filesProvenAfterCopying += v.readAfter;
        if (v.same)
            copy.stage = Stage::Proven;
        else
            fail(copy, v.reason);
        return;
    }
    case Stage::Proven:
    case Stage::Failed:
        return;
    }
}

// Polls the progress dialog's stop request and turns it into a stop; returns whether the job is
// stopping.
bool CopyJob::userStopped()
{
    if (m_progressBegun && !m_stopping && m_running && m_ui.progress().stopRequested())
        stop();
    return m_stopping;
}

// The flag ends the dialog once, whichever of cancel, deliver or the destructor calls first.
void CopyJob::endProgress()
{
    if (!m_progressBegun)
        return;
    m_progressBegun = false;
    m_ui.progress().end();
}

// Drives the clip at m_current: it takes the copier's result if ready, steps every copy, and
// starts the shared copier once all pre-checks are done. When every copy is Proven or Failed, it
// ends and joins the clip's threads, then either cleans up a stopped job or changes the copies,
// records the clip and starts the next. It returns at once while not running, while inside a step,
// or past the last clip.
void CopyJob::advance()
{
    if (!m_running || m_inStep || m_current >= copylist.size())
        return;
    userStopped();
    m_inStep = true;
    ClipCopies &c = copylist[m_current];
    if (c.copier && c.copierDone.valid() && c.copierDone.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
        takeCopierResult(c);
    // After a stop, copies not yet started fail as cancelled; running copies and checks are left
    // to settle, their reads ended by the flag.
    if (m_stopping)
        for (Copy &copy : c.copies)
            if (copy.stage == Stage::Waiting || copy.stage == Stage::Queued)
                fail(copy, Reason::translate("k64::CopyJob", "cancelled"));
    // settled means all copies are final, and copied means none is still before or in copying,
    // which times verification. queued and checking decide when the copier may start.
    bool settled = true;
    bool copied = true;
    bool queued = false, checking = false;
    for (Copy &copy : c.copies) {
        step(c, copy);
        settled = settled && (copy.stage == Stage::Proven || copy.stage == Stage::Failed);
        copied = copied && copy.stage != Stage::Waiting && copy.stage != Stage::Checking && copy.stage != Stage::Queued &&
                 copy.stage != Stage::Copying;
        queued = queued || copy.stage == Stage::Queued;
        checking = checking || copy.stage == Stage::Waiting || copy.stage == Stage::Checking;
    }
    // Every folder that needs a copy is known once the checks of targets
    // that were there are over: then one read of the source feeds them all.
    if (queued && !checking && !c.copier) {
        startCopier(c);
        m_inStep = false;
        return;
    }
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // copiedAtMs marks the first turn on which no copy of the clip is before or in copying; the
    // span from there to settling is added as verification time.
    if (copied && c.copiedAtMs < 0)
        c.copiedAtMs = now;
    if (!settled) {
        m_inStep = false;
        return;
    }
    m_result.verifySeconds += double(now - c.copiedAtMs) / 1000.0;
    // Ends any read still running for this clip, so joinThreads does not wait on it.
    m_cancel->store(true);
    joinThreads();
    if (m_stopping) {
        // The clip in progress counts as not copied: what of it this job
        // placed already (frames of a sequence) goes again.
        for (Copy &copy : c.copies) {
            if (copy.stage == Stage::Proven) {
                // Proven before the stop: it stays, unchanged.
                copy.finalPath = copy.target;
                m_result.links << copy.target;
                continue;
            }
            // Only for copies this job wrote: the files the copier proved are removed again, while
            // a target that was present and not written to is left as it was.
            if (copy.copiedNow)
                for (const auto &p : copy.proven)
                    QFile::remove(join(QFileInfo(copy.target).absolutePath(), p.first));
            // Every copy not proven, including one that had failed earlier, is reported as
            // cancelled.
            fail(copy, Reason::translate("k64::CopyJob", "cancelled"));
            m_result.failures.push_back(CopyFailure::of(c.source, copy.folder, copy.failure));
        }
        record(c);
        m_inStep = false;
        m_current = copylist.size();
        finish();
        return;
    }
    // Changes run only when the clip ended normally, and record then sees the final paths.
    changeCopies(c);
    record(c);
    // A change can show a message and cancel may come meanwhile; the job then ends here without
    // starting another clip.
    if (!m_running) {
        m_inStep = false;
        return;
    }
    totalAmountCopied += c.bytes;
    for (Copy &copy : c.copies)
        copy.worker.reset();
    ++m_current;
    m_inStep = false;
    createclip();
}

// Applies the requested change to each proven copy of the clip. If any copy failed, the proven
// ones keep the source's content and name, so all copies of a clip stay alike. A change that
// refuses or throws is reported as a failure, and the copy is still listed at its path.
void CopyJob::changeCopies(ClipCopies &c)
{
    // The change choices are read once per clip from the settings fixed at start.
    const ChangeChoices choices = readChangeChoices(m_change);
    bool anyFailed = false;
    for (const Copy &copy : c.copies)
        anyFailed = anyFailed || copy.stage == Stage::Failed;

    ClipRecord &src = *c.clip;
    for (Copy &copy : c.copies) {
        // A change may show a message, and the batch may be cleared meanwhile.
        if (!m_running)
            return;
        if (copy.stage == Stage::Failed) {
            m_result.failures.push_back(CopyFailure::of(c.source, copy.folder, copy.failure));
            continue;
        }
        if (anyFailed) {
            // Proven, but left exactly as the source is, with its own name.
            m_result.links << copy.target;
            copy.finalPath = copy.target;
            continue;
        }
        QString link = copy.target;
        try {
            // Recording only around the copy's own change: the job runs over
            // many turns of the event loop, and whatever else changes files
            // meanwhile is not part of it.
            const WriteObserverScope recorded(m_record ? &m_record->recorder() : nullptr);
            if (!copy.change) {
                // Only renamed, when renaming is on: nothing of the file is
                // read, so the source's record stands in for the copy, with the
                // name it had when the job started.
                const QString fullpath = src.fullpath, newpath = src.newpath, newname = src.request.newname;
                const bool doChange = src.doChange;
                // The source record briefly points at the copy and carries the name planned at
                // start. These four fields are then restored, on success and on an exception
                // alike.
                src.fullpath = src.newpath = copy.target;
                src.request.newname = c.newname;
                src.doChange = false;
                try {
                    changeQtTc(src, choices, m_ui);
                    link = src.fullpath;
                } catch (...) {
                    src.fullpath = fullpath, src.newpath = newpath, src.request.newname = newname, src.doChange = doChange;
                    throw;
                }
                src.fullpath = fullpath, src.newpath = newpath, src.request.newname = newname, src.doChange = doChange;
            } else {
                // The copy gets a record of its own, read from the copy, so
                // that what a change learns about one file never stands for
                // another; the targets are those of the source at the start.
                std::unique_ptr<ClipRecord> rec = makeClipRecord(m_ui, copy.target, false);
                c.targets.applyTo(*rec);
                rec->doChange = true;
                // A false return is a refusal, reported with the record's own reason when it gives
                // one; the copy keeps changed false.
                if (!changeQtTc(*rec, choices, m_ui))
                    m_result.failures.push_back(CopyFailure::of(c.source, copy.folder,
                                                                rec->request.refused ? Reason(*rec->request.refused)
                                                                                     : Reason::translate("k64::CopyJob", "the copy was left unchanged")));
                else
                    copy.changed = true;
                link = rec->fullpath;
            }
        } catch (const Error &e) {
            m_result.failures.push_back(CopyFailure::of(c.source, copy.folder, Reason::translate("k64::CopyJob", "the change failed: %1").arg(e.why())));
        } catch (const std::exception &e) {
            m_result.failures.push_back(
                CopyFailure::of(c.source, copy.folder, Reason::translate("k64::CopyJob", "the change failed: %1").arg(QString::fromLocal8Bit(e.what()))));
        }
        m_result.links << link;
        copy.finalPath = link;
    }
}

// Adds the clip to the offload record behind the hash lists and reports. For each copy it records
// the final path, state and the timecodes before and after. For a proven copy it also lists every
// file with the card's hash and any hash proven while copying, and it counts verified, copied and
// changed copies into the result.
void CopyJob::record(ClipCopies &c)
{
    OffloadClip clip;
    clip.source = c.source;
    clip.bytes = c.bytes;
    clip.tcBefore = shownStart(c.targets.info);
    clip.reelBefore = shownReel(c.targets.info);
    std::map<QString, FileHash> card;
    // Source hashes are taken only if their read has already ended; a clip stopped before its read
    // has none.
    if (c.hashes.valid() && c.hashes.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
        card = c.hashes.get().files;
    if (!c.files.isEmpty() && card.count(c.files.first()))
        clip.cardHash = xxh64Hex(card[c.files.first()].hash);
    const QString srcRoot = QFileInfo(c.source).absolutePath();
    for (Copy &copy : c.copies) {
        OffloadCopy o;
        o.folder = copy.folder;
        o.base = copy.base;
        o.path = copy.finalPath.isEmpty() ? copy.target : copy.finalPath;
        o.proven = copy.stage == Stage::Proven;
        o.written = copy.copiedNow;
        o.changed = copy.changed;
        // Reports are read by other people and tools: English.
        o.failure = copy.failure.english();
        const QString label = c.targets.request.startLabel();
        // The after values show the requested start and reel only for a copy that was changed;
        // otherwise they repeat the before values.
        o.tcAfter = copy.changed && !label.isEmpty() ? label : clip.tcBefore;
        o.reelAfter = copy.changed && c.targets.request.reel ? c.targets.request.reelText() : clip.reelBefore;
        if (o.proven) {
            ++m_result.verified;
            m_result.copied += copy.copiedNow ? 1 : 0;
            m_result.changed += copy.changed ? 1 : 0;
            const QString tgtRoot = QFileInfo(copy.target).absolutePath();
            QSet<QString> listed;
            for (const QString &f : std::as_const(c.files)) {
                OffloadFile file;
                // A renamed single file is listed at its new path; a sequence, or a copy under its
                // own name, lists each file at its place under the target folder.
                file.path = c.sequence || o.path == copy.target ? join(tgtRoot, f) : o.path;
                // Files gone since, such as frames a rename moved, are left out here.
                if (!QFileInfo::exists(file.path))
                    continue;
                listed.insert(file.path);
                const auto proven = copy.proven.find(f);
                if (proven != copy.proven.end())
                    file.hash = proven->second;
                // A changed copy may no longer hash like the card, so its files are flagged.
                file.mayDiffer = copy.changed;
                file.cardPath = join(srcRoot, f);
                if (card.count(f))
                    file.card = card[f];
                o.files.push_back(file);
            }
            // A renamed sequence: its frames stand under their new names.
            if (c.sequence && o.path != copy.target) {
                // Whatever else now lies in the renamed sequence's folder is listed without hashes
                // and marked as possibly differing.
                QDirIterator it(QFileInfo(o.path).absolutePath(), QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDirIterator::Subdirectories);
                while (it.hasNext()) {
                    const QString p = QDir::cleanPath(it.next());
                    if (listed.contains(p) || isJournalName(it.fileName()) || ClipCopier::isTemporaryName(it.fileName()))
                        continue;
                    OffloadFile file;
                    file.path = p;
                    file.mayDiffer = true;
                    o.files.push_back(file);
                }
            }
        }
        clip.copies.push_back(std::move(o));
    }
    m_offload.clips.push_back(std::move(clip));
}

// On each timer tick it polls for a stop, advances, then shows progress for the current clip. The
// clip's share is that of its slowest copy: a copy still checking or queued counts -1, a finished
// one 100, and the starting 101 is capped at 100. Example: a 4 GB clip with copies at 50 and 100
// percent, after 6 GB of earlier clips, shows 8 GB done.
void CopyJob::giveFeedBack()
{
    if (!m_running || m_inStep)
        return;
    userStopped();
    advance();
    if (!m_running || m_inStep || m_current >= copylist.size())
        return;
    const ClipCopies &c = copylist[m_current];
    double p = 101;
    bool copying = false;
    for (const Copy &copy : c.copies) {
        double pct = 100;
        if (copy.stage == Stage::Copying) {
            // With the built-in copier, its shared byte counter is set against the clip's size,
            // one count for all folders.
            pct = copy.worker ? copy.worker->percentageDone
                              : (c.bytes > 0 ? 100.0 * double(c.copier->copied.load()) / double(c.bytes) : 0.0);
            copying = true;
        } else if (copy.stage == Stage::Waiting || copy.stage == Stage::Checking || copy.stage == Stage::Queued) {
            pct = -1;
        }
        p = std::min(p, pct);
    }
    p = std::min(p, 100.0);
    const double done = (p * double(cursize) / 100 + double(totalAmountCopied)) / kGb;
    const double elapsed = double(QDateTime::currentMSecsSinceEpoch() - copyStartMs) / 1000.0;
    // When nothing is copying, the line says Verifying.
    const QString line = progressLine(double(totalSizeToCopy) / kGb, done, elapsed, QTime::currentTime(), feedbackname, !copying);
    m_ui.info(line);
    if (m_progressBegun) {
        m_inStep = true;
        m_ui.progress().inside(line);
        m_inStep = false;
    }
}

// An abrupt end: the timer stops and later advances return at once. Unlike stop, it does not
// finish the job itself.
void CopyJob::cancel()
{
    // The user interface may go before the job does.
    endProgress();
    m_running = false;
    m_cancel->store(true);
    if (m_timer)
        m_timer->stop();
}

// Stops gracefully: the flag ends reads in progress, and wake lets advance fail what has not
// started, settle the rest, keep proven copies and end through finish.
void CopyJob::stop()
{
    if (!m_running || m_stopping)
        return;
    m_stopping = true;
    m_cancel->store(true);
    wake();
}

// Ends the run: it stops the timer, joins the threads, marks the result cancelled or not, and
// hands the offload record on. With recorded clips, the hash lists and reports are written on a
// thread and deliver runs when that thread posts back; with none it delivers at once.
void CopyJob::finish()
{
    m_running = false;
    if (m_timer) {
        m_timer->stop();
        m_timer->deleteLater();
        m_timer = nullptr;
    }
    joinThreads();
    m_result.cancelled = m_stopping;
    if (m_stopping)
        m_result.kept = m_result.links;
    m_offload.cancelled = m_stopping;
    m_offload.ended = QDateTime::currentDateTimeUtc();
    if (m_offload.clips.empty()) {
        deliver();
        return;
    }
    // The hash lists may read changed copies back from their drives: off the
    // window's thread, and the result comes once they are written.
    auto job = std::make_shared<OffloadJob>(std::move(m_offload));
    m_offload = OffloadJob();
    m_threads.emplace_back([this, job] {
        auto outcome = std::make_shared<OffloadOutcome>(writeOffload(*job));
        QMetaObject::invokeMethod(
            this,
            [this, outcome] {
                m_result.hashLists = outcome->hashLists;
                m_result.reports = outcome->reports;
                // Card mismatches are shown together with the files not written.
                m_result.problems = outcome->problems + outcome->cardMismatch;
                deliver();
            },
            Qt::QueuedConnection);
    });
}

// Hands a copy of the result to onFinished, after joining the offload thread, ending the dialog
// and closing the undo record.
void CopyJob::deliver()
{
    joinThreads();
    // The dialog goes before the closing message comes.
    endProgress();
    // The record is complete and pruned before anyone hears of the result.
    m_record.reset();
    const CopyJobResult result = m_result;
    if (onFinished)
        onFinished(result);
}

} // namespace k64
