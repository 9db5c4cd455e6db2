#include "mediaparser.h"

namespace k64 {

// Reads the image metadata of the DNG sequence and marks the record processed.
// Filled in by the DNG reader.
void Mediaparser::readDng() {}

} // namespace k64
