/*
 * Builds the robocopy command for one clip and runs it as a child process, with at most one
 * fallback attempt. Each attempt resets the worker's state, feeds output chunks to the progress
 * parser and ends in renderdone or fail, which call the `ended` callback once. When every attempt
 * ends badly, the failure reason holds the program's last few error lines.
 */
#include "copyworker.h"

#include "common/numfmt.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace k64 {

namespace {

// Bytes of standard output kept for the failure message: only the newest 8192.
constexpr int kTail = 8192;

QString native(const QString &path)
{
    QString p = path;
    p.replace(QLatin1Char('/'), QLatin1Char('\\'));
    return p;
}

} // namespace

CopyCommand copyCommand(bool sequence, const QString &sourceFile, const QString &targetFile)
{
    const QFileInfo src(sourceFile);
    const QFileInfo tgt(targetFile);
    // robocopy takes options only as "/X"; absolute folders and a bare file
    // name never read as one.
    const QString from = native(src.absolutePath());
    const QString to = native(tgt.absolutePath());
    // Options shared by both attempts, whether the clip is a sequence or a single file.
    const QStringList tail = {QStringLiteral("/W:5"), QStringLiteral("/COPY:DT"), QStringLiteral("/DCOPY:T")};
    CopyCommand c;
    c.cmd = QStringLiteral("robocopy");
    // A sequence copies its whole folder, so the fallback repeats the first list unchanged.
    if (sequence) {
        c.args = QStringList{from, to, QStringLiteral("/R:5")} + tail;
        c.fallbackargs = c.args;
    } else {
        // A single file: the first attempt adds /J and /R:2, and the fallback drops /J and uses
        // /R:5.
        c.args = QStringList{QStringLiteral("/J"), from, to, src.fileName(), QStringLiteral("/R:2")} + tail;
        c.fallbackargs = QStringList{from, to, src.fileName(), QStringLiteral("/R:5")} + tail;
    }
    return c;
}

std::optional<double> progressFigure(const QString &text)
{
    const int at = text.indexOf(QLatin1Char('%'));
    // The '%' must come within the first eight characters; for "  42.5%" it sits at index 6,
    // giving 42.5.
    if (at < 0 || at >= 8)
        return std::nullopt;
    double v = 0;
    // The negated test `!(v >= 0)` also rejects NaN.
    if (!parseDouble(text.left(at).trimmed(), v) || !(v >= 0) || v > 100)
        return std::nullopt;
    return v;
}

bool copySucceeded(const QString &cmd, int exitCode, QProcess::ExitStatus status)
{
    if (status != QProcess::NormalExit)
        return false;
    if (cmd == QLatin1String("robocopy"))
        return exitCode >= 0 && exitCode < 8;
    return exitCode == 0;
}

Copyworker::Copyworker(const CopyCommand &command, std::function<void()> ended)
    : cmd(command.cmd), fallbackargs(command.fallbackargs), m_ended(std::move(ended))
{
    docopy(command.args);
}

void Copyworker::docopy(const QStringList &args)
{
    // Cleared for each attempt, so the fallback starts from an empty progress figure and tail.
    percentageDone = -1;
    copydone = false;
    m_outTail.clear();
    auto run = std::make_unique<AsyncTool>();
    run->onOutput = [this](const QByteArray &chunk) { readStdOutput(chunk); };
    run->onFinished = [this](int code, QProcess::ExitStatus status) { renderdone(code, status); };
    run->onFailedToStart = [this](const Reason &why) { fail(why); };
    AsyncTool &started = *run;
    // Pushed before starting, so that m_runs.size() already counts this attempt when its callbacks
    // run.
    m_runs.push_back(std::move(run));
    started.start(cmd, args);
}

void Copyworker::readStdOutput(const QByteArray &chunk)
{
    m_outTail += chunk;
    if (m_outTail.size() > kTail)
        m_outTail = m_outTail.right(kTail);
    // Parsed from this chunk alone.
    if (const auto p = progressFigure(QString::fromUtf8(chunk)))
        percentageDone = *p;
}

void Copyworker::renderdone(int exitCode, QProcess::ExitStatus status)
{
    // Once the worker is done or failed, later notifications are ignored, so `m_ended` runs only
    // once.
    if (failed || copydone)
        return;
    if (copySucceeded(cmd, exitCode, status)) {
        copydone = true;
        percentageDone = 100;
        if (m_ended)
            m_ended();
        return;
    }
    // One second attempt at most, and only where the program has one.
    if (m_runs.size() == 1 && !fallbackargs.isEmpty()) {
        docopy(fallbackargs);
        return;
    }
    fail(programMessage(exitCode, status));
}

void Copyworker::fail(const Reason &why)
{
    if (failed || copydone)
        return;
    failed = true;
    failure = why;
    if (m_ended)
        m_ended();
}

Reason Copyworker::programMessage(int exitCode, QProcess::ExitStatus status) const
{
    const Reason ending = status == QProcess::NormalExit
                              ? Reason::translate("k64::CopyJob", "%1 ended with exit status %2").arg(cmd, QString::number(exitCode))
                              : Reason::translate("k64::CopyJob", "%1 stopped abnormally").arg(cmd);
    // The program's own words: on standard error, or robocopy's lines holding
    // "ERROR" in its output.
    QStringList said;
    // Standard error of the latest attempt only.
    const QString err = m_runs.empty() ? QString() : m_runs.back()->errorTail();
    for (const QString &line : err.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        said << line.trimmed();
    if (said.isEmpty())
        for (const QString &line : QString::fromUtf8(m_outTail).split(QRegularExpression(QStringLiteral("[\r\n]")), Qt::SkipEmptyParts))
            if (line.contains(QLatin1String("ERROR"), Qt::CaseSensitive))
                said << line.trimmed();
    // Keeps the last four lines.
    while (said.size() > 4)
        said.removeFirst();
    // Joined as "lines (ending)", or just the ending when the program said nothing.
    return said.isEmpty() ? ending : Reason(said.join(QLatin1Char('\n')) + QStringLiteral(" (")) + ending + Reason(QStringLiteral(")"));
}

} // namespace k64
