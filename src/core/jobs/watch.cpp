#include "watch.h"

#include "common/logging.h"
#include "batch/gather.h"
#include "batch/generate.h"
#include "jobs/undojob.h"
#include "clips/change.h"
#include "clips/kinds.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <cerrno>
#include <cstring>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#endif

namespace k64 {

namespace {

QString clean(const QString &path) { return QDir::cleanPath(QDir::fromNativeSeparators(path)); }

QString lowerExt(const QString &fileName)
{
    const int dot = fileName.lastIndexOf('.');
    return dot < 0 ? QString() : fileName.mid(dot).toLower();
}

// True when `path` is `folder` or lies below it, by whole path components.
bool isWithin(const QString &path, const QString &folder, Qt::CaseSensitivity cs)
{
    const QString p = clean(path);
    const QString f = clean(folder);
    if (p.compare(f, cs) == 0)
        return true;
    const QString prefix = f.endsWith('/') ? f : f + '/';
    return p.startsWith(prefix, cs);
}

QString errnoText(int e) { return QString::fromLocal8Bit(std::strerror(e)); }

const char *const kDriveMessage = QT_TRANSLATE_NOOP(
    "k64::Watcher", "Watch output folder and the watch folder must be on the same drive!\nI've resetted the output folder");
const char *const kInsideMessage = QT_TRANSLATE_NOOP(
    "k64::Watcher", "Watch output folder CANNOT be inside the watch folder!\nI've resetted the output folder");

} // namespace

// ---------------------------------------------------------------- looking

QStringList sequenceFiles(const QString &folder)
{
    QStringList out;
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &fi : entries) {
        const QString name = fi.fileName();
        if (name.startsWith(QLatin1String("._")))
            continue;
        const QString ext = lowerExt(name);
        if (isSequenceFrame(ext) || isKind(ext, ClipKind::Wav))
            out << fi.absoluteFilePath();
    }
    return out;
}

ClipStamp stampOf(const QString &key, bool sequence)
{
    ClipStamp s;
    const QStringList files = sequence ? sequenceFiles(key) : QStringList{key};
    qint64 size = 0;
    for (const QString &f : files) {
        const QFileInfo fi(f);
        if (!fi.exists())
            return {};
        size += fi.size();
        s.mtime = std::max(s.mtime, fi.lastModified().toMSecsSinceEpoch());
        ++s.files;
    }
    s.size = size;
    return s;
}

QVector<WatchedClip> scanWatchFolder(const QString &folder, bool sourceSub)
{
    QVector<WatchedClip> out;
    const Gathered g = gatherClips({folder}, sourceSub, imagebasedExtensions());
    if (!g.valid)
        return out;
    for (const QString &file : g.files) {
        WatchedClip c;
        c.loadPath = file;
        const QString holder = QFileInfo(file).absolutePath();
        c.sequence = isSequenceFrame(lowerExt(file)) && g.imageFolders.contains(holder);
        c.key = c.sequence ? clean(holder) : clean(file);
        c.stamp = stampOf(c.key, c.sequence);
        if (c.stamp.size >= 0)
            out << c;
    }
    return out;
}

// ---------------------------------------------------------------- the pair rules

QString volumeOf(const QString &path, const QString &os)
{
    const QString p = QDir::fromNativeSeparators(path);
    if (isWindowsName(os)) {
        static const QRegularExpression drive(QStringLiteral("^([A-Za-z]:)"));
        static const QRegularExpression share(QStringLiteral("^(//[^/]+/[^/]+)"));
        QRegularExpressionMatch m = drive.match(p);
        if (m.hasMatch())
            return m.captured(1).toUpper();
        m = share.match(p);
        if (m.hasMatch())
            return m.captured(1).toLower();
        return {};
    }
    if (isMacName(os)) {
        // The folder that names a volume is on it as well: /Volumes/Media is
        // as much on Media as /Volumes/Media/in.
        static const QRegularExpression volume(QStringLiteral("^(/Volumes/[^/]+)(/|$)"));
        const QRegularExpressionMatch m = volume.match(p);
        return m.hasMatch() ? m.captured(1) + '/' : QString();
    }
    return {};
}

