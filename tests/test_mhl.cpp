// ASC MHL hash lists: the hashes and C4 IDs by their published test values,
// the hash lists a copy job leaves in each output folder (checked against the
// published schemas by xmllint and by an independent script using hashlib and
// xxhsum), a card's own history carried over, and `--verify` of a folder
// months later: flipped bytes, missing and new files, damaged histories, and
// a history another tool wrote.
#include "jobs/copyjob.h"
#include "mhl/c4.h"
#include "mhl/hashlist.h"
#include "mhl/verify.h"
#include "clips/recordfactory.h"
#include "clips/waveparser.h"
#include "io/filehash.h"
#include "copystandins.h"
#include "testclips.h"
#include "testsupport.h"

#include <QtTest>

using namespace k64;
using namespace k64::test;

namespace {

// This is the last place schemaFolder looks, after the two paths relative to the source tree.
const QString kXsd = QStringLiteral("/work/shared/ref/ascmhl/xsd/");

// Returns the canonical path of the first candidate folder, in the order listed, that holds
// ASCMHL.xsd, or an empty string when none does; initTestCase fails the run on empty.
QString schemaFolder()
{
    // The published schemas, kept beside the project on the build machines.
    for (const QString &p : {QStringLiteral(KESTRANA_SOURCE_DIR "/../shared/ref/ascmhl/xsd"), QStringLiteral(KESTRANA_SOURCE_DIR "/../../shared/ref/ascmhl/xsd"), kXsd})
        if (QFileInfo::exists(p + "/ASCMHL.xsd"))
            return QFileInfo(p).canonicalFilePath();
    return {};
}

} // namespace

// Each test works in its own temporary folder, made anew by init for every test function and data
// row, so card, output and drive paths never collide.
class TestMhl : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;

    QString path(const QString &rel) const { return m_dir->path() + "/" + rel; }
    QString file(const QString &rel, const QByteArray &data) { return putFile(path(rel), data); }
    static QByteArray pattern(int size, int seed) { return patternBytes(size, seed); }
    QString wav(const QString &rel) { return sineWav(path(rel), 1); }
    // Fixed settings for every copy job: Linux path rules, a dated output folder whose date is
    // pinned so the tests can name it, sub folders kept (Clips/ reappears under the output), and
    // md5 and xxh128 added to the hash list only when asked.
    static CopySettings settings(const QString &card, bool md5 = false, bool xxh128 = false)
    {
        CopySettings s;
        s.os = "Linux";
        s.autodate = true;
        s.retainSub = true;
        s.lastinputloc = card;
        s.today = QDate(2026, 1, 2);
        s.mhlHashes.md5 = md5;
        s.mhlHashes.xxh128 = xxh128;
        return s;
    }
    // Both schemas and the independent check, with their words on failure.
    static QString checkHistory(const QString &root)
    {
        QStringList problems;
        const QString xsd = schemaFolder();
        const QDir dir(root + "/ascmhl");
        // Every manifest in the ascmhl folder is checked against ASCMHL.xsd and the chain against
        // the combined directory schema. Each failure adds one line prefixed with what failed, so
        // an empty result means everything passed.
        for (const QString &m : dir.entryList({"*.mhl"}, QDir::Files)) {
            const ToolResult r = runTool("xmllint", {"--noout", "--schema", xsd + "/ASCMHL.xsd", dir.filePath(m)});
            if (!r.ok())
                problems << m + ": " + QString::fromUtf8(r.err);
        }
        const ToolResult c = runTool("xmllint", {"--noout", "--schema", xsd + "/ASCMHLDirectory__combined.xsd", dir.filePath("ascmhl_chain.xml")});
        if (!c.ok())
            problems << "chain: " + QString::fromUtf8(c.err);
        // The script hashes the folder's files itself, so it also flags files whose bytes no
        // longer match, which copyJobHistory relies on after its flipped byte.
        const ToolResult p = runTool("python3", {KESTRANA_SOURCE_DIR "/tests/mhlcheck.py", root});
        if (!p.ok())
            problems << "independent check: " + QString::fromUtf8(p.out + p.err);
        return problems.join('\n');
    }
    // Runs the built program as a separate process, so exit status and printed text are checked as
    // a user would see them.
    static ToolResult verifyCommand(const QString &folder) { return runTool(programPath(), {"--verify", folder}); }
    // Sorting by name gives generation order, since each manifest name starts with its four-digit
    // sequence number.
    static QStringList generations(const QString &root)
    {
        return QDir(root + "/ascmhl").entryList({"*.mhl"}, QDir::Files, QDir::Name);
    }

