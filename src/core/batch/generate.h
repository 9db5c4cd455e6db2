#pragma once
// What every clip of the batch will become: its new timecode (and for WAV clips
// the new time reference), its new reel name and its new file name, worked out
// from the records' own fields and the settings. Each walks the batch in
// load order; nothing is written to files.
#include "batch/cliplist.h"
#include "clips/kinds.h"
#include "prefs/settings.h"

#include <QString>
#include <QStringList>

namespace k64 {

// How far a generation got. A run stops at the first clip that is not analysed
// yet or whose timecode cannot be read; that clip and those after it keep
// their previous targets.
struct GenerationResult {
    bool complete = true;
    int stoppedAt = -1;  // index into the batch
    QString reason;      // names the clip and why
    // Clips the run left as they are, each named with why ("no LTC found in
    // CLIP"); their requests say so too (ChangeRequest::refused).
    QStringList refused;
};

// The request's `start` (and `startSample` of WAV clips), with `modtime`/`creationtime` shifted by
// the time zone and `fps` replaced when a project rate is forced. With LTC as
// the source, each clip's sound is read the first time (clips/ltcsource.h); a
// clip without readable LTC, or with LTC at a rate other than its own, is
// refused and the run goes on with the next.
GenerationResult generateNewtc(const ClipList &todolist, const Settings &settings);
// The new reel of every clip, analysed or not, cleaned for what its kind can
// hold (clips/reelname.h). A clip that keeps its own reel keeps it as read:
// nothing new is written, so nothing is cleaned.
void generateReelname(const ClipList &todolist, const Settings &settings);
// The reel the settings make for `clip` before it is cleaned: the custom or
// the clip's own, with clip and folder names added, in the case chosen.
QString askedReel(const ClipRecord &clip, const Settings &settings);
// `newname` (without extension), unique per source folder.
GenerationResult generateNewname(const ClipList &todolist, const Settings &settings,
                                 const QStringList &imagebasedlist = imagebasedExtensions());

// Upper- or lower-case with the full Unicode mappings ("ß" -> "SS", final sigma).
QString fullUpper(const QString &text);
QString fullLower(const QString &text);

} // namespace k64
