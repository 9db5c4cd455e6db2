#include "mediaparser.h"

namespace k64 {

// Finds the start-timecode and drop-flag positions (`mxftcpos`, `mxfdroppos`).
// Filled in by the MXF reader.
void Mediaparser::readMxf() {}

} // namespace k64
