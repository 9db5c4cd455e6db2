#include "framerate.h"

#include "clips/waveparser.h"
#include "common/error.h"

namespace k64 {

QString forcedDropRate(const QString &rate, bool forcedrop, bool forcenondrop)
{
    const bool nominal = rate == QLatin1String("29.97") || rate == QLatin1String("59.94");
    const bool drop = rate == QLatin1String("29.97d") || rate == QLatin1String("59.94d");
    if (forcedrop && nominal)
        return rate + QLatin1Char('d');
    if (forcenondrop && drop)
        return rate.chopped(1);
    return rate;
}

bool hasWaveClips(const ClipList &todolist)
{
    for (const ClipRecord *clip : todolist)
        if (clip->isWave())
            return true;
    return false;
}

QStringList setWaveRate(const ClipList &todolist, const QString &colorsystem, bool apply)
{
    const QString rate = colorsystem == QLatin1String("0") ? QStringLiteral("25") : colorsystem;
    QStringList failed;
    for (ClipRecord *clip : todolist) {
        auto *wav = dynamic_cast<Waveparser *>(clip);
        if (!wav)
            continue;
        wav->keepownfps = !apply;
        if (!apply)
            continue;
        const std::optional<QString> before = wav->info.rate;
        wav->info.rate = rate;
        wav->unforcedfps.reset();
        try {
            wav->setdisplaytc();
        } catch (const Error &e) {
            wav->info.rate = before;
            try {
                wav->setdisplaytc();
            } catch (const Error &) {
            }
            failed << e.message();
        }
    }
    return failed;
}

} // namespace k64
