/*
 * Changes one clip in place and then renames it. changeQtTc returns early on a refused request,
 * otherwise lets the kind's driver plan and write the change, then renames unless the driver keeps
 * its frame names. readChangeChoices turns the job's settings into ChangeChoices once, keeping a
 * bad speed or DNG rate as a problem text instead of throwing. The two shorter overloads build
 * those choices from given settings or from the current preferences. reelNotWritten words the line
 * telling the user that an asked-for reel name could not go into the clip's format.
 */
#include "change.h"

#include "clips/kinddriver.h"
#include "clips/kinds.h"
#include "clips/qtchange.h"
#include "clips/sequenceclip.h"
#include "formats/quicktime/revert.h"
#include "io/writeobserver.h"

#include <QFile>
#include <QFileInfo>

namespace k64 {

void renameClip(ClipRecord &clip)
{
    // A name that is empty, holds a slash, or is "." or ".." would leave the folder or name the
    // folder itself, so it is refused before the file is touched.
    const QString &newname = clip.request.newname;
    if (newname.isEmpty() || newname.contains(QLatin1Char('/')) || newname == QLatin1String(".") ||
        newname == QLatin1String(".."))
        throw Error(clip.newpath, Reason::translate("k64::Clips", "cannot rename to \"%1\": not a file name").arg(newname));
    // The target keeps the folder of newpath and the old extension: /cards/A001.mov with newname
    // B002 becomes /cards/B002.mov.
    const QString target = QFileInfo(clip.newpath).absolutePath() + QLatin1Char('/') + newname + clip.ext;
    // Renaming to the same file updates only fullpath, so the clash check below does not refuse
    // the clip's own name.
    if (QFileInfo(target).absoluteFilePath() == QFileInfo(clip.newpath).absoluteFilePath()) {
        clip.fullpath = target;
        return;
    }
    // Never over another file: a clash of generated names must not cost a clip.
    if (QFileInfo::exists(target) || QFileInfo(target).isSymLink())
        throw Error(clip.newpath, Reason::translate("k64::Clips", "cannot rename to %1: a file of that name exists").arg(target));
    QFile f(clip.newpath);
    // done() is reached only after rename returned true; a failed rename throws before it.
    ObservedRename observed(clip.newpath, target);
    if (!f.rename(target))
        throw Error(clip.newpath, Reason::translate("k64::Clips", "cannot rename to %1: %2").arg(target, f.errorString()));
    observed.done();
    clip.fullpath = target;
}

QString reelNotWritten(const ClipRecord &clip)
{
    const QString newReel = clip.request.reelText();
    // Nothing to report when no reel is asked, when the asked reel equals the one read (an unread
    // reel compares as "NA", so asking for "NA" counts as none), or when the clip takes reels.
    if (newReel.isEmpty() || newReel == clip.info.reel.value_or(noReelText()) || clip.takesReel())
        return QString();
    QString why;
    // An extension of no known kind is treated as Movie and gets the default reason.
    switch (kindOf(clip.ext) ? kindOf(clip.ext)->kind : ClipKind::Movie) {
    case ClipKind::Wav:
        why = QStringLiteral("a WAV file has no reel name field");
        break;
    case ClipKind::Mxf:
        why = QStringLiteral("the reel name of an MXF file is not changed");
        break;
    case ClipKind::DngSequence:
        why = QStringLiteral("the DNG frames have no ReelName tag");
        break;
    default:
        why = QStringLiteral("this kind of file cannot take one");
        break;
    }
    return QStringLiteral("%1: the reel name \"%2\" was not written: %3").arg(clip.fullpath, newReel, why);
}

ChangeChoices readChangeChoices(const Settings &settings)
{
    ChangeChoices c;
    c.rename = settings.rename;
    // A bad speed setting becomes speedProblem rather than an exception, so reading the choices
    // never fails on it; the DNG rate below is handled the same way.
    try {
        c.speed = speedPlan(settings.speed, QString());
    } catch (const Error &e) {
        c.speedProblem = e.why();
    }
    c.speedRate = changeFrameRate(settings.speed, QString());
    c.colour = colourChoices(settings);
    c.aspectValid = aspectArgument(settings.aspect, c.aspect);
    c.patchlist = settings.patchlist;
    c.removeDeselected = settings.flagTracks == TrackFlagChoice::Remove;
    try {
        c.dngRate = dngFrameRate(settings.speed);
    } catch (const Error &e) {
        c.dngRateProblem = e.why();
    }
    // The readers below the settings still say "the clip's own rate" as "0".
    c.colorsystem = settings.projectRate.value_or(QStringLiteral("0"));
    c.mxfEssenceTimecodes = settings.essenceTimecodes;
    return c;
}

bool changeQtTc(ClipRecord &clip, const Settings &settings, UserInterface &ui)
{
    return changeQtTc(clip, readChangeChoices(settings), ui);
}

// With no settings given, the choices come from the preferences as they are at this call.
bool changeQtTc(ClipRecord &clip, UserInterface &ui) { return changeQtTc(clip, readJobSettings(ui.prefs()), ui); }

bool changeQtTc(ClipRecord &clip, const ChangeChoices &choices, UserInterface &ui)
{
    const KindDriver &driver = driverOf(clip.ext);
    // A refused request returns before the driver and the rename, so both the file and its name
    // stay as they are.
    if (clip.request.refused)
        return false;
    if (clip.doChange) {
        // A driver that warned and left the clip returns false here, and the clip is then not
        // renamed either.
        if (!driver.apply(clip, choices, ui))
            return false;
        // Image sequences keep their frame names.
        if (driver.keepsName())
            return true;
    }
    // The rename also runs when doChange is off, so a clip left unchanged can still be renamed.
    if (choices.rename)
        renameClip(clip);
    return true;
}

} // namespace k64
