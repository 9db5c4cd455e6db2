/*
 * Picks the clip record class by the path's kind: WAV paths get a Waveparser, and every other
 * path, known kind or not, gets a Mediaparser.
 */
#include "recordfactory.h"

#include "clips/kinds.h"
#include "clips/mediaparser.h"
#include "clips/waveparser.h"

namespace k64 {

std::unique_ptr<ClipRecord> makeClipRecord(UserInterface &owner, const QString &path, bool probe)
{
    const KindInfo *k = kindOfPath(path);
    if (k && k->kind == ClipKind::Wav)
        return std::make_unique<Waveparser>(owner, path);
    return std::make_unique<Mediaparser>(owner, path, probe);
}

} // namespace k64
