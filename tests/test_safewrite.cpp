// All-or-nothing file changes: a crash after any single write or sync step, a
// write that fails for lack of space, and leftovers of interrupted changes.
#include "io/safewrite.h"
#include "testsupport.h"

#include <QtTest>
#include <csignal>
#include <sys/resource.h>

using namespace k64;

namespace {

struct SimulatedCrash {};

QByteArray original()
{
    QByteArray b;
    for (int i = 0; i < 5000; ++i)
        b.append(char(i * 7));
    return b;
}

// The change used throughout: overwrites inside the file, a cut, and an append
// that extends past the old end.
void plan(FileTransaction &t)
{
    t.write(10, "HEADER");
    t.write(4990, "0123456789ABCDEF"); // runs past the old end
    t.resize(3000);
    t.append(QByteArray(300, 'Z'));
    t.write(2999, "!");
}

QByteArray expectedAfter()
{
    QByteArray b = original();
    b.replace(10, 6, "HEADER");
    b.replace(4990, 10, "0123456789");
    b.append("ABCDEF");
    b.truncate(3000);
    b.append(QByteArray(300, 'Z'));
    b[2999] = '!';
    return b;
}

} // namespace

class TestSafeWrite : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { FileTransaction::stepHook = nullptr; }
    void commitsTheWholeChange();
    void crashAfterEveryStep();
    void failedWriteRollsBack();
    void pendingJournalBlocksNewChange();
    void unfinishedJournalIsDiscarded();
    void oneWriterPerFile_data();
    void oneWriterPerFile();
    void liveJournalIsNeverRolledBack();
};

void TestSafeWrite::commitsTheWholeChange()
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/clip.mov";
    test::writeAll(path, original());
    FileTransaction t(path);
    plan(t);
    QCOMPARE(t.plannedSize(), int64_t(3300));
    t.commit();
    QCOMPARE(test::readAll(path), expectedAfter());
    QVERIFY(!QFileInfo::exists(journalPathFor(path)));
    QCOMPARE(recoverInterrupted(path), QString());
}

void TestSafeWrite::crashAfterEveryStep()
{
    // Count the steps of one real commit first.
    QStringList steps;
    {
        QTemporaryDir dir;
        const QString path = dir.path() + "/clip.mov";
        test::writeAll(path, original());
        FileTransaction::stepHook = [&](const QString &s) { steps << s; };
        FileTransaction t(path);
        plan(t);
        t.commit();
    }
    QVERIFY(steps.size() >= 8);
    for (int k = 0; k < steps.size(); ++k) {
        QTemporaryDir dir;
        const QString path = dir.path() + "/clip.mov";
        test::writeAll(path, original());
        int seen = 0;
        FileTransaction::stepHook = [&](const QString &) {
            if (seen++ == k)
                throw SimulatedCrash{};
        };
        bool crashed = false;
        try {
            FileTransaction t(path);
            plan(t);
            t.commit();
        } catch (const SimulatedCrash &) {
            crashed = true;
        }
        FileTransaction::stepHook = nullptr;
        QVERIFY(crashed);
        // The next open puts the file back, or finds it complete.
        const QString msg = recoverInterrupted(path);
        const QByteArray now = test::readAll(path);
        const QString where = QString("crash after step %1 (%2)").arg(k).arg(steps[k]);
        QVERIFY2(now == original() || now == expectedAfter(), qPrintable(where));
        if (!msg.isEmpty()) {
            QVERIFY2(now == original(), qPrintable(where));
            QVERIFY(msg.contains(path));
        }
        QVERIFY2(!QFileInfo::exists(journalPathFor(path)), qPrintable(where));
    }
}

void TestSafeWrite::failedWriteRollsBack()
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/clip.mov";
    test::writeAll(path, original());
    // A file-size limit makes the growing write fail the way a full disk does.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = 4000 + 1000;
    setrlimit(RLIMIT_FSIZE, &small);
    bool threw = false;
    QString reason;
    try {
        FileTransaction t(path);
        t.write(100, "CHANGED");
        t.append(QByteArray(20000, 'x'));
        t.commit();
    } catch (const IoError &e) {
        threw = true;
        reason = e.message();
    }
    setrlimit(RLIMIT_FSIZE, &old);
    QVERIFY(threw);
    QVERIFY2(reason.contains(path) && reason.contains("left as it was"), qPrintable(reason));
    QCOMPARE(test::readAll(path), original());
    QVERIFY(!QFileInfo::exists(journalPathFor(path)));
}

