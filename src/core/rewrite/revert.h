#pragma once
// Undoing QuickTime changes: the backup movie that a change kept under the type
// `free` becomes the movie again, and the movie written by the change becomes
// the backup. Only atom types are swapped, so reverting again redoes the change.
#include "media/cliprecord.h"

#include <vector>

namespace k64 {

// Reverts the file of every record that has a backup (`hasbackup` not ""), each
// file once. Every file is read again before it is written, so a file changed
// since its record was built is reverted at its current positions. Shows
// "nothing to do yet..." for an empty list and "Revert should be done!" at the
// end. Returns the path of every record, in order, for the caller to load
// again. An Error naming the file stops the revert at that file; the files
// before it stay reverted and that file stays as it was.
QStringList revert(const std::vector<ClipRecord *> &todolist, UserInterface &ui);

// Swaps the backup movie and the current movie of one file, all or nothing.
// False (nothing written) when the file holds no backup.
bool revertFile(const QString &path, UserInterface &ui);

} // namespace k64
