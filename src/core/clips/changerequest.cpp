#include "changerequest.h"

namespace k64 {

QString ChangeRequest::startLabel() const
{
    if (startText)
        return *startText;
    return start ? start->toString() : QString();
}

void ChangeRequest::setReel(const QString &text)
{
    if (text.isEmpty())
        reel.reset();
    else
        reel = text;
}

void ChangeRequest::setStartLabel(const QString &rate, const QString &label)
{
    clearStart();
    try {
        Timecode tc = Timecode::fromLabel(rate, label);
        if (tc.toString() == label) {
            start = tc;
            return;
        }
    } catch (const TimecodeError &) {
        // Not a timecode at this rate: the formats say so when it is written.
    }
    startText = label;
}

void ChangeRequest::clearStart()
{
    start.reset();
    startText.reset();
    keepStart = false;
}

} // namespace k64
