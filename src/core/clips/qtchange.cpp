#include "qtchange.h"

#include "clips/kinddriver.h"
#include "clips/kinds.h"
#include "io/bytes.h"
#include "common/numfmt.h"
#include "formats/quicktime/qtrewrite.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace k64 {

std::optional<SpeedPlan> speedPlan(const SpeedSetting &speed, const QString &clip)
{
    if (speed.choice == SpeedChoice::Same)
        return std::nullopt;
    if (speed.choice == SpeedChoice::Offered) {
        const std::optional<SpeedPlan> offered = offeredSpeedPlan(speed.rate);
        if (!offered)
            throw Error(clip, Reason::translate("k64::Clips", "the speed \"%1\" is not one of the offered speeds").arg(speed.rate));
        return offered;
    }
    const QString &text = speed.custom;
    double rate = 0;
    if (!parseDouble(text.trimmed(), rate) || !std::isfinite(rate))
        throw Error(clip, Reason::translate("k64::Clips", "the custom speed \"%1\" is not a number").arg(text));
    rate = std::max(rate, 0.01);
    return customSpeedPlan(rate, text, clip);
}

QString changeFrameRate(const SpeedSetting &speed, const QString &clipFps)
{
    switch (speed.choice) {
    case SpeedChoice::Same:
        return clipFps;
    case SpeedChoice::Custom:
        return speed.custom.trimmed();
    case SpeedChoice::Offered:
        break;
    }
    return speed.rate;
}

ColourCodes colourChoices(const Settings &settings) { return settings.colour; }

bool aspectArgument(const AspectSetting &aspect, QString &out)
{
    out.clear();
    switch (aspect.choice) {
    case AspectChoice::Same:
        return true;
    case AspectChoice::Offered:
        out = aspect.ratio;
        return true;
    case AspectChoice::Custom:
        break;
    }
    const QString &custom = aspect.custom;
    if (custom.count(QLatin1Char(':')) != 1 || custom.startsWith(QLatin1Char(':')) || custom.endsWith(QLatin1Char(':')))
        return false;
    out = custom;
    return true;
}

PlannedClipChange planQuickTime(const QString &path, const ClipInfo &info, const ChangeRequest &request,
                                const ChangeChoices &choices, UserInterface &ui)
{
    const QString name = path;
    PlannedClipChange planned;

    // Everything that needs no file comes first, so a change that cannot be
    // made never touches the clip.
    if (!choices.aspectValid) {
        planned.changes = false;
        planned.refusal = QCoreApplication::translate("k64::Clips", "Error, custom aspect must be formatted correctly\nEg: 240:100");
        return planned;
    }
    const QString label = request.startLabel();
    MovieRewrite change;
    change.path = path;
    if (!choices.speedProblem.isEmpty())
        throw Error(name, choices.speedProblem);
    change.speed = choices.speed;
    // A kept start keeps the timecode tracks as they are; the label, the one
    // read, only serves a movie that has none (and a new speed, which counts
    // the label at the new rate).
    change.keepStart = request.keepStart && !choices.speed;
    try {
        if (label.trimmed().isEmpty())
            throw Error(name, Reason::translate("k64::Clips", "no new timecode was given"));
        // One rate for the frame number, the drop-frame flag and the track: the
        // new speed when one is set, else the clip's own. A new speed keeps the
        // start's label, so the label is what the track counts from.
        if (!info.rate && choices.speedRate.isEmpty())
            throw Error(name, Reason::translate("k64::Clips", "the reading found no frame rate to count the timecode %1 at").arg(label));
        change.start = startTimecode(choices.movieRate(info.rate.value_or(QString())), label, name);
    } catch (const Error &e) {
        if (!change.keepStart)
            throw;
        change.startProblem = e.reason();
    }
    if (!change.start.note.isEmpty() && !change.keepStart)
        ui.info(change.start.note);
    // A clip without a reel name whose generated reel is the text shown for none gets none.
    const QString newReel = request.reelText();
    const bool noReel = info.reel.value_or(QString()).isEmpty();
    change.reel = noReel && newReel == noReelText() ? QString() : newReel;
    change.patchlist = choices.patchlist;
    change.removeDeselected = choices.removeDeselected;
    change.colour = choices.colour;
    MoviePlan movie = planMovieRewrite(change, [&ui](const QString &m) { ui.warnuser(m); });
    planned.file.emplace(std::move(movie.tx));
    planned.notesAfter = movie.notes;
    return planned;
}

namespace {

class MovieDriver final : public KindDriver {
public:
    // The atom tree, tracks, colour and the streams the movie atom states.
    Reading readHeader(const QString &path, UserInterface &ui) const override
    {
        Reading r = KindDriver::readHeader(path, ui);
        QString backup;
        r.info.movie = readMovieFacts(path, &backup);
        r.lastatomend = r.info.movie->lastatomend;
        if (!backup.isEmpty())
            r.info.backup = backup;
        return r;
    }
    void analyse(const QString &path, Reading &r, UserInterface &ui) const override
    {
        if (!r.info.movie || r.info.movie->atomdict.root.atoms.empty()) {
            r.deferral = QStringLiteral("the movie atom was not read");
            return;
        }
        MovieFacts &movie = *r.info.movie;
        QtStreamReport report;
        if (movie.ownStreams) {
            report = *movie.ownStreams;
        } else {
            FileSource src(path);
            ByteReader reader(src);
            report = readQtStreams(reader, movie.atomdict);
            movie.headerBytesRead += src.bytesRead();
        }
        if (!report.decided()) {
            r.deferral = report.deferral;
            return;
        }
        readProbeDocument(probeDocument(report.duration, report.formatTags, report.streams), path, ui, r);
        for (const QtStream &s : report.streams) {
            if (s.type == QLatin1String("video")) {
                r.info.streams->codec = s.codecTag;
                break;
            }
        }
    }
    PlannedClipChange plan(const QString &path, const ClipInfo &info, const ChangeRequest &request,
                           const ChangeChoices &choices, UserInterface &ui) const override
    {
        return planQuickTime(path, info, request, choices, ui);
    }
};

} // namespace

const KindDriver &movieDriver()
{
    static const MovieDriver driver;
    return driver;
}

EnabledTracks getEnabledTracks(const QString &path, const ClipInfo &info, const QVector<bool> &patchlist)
{
    if (!info.movie || !isKind(clipExtension(path), ClipKind::Movie))
        throw Error(path, Reason::translate("k64::Clips", "not a QuickTime movie: it has no tracks to enable"));
    return getEnabledTracks(info.movie->trackdict, patchlist);
}

} // namespace k64
