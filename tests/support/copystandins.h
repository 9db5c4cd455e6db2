#pragma once
// Stand-in copy programs for copy-job tests: an rsync that runs the real one
// unless told to fail for one target (short copy, corrupt copy, full disk,
// slow start), and a robocopy that copies like the real one and ends with the
// exit statuses it is given. Their folder goes first on PATH while the object
// lives.
#include <QString>
#include <QStringList>
#include <QVector>

namespace k64::test {

class CopyStandIns {
public:
    explicit CopyStandIns(const QString &folder);
    ~CopyStandIns();
    CopyStandIns(const CopyStandIns &) = delete;
    CopyStandIns &operator=(const CopyStandIns &) = delete;

    // rsync fails in the way `kind` names for every target whose path holds
    // `at`: "short" (half the file, exit 23), "corrupt" (whole copy with one
    // byte changed, exit 0), "full" (a file-size limit of 64 KiB), "slow" (a
    // progress line, then 2.5 s before the real copy). Empty `kind`: no fault.
    void fault(const QString &kind, const QString &at = QString());
    // Every rsync run's arguments, one list per run.
    QVector<QStringList> rsyncRuns() const;
    // robocopy ends its n-th run with the n-th of `codes` (1 past the list).
    void robocopyCodes(const QList<int> &codes);
    // Every robocopy run's arguments as one line each.
    QStringList robocopyRuns() const;

private:
    QString m_folder;
    QByteArray m_path;
};

} // namespace k64::test
