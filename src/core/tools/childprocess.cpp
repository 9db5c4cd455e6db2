/*
 * Runs outside programs in two ways. AsyncTool owns one QProcess, and its constructor wires the
 * process signals to the three optional callbacks. Standard output is passed on as it arrives,
 * while standard error is kept as a tail of at most kErrTail bytes. start clears that tail for
 * each run. runSync uses its own local QProcess with blocking waits: up to 10 seconds to start,
 * then timeoutMs to finish before the process is killed.
 */
#include "childprocess.h"

namespace k64 {

namespace {
// Bytes of standard error kept for errorTail.
constexpr int kErrTail = 4096;
}

AsyncTool::AsyncTool()
{
    QObject::connect(&m_proc, &QProcess::readyReadStandardOutput, [this] {
        // Output is read even when no callback is set, so it does not pile up in the buffer.
        const QByteArray chunk = m_proc.readAllStandardOutput();
        if (onOutput)
            onOutput(chunk);
    });
    QObject::connect(&m_proc, &QProcess::readyReadStandardError, [this] {
        m_errTail += m_proc.readAllStandardError();
        // Only the last kErrTail bytes survive, so a noisy tool cannot grow this without bound.
        if (m_errTail.size() > kErrTail)
            m_errTail = m_errTail.right(kErrTail);
    });
    QObject::connect(&m_proc, qOverload<int, QProcess::ExitStatus>(&QProcess::finished),
                     [this](int code, QProcess::ExitStatus status) {
                         // Output still buffered arrives before the end is handled.
                         const QByteArray rest = m_proc.readAllStandardOutput();
                         if (!rest.isEmpty() && onOutput)
                             onOutput(rest);
                         // Standard error is drained too, so errorTail is complete when onFinished
                         // runs.
                         m_errTail += m_proc.readAllStandardError();
                         if (m_errTail.size() > kErrTail)
                             m_errTail = m_errTail.right(kErrTail);
                         if (onFinished)
                             onFinished(code, status);
                     });
    QObject::connect(&m_proc, &QProcess::errorOccurred, [this](QProcess::ProcessError e) {
        // Only FailedToStart reaches a callback here. Other process errors are not reported
        // through this handler.
        if (e == QProcess::FailedToStart && onFailedToStart)
            onFailedToStart(Reason::translate("k64::Tools", "cannot start %1: %2").arg(m_program, m_proc.errorString()));
    });
}

AsyncTool::~AsyncTool()
{
    // Disconnected first so the lambdas, which capture this, cannot run while the object is being
    // destroyed by the kill below.
    QObject::disconnect(&m_proc, nullptr, nullptr, nullptr);
    if (m_proc.state() != QProcess::NotRunning) {
        m_proc.kill();
        // Waits up to 5 seconds for the killed process to end.
        m_proc.waitForFinished(5000);
    }
}

void AsyncTool::start(const QString &program, const QStringList &args)
{
    m_program = program;
    m_errTail.clear();
    // Keeps standard error out of the stream handed to onOutput.
    m_proc.setProcessChannelMode(QProcess::SeparateChannels);
    m_proc.start(program, args, QIODevice::ReadOnly);
}

SyncResult runSync(const QString &program, const QStringList &args, int timeoutMs)
{
    SyncResult r;
    QProcess p;
    p.start(program, args, QIODevice::ReadOnly);
    if (!p.waitForStarted(10000)) {
        r.error = Reason::translate("k64::Tools", "cannot start %1: %2").arg(program, p.errorString());
        return r;
    }
    r.started = true;
    if (!p.waitForFinished(timeoutMs)) {
        // Killed after the timeout, then given up to 5 seconds to end.
        p.kill();
        p.waitForFinished(5000);
        // The seconds in the message are truncated: a timeout of 1500 ms reads "1".
        r.error = Reason::translate("k64::Tools", "%1 did not finish within %2 seconds").arg(program, QString::number(timeoutMs / 1000));
        return r;
    }
    r.finished = true;
    // A crash reports −1 instead of the exit code.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

} // namespace k64