qint64 deviceNumber(const QString &path)
{
#ifdef Q_OS_UNIX
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    return qint64(st.st_dev);
#else
    Q_UNUSED(path);
    return -1;
#endif
}

FolderPairCheck checkFolderPair(const QString &watchfolder, const QString &outputfolder, const QString &os,
                                const std::function<qint64(const QString &)> &deviceOf)
{
    FolderPairCheck r;
    QString a;
    QString b;
    if (isWindowsName(os) || isMacName(os)) {
        a = volumeOf(watchfolder, os);
        b = volumeOf(outputfolder, os);
    } else if (deviceOf) {
        // No drive letters here: two folders share a volume when they are on
        // one file system, which is what a rename needs.
        const qint64 da = deviceOf(watchfolder);
        const qint64 db = deviceOf(outputfolder);
        if (da >= 0 && db >= 0) {
            a = QStringLiteral("device %1").arg(da);
            b = QStringLiteral("device %1").arg(db);
        }
    }
    r.diagnostic = a + QLatin1Char(' ') + b;
    if (!a.isEmpty() && !b.isEmpty() && a != b) {
        r.warning = QCoreApplication::translate("k64::Watcher", kDriveMessage);
        return r;
    }
    const Qt::CaseSensitivity cs = isWindowsName(os) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    if (isWithin(outputfolder, watchfolder, cs))
        r.warning = QCoreApplication::translate("k64::Watcher", kInsideMessage);
    return r;
}

// ---------------------------------------------------------------- moving

QString renameNoReplace(const QString &source, const QString &target)
{
    const QByteArray from = QFile::encodeName(source);
    const QByteArray to = QFile::encodeName(target);
#ifdef Q_OS_LINUX
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return {};
    const int e = errno;
    if (e != EINVAL && e != ENOSYS)
        return e == EEXIST ? QCoreApplication::translate("k64::Watcher", "%1 already exists").arg(target) : errnoText(e);
    // A file system without the no-replace rename: look first.
#endif
    if (QFileInfo::exists(target) || QFileInfo(target).isSymLink())
        return QCoreApplication::translate("k64::Watcher", "%1 already exists").arg(target);
    if (std::rename(from.constData(), to.constData()) != 0)
        return errnoText(errno);
    return {};
}

QString watchTarget(const QString &path, const QString &watchfolder, const QString &outputfolder, bool retainSub)
{
    const QString name = retainSub ? QDir(clean(watchfolder)).relativeFilePath(clean(path)) : QFileInfo(path).fileName();
    return clean(QDir(clean(outputfolder)).filePath(name));
}

// ---------------------------------------------------------------- the watcher

Watcher::Watcher(Batch &batch, UserInterface &ui) : m_batch(batch), m_ui(ui)
{
    m_timer.setInterval(1000);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { checkfornew(); });
    m_batch.watchJob = [this] {
        if (m_inTick)
            return;
        if (m_copyJob) {
            m_ui.warnuser(QCoreApplication::translate("k64::Watcher", "The copy job is still running; please wait until it has ended."));
            return;
        }
        if (m_batch.empty() || ownsBatch()) {
            // A message box of the job must not let a tick start the same job.
            m_inTick = true;
            renderBatch();
            m_inTick = false;
            return;
        }
        m_ui.warnuser(QCoreApplication::translate("k64::Watcher", "While watching, only the clips that arrive in the watch folder are changed.\n"
                                                               "Switch off 'Watch!' to change these clips."));
    };
}

Watcher::~Watcher()
{
    m_batch.watchJob = nullptr;
    m_copyJob.reset(); // stopped before the records it works on go
}

QString Watcher::watchfolder() const { return clean(m_ui.prefs().str(QStringLiteral("watchfolder"))); }

void Watcher::stopTimer() { m_timer.stop(); }

