#include "jobreport.h"

namespace k64 {

namespace {

QString clips(int n) { return n == 1 ? QStringLiteral("1 clip") : QString::number(n) + QStringLiteral(" clips"); }

// A count and, on the lines below it, one line per clip.
void listed(QStringList &out, const QString &label, const QStringList &items)
{
    if (items.isEmpty())
        return;
    out << label + QStringLiteral(": ") + clips(int(items.size()));
    for (const QString &i : items)
        out << QStringLiteral("   ") + i;
}

} // namespace

QString JobReport::text() const
{
    QStringList lines;
    if (changed > 0)
        lines << QStringLiteral("Changed: ") + clips(changed);
    if (renamed > 0)
        lines << QStringLiteral("Renamed: ") + clips(renamed);
    if (reverted > 0)
        lines << QStringLiteral("Reverted: ") + clips(reverted);
    if (namesBack > 0)
        lines << QStringLiteral("Renamed back: ") + clips(namesBack);
    if (nothingToRevert > 0)
        lines << QStringLiteral("Nothing to revert: ") + clips(nothingToRevert);
    listed(lines, QStringLiteral("Skipped, this kind cannot be changed"), unchangeable);
    listed(lines, QStringLiteral("Reel name not written, the format cannot take one"), noReel);
    listed(lines, QStringLiteral("Skipped"), skipped);
    listed(lines, QStringLiteral("Failed"), failed);
    listed(lines, QStringLiteral("Could not be reverted"), notReverted);
    if (cancelled)
        lines << QStringLiteral("Stopped by Cancel: ") + clips(untouched) + QStringLiteral(" not touched");
    else if (untouched > 0)
        lines << QStringLiteral("Not touched after the failure: ") + clips(untouched);
    if (lines.isEmpty())
        lines << QStringLiteral("Nothing was changed.");
    const QString first = cancelled ? QStringLiteral("Cancelled after %1 of %2 clips.").arg(total - untouched).arg(total)
                                    : headline;
    QString t = first + QStringLiteral("\n\n") + lines.join(QLatin1Char('\n'));
    return t + tail;
}

} // namespace k64
