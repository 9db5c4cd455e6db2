#pragma once
// Failure injection for in-place writes: makes the process "die" right after
// one chosen write or sync step of FileTransaction::commit, so a test can look
// at the file exactly as a crash there would leave it.
#include <QString>
#include <QStringList>
#include <functional>

namespace k64::test {

// Thrown by the hook. Deliberately not a std::exception, so no handler in the
// code under test that turns failures into messages can swallow it.
struct SimulatedCrash {
    QString step;
};

// Installs a step hook for its lifetime: with `crashAt` >= 0 it throws
// SimulatedCrash at that step (counted from 0 over every commit of the
// lifetime), and it always records the names of the steps passed.
class StepRecorder {
public:
    explicit StepRecorder(int crashAt = -1);
    ~StepRecorder();
    StepRecorder(const StepRecorder &) = delete;
    StepRecorder &operator=(const StepRecorder &) = delete;
    const QStringList &steps() const { return m_steps; }

private:
    QStringList m_steps;
    int m_crashAt;
};

} // namespace k64::test
