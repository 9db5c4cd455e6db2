/*
 * Applies the change of one clip to its file: the extension picks a writer (DNG, ARRI, MXF, WAV,
 * or else the QuickTime rewrite), and when the "renameclips" preference is on the file is then
 * renamed to the clip's new name. The format writers are reached through the record's own type, so
 * a record of the wrong kind throws Error naming the clip before any writer runs. renameClip
 * leaves the file's final path in `fullpath`.
 */
#include "change.h"

#include "media/mediaparser.h"
#include "rewrite/qtrewrite.h"
#include "rewrite/wavechange.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace k64 {

namespace {

// Format writers live on Mediaparser; any other record type throws here, before its file is
// touched.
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
    // The new name must be a single name in the clip's own folder: empty text, a '/', "." or ".."
    // could not be one.
    if (clip.newname.isEmpty() || clip.newname.contains(QLatin1Char('/')) || clip.newname == QLatin1String(".") ||
        clip.newname == QLatin1String(".."))
        throw Error(clip.newpath, QStringLiteral("cannot rename to \"%1\": not a file name").arg(clip.newname));
    const QString target = QFileInfo(clip.newpath).absolutePath() + QLatin1Char('/') + clip.newname + clip.ext;
    // A new name equal to the current one passes without a rename, so the clash check below cannot
    // refuse the clip's own file.
    if (QFileInfo(target).absoluteFilePath() == QFileInfo(clip.newpath).absoluteFilePath()) {
        clip.fullpath = target;
        return;
    }
    // Never over another file: a clash of generated names must not cost a clip.
    if (QFileInfo::exists(target) || QFileInfo(target).isSymLink())
        throw Error(clip.newpath, QStringLiteral("cannot rename to %1: a file of that name exists").arg(target));
    QFile f(clip.newpath);
    if (!f.rename(target))
        throw Error(clip.newpath, QStringLiteral("cannot rename to %1: %2").arg(target, f.errorString()));
    clip.fullpath = target;
}

bool changeQtTc(ClipRecord &clip, UserInterface &ui)
{
    const bool rename = ui.prefs().flag(QStringLiteral("renameclips"));
    const QString &ext = clip.ext;
    // Records not marked for change, and extensions in justattlist, are only renamed, and only
    // when renaming is on.
    if (!clip.doChange || ui.justattlist().contains(ext)) {
        if (rename)
            renameClip(clip);
        return true;
    }
    // The writers of the other formats, in this order; image sequences keep their frame names.
    if (ext.contains(QLatin1String("dng"))) {
        mediaRecord(clip, QStringLiteral("DNG")).setexif();
        return true;
    }
    if (ext.contains(QLatin1String("ar"))) {
        mediaRecord(clip, QStringLiteral("ARRI")).setarri();
        return true;
    }
    if (ext.contains(QLatin1String("mxf"))) {
        mediaRecord(clip, QStringLiteral("MXF")).setmxf();
        if (rename)
            renameClip(clip);
        return true;
    }
    if (ext.contains(QLatin1String("wav"))) {
        auto *wave = dynamic_cast<Waveparser *>(&clip);
        if (!wave)
            throw Error(clip.newpath, QStringLiteral("a WAV file needs a WAV record to be changed"));
        changeWaveTc(*wave);
        if (rename)
            renameClip(clip);
        return true;
    }

    // False (a malformed custom aspect) returns before the rename, so the file keeps its name as
    // well as its contents.
    if (!rewriteQuickTime(clip, ui))
        return false;
    if (rename)
        renameClip(clip);
    return true;
}

} // namespace k64
