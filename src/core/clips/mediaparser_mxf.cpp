#include "mediaparser.h"

#include "formats/mxf/mxftimecode.h"

namespace k64 {

// Finds the start-timecode and drop-flag positions (`mxftcpos`, `mxfdroppos`).
// The reel and package name are never located, so `reelnamepos`,
// `packagenamepos` and `packagename` keep their starting values.
void Mediaparser::readMxf()
{
    const MxfPositions found = readMxfPositions(fullpath);
    mxftcpos = found.mxftcpos;
    mxfdroppos = found.mxfdroppos;
}

void Mediaparser::setmxf()
{
    const QString rate = mxfFrameRate(main().prefs().str(QStringLiteral("colorsystem")), fps);
    writeMxfTimecode(newpath, MxfPositions{mxftcpos, mxfdroppos}, newTC, rate, fps.contains(QLatin1Char('d')));
}

} // namespace k64
