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
    if (!isKind(ext, ClipKind::Mxf) || fps != QLatin1String("-1") || mxftcbase <= 0)
        return;
    fps = mxfBaseRate(mxftcbase, mxftcdrop);
    if (tc == QLatin1String("NA")) {
        try {
            tc = Timecode::fromFrames(fps, int64_t(mxftcstart)).toString();
        } catch (const TimecodeError &) {
        }
    }
}

} // namespace k64
