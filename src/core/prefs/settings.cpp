/*
 * Turns the text choices held in Prefs into typed settings, and typed choices back into the labels
 * a user picks from. Most choices have a table of enum value and label that serves both
 * directions. Reading stored text is more forgiving than the tables, since several readers match
 * on a word, so edited wording still lands on a choice. readSettings gathers everything a job
 * needs from one Prefs, and readJobSettings does the same while also correcting a too-small custom
 * speed in the store.
 */
#include "settings.h"

#include "common/numfmt.h"

#include <cmath>
#include <utility>

namespace k64 {

namespace {

// Pairs an enum value with the label stored in the preferences and shown to the user; the order of
// a table is the order its labels are offered in.
template <typename E>
using LabelTable = std::initializer_list<std::pair<E, const char *>>;

// Searches the table in order; a value absent from it gives an empty string.
template <typename E>
QString labelIn(LabelTable<E> table, E value)
{
    for (const auto &[v, text] : table)
        if (v == value)
            return QString::fromLatin1(text);
    return QString();
}

template <typename E>
QStringList labelsOf(LabelTable<E> table)
{
    QStringList out;
    for (const auto &row : table)
        out << QString::fromLatin1(row.second);
    return out;
}

// These texts match the defaults Prefs writes, such as "Source TC" and "As chosen", so a first
// start reads back as the first entry.
constexpr LabelTable<TimecodeSource> kSources = {{TimecodeSource::SourceTc, "Source TC"},
                                                 {TimecodeSource::CreationTime, "Creation time"},
                                                 {TimecodeSource::ModificationTime, "Modification time (minus duration)"},
                                                 {TimecodeSource::Ltc, "LTC on audio"}};

constexpr LabelTable<OutputMode> kOutputs = {{OutputMode::AsChosen, "As chosen"},
                                             {OutputMode::FixedTo, "Fixed to:"},
                                             {OutputMode::IncreaseBy, "Increase by:"},
                                             {OutputMode::DecreaseBy, "Decrease by:"},
                                             {OutputMode::RecRun, "Rec Run style, first TC:"}};

constexpr LabelTable<TrackFlagChoice> kTrackFlags = {{TrackFlagChoice::Disable, "Flag as selected"},
                                                     {TrackFlagChoice::Remove, "Remove deselected"}};

constexpr LabelTable<ReelCase> kCases = {
    {ReelCase::AsIs, "Case Insensitive"}, {ReelCase::Upper, "UPPERCASE"}, {ReelCase::Lower, "lowercase"}};

constexpr LabelTable<NamePart> kNameParts = {{NamePart::OriginalName, "Original name"},
                                             {NamePart::CreationDate, "Creation date"},
                                             {NamePart::Reelname, "Reelname"},
                                             {NamePart::Timecode, "Timecode"},
                                             {NamePart::Nothing, "None"}};

const char *const kSame = "Same";
const char *const kCustom = "Custom";
const char *const kNoChange = "No Change";

// "GMT +2" gives 2, "GMT -5" gives -5; anything unreadable is no offset.
double timezoneHoursOf(const QString &pref)
{
    // Parses what follows the last space, or the whole text when there is none: in "GMT +2" the
    // last space is at index 3, which leaves "+2".
    const QString t = pref.trimmed();
    double hours = 0;
    if (!parseDouble(t.mid(t.lastIndexOf(' ') + 1), hours))
        return 0;
    return hours;
}

} // namespace

const QStringList &offeredSpeeds()
{
    // Offered in this order, between Same and Custom, by speedLabels.
    static const QStringList rates{"23.976", "24", "25", "29.97", "30", "47.952", "48", "50", "59.94", "60", "120"};
    return rates;
}

// Any text other than Same or Custom is taken verbatim as an offered rate, even one missing from
// offeredSpeeds. The custom text is kept whatever the choice.
SpeedSetting speedOf(const QString &newspeed, const QString &customspeed)
{
    SpeedSetting s;
    s.custom = customspeed;
    if (newspeed == QLatin1String(kSame)) {
        s.choice = SpeedChoice::Same;
    } else if (newspeed == QLatin1String(kCustom)) {
        s.choice = SpeedChoice::Custom;
    } else {
        s.choice = SpeedChoice::Offered;
        s.rate = newspeed;
    }
    return s;
}

// For an offered choice the label is the rate text itself, so the label of what speedOf read gives
// back the stored text.
QString label(SpeedChoice c, const QString &rate)
{
    switch (c) {
    case SpeedChoice::Same:
        return QString::fromLatin1(kSame);
    case SpeedChoice::Custom:
        return QString::fromLatin1(kCustom);
    case SpeedChoice::Offered:
        break;
    }
    return rate;
}

QStringList speedLabels() { return QStringList{kSame} + offeredSpeeds() + QStringList{kCustom}; }

// Works as speedOf does: "4:3" becomes Offered with ratio "4:3".
AspectSetting aspectOf(const QString &aspect, const QString &customaspect)
{
    AspectSetting a;
    a.custom = customaspect;
    if (aspect == QLatin1String(kSame)) {
        a.choice = AspectChoice::Same;
    } else if (aspect == QLatin1String(kCustom)) {
        a.choice = AspectChoice::Custom;
    } else {
        a.choice = AspectChoice::Offered;
        a.ratio = aspect;
    }
    return a;
}

QStringList aspectLabels() { return {kSame, "1:1", "4:3", "16:9", kCustom}; }

TimecodeSource timecodeSourceOf(const QString &inputtimecode)
{
    // Read by the word it carries, as it always was: a hand-edited file with
    // other case or wording still picks the same source.
    const QString t = inputtimecode.toLower();
    // Tests run in this order, which matters only for text carrying more than one word. Anything
    // with none of them, including the modification-time label, reads as ModificationTime.
    if (t.contains(QLatin1String("ltc")))
        return TimecodeSource::Ltc;
    if (t.contains(QLatin1String("source")))
        return TimecodeSource::SourceTc;
    if (t.contains(QLatin1String("creation")))
        return TimecodeSource::CreationTime;
    return TimecodeSource::ModificationTime;
}

QString label(TimecodeSource s) { return labelIn(kSources, s); }
QStringList timecodeSourceLabels() { return labelsOf(kSources); }

OutputMode outputModeOf(const QString &outputtimecode)
{
    const QString t = outputtimecode.toLower();
    // Unrecognised text reads as AsChosen, the default output mode.
    if (t.contains(QLatin1String("fixed")))
        return OutputMode::FixedTo;
    if (t.contains(QLatin1String("increase")))
        return OutputMode::IncreaseBy;
    if (t.contains(QLatin1String("decrease")))
        return OutputMode::DecreaseBy;
    if (t.contains(QLatin1String("rec run")))
        return OutputMode::RecRun;
    return OutputMode::AsChosen;
}

QString label(OutputMode m) { return labelIn(kOutputs, m); }
QStringList outputModeLabels() { return labelsOf(kOutputs); }
// Only the increase and decrease modes count as offsets; FixedTo and RecRun do not.
bool isOffset(OutputMode m) { return m == OutputMode::IncreaseBy || m == OutputMode::DecreaseBy; }

TrackFlagChoice trackFlagOf(const QString &flagtracks)
{
    // Any text containing "remove", in any case, chooses Remove; everything else is Disable.
    return flagtracks.toLower().contains(QLatin1String("remove")) ? TrackFlagChoice::Remove : TrackFlagChoice::Disable;
}

QString label(TrackFlagChoice c) { return labelIn(kTrackFlags, c); }
QStringList trackFlagLabels() { return labelsOf(kTrackFlags); }

ReelCase reelCaseOf(const QString &caseRule)
{
    // Matched with case: "lowercase" and "UPPERCASE" hold these words, while "Case Insensitive"
    // holds neither and reads as AsIs.
    if (caseRule.contains(QLatin1String("lower")))
        return ReelCase::Lower;
    if (caseRule.contains(QLatin1String("UPPER")))
        return ReelCase::Upper;
    return ReelCase::AsIs;
}

QString label(ReelCase c) { return labelIn(kCases, c); }
QStringList reelCaseLabels() { return labelsOf(kCases); }

NamePart namePartOf(const QString &renameoption)
{
    // Needs an exact label; any other text, as well as "None", gives Nothing.
    for (const auto &[part, text] : kNameParts)
        if (renameoption == QLatin1String(text))
            return part;
    return NamePart::Nothing;
}

QString label(NamePart p) { return labelIn(kNameParts, p); }
QStringList namePartLabels() { return labelsOf(kNameParts); }

// "1 ITU-R BT.709" gives "1", the text before the first space, and "No Change" gives no code.
ColourCode colourCodeOf(const QString &item)
{
    if (item == QLatin1String(kNoChange))
        return std::nullopt;
    return item.section(QLatin1Char(' '), 0, 0);
}

// Each list ends with "No Change", the stored default for all three fields. Every other label
// begins with its code, which colourCodeOf extracts.
QStringList colourLabels(ColourField f)
{
    switch (f) {
    case ColourField::Primaries:
        return {"0 Reserved", "1 ITU-R BT.709", "2 Unspecified", "3 Reserved", "4 ITU-R BT.470M", "5 ITU-R BT.470BG",
                "6 SMPTE 170M", "7 SMPTE 240M", "8 FILM", "9 ITU-R BT.2020", "10 SMPTE ST 428-1", "11 DCI P3",
                "12 P3 D65", kNoChange};
    case ColourField::Transfer:
        return {"0 Reserved", "1 ITU-R BT.709", "2 Unspecified", "3 Reserved", "4 Gamma 2.2 curve",
                "5 Gamma 2.8 curve", "6 SMPTE 170M", "7 SMPTE 240M", "8 Linear", "9 Log", "10 Log Sqrt",
                "11 IEC 61966-2-4", "12 ITU-R BT.1361 Extended Colour Gamut", "13 IEC 61966-2-1",
                "14 ITU-R BT.2020 10 bit", "15 ITU-R BT.2020 12 bit", "16 SMPTE ST 2084 (PQ)", "17 SMPTE ST 428-1",
                "18 ARIB STD-B67 (HLG)", kNoChange};
    case ColourField::Matrix:
        return {"0 GBR", "1 BT709", "2 Unspecified", "3 Reserved", "4 FCC", "5 BT470BG", "6 SMPTE 170M",
                "7 SMPTE 240M", "8 YCOCG", "9 BT2020 Non-constant Luminance", "10 BT2020 Constant Luminance",
                kNoChange};
    }
    return {};
}

// Gives the Prefs key under which each field's label is stored.
QString colourKey(ColourField f)
{
    switch (f) {
    case ColourField::Primaries:
        return QStringLiteral("colourprimaries");
    case ColourField::Transfer:
        return QStringLiteral("transferfunction");
    case ColourField::Matrix:
        return QStringLiteral("colourmatrix");
    }
    return QString();
}

std::optional<QString> projectRateOf(const QString &colorsystem)
{
    // The stored "0", which is the default, means no project rate; any other text is passed on as
    // it is.
    if (colorsystem == QLatin1String("0"))
        return std::nullopt;
    return colorsystem;
}

std::optional<QString> projectRate(const Prefs &prefs) { return projectRateOf(prefs.str(QStringLiteral("colorsystem"))); }

Settings readSettings(const Prefs &prefs)
{
    // Uses the typed reads, so values of the wrong kind fall back to their defaults.
    auto str = [&prefs](const char *key) { return prefs.str(QString::fromLatin1(key)); };
    auto flag = [&prefs](const char *key) { return prefs.flag(QString::fromLatin1(key)); };
    Settings s;
    s.speed = speedOf(str("newspeed"), str("customspeed"));
    s.aspect = aspectOf(str("aspect"), str("customaspect"));
    for (ColourField f : {ColourField::Primaries, ColourField::Transfer, ColourField::Matrix})
        s.colour[size_t(f)] = colourCodeOf(prefs.str(colourKey(f)));
    s.flagTracks = trackFlagOf(str("flagtracks"));
    s.patchlist = prefs.patchlist();

    s.projectRate = projectRate(prefs);
    s.forceDrop = flag("forcedrop");
    s.forceNonDrop = flag("forcenondrop");
    s.source = timecodeSourceOf(str("inputtimecode"));
    s.output = outputModeOf(str("outputtimecode"));
    s.timezoneHours = timezoneHoursOf(str("timezone"));
    s.assumeNonDrop = flag("assumenondrop");
    // A jam time that does not parse at the rate label "24" is not thrown on. Its reason is kept
    // in jamTimeError, and jamTime keeps the value Settings gives it.
    try {
        s.jamTime = Timecode::fromLabel(QStringLiteral("24"), str("jamtime"));
    } catch (const TimecodeError &e) {
        s.jamTimeError = e.reason().shown();
    }
    s.timecode = str("timecode");
    s.samples = prefs.integer(QStringLiteral("samples"));
    s.newHour = flag("newhour");
    s.essenceTimecodes = flag("essencetimecodes");

    s.mhlMd5 = flag("mhlmd5");
    s.mhlXxh128 = flag("mhlxxh128");

    s.customReel = flag("customreelname");
    s.reelName = str("reelname");
    s.reelWithFile = flag("reelfile");
    s.reelWithFolder = flag("reelfolder");
    s.reelCase = reelCaseOf(str("case"));

    s.rename = flag("renameclips");
    s.renamePrefix = str("renameprefix");
    const QString dateSep = str("dateseperator");
    // "none" in any case means no separator and "_" is kept, while any other text becomes "-", so
    // "." would give "-".
    s.dateSeparator = dateSep.toLower() == QLatin1String("none") ? QString()
                      : dateSep == QLatin1String("_")            ? QStringLiteral("_")
                                                                 : QStringLiteral("-");
    const QString tcSep = str("tcseperator");
    // Unlike the date separator, any text other than "none" is used as written.
    s.tcSeparator = tcSep.toLower() == QLatin1String("none") ? QString() : tcSep;
    // The four name parts and their separators come from renameoption1..4 and renamesep1..4.
    for (int k = 0; k < 4; ++k) {
        s.nameOptions[size_t(k)].part = namePartOf(prefs.str(QStringLiteral("renameoption%1").arg(k + 1)));
        s.nameOptions[size_t(k)].separator = prefs.str(QStringLiteral("renamesep%1").arg(k + 1));
    }
    return s;
}

// Takes a non-const Prefs because it may change the store. A custom speed that parses to a finite
// number below 0.01, say 0.005, becomes "0.01" both in the result and in Prefs. Text that does not
// parse is left alone, and the change is not saved here.
Settings readJobSettings(Prefs &prefs)
{
    Settings s = readSettings(prefs);
    double rate = 0;
    if (s.speed.choice == SpeedChoice::Custom && parseDouble(s.speed.custom.trimmed(), rate) && std::isfinite(rate) &&
        rate < 0.01) {
        s.speed.custom = QStringLiteral("0.01");
        prefs.setStr(QStringLiteral("customspeed"), s.speed.custom);
    }
    return s;
}

} // namespace k64
