#pragma once
// The batch as the core's batch operations see it: the records in load order.
// The owner keeps the records alive; the operations only read and update them.
#include "clips/cliprecord.h"

#include <vector>

namespace k64 {

using ClipList = std::vector<ClipRecord *>;

} // namespace k64
