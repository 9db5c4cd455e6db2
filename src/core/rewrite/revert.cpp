/*
 * Undoes a QuickTime change by renaming atom types in place: the backup atom becomes "moov", the
 * current "moov" becomes "free", and an "atem" atom becomes "meta". revert walks the records,
 * skips those without a backup and files already handled, and calls revertFile once per file;
 * revertFile reads the file again and writes the swap through one FileTransaction.
 */
#include "revert.h"

#include "io/safewrite.h"
#include "rewrite/plannedchange.h"
#include "rewrite/qtrewrite.h"

#include <QFileInfo>
#include <QSet>

namespace k64 {

bool revertFile(const QString &path, UserInterface &ui)
{
    // recoverInterrupted runs and its message is shown before the movie is read, so the tree below
    // is read after it.
    const QString recovered = recoverInterrupted(path);
    if (!recovered.isEmpty())
        ui.warnuser(recovered);
    FileTransaction tx(path);
    FileSource src(path);
    const QtMovie m = readQtMovie(src);
    if (m.tracks.hasbackup.isEmpty())
        return false;
    const Atom &root = m.tree().root;
    const Atom *backup = root.child(m.tracks.hasbackup);
    const Atom *moov = root.child(QStringLiteral("moov"));
    if (!backup || !moov)
        throw FormatError(path, QStringLiteral("the backup movie or the current movie is missing"));
    PlannedChange plan(src);
    // An atom's type is the four bytes after its 4-byte size; only these bytes change, so every
    // position and size stays valid.
    plan.write(backup->position + 4, QByteArray("moov"));
    plan.write(moov->position + 4, QByteArray("free"));
    if (const Atom *atem = root.child(QStringLiteral("atem")))
        plan.write(atem->position + 4, QByteArray("meta"));
    plan.applyTo(tx);
    tx.commit();
    return true;
}

QStringList revert(const std::vector<ClipRecord *> &todolist, UserInterface &ui)
{
    if (todolist.empty()) {
        ui.warnuser(QStringLiteral("nothing to do yet..."));
        return {};
    }
    QStringList paths;
    for (const ClipRecord *r : todolist)
        paths << r->fullpath;
    QSet<QString> done;
    for (const ClipRecord *r : todolist) {
        if (r->hasbackup.isEmpty())
            continue;
        // Keyed by canonical path, so two records naming one file lead to a single swap.
        const QString key = QFileInfo(r->fullpath).canonicalFilePath();
        if (done.contains(key))
            continue; // a second swap would undo the first
        done.insert(key);
        revertFile(r->fullpath, ui);
    }
    ui.warnuser(QStringLiteral("Revert should be done!"));
    return paths;
}

} // namespace k64
