#include "mediaparser.h"

#include "clips/kinds.h"
#include "formats/mxf/mxftimecode.h"
#include "timecode/timecode.h"

namespace k64 {

// Finds the start-timecode and drop-flag positions (`mxftcpos`, `mxfdroppos`).
// The reel and package name are never located, so `reelnamepos`,
// `packagenamepos` and `packagename` keep their starting values.
void Mediaparser::readMxf()
{
    const MxfPositions found = readMxfPositions(fullpath);
    mxftcpos = found.mxftcpos;
    mxfdroppos = found.mxfdroppos;
    mxftcbase = found.base;
    mxftcdrop = found.dropFrame;
    mxftcstart = found.start;
}

void Mediaparser::adoptMxfTimecodeRate()
{
    if (!isKind(ext, ClipKind::Mxf) || info.rate || mxftcbase <= 0)
        return;
    info.rate = mxfBaseRate(mxftcbase, mxftcdrop);
    if (!info.hasStart()) {
        try {
            info.setStart(Timecode::fromFrames(*info.rate, int64_t(mxftcstart)));
        } catch (const TimecodeError &) {
        }
    }
}

} // namespace k64
