/*
 * Builds the text the clip table shows: column titles, the field key of each column, default
 * column widths per system, and the nine cells of a clip's row. clipRowCells fills cells 0 to 8 in
 * the same order as clipColumnTitles and clipColumnFields, so the three lists must stay aligned.
 * Most cells hold two lines, the value the clip has now and the value the change will give it.
 * clipExtras gathers the colour, track and WAV-sibling details a row needs from the record's movie
 * and stream info and from the clip's folder. Words are looked up in the "k64::ClipTable"
 * translation context.
 */
#include "rowcells.h"

#include "clips/kinds.h"
#include "platform/os.h"
#include "clips/qtchange.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include "timecode/timecode.h"

namespace k64 {

// QT_TRANSLATE_NOOP only marks the titles for extraction; the translation itself happens in the
// loop, each time this is called.
QStringList clipColumnTitles()
{
    // In the window's language; English where no translation is loaded.
    static const char *const titles[] = {
        QT_TRANSLATE_NOOP("k64::ClipTable", "Filename"),      QT_TRANSLATE_NOOP("k64::ClipTable", "TC"),
        QT_TRANSLATE_NOOP("k64::ClipTable", "Duration"),      QT_TRANSLATE_NOOP("k64::ClipTable", "Fps"),
        QT_TRANSLATE_NOOP("k64::ClipTable", "Tracks"),        QT_TRANSLATE_NOOP("k64::ClipTable", "Rev"),
        QT_TRANSLATE_NOOP("k64::ClipTable", "Source Folder"), QT_TRANSLATE_NOOP("k64::ClipTable", "ColorSync"),
        QT_TRANSLATE_NOOP("k64::ClipTable", "Reelname")};
    QStringList out;
    for (const char *t : titles)
        out << QCoreApplication::translate("k64::ClipTable", t);
    return out;
}

// Nine keys, one per title and in the same order; a column added here needs a title, a width and a
// cell too.
QStringList clipColumnFields()
{
    return {"basename", "tc", "length", "fps", "tracklist", "hasbackup", "sourcefolder", "colrlist", "reelname"};
}

// Both lists have nine widths; the Windows one narrows TC, Duration, Fps, Tracks and ColorSync.
QVector<int> defaultColumnWidths(const QString &os)
{
    if (isWindowsName(os))
        return {330, 80, 80, 60, 60, 40, 120, 80, 280};
    return {330, 92, 92, 64, 64, 40, 120, 92, 280};
}

// A WAV clip gets empty extras, so its ColorSync cell reads "na". Other clips start from three "x"
// placeholders, replaced by the movie's own colour list when it has one. A track summary is tried
// only for movie kinds with a track dictionary; if reading it throws, the summary stays unset and
// the Tracks cell falls back to the later cases.
ClipExtras clipExtras(const ClipRecord &rec, const QVector<bool> &patchlist, const QStringList &imagebased)
{
    ClipExtras x;
    if (rec.isWave())
        return x;
    const QStringList none{QStringLiteral("x"), QStringLiteral("x"), QStringLiteral("x")};
    x.colrlist = none;
    if (rec.info.movie)
        x.colrlist = rec.info.movie->colrlist.value_or(none);
    if (rec.info.streams)
        x.tracklist = rec.info.streams->tracklist;
    if (rec.info.movie && !rec.info.movie->trackdict.isEmpty() && isKind(rec.ext, ClipKind::Movie)) {
        try {
            x.trackSummary = getEnabledTracks(rec.fullpath, rec.info, patchlist).str();
        } catch (const std::exception &) {
        }
    }
    if (imagebased.contains(rec.ext)) {
        const QDir folder = QFileInfo(rec.fullpath).absoluteDir();
        // Any .wav file in the clip's folder counts, whether or not it belongs to this clip.
        x.hasWavlist = !folder.entryList({QStringLiteral("*.wav")}, QDir::Files).isEmpty();
    }
    return x;
}

namespace {

// A missing, empty or "0" rate becomes "25", so timecode arithmetic always has a rate to use.
QString rateOr25(const std::optional<QString> &fps)
{
    return !fps || fps->isEmpty() || *fps == QLatin1String("0") ? QStringLiteral("25") : *fps;
}

// Shown for missing values and, unlike cellWord, never translated.
const QString kNone = QStringLiteral("NA");

// A word of a table cell in the window's language; English where no
// translation is loaded. The command line shows none of these.
QString cellWord(const char *text) { return QCoreApplication::translate("k64::ClipTable", text); }

} // namespace

QString shownStart(const ClipInfo &info) { return info.startLabel().value_or(kNone); }

QString shownReel(const ClipInfo &info) { return info.reel.value_or(kNone); }

// "-1" once the rate was sought and not found; empty while it has not been sought yet.
QString shownRate(const ClipRecord &rec)
{
    if (rec.info.rate)
        return *rec.info.rate;
    return rec.info.rateSought ? QStringLiteral("-1") : QString();
}

RowCells clipRowCells(const ClipRecord &rec, const Settings &settings, const QStringList &justatt,
                      const QStringList &imagebased, std::optional<bool> revertible)
{
    RowCells cells;
    const bool attOnly = justatt.contains(rec.ext);
    const ClipExtras extras = clipExtras(rec, settings.patchlist, imagebased);

    // Filename
    if (!rec.failure.isEmpty())
        cells[0] = rec.basename + QStringLiteral("\n ") + cellWord(QT_TRANSLATE_NOOP("k64::ClipTable", "failed: %1")).arg(rec.failure);
    else if (attOnly)
        cells[0] = rec.basename + QStringLiteral("\n ") + cellWord(QT_TRANSLATE_NOOP("k64::ClipTable", "Change not possible"));
    else
        cells[0] = rec.basename + QStringLiteral("\n ") + cellWord(QT_TRANSLATE_NOOP("k64::ClipTable", "will be: %1")).arg(rec.request.newname);

    // TC
    QString first;
    // The first line follows the timecode source chosen in the settings; the second line is the
    // requested start.
    if (settings.source == TimecodeSource::SourceTc) {
        first = shownStart(rec.info);
    } else if (settings.source == TimecodeSource::CreationTime) {
        first = rec.creationtime.value_or(kNone);
    } else if (settings.source == TimecodeSource::Ltc) {
        // The LTC start, and the clip's own timecode beside it where they differ.
        if (!rec.processed)
            first = cellWord(QT_TRANSLATE_NOOP("k64::ClipTable", "Analyzing"));
        else if (!rec.ltc)
            first = cellWord(QT_TRANSLATE_NOOP("k64::ClipTable", "LTC not read"));
        else if (!rec.ltc->found())
            first = cellWord(QT_TRANSLATE_NOOP("k64::ClipTable", "no LTC"));
        else
            first = rec.ltc->start->toString() +
                    (rec.info.hasStart() && shownStart(rec.info) != rec.ltc->start->toString() ? cellWord(QT_TRANSLATE_NOOP("k64::ClipTable", " (own %1)")).arg(shownStart(rec.info))
                                                                                : QString());
    } else if (rec.processed) {
        try {
            const QString rate = rateOr25(rec.info.rate);
            const Timecode mod = Timecode::fromLabel(rate, rec.modtime.value_or(kNone));
            const Timecode len = Timecode::fromSeconds(rate, rec.info.length.value_or(0));
            first = (mod - len).toString();
        } catch (const std::exception &) {
            first = QStringLiteral("???");
        }
    } else {
        first = cellWord(QT_TRANSLATE_NOOP("k64::ClipTable", "Analyzing"));
    }
    // Attribute-only clips get no second line, since they will not be changed.
    cells[1] = first + QLatin1Char('\n') + (attOnly ? QString() : rec.request.startLabel());

    // Duration
    cells[2] = QStringLiteral("???");
    if (rec.range.size() >= 2) {
        try {
            cells[2] = Timecode::fromSeconds(rateOr25(rec.info.rate), rec.range[1] - rec.range[0]).toString() + QLatin1Char('\n');
        } catch (const std::exception &) {
        }
    }

    // Fps
    const QString rate = shownRate(rec);
    cells[3] = rate + QLatin1Char('\n');
    // The second line appears only when a speed change is allowed; with Same it repeats the
    // current rate.
    if (rec.speedchangeallowed) {
        switch (settings.speed.choice) {
        case SpeedChoice::Custom:
            cells[3] += settings.speed.custom;
            break;
        case SpeedChoice::Offered:
            cells[3] += settings.speed.rate;
            break;
        case SpeedChoice::Same:
            cells[3] += rate;
            break;
        }
    }

    // Tracks
    if (extras.trackSummary)
        cells[4] = *extras.trackSummary;
    else if (isKind(rec.ext, ClipKind::Wav))
        cells[4] = QStringLiteral("A TC");
    else if (attOnly)
        cells[4] = cellWord(QT_TRANSLATE_NOOP("k64::ClipTable", "unknown")) + QLatin1Char('\n');
    else if (imagebased.contains(rec.ext))
        cells[4] = QStringLiteral("V ") + (extras.hasWavlist ? QStringLiteral("A") : QString()) + QStringLiteral(" TC");
    else if (isKind(rec.ext, ClipKind::Mxf))
        cells[4] = cellWord(QT_TRANSLATE_NOOP("k64::ClipTable", "fixed")) + QLatin1Char('\n');
    else
        cells[4] = cellWord(QT_TRANSLATE_NOOP("k64::ClipTable", "unknown")) + QLatin1Char('\n');

    // Rev
    cells[5] = revertible.value_or(rec.info.backup.has_value()) ? cellWord(QT_TRANSLATE_NOOP("k64::ClipTable", "Yep")) + QLatin1Char('\n')
                                                              : cellWord(QT_TRANSLATE_NOOP("k64::ClipTable", "No")) + QLatin1Char('\n');

    // Source Folder
    cells[6] = rec.sourcefolder + QLatin1Char('\n');

    // ColorSync
    if (!extras.colrlist) {
        cells[7] = cellWord(QT_TRANSLATE_NOOP("k64::ClipTable", "na"));
    } else {
        const QStringList &colr = *extras.colrlist;
        const QString now = colr.join(QStringLiteral(", "));
        QString then = now;
        // A target is worked out only when there are exactly three values and none of them
        // contains the "x" placeholder. Each set colour setting replaces its slot, and an unset
        // one keeps the current value: with "1, 1, 1" and only the second setting at 2, the cell
        // shows "1, 2, 1".
        if (!now.contains(QLatin1Char('x')) && colr.size() == 3) {
            QStringList target;
            for (int i = 0; i < 3; ++i)
                target << settings.colour[size_t(i)].value_or(colr[i]);
            then = target.join(QStringLiteral(", "));
        }
        cells[7] = now + QLatin1Char('\n') + then;
    }

    // Reelname
    // A clip that cannot take a reel name is promised none; one whose format
    // holds a reel name that is never changed says so.
    const KindInfo *kind = kindOf(rec.ext);
    QString newReel;
    // A fixed reel wins over everything else, attribute-only clips included; a clip that takes no
    // reel gets an empty second line.
    if (kind && kind->reelFixed)
        newReel = cellWord(QT_TRANSLATE_NOOP("k64::ClipTable", "Change not possible"));
    else if (!attOnly && rec.takesReel())
        newReel = rec.request.reelText();
    cells[8] = shownReel(rec.info) + QLatin1Char('\n') + newReel;
    return cells;
}

} // namespace k64
