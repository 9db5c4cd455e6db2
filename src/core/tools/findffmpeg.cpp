// The locator's texts and files: what it reads from outside and where it
// looks. Qt Core only, so the command line and the fuzz targets have them
// without the network code in ffmpeglocator.cpp.
#include "findffmpeg.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

namespace k64 {

// Only the first 4096 bytes are looked at. The digest must open the text, after optional white
// space, and be exactly 64 hex digits: the lookahead rejects a longer hex run, so "<hex>  name"
// matches but 65 hex digits do not. It is lower-cased to compare with toHex output.
QByteArray parseSha256(const QByteArray &text)
{
    static const QRegularExpression digest(QStringLiteral("^\\s*([0-9a-fA-F]{64})(?![0-9a-fA-F])"));
    const QRegularExpressionMatch m = digest.match(QString::fromLatin1(text.left(4096)));
    return m.hasMatch() ? m.captured(1).toLower().toLatin1() : QByteArray();
}

// addData reads from the open device, so the file is hashed without loading it whole; an open or
// read failure gives an empty result.
QByteArray sha256OfFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&f))
        return {};
    return hash.result().toHex();
}

QString installCommand(const QByteArray &osRelease)
{
    QStringList ids;
    // Values may be quoted with either quote, and ID_LIKE may list several ids separated by
    // spaces, all collected. Example: ID_LIKE="ubuntu debian" adds ubuntu and debian.
    for (const QByteArray &raw : osRelease.split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        for (const char *key : {"ID=", "ID_LIKE="}) {
            if (!line.startsWith(QLatin1String(key)))
                continue;
            QString value = line.mid(int(qstrlen(key)));
            if (value.size() >= 2 && (value.startsWith('"') || value.startsWith('\'')) && value.endsWith(value[0]))
                value = value.mid(1, value.size() - 2);
            ids += value.toLower().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        }
    }
    auto any = [&](std::initializer_list<const char *> names) {
        for (const char *n : names)
            if (ids.contains(QLatin1String(n)))
                return true;
        return false;
    };
    // The families are checked in this order, so the first one matching any collected id decides.
    if (any({"debian", "ubuntu"}))
        return QStringLiteral("sudo apt install ffmpeg");
    if (any({"fedora", "rhel", "centos"}))
        return QStringLiteral("sudo dnf install ffmpeg-free");
    if (any({"arch"}))
        return QStringLiteral("sudo pacman -S ffmpeg");
    if (any({"suse", "opensuse"}))
        return QStringLiteral("sudo zypper install ffmpeg");
    if (any({"alpine"}))
        return QStringLiteral("sudo apk add ffmpeg");
    return {};
}

// Example: "/opt/bin/FFmpeg.exe" tries "/opt/bin/FFprobe.exe" first, then the usual names; any
// other mixed spelling such as "Ffmpeg" maps to "FFprobe". When no candidate exists, the first one
// is returned, so the caller's test fails on a named path.
QString ffprobeBeside(const QString &ffmpegPath)
{
    const QFileInfo chosen(ffmpegPath);
    const QString folder = chosen.absolutePath() + QLatin1Char('/');
    const QString name = chosen.fileName();
    const int at = name.toLower().indexOf(QLatin1String("ffmpeg"));
    QStringList candidates;
    if (at >= 0) {
        const QString same = name.mid(at, 6);
        const QString probe = same == QLatin1String("ffmpeg")   ? QStringLiteral("ffprobe")
                              : same == QLatin1String("FFMPEG") ? QStringLiteral("FFPROBE")
                                                                : QStringLiteral("FFprobe");
        candidates << folder + name.left(at) + probe + name.mid(at + 6);
    }
    for (const char *usual : {"ffprobe", "FFprobe", "ffprobe.exe", "FFprobe.exe"})
        candidates << folder + QLatin1String(usual);
    for (const QString &c : candidates)
        if (QFileInfo(c).isFile())
            return c;
    return candidates.first();
}

} // namespace k64