void TestSafeWrite::pendingJournalBlocksNewChange()
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/clip.mov";
    test::writeAll(path, original());
    FileTransaction::stepHook = [](const QString &s) {
        if (s.startsWith("write"))
            throw SimulatedCrash{};
    };
    try {
        FileTransaction t(path);
        plan(t);
        t.commit();
    } catch (const SimulatedCrash &) {
    }
    FileTransaction::stepHook = nullptr;
    QVERIFY(test::readAll(path) != original());
    // Positions worked out from a half-changed file must never be written.
    QVERIFY_EXCEPTION_THROWN(FileTransaction t(path), IoError);
    QVERIFY(!recoverInterrupted(path).isEmpty());
    QCOMPARE(test::readAll(path), original());
}

void TestSafeWrite::unfinishedJournalIsDiscarded()
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/clip.mov";
    test::writeAll(path, original());
    test::writeAll(journalPathFor(path), QByteArray("K64JRNL1\0\0\0", 11));
    QCOMPARE(recoverInterrupted(path), QString());
    QCOMPARE(test::readAll(path), original());
    QVERIFY(!QFileInfo::exists(journalPathFor(path)));
}

void TestSafeWrite::oneWriterPerFile_data()
{
    // The second party reaches the file by the same path, a symbolic link, or
    // a second name of the folder; all meet the one lock and the one journal.
    QTest::addColumn<QString>("how");
    QTest::newRow("same path") << "same";
    QTest::newRow("symbolic link") << "link";
    QTest::newRow("other folder name") << "folder";
}

void TestSafeWrite::oneWriterPerFile()
{
    QFETCH(QString, how);
    QTemporaryDir dir;
    const QString path = dir.path() + "/clip.mov";
    test::writeAll(path, original());
    QString other = path;
    if (how == "link") {
        other = dir.path() + "/alias.mov";
        QVERIFY(QFile::link(path, other));
    } else if (how == "folder") {
        QVERIFY(QFile::link(dir.path(), dir.path() + "/../" + QFileInfo(dir.path()).fileName() + "-alias"));
        other = dir.path() + "-alias/clip.mov";
    }
    QCOMPARE(journalPathFor(other), journalPathFor(path));
    FileTransaction::lockWaitMs = 50;
    {
        FileTransaction first(path);
        plan(first);
        try {
            FileTransaction second(other);
            QFAIL("a second writer got the file");
        } catch (const IoError &e) {
            QVERIFY2(e.message().contains("being changed by another process"), qPrintable(e.message()));
        }
        first.commit();
    }
    // The lock ends with the transaction.
    FileTransaction again(other);
    again.write(0, "X");
    again.commit();
    FileTransaction::lockWaitMs = 3000;
    QByteArray expected = expectedAfter();
    expected[0] = 'X';
    QCOMPARE(test::readAll(path), expected);
    if (how == "folder")
        QFile::remove(dir.path() + "-alias");
}

void TestSafeWrite::liveJournalIsNeverRolledBack()
{
    // A reader that meets the journal of a change still running must neither
    // roll it back nor read on: it waits, then says the file is busy.
    QTemporaryDir dir;
    const QString path = dir.path() + "/clip.mov";
    test::writeAll(path, original());
    const QString link = dir.path() + "/alias.mov";
    QVERIFY(QFile::link(path, link));
    FileTransaction::lockWaitMs = 50;
    QStringList seen;
    FileTransaction::stepHook = [&](const QString &s) {
        if (!s.startsWith("write"))
            return;
        QVERIFY(QFileInfo::exists(journalPathFor(link)));
        for (const QString &p : {path, link}) {
            try {
                recoverInterrupted(p);
                seen << "restored";
            } catch (const IoError &e) {
                seen << (e.message().contains("being changed by another process") ? "busy" : e.message());
            }
            try {
                settleFile(p, {});
                seen << "settled";
            } catch (const IoError &e) {
                seen << (e.message().contains("being changed by another process") ? "busy" : e.message());
            }
        }
    };
    {
        FileTransaction t(path);
        plan(t);
        t.commit();
    }
    FileTransaction::stepHook = nullptr;
    FileTransaction::lockWaitMs = 3000;
    QVERIFY(!seen.isEmpty());
    QCOMPARE(seen.count("busy"), seen.size());
    QCOMPARE(test::readAll(path), expectedAfter());
    QVERIFY(!QFileInfo::exists(journalPathFor(path)));
}

QTEST_GUILESS_MAIN(TestSafeWrite)
#include "test_safewrite.moc"
