#include "movies.h"

#include "testsupport.h"

#include <QDir>
#include <QFileInfo>
#include <stdexcept>

namespace k64::test {

QString makeMovie(const QString &dir, const MovieOptions &o)
{
    const QString path = QDir(dir).absoluteFilePath(o.name + QLatin1Char('.') + o.container);
    const QString secs = QString::number(o.seconds);
    QStringList args = {"-hide_banner", "-v", "error", "-y", "-f", "lavfi", "-i",
                        QStringLiteral("testsrc=size=64x36:rate=%1").arg(o.rate)};
    if (o.soundTracks > 0)
        args << "-f" << "lavfi" << "-i" << "sine=r=48000";
    args << "-t" << secs;
    if (o.video)
        args << "-map" << "0:v";
    for (int i = 0; i < o.soundTracks; ++i)
        args << "-map" << "1:a";
    if (!o.creationTime.isEmpty())
        args << "-metadata" << (QStringLiteral("creation_time=") + o.creationTime);
    if (o.colour)
        args << "-vf" << "setparams=color_primaries=bt709:color_trc=bt709:colorspace=bt709"
             << "-color_primaries" << "bt709" << "-color_trc" << "bt709" << "-colorspace" << "bt709"
             << "-movflags" << "+write_colr+write_gama";
    if (o.codec == QLatin1String("prores"))
        args << "-c:v" << "prores_ks" << "-profile:v" << "0";
    else if (o.codec == QLatin1String("mpeg4"))
        args << "-c:v" << "mpeg4";
    else
        args << "-c:v" << "libx264" << "-preset" << "ultrafast" << "-pix_fmt" << "yuv420p";
    if (o.soundTracks > 0)
        args << "-c:a" << (o.container == QLatin1String("mp4") ? "aac" : "pcm_s16le");
    if (!o.timecode.isEmpty())
        args << "-timecode" << o.timecode;
    if (!o.reel.isEmpty())
        args << "-metadata:s:v:0" << (QStringLiteral("reel_name=") + o.reel);
    args << path;
    const ToolResult r = runTool(QStringLiteral("ffmpeg"), args, 120000);
    if (!r.ok() || !QFileInfo::exists(path))
        throw std::runtime_error(("ffmpeg could not make " + path + ": " + QString::fromUtf8(r.err)).toStdString());
    return path;
}

} // namespace k64::test
