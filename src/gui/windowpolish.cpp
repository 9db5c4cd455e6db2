/*
 * Computes geometry and sort state for the main window: a minimum size from the size hints of the
 * form's widgets, a placement that keeps a window inside a screen area, and whether the displayed
 * rows follow one field's order. Each function only reads its inputs.
 */
#include "windowpolish.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLayout>
#include <QMenuBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTableWidget>

namespace k64 {

QSize minimumWindowSize(const Ui_MainWindow &ui)
{
    const QLayout *outer = ui.centralwidget->layout();
    const QMargins m = outer->contentsMargins();
    const QTableWidget *t = ui.tableWidget;
    // Header, three rows of default height, the frame on both sides and room for the horizontal
    // scroll bar.
    const int table = t->horizontalHeader()->sizeHint().height() + 3 * t->verticalHeader()->defaultSectionSize() +
                      2 * t->frameWidth() + t->horizontalScrollBar()->sizeHint().height();
    const QSize change = ui.groupBox_4->minimumSizeHint();
    const QSize form = ui.formwidget->minimumSizeHint();
    // The options scroll sideways, so a few of their columns are enough.
    const int width = m.left() + m.right() + change.width() + outer->spacing() + 360;
    // The upper part is as tall as the taller of the group and the form plus its scroll bar.
    const int upper = std::max(change.height(), form.height() + ui.scrollArea_form->horizontalScrollBar()->sizeHint().height());
    const int bars = ui.menubar->sizeHint().height() + ui.statusbar->sizeHint().height();
    const int height = bars + m.top() + m.bottom() + upper + outer->spacing() + table;
    return {width, height};
}

QRect placeInside(const QRect &wanted, const QRect &available, const QSize &minimum)
{
    if (!available.isValid())
        return wanted;
    // Room for a title bar the window system adds above the window.
    const int titleBar = 32;
    // The height leaves room for the title bar: a 1080-pixel area allows at most 1048. The minimum
    // applies afterwards and wins even where it does not fit.
    QSize size(std::min(wanted.width(), available.width()), std::min(wanted.height(), available.height() - titleBar));
    size = size.expandedTo(minimum);
    QPoint at = wanted.topLeft();
    // The upper bound is kept at least the lower one, as std::clamp needs; a window wider than the
    // area is pinned to its left edge.
    at.setX(std::clamp(at.x(), available.left(), std::max(available.left(), available.right() + 1 - size.width())));
    at.setY(std::clamp(at.y(), available.top() + titleBar,
                       std::max(available.top() + titleBar, available.bottom() + 1 - size.height())));
    return {at, size};
}

int displayOrderBy(const Batch &batch, const QString &requested, TimecodeSource source)
{
    const QString field = Batch::sortField(requested, source);
    bool up = true, down = true;
    for (int r = 1; r < batch.sortedlist.size(); ++r) {
        const auto c = SortValue::compare(Batch::fieldValue(batch.atRow(r - 1), field),
                                          Batch::fieldValue(batch.atRow(r), field));
        // A single pair that cannot be compared makes the whole answer 0.
        if (!c)
            return 0;
        // Equal neighbours keep both directions open, so all-equal rows or a single row give 1.
        up = up && *c <= 0;
        down = down && *c >= 0;
    }
    if (batch.sortedlist.isEmpty())
        return 0;
    return up ? 1 : down ? -1 : 0;
}

} // namespace k64
