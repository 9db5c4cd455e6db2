#include "change.h"

namespace k64 {

void changeQtTc(ClipRecord &clip, UserInterface &ui)
{
    Q_UNUSED(ui);
    throw Error(clip.fullpath, QStringLiteral("changing this kind of file is not supported yet"));
}

} // namespace k64
