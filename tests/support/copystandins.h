#pragma once
// Faults for copy-job tests: a stand-in robocopy (the Windows branch) that
// copies like the real one and ends with the exit statuses it is given, its
// folder first on PATH while the object lives; and faults of the job's own
// copier that no real disk can be made to have on demand.
#include <QString>
#include <QStringList>
#include <QVector>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "jobs/copyjob.h"

namespace k64::test {

class CopyStandIns {
public:
    explicit CopyStandIns(const QString &folder);
    ~CopyStandIns();
    CopyStandIns(const CopyStandIns &) = delete;
    CopyStandIns &operator=(const CopyStandIns &) = delete;

    // robocopy ends its n-th run with the n-th of `codes` (1 past the list).
    void robocopyCodes(const QList<int> &codes);
    // Every robocopy run's arguments as one line each.
    QStringList robocopyRuns() const;

private:
    QString m_folder;
    QByteArray m_path;
};

// A whole copy job, run with the event loop turning until it ends.
struct CopyJobRun {
    bool started = false;
    bool finished = false; // false as well when it ran out of time
    CopyJobResult result;
};
// `afterStart` runs once the job has started (to pull the rug, say); a
// `stallLimit` shortens the time a drive may take no data.
CopyJobRun runCopyJob(UserInterface &ui, const ClipList &clips, const OutputFolders &folders, const CopySettings &settings,
                      const std::function<void()> &afterStart = {}, int timeoutMs = 60000,
                      std::optional<std::chrono::milliseconds> stallLimit = std::nullopt);

// Faults of the job's own copier while the object lives.
class CopierFaults {
public:
    CopierFaults();
    ~CopierFaults();
    CopierFaults(const CopierFaults &) = delete;
    CopierFaults &operator=(const CopierFaults &) = delete;

    // The last byte of every copy whose path holds `at` changes on the disk
    // once it is written, as a failing disk or cable would change it.
    void corrupt(const QString &at);
    // Another writer puts `data` at the very name of a copy whose path holds
    // `at` while the copy is made.
    void occupy(const QString &at, const QByteArray &data);
    // Copies of sources whose path holds `at` run at `bytesPerSecond`.
    void slow(int64_t bytesPerSecond, const QString &at = QString());
    // No file of this process may grow past `bytes`, as on a full disk.
    void limitFileSize(int64_t bytes);
    // Writes to copies whose path holds `at` hang, as on a drive that stops
    // taking data, until `release()` (or the object goes).
    void stall(const QString &at);
    // Writes held by `stall` right now.
    int stalled() const;
    // Lets the held writes go on and waits until they have left the hook.
    void release();

private:
    struct Hold;
    std::shared_ptr<Hold> m_hold;
    bool m_limited = false;
    unsigned long long m_oldLimit = 0;
};

} // namespace k64::test
