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

void Mediaparser::setmxf()
{
    const MxfPositions positions{mxftcpos, mxfdroppos, mxftcbase, mxftcdrop, mxftcstart};
    const QString rate = mxfFrameRate(main().prefs().str(QStringLiteral("colorsystem")), fps, positions);
    // The flag follows the clip's rate; a clip without one follows the rate used.
    const bool noClipRate = fps.isEmpty() || fps == QLatin1String("-1");
    writeMxfTimecode(newpath, positions, newTC, rate, (noClipRate ? rate : fps).contains(QLatin1Char('d')));
}

} // namespace k64
