#include "wavechange.h"

#include "clips/kinddriver.h"
#include "common/logging.h"
#include "common/numfmt.h"
#include "formats/wav/wavfile.h"
#include "timecode/timecode.h"

#include <algorithm>

#include <cmath>

namespace k64 {

namespace {

class WavDriver final : public KindDriver {
public:
    // All of it, from the chunk headers: the sample format, the length and
    // the start (the time reference shown at the clip's rate).
    Reading readHeader(const QString &path, UserInterface &ui) const override
    {
        Reading r = KindDriver::readHeader(path, ui);
        // A WAV file has a reel name of its own only through generation: it reads as empty.
        r.info.reel = QString();
        const WavHeader h = readWavHeader(path, ui.prefs().str(QStringLiteral("colorsystem")));
        r.info.wav = wavFacts(h);
        r.channels = h.channels;
        r.info.length = double(h.dursam) / h.samrate;
        r.info.rate = h.fps == QLatin1String("0") ? QStringLiteral("25") : h.fps;
        r.bytesRead = h.bytesRead;
        // A file without bext shows the start 0 (midnight) until a change writes
        // one: a reading leaves the file as it is.
        showWavStart(path, r.info);
        const double start = std::max(0.0, double(h.sam) / h.samrate);
        r.range = {start, start + double(h.dursam) / h.samrate};
        r.BUrange = r.range;
        return r;
    }
    PlannedClipChange plan(const QString &path, const ClipInfo &info, const ChangeRequest &request,
                           const ChangeChoices &, UserInterface &) const override
    {
        if (!info.wav)
            throw Error(path, Reason::translate("k64::Clips", "a WAV clip needs its chunks read to be changed"));
        PlannedClipChange change;
        // The time reference is all a WAV takes: with the start kept there is
        // nothing to write, and the file is not opened for writing.
        if (request.keepStart)
            return change;
        WavChange wav = planWaveStart(path, info, request);
        for (const QString &n : std::as_const(wav.notes))
            change.logNotes << path + QLatin1Char(' ') + n;
        change.file.emplace(std::move(wav.tx));
        change.rifflist = wav.rifflist;
        return change;
    }
};

} // namespace

const KindDriver &wavDriver()
{
    static const WavDriver driver;
    return driver;
}

void showWavStart(const QString &path, ClipInfo &info)
{
    const WavFacts facts = info.wav.value_or(WavFacts{});
    const QString own = info.rate.value_or(QString());
    const QString rate = own == QLatin1String("0") ? QStringLiteral("25") : own;
    try {
        info.setStart(Timecode::fromSamples(rate, double(facts.sam), facts.samrate));
    } catch (const TimecodeError &e) {
        throw FormatError(path, Reason::translate("k64::Clips", "the time reference %1 cannot be shown at %2 frames per second: %3")
                                    .arg(facts.sam).arg(rate, e.reason()));
    }
}

WavChange planWaveStart(const QString &path, const ClipInfo &info, const ChangeRequest &request)
{
    const WavFacts facts = info.wav.value_or(WavFacts{});
    const QString label = request.startLabel();
    ChangeRequest asked = request;
    if (!request.startSample && !label.isEmpty()) {
        const QString own = info.rate.value_or(QString());
        const QString rate = own == QLatin1String("0") ? QStringLiteral("25") : own;
        try {
            asked.startSample = Timecode::fromLabel(rate, label, facts.samrate).sam();
        } catch (const TimecodeError &e) {
            throw Error(path, Reason::translate("k64::Clips", "the timecode \"%1\" at %2 frames per second gives no time reference: %3")
                                  .arg(label, rate, e.reason()));
        }
    }
    if (facts.rifflist.isEmpty())
        throw Error(path, Reason::translate("k64::Clips", "the file has not been read"));
    return planTimeReference(path, facts.rifflist, timeReferenceToWrite(path, facts.samrate, asked));
}

void changeWaveTc(Waveparser &clip)
{
    WavChange change = planWaveStart(clip.newpath, clip.info, clip.request);
    for (const QString &n : change.notes)
        qCDebug(lcWrite).noquote() << clip.newpath << n;
    change.tx.commit();
    clip.wav().rifflist = change.rifflist;
}

uint64_t timeReferenceToWrite(const QString &path, int samrate, const ChangeRequest &request)
{
    if (request.startSample) {
        const int64_t newsam = *request.startSample;
        if (newsam < 0)
            throw Error(path, Reason::translate("k64::Clips", "the time reference %1 is negative").arg(newsam));
        return uint64_t(newsam);
    }
    if (request.startSeconds) {
        const double seconds = *request.startSeconds;
        // Seconds of a 1000/1001 rate carry binary noise (3603.6 is stored as
        // 3603.5999...), which a plain cut would turn into one sample short of
        // the position the same timecode gives a WAV clip directly. Digits below
        // a millionth of a sample are that noise, not a position.
        const double v = std::trunc(roundDecimals(seconds * samrate, 6));
        if (!std::isfinite(v) || v < 0 || v >= 18446744073709551616.0)
            throw Error(path, Reason::translate("k64::Clips", "the start %1 seconds gives no valid time reference").arg(seconds));
        return uint64_t(v);
    }
    return 0;
}

uint64_t timeReferenceToWrite(const Waveparser &clip)
{
    return timeReferenceToWrite(clip.newpath, clip.wav().samrate, clip.request);
}

WavChange plansam(const Waveparser &clip)
{
    if (clip.wav().rifflist.isEmpty())
        throw Error(clip.newpath, Reason::translate("k64::Clips", "the file has not been read"));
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
