#pragma once
// The one way the core reaches the user. The window implements it with message
// boxes and a status line, the command line with standard error, and tests with
// scripted answers.
#include "prefs/prefs.h"
#include "platform/os.h"
#include "ui/progress.h"

#include <QString>
#include <QStringList>

namespace k64 {

class UserInterface {
public:
    virtual ~UserInterface() = default;

    virtual Prefs &prefs() = 0;
    virtual const Prefs &prefs() const = 0;
    // Replaces the status line.
    virtual void info(const QString &text) = 0;
    // A message with one OK button, titled `kind`.
    virtual void warnuser(const QString &text, const QString &kind = QStringLiteral("Warning")) = 0;
    // A Yes/No question; true only for Yes.
    virtual bool askuser(const QString &msg, const QString &kind) = 0;
    // Regenerates every clip's targets and shows the batch again.
    virtual void displayClips() = 0;

    // True when exiftool answered at start-up (never in command-line mode).
    virtual bool exiftoolpresent() const { return false; }
    // The platform name that the OS-dependent rules test.
    virtual QString osName() const { return prefs().os(); }
    // Progress of a job over the batch; the default shows nothing and never stops.
    virtual JobProgress &progress()
    {
        static JobProgress none;
        return none;
    }
};

} // namespace k64
