#pragma once
// One run of robocopy for one clip and one output folder, where the system is
// Windows (elsewhere the job copies by itself). It follows the program's
// progress and decides from its exit status whether the copy ended well. That
// is not yet proof that the copy is right; the copy job verifies it afterwards.
#include "tools/childprocess.h"

#include <QProcess>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace k64 {

// The program and its argument lists for one copy.
struct CopyCommand {
    QString cmd;
    QStringList args;
    // The list of the one second attempt.
    QStringList fallbackargs;
};

// `sourceFile` and `targetFile` are absolute; for an image sequence they are
// its first frames, and the whole folder is copied into the target's folder.
CopyCommand copyCommand(bool sequence, const QString &sourceFile, const QString &targetFile);

// The percentage in a piece of the program's output, if it holds one.
std::optional<double> progressFigure(const QString &text);

// Whether an exit status counts as a copy that ended well: robocopy below 8,
// the range in which it reports no failure; any other program 0.
bool copySucceeded(const QString &cmd, int exitCode, QProcess::ExitStatus status);

class Copyworker {
public:
    // Starts the first attempt at once; `ended` is called (from the event
    // loop) when the copy has ended well or for good badly.
    Copyworker(const CopyCommand &command, std::function<void()> ended);
    Copyworker(const Copyworker &) = delete;
    Copyworker &operator=(const Copyworker &) = delete;

    QString cmd;
    QStringList fallbackargs;
    // -1 until the program has reported a figure.
    double percentageDone = -1;
    // The last attempt ended with a status that counts as done.
    bool copydone = false;
    // Every attempt allowed has ended badly; `failure` says why, in the
    // program's own words where it gave any.
    bool failed = false;
    Reason failure;
    bool finished() const { return copydone || failed; }

    void docopy(const QStringList &args);
    void readStdOutput(const QByteArray &chunk);
    void renderdone(int exitCode, QProcess::ExitStatus status);

private:
    void fail(const Reason &why);
    Reason programMessage(int exitCode, QProcess::ExitStatus status) const;

    std::function<void()> m_ended;
    // One child process per attempt; kept until the worker goes, since an
    // attempt ends inside its own notification.
    std::vector<std::unique_ptr<AsyncTool>> m_runs;
    QByteArray m_outTail;
};

} // namespace k64
