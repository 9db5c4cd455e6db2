#include "kinddriver.h"

#include "clips/cliprecord.h"
#include "common/logging.h"
#include "ui/userinterface.h"

namespace k64 {

void PlannedClipChange::commit(UserInterface &ui)
{
    for (const QString &n : std::as_const(logNotes))
        qCDebug(lcWrite).noquote() << n;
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
