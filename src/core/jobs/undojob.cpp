#include "undojob.h"

#include "clips/kinds.h"
#include "formats/quicktime/revert.h"
#include "io/safewrite.h"
#include "jobs/jobreport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <map>
#include <memory>

namespace k64 {

namespace {

QString absolute(const QString &path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()); }
QString nameOf(const QString &path) { return QFileInfo(path).fileName(); }

bool isMovie(const QString &path)
{
    const KindInfo *k = kindOfPath(path);
    return k && k->kind == ClipKind::Movie;
}

bool isSequence(const QString &path)
{
    if (QFileInfo(path).isDir())
        return true;
    const KindInfo *k = kindOfPath(path);
    return k && k->sequenceFrame;
}

} // namespace

int undoJobsToKeep(const Prefs &prefs)
{
    const int64_t n = prefs.integer(QStringLiteral("undojobs"));
    return int(std::clamp<int64_t>(n, 1, 100000));
}

QString undoFolder(const Prefs &prefs) { return UndoStore::folderIn(prefs.settingsFolder()); }

// ---------------------------------------------------------------- the job

UndoJobRecord::UndoJobRecord(const Prefs &prefs, const QString &title)
    : m_store(undoFolder(prefs)), m_recorder(m_store, title), m_keep(undoJobsToKeep(prefs))
{
}

UndoJobRecord::~UndoJobRecord()
{
    try {
        m_store.prune(m_keep);
    } catch (const std::exception &) {
        // Pruning is housekeeping; the next job tries again.
    }
}

RecordedJob::RecordedJob(UserInterface &ui, const QString &title, int clips, Kind kind)
    : m_ui(ui), m_record(ui.prefs(), title), m_scope(&m_record.recorder())
{
    m_record.recorder().setRecordChanges(kind == Kind::Change);
    m_record.recorder().onChange = [this](const QString &path) {
        const KindInfo *k = kindOfPath(path);
        if (m_frames > 1 && k && k->sequenceFrame) {
            ++m_frame;
            m_ui.progress().inside(QCoreApplication::translate("k64::Undo", "frame %1 of %2").arg(m_frame).arg(m_frames));
        } else {
            m_ui.progress().inside(nameOf(path));
        }
    };
    m_ui.progress().begin(title, clips);
}

// The progress ends before the records are pruned, as the members go.
RecordedJob::~RecordedJob() { m_ui.progress().end(); }

bool RecordedJob::nextClip(int k, const QString &path)
{
    m_frame = 0;
    m_frames = 0;
    if (isSequence(path)) {
        const QFileInfo fi(path);
        const QString folder = fi.isDir() ? fi.absoluteFilePath() : fi.absolutePath();
        const QString ext = fi.isDir() ? QString() : fi.suffix();
        m_frames = int(QDir(folder).entryList(ext.isEmpty() ? QStringList() : QStringList{QStringLiteral("*.") + ext},
                                              QDir::Files).size());
    }
    return m_ui.progress().nextClip(k, nameOf(path));
}

// ---------------------------------------------------------------- revert

