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
    if (auto *media = dynamic_cast<Mediaparser *>(&clip); media && clip.doChange && clip.ext.contains(QLatin1String("mxf"))) {
        media->setmxf();
        return;
    }
    Q_UNUSED(ui);
    throw Error(clip.fullpath, QStringLiteral("changing this kind of file is not supported yet"));
}

} // namespace k64
