/*
 * Runs the sidecar save and load over a clip list and reports through the user interface. Saving
 * walks the list twice, non-WAV clips first and then WAV clips, with one shared progress counter
 * and stop flag, and gathers each failure into one warning. Loading reads every sidecar and
 * returns how many could not be read, so the redraw and warning can run separately.
 */
#include "attributes.h"

#include "common/logging.h"
#include "clips/kinds.h"
#include "common/error.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace k64 {

void saveatt(const ClipList &todolist, UserInterface &ui)
{
    // One clip not yet processed stops the save before any sidecar is written.
    for (const ClipRecord *clip : todolist) {
        if (!clip->processed) {
            ui.warnuser(QCoreApplication::translate("k64::Attributes", "Not all clips are analyzed yet, please wait a bit."));
            return;
        }
    }
    QStringList failures;
    // Each clip is one step of the progress, WAV clips last (they share a
    // sidecar written for a clip before them).
    const int total = int(todolist.size());
    ProgressScope progress(ui.progress(), QCoreApplication::translate("k64::Attributes", "Saving attributes"), total);
    int k = 0;
    bool stopped = false;
    // Every clip passed advances k until Cancel; after that, stopped stays true, so later calls
    // neither advance k nor allow a save, and k - 1 is the number of clips passed before the
    // cancelled one.
    auto step = [&](const ClipRecord &clip) {
        if (!stopped && !progress->nextClip(++k, QFileInfo(clip.fullpath).fileName()))
            stopped = true;
        return !stopped;
    };
    // An Error is recorded with the clip's path and the loop goes on; any other exception leaves
    // saveatt.
    auto save = [&failures](const ClipRecord &clip) {
        try {
            clip.saveattributes();
        } catch (const Error &e) {
            failures << clip.fullpath + QStringLiteral(": ") + e.shownReason();
        }
    };
    for (const ClipRecord *clip : todolist) {
        if (!isKind(clip->ext, ClipKind::Wav) && step(*clip))
            save(*clip);
    }
    for (const ClipRecord *clip : todolist) {
        // step runs before the existence check, so a skipped WAV clip still counts toward the
        // progress; the check happens at that moment, so a sidecar written in the first pass makes
        // the WAV clip skip.
        if (isKind(clip->ext, ClipKind::Wav) && step(*clip) && !QFileInfo::exists(clip->sidecarPath()))
            save(*clip);
    }
    if (stopped) {
        ui.info(QCoreApplication::translate("k64::Attributes", "Saving attributes stopped by Cancel: %1 of %2 clips done").arg(k - 1).arg(total));
        // On Cancel, failures up to that point are still shown.
        if (!failures.isEmpty())
            ui.warnuser(QCoreApplication::translate("k64::Attributes", "Failed to save .att file for %1 items:\n").arg(failures.size()) + failures.join('\n'));
        return;
    }
    if (failures.isEmpty()) {
        ui.info(QCoreApplication::translate("k64::Attributes", "Saving attributes done"));
        return;
    }
    ui.info(QCoreApplication::translate("k64::Attributes", "Saving attributes failed for %1 items").arg(failures.size()));
    ui.warnuser(QCoreApplication::translate("k64::Attributes", "Failed to save .att file for %1 items:\n").arg(failures.size()) + failures.join('\n'));
}

void loadatt(const ClipList &todolist, UserInterface &ui) { attributesLoaded(readAttributes(todolist), ui); }

int readAttributes(const ClipList &todolist)
{
    int loaded = 0;
    for (ClipRecord *clip : todolist) {
        QString why;
        // The reason is only logged at debug level; the user sees just the count.
        if (clip->loadattributes(&why))
            ++loaded;
        else
            qCDebug(lcJobs).noquote() << "no attributes for" << clip->fullpath << ":" << why;
    }
    // Returns the count of clips not loaded, 0 for an empty list.
    return int(todolist.size()) - loaded;
}

void attributesLoaded(int failed, UserInterface &ui)
{
    // The clips are redrawn whether or not any load failed.
    ui.displayClips();
    if (failed > 0)
        ui.warnuser(QCoreApplication::translate("k64::Attributes", "Failed to load .att file for %1 items").arg(QString::number(failed)));
}

} // namespace k64
