#include "undojob.h"

#include "clips/kinds.h"
#include "formats/quicktime/revert.h"
#include "io/safewrite.h"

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

void UndoJobRecord::nextClip(const QString &path) { m_recorder.setRecordBytes(!isMovie(path)); }

RecordedJob::RecordedJob(UserInterface &ui, const QString &title, int clips)
    : m_ui(ui), m_record(ui.prefs(), title), m_scope(&m_record.recorder())
{
    m_record.recorder().onChange = [this](const QString &path) {
        const KindInfo *k = kindOfPath(path);
        if (m_frames > 1 && k && k->sequenceFrame) {
            ++m_frame;
            m_ui.progress().inside(QStringLiteral("frame %1 of %2").arg(m_frame).arg(m_frames));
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
    m_record.nextClip(path);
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
    QString problem;
};

QString why(const std::exception &e)
{
    if (const auto *err = dynamic_cast<const Error *>(&e))
        return err->reason();
    return QString::fromLocal8Bit(e.what());
}

// Undoes the newest recorded job of one file, `bytes` false for a movie
// (whose bytes come back through its backup movie).
FileRevert revertRecorded(RecordedJob &job, const QString &path, bool bytes)
{
    using R = RevertOutcome::Result;
    FileRevert out;
    out.path = absolute(path);
    const FileIdentity id = FileIdentity::of(path);
    if (!id.valid()) {
        out.result = R::NotReverted;
        out.problem = QStringLiteral("no such file");
        return out;
    }
    std::vector<UndoEntry> entries = job.store().latestEntriesOf(id);
    if (!bytes)
        entries.erase(std::remove_if(entries.begin(), entries.end(),
                                     [](const UndoEntry &e) { return e.kind == UndoEntry::Kind::Bytes; }),
                      entries.end());
    if (entries.empty())
        return out;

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
    auto refuse = [&](const QString &reason) {
        out.result = R::NotReverted;
        out.problem = reason;
        return out;
    };
    if (lastName && absolute(lastName->path) != out.path)
        return refuse(QStringLiteral("renamed or moved since; left as it is"));
    try {
        if (lastBytes) {
            settleFile(out.path, notice);
            FileSource src(out.path);
            if (undoStateOf(*lastBytes, src) == UndoState::Other)
                return refuse(QStringLiteral("changed since by something else; left as it is"));
        }
    } catch (const std::exception &e) {
        return refuse(why(e));
    }
    if (lastRename) {
        const QString old = oldNameOf(*lastRename);
        if (QFileInfo::exists(old) || QFileInfo(old).isSymLink())
            return refuse(QStringLiteral("cannot take back its old name %1: a file of that name exists; left as it is")
                              .arg(nameOf(old)));
    }

    bool any = false;
    try {
        for (auto e = entries.rbegin(); e != entries.rend(); ++e) {
            if (e->kind == UndoEntry::Kind::Move)
                continue;
            if (e->kind == UndoEntry::Kind::Rename) {
                const QString old = oldNameOf(*e);
                if (QFileInfo::exists(old) || QFileInfo(old).isSymLink())
                    throw Error(out.path, QStringLiteral("cannot take back its old name %1: a file of that name exists")
                                              .arg(nameOf(old)));
                QFile f(out.path);
                ObservedRename observed(out.path, old);
                if (!f.rename(old))
                    throw Error(out.path, QStringLiteral("cannot take back its old name %1: %2").arg(nameOf(old), f.errorString()));
                observed.done();
                out.path = absolute(old);
                out.nameBack = true;
                any = true;
                continue;
            }
            FileTransaction tx = FileTransaction::open(out.path, notice);
            FileSource src(out.path);
            const UndoState state = undoStateOf(*e, src);
            if (state == UndoState::AsBefore)
                continue; // this change never reached the file, or was undone already
            if (state == UndoState::Other)
                throw Error(out.path, QStringLiteral("changed since by something else"));
            std::vector<UndoRegion> regions = e->regions;
            std::sort(regions.begin(), regions.end(), [](const UndoRegion &a, const UndoRegion &b) { return a.pos < b.pos; });
            for (const UndoRegion &r : regions)
                if (!r.before.isEmpty())
                    tx.write(r.pos, r.before);
            if (tx.plannedSize() != e->sizeBefore)
                tx.resize(e->sizeBefore);
            tx.commit();
            any = true;
        }
    } catch (const std::exception &e) {
        out.result = R::NotReverted;
        out.problem = why(e) + (any ? QStringLiteral(" (partly reverted)") : QString());
        return out;
    }
    out.result = any ? R::Reverted : R::Nothing;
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
        // Frames keep their names; every file of the folder that a job
        // changed is reverted on its own.
        const QFileInfo fi(path);
        const QDir folder(fi.isDir() ? fi.absoluteFilePath() : fi.absolutePath());
        QStringList files;
        for (const QString &name : folder.entryList(QDir::Files, QDir::Name))
            if (job.store().hasEntriesFor(folder.filePath(name)))
                files << folder.filePath(name);
        int i = 0;
        for (const QString &f : files) {
            ++i;
            job.progress().inside(QStringLiteral("file %1 of %2").arg(i).arg(files.size()));
            fold(revertRecorded(job, f, true), f);
        }
        return out;
    }

    // A movie's name comes back first: a clip whose record cannot be undone
    // (renamed since, its old name taken) is left wholly as it is.
    const bool movie = isMovie(path);
    const FileRevert f = revertRecorded(job, path, !movie);
    fold(f, path);
    out.path = f.path;
    if (!movie || !hasBackup || f.result == R::NotReverted)
        return out;
    try {
        if (revertFile(out.path, [&job](const QString &m) { job.ui().warnuser(m); }))
            out.result = R::Reverted;
    } catch (const std::exception &e) {
        out.result = R::NotReverted;
        out.problems << nameOf(out.path) + QStringLiteral(": ") + why(e);
    }
    return out;
}

bool canRevert(const ClipRecord &clip, const Prefs &prefs)
{
    if (clip.hasbackup)
        return true;
    // One store per settings folder, so the table's refresh reads the records
    // only when they changed.
    static std::map<QString, std::unique_ptr<UndoStore>> stores;
    const QString folder = undoFolder(prefs);
    auto &store = stores[folder];
    if (!store)
        store = std::make_unique<UndoStore>(folder);
    if (isSequence(clip.fullpath))
        return store->hasEntriesInFolder(QFileInfo(clip.fullpath).absolutePath());
    return store->hasEntriesFor(clip.fullpath);
}

} // namespace k64
