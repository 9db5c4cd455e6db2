#pragma once
// Small rules of the window that keep it usable: the smallest size at which
// the fixed form stays whole, and which way the display is sorted.
#include "batch/batch.h"
#include "mainwin.h"

#include <QRect>
#include <QSize>

namespace k64 {

// The smallest window in which the Change! group is whole, the options can be
// scrolled to and the table keeps its header and three rows.
QSize minimumWindowSize(const Ui_MainWindow &ui);

// Where a window of `wanted` goes on a screen whose free area is `available`:
// as large as wanted but no larger than the area (nor smaller than `minimum`),
// moved so that as much as fits is inside it, its title bar first.
QRect placeInside(const QRect &wanted, const QRect &available, const QSize &minimum);

// Which way the display is in the order of a record field: 1 ascending, -1
// descending, 0 neither (the values cannot be ordered, or rows moved since).
int displayOrderBy(const Batch &batch, const QString &field, TimecodeSource source);

} // namespace k64
