#pragma once
// Undoing a QuickTime change made by an older version, which left no undo
// record: the backup movie that the change kept under the type `free` becomes
// the movie again, and the movie written by the change is retired as `skip`.
// Only atom types change; the tail the change appended stays (its length was
// never recorded).
#include "io/safewrite.h"

#include <QString>

namespace k64 {

// Makes the backup movie of one file its movie again, all or nothing. The file
// is read again here, so a file changed since it was loaded is reverted at its
// current positions. False (nothing written) when the file holds no backup;
// FormatError when the backup no longer points where the media is (another
// program rewrote the movie since).
bool revertFile(const QString &path, const Notice &notice);

} // namespace k64
