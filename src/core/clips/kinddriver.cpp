/*
 * Applies a planned change and supplies a driver's default reading steps. apply plans from the
 * record's newpath, info and request, warns and returns false on a refusal, else commits and
 * copies a new WAV chunk list into info. read is readHeader then analyse; the defaults read only
 * the file dates and analyse nothing.
 */
#include "kinddriver.h"

#include "clips/cliprecord.h"
#include "common/logging.h"
#include "ui/userinterface.h"

namespace k64 {

void PlannedClipChange::commit(UserInterface &ui)
{
    for (const QString &n : std::as_const(logNotes))
        qCDebug(lcWrite).noquote() << n;
    // A plan may carry one file's transaction, a group, or neither; with neither only the notes
    // are given out.
    if (file)
        file->commit();
    if (group)
        group->commit();
    for (const QString &n : std::as_const(notesAfter))
        ui.warnuser(n);
}

bool KindDriver::apply(ClipRecord &clip, const ChangeChoices &choices, UserInterface &ui) const
{
    PlannedClipChange change = plan(clip.newpath, clip.info, clip.request, choices, ui);
    if (!change.changes) {
        ui.warnuser(change.refusal);
        return false;
    }
    change.commit(ui);
    if (change.rifflist && clip.info.wav)
        clip.info.wav->rifflist = *change.rifflist;
    return true;
}

} // namespace k64

namespace k64 {

Reading KindDriver::read(const QString &path, UserInterface &ui) const
{
    Reading r = readHeader(path, ui);
    analyse(path, r, ui);
    return r;
}

Reading KindDriver::readHeader(const QString &path, UserInterface &) const
{
    Reading r;
    readFileDates(path, r.info);
    return r;
}

void KindDriver::analyse(const QString &, Reading &, UserInterface &) const {}

} // namespace k64
