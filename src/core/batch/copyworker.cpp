/*
 * Builds and runs the external copy of one clip. copyCommand chooses robocopy on Windows and rsync
 * elsewhere. Copyworker starts the program through an AsyncTool as soon as it is made, reads the
 * percentage from its output with progressFigure and judges its end with copySucceeded. A failed
 * first run is retried once with the fallback arguments where there are any. After success or
 * failure the ended callback is called once, and programMessage builds the failure text from the
 * program's own error lines.
 */
#include "copyworker.h"

#include "common/numfmt.h"
#include "platform/os.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace k64 {

namespace {

// At most this many bytes of the latest output are kept for the failure message; older bytes are
// dropped from the front.
constexpr int kTail = 8192;

QString native(const QString &path, bool windows)
{
    if (!windows)
        return path;
    QString p = path;
    p.replace(QLatin1Char('/'), QLatin1Char('\\'));
    return p;
}

} // namespace

CopyCommand copyCommand(const QString &os, bool sequence, const QString &sourceFile, const QString &targetFile)
{
    const QFileInfo src(sourceFile);
    const QFileInfo tgt(targetFile);
    CopyCommand c;
    if (isWindowsName(os)) {
        // robocopy takes options only as "/X"; absolute folders and a bare
        // file name never read as one.
        const QString from = native(src.absolutePath(), true);
        const QString to = native(tgt.absolutePath(), true);
        const QStringList tail = {QStringLiteral("/W:5"), QStringLiteral("/COPY:DT"), QStringLiteral("/DCOPY:T")};
        c.cmd = QStringLiteral("robocopy");
        // A sequence copies its whole folder. A single file is named as a filter after the two
        // folders: first with /J and two retries, then as a fallback without /J and with five.
        if (sequence) {
            c.args = QStringList{from, to, QStringLiteral("/R:5")} + tail;
            c.fallbackargs = c.args;
        } else {
            c.args = QStringList{QStringLiteral("/J"), from, to, src.fileName(), QStringLiteral("/R:2")} + tail;
            c.fallbackargs = QStringList{from, to, src.fileName(), QStringLiteral("/R:5")} + tail;
        }
        return c;
    }
    // "--" ends the options, so no name is ever read as one; absolute paths
    // also keep rsync from reading "name:with/colon" as a remote host.
    c.cmd = QStringLiteral("rsync");
    c.args = QStringList{QStringLiteral("-r"), QStringLiteral("--progress"), QStringLiteral("-a"), QStringLiteral("--")};
    // For a sequence, the trailing slash makes rsync copy the folder's contents into the target
    // folder rather than the folder itself.
    if (sequence)
        c.args << src.absolutePath() + QLatin1Char('/') << tgt.absolutePath();
    else
        c.args << src.absoluteFilePath() << tgt.absoluteFilePath();
    return c;
}

std::optional<double> progressFigure(const QString &text, const QString &os)
{
    QString piece;
    if (isWindowsName(os)) {
        // robocopy's percentage stands near the start of its line, so a '%' from the ninth
        // character on gives no figure. For example, "  45.2%" gives 45.2.
        const int at = text.indexOf(QLatin1Char('%'));
        if (at < 0 || at >= 8)
            return std::nullopt;
        piece = text.left(at).trimmed();
    } else {
        // rsync redraws its line with carriage returns: one read may hold
        // several figures, and the newest is the last line that has one.
        const QStringList lines = text.split(QRegularExpression(QStringLiteral("[\r\n]")));
        QString line;
        for (auto it = lines.crbegin(); it != lines.crend(); ++it)
            if (it->contains(QLatin1Char('%'))) {
                line = *it;
                break;
            }
        if (line.isEmpty())
            return std::nullopt;
        // The figure is the last space-separated word before the '%': "  32768  45%  10MB/s" gives
        // "45".
        piece = line.left(line.indexOf(QLatin1Char('%'))).split(QLatin1Char(' ')).last();
    }
    double v = 0;
    // !(v >= 0) also turns away NaN. Any figure outside 0 to 100 counts as no reading.
    if (!parseDouble(piece, v) || !(v >= 0) || v > 100)
        return std::nullopt;
    return v;
}

bool copySucceeded(const QString &cmd, int exitCode, QProcess::ExitStatus status)
{
    if (status != QProcess::NormalExit)
        return false;
    // A robocopy exit code below 8 means no copy failed; rsync must exit with 0.
    if (cmd == QLatin1String("robocopy"))
        return exitCode >= 0 && exitCode < 8;
    return exitCode == 0;
}

Copyworker::Copyworker(const CopyCommand &command, const QString &os, std::function<void()> ended)
    : cmd(command.cmd), fallbackargs(command.fallbackargs), m_os(os), m_ended(std::move(ended))
{
    docopy(command.args);
}

void Copyworker::docopy(const QStringList &args)
{
    // Each run starts with no figure (-1) and an empty output tail. Earlier runs stay in m_runs,
    // so its size counts the attempts.
    percentageDone = -1;
    copydone = false;
    m_outTail.clear();
    auto run = std::make_unique<AsyncTool>();
    run->onOutput = [this](const QByteArray &chunk) { readStdOutput(chunk); };
    run->onFinished = [this](int code, QProcess::ExitStatus status) { renderdone(code, status); };
    run->onFailedToStart = [this](const QString &why) { fail(why); };
    AsyncTool &started = *run;
    m_runs.push_back(std::move(run));
    started.start(cmd, args);
}

void Copyworker::readStdOutput(const QByteArray &chunk)
{
    m_outTail += chunk;
    if (m_outTail.size() > kTail)
        m_outTail = m_outTail.right(kTail);
    // Only the new chunk is searched. A chunk without a figure leaves the last one standing.
    if (const auto p = progressFigure(QString::fromUtf8(chunk), m_os))
        percentageDone = *p;
}

void Copyworker::renderdone(int exitCode, QProcess::ExitStatus status)
{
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

void Copyworker::fail(const QString &why)
{
    if (failed || copydone)
        return;
    failed = true;
    failure = why;
    if (m_ended)
        m_ended();
}

QString Copyworker::programMessage(int exitCode, QProcess::ExitStatus status) const
{
    const QString ending = status == QProcess::NormalExit
                               ? QStringLiteral("%1 ended with exit status %2").arg(cmd).arg(exitCode)
                               : QStringLiteral("%1 stopped abnormally").arg(cmd);
    // The program's own words: rsync writes them to standard error, robocopy
    // to its output as lines holding "ERROR".
    QStringList said;
    // Only the error tail of the last run, the one that failed, is used.
    const QString err = m_runs.empty() ? QString() : m_runs.back()->errorTail();
    for (const QString &line : err.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        said << line.trimmed();
    if (said.isEmpty())
        for (const QString &line : QString::fromUtf8(m_outTail).split(QRegularExpression(QStringLiteral("[\r\n]")), Qt::SkipEmptyParts))
            if (line.contains(QLatin1String("ERROR"), Qt::CaseSensitive))
                said << line.trimmed();
    // Only the last four lines are kept: six ERROR lines give lines three to six, followed by the
    // ending in brackets.
    while (said.size() > 4)
        said.removeFirst();
    return said.isEmpty() ? ending : said.join(QLatin1Char('\n')) + QStringLiteral(" (") + ending + QLatin1Char(')');
}

} // namespace k64
