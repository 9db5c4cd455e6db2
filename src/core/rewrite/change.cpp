#include "change.h"

#include "rewrite/wavechange.h"

namespace k64 {

void changeQtTc(ClipRecord &clip, UserInterface &ui)
{
    if (auto *wave = dynamic_cast<Waveparser *>(&clip); wave && clip.doChange) {
        changeWaveTc(*wave);
        return;
    }
    Q_UNUSED(ui);
    throw Error(clip.fullpath, QStringLiteral("changing this kind of file is not supported yet"));
}

} // namespace k64
