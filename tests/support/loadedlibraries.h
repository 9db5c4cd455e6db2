#pragma once
// Which shared libraries a run of a program loads, as the dynamic loader
// itself reports them (LD_DEBUG=libs): what a user's run pays for at start-up.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace k64::test {

struct LoadedRun {
    int exitCode = -1;
    bool ended = false;       // the program ended by itself
    bool stillRunning = false; // it ran until the test ended it (a window)
    QByteArray out, err;
    QStringList libraries; // the path of every library the loader started, in any process of the run
    bool loaded(const QString &fileNamePart) const;
    QString listing() const { return libraries.join(QLatin1Char('\n')); }
};

// Runs `program args` in `workDir` (default: the test's) and collects the
// libraries it loads. A program that ends by itself is waited for up to
// `timeoutMs`. With `awaited` names, the program is taken for a window that
// runs until closed: once every awaited name has loaded it is given `settleMs`
// more, then ended; `stillRunning` says it was still up.
LoadedRun runWatchingLibraries(const QString &program, const QStringList &args, const QStringList &awaited = {},
                               int settleMs = 0, int timeoutMs = 120000, const QString &workDir = QString());

} // namespace k64::test
