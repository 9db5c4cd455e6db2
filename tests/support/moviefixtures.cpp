/*
 * Reads a movie's top-level atom headers straight from the file, and runs ffprobe and ffmpeg on
 * it, giving views that do not depend on the code under test.
 */
#include "moviefixtures.h"

#include "testsupport.h"

#include <QFile>
#include <QVector>

namespace k64::test {

QVector<TopAtom> topLevelAtoms(const QString &path)
{
    QVector<TopAtom> out;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return out;
    const int64_t len = f.size();
    int64_t pos = 0;
    while (pos + 8 <= len) {
        f.seek(pos);
        const QByteArray h = f.read(16);
        auto u32 = [&](int at) { return (uint32_t(uint8_t(h[at])) << 24) | (uint32_t(uint8_t(h[at + 1])) << 16) | (uint32_t(uint8_t(h[at + 2])) << 8) | uint8_t(h[at + 3]); };
        int64_t size = u32(0);
        // A size field of 1 means the real 64-bit size follows the type.
        if (size == 1 && h.size() >= 16)
            size = (int64_t(u32(8)) << 32) | u32(12);
        if (size == 0)
            size = 12; // the zero-size timecode mdat of older changes
        // A size below the 8-byte header would not advance the walk, so it stops there.
        if (size < 8)
            break;
        out.push_back({h.mid(4, 4), pos, size});
        pos += size;
    }
    return out;
}

QByteArray probeJson(const QString &path)
{
    return runTool(QStringLiteral("ffprobe"), {"-v", "error", "-print_format", "json", "-show_format", "-show_streams", path}).out;
}

QByteArray frameMd5(const QString &path, const QString &stream)
{
    const ToolResult r = runTool(QStringLiteral("ffmpeg"), {"-v", "error", "-i", path, "-map", "0:" + stream, "-c", "copy", "-f", "framemd5", "-"});
    QByteArray out;
    // Dropping the comment lines leaves only the per-packet lines to compare.
    for (const QByteArray &line : r.out.split('\n'))
        if (!line.startsWith('#'))
            out += line + '\n';
    return out;
}

} // namespace k64::test