void Watcher::watch()
{
    Prefs &prefs = m_ui.prefs();
    const QString in = prefs.str(QStringLiteral("watchfolder"));
    const QString out = prefs.str(QStringLiteral("watchoutputfolder"));
    if (!prefs.flag(QStringLiteral("watch"))) {
        const bool both = !in.isEmpty() && !out.isEmpty() && QFileInfo(in).isDir() && QFileInfo(out).isDir();
        if (both) {
            // A pair stored by hand or by an older version gets the same
            // rules as a picked one before anything is moved.
            checkvalidfolders();
        }
        if (!both || prefs.str(QStringLiteral("watchoutputfolder")).isEmpty()) {
            if (!both)
                m_ui.warnuser(QCoreApplication::translate("k64::Watcher", "Pick a watchfolder and watch outputfolder first"));
            prefs.setFlag(QStringLiteral("watch"), false);
            if (stateChanged)
                stateChanged();
            return;
        }
        stopTimer();
    }
    const bool on = !prefs.flag(QStringLiteral("watch"));
    prefs.setFlag(QStringLiteral("watch"), on);
    if (on) {
        startwatching();
    } else {
        m_ui.info(QCoreApplication::translate("k64::Watcher", "Watching is stopped"));
        stopTimer();
        if (stateChanged)
            stateChanged();
    }
}

void Watcher::startwatching()
{
    Prefs &prefs = m_ui.prefs();
    // The moved clips are not where a reload would look for them.
    prefs.setFlag(QStringLiteral("reload"), false);
    m_batch.busy = false;
    m_batch.clear();
    m_ui.displayClips();
    m_lastSeen.clear();
    // Clips that were never changed or copied get a new chance (the settings
    // may have been mended meanwhile); the others stay left alone.
    for (auto it = m_leftAlone.begin(); it != m_leftAlone.end();) {
        if (it->handled)
            ++it;
        else
            it = m_leftAlone.erase(it);
    }
    m_reported = false;
    m_timer.start();
    if (stateChanged)
        stateChanged();
}

void Watcher::checkvalidfolders()
{
    Prefs &prefs = m_ui.prefs();
    const QString in = prefs.str(QStringLiteral("watchfolder"));
    const QString out = prefs.str(QStringLiteral("watchoutputfolder"));
    if (in.isEmpty() || out.isEmpty() || !QFileInfo(in).isDir() || !QFileInfo(out).isDir())
        return;
    // Through links to where the folders really are, so a link cannot hide an
    // output folder inside the watch folder.
    auto real = [](const QString &p) {
        const QString c = QFileInfo(p).canonicalFilePath();
        return c.isEmpty() ? p : c;
    };
    const FolderPairCheck r = checkFolderPair(real(in), real(out), m_ui.osName(), deviceNumber);
    qCDebug(lcJobs).noquote() << r.diagnostic;
    if (r.warning.isEmpty())
        return;
    m_ui.warnuser(r.warning);
    prefs.setStr(QStringLiteral("watchoutputfolder"), QString());
}

bool Watcher::ownsBatch() const
{
    const QString folder = watchfolder();
    if (folder.isEmpty() || m_batch.empty())
        return false;
    for (const auto &rec : m_batch.todolist)
        if (!isWithin(rec->fullpath, folder, Qt::CaseSensitive) || clean(rec->fullpath) == folder)
            return false;
    return true;
}

bool Watcher::isSequence(const ClipRecord &rec) const { return isSequenceFrame(rec.ext); }

QString Watcher::keyOf(const ClipRecord &rec) const
{
    return isSequence(rec) ? clean(QFileInfo(rec.fullpath).absolutePath()) : clean(rec.fullpath);
}

QStringList Watcher::leftAlone() const
{
    QStringList out;
    for (auto it = m_leftAlone.cbegin(); it != m_leftAlone.cend(); ++it)
        out << it.key() + QStringLiteral(": ") + it->reason;
    out.sort();
    return out;
}

void Watcher::remember(const QString &key, bool sequence, bool handled, const QString &reason, QVector<Outcome> &report)
{
    Remembered &r = m_leftAlone[key];
    // A clip refused unchanged is compared with the state in which it was
    // taken: one that went on being written after that differs from it, and is
    // taken again once it holds still. A clip we changed is compared with the
    // state we left it in.
    const auto taken = m_takenAt.constFind(key);
    r.stamp = !handled && taken != m_takenAt.cend() ? *taken : stampOf(key, sequence);
    r.handled = r.handled || handled;
    r.reason = reason;
    report << Outcome{key, reason};
}

