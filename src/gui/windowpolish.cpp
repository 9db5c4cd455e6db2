#include "windowpolish.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QMenuBar>
#include <QStatusBar>
#include <QTableWidget>

namespace k64 {

QSize minimumWindowSize(const Ui_MainWindow &ui, int tableOffset)
{
    // The groups of the form have fixed places; the table below them takes
    // the rest and keeps its header and three rows.
    int right = 0;
    for (QGroupBox *g : ui.centralwidget->findChildren<QGroupBox *>(QString(), Qt::FindDirectChildrenOnly))
        right = std::max(right, g->geometry().right() + 1);
    const QTableWidget *t = ui.tableWidget;
    const int rows = 3 * t->verticalHeader()->defaultSectionSize();
    const int table = t->horizontalHeader()->height() + rows + 2 * t->frameWidth();
    // The table is as wide as the window less 41 pixels, its left edge at the
    // groups' left edge. Its height follows the window by a fixed rule, which
    // the bars of some systems exceed by a few pixels: the rows must fit both.
    const int bars = ui.menubar->sizeHint().height() + ui.statusbar->sizeHint().height();
    const int byBars = bars + t->geometry().top() + table + 4;
    return {right + 21, std::max(tableOffset + table, byBars)};
}

int displayOrderBy(const Batch &batch, const QString &requested, TimecodeSource source)
{
    const QString field = Batch::sortField(requested, source);
    bool up = true, down = true;
    for (int r = 1; r < batch.sortedlist.size(); ++r) {
        const auto c = SortValue::compare(Batch::fieldValue(batch.atRow(r - 1), field),
                                          Batch::fieldValue(batch.atRow(r), field));
        if (!c)
            return 0;
        up = up && *c <= 0;
        down = down && *c >= 0;
    }
    if (batch.sortedlist.isEmpty())
        return 0;
    return up ? 1 : down ? -1 : 0;
}

} // namespace k64
