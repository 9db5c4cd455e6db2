#pragma once
// Undoing QuickTime changes: the backup movie that a change kept under the type
// `free` becomes the movie again, and the movie written by the change becomes
// the backup. Only atom types are swapped, so reverting again redoes the change.
#include "io/safewrite.h"

#include <QString>

namespace k64 {

// Swaps the backup movie and the current movie of one file, all or nothing.
// The file is read again here, so a file changed since it was loaded is
// reverted at its current positions. False (nothing written) when the file
// holds no backup.
bool revertFile(const QString &path, const Notice &notice);

} // namespace k64
