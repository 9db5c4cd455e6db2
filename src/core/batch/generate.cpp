#include "generate.h"

#include "clips/kinds.h"
#include "common/error.h"
#include "common/numfmt.h"
#include "clips/waveparser.h"
#include "timecode/timecode.h"

#include <QChar>
#include <QSet>
#include <optional>

namespace k64 {

namespace {


// "GMT +2" gives 2, "GMT -5" gives -5; anything unreadable is no offset.
double timezoneHours(const QString &pref)
{
    const QString t = pref.trimmed();
    double hours = 0;
    if (!parseDouble(t.mid(t.lastIndexOf(' ') + 1), hours))
        return 0;
    return hours;
}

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
        throw TimecodeError(QStringLiteral("sample position out of range"));
    return r;
}

Waveparser *wavOf(ClipRecord &clip) { return isKind(clip.ext, ClipKind::Wav) ? dynamic_cast<Waveparser *>(&clip) : nullptr; }

GenerationResult stopAt(int index, const ClipRecord &clip, const QString &reason)
{
    return GenerationResult{false, index, Error(clip.fullpath, reason).message()};
}

} // namespace

GenerationResult generateNewtc(const ClipList &todolist, const Prefs &prefs)
{
    const double offsetSeconds = 3600.0 * timezoneHours(prefs.str(QStringLiteral("timezone")));
    const QString colorsystem = prefs.str(QStringLiteral("colorsystem"));
    const QString input = prefs.str(QStringLiteral("inputtimecode")).toLower();
    const QString output = prefs.str(QStringLiteral("outputtimecode")).toLower();
    const bool assumenondrop = prefs.flag(QStringLiteral("assumenondrop"));
    const QString jamtime = prefs.str(QStringLiteral("jamtime"));
    const QString tcpref = prefs.str(QStringLiteral("timecode"));
    const int64_t samplesPref = prefs.integer(QStringLiteral("samples"));
    const bool newhour = prefs.flag(QStringLiteral("newhour"));
    const bool fromSource = input.contains(QLatin1String("source"));

    int counter = 0;
    QString previousFolder = todolist.empty() ? QString() : todolist.front()->sourcefolder;
    std::optional<Timecode> next;          // the running timecode of a record run
    std::optional<int64_t> nextSample;     // the running sample position

    for (int i = 0; i < int(todolist.size()); ++i) {
        ClipRecord &clip = *todolist[size_t(i)];
        try {
            // 1. Times of day, always from the unshifted originals.
            const Timecode zone = Timecode::fromSeconds(clip.fps, offsetSeconds);
            clip.modtime = (Timecode::fromLabel(clip.fps, clip.originalmodtime) + zone).toString();
            clip.creationtime = (Timecode::fromLabel(clip.fps, clip.originalcreationtime) + zone).toString();
        } catch (const TimecodeError &e) {
            if (!clip.processed)
                return stopAt(i, clip, QStringLiteral("not analysed yet"));
            return stopAt(i, clip, e.message());
        }
        // 2.
        if (!clip.processed)
            return stopAt(i, clip, QStringLiteral("not analysed yet"));
        try {
            // 3. A forced project rate replaces the clip's own for good.
            QString rate = clip.fps;
            if (colorsystem != QLatin1String("0")) {
                rate = colorsystem;
                clip.fps = rate;
            }
            // 4. Source.
            QString source;
            if (fromSource) {
                source = clip.tc;
            } else if (input.contains(QLatin1String("creation"))) {
                source = clip.creationtime;
            } else {
                if (!clip.length)
                    throw TimecodeError(QStringLiteral("no duration to subtract from the modification time"));
                source = (Timecode::fromLabel(clip.fps, clip.modtime) - Timecode::fromSeconds(clip.fps, *clip.length)).toString();
            }
            // 5. A generator jammed at `jamtime` and running 1000/1001 slow lags
            // the clock by 1/1001 of the time since the jam. T carries the 1.001
            // factor and J does not; the comparison is kept as it is on purpose.
            if (assumenondrop && !fromSource && needsJamCorrection(rate)) {
                const double j = Timecode::fromLabel(QStringLiteral("24"), jamtime).secs();
                const double t = Timecode::fromLabel(clip.fps, source).secs();
                if (t > j) {
                    const double d = j - Timecode::fromLabel(QStringLiteral("24"), source).secs();
                    const double c = d * 0.999000999000999 - d;
                    source = Timecode::fromSeconds(clip.fps, t - c).toString();
                }
            }
            // 6. The new timecode.
            Waveparser *wav = wavOf(clip);
            if (output.contains(QLatin1String("fixed"))) {
                clip.newTC = tcpref;
                if (wav)
                    wav->newsam = samplesPref;
            } else if (output.contains(QLatin1String("increase"))) {
                clip.newTC = (Timecode::fromLabel(rate, source) + Timecode::fromLabel(rate, tcpref)).toString();
                if (wav)
                    wav->newsam = addSamples(wav->sam, samplesPref);
            } else if (output.contains(QLatin1String("decrease"))) {
                clip.newTC = (Timecode::fromLabel(rate, source) - Timecode::fromLabel(rate, tcpref)).toString();
                if (wav)
                    wav->newsam = std::max<int64_t>(1, addSamples(wav->sam, samplesPref == INT64_MIN ? INT64_MAX : -samplesPref));
            } else if (output.contains(QLatin1String("rec run"))) {
                if (!clip.length)
                    throw TimecodeError(QStringLiteral("no duration to run on from"));
                const double len = *clip.length;
                // The running time keeps the rate it was started at, so clips of
                // other rates in one run add their real duration to it.
                auto advance = [len](const Timecode &from) {
                    return from + Timecode::fromSeconds(from.exactFramerate(), len);
                };
                if (counter == 0) {
                    clip.newTC = tcpref;
                    next = advance(Timecode::fromLabel(rate, tcpref));
                    if (wav) {
                        wav->newsam = samplesPref;
                        nextSample = addSamples(wav->newsam, wav->dursam);
                    }
                } else if (clip.sourcefolder != previousFolder && newhour) {
                    const int64_t hour = next->hrs() + 1;
                    // Read back from its label, so that a start after hour 23 is
                    // 00:00:00:00 for the time reference as well as for the label.
                    const Timecode hourStart = Timecode::fromLabel(rate, QString::asprintf("%02lld:00:00:00", (long long)hour));
                    const Timecode start = Timecode::fromLabel(rate, hourStart.toString());
                    clip.newTC = start.toString();
                    next = advance(start);
                    if (wav) {
                        wav->newsam = Timecode::fromFrames(rate, start.frames, wav->samrate).sam();
                        nextSample = addSamples(wav->newsam, wav->dursam);
                    }
                } else {
                    clip.newTC = next->toString();
                    if (wav) {
                        // Without a running position (the run began with a clip
                        // that has none) the clip starts where its timecode does.
                        wav->newsam = nextSample ? *nextSample
                                                 : Timecode::fromLabel(next->exactFramerate(), clip.newTC, wav->samrate).sam();
                        nextSample = addSamples(wav->newsam, wav->dursam);
                    }
                    next = advance(*next);
                }
                previousFolder = clip.sourcefolder;
            } else {
                clip.newTC = source;
                if (wav)
                    wav->newsam = wav->sam;
            }
        } catch (const TimecodeError &e) {
            return stopAt(i, clip, e.message());
        }
        ++counter;
    }
    return {};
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

void generateReelname(const ClipList &todolist, const Prefs &prefs)
{
    const bool custom = prefs.flag(QStringLiteral("customreelname"));
    const QString customName = prefs.str(QStringLiteral("reelname"));
    const bool withFile = prefs.flag(QStringLiteral("reelfile"));
    const bool withFolder = prefs.flag(QStringLiteral("reelfolder"));
    const QString caseRule = prefs.str(QStringLiteral("case"));
    for (ClipRecord *clip : todolist) {
        QString reel = custom ? customName : clip->reelname;
        if (withFile)
            reel += clip->basename;
        if (withFolder)
            reel += clip->sourcefolder;
        if (caseRule.contains(QLatin1String("UPPER")))
            reel = fullUpper(reel);
        if (caseRule.contains(QLatin1String("lower")))
            reel = fullLower(reel);
        // The reel name of an MXF file is never rewritten.
        if (isKind(clip->ext, ClipKind::Mxf))
            reel = QStringLiteral("Change not possible");
        clip->newReel = reel;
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

GenerationResult generateNewname(const ClipList &todolist, const Prefs &prefs, const QStringList &imagebasedlist)
{
    const bool rename = prefs.flag(QStringLiteral("renameclips"));
    const QString prefix = prefs.str(QStringLiteral("renameprefix"));
    const QString dateSep = prefs.str(QStringLiteral("dateseperator"));
    const QString tcSep = prefs.str(QStringLiteral("tcseperator"));
    QStringList options, separators;
    for (int k = 1; k <= 4; ++k) {
        options << prefs.str(QStringLiteral("renameoption%1").arg(k));
        separators << prefs.str(QStringLiteral("renamesep%1").arg(k));
    }
    QSet<QPair<QString, QString>> produced;

    for (int i = 0; i < int(todolist.size()); ++i) {
        ClipRecord &clip = *todolist[size_t(i)];
        // A sequence is a folder of frames; its frames keep their names.
        if (imagebasedlist.contains(clip.ext)) {
            clip.newname = clip.basename;
            continue;
        }
        if (!clip.processed)
            return stopAt(i, clip, QStringLiteral("not analysed yet"));
        if (!rename) {
            clip.newname = clip.basename;
            continue;
        }
        QString date = clip.creationdate;
        if (dateSep.toLower() == QLatin1String("none"))
            date.remove('-');
        else if (dateSep == QLatin1String("_"))
            date.replace('-', '_');
        const bool noTcSep = tcSep.toLower() == QLatin1String("none");
        QString tc;
        for (QChar c : clip.newTC) {
            if (c == ':' || c == ';')
                tc += noTcSep ? QString() : tcSep;
            else
                tc += c;
        }
        QString name = prefix;
        for (int k = 0; k < 4; ++k) {
            const QString &opt = options[k];
            if (opt == QLatin1String("Original name"))
                name += clip.basename;
            else if (opt == QLatin1String("Creation date"))
                name += date;
            else if (opt == QLatin1String("Reelname"))
                name += clip.newReel;
            else if (opt == QLatin1String("Timecode"))
                name += tc;
            name += separators[k];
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
        clip.newname = name;
    }
    return {};
}

} // namespace k64
