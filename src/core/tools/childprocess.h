#pragma once
// Outside programs run as child processes with an argument list, never through
// a shell. The asynchronous form reports through callbacks on the event loop;
// the synchronous form waits a bounded time.
#include "common/reason.h"

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <functional>

namespace k64 {

class AsyncTool {
public:
    AsyncTool();
    // A process still running is killed: nothing outlives its owner.
    ~AsyncTool();
    AsyncTool(const AsyncTool &) = delete;
    AsyncTool &operator=(const AsyncTool &) = delete;

    // Standard output as it arrives.
    std::function<void(const QByteArray &chunk)> onOutput;
    // The process ended (normally or by a crash).
    std::function<void(int exitCode, QProcess::ExitStatus status)> onFinished;
    // The program could not be started at all; `reason` says why.
    std::function<void(const Reason &reason)> onFailedToStart;

    void start(const QString &program, const QStringList &args);
    bool running() const { return m_proc.state() != QProcess::NotRunning; }
    // The last few kilobytes of standard error, for a failure message.
    QString errorTail() const { return QString::fromUtf8(m_errTail).trimmed(); }
    const QString &program() const { return m_program; }

private:
    QProcess m_proc;
    QByteArray m_errTail;
    QString m_program;
};

struct SyncResult {
    bool started = false;
    bool finished = false; // false: it ran past the time limit and was killed
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
    Reason error; // why it did not start or finish
};

// Runs `program` with `args` and waits at most `timeoutMs`.
SyncResult runSync(const QString &program, const QStringList &args, int timeoutMs);

} // namespace k64
