/*
 * Installs a FileTransaction step hook that records each step name and throws SimulatedCrash at
 * step crashAt, counted from 0; destruction clears the hook.
 */
#include "crashpoints.h"

#include "io/safewrite.h"

namespace k64::test {

StepRecorder::StepRecorder(int crashAt) : m_crashAt(crashAt)
{
    FileTransaction::stepHook = [this](const QString &step) {
        m_steps << step;
        if (m_crashAt >= 0 && m_steps.size() - 1 == m_crashAt)
            throw SimulatedCrash{step};
    };
}

StepRecorder::~StepRecorder() { FileTransaction::stepHook = nullptr; }

} // namespace k64::test
