#pragma once
// The person at a window driven offscreen: every warning the window shows and
// every question it asks is recorded, and the questions get the answer the
// test has set.
#include "mywindow.h"

#include <QStringList>
#include <memory>

namespace k64::test {

class WindowUser {
public:
    // A window that turns to this user; it must not outlive it.
    std::unique_ptr<Mywindow> makeWindow();
    // Forgets what was seen and answers Yes again, as each test function starts.
    void reset();

    QStringList warnings; // "kind: text"
    QStringList questions;
    bool answer = true;
};

// Every clip loaded into the window (at least one) has been analysed or has failed.
bool allAnalysed(Mywindow &w);

} // namespace k64::test
