#pragma once
// Small rules of the window that keep it usable: the smallest size at which
// the fixed form stays whole, and which way the display is sorted.
#include "batch/batch.h"
#include "mainwin.h"

#include <QSize>

namespace k64 {

// The smallest window in which every control of the form is visible and the
// table keeps a few rows. `tableOffset` is the height the window gives to
// everything but the table (the form, menu and status bars).
QSize minimumWindowSize(const Ui_MainWindow &ui, int tableOffset);

// Which way the display is in the order of a record field: 1 ascending, -1
// descending, 0 neither (the values cannot be ordered, or rows moved since).
int displayOrderBy(const Batch &batch, const QString &field, TimecodeSource source);

} // namespace k64
