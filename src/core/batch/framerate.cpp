/*
 * Applies frame-rate choices to clips. forcedDropRate maps between the nominal and drop-frame
 * labels of 29.97 and 59.94, and hasWaveClips tells whether any WAV clip is loaded. setWaveRate
 * relabels WAV clips at the project rate and restores a clip's old rate when its start cannot be
 * shown at the new one.
 */
#include "framerate.h"

#include "clips/wavechange.h"
#include "common/error.h"

namespace k64 {

QString forcedDropRate(const QString &rate, bool forcedrop, bool forcenondrop)
{
    const bool nominal = rate == QLatin1String("29.97") || rate == QLatin1String("59.94");
    const bool drop = rate == QLatin1String("29.97d") || rate == QLatin1String("59.94d");
    if (forcedrop && nominal)
        return rate + QLatin1Char('d');
    // chopped(1) removes the trailing 'd', so "59.94d" becomes "59.94".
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
        // A WAV clip's start is a sample position, shown at the clip's rate.
        if (!clip->isWave() || !clip->info.wav)
            continue;
        ClipRecord *wav = clip;
        // keepownfps is set on every WAV clip that has WAV facts, whether or not the rate is
        // applied.
        wav->keepownfps = !apply;
        if (!apply)
            continue;
        // The old rate is kept so that a failure can be undone: the rate goes back and the start
        // is shown again. A failure of that second call is ignored, and the first reason is
        // reported.
        const std::optional<QString> before = wav->info.rate;
        wav->info.rate = rate;
        wav->unforcedfps.reset();
        try {
            showWavStart(wav->fullpath, wav->info);
        } catch (const Error &e) {
            wav->info.rate = before;
            try {
                showWavStart(wav->fullpath, wav->info);
            } catch (const Error &) {
            }
            failed << e.message();
        }
    }
    return failed;
}

} // namespace k64
