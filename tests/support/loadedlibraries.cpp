/*
 * Runs a program with the dynamic loader's library debugging written to a temporary directory,
 * then parses those logs for every library whose initialiser ran. A program expected to exit is
 * simply waited for. One expected to stay up is polled until all awaited libraries appear, given a
 * settling time, then killed. Output, exit code and the library list are gathered after it ends.
 */
#include "loadedlibraries.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

namespace k64::test {

bool LoadedRun::loaded(const QString &fileNamePart) const
{
    // Only the file name after the last slash is searched, so a matching directory name does not
    // count.
    for (const QString &path : libraries)
        if (path.section(QLatin1Char('/'), -1).contains(fileNamePart))
            return true;
    return false;
}

namespace {

// The loader writes one file per process (LD_DEBUG_OUTPUT.PID), so children
// such as ffprobe are counted too and the program's own output stays clean.
QStringList librariesIn(const QString &logDir)
{
    static const QRegularExpression init(QStringLiteral("calling init: (\\S+)"));
    QStringList found;
    for (const QFileInfo &log : QDir(logDir).entryInfoList(QDir::Files)) {
        QFile f(log.filePath());
        if (!f.open(QIODevice::ReadOnly))
            continue;
        // Each "calling init:" line names a library path; a path seen in several process logs is
        // kept once, in first-seen order.
        auto it = init.globalMatch(QString::fromLocal8Bit(f.readAll()));
        while (it.hasNext()) {
            const QString path = it.next().captured(1);
            if (!found.contains(path))
                found << path;
        }
    }
    return found;
}

} // namespace

LoadedRun runWatchingLibraries(const QString &program, const QStringList &args, const QStringList &awaited,
                               int settleMs, int timeoutMs, const QString &workDir)
{
    LoadedRun r;
    QTemporaryDir logs;
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("libs"));
    env.insert(QStringLiteral("LD_DEBUG_OUTPUT"), logs.filePath(QStringLiteral("ld")));
    p.setProcessEnvironment(env);
    if (!workDir.isEmpty())
        p.setWorkingDirectory(workDir);
    p.start(program, args);
    if (!p.waitForStarted(10000)) {
        r.err = ("cannot start " + program).toUtf8();
        return r;
    }
    // Closing stdin stops a program that reads input from waiting for it.
    p.closeWriteChannel();
    if (awaited.isEmpty()) {
        r.ended = p.waitForFinished(timeoutMs);
    } else {
        QElapsedTimer clock;
        clock.start();
        auto allLoaded = [&] {
            r.libraries = librariesIn(logs.path());
            for (const QString &name : awaited)
                if (!r.loaded(name))
                    return false;
            return true;
        };
        // Each pass rereads the logs and waits up to 200 ms for an exit. The loop stops once all
        // awaited names are loaded, time runs out or the program ends.
        while (!allLoaded() && clock.elapsed() < timeoutMs && !p.waitForFinished(200)) {
        }
        if (p.state() != QProcess::NotRunning && allLoaded())
            p.waitForFinished(settleMs);
        r.stillRunning = p.state() != QProcess::NotRunning;
        r.ended = !r.stillRunning;
    }
    if (p.state() != QProcess::NotRunning) {
        p.kill();
        p.waitForFinished();
    }
    if (r.ended)
        r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    // The logs are read again after the end, so libraries loaded during the settle time or by late
    // children are included.
    r.libraries = librariesIn(logs.path());
    return r;
}

} // namespace k64::test
