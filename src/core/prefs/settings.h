#pragma once
// The user's choices as the core decides on them. The preferences file stores
// the window's display texts; this is the one place that turns them into
// values, so renaming a label in the window can never silently change what a
// change does. Each choice has one table of label and value, used both ways:
// to read a stored text and to give the window the text it shows.
#include "prefs/prefs.h"
#include "timecode/timecode.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <array>
#include <optional>

namespace k64 {

// "newspeed": keep the clip's speed, one of the offered rates, or `customspeed`.
enum class SpeedChoice { Same, Offered, Custom };
// "aspect": keep the display aspect, one of the offered ratios, or `customaspect`.
enum class AspectChoice { Same, Offered, Custom };
// "inputtimecode": where the source time of each clip comes from. Ltc: the
// linear timecode recorded on the clip's sound.
enum class TimecodeSource { SourceTc, CreationTime, ModificationTime, Ltc };
// "outputtimecode": how the new timecode is made from the source time.
enum class OutputMode { AsChosen, FixedTo, IncreaseBy, DecreaseBy, RecRun };
// "flagtracks": what becomes of the tracks that are not selected.
enum class TrackFlagChoice { Disable, Remove };
// "case": the case of the new reel name.
enum class ReelCase { AsIs, Upper, Lower };
// "renameoption1".."4": the parts of a new file name.
enum class NamePart { OriginalName, CreationDate, Reelname, Timecode, Nothing };
// The three colour atom fields, in the order the atom stores them.
enum class ColourField { Primaries, Transfer, Matrix };

struct SpeedSetting {
    SpeedChoice choice = SpeedChoice::Same;
    // With Offered: the rate label as stored ("29.97"); a stored text that is
    // none of the offered rates is kept here too, so the writers refuse it
    // exactly as before.
    QString rate;
    // `customspeed` as typed; its value is read where a rate is made of it.
    QString custom;
};

struct AspectSetting {
    AspectChoice choice = AspectChoice::Same;
    QString ratio;   // with Offered: "16:9"
    QString custom;  // `customaspect` as typed
};

// A colour code to write, as the first word of the chosen item ("1" of
// "1 ITU-R BT.709"); nothing for "No Change".
using ColourCode = std::optional<QString>;
using ColourCodes = std::array<ColourCode, 3>;

struct NameOption {
    NamePart part = NamePart::Nothing;
    QString separator;  // text placed after the part
};

struct Settings {
    // Speed, aspect, colour, tracks: what a movie change writes.
    SpeedSetting speed;
    AspectSetting aspect;
    ColourCodes colour;
    TrackFlagChoice flagTracks = TrackFlagChoice::Disable;
    QVector<bool> patchlist;

    // Generation of the new timecode.
    std::optional<QString> projectRate;  // nothing: each clip keeps its own ("0")
    bool forceDrop = false;
    bool forceNonDrop = false;
    TimecodeSource source = TimecodeSource::SourceTc;
    OutputMode output = OutputMode::AsChosen;
    double timezoneHours = 0;            // "GMT +2" gives 2
    bool assumeNonDrop = false;
    // The jam time at 24 fps; when the stored text is no timecode, the reason,
    // given only where a jam correction needs it.
    std::optional<Timecode> jamTime;
    QString jamTimeError;
    QString timecode;                    // counted at each clip's own rate
    int64_t samples = 1;
    bool newHour = true;
    // MXF: the timecodes of the essence (system items, GOP headers) follow a
    // change of the start; off leaves them as they are.
    bool essenceTimecodes = true;

    // Reel names.
    bool customReel = true;
    QString reelName;
    bool reelWithFile = false;
    bool reelWithFolder = false;
    ReelCase reelCase = ReelCase::AsIs;

    // New file names.
    bool rename = false;
    QString renamePrefix;
    QString dateSeparator;  // what replaces "-" in the date: "-", "_" or "" for None
    QString tcSeparator;    // what replaces ":" and ";" in the timecode; "" for None
    std::array<NameOption, 4> nameOptions;

    // Hashes each copy's ASC MHL hash list gives beside xxh64.
    bool mhlMd5 = false;
    bool mhlXxh128 = false;
};

// Everything at once, for one generation run or one job.
Settings readSettings(const Prefs &prefs);
// The same for a job that changes files: a custom speed below 0.01 is raised
// to 0.01, and stored so, as the window then shows it.
Settings readJobSettings(Prefs &prefs);

// The label tables. Each `xOf` reads a stored text with the fallback the
// program has always given an unknown one; `label` gives the stored text.
SpeedSetting speedOf(const QString &newspeed, const QString &customspeed);
QString label(SpeedChoice c, const QString &rate = QString());
QStringList speedLabels();         // "Same", the offered rates, "Custom"
const QStringList &offeredSpeeds();

AspectSetting aspectOf(const QString &aspect, const QString &customaspect);
QStringList aspectLabels();

TimecodeSource timecodeSourceOf(const QString &inputtimecode);
QString label(TimecodeSource s);
QStringList timecodeSourceLabels();

OutputMode outputModeOf(const QString &outputtimecode);
QString label(OutputMode m);
QStringList outputModeLabels();
// Whether the entered timecode is an amount added to or taken from the source
// time, rather than a start.
bool isOffset(OutputMode m);

TrackFlagChoice trackFlagOf(const QString &flagtracks);
QString label(TrackFlagChoice c);
QStringList trackFlagLabels();

ReelCase reelCaseOf(const QString &caseRule);
QString label(ReelCase c);
QStringList reelCaseLabels();

NamePart namePartOf(const QString &renameoption);
QString label(NamePart p);
QStringList namePartLabels();

// "No Change" gives nothing; any other item its first word.
ColourCode colourCodeOf(const QString &item);
QStringList colourLabels(ColourField f);
QString colourKey(ColourField f);  // the preference that stores the field

// "0" (each clip's own rate) gives nothing; any other text is the rate.
std::optional<QString> projectRateOf(const QString &colorsystem);
std::optional<QString> projectRate(const Prefs &prefs);

} // namespace k64
