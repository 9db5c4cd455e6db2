#pragma once
// Whether a file may be written. Root passes the system's permission check
// for every file, so a card or a clip an owner marked read-only (0444) would
// be changed without a word; the permission bits themselves decide here.
#include "common/reason.h"

#include <QString>

namespace k64 {

// Empty when `path` may be changed; otherwise the reason, for an error naming
// the file: no write bit set for anyone (whoever runs the program, root
// included), or no write access for this process.
Reason writeRefusal(const QString &path);

} // namespace k64
