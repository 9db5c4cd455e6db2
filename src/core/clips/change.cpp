#include "change.h"

#include "clips/kinds.h"
#include "clips/mediaparser.h"
#include "clips/qtchange.h"
#include "clips/wavechange.h"
#include "io/writeobserver.h"

#include <QFile>
#include <QFileInfo>

namespace k64 {

namespace {

Mediaparser &mediaRecord(ClipRecord &clip, const QString &kind)
{
    auto *media = dynamic_cast<Mediaparser *>(&clip);
    if (!media)
        throw Error(clip.newpath, QStringLiteral("a %1 clip needs its media record to be changed").arg(kind));
    return *media;
}

} // namespace

void renameClip(ClipRecord &clip)
{
    if (clip.newname.isEmpty() || clip.newname.contains(QLatin1Char('/')) || clip.newname == QLatin1String(".") ||
        clip.newname == QLatin1String(".."))
        throw Error(clip.newpath, QStringLiteral("cannot rename to \"%1\": not a file name").arg(clip.newname));
    const QString target = QFileInfo(clip.newpath).absolutePath() + QLatin1Char('/') + clip.newname + clip.ext;
    if (QFileInfo(target).absoluteFilePath() == QFileInfo(clip.newpath).absoluteFilePath()) {
        clip.fullpath = target;
        return;
    }
    // Never over another file: a clash of generated names must not cost a clip.
    if (QFileInfo::exists(target) || QFileInfo(target).isSymLink())
        throw Error(clip.newpath, QStringLiteral("cannot rename to %1: a file of that name exists").arg(target));
    QFile f(clip.newpath);
    ObservedRename observed(clip.newpath, target);
    if (!f.rename(target))
        throw Error(clip.newpath, QStringLiteral("cannot rename to %1: %2").arg(target, f.errorString()));
    observed.done();
    clip.fullpath = target;
}

QString reelNotWritten(const ClipRecord &clip)
{
    if (clip.newReel.isEmpty() || clip.newReel == clip.reelname || clip.takesReel())
        return QString();
    QString why;
    switch (kindOf(clip.ext) ? kindOf(clip.ext)->kind : ClipKind::Movie) {
    case ClipKind::Wav:
        why = QStringLiteral("a WAV file has no reel name field");
        break;
    case ClipKind::Mxf:
        why = QStringLiteral("the reel name of an MXF file is not changed");
        break;
    case ClipKind::DngSequence:
        why = QStringLiteral("the DNG frames have no ReelName tag");
        break;
    default:
        why = QStringLiteral("this kind of file cannot take one");
        break;
    }
    return QStringLiteral("%1: the reel name \"%2\" was not written: %3").arg(clip.fullpath, clip.newReel, why);
}

bool changeQtTc(ClipRecord &clip, const Settings &settings, UserInterface &ui)
{
    const bool rename = settings.rename;
    const KindInfo *kind = kindOf(clip.ext);
    // A file of no known kind (the command line takes any) is tried as a
    // movie: the rewrite reads its atoms itself and refuses what is none.
    const ClipKind k = kind ? kind->kind : ClipKind::Movie;
    if (!clip.doChange || k == ClipKind::AttributeOnly) {
        if (rename)
            renameClip(clip);
        return true;
    }
    switch (k) {
    // Image sequences keep their frame names.
    case ClipKind::DngSequence:
        mediaRecord(clip, QStringLiteral("DNG")).setexif(settings.speed);
        return true;
    case ClipKind::ArriSequence:
        mediaRecord(clip, QStringLiteral("ARRI")).setarri();
        return true;
    case ClipKind::Mxf:
        mediaRecord(clip, QStringLiteral("MXF")).setmxf();
        break;
    case ClipKind::Wav: {
        auto *wave = dynamic_cast<Waveparser *>(&clip);
        if (!wave)
            throw Error(clip.newpath, QStringLiteral("a WAV file needs a WAV record to be changed"));
        changeWaveTc(*wave);
        break;
    }
    case ClipKind::Movie:
    case ClipKind::AttributeOnly:
        if (!rewriteQuickTime(clip, settings, ui))
            return false;
        break;
    }
    if (rename)
        renameClip(clip);
    return true;
}

} // namespace k64