void Watcher::checkfornew()
{
    if (m_inTick)
        return; // a message box or a load of this tick is still open
    m_inTick = true;
    struct Release {
        bool &b;
        ~Release() { b = false; }
    } release{m_inTick};

    Prefs &prefs = m_ui.prefs();
    const QString folder = watchfolder();
    if (!prefs.flag(QStringLiteral("watch")) || folder.isEmpty() || !QFileInfo(folder).isDir() ||
        prefs.str(QStringLiteral("watchoutputfolder")).isEmpty()) {
        // Nothing to watch, or nowhere to put what arrives: no clip is taken.
        const bool wasOn = prefs.flag(QStringLiteral("watch"));
        prefs.setFlag(QStringLiteral("watch"), false);
        stopTimer();
        if (wasOn)
            m_ui.info(QCoreApplication::translate("k64::Watcher", "Watching is stopped: the watch folder or the watch output folder is missing"));
        if (stateChanged)
            stateChanged();
        return;
    }

    // A job holds the batch's records and let this tick through (its progress
    // dialog handles events): nothing is looked at or loaded now, the next
    // tick looks again.
    if (m_batch.runningJob())
        return;

    if (!m_copyJob)
        m_copyRecords.clear(); // the records of a finished copy job
    if (m_batch.busy && !m_copyJob) {
        if (!ownsBatch()) {
            // The user loaded other clips meanwhile; they are not ours to move.
            m_batch.busy = false;
        } else {
            bool settled = true;
            for (const auto &rec : m_batch.todolist)
                settled = settled && (rec->processed || !rec->failure.isEmpty());
            if (settled)
                renderBatch();
        }
    }

    // Every tick looks, so that "unchanged over two ticks" means consecutive
    // seconds even while a batch is being analysed.
    const QVector<WatchedClip> found =
        scanWatchFolder(folder, prefs.flag(QStringLiteral("sourceSub")));
    QHash<QString, ClipStamp> seen;
    QVector<WatchedClip> ready;
    for (const WatchedClip &c : found) {
        seen.insert(c.key, c.stamp);
        const auto alone = m_leftAlone.find(c.key);
        if (alone != m_leftAlone.end()) {
            if (alone->stamp == c.stamp)
                continue;
            m_leftAlone.erase(alone); // it changed: a new clip as far as we know
        }
        const auto last = m_lastSeen.constFind(c.key);
        if (last != m_lastSeen.cend() && *last == c.stamp)
            ready << c;
    }
    for (auto it = m_leftAlone.begin(); it != m_leftAlone.end();)
        it = seen.contains(it.key()) ? std::next(it) : m_leftAlone.erase(it);
    m_lastSeen = seen;

    if (m_batch.busy || m_copyJob)
        return;
    if (!m_reported)
        m_ui.info(QCoreApplication::translate("k64::Watcher", "Watching: %1").arg(prefs.str(QStringLiteral("watchfolder"))));
    if (!ready.isEmpty())
        gather(ready);
}

void Watcher::gather(const QVector<WatchedClip> &ready)
{
    Prefs &prefs = m_ui.prefs();
    QStringList paths;
    m_takenAt.clear();
    for (const WatchedClip &c : ready) {
        paths << c.loadPath;
        m_takenAt.insert(c.key, c.stamp);
    }
    m_batch.getfiles(paths);
    prefs.setStr(QStringLiteral("lastinputloc"), prefs.str(QStringLiteral("watchfolder")));

    QSet<QString> loaded;
    for (const auto &rec : m_batch.todolist)
        loaded.insert(clean(rec->fullpath));
    // A clip whose record could not be built was named by the load's warning;
    // it is not read again until it changes.
    QVector<Outcome> unused;
    for (const WatchedClip &c : ready)
        if (!loaded.contains(clean(c.loadPath)))
            remember(c.key, c.sequence, false, QCoreApplication::translate("k64::Watcher", "could not be read"), unused);
    if (!ownsBatch())
        return;
    m_batch.busy = true;
    m_reported = false;
}

