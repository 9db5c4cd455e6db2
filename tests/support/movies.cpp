/*
 * Generates small test movies by running ffmpeg on synthetic lavfi sources. makeMovie maps the
 * test pattern, plus a sine input once per sound track, and adds codec, colour, timecode and reel
 * arguments from the options. makeAngleMovie writes one video track per angle with a shared
 * timecode. It then parses the result with the project's atom parser and overwrites each timecode
 * track's drop flag and start count in the file bytes.
 */
#include "movies.h"

#include "testsupport.h"

#include "formats/quicktime/atomtree.h"
#include "io/bytes.h"
#include "timecode/dropframe.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QFileInfo>
#include <stdexcept>

namespace k64::test {

QString makeMovie(const QString &dir, const MovieOptions &o)
{
    const QString path = QDir(dir).absoluteFilePath(o.name + QLatin1Char('.') + o.container);
    const QString secs = QString::number(o.seconds);
    QStringList args = {"-hide_banner", "-v", "error", "-y", "-f", "lavfi", "-i",
                        QStringLiteral("testsrc=size=64x36:rate=%1").arg(o.rate)};
    // One sine input feeds every sound track, and each further -map of it adds another track.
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
    // Any codec other than prores and mpeg4 falls back to libx264.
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
    // A zero exit that leaves no output file still counts as a failure.
    if (!r.ok() || !QFileInfo::exists(path))
        throw std::runtime_error(("ffmpeg could not make " + path + ": " + QString::fromUtf8(r.err)).toStdString());
    return path;
}

QString makeAngleMovie(const QString &dir, const QString &name, const QVector<AngleOptions> &angles, double seconds)
{
    const QString path = QDir(dir).absoluteFilePath(name + QStringLiteral(".mov"));
    QStringList args = {"-hide_banner", "-v", "error", "-y"};
    for (const AngleOptions &a : angles)
        args << "-f" << "lavfi" << "-i" << QStringLiteral("testsrc=size=64x36:rate=%1").arg(a.rate);
    args << "-t" << QString::number(seconds);
    for (int i = 0; i < angles.size(); ++i) {
        // Input i carries angle i's rate, so the track order follows the angles vector.
        args << "-map" << QString::number(i);
        if (!angles[i].reel.isEmpty())
            args << QStringLiteral("-metadata:s:v:%1").arg(i) << (QStringLiteral("reel_name=") + angles[i].reel);
    }
    // Every timecode track starts with the same label; each track's own values are written in
    // below.
    args << "-c:v" << "mpeg4" << "-timecode" << "00:00:00:00" << path;
    const ToolResult r = runTool(QStringLiteral("ffmpeg"), args, 120000);
    auto fail = [&](const QString &why) { return std::runtime_error((path + QStringLiteral(": ") + why).toStdString()); };
    if (!r.ok())
        throw fail(QStringLiteral("ffmpeg failed: ") + QString::fromUtf8(r.err));

    // The timecode tracks in file order: the sample entry and the one sample.
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite))
        throw fail(QStringLiteral("cannot open"));
    QByteArray bytes = f.readAll();
    BufferSource src(bytes, path);
    const ParsedMovie pm = parsemmov(src);
    const Atom *moov = pm.atomdict.find(QStringLiteral("moov"));
    if (!moov)
        throw fail(QStringLiteral("no moov"));
    int n = 0;
    for (const Atom &trak : moov->atoms) {
        const Atom *hdlr = trak.find(QStringLiteral("mdia/hdlr"));
        // The handler type sits 16 bytes into hdlr, and tracks of other kinds are skipped, so n
        // counts timecode tracks in file order.
        if (!hdlr || bytes.mid(int(hdlr->position + 16), 4) != "tmcd")
            continue;
        if (n >= angles.size())
            throw fail(QStringLiteral("more timecode tracks than angles"));
        const Atom *stsd = trak.find(QStringLiteral("mdia/minf/stbl/stsd"));
        const Atom *stco = trak.find(QStringLiteral("mdia/minf/stbl/stco"));
        if (!stsd || !stco || bytes.mid(int(stsd->position + 20), 4) != "tmcd")
            throw fail(QStringLiteral("a timecode track without its entry or chunk table"));
        // The first sample entry starts 16 bytes into stsd; its flags word is 20 bytes in, and its
        // frames-per-second byte is 32 bytes in.
        const int entry = int(stsd->position + 16);
        const int fps = uint8_t(bytes[entry + 32]);
        static const QRegularExpression form(QStringLiteral("^(\\d\\d):(\\d\\d):(\\d\\d)([:;])(\\d\\d)$"));
        const QRegularExpressionMatch m = form.match(angles[n].timecode);
        if (!m.hasMatch())
            throw fail(QStringLiteral("not a timecode: ") + angles[n].timecode);
        const bool drop = m.captured(4) == QLatin1String(";");
        // Drop-frame is accepted only with 30 or 60 frames per second.
        if (drop && !(fps == 30 || fps == 60))
            throw fail(QStringLiteral("drop-frame asked at %1 frames a second").arg(fps));
        const int64_t count = labelToCount({m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(), m.captured(5).toInt()},
                                           fps, dropFramesPerMinute(fps, drop));
        // Bit 0 of the flags is the drop-frame flag; the other bits keep what ffmpeg wrote.
        const uint32_t flags = (getU32(bytes, entry + 20, Endian::Big) & ~1u) | (drop ? 1u : 0u);
        bytes.replace(entry + 20, 4, encodeU32(flags, Endian::Big));
        // The first chunk offset in stco locates the single sample, whose 32-bit big-endian frame
        // count is replaced.
        const uint32_t at = getU32(bytes, int(stco->position + 16), Endian::Big);
        bytes.replace(int(at), 4, encodeU32(uint32_t(count), Endian::Big));
        ++n;
    }
    // Having fewer timecode tracks than angles is also an error, so every angle gets its own
    // start.
    if (n != angles.size())
        throw fail(QStringLiteral("%1 timecode tracks for %2 angles").arg(n).arg(angles.size()));
    // The edited bytes keep the same length, so writing them back from the start replaces the
    // whole file.
    f.seek(0);
    if (f.write(bytes) != bytes.size() || !f.flush())
        throw fail(QStringLiteral("cannot write"));
    return path;
}

} // namespace k64::test
