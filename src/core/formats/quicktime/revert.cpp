#include "revert.h"

#include "io/safewrite.h"
#include "io/plannedchange.h"
#include "formats/quicktime/qtrewrite.h"


namespace k64 {

bool revertFile(const QString &path, const Notice &notice)
{
    FileTransaction tx = FileTransaction::open(path, notice);
    FileSource src(path);
    const QtMovie m = readQtMovie(src);
    if (m.tracks.hasbackup.isEmpty())
        return false;
    const Atom &root = m.tree().root;
    const Atom *backup = root.child(m.tracks.hasbackup);
    const Atom *moov = root.child(QStringLiteral("moov"));
    if (!backup || !moov)
        throw FormatError(path, QStringLiteral("the backup movie or the current movie is missing"));
    PlannedChange plan(src, tx);
    // The backup becomes a movie before the current one stops being one, so
    // a reader in between finds one movie or the other, never none.
    plan.write(backup->position + 4, QByteArray("moov"));
    plan.sync();
    plan.write(moov->position + 4, QByteArray("free"));
    if (const Atom *atem = root.child(QStringLiteral("atem")))
        plan.write(atem->position + 4, QByteArray("meta"));
    tx.commit();
    return true;
}

} // namespace k64