void Watcher::renderBatch()
{
    std::optional<JobLock> lock = m_batch.lockForJob(BatchJob::Watch);
    if (!lock)
        return;
    if (m_batch.empty()) {
        lock.reset();
        m_ui.warnuser(QCoreApplication::translate("k64::JobReport", "nothing to do yet..."));
        return;
    }
    for (const auto &rec : m_batch.todolist) {
        if (!rec->processed && rec->failure.isEmpty()) {
            lock.reset();
            m_ui.warnuser(QCoreApplication::translate("k64::Watcher", "Still analyzing some files, please wait a few seconds and try again"));
            return;
        }
    }
    Prefs &prefs = m_ui.prefs();
    const Settings settings = readJobSettings(prefs);
    QVector<Outcome> report;

    // Clips whose analysis failed are set aside, the others go on.
    ClipList good;
    for (const auto &rec : m_batch.todolist) {
        if (rec->processed)
            good.push_back(rec.get());
        else
            remember(keyOf(*rec), isSequence(*rec), false,
                     QCoreApplication::translate("k64::Watcher", "could not be analysed: %1").arg(rec->failure), report);
    }
    QVector<ClipRecord *> order;
    for (const int index : std::as_const(m_batch.sortedlist)) {
        ClipRecord *rec = m_batch.todolist[size_t(index)].get();
        if (rec->processed)
            order << rec;
    }

    QString generationStop;
    if (!good.empty()) {
        generateReelname(good, settings);
        const GenerationResult tcs = generateNewtc(good, settings);
        const GenerationResult names =
            tcs.complete ? generateNewname(good, settings) : GenerationResult{};
        if (!tcs.complete)
            generationStop = tcs.reason;
        else if (!names.complete)
            generationStop = names.reason;
    }
    if (!generationStop.isEmpty()) {
        for (ClipRecord *rec : order)
            remember(keyOf(*rec), isSequence(*rec), false, QCoreApplication::translate("k64::Watcher", "not changed: %1").arg(generationStop), report);
        order.clear();
    }

    if (prefs.flag(QStringLiteral("copyfirst")) && !order.isEmpty()) {
        // The records go to the copy job, in load order as it takes them.
        std::vector<std::unique_ptr<ClipRecord>> records;
        for (auto &rec : m_batch.todolist)
            if (order.contains(rec.get()))
                records.push_back(std::move(rec));
        lock.reset(); // the job owns the records it copies; the batch is free
        m_batch.clear();
        startCopyJob(std::move(records), report);
        return;
    }

    // One undo record for the batch, as "Do It" keeps one, so that "Revert"
    // and --revert can undo what watching changed; it lives until the clips
    // have moved, so it follows them into the output folder.
    UndoJobRecord record(prefs, QStringLiteral("Watch"));

    // Each clip on its own: a failure leaves that clip as it was and does
    // not hold back the others, which would otherwise wait in the folder.
    QVector<ClipRecord *> changed;
    const ChangeChoices choices = readChangeChoices(settings);
    for (ClipRecord *rec : std::as_const(order)) {
        try {
            const WriteObserverScope recorded(&record.recorder());
            if (changeQtTc(*rec, choices, m_ui))
                changed << rec;
            else
                remember(keyOf(*rec), isSequence(*rec), false,
                         rec->request.refused.value_or(QCoreApplication::translate("k64::Watcher", "the change was not made")), report);
        } catch (const Error &e) {
            remember(keyOf(*rec), isSequence(*rec), false, QCoreApplication::translate("k64::Watcher", "change failed: %1").arg(e.shownReason()), report);
        } catch (const std::exception &e) {
            remember(keyOf(*rec), isSequence(*rec), false,
                     QCoreApplication::translate("k64::Watcher", "change failed: %1").arg(QString::fromLocal8Bit(e.what())), report);
        }
    }

    QString status;
    for (ClipRecord *rec : std::as_const(changed)) {
        QString failedFolder;
        const QString why = moveClip(rec->fullpath, isSequence(*rec), &failedFolder, &record.recorder());
        if (why.isEmpty())
            continue;
        remember(keyOf(*rec), isSequence(*rec), true, QCoreApplication::translate("k64::Watcher", "changed, but %1").arg(why), report);
        if (!failedFolder.isEmpty() && status.isEmpty()) {
            qCDebug(lcJobs) << "cannot make the output folder";
            status = QCoreApplication::translate("k64::Watcher", "Creating output folder:\n%1\n failed!").arg(failedFolder);
        }
    }

    lock.reset();
    m_batch.clear();
    finishJob(report, status);
}

