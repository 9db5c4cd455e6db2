#pragma once
// What a change makes of one clip, as typed values: generation (batch/generate)
// and the command line build it, the writers take it. The batch-wide choices
// (speed, colour, aspect, tracks, renaming) are read from the preferences once
// per job into ChangeChoices (readChangeChoices, clips/change.h); no writer
// reads a preference.
#include "common/fraction.h"
#include "common/reason.h"
#include "formats/quicktime/speedcolour.h"
#include "timecode/timecode.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <cstdint>
#include <optional>

namespace k64 {

// The reel name generation starts from for a clip whose file holds none: the
// text the table shows for it. A request that carries it back unchanged asks
// for no reel name.
inline QString noReelText() { return QStringLiteral("NA"); }
// Likewise the start a clip whose file holds none is generated from; it is no
// timecode, so a change that needs one refuses it.
inline QString noStartText() { return QStringLiteral("NA"); }

struct ChangeRequest {
    // The new start as generated, at the rate it was generated at.
    std::optional<Timecode> start;
    // A start label that is no timecode's own label at the clip's rate (the
    // source timecode of a clip whose reading found none, or a label typed on
    // the command line in another form): kept as it came, so each format
    // refuses or counts it by its own rules.
    std::optional<QString> startText;
    // No new start was asked for (the start label above is the one read, for
    // the table): each format keeps the start it holds, to the frame and the
    // sample (a movie's timecode tracks, a WAV's time reference, an MXF's and a
    // DNG or ARRI sequence's start), never re-derived from a label, and writes
    // only what else was asked. A file with nothing else to write is not opened.
    bool keepStart = false;
    // WAV: the time reference to write, in samples since midnight counted
    // from 0 as bext and iXML hold it; or else a start in
    // seconds (the copy of a clip whose position was given as a time).
    std::optional<int64_t> startSample;
    std::optional<double> startSeconds;
    // The reel name to write; none when the change asks for none.
    std::optional<QString> reel;
    // The file name the clip gets when renaming is on, without the extension.
    QString newname;
    // Set when the start this change asks for cannot be made (a clip whose
    // start comes from LTC that its sound does not hold): why. The job then
    // leaves the clip exactly as it is and names it with this reason.
    std::optional<QString> refused;

    // The start as the table shows it and the formats count it: the text kept,
    // else the generated timecode's label, else "".
    QString startLabel() const;
    QString reelText() const { return reel.value_or(QString()); }
    void setReel(const QString &text);
    // A start given as a label: kept as a timecode where `label` is that
    // timecode's own label at `rate`, else as the text.
    void setStartLabel(const QString &rate, const QString &label);
    void clearStart();
};

// The choices a job applies to every clip it changes. A choice that cannot be
// made keeps why, so only the clips that take it fail, each named as before.
struct ChangeChoices {
    bool rename = false;
    // Movies: the speed (nothing for "Same"), the rate the new timecode is
    // counted at when the speed changes ("" for "Same"), colour, aspect, tracks.
    std::optional<SpeedPlan> speed;
    Reason speedProblem;
    QString speedRate;
    ColourPatch colour;
    bool aspectValid = true;
    QString aspect;
    QVector<bool> patchlist;
    bool removeDeselected = false;
    // DNG sequences: the FrameRate to write (nothing for "Same").
    std::optional<Fraction> dngRate;
    Reason dngRateProblem;
    // The project rate: an MXF clip's fallback rate.
    QString colorsystem;
    // MXF: whether the essence's timecodes follow the new start.
    bool mxfEssenceTimecodes = true;

    // The frame-rate text a movie's new timecode is counted at.
    QString movieRate(const QString &clipFps) const { return speedRate.isEmpty() ? clipFps : speedRate; }
};

} // namespace k64