namespace {

struct FileRevert {
    RevertOutcome::Result result = RevertOutcome::Result::Nothing;
    QString path;
    bool nameBack = false;
    bool noRecord = false; // no record names the file at all
    QString problem;
};

QString why(const std::exception &e)
{
    if (const auto *err = dynamic_cast<const Error *>(&e))
        return err->shownReason();
    return QString::fromLocal8Bit(e.what());
}

bool isMark(const UndoEntry &e) { return e.kind == UndoEntry::Kind::Reverted; }

// Puts back what one bytes entry overwrote, in one journalled step: the length
// first (a movie's appended tail cut), then the old bytes. The caller has
// found the file as the change left it; that is checked again under the lock.
FileTransaction planUndo(const UndoEntry &e, const QString &path, const Notice &notice)
{
    FileTransaction tx = FileTransaction::open(path, notice);
    FileSource src(path);
    QString reason;
    if (undoStateOf(e, src, &reason) != UndoState::AsAfter)
        throw Error(path, reason.isEmpty() ? Reason::translate("k64::Undo", "changed since by something else") : reason);
    // A longer length first, so the old bytes have room; a shorter one last:
    // fusefat gives a file its old length back when it is written after a cut.
    const bool longer = e.sizeBefore > tx.originalSize();
    if (longer)
        tx.resize(e.sizeBefore);
    std::vector<UndoRegion> regions = e.regions;
    std::sort(regions.begin(), regions.end(), [](const UndoRegion &a, const UndoRegion &b) { return a.pos < b.pos; });
    for (const UndoRegion &r : regions)
        if (!r.before.isEmpty())
            tx.write(r.pos, r.before);
    if (!longer)
        tx.resize(e.sizeBefore);
    return tx;
}

// Undoes the newest recorded job of one file, once.
FileRevert revertRecorded(RecordedJob &job, const QString &path)
{
    using R = RevertOutcome::Result;
    FileRevert out;
    out.path = absolute(path);
    const FileIdentity id = FileIdentity::of(path);
    if (!id.valid()) {
        out.result = R::NotReverted;
        out.problem = QCoreApplication::translate("k64::Undo", "no such file");
        return out;
    }
    const std::vector<UndoEntry> entries = job.store().latestEntriesOf(id, out.path);
    if (entries.empty()) {
        out.noRecord = true;
        return out;
    }
    if (std::any_of(entries.begin(), entries.end(), isMark))
        return out; // reverted already: nothing left

    const Notice notice = [&job](const QString &m) { job.ui().warnuser(m); };
    const UndoEntry *lastName = nullptr; // the last rename or move: where the job left the file
    const UndoEntry *lastRename = nullptr;
    const UndoEntry *lastBytes = nullptr;
    for (const UndoEntry &e : entries) {
        if (e.kind == UndoEntry::Kind::Bytes) {
            lastBytes = &e;
            continue;
        }
        lastName = &e;
        if (e.kind == UndoEntry::Kind::Rename)
            lastRename = &e;
    }
    if (!lastBytes && !lastRename)
        return out; // only moved: the move is kept

    // The name a rename took back: where the file was renamed, unless it
    // moved on since, then in the folder it was moved to.
    auto oldNameOf = [&entries, &out](const UndoEntry &rename) {
        const UndoEntry *end = entries.data() + entries.size();
        const bool movedSince = std::any_of(&rename, end,
                                            [](const UndoEntry &e) { return e.kind == UndoEntry::Kind::Move; });
        return movedSince ? QDir(QFileInfo(out.path).absolutePath()).filePath(nameOf(rename.from)) : rename.from;
    };

    // Nothing is done unless the whole job can be undone: the file must stand
    // where the job left it, still hold what it wrote, and its old name must be free.
    auto refuse = [&](const Reason &reason) {
        out.result = R::NotReverted;
        out.problem = QCoreApplication::translate("k64::Undo", "%1; left as it is").arg(reason.shown());
        return out;
    };
    UndoState state = UndoState::AsBefore;
    try {
        if (lastBytes) {
            settleFile(out.path, notice);
            FileSource src(out.path);
            QString reason;
            state = undoStateOf(*lastBytes, src, &reason);
            if (state == UndoState::Other)
                return refuse(reason);
        }
    } catch (const std::exception &e) {
        return refuse(why(e));
    }
    if (lastName && absolute(lastName->path) != out.path) {
        // A revert that died before its mark: the name and the bytes are back.
        if (lastRename && lastName == lastRename && out.path == absolute(oldNameOf(*lastRename)) && state == UndoState::AsBefore)
            return out;
        return refuse(Reason::translate("k64::Undo", "renamed or moved since"));
    }
    if (lastRename) {
        const QString old = oldNameOf(*lastRename);
        if (QFileInfo::exists(old) || QFileInfo(old).isSymLink())
            return refuse(Reason::translate("k64::Undo", "cannot take back its old name %1: a file of that name exists").arg(nameOf(old)));
    }

    bool any = false;
    try {
        for (auto e = entries.rbegin(); e != entries.rend(); ++e) {
            if (e->kind == UndoEntry::Kind::Move)
                continue;
            if (e->kind == UndoEntry::Kind::Rename) {
                const QString old = oldNameOf(*e);
                if (QFileInfo::exists(old) || QFileInfo(old).isSymLink())
                    throw Error(out.path, Reason::translate("k64::Undo", "cannot take back its old name %1: a file of that name exists")
                                              .arg(nameOf(old)));
                QFile f(out.path);
                ObservedRename observed(out.path, old);
                if (!f.rename(old))
                    throw Error(out.path, Reason::translate("k64::Undo", "cannot take back its old name %1: %2").arg(nameOf(old), f.errorString()));
                observed.done();
                out.path = absolute(old);
                out.nameBack = true;
                any = true;
                continue;
            }
            FileSource src(out.path);
            if (undoStateOf(*e, src) == UndoState::AsBefore)
                continue; // this change never reached the file
            FileTransaction tx = planUndo(*e, out.path, notice);
            tx.commit();
            any = true;
        }
    } catch (const std::exception &e) {
        out.result = R::NotReverted;
        out.problem = any ? QCoreApplication::translate("k64::Undo", "%1 (partly reverted)").arg(why(e)) : why(e);
        return out;
    }
    if (any)
        job.recorder().markReverted({{id, out.path}});
    out.result = any ? R::Reverted : R::Nothing;
    return out;
}

// The frames of an image sequence (and the sound files changed with them)
// come back as one change of several files, as they were changed: after a
// crash, every one of them is old or every one is new.
FileRevert revertSequence(RecordedJob &job, const QString &folder)
{
    using R = RevertOutcome::Result;
    FileRevert out;
    out.path = folder;
    std::vector<UndoEntry> group = job.store().latestGroupIn(folder);
    if (group.empty()) {
        // Changed in another folder and moved here since (watch mode): the
        // frames' own records say where.
        const QDir here(folder);
        for (const QString &name : here.entryList(QDir::Files, QDir::Name)) {
            const QString file = here.filePath(name);
            const std::vector<UndoEntry> own = job.store().latestEntriesOf(FileIdentity::of(file), file);
            const auto bytes = std::find_if(own.begin(), own.end(), [](const UndoEntry &e) { return e.kind == UndoEntry::Kind::Bytes; });
            if (bytes == own.end())
                continue;
            const QString changedIn = QFileInfo(bytes->path).absolutePath();
            if (QDir::cleanPath(changedIn) != QDir::cleanPath(here.absolutePath()))
                group = job.store().latestGroupIn(changedIn);
            break;
        }
    }
    if (group.empty()) {
        out.noRecord = true;
        return out;
    }
    if (std::any_of(group.begin(), group.end(), isMark))
        return out; // reverted already
    const Notice notice = [&job](const QString &m) { job.ui().warnuser(m); };
    const QDir dir(folder);
    QStringList missing;
    std::vector<std::pair<const UndoEntry *, QString>> todo;
    try {
        bool settled = false;
        for (const UndoEntry &e : group) {
            if (e.kind != UndoEntry::Kind::Bytes)
                continue;
            const QString file = dir.filePath(nameOf(e.path));
            if (!QFileInfo(file).isFile()) {
                missing << nameOf(file);
                continue;
            }
            if (!settled) {
                // An interrupted change of the folder is finished before anything is compared.
                settleFile(file, notice);
                settled = true;
            }
            FileSource src(file);
            QString reason;
            switch (undoStateOf(e, src, &reason)) {
            case UndoState::AsBefore:
                break;
            case UndoState::Other:
                out.result = R::NotReverted;
                out.problem = QCoreApplication::translate("k64::Undo", "%1: %2; no file of the sequence was reverted").arg(nameOf(file), reason);
                return out;
            case UndoState::AsAfter:
                todo.emplace_back(&e, file);
                break;
            }
        }
        if (!todo.empty()) {
            TransactionGroup tx(dir.absolutePath());
            for (const auto &[e, file] : todo)
                tx.add(planUndo(*e, file, notice));
            tx.commit();
            std::vector<std::pair<FileIdentity, QString>> marks;
            for (const auto &[e, file] : todo)
                marks.emplace_back(FileIdentity::of(file), file);
            job.recorder().markReverted(marks, dir.absolutePath());
            out.result = R::Reverted;
        }
    } catch (const std::exception &e) {
        out.result = R::NotReverted;
        out.problem = QCoreApplication::translate("k64::Undo", "%1; no file of the sequence was reverted").arg(why(e));
        return out;
    }
    if (!missing.isEmpty()) {
        out.result = R::NotReverted;
        out.problem = QCoreApplication::translate("k64::Undo", "%1 no longer there").arg(missing.join(QStringLiteral(", ")));
        if (!todo.empty())
            out.problem += QCoreApplication::translate("k64::Undo", "; the other %1 changed files were reverted").arg(todo.size());
    }
    return out;
}

} // namespace

