#pragma once
// "Save attributes" and "Load attributes" over the whole batch: every clip's
// sidecar written or read back, with one message for what failed.
#include "batch/cliplist.h"
#include "ui/userinterface.h"

namespace k64 {

// Refuses while a clip is still being analysed. Movies and other non-WAV clips
// write first; a WAV clip writes only where no sidecar of its name exists, so
// a movie's sidecar wins over the WAV of the same name. A sidecar that cannot
// be written does not stop the others; one warning names each such clip and why.
void saveatt(const ClipList &todolist, UserInterface &ui);

// Loads every clip's sidecar, redraws, and warns with the count of clips for
// which none could be loaded.
void loadatt(const ClipList &todolist, UserInterface &ui);
// The two halves of loadatt: the sidecars read into the records (the count
// of clips without one that could be read), then the redraw and the warning.
int readAttributes(const ClipList &todolist);
void attributesLoaded(int failed, UserInterface &ui);

} // namespace k64
