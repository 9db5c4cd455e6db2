#include "change.h"

#include "media/mediaparser.h"
#include "rewrite/wavechange.h"

namespace k64 {

void changeQtTc(ClipRecord &clip, UserInterface &ui)
{
    if (auto *wave = dynamic_cast<Waveparser *>(&clip); wave && clip.doChange) {
        changeWaveTc(*wave);
        return;
    }
    // Image sequences go to their own writers and keep their frame names.
    if (auto *media = dynamic_cast<Mediaparser *>(&clip); media && clip.doChange && !ui.justattlist().contains(clip.ext)) {
        if (clip.ext.contains(QLatin1String("dng"))) {
            media->setexif();
            return;
        }
        if (clip.ext.contains(QLatin1String("ar"))) {
            media->setarri();
            return;
        }
    }
    if (auto *media = dynamic_cast<Mediaparser *>(&clip); media && clip.doChange && clip.ext.contains(QLatin1String("mxf"))) {
        media->setmxf();
        return;
    }
    throw Error(clip.fullpath, QStringLiteral("changing this kind of file is not supported yet"));
}

} // namespace k64
