#pragma once
// What a job over the batch did, said at its end: clips changed, renamed,
// skipped and failed ("Do It"), reverted and not reverted ("Revert").
#include <QString>
#include <QStringList>

namespace k64 {

struct JobReport {
    // The first line: "Do It finished.", "Revert finished."; a cancelled job
    // says instead how far it came.
    QString headline;
    int total = 0;            // clips the job was started with

    int changed = 0;
    int renamed = 0;
    QStringList unchangeable; // clips of kinds that are never changed
    QStringList noReel;       // changed clips whose format cannot take the new reel name
    QStringList skipped;      // "name: why" for clips left as they were
    QStringList failed;       // "name: reason"

    int reverted = 0;
    int namesBack = 0;
    int nothingToRevert = 0;
    QStringList notReverted;  // "name: why"

    int untouched = 0;        // clips not reached (after a failure or a cancel)
    bool cancelled = false;
    // Lines added after the details (reminders).
    QString tail;

    QString text() const;
};

} // namespace k64
