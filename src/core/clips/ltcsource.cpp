/*
 * Reads a clip's LTC at most once per record and keeps it in `clip.ltc`, whether a start was found
 * or refused, so repeated generation never decodes the sound again.
 */
#include "ltcsource.h"

#include "clips/kinds.h"
#include "common/error.h"
#include "common/logging.h"

#include <QCoreApplication>

namespace k64 {

const LtcReading &clipLtc(ClipRecord &clip)
{
    // A kept refusal is returned as well, so a clip whose sound failed is not read a second time.
    if (clip.ltc)
        return *clip.ltc;
    LtcReading r;
    const KindInfo *kind = kindOf(clip.ext);
    try {
        // An unknown kind, an attribute-only kind or an image sequence is refused without opening
        // the file.
        if (!kind || kind->kind == ClipKind::AttributeOnly || kind->kind == ClipKind::DngSequence ||
            kind->kind == ClipKind::ArriSequence)
            r.reason = QCoreApplication::translate("k64::Ltc", "the clip has no sound track");
        else if (kind->kind == ClipKind::Wav)
            r = readWavLtc(clip.fullpath);
        else
            r = readMovieLtc(clip.fullpath, clip.main().prefs().str(QStringLiteral("FFmpeg")));
    } catch (const Error &e) {
        // The reading is reset so that nothing partial survives; only the error's reason is kept.
        r = LtcReading();
        r.reason = e.reason();
    }
    qCDebug(lcCore).noquote() << clip.fullpath << "LTC:" << (r.found() ? r.summary() : r.refusal(clip.fullpath));
    clip.ltc = r;
    return *clip.ltc;
}

} // namespace k64
