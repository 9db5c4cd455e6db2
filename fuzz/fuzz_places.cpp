// The reading of every place a timecode or reel name lives, over arbitrary
// bytes: the first byte chooses the kind of file the rest is read as. Each
// reading must end with places or a problem, never crash, hang or throw.
#include "clips/places.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    static QTemporaryDir dir;
    static const char *const exts[] = {".mov", ".mp4", ".wav", ".mxf"};
    const QString path = dir.path() + QStringLiteral("/clip") + QLatin1String(exts[data[0] % 4]);
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(reinterpret_cast<const char *>(data + 1), qint64(size - 1));
    }
    const k64::ClipPlaces p = k64::readTimecodePlaces(path, QStringLiteral("25"));
    for (const k64::TimecodePlace &pl : p.places)
        if (pl.where.isEmpty())
            __builtin_trap();
    p.startsAgree();
    p.reelsAgree();
    QFile::remove(path);
    return 0;
}
