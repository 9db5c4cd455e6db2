#include "qtchange.h"

#include "clips/kinds.h"
#include "clips/mediaparser.h"
#include "common/numfmt.h"
#include "formats/quicktime/qtrewrite.h"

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
            throw Error(clip, QStringLiteral("the speed \"%1\" is not one of the offered speeds").arg(speed.rate));
        return offered;
    }
    const QString &text = speed.custom;
    double rate = 0;
    if (!parseDouble(text.trimmed(), rate) || !std::isfinite(rate))
        throw Error(clip, QStringLiteral("the custom speed \"%1\" is not a number").arg(text));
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

bool rewriteQuickTime(ClipRecord &clip, const Settings &settings, UserInterface &ui)
{
    const QString name = clip.newpath;

    // Everything that needs no file comes first, so a change that cannot be
    // made never touches the clip.
    QString aspect;
    if (!aspectArgument(settings.aspect, aspect)) {
        ui.warnuser(QStringLiteral("Error, custom aspect must be formatted correctly\nEg: 240:100"));
        return false;
    }
    if (clip.newTC.trimmed().isEmpty())
        throw Error(name, QStringLiteral("no new timecode was given"));
    MovieRewrite change;
    change.path = clip.newpath;
    change.speed = speedPlan(settings.speed, name);
    // One rate for the frame number, the drop-frame flag and the track: the
    // new speed when one is set, else the clip's own.
    change.start = startTimecode(changeFrameRate(settings.speed, clip.fps), clip.newTC, name);
    // "NA" is what the table shows for a clip without a reel name; it is no name to write.
    const bool noReel = clip.reelname.isEmpty() || clip.reelname == QLatin1String("NA");
    change.reel = noReel && clip.newReel == QLatin1String("NA") ? QString() : clip.newReel;
    change.patchlist = settings.patchlist;
    change.removeDeselected = settings.flagTracks == TrackFlagChoice::Remove;
    change.colour = colourChoices(settings);
    rewriteMovie(change, [&ui](const QString &m) { ui.warnuser(m); });
    return true;
}

EnabledTracks getEnabledTracks(const ClipRecord &entry, const QVector<bool> &patchlist)
{
    const auto *m = dynamic_cast<const Mediaparser *>(&entry);
    if (!m || !isKind(entry.ext, ClipKind::Movie))
        throw Error(entry.fullpath, QStringLiteral("not a QuickTime movie: it has no tracks to enable"));
    return getEnabledTracks(m->trackdict, patchlist);
}

} // namespace k64
