#include "mediaparser.h"

namespace k64 {

// Reads the ARRI frame header and marks the record processed.
// Filled in by the ARRI reader.
void Mediaparser::readArri() {}

} // namespace k64