RevertOutcome revertClip(RecordedJob &job, const QString &path, bool hasBackup)
{
    using R = RevertOutcome::Result;
    RevertOutcome out;
    out.path = path;
    auto fold = [&out](const FileRevert &f, const QString &file) {
        if (f.result == R::Reverted && out.result == R::Nothing)
            out.result = R::Reverted;
        if (f.result == R::NotReverted) {
            out.result = R::NotReverted;
            out.problems << nameOf(file) + QStringLiteral(": ") + f.problem;
        }
        out.nameBack = out.nameBack || f.nameBack;
    };

    if (isSequence(path)) {
        const QFileInfo fi(path);
        const QString folder = fi.isDir() ? fi.absoluteFilePath() : fi.absolutePath();
        fold(revertSequence(job, folder), folder);
        return out;
    }

    const FileRevert f = revertRecorded(job, path);
    fold(f, path);
    out.path = f.path;
    if (!f.noRecord || !hasBackup || !isMovie(path))
        return out;
    // A movie changed by an older version: its backup movie atom becomes the
    // movie again.
    try {
        if (revertFile(out.path, [&job](const QString &m) { job.ui().warnuser(m); })) {
            out.result = R::Reverted;
            job.recorder().markReverted({{FileIdentity::of(out.path), out.path}});
        }
    } catch (const std::exception &e) {
        out.result = R::NotReverted;
        out.problems << QCoreApplication::translate("k64::Undo", "%1: %2; left as it is").arg(nameOf(out.path), why(e));
    }
    return out;
}

