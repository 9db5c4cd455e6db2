#include "sequenceclip.h"

#include "clips/kinddriver.h"
#include "clips/wavechange.h"
#include "common/numfmt.h"
#include "io/safewrite.h"
#include "timecode/timecode.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>

namespace k64 {

namespace {

Notice statusLine(UserInterface &ui)
{
    return [&ui](const QString &m) { ui.info(m); };
}

} // namespace

SequenceInfo readDngSequence(const QString &path, UserInterface &ui) { return readDngSequence(path, statusLine(ui)); }

SequenceInfo readArriSequence(const QString &path, UserInterface &ui)
{
    return readArriSequence(path, ui.prefs().str(QStringLiteral("colorsystem")), statusLine(ui));
}

void writeDngSequence(const SequenceTarget &target, const std::optional<Fraction> &frameRate, UserInterface &ui,
                      const WavStartPlanner &wavPlanner)
{
    writeDngSequence(target, frameRate, statusLine(ui), wavPlanner);
}

void writeArriSequence(const SequenceTarget &target, UserInterface &ui, const WavStartPlanner &wavPlanner)
{
    writeArriSequence(target, statusLine(ui), wavPlanner);
}

std::optional<Fraction> dngFrameRate(const SpeedSetting &setting)
{
    if (setting.choice == SpeedChoice::Same)
        return std::nullopt;
    const QString speed = label(setting.choice, setting.rate);
    // An offered rate by its value; a stored text that is none of them still
    // reads as the rate it names, as it always did.
    const QString &offered = setting.rate;
    std::optional<Fraction> rate;
    // Later matches replace earlier ones.
    auto set = [&](int64_t n, int64_t d) { rate = Fraction{n, d}; };
    if (offered == QLatin1String("23.976"))
        set(24000, 1001);
    if (offered == QLatin1String("24"))
        set(24000, 1000);
    if (offered == QLatin1String("25"))
        set(25000, 1000);
    if (offered.contains(QLatin1String("29.97")))
        set(30000, 1001);
    if (offered == QLatin1String("30"))
        set(30000, 1000);
    if (offered.contains(QLatin1String("47.952")))
        set(48000, 1001);
    if (offered.contains(QLatin1String("48")))
        set(48000, 1000);
    if (offered.contains(QLatin1String("50")))
        set(50000, 1000);
    if (offered.contains(QLatin1String("59.94")))
        set(60000, 1001);
    if (offered.contains(QLatin1String("60")))
        set(60000, 1000);
    if (offered.contains(QLatin1String("120")))
        set(120000, 1000);
    if (setting.choice == SpeedChoice::Custom) {
        const QString &custom = setting.custom;
        double value = 0;
        if (!parseDouble(custom, value) || !std::isfinite(value))
            throw Error(QString(), Reason::translate("k64::Clips", "the custom speed \"%1\" is not a number").arg(custom));
        value = std::max(value, 0.01);
        Fraction f;
        try {
            f = float_to_fraction(value);
        } catch (const std::exception &) {
            throw Error(QString(), Reason::translate("k64::Clips", "the custom speed %1 cannot be stored as a frame rate").arg(custom));
        }
        if (f.numerator < 512 || f.denominator < 512) {
            f.numerator *= 1000;
            f.denominator *= 1000;
        }
        rate = f;
    }
    if (!rate)
        throw Error(QString(), Reason::translate("k64::Clips", "the playback speed \"%1\" is not one that can be written").arg(speed));
    // DNG's FrameRate is a signed 32-bit ratio.
    if (rate->numerator > INT32_MAX || rate->denominator > INT32_MAX)
        throw Error(QString(), Reason::translate("k64::Clips", "the speed %1 does not fit a DNG frame rate").arg(speed));
    return rate;
}

WavStartPlanner wavStartPlanner(UserInterface &ui)
{
    return [&ui](const QString &wavPath, const QString &fps, int64_t startFrame) {
        // A change cut short by a crash is undone before the file is read.
        settleFile(wavPath, [&ui](const QString &m) { ui.warnuser(m); });
        Reading wav = wavDriver().read(wavPath, ui);
        wav.info.rate = fps;
        ChangeRequest request;
        try {
            // The same whole-number position the timecode gives a WAV clip directly.
            request.startSample = Timecode::fromFrames(fps, startFrame, wav.info.wav->samrate).sam();
        } catch (const TimecodeError &e) {
            throw Error(wavPath, Reason::translate("k64::Clips", "the sequence's start gives no time reference: %1").arg(e.reason()));
        }
        WavChange change = planWaveStart(wavPath, wav.info, request);
        for (const QString &n : change.notes)
            ui.info(n);
        return std::move(change.tx);
    };
}

void applySequenceInfo(Reading &r, const SequenceInfo &info)
{
    r.lastatomend = 0;
    r.info.rate = info.fps;
    r.info.setStartLabel(info.fps, info.tc);
    if (info.reelname)
        r.info.reel = *info.reelname;
    if (info.creationdate) {
        r.info.creationDate = *info.creationdate;
        // The name and timecode generation works from the original time, so
        // the recorded one must be that too.
        r.creationtime = r.info.creationTime = *info.creationtime;
    }
    r.info.length = info.length;
    // A DNG frame without a ReelName tag takes no reel; an ARRI frame always has its field.
    r.info.sequence = SequenceFacts{info.sequence.imagelist, info.sequence.wavlist, info.reelname.has_value()};
    r.range = info.range;
}

void applySequenceInfo(ClipRecord &clip, const SequenceInfo &info)
{
    clip.readMore([&](Reading &r) { applySequenceInfo(r, info); });
    clip.processed = true;
}

namespace {

// Image sequences keep their frame names; the frames in the folder of the
// clip's `newpath` get the new start, counting up, and the WAV files beside
// them the same start, all planned into one group.
class DngDriver final : public KindDriver {
public:
    // All of it, from the first frame's tags and the folder's files.
    Reading readHeader(const QString &path, UserInterface &ui) const override
    {
        Reading r = KindDriver::readHeader(path, ui);
        applySequenceInfo(r, readDngSequence(path, ui));
        return r;
    }
    PlannedClipChange plan(const QString &path, const ClipInfo &info, const ChangeRequest &request,
                           const ChangeChoices &choices, UserInterface &ui) const override
    {
        if (!info.sequence)
            throw Error(path, Reason::translate("k64::Clips", "a DNG clip needs its frames read to be changed"));
        if (!choices.dngRateProblem.isEmpty())
            throw Error(path, choices.dngRateProblem);
        SequenceTarget target = sequenceTarget(path, info, request);
        // The reel as read is no new reel: a change of the timecode alone leaves
        // every frame's ReelName as it is.
        if (target.newReel == info.reel.value_or(noReelText()))
            target.newReel.clear();
        PlannedClipChange change;
        change.group.emplace(planDngSequence(target, choices.dngRate, statusLine(ui), wavStartPlanner(ui)));
        return change;
    }
    bool keepsName() const override { return true; }
};

class ArriDriver final : public KindDriver {
public:
    Reading readHeader(const QString &path, UserInterface &ui) const override
    {
        Reading r = KindDriver::readHeader(path, ui);
        applySequenceInfo(r, readArriSequence(path, ui));
        return r;
    }
    PlannedClipChange plan(const QString &path, const ClipInfo &info, const ChangeRequest &request,
                           const ChangeChoices &, UserInterface &ui) const override
    {
        if (!info.sequence)
            throw Error(path, Reason::translate("k64::Clips", "an ARRI clip needs its frames read to be changed"));
        PlannedClipChange change;
        change.group.emplace(planArriSequence(sequenceTarget(path, info, request), statusLine(ui), wavStartPlanner(ui)));
        return change;
    }
    bool keepsName() const override { return true; }
};

} // namespace

const KindDriver &dngDriver()
{
    static const DngDriver driver;
    return driver;
}

const KindDriver &arriDriver()
{
    static const ArriDriver driver;
    return driver;
}

SequenceTarget sequenceTarget(const QString &path, const ClipInfo &info, const ChangeRequest &request)
{
    if (!info.sequence)
        throw Error(path, Reason::translate("k64::Clips", "the sequence has not been read"));
    const SequenceFacts &files = *info.sequence;
    SequenceTarget target{QFileInfo(path).absolutePath(), files.imagelist, files.wavlist, info.rate.value_or(QString()), 0, request.reelText()};
    target.keepStart = request.keepStart;
    if (!target.keepStart)
        target.startFrame = sequenceStartFrame(target, request.startLabel());
    return target;
}

} // namespace k64
