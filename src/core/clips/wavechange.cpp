#include "wavechange.h"

#include "clips/kinddriver.h"
#include "common/logging.h"
#include "common/numfmt.h"
#include "timecode/timecode.h"

#include <cmath>

namespace k64 {

namespace {

class WavDriver final : public KindDriver {
public:
    bool apply(ClipRecord &clip, const ChangeChoices &, UserInterface &) const override
    {
        auto *wave = dynamic_cast<Waveparser *>(&clip);
        if (!wave)
            throw Error(clip.newpath, QStringLiteral("a WAV file needs a WAV record to be changed"));
        // The time reference is all a WAV takes: with the start kept there is
        // nothing to write, and the file is not opened for writing.
        if (clip.request.keepStart)
            return true;
        changeWaveTc(*wave);
        return true;
    }
};

} // namespace

const KindDriver &wavDriver()
{
    static const WavDriver driver;
    return driver;
}

void changeWaveTc(Waveparser &clip)
{
    const QString label = clip.request.startLabel();
    if (clip.request.startSample || label.isEmpty()) {
        setsam(clip);
        return;
    }
    const QString own = clip.info.rate.value_or(QString());
    const QString rate = own == QLatin1String("0") ? QStringLiteral("25") : own;
    int64_t position = 0;
    try {
        position = Timecode::fromLabel(rate, label, clip.wav().samrate).sam();
    } catch (const TimecodeError &e) {
        throw Error(clip.newpath, QStringLiteral("the timecode \"%1\" at %2 frames per second gives no time reference: %3")
                                      .arg(label, rate, e.message()));
    }
    clip.request.startSample = position;
    try {
        setsam(clip);
    } catch (...) {
        clip.request.startSample.reset();
        throw;
    }
    clip.request.startSample.reset();
}

uint64_t timeReferenceToWrite(const Waveparser &clip)
{
    const ChangeRequest &request = clip.request;
    if (request.startSample) {
        const int64_t newsam = *request.startSample;
        if (newsam < 0)
            throw Error(clip.newpath, QStringLiteral("the time reference %1 is negative").arg(newsam));
        return uint64_t(newsam);
    }
    if (request.startSeconds) {
        const double seconds = *request.startSeconds;
        // Seconds of a 1000/1001 rate carry binary noise (3603.6 is stored as
        // 3603.5999...), which a plain cut would turn into one sample short of
        // the position the same timecode gives a WAV clip directly. Digits below
        // a millionth of a sample are that noise, not a position.
        const double v = std::trunc(roundDecimals(seconds * clip.wav().samrate, 6));
        if (!std::isfinite(v) || v < 0 || v >= 18446744073709551616.0)
            throw Error(clip.newpath, QStringLiteral("the start %1 seconds gives no valid time reference").arg(seconds));
        return uint64_t(v);
    }
    return 0;
}

WavChange plansam(const Waveparser &clip)
{
    if (clip.wav().rifflist.isEmpty())
        throw Error(clip.newpath, QStringLiteral("the file has not been read"));
    return planTimeReference(clip.newpath, clip.wav().rifflist, timeReferenceToWrite(clip));
}

void setsam(Waveparser &clip)
{
    WavChange change = plansam(clip);
    for (const QString &n : change.notes)
        qCDebug(lcWrite).noquote() << clip.newpath << n;
    change.tx.commit();
    clip.wav().rifflist = change.rifflist;
}

} // namespace k64