bool canRevert(const ClipRecord &clip, const Prefs &prefs)
{
    // One store per settings folder, so the table's refresh reads the records
    // only when they changed.
    static std::map<QString, std::unique_ptr<UndoStore>> stores;
    const QString folder = undoFolder(prefs);
    auto &store = stores[folder];
    if (!store)
        store = std::make_unique<UndoStore>(folder);
    if (isSequence(clip.fullpath))
        return store->hasEntriesInFolder(QFileInfo(clip.fullpath).absolutePath());
    if (store->hasEntriesFor(clip.fullpath))
        return true;
    // A backup movie counts only where no record says it was reverted.
    if (!clip.info.backup)
        return false;
    const FileIdentity id = FileIdentity::of(clip.fullpath);
    return id.valid() && store->latestEntriesOf(id, clip.fullpath).empty();
}

CommandLineRevert revertFromCommandLine(UserInterface &ui, const QString &path)
{
    QString target = path;
    if (!QFileInfo::exists(path)) {
        // The file may have been renamed by the change being undone.
        target = UndoStore(undoFolder(ui.prefs())).renamedFrom(path);
        if (target.isEmpty())
            return {path + QStringLiteral(" No such file"), 1};
    }
    JobReport report;
    report.headline = QCoreApplication::translate("k64::JobReport", "Revert finished.");
    {
        RecordedJob job(ui, QStringLiteral("Revert"), 1, RecordedJob::Kind::Revert);
        job.nextClip(1, target);
        // A movie is read again by the swap itself, which tells whether it holds a backup.
        const RevertOutcome o = revertClip(job, target, true);
        switch (o.result) {
        case RevertOutcome::Result::Reverted: report.reverted = 1; break;
        case RevertOutcome::Result::Nothing: report.nothingToRevert = 1; break;
        case RevertOutcome::Result::NotReverted: report.notReverted = o.problems; break;
        }
        report.namesBack = o.nameBack ? 1 : 0;
        if (o.path != QFileInfo(target).absoluteFilePath() && o.nameBack)
            report.tail = QStringLiteral("\n") + o.path;
    }
    return {report.text(), report.reverted == 1 && report.notReverted.isEmpty() ? 0 : 1};
}

} // namespace k64
