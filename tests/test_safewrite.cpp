// All-or-nothing file changes: a crash after any single write or sync step, a
// write that fails for lack of space, and leftovers of interrupted changes,
// including journals whose file has since been deleted and replaced.
#include "io/safewrite.h"
#include "testsupport.h"

#include <QtTest>
#include <csignal>
#include <fcntl.h>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>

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

// Runs the usual change on `path` and lets the process "die" right after the
// step named `at`.
void crashAt(const QString &path, const QString &at)
{
    FileTransaction::stepHook = [&](const QString &s) {
        if (s == at)
            throw SimulatedCrash{};
    };
    try {
        FileTransaction t(path);
        plan(t);
        t.commit();
        QFAIL("the change ran to its end");
    } catch (const SimulatedCrash &) {
    }
    FileTransaction::stepHook = nullptr;
}

std::optional<std::pair<int64_t, uint32_t>> birthOf(const QString &path)
{
    struct statx sx {};
    if (::statx(AT_FDCWD, QFile::encodeName(path).constData(), 0, STATX_BTIME, &sx) != 0 || !(sx.stx_mask & STATX_BTIME))
        return std::nullopt;
    return std::make_pair(int64_t(sx.stx_btime.tv_sec), sx.stx_btime.tv_nsec);
}

// Deletes `path` and makes a new file there, as copying a card again does. The
// file system's clock ticks coarsely, so the new file is made again until its
// birth time differs from the old one's, as it does for any file made later
// than a moment after the crash. False when it never does.
bool replaceFile(const QString &path, const QByteArray &content)
{
    const auto before = birthOf(path);
    for (int i = 0; i < 400; ++i) {
        QFile::remove(path);
        test::writeAll(path, content);
        if (!before || birthOf(path) != before)
            return true;
        QThread::msleep(5);
    }
    return false;
}

// Another file's bytes, of the same length as the original.
QByteArray otherContent(char seed)
{
    QByteArray b = original();
    for (char &c : b)
        c = char(c ^ seed);
    return b;
}

QByteArray be64(uint64_t v)
{
    QByteArray out(8, '\0');
    for (int i = 7; i >= 0; --i, v >>= 8)
        out[i] = char(v & 0xff);
    return out;
}

// A journal body sealed the way every journal is: FNV-1a 64 over the body,
// big-endian, then the end mark.
QByteArray sealed(const QByteArray &body)
{
    uint64_t h = 14695981039346656037ULL;
    for (char c : body) {
        h ^= uint8_t(c);
        h *= 1099511628211ULL;
    }
    return body + be64(h) + "K64JEND1";
}

// Changes every file with an overwrite inside it and an append, as one.
void changeGroup(const QStringList &paths, const QString &folder)
{
    TransactionGroup g(folder);
    for (const QString &p : paths) {
        FileTransaction t(p);
        t.write(10, "HEADER");
        t.append(QByteArray(300, 'Z'));
        g.add(std::move(t));
    }
    g.commit();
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
    void unreadableJournalIsSetAside();
    void oneWriterPerFile_data();
    void oneWriterPerFile();
    void liveJournalIsNeverRolledBack();
    void journalOfAnotherFileIsNeverApplied_data();
    void journalOfAnotherFileIsNeverApplied();
    void olderJournalLayoutIsStillApplied_data();
    void olderJournalLayoutIsStillApplied();
    void groupJournalSkipsReplacedFiles_data();
    void groupJournalSkipsReplacedFiles();
    void journalFoundByEveryName_data();
    void journalFoundByEveryName();
};

void TestSafeWrite::journalFoundByEveryName_data()
{
    // How the file is reached after a crash: by a hard link in another
    // folder, or through a journal named as an earlier version named it (by
    // device and inode).
    QTest::addColumn<QString>("how");
    QTest::newRow("hard link in another folder") << "hardlink";
    QTest::newRow("journal of an earlier version") << "legacy";
}

