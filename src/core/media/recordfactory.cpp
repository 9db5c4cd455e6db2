/*
 * Chooses the record type by extension: a name ending in .wav, in any letter case, gets a
 * Waveparser, which is never probed; every other path gets a Mediaparser that is probed as the
 * caller asks.
 */
#include "recordfactory.h"

#include "media/mediaparser.h"
#include "media/waveparser.h"

namespace k64 {

std::unique_ptr<ClipRecord> makeClipRecord(UserInterface &owner, const QString &path, bool probe)
{
    if (path.endsWith(QLatin1String(".wav"), Qt::CaseInsensitive))
        return std::make_unique<Waveparser>(owner, path);
    return std::make_unique<Mediaparser>(owner, path, probe);
}

} // namespace k64