void Watcher::finishJob(QVector<Outcome> report, QString status)
{
    m_batch.busy = false;
    m_ui.displayClips();
    if (status.isEmpty())
        status = report.isEmpty() ? QCoreApplication::translate("k64::Watcher", "Changed and moved.")
                                  : QCoreApplication::translate("k64::Watcher", "%1 clip(s) stay in the watch folder: %2")
                                        .arg(QString::number(report.size()), report.first().reason);
    m_ui.info(status);
    m_reported = true;
    if (!report.isEmpty()) {
        QStringList lines;
        for (const Outcome &o : std::as_const(report))
            lines << o.path + QStringLiteral(": ") + o.reason;
        m_ui.warnuser(QCoreApplication::translate("k64::Watcher", "These clips stay in the watch folder and are not taken "
                                                               "again until they change:\n") +
                      lines.join('\n'));
    }
}

namespace {

// Removes the folders that a move emptied, up to the watch folder itself.
void removeEmptied(QString folder, const QString &watchfolder)
{
    while (folder != watchfolder && isWithin(folder, watchfolder, Qt::CaseSensitive)) {
        if (!QDir().rmdir(folder))
            return;
        folder = clean(QFileInfo(folder).absolutePath());
    }
}

QString makeFolder(const QString &folder, QString *failedFolder)
{
    if (QFileInfo(folder).isDir() || QDir().mkpath(folder))
        return {};
    *failedFolder = folder;
    return QCoreApplication::translate("k64::Watcher", "creating the output folder %1 failed").arg(folder);
}

} // namespace

QString Watcher::moveClip(const QString &fullpath, bool sequence, QString *failedFolder, UndoRecorder *record)
{
    const Prefs &prefs = m_ui.prefs();
    const QString watch = watchfolder();
    const QString out = clean(prefs.str(QStringLiteral("watchoutputfolder")));
    const bool retain = prefs.flag(QStringLiteral("retainSub"));
    if (out.isEmpty())
        return QCoreApplication::translate("k64::Watcher", "no watch output folder is set");

    // A changed clip's record follows each of its files, so that a revert
    // finds them in the output folder and pruning does not take them for gone.
    using Moves = std::vector<std::pair<QString, QString>>;
    auto announce = [record](const Moves &moves) -> QString {
        if (!record)
            return {};
        try {
            record->aboutToMove(moves);
        } catch (const Error &e) {
            return e.shownReason();
        } catch (const std::exception &e) {
            return QString::fromLocal8Bit(e.what());
        }
        return {};
    };
    auto finished = [record](bool done) {
        if (record)
            record->renameFinished(done);
    };

    // A clip, or a folder that holds nothing but its sequence, moves by one rename.
    auto moveWhole = [&](const QString &source, const QString &target, const Moves &moves) -> QString {
        if (QString why = makeFolder(QFileInfo(target).absolutePath(), failedFolder); !why.isEmpty())
            return why;
        if (QString why = announce(moves); !why.isEmpty())
            return QCoreApplication::translate("k64::Watcher", "moving it to %1 failed: %2").arg(target, why);
        if (QString why = renameNoReplace(source, target); !why.isEmpty()) {
            finished(false);
            return QCoreApplication::translate("k64::Watcher", "moving it to %1 failed: %2").arg(target, why);
        }
        finished(true);
        removeEmptied(clean(QFileInfo(source).absolutePath()), watch);
        return {};
    };

    if (!sequence) {
        const QString source = clean(fullpath);
        const QString target = watchTarget(source, watch, out, retain);
        return moveWhole(source, target, {{source, target}});
    }

    // An image sequence moves with all its frames and the WAVs beside them,
    // so nothing of it is left to be taken as a clip of its own.
    const QString source = clean(QFileInfo(fullpath).absolutePath());
    const QStringList files = sequenceFiles(source);
    const QString target = source == watch ? out : watchTarget(source, watch, out, retain);
    const int entries =
        int(QDir(source).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System).size());
    Moves moves;
    for (const QString &f : files)
        moves.emplace_back(f, QDir(target).filePath(QFileInfo(f).fileName()));
    if (source != watch && entries == files.size())
        return moveWhole(source, target, moves);
    // The folder holds other things as well: the sequence's files move one by
    // one, all or none.
    if (QString why = makeFolder(target, failedFolder); !why.isEmpty())
        return why;
    for (const QString &f : files) {
        const QString t = QDir(target).filePath(QFileInfo(f).fileName());
        if (QFileInfo::exists(t))
            return QCoreApplication::translate("k64::Watcher", "moving it to %1 failed: %2 already exists").arg(target, t);
    }
    if (QString why = announce(moves); !why.isEmpty())
        return QCoreApplication::translate("k64::Watcher", "moving it to %1 failed: %2").arg(target, why);
    QStringList moved;
    for (const QString &f : files) {
        const QString t = QDir(target).filePath(QFileInfo(f).fileName());
        const QString why = renameNoReplace(f, t);
        if (why.isEmpty()) {
            moved << f;
            continue;
        }
        for (const QString &back : std::as_const(moved))
            renameNoReplace(QDir(target).filePath(QFileInfo(back).fileName()), back);
        finished(false);
        return QCoreApplication::translate("k64::Watcher", "moving it to %1 failed: %2").arg(target, why);
    }
    finished(true);
    removeEmptied(source, watch);
    return {};
}

