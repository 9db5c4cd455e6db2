/*
 * Builds the closing text of a job from a JobReport. The result is a headline, a blank line, one
 * line per nonzero count, a count line followed by indented items for each non-empty list, and a
 * closing line about untouched clips; the tail is added at the end. When the report holds nothing
 * at all, a single "Nothing was changed." line stands in for the details.
 */
#include "jobreport.h"

#include <QCoreApplication>

namespace k64 {

namespace {

// The words go through the window's translation when one is loaded; the
// command line loads none, so what scripts read stays as it is.
QString clips(int n)
{
    // The singular has its own source string so a translation can give it its own form; for
    // example, clips(3) gives "3 clips".
    return n == 1 ? QCoreApplication::translate("k64::JobReport", "1 clip")
                  : QCoreApplication::translate("k64::JobReport", "%1 clips").arg(n);
}

// A count and, on the lines below it, one line per clip.
void listed(QStringList &out, const QString &label, const QStringList &items)
{
    // An empty list gives neither its label nor its count line.
    if (items.isEmpty())
        return;
    // With the label "Failed" and two items, this gives "Failed: 2 clips" followed by each item,
    // indented by three spaces.
    out << label + QStringLiteral(": ") + clips(int(items.size()));
    for (const QString &i : items)
        out << QStringLiteral("   ") + i;
}

} // namespace

QString JobReport::text() const
{
    QStringList lines;
    if (changed > 0)
        lines << QCoreApplication::translate("k64::JobReport", "Changed: %1").arg(clips(changed));
    if (renamed > 0)
        lines << QCoreApplication::translate("k64::JobReport", "Renamed: %1").arg(clips(renamed));
    if (reverted > 0)
        lines << QCoreApplication::translate("k64::JobReport", "Reverted: %1").arg(clips(reverted));
    if (namesBack > 0)
        lines << QCoreApplication::translate("k64::JobReport", "Renamed back: %1").arg(clips(namesBack));
    if (nothingToRevert > 0)
        lines << QCoreApplication::translate("k64::JobReport", "Nothing to revert: %1").arg(clips(nothingToRevert));
    listed(lines, QCoreApplication::translate("k64::JobReport", "Skipped, this kind cannot be changed"), unchangeable);
    listed(lines, QCoreApplication::translate("k64::JobReport", "Reel name not written, the format cannot take one"), noReel);
    listed(lines, QCoreApplication::translate("k64::JobReport", "Skipped"), skipped);
    listed(lines, QCoreApplication::translate("k64::JobReport", "Failed"), failed);
    listed(lines, QCoreApplication::translate("k64::JobReport", "Could not be reverted"), notReverted);
    // A cancel takes precedence over a failure, and the cancel line is written even when untouched
    // is zero.
    if (cancelled)
        lines << QCoreApplication::translate("k64::JobReport", "Stopped by Cancel: %1 not touched").arg(clips(untouched));
    else if (untouched > 0)
        lines << QCoreApplication::translate("k64::JobReport", "Not touched after the failure: %1").arg(clips(untouched));
    // This applies only when every count is zero, every list is empty and the job was not
    // cancelled.
    if (lines.isEmpty())
        lines << QCoreApplication::translate("k64::JobReport", "Nothing was changed.");
    // A cancelled job replaces the headline with its progress; for example, total 10 and untouched
    // 4 give "Cancelled after 6 of 10 clips."
    const QString first = cancelled ? QCoreApplication::translate("k64::JobReport", "Cancelled after %1 of %2 clips.").arg(total - untouched).arg(total)
                                    : headline;
    QString t = first + QStringLiteral("\n\n") + lines.join(QLatin1Char('\n'));
    // The tail is joined with no separator, so any blank line before it has to be part of tail
    // itself.
    return t + tail;
}

} // namespace k64