void TestSafeWrite::journalFoundByEveryName()
{
    QFETCH(QString, how);
    QTemporaryDir dir;
    FileTransaction::registryFolder = dir.filePath("registry");
    QDir().mkpath(dir.filePath("A"));
    QDir().mkpath(dir.filePath("B"));
    const QString path = dir.filePath("A/clip.mov");
    test::writeAll(path, original());
    QString other = path;
    if (how == "hardlink") {
        other = dir.filePath("B/second name.mov");
        QCOMPARE(::link(QFile::encodeName(path).constData(), QFile::encodeName(other).constData()), 0);
    }
    crashAt(path, "write 2");
    QVERIFY(test::readAll(other) != original());
    if (how == "legacy") {
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
        QVERIFY(QFile::rename(journalPathFor(path), dir.filePath("A/.k64journal-%1-%2").arg(quint64(st.st_dev)).arg(quint64(st.st_ino))));
    }
    QStringList notices;
    settleFile(other, [&](const QString &m) { notices << m; });
    QCOMPARE(test::readAll(other), original());
    QCOMPARE(notices.size(), 1);
    QVERIFY2(notices[0].contains("was restored"), qPrintable(notices[0]));
    QCOMPARE(QDir(dir.filePath("A")).entryList(QDir::Files | QDir::Hidden), QStringList{"clip.mov"});
    QCOMPARE(QDir(dir.filePath("registry")).entryList(QDir::Files | QDir::Hidden), QStringList());
    FileTransaction::registryFolder.clear();
}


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

