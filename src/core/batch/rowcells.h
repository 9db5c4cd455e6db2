#pragma once
// The nine texts of a clip's table row: on the first line what the clip is, on
// the second what it will become.
#include "clips/cliprecord.h"
#include "prefs/settings.h"

#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>
#include <array>
#include <optional>

namespace k64 {

// Column titles of the clip table and the record field each column sorts by.
QStringList clipColumnTitles();
QStringList clipColumnFields();
// Default column widths by platform.
QVector<int> defaultColumnWidths(const QString &os);

// Fields that only some record kinds have.
struct ClipExtras {
    // Primaries, transfer and matrix codes ("x" when the movie has none);
    // empty for records without colour tags (WAV).
    std::optional<QStringList> colrlist;
    // The probe's track pairs (label, channels), for sorting.
    QVector<QPair<QString, int>> tracklist;
    // The two-line track summary of a QuickTime movie; empty for other kinds.
    std::optional<QString> trackSummary;
    bool hasWavlist = false;
};
ClipExtras clipExtras(const ClipRecord &rec, const QVector<bool> &patchlist, const QStringList &imagebased);

// What the table, the command line's report and the copy job's report show for
// what a clip holds: the start and reel read ("NA" for none) and the rate ("-1"
// when the reading found none, "" before it looked).
QString shownStart(const ClipInfo &info);
QString shownReel(const ClipInfo &info);
QString shownRate(const ClipRecord &rec);

using RowCells = std::array<QString, 9>;
// `justatt` and `imagebased` are the window's extension lists; `revertible`
// whether a revert can do anything for the clip (the Rev column), where known,
// else whether it holds a backup movie.
RowCells clipRowCells(const ClipRecord &rec, const Settings &settings, const QStringList &justatt,
                      const QStringList &imagebased, std::optional<bool> revertible = std::nullopt);

} // namespace k64