// ---------------------------------------------------------------- copy first

void Watcher::startCopyJob(std::vector<std::unique_ptr<ClipRecord>> records, QVector<Outcome> report)
{
    m_copyRecords = std::move(records);
    m_copyReport = std::move(report);
    m_copySources.clear();
    ClipList list;
    for (const auto &rec : m_copyRecords) {
        list.push_back(rec.get());
        m_copySources << CopySource{clean(QFileInfo(rec->fullpath).absoluteFilePath()), keyOf(*rec), isSequence(*rec)};
    }
    m_batch.busy = true;
    m_ui.displayClips();

    // The stored output folders: no dialog while watching.
    CopySettings settings = CopySettings::fromPrefs(m_ui);
    settings.lastinputloc = watchfolder();
    m_copyJob = std::make_unique<CopyJob>(m_ui);
    CopyJob *job = m_copyJob.get();
    job->onFinished = [this](const CopyJobResult &result) { copyJobEnded(result); };
    if (job->start(list, m_ui.prefs().outfolderlist(), settings))
        return; // running, or already ended when there was nothing to copy to
    // It told the user why; nothing was copied. The clips wait until they
    // change or watching starts again.
    if (m_copyJob.get() == job)
        m_copyJob.reset();
    QVector<Outcome> left = std::move(m_copyReport);
    for (const CopySource &c : std::as_const(m_copySources))
        remember(c.key, c.sequence, false, QCoreApplication::translate("k64::Watcher", "not copied: the copy job could not start"), left);
    m_copySources.clear();
    finishJob(left, QString());
}

void Watcher::copyJobEnded(const CopyJobResult &result)
{
    // Called from the job's own step: the job goes once that step returned,
    // its records on the next tick.
    if (m_copyJob)
        m_copyJob.release()->deleteLater();
    QHash<QString, QStringList> failed;
    for (const CopyFailure &f : result.failures)
        failed[clean(f.clip)] << f.folder + QStringLiteral(": ") + f.shownReason();

    QVector<Outcome> report = std::move(m_copyReport);
    QString status;
    for (const CopySource &c : std::as_const(m_copySources)) {
        const auto it = failed.constFind(c.path);
        if (it != failed.cend()) {
            // Its proven copies stay where they are; copying it again would
            // make them a second time.
            remember(c.key, c.sequence, true, QCoreApplication::translate("k64::Watcher", "copy failed: %1").arg(it->join(QStringLiteral("; "))),
                     report);
            continue;
        }
        QString failedFolder;
        const QString why = moveClip(c.path, c.sequence, &failedFolder);
        if (why.isEmpty())
            continue;
        remember(c.key, c.sequence, true, QCoreApplication::translate("k64::Watcher", "copied, but %1").arg(why), report);
        if (!failedFolder.isEmpty() && status.isEmpty()) {
            qCDebug(lcJobs) << "cannot make the output folder";
            status = QCoreApplication::translate("k64::Watcher", "Creating output folder:\n%1\n failed!").arg(failedFolder);
        }
    }
    m_copySources.clear();
    if (status.isEmpty() && report.isEmpty())
        status = result.status();
    finishJob(report, status);
}

} // namespace k64