void TestSafeWrite::unreadableJournalIsSetAside()
{
    // Complete and sealed, but of a layout this version does not know: the
    // file may be half-changed, so the journal is neither applied nor taken
    // for an unfinished one and deleted.
    QTemporaryDir dir;
    const QString path = dir.path() + "/clip.mov";
    test::writeAll(path, original());
    const QString jpath = journalPathFor(path);
    const QByteArray journal = sealed("K64JRNL9" + be64(5000) + be64(0));
    test::writeAll(jpath, journal);
    const QString msg = recoverInterrupted(path);
    QVERIFY2(msg.contains(path) && msg.contains("cannot be read"), qPrintable(msg));
    QCOMPARE(test::readAll(path), original());
    QVERIFY(!QFileInfo::exists(jpath));
    QCOMPARE(test::readAll(jpath + ".orphan"), journal);
    QCOMPARE(recoverInterrupted(path), QString());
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

void TestSafeWrite::journalOfAnotherFileIsNeverApplied_data()
{
    // What happened to the file after its change was interrupted, and how it
    // is met next: read (a clip loaded) or opened for a change.
    QTest::addColumn<QString>("since");
    QTest::addColumn<bool>("forChange");
    QTest::addColumn<bool>("restored");
    QTest::newRow("nothing, read") << "nothing" << false << true;
    QTest::newRow("nothing, opened for a change") << "nothing" << true << true;
    // Deleted, and a new file given its inode: the journal's name now leads to
    // the new file. Renaming the journal to the new file's device and inode is
    // exactly what inode reuse does.
    QTest::newRow("replaced, read") << "replaced" << false << false;
    QTest::newRow("replaced, opened for a change") << "replaced" << true << false;
    // The same file, changed since by another program to a length the
    // interrupted change can never leave.
    // Another recording copied over the name (cp): the same inode and birth
    // time, a length the change could leave; only its bytes tell.
    QTest::newRow("copied over, read") << "copied" << false << false;
    QTest::newRow("copied over, opened for a change") << "copied" << true << false;
    QTest::newRow("grown by another program") << "grown" << false << false;
    QTest::newRow("cut short by another program") << "cut" << false << false;
}

void TestSafeWrite::journalOfAnotherFileIsNeverApplied()
{
    QFETCH(QString, since);
    QFETCH(bool, forChange);
    QFETCH(bool, restored);
    QTemporaryDir dir;
    const QString path = dir.path() + "/A001C002.mov";
    test::writeAll(path, original());
    // Past the old end by then: the longest the change ever makes the file.
    crashAt(path, "write 2");
    const QString oldJournal = journalPathFor(path);
    QVERIFY(QFileInfo::exists(oldJournal));
    QVERIFY(test::readAll(path) != original());

    if (since == "replaced") {
        QVERIFY2(replaceFile(path, otherContent(0x5a)), "the new file never got a birth time of its own");
        QVERIFY(QFile::rename(oldJournal, journalPathFor(path)) || oldJournal == journalPathFor(path));
    } else if (since == "copied") {
        const auto birth = birthOf(path);
        test::writeAll(path, otherContent(0x33));
        QCOMPARE(birthOf(path), birth);
    } else if (since == "grown") {
        QFile f(path);
        QVERIFY(f.open(QIODevice::Append));
        f.write(QByteArray(1000, 'g'));
    } else if (since == "cut") {
        QVERIFY(QFile::resize(path, 100));
    }
    const QByteArray before = test::readAll(path);
    const QString jpath = journalPathFor(path);

    QStringList notices;
    const Notice notice = [&](const QString &m) { notices << m; };
    if (forChange)
        FileTransaction::open(path, notice);
    else
        settleFile(path, notice);

    QCOMPARE(notices.size(), 1);
    QVERIFY2(notices[0].contains(path), qPrintable(notices[0]));
    QVERIFY(!QFileInfo::exists(jpath));
    if (restored) {
        QCOMPARE(test::readAll(path), original());
        QVERIFY2(notices[0].contains("was restored"), qPrintable(notices[0]));
        QVERIFY(!QFileInfo::exists(jpath + ".orphan"));
        return;
    }
    QCOMPARE(test::readAll(path), before);
    QVERIFY2(notices[0].contains("belongs to a file that is no longer there"), qPrintable(notices[0]));
    // Kept for whoever wants it, under a name nothing applies: later opens
    // neither apply it nor speak of it, and the file can be changed again.
    QVERIFY2(QFileInfo(jpath + ".orphan").size() > 1000, qPrintable(notices[0]));
    notices.clear();
    settleFile(path, notice);
    QCOMPARE(notices, QStringList());
    QCOMPARE(test::readAll(path), before);
    FileTransaction t(path);
    t.write(0, "X");
    t.commit();
    QCOMPARE(test::readAll(path), "X" + before.mid(1));
    QVERIFY(QFileInfo::exists(jpath + ".orphan"));
}

void TestSafeWrite::olderJournalLayoutIsStillApplied_data()
{
    QTest::addColumn<bool>("group");
    QTest::newRow("one file") << false;
    QTest::newRow("several files") << true;
}

// Journals written before they named their file (magic, original length,
// regions, checksum, end mark) may still lie on a card; they put their files
// back as they always did.
void TestSafeWrite::olderJournalLayoutIsStillApplied()
{
    QFETCH(bool, group);
    QTemporaryDir dir;
    const QStringList names = group ? QStringList{"f_1.dng", "f_2.dng"} : QStringList{"clip.mov"};
    QByteArray body = group ? "K64GRPJ1" + be64(names.size()) : QByteArray("K64JRNL1");
    for (const QString &name : names) {
        const QString path = dir.path() + "/" + name;
        // Half-changed: a new header and the start of an appended tail.
        QByteArray half = original();
        half.replace(10, 6, "HEADER");
        half.append(QByteArray(120, 'Z'));
        test::writeAll(path, half);
        if (group)
            body += be64(name.size()) + name.toUtf8();
        body += be64(original().size()) + be64(1) + be64(10) + be64(6) + original().mid(10, 6);
    }
    const QString first = dir.path() + "/" + names.first();
    test::writeAll(group ? groupJournalPathFor(dir.path()) : journalPathFor(first), sealed(body));

    const QString msg = recoverInterrupted(first);
    QVERIFY2(msg.contains(group ? "2 files in " + dir.path() : first) && msg.contains("restored"), qPrintable(msg));
    for (const QString &name : names)
        QCOMPARE(test::readAll(dir.path() + "/" + name), original());
    QCOMPARE(QDir(dir.path()).entryList(QDir::Hidden | QDir::Files).size(), names.size());
}

void TestSafeWrite::groupJournalSkipsReplacedFiles_data()
{
    // Which of the three files of the change were deleted or replaced (a card
    // copied again under the same names) after it was interrupted.
    QTest::addColumn<QStringList>("replaced");
    QTest::addColumn<QStringList>("deleted");
    QTest::newRow("none") << QStringList{} << QStringList{};
    QTest::newRow("one replaced") << QStringList{"f_2.dng"} << QStringList{};
    QTest::newRow("one deleted") << QStringList{} << QStringList{"f_2.dng"};
    QTest::newRow("all replaced") << QStringList{"f_1.dng", "f_2.dng", "f_3.dng"} << QStringList{};
}

void TestSafeWrite::groupJournalSkipsReplacedFiles()
{
    QFETCH(QStringList, replaced);
    QFETCH(QStringList, deleted);
    QTemporaryDir dir;
    const QStringList names{"f_1.dng", "f_2.dng", "f_3.dng"};
    QStringList paths;
    for (int i = 0; i < names.size(); ++i) {
        paths << dir.path() + "/" + names[i];
        test::writeAll(paths[i], otherContent(char(i)));
    }
    // Steps write 1 to 6 are the two writes of each file in turn: the first
    // file is changed, the second half-way, the third not yet.
    FileTransaction::stepHook = [](const QString &s) {
        if (s == "write 3")
            throw SimulatedCrash{};
    };
    try {
        changeGroup(paths, dir.path());
        QFAIL("the change ran to its end");
    } catch (const SimulatedCrash &) {
    }
    FileTransaction::stepHook = nullptr;
    const QString jpath = groupJournalPathFor(dir.path());
    QVERIFY(QFileInfo::exists(jpath));

    QMap<QString, QByteArray> expected;
    for (int i = 0; i < names.size(); ++i) {
        if (replaced.contains(names[i])) {
            QVERIFY(replaceFile(paths[i], otherContent(char(0x70 + i))));
            expected[names[i]] = otherContent(char(0x70 + i));
        } else if (deleted.contains(names[i])) {
            QVERIFY(QFile::remove(paths[i]));
        } else {
            expected[names[i]] = otherContent(char(i));
        }
    }
    QStringList notices;
    settleFile(paths.last(), [&](const QString &m) { notices << m; });

    for (int i = 0; i < names.size(); ++i) {
        QCOMPARE(QFileInfo::exists(paths[i]), expected.contains(names[i]));
        if (expected.contains(names[i]))
            QVERIFY2(test::readAll(paths[i]) == expected[names[i]], qPrintable(names[i]));
    }
    QCOMPARE(notices.size(), 1);
    const QString &msg = notices[0];
    QVERIFY(!QFileInfo::exists(jpath));
    const QStringList gone = replaced + deleted;
    if (gone.isEmpty()) {
        QVERIFY2(msg.contains("3 files in " + dir.path() + " were restored"), qPrintable(msg));
        QVERIFY(!QFileInfo::exists(jpath + ".orphan"));
        return;
    }
    QVERIFY2(msg.contains(dir.path() + "/" + gone.first()) && msg.contains("no longer there"), qPrintable(msg));
    if (gone.size() > 1)
        QVERIFY2(msg.contains(QString("and %1 other files").arg(gone.size() - 1)), qPrintable(msg));
    else
        QVERIFY2(msg.contains(QString("%1 files in %2 were restored").arg(names.size() - 1).arg(dir.path())), qPrintable(msg));
    QVERIFY(QFileInfo::exists(jpath + ".orphan"));
    // Set aside for good: the next reading finds nothing to do.
    notices.clear();
    settleFile(paths.last(), [&](const QString &m) { notices << m; });
    QCOMPARE(notices, QStringList());
    changeGroup(QStringList{paths.last()}, dir.path());
}

QTEST_GUILESS_MAIN(TestSafeWrite)
#include "test_safewrite.moc"
