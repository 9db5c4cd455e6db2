#pragma once
// Frame-rate choices applied to the loaded clips: the drop-frame choice of the
// Setup menu and the relabelling of WAV clips at a new project rate.
#include "batch/cliplist.h"

#include <QString>
#include <QStringList>

namespace k64 {

// `rate` with the drop-frame choice applied: Force Drop turns "29.97" and
// "59.94" into their drop-frame forms, Force Non Drop the other way; every
// other rate stays as it is.
QString forcedDropRate(const QString &rate, bool forcedrop, bool forcenondrop);

bool hasWaveClips(const ClipList &todolist);

// Every WAV clip takes the project rate `colorsystem` ("0" read as "25") and
// shows its start at it, or, with `apply` false, keeps its own rate from now
// on whatever project rate is chosen. Nothing is written to files. Returns the
// clips whose start cannot be shown at the rate, as "file: reason" lines; they
// keep their rate.
QStringList setWaveRate(const ClipList &todolist, const QString &colorsystem, bool apply);

} // namespace k64