private slots:
    void initTestCase()
    {
        // A missing tool or schema fails the whole run instead of skipping, so a passing run means
        // the schemas and the independent script were applied.
        for (const char *tool : {"xmllint", "xxhsum", "python3"})
            if (!haveProgram(tool))
                QFAIL(qPrintable(QString("%1 is needed (./dev installs it)").arg(tool)));
        if (schemaFolder().isEmpty())
            QFAIL("the ASC MHL schemas are not beside the project (../shared/ref/ascmhl/xsd)");
    }
    void init()
    {
        // Replacing the pointer deletes the previous test's temporary folder before the new one is
        // used.
        m_dir = std::make_unique<QTemporaryDir>();
        isolateSettings(*m_dir);
    }

    // The published values for the bytes "hello", from one read of a file
    // and for the manifest bytes; and base58's padding at both ends.
    void hashValues()
    {
        const QString p = file("hello", "hello");
        HashKinds all;
        all.md5 = all.sha1 = all.xxh128 = all.xxh3 = all.sha512 = true;
        // Reading the file into memory and streaming it from disk must give identical values for
        // every hash kind.
        for (ReadFrom from : {ReadFrom::Memory, ReadFrom::Disk}) {
            const FileHash h = hashFile(p, from, nullptr, all);
            QVERIFY(h.ok);
            QCOMPARE(mhlValue(h, "xxh64"), QByteArray("26c7827d889f6da3"));
            QCOMPARE(mhlValue(h, "xxh128"), QByteArray("b5e9c1ad071b3e7fc779cfaa5e523818"));
            QCOMPARE(mhlValue(h, "md5"), QByteArray("5d41402abc4b2a76b9719d911017c592"));
            QCOMPARE(mhlValue(h, "sha1"), QByteArray("aaf4c61ddcc5e8a2dabede0f3b482cd9aea9434d"));
            QCOMPARE(mhlValue(h, "c4"), QByteArray("c447Fm3BJZQ62765jMZJH4m28hrDM7Szbj9CUmj4F4gnvyDYXYz4WfnK2nYRhFvRgYEectEXYBYWLDpLo6XGNAfKdt"));
        }
        // The C4 ID of the raw bytes must equal the one derived from the file's hashes.
        QCOMPARE(c4Id("hello"), QByteArray("c447Fm3BJZQ62765jMZJH4m28hrDM7Szbj9CUmj4F4gnvyDYXYz4WfnK2nYRhFvRgYEectEXYBYWLDpLo6XGNAfKdt"));
        // The smallest SHA-512 encodes to nothing but base58's zero digit '1', 88 of them after
        // the "c4" prefix, for 90 characters. The largest, all 0xff bytes, still fits in 90
        // characters and does not start with a padding digit.
        QCOMPARE(c4FromSha512(QByteArray(64, '\0')), QByteArray("c4") + QByteArray(88, '1'));
        const QByteArray top = c4FromSha512(QByteArray(64, '\xff'));
        QCOMPARE(top.size(), 90);
        QVERIFY(!top.startsWith("c41"));
    }

    // A copy job to two folders (one changes its copies) leaves in each a
    // history that the schemas accept and an independent check confirms,
    // names the changed files with the card's hashes, writes the reports,
    // and gives the counts. `--verify` then passes, adds a generation, and
    // catches one flipped byte by name.
    void copyJobHistory()
    {
        if (!haveProgram("ffmpeg"))
            QFAIL("ffmpeg is needed for the changeable clips");
        ScriptedUi ui;
        const QString card = path("card");
        std::vector<std::unique_ptr<ClipRecord>> recs;
        ClipList clips;
        // The second name starts with "-n" and holds quotes, an apostrophe and a non-ASCII letter.
        // This catches a name taken as an option or mangled on its way into XML, CSV and the
        // verify output.
        for (const QString &name : {QString("Clips/S001.wav"), QString("Clips/-n it's \"q\" é 02.wav")}) {
            recs.push_back(makeClipRecord(ui, wav("card/" + name), false));
            auto *w = dynamic_cast<Waveparser *>(recs.back().get());
            QVERIFY(w);
            w->request.startText = "10:00:00:00";
            // The start sample is 36000 seconds (ten hours) times 48000, that is 1,728,000,000.
            w->request.startSample = int64_t(36000) * 48000;
            clips.push_back(w);
        }
        QDir().mkpath(path("A"));
        QDir().mkpath(path("B"));
        // Folder A takes plain copies and folder B copies that the job changes. Two clips to two
        // folders give the 4 copied and 4 verified, and the 2 changed are the two copies in B.
        const CopyJobRun r = runCopyJob(ui, clips, {{path("A"), false}, {path("B"), true}}, settings(card, true, true));
        QVERIFY(r.finished);
        QVERIFY2(r.result.failures.isEmpty() && r.result.problems.isEmpty(), qPrintable(r.result.message()));
        QCOMPARE(r.result.counts(), QStringLiteral("4 copied, 4 verified, 2 changed, 0 failed."));
        QVERIFY(r.result.message().contains("4 copied, 4 verified, 2 changed, 0 failed."));
        QCOMPARE(r.result.hashLists.size(), 2);

        // Each destination gets its own dated folder with its own first generation, named by
        // sequence number, the folder's name, the date and a six-digit UTC time.
        for (const QString &base : {path("A/2026-01-02"), path("B/2026-01-02")}) {
            QCOMPARE(generations(base).size(), 1);
            QVERIFY(QRegularExpression("^0001_2026-01-02_\\d{4}-\\d\\d-\\d\\d_\\d{6}Z\\.mhl$").match(generations(base).first()).hasMatch());
            const QString problems = checkHistory(base);
            QVERIFY2(problems.isEmpty(), qPrintable(problems));
            const QByteArray manifest = readAll(base + "/ascmhl/" + generations(base).first());
            // There are two hash entries, one per clip, each with xxh64 plus the md5 and xxh128
            // that the settings asked for, all marked original.
            QCOMPARE(manifest.count("<hash>"), 2);
            for (const char *kind : {"<xxh64 action=\"original\"", "<md5 action=\"original\"", "<xxh128 action=\"original\""})
                QCOMPARE(manifest.count(kind), 2);
            QString why;
            const auto read = readManifest(manifest, &why);
            QVERIFY2(read, qPrintable(why));
            QCOMPARE(read->files.size(), 2);
            // File order and the awkward name survive a round trip through readManifest unchanged.
            QCOMPARE(read->files[1].path, QStringLiteral("Clips/-n it's \"q\" é 02.wav"));
            // The reports sit beside the manifest, named after it with "_report"; the CSV must
            // hold five CRLF line ends and the HTML a closing tag.
            const QString stem = base + "/ascmhl/" + generations(base).first().chopped(4) + "_report";
            QVERIFY(r.result.reports.contains(stem + ".csv"));
            const QByteArray csv = readAll(stem + ".csv");
            QCOMPARE(csv.count("\r\n"), 1 + 4);
            QVERIFY(readAll(stem + ".html").contains("</html>"));
        }
        // The changed copies: their final bytes, and the card's hashes named.
        const QByteArray changedManifest = readAll(path("B/2026-01-02/ascmhl/") + generations(path("B/2026-01-02")).first());
        const FileHash cardHash = hashFile(path("card/Clips/S001.wav"));
        QVERIFY(changedManifest.contains("changed after the copy"));
        // The note names each changed copy together with the xxh64 the card held, so the copy can
        // still be traced to the card's bytes.
        QVERIFY2(changedManifest.contains("Clips/S001.wav (card xxh64 " + xxh64Hex(cardHash.hash) + ")"), changedManifest.constData());
        QVERIFY(readAll(path("B/2026-01-02/Clips/S001.wav")) != readAll(path("card/Clips/S001.wav")));

        // Months later: all match, and the check becomes generation 2.
        ToolResult v = verifyCommand(path("A/2026-01-02"));
        QVERIFY2(v.ok(), v.err.constData());
        QCOMPARE(generations(path("A/2026-01-02")).size(), 2);
        QString problems = checkHistory(path("A/2026-01-02"));
        QVERIFY2(problems.isEmpty(), qPrintable(problems));
        // Two files times three hash kinds gives six verified entries in the new generation.
        QCOMPARE(readAll(path("A/2026-01-02/ascmhl/") + generations(path("A/2026-01-02")).last()).count("action=\"verified\""), 2 * 3);

        // One byte flipped on the drive: named, and the exit status says so.
        const QString victim = path("A/2026-01-02/Clips/-n it's \"q\" é 02.wav");
        QByteArray bytes = readAll(victim);
        // XOR with 1 flips only the lowest bit of the middle byte, so the size stays the same and
        // only a hash can catch the change.
        bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 0x01);
        writeAll(victim, bytes);
        v = verifyCommand(path("A/2026-01-02"));
        QCOMPARE(v.exitCode, 1);
        QVERIFY2(QString::fromUtf8(v.out).contains("Changed (1):\n    Clips/-n it's \"q\" é 02.wav: "), v.out.constData());
        // A failing check is still recorded, as a third generation whose entries say failed.
        QCOMPARE(generations(path("A/2026-01-02")).size(), 3);
        QVERIFY(readAll(path("A/2026-01-02/ascmhl/") + generations(path("A/2026-01-02")).last()).contains("action=\"failed\""));
        problems = checkHistory(path("A/2026-01-02"));
        QVERIFY2(problems.contains("xxh64"), qPrintable(problems)); // the independent check sees it too
    }

    // A card that carries a history: each copy carries it on, and the new
    // generation says which files it verified against it. A card whose
    // history is damaged gets a fresh one in the copies, and the job says why.
    void cardHistory_data()
    {
        // The damage column names what is broken on the card: nothing, a byte edit to its
        // manifest, or a chain file cut off mid-element.
        QTest::addColumn<QString>("damage");
        QTest::newRow("intact") << "";
        QTest::newRow("manifest changed") << "manifest";
        QTest::newRow("chain garbage") << "chain";
    }
    void cardHistory()
    {
        QFETCH(QString, damage);
        ScriptedUi ui;
        const QString card = path("card");
        const QString a = file("card/A001/A001C001.mov", pattern(70000, 1));
        const QString b = file("card/A001/A001C002.mov", pattern(1000, 2));
        // What the camera or an earlier offload wrote, before this program.
        MhlHistory history;
        QString why;
        // The card has no history yet. appendGeneration below writes generation 1 into the card's
        // ascmhl folder, the way an earlier tool would have.
        QCOMPARE(loadHistory(card, history, &why), MhlState::None);
        MhlGeneration g;
        g.created = QDateTime(QDate(2025, 12, 1), QTime(10, 0), Qt::UTC);
        g.hostName = "camera";
        g.toolName = "some offload tool";
        g.process = "in-place";
        for (const QString &p : {a, b}) {
            MhlFile f;
            f.path = QDir(card).relativeFilePath(p);
            f.size = QFileInfo(p).size();
            // Each file gets md5 and xxh64 entries stamped with the generation's time, both marked
            // original.
            const FileHash h = hashFile(p, ReadFrom::Memory, nullptr, HashKinds{true, false, false, false, false});
            f.hashes << MhlHash{"md5", h.md5, "original", g.created} << MhlHash{"xxh64", xxh64Hex(h.hash), "original", g.created};
            g.files << f;
        }
        QVERIFY2(appendGeneration(history, g, &why), qPrintable(why));
        if (damage == "manifest") {
            const QString m = card + "/ascmhl/" + history.chain.first().path;
            // Changing "camera" to "camerb" keeps the size but changes the bytes, so the manifest
            // no longer matches the C4 its chain records.
            writeAll(m, readAll(m).replace("camera", "camerb"));
        } else if (damage == "chain") {
            writeAll(card + "/ascmhl/ascmhl_chain.xml", "<ascmhldirectory><hashlist");
        }
        FakeBatch batch;
        batch.add<FakeClip>(ui, a);
        batch.add<FakeClip>(ui, b);
        QDir().mkpath(path("A"));
        const CopyJobRun r = runCopyJob(ui, batch.list(), {{path("A"), false}}, settings(card));
        QVERIFY(r.finished);
        QVERIFY2(r.result.failures.isEmpty(), qPrintable(r.result.message()));
        const QString base = path("A/2026-01-02");
        const QString problems = checkHistory(base);
        QVERIFY2(problems.isEmpty(), qPrintable(problems));
        const QByteArray newest = readAll(base + "/ascmhl/" + generations(base).last());
        if (damage.isEmpty()) {
            QVERIFY2(r.result.problems.isEmpty(), qPrintable(r.result.message()));
            QCOMPARE(generations(base).size(), 2);
            // When the card's history is intact, its manifest is copied byte for byte as
            // generation 1, and the job's own generation 2 marks both files verified against it.
            QCOMPARE(readAll(base + "/ascmhl/" + generations(base).first()), readAll(card + "/ascmhl/" + history.chain.first().path));
            QCOMPARE(newest.count("<xxh64 action=\"verified\""), 2);
        } else {
            // When it is damaged, the copy starts a fresh history whose only generation records
            // the hashes as original. Both the job message and the manifest say why, and the
            // manifest text may carry the apostrophe escaped.
            QCOMPARE(generations(base).size(), 1);
            QCOMPARE(newest.count("<xxh64 action=\"original\""), 2);
            QVERIFY2(r.result.message().contains(card + ": its hash list was not carried over: "), qPrintable(r.result.message()));
            QVERIFY(newest.contains("the card&apos;s hash list was not carried over") || newest.contains("the card's hash list was not carried over"));
        }
        // The card is as it was.
        QVERIFY(!QFileInfo::exists(card + "/ascmhl/0002_card.mhl"));
        QCOMPARE(generations(card).size(), 1);
    }

    // `--verify` of a folder in each state a drive can come back in.
    void verifyFolder_data()
    {
        // The status column is the expected exit code and the says column a piece of the printed
        // text. A read-only folder still verifies with status 0 but reports that no generation was
        // added.
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("says");
        QTest::newRow("all there") << "" << 0 << "All 3 files of";
        QTest::newRow("byte flipped") << "flip" << 1 << "Changed (1):\n    -a b.mov: xxh64 ";
        QTest::newRow("file removed") << "remove" << 1 << "Missing (1):\n    sub/é.mov";
        QTest::newRow("file added") << "add" << 1 << "New, in no generation (1):\n    sub/extra \"x\".mov";
        QTest::newRow("file grown") << "grow" << 1 << "size 1001, recorded 1000";
        QTest::newRow("manifest edited") << "manifest" << 1 << "its C4 ID is not the one the chain records";
        QTest::newRow("manifest not in chain") << "stray" << 1 << "a manifest the chain does not list";
        QTest::newRow("chain missing") << "nochain" << 1 << "ascmhl_chain.xml: missing";
        QTest::newRow("chain names a path outside") << "outside" << 1 << "not a manifest in the folder";
        QTest::newRow("listed path leaves the folder") << "escape" << 1 << "a file's path leaves the folder";
        QTest::newRow("no history") << "nohistory" << 1 << "no ASC MHL history";
        QTest::newRow("read-only folder") << "readonly" << 0 << "No generation was added: ";
    }
    void verifyFolder()
    {
        QFETCH(QString, fault);
        QFETCH(int, status);
        QFETCH(QString, says);
        const QString root = path("drive");
        // The names have a leading dash, a sub folder, quotes and non-ASCII letters; each file is
        // 1000 bytes from its own pattern seed.
        const QStringList names = {"-a b.mov", "sub/é.mov", "ünï \"q\".mov"};
        MhlGeneration g;
        g.created = QDateTime::currentDateTimeUtc();
        g.toolName = "test";
        g.hostName = "h";
        for (int i = 0; i < names.size(); ++i) {
            const QString p = file("drive/" + names[i], pattern(1000, i));
            MhlFile f;
            f.path = names[i];
            f.size = 1000;
            f.hashes << MhlHash{"xxh64", xxh64Hex(hashFile(p).hash), "original", g.created};
            g.files << f;
        }
        MhlHistory h;
        h.root = root;
        QString why;
        // The nohistory row writes no generation, leaving only the files.
        if (fault != "nohistory")
            QVERIFY2(appendGeneration(h, g, &why), qPrintable(why));
        const QString manifest = fault == "nohistory" ? QString() : root + "/ascmhl/" + h.chain.first().path;
        if (fault == "flip") {
            QByteArray b = readAll(root + "/-a b.mov");
            // XOR 0x80 flips the top bit of the last byte, index 999 of 1000, so the size is
            // unchanged and only the hash can catch it.
            b[999] = char(b[999] ^ 0x80);
            writeAll(root + "/-a b.mov", b);
        } else if (fault == "remove") {
            QFile::remove(root + "/sub/é.mov");
        } else if (fault == "add") {
            file("drive/sub/extra \"x\".mov", "new");
        } else if (fault == "grow") {
            QFile f(root + "/-a b.mov");
            QVERIFY(f.open(QIODevice::Append));
            f.write("x");
        } else if (fault == "manifest") {
            // Changing the hostname alters the manifest's bytes, so its C4 no longer matches the
            // one the chain records.
            writeAll(manifest, readAll(manifest).replace("<hostname>h<", "<hostname>x<"));
        } else if (fault == "stray") {
            // A copy of the manifest under a second sequence number that the chain does not list.
            file("drive/ascmhl/0002_drive_2026-01-01_000000Z.mhl", readAll(manifest));
        } else if (fault == "nochain") {
            QFile::remove(root + "/ascmhl/ascmhl_chain.xml");
        } else if (fault == "outside") {
            // The chain's entry is rewritten to a path starting with "../", keeping its C4.
            writeAll(root + "/ascmhl/ascmhl_chain.xml", writeChain({{1, "../" + h.chain.first().path, h.chain.first().c4}}));
        } else if (fault == "escape") {
            // The manifest lists ../outside.mov, a real file just outside the drive. The chain is
            // rewritten with the new manifest's C4, so the escaping path is the only fault.
            MhlGeneration bad = g;
            bad.files[0].path = "../outside.mov";
            file("outside.mov", pattern(1000, 0));
            const QByteArray m = writeManifest(bad);
            writeAll(manifest, m);
            writeAll(root + "/ascmhl/ascmhl_chain.xml", writeChain({{1, h.chain.first().path, c4Id(m)}}));
        }
        // The count is taken before the run, so the checks below can see whether the run added a
        // generation.
        const int before = generations(root).size();
        ToolResult v;
        if (fault == "readonly") {
            // As a user who may read the drive but not write to it.
            QVERIFY(runTool("chmod", {"-R", "a+rX", m_dir->path()}).ok());
            QVERIFY(runTool("chmod", {"-R", "a-w", root}).ok());
            v = runTool("setpriv", {"--reuid=nobody", "--regid=nogroup", "--clear-groups", programPath(), "--verify", root});
            runTool("chmod", {"-R", "u+w", root});
        } else {
            v = verifyCommand(root);
        }
        const QString err = QString::fromUtf8(v.out + v.err);
        QCOMPARE(v.exitCode, status);
        QVERIFY2(err.contains(says), qPrintable(err));
        // A check that read the files adds a generation; one that could not
        // trust the history, or write, adds none.
        const bool wrote = fault.isEmpty() || fault == "flip" || fault == "remove" || fault == "add" || fault == "grow";
        QCOMPARE(generations(root).size(), before + (wrote ? 1 : 0));
        // For faulted rows the independent check is expected to complain about the files, so only
        // the absence of a C4 complaint is required.
        if (wrote) {
            const QString problems = checkHistory(root);
            if (fault.isEmpty())
                QVERIFY2(problems.isEmpty(), qPrintable(problems));
            else
                QVERIFY2(!problems.contains("C4"), qPrintable(problems)); // the chain stays sound
        }
    }

    // A history another tool wrote: uppercase hex, md5, sha1 and xxh128
    // beside xxh64, a C4 per file, ignore patterns, elements this program
    // does not know, and a chain made by the independent script's rules.
    void foreignHistory()
    {
        const QString root = path("lab");
        const QByteArray data = pattern(5000, 9);
        file("lab/Clips/A.mov", data);
        file("lab/.DS_Store", "finder");
        file("lab/tmp/scratch", "ignored");
        HashKinds all;
        all.md5 = all.sha1 = all.xxh128 = all.sha512 = true;
        const FileHash h = hashFile(path("lab/Clips/A.mov"), ReadFrom::Memory, nullptr, all);
        // The manifest holds no xxh64 entry, so every match below rests on the other kinds. Its
        // directoryhash values do not match the folder, and the check must pass anyway.
        const QByteArray manifest =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<hashlist version=\"2.0\" xmlns=\"urn:ASC:MHL:v2.0\">\n"
            "<creatorinfo><creationdate>2020-01-16T09:15:00+01:00</creationdate><hostname>lab</hostname>"
            "<tool version=\"1.0\">other</tool><author email=\"a@b.c\">Someone</author></creatorinfo>\n"
            "<processinfo><process>in-place</process><ignore><pattern>/tmp</pattern></ignore></processinfo>\n"
            "<hashes><hash><path size=\"5000\">Clips/A.mov</path>"
            "<c4 action=\"original\">" + mhlValue(h, "c4") + "</c4>"
            "<md5 action=\"original\">" + h.md5.toUpper() + "</md5>"
            "<sha1 action=\"original\">" + h.sha1 + "</sha1>"
            "<xxh128 action=\"original\">" + h.xxh128 + "</xxh128>"
            "<metadata><foo bar=\"1\">x</foo></metadata></hash>\n"
            "<directoryhash><path>Clips/</path><content><md5>00</md5></content><structure><md5>00</md5></structure></directoryhash>"
            "</hashes></hashlist>\n";
        file("lab/ascmhl/0001_lab_2020-01-16_091500Z.mhl", manifest);
        // The chain's C4 comes from the independent script's c4 function rather than from this
        // program's c4Id.
        const ToolResult c4 = runTool("python3", {"-c", "import sys; sys.path.insert(0, '" KESTRANA_SOURCE_DIR "/tests'); import mhlcheck; "
                                                        "print(mhlcheck.c4(open(sys.argv[1], 'rb').read()))",
                                                  path("lab/ascmhl/0001_lab_2020-01-16_091500Z.mhl")});
        QVERIFY(c4.ok());
        file("lab/ascmhl/ascmhl_chain.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ascmhldirectory xmlns=\"urn:ASC:MHL:DIRECTORY:v2.0\">"
                                            "<hashlist sequencenr=\"1\"><path>0001_lab_2020-01-16_091500Z.mhl</path><c4>" +
                                                c4.out.trimmed() + "</c4></hashlist></ascmhldirectory>\n");
        MhlVerifyOptions o;
        // With appendGeneration off, the check only reads and the lab folder gains no generation.
        o.appendGeneration = false;
        // This call passes the ascmhl folder itself, and the one below passes the root; both forms
        // are accepted.
        MhlVerifyResult r = k64::verifyFolder(root + "/ascmhl", o);
        QVERIFY2(r.allMatch(), qPrintable(r.text()));
        // Only one file is checked, and allMatch shows that neither .DS_Store nor the file under
        // the ignored tmp folder is reported as new.
        QCOMPARE(r.checked, 1);

        QByteArray flipped = data;
        // Flipping one bit of the first byte must be reported under every kind the manifest holds.
        flipped[0] = char(flipped[0] ^ 1);
        writeAll(path("lab/Clips/A.mov"), flipped);
        r = k64::verifyFolder(root, o);
        QVERIFY(!r.allMatch());
        QCOMPARE(r.changed.size(), 1);
        for (const char *kind : {"c4 ", "md5 ", "sha1 ", "xxh128 "})
            QVERIFY2(r.changed.first().contains(kind), qPrintable(r.changed.first()));
    }

    // A folder the copy job cannot make leaves nothing of itself behind.
    void unmakeableFolder()
    {
        ScriptedUi ui;
        FakeBatch batch;
        batch.add<FakeClip>(ui, file("card/A/a.mov", pattern(100, 1)));
        batch.add<FakeClip>(ui, file("card/B/b.mov", pattern(100, 2)));
        QDir().mkpath(path("out"));
        // A plain file named B sits where the job's B folder must go, so making that folder fails.
        file("out/2026-01-02/B", "a file where the folder belongs");
        CopyJob job(ui);
        // start refuses up front: the warning names the blocked folder, the A folder it could have
        // made is absent, and the dated folder holds only the blocking file.
        QVERIFY(!job.start(batch.list(), {{path("out"), false}}, settings(path("card"))));
        QVERIFY(ui.warnings.join('\n').contains("Creating output folder:\n" + path("out/2026-01-02/B")));
        QVERIFY(!QFileInfo::exists(path("out/2026-01-02/A")));
        QCOMPARE(QDir(path("out/2026-01-02")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"B"});
    }

    // Cancel: the clip in progress goes, the proven copies stay and are
    // listed, and their hash list is written.
    void cancelKeepsProven()
    {
        ScriptedUi ui;
        FakeBatch batch;
        const QString first = file("card/a.mov", pattern(1000, 1));
        // The second file is 4 MiB and the copier is slowed for b.mov, so the cancel lands while
        // it is part-way through.
        const QString second = file("card/b.mov", pattern(4 << 20, 2));
        batch.add<FakeClip>(ui, first);
        batch.add<FakeClip>(ui, second);
        QDir().mkpath(path("A"));
        CopierFaults faults;
        faults.slow(1 << 20, "b.mov");
        CopyJob *running = nullptr;
        CopyJobRun r;
        {
            CopyJob job(ui);
            running = &job;
            bool done = false;
            job.onFinished = [&](const CopyJobResult &res) {
                r.result = res;
                done = true;
            };
            QVERIFY(job.start(batch.list(), {{path("A"), false}}, settings(path("card"))));
            // The first clip settled, the second one half copied.
            QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(path("A/2026-01-02/.b.mov.k64copy")), 30000);
            running->stop();
            QTRY_VERIFY_WITH_TIMEOUT(done, 30000);
        }
        QVERIFY(r.result.cancelled);
        QVERIFY2(r.result.kept == QStringList{path("A/2026-01-02/a.mov")}, qPrintable(r.result.message()));
        QVERIFY(r.result.message().contains("These proven copies stay:\n" + path("A/2026-01-02/a.mov")));
        QVERIFY(!QFileInfo::exists(path("A/2026-01-02/b.mov")));
        QVERIFY(!QFileInfo::exists(path("A/2026-01-02/.b.mov.k64copy")));
        const QString problems = checkHistory(path("A/2026-01-02"));
        QVERIFY2(problems.isEmpty(), qPrintable(problems));
        // The hash list written on cancel holds a single entry, the proven a.mov.
        QCOMPARE(readAll(path("A/2026-01-02/ascmhl/") + generations(path("A/2026-01-02")).first()).count("<hash>"), 1);
    }
};

QTEST_GUILESS_MAIN(TestMhl)
#include "test_mhl.moc"
