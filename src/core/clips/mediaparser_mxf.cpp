#include "mediaparser.h"

#include "clips/kinds.h"
#include "formats/mxf/mxftimecode.h"
#include "timecode/timecode.h"

namespace k64 {

// Finds the start-timecode and drop-flag positions (`info.mxf`).
// The reel and package name are never located, so `reelnamepos`,
// `packagenamepos` and `packagename` keep their starting values.
void Mediaparser::readMxf()
{
    info.mxf = readMxfPositions(fullpath);
}

void Mediaparser::adoptMxfTimecodeRate()
{
    if (!isKind(ext, ClipKind::Mxf) || info.rate || !info.mxf || info.mxf->base <= 0)
        return;
    info.rate = mxfBaseRate(info.mxf->base, info.mxf->dropFrame);
    if (!info.hasStart()) {
        try {
            info.setStart(Timecode::fromFrames(*info.rate, int64_t(info.mxf->start)));
        } catch (const TimecodeError &) {
        }
    }
}

} // namespace k64
