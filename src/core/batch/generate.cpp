#include "generate.h"

#include "clips/kinds.h"
#include "clips/reelname.h"
#include "common/error.h"
#include "common/numfmt.h"
#include "batch/framerate.h"
#include "clips/wavechange.h"
#include "clips/ltcsource.h"
#include "timecode/exacttime.h"
#include "timecode/timecode.h"

#include <QCoreApplication>
#include <QChar>
#include <QSet>
#include <optional>

namespace k64 {

namespace {


// Rates at which a time of day taken from a clock that counts whole-rate
// frames drifts from a timecode generator jammed to it.
bool needsJamCorrection(const QString &rate)
{
    static const QStringList rates = {QStringLiteral("23.976"), QStringLiteral("29.97"), QStringLiteral("47.952"),
                                      QStringLiteral("59.94"), QStringLiteral("95.904"), QStringLiteral("119.88")};
    return rates.contains(rate);
}

int64_t addSamples(int64_t a, int64_t b)
{
    int64_t r = 0;
    if (__builtin_add_overflow(a, b, &r))
        throw TimecodeError(QCoreApplication::translate("k64::Generation", "sample position out of range"));
    return r;
}

// The WAV facts of a WAV clip: its start is a sample position.
const WavFacts *wavOf(const ClipRecord &clip)
{
    return isKind(clip.ext, ClipKind::Wav) && clip.info.wav ? &*clip.info.wav : nullptr;
}

GenerationResult stopAt(int index, const ClipRecord &clip, const QString &reason)
{
    return GenerationResult{false, index, Error(clip.fullpath, reason).message()};
}

// The frame rate a clip is generated at, stored in its `fps` so that every
// writer counts the new timecode as the table shows it. A project rate stays
// with the clip for good; a forced drop mode only while it is chosen, the
// clip's own rate coming back when it is no longer.
QString applyRate(ClipRecord &clip, const std::optional<QString> &projectRate, bool forcedrop, bool forcenondrop)
{
    if (projectRate) {
        if (!clip.keepownfps) {
            clip.info.rate = *projectRate;
            clip.unforcedfps.reset();
        }
        return clip.info.rate.value_or(QString());
    }
    auto plain = [](QString r) { return r.remove(QLatin1Char('d')); };
    const QString fps = clip.info.rate.value_or(QString());
    const QString own = clip.unforcedfps && plain(*clip.unforcedfps) == plain(fps) ? *clip.unforcedfps : fps;
    const QString rate = forcedDropRate(own, forcedrop, forcenondrop);
    clip.unforcedfps.reset();
    if (rate != own && !own.isEmpty())
        clip.unforcedfps = own;
    // A clip without a rate keeps none.
    if (clip.info.rate || !rate.isEmpty())
        clip.info.rate = rate;
    return rate;
}

// The time reference of a start at `at`: the samples since midnight before the
// frame starts, counted from 0.
int64_t startSample(const Timecode &at, int samrate) { return ExactTime::ofFrames(at.frames, at).floorSamples(samrate); }

// The entry dialog stores a sample position with the label; it refines the
// label only where it names the same frame at this clip's rates (a position
// typed to the sample). Otherwise, as after an arrow nudge, a sidecar or an
// older preferences file, the label alone decides.
int64_t storedOrLabelSamples(const Timecode &at, int samrate, int64_t stored)
{
    try {
        if (stored >= 0 && Timecode::fromSamples(at.exactFramerate(), double(stored), samrate).frames == at.frames)
            return stored;
    } catch (const TimecodeError &) {
        // A stored position beyond any timecode names no frame at all.
    }
    return ExactTime::ofFrames(at.frames, at).floorSamples(samrate);
}

// What the table shows for a WAV clip: the timecode of the position it gets.
Timecode waveStart(const QString &rate, int64_t sam, int samrate)
{
    return Timecode::fromSamples(rate, double(sam), samrate);
}

void setStart(ClipRecord &clip, const Timecode &start)
{
    clip.request.clearStart();
    clip.request.start = start;
}

// A clip's length as an exact time: a WAV clip's sample count, a movie's
// measured length on its own frame grid.
ExactTime clipLength(const ClipRecord &clip, const WavFacts *wav, const Timecode &rate)
{
    if (wav)
        return ExactTime::ofSamples(wav->dursam, wav->samrate);
    if (!clip.info.length)
        throw TimecodeError(QCoreApplication::translate("k64::Generation", "no duration to run on from"));
    return ExactTime::ofLength(*clip.info.length, rate);
}

} // namespace

GenerationResult generateNewtc(const ClipList &todolist, const Settings &settings)
{
    const double offsetSeconds = 3600.0 * settings.timezoneHours;
    const QString &tcpref = settings.timecode;
    const int64_t samplesPref = settings.samples;
    const bool fromSource = settings.source == TimecodeSource::SourceTc;
    const bool fromLtc = settings.source == TimecodeSource::Ltc;
    // Only these count from the source time; a fixed start and a record run do not.
    const bool usesSource = settings.output == OutputMode::AsChosen || isOffset(settings.output);
    GenerationResult result;

    int counter = 0;
    QString previousFolder = todolist.empty() ? QString() : todolist.front()->sourcefolder;
    // Where a record run stands: an exact time, so that clips of other rates
    // and lengths that are no whole number of frames never shift it.
    ExactTime running;

    for (int i = 0; i < int(todolist.size()); ++i) {
        ClipRecord &clip = *todolist[size_t(i)];
        clip.request.refused.reset();
        try {
            // 1. Times of day, always from the unshifted originals.
            const QString fps = clip.info.rate.value_or(QString());
            const Timecode zone = Timecode::fromSeconds(fps, offsetSeconds);
            clip.modtime = (Timecode::fromLabel(fps, clip.info.modTime) + zone).toString();
            clip.creationtime = (Timecode::fromLabel(fps, clip.info.creationTime) + zone).toString();
        } catch (const TimecodeError &e) {
            if (!clip.processed)
                return stopAt(i, clip, QCoreApplication::translate("k64::Generation", "not analysed yet"));
            return stopAt(i, clip, e.reason().shown());
        }
        // 2.
        if (!clip.processed)
            return stopAt(i, clip, QCoreApplication::translate("k64::Generation", "not analysed yet"));
        const WavFacts *wav = wavOf(clip);
        try {
            // 3. The rate; a WAV clip's own label follows it.
            const QString before = clip.info.rate.value_or(QString());
            bool keepStart = false;
            const QString rate = applyRate(clip, settings.projectRate, settings.forceDrop, settings.forceNonDrop);
            if (wav && rate != before)
                showWavStart(clip.fullpath, clip.info);
            const Timecode at = Timecode::fromLabel(rate, QStringLiteral("00:00:00:00"));
            // 4. Source.
            QString source;
            const LtcReading *ltc = nullptr;
            if (fromLtc && usesSource) {
                ltc = &clipLtc(clip);
                QString why;
                if (!ltc->found())
                    why = ltc->refusal(clip.fullpath);
                else if (!wav && Timecode(rate).framerate() != Timecode(ltc->rate).framerate())
                    why = QCoreApplication::translate("k64::Generation", "%1: the LTC runs at %2 fps, the clip at %3 fps").arg(clip.fullpath, ltc->rate, rate);
                if (!why.isEmpty()) {
                    clip.request.clearStart();
                    clip.request.startSample.reset();
                    clip.request.refused = why;
                    result.refused << why;
                    ++counter;
                    continue;
                }
                // Drop-frame and non-drop count the same frames: the start is
                // the same frame, labelled the clip's way.
                source = Timecode::fromFrames(rate, ltc->start->frames).toString();
            } else if (fromSource || fromLtc) {
                source = clip.info.startLabel().value_or(noStartText());
            } else if (settings.source == TimecodeSource::CreationTime) {
                source = *clip.creationtime;
            } else {
                if (!clip.info.length)
                    throw TimecodeError(QCoreApplication::translate("k64::Generation", "no duration to subtract from the modification time"));
                source = (Timecode::fromLabel(rate, *clip.modtime) - Timecode::fromSeconds(rate, *clip.info.length)).toString();
            }
            // 5. A generator jammed at `jamtime` and running 1000/1001 slow lags
            // the clock by 1/1001 of the time since the jam. T carries the 1.001
            // factor and J does not; the comparison is kept as it is on purpose.
            if (settings.assumeNonDrop && !fromSource && !fromLtc && needsJamCorrection(rate)) {
                if (!settings.jamTime)
                    throw TimecodeError(settings.jamTimeError);
                const double j = settings.jamTime->secs();
                const double t = Timecode::fromLabel(rate, source).secs();
                if (t > j) {
                    const double d = j - Timecode::fromLabel(QStringLiteral("24"), source).secs();
                    const double c = d * 0.999000999000999 - d;
                    source = Timecode::fromSeconds(rate, t - c).toString();
                }
            }
            // A WAV clip's own position: its time reference when the source is
            // its timecode, else the start of the time-of-day label.
            // LTC gives the position to the sample, counted from 0.
            auto sourceSample = [&]() {
                if (ltc)
                    return ltc->timeReference;
                return fromSource ? wav->sam : startSample(Timecode::fromLabel(rate, source, wav->samrate), wav->samrate);
            };
            // 6. The new timecode. For a WAV clip the position comes first and
            // the table shows its label, so the two can never disagree.
            switch (settings.output) {
            case OutputMode::FixedTo: {
                const Timecode start = Timecode::fromLabel(rate, tcpref);
                if (wav)
                    clip.request.startSample = storedOrLabelSamples(start, wav->samrate, samplesPref);
                else
                    setStart(clip, start);
                break;
            }
            case OutputMode::IncreaseBy: {
                const Timecode offset = Timecode::fromLabel(rate, tcpref);
                if (wav)
                    clip.request.startSample = addSamples(sourceSample(), storedOrLabelSamples(offset, wav->samrate, samplesPref));
                else
                    setStart(clip, Timecode::fromLabel(rate, source) + offset);
                break;
            }
            case OutputMode::DecreaseBy: {
                const Timecode offset = Timecode::fromLabel(rate, tcpref);
                if (wav)
                    clip.request.startSample = std::max<int64_t>(
                        0, addSamples(sourceSample(), -storedOrLabelSamples(offset, wav->samrate, samplesPref)));
                else
                    setStart(clip, Timecode::fromLabel(rate, source) - offset);
                break;
            }
            case OutputMode::RecRun: {
                // Each clip starts on the first whole frame of its own rate at
                // or after the end of the one before.
                int64_t frame = 0;
                if (counter == 0) {
                    frame = Timecode::fromLabel(rate, tcpref).frames;
                } else {
                    frame = running.ceilFrames(at);
                    if (clip.sourcefolder != previousFolder && settings.newHour) {
                        const int64_t hour = Timecode::fromFrames(rate, frame).hrs() + 1;
                        // Read back from its label, so that a start after hour 23 is 00:00:00:00.
                        const Timecode hourStart = Timecode::fromLabel(rate, QString::asprintf("%02lld:00:00:00", (long long)hour));
                        frame = Timecode::fromLabel(rate, hourStart.toString()).frames;
                    }
                }
                const Timecode start = Timecode::fromFrames(rate, frame);
                ExactTime startTime = ExactTime::ofFrames(frame, at);
                if (wav) {
                    clip.request.startSample = counter == 0 ? storedOrLabelSamples(Timecode::fromFrames(rate, frame, wav->samrate), wav->samrate, samplesPref)
                                               : startSample(start, wav->samrate);
                    startTime = ExactTime::ofSamples(*clip.request.startSample, wav->samrate);
                } else {
                    setStart(clip, start);
                }
                running = startTime + clipLength(clip, wav, at);
                previousFolder = clip.sourcefolder;
                break;
            }
            case OutputMode::AsChosen:
                if (wav)
                    clip.request.startSample = sourceSample();
                else
                    clip.request.setStartLabel(rate, source);
                // The source timecode as read, at the rate it was read at, is
                // no new start: each format keeps the one it holds exactly.
                keepStart = fromSource && rate == before;
                break;
            }
            if (wav)
                setStart(clip, waveStart(rate, *clip.request.startSample, wav->samrate));
            clip.request.keepStart = keepStart;
        } catch (const TimecodeError &e) {
            return stopAt(i, clip, e.reason().shown());
        } catch (const Error &e) {
            return stopAt(i, clip, e.shownMessage());
        }
        ++counter;
    }
    return result;
}

namespace {

bool isCased(uint c)
{
    return QChar::isUpper(c) || QChar::isLower(c) || QChar::isTitleCase(c);
}

// Characters that a word's case passes over: marks, format characters,
// modifiers and the apostrophes and dots inside words.
bool isCaseIgnorable(uint c)
{
    switch (QChar::category(c)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_Enclosing:
    case QChar::Other_Format:
    case QChar::Letter_Modifier:
    case QChar::Symbol_Modifier:
        return true;
    default:
        break;
    }
    static const uint inner[] = {0x27, 0x2E, 0x3A, 0xB7, 0x387, 0x5F4, 0x2018, 0x2019, 0x2024, 0x2027,
                                 0xFE13, 0xFE52, 0xFE55, 0xFF07, 0xFF0E, 0xFF1A};
    return std::find(std::begin(inner), std::end(inner), c) != std::end(inner);
}

} // namespace

QString fullUpper(const QString &text) { return text.toUpper(); }

QString fullLower(const QString &text)
{
    // Qt maps every character alone; only the Greek capital sigma needs its
    // neighbours: at the end of a word it becomes the final form.
    const QVector<uint> cps = text.toUcs4();
    QString out;
    for (int i = 0; i < cps.size(); ++i) {
        const uint c = cps[i];
        if (c == 0x03A3) {
            bool before = false;
            for (int k = i - 1; k >= 0; --k) {
                if (isCaseIgnorable(cps[k]))
                    continue;
                before = isCased(cps[k]);
                break;
            }
            bool after = false;
            for (int k = i + 1; k < cps.size(); ++k) {
                if (isCaseIgnorable(cps[k]))
                    continue;
                after = isCased(cps[k]);
                break;
            }
            out += QChar(ushort(before && !after ? 0x03C2 : 0x03C3));
            continue;
        }
        out += QString::fromUcs4(&c, 1).toLower();
    }
    return out;
}

QString askedReel(const ClipRecord &clip, const Settings &settings)
{
    QString reel = settings.customReel ? settings.reelName : clip.info.reel.value_or(noReelText());
    if (settings.reelWithFile)
        reel += clip.basename;
    if (settings.reelWithFolder)
        reel += clip.sourcefolder;
    if (settings.reelCase == ReelCase::Upper)
        reel = fullUpper(reel);
    else if (settings.reelCase == ReelCase::Lower)
        reel = fullLower(reel);
    return reel;
}

void generateReelname(const ClipList &todolist, const Settings &settings)
{
    for (ClipRecord *clip : todolist) {
        QString reel = askedReel(*clip, settings);
        const KindInfo *kind = kindOf(clip->ext);
        if (kind && reel != clip->info.reel.value_or(noReelText()))
            reel = cleanReelName(reel, kind->kind);
        // An MXF file's reel name is never rewritten; no placeholder text
        // may end up in its file name. Sound files keep the generated reel for
        // their names, and the job's report says it was not written.
        if (isKind(clip->ext, ClipKind::Mxf))
            reel.clear();
        clip->request.setReel(reel);
    }
}

namespace {

bool isWordChar(uint c) { return c == '_' || QChar::isLetter(c) || QChar::isNumber(c); }

bool isSpaceChar(uint c) { return QChar::isSpace(c) || (c >= 0x1C && c <= 0x1F); }

// A name that any file system takes: letters and digits of any script, "_",
// and single "-" between words; ends kept as typed except for "-" and "_".
QString cleanupName(const QString &raw)
{
    // The guard keeps separators at the end from being stripped; its dot goes
    // with the other punctuation and its letters are cut off at the end.
    const QString normal = (raw + QStringLiteral(".yyy")).normalized(QString::NormalizationForm_KC);
    QVector<uint> kept;
    for (uint c : normal.toUcs4()) {
        if (isWordChar(c) || isSpaceChar(c) || c == '-')
            kept << c;
    }
    QVector<uint> joined;
    for (int i = 0; i < kept.size();) {
        if (kept[i] == '-' || isSpaceChar(kept[i])) {
            while (i < kept.size() && (kept[i] == '-' || isSpaceChar(kept[i])))
                ++i;
            joined << '-';
        } else {
            joined << kept[i++];
        }
    }
    int from = 0, to = joined.size();
    while (from < to && (joined[from] == '-' || joined[from] == '_'))
        ++from;
    while (to > from && (joined[to - 1] == '-' || joined[to - 1] == '_'))
        --to;
    QString out = QString::fromUcs4(joined.constData() + from, to - from);
    out.chop(3);
    return out;
}

} // namespace

GenerationResult generateNewname(const ClipList &todolist, const Settings &settings, const QStringList &imagebasedlist)
{
    QSet<QPair<QString, QString>> produced;

    for (int i = 0; i < int(todolist.size()); ++i) {
        ClipRecord &clip = *todolist[size_t(i)];
        // A sequence is a folder of frames; its frames keep their names.
        if (imagebasedlist.contains(clip.ext)) {
            clip.request.newname = clip.basename;
            continue;
        }
        if (!clip.processed)
            return stopAt(i, clip, QCoreApplication::translate("k64::Generation", "not analysed yet"));
        if (!settings.rename) {
            clip.request.newname = clip.basename;
            continue;
        }
        QString date = clip.info.creationDate;
        date.replace(QLatin1Char('-'), settings.dateSeparator);
        QString tc;
        for (QChar c : clip.request.startLabel()) {
            if (c == ':' || c == ';')
                tc += settings.tcSeparator;
            else
                tc += c;
        }
        QString name = settings.renamePrefix;
        for (const NameOption &opt : settings.nameOptions) {
            switch (opt.part) {
            case NamePart::OriginalName:
                name += clip.basename;
                break;
            case NamePart::CreationDate:
                name += date;
                break;
            case NamePart::Reelname:
                name += clip.request.reelText();
                break;
            case NamePart::Timecode:
                name += tc;
                break;
            case NamePart::Nothing:
                break;
            }
            name += opt.separator;
        }
        name = cleanupName(name);
        if (name.isEmpty())
            name = QStringLiteral("no_name");
        // Unique within the source folder the clips are grouped by.
        if (produced.contains({clip.sourcefolder, name})) {
            for (int n = 1;; ++n) {
                const QString candidate = name + QStringLiteral("#") + QString::number(n);
                if (!produced.contains({clip.sourcefolder, candidate})) {
                    name = candidate;
                    break;
                }
            }
        }
        produced.insert({clip.sourcefolder, name});
        clip.request.newname = name;
    }
    return {};
}

} // namespace k64
