// The pieces under every in-place change: a change planned in memory reads
// exactly like the file it becomes, and the template movie is made in a
// private folder that goes away with it.
#include "testsupport.h"

#include "io/safewrite.h"
#include "io/plannedchange.h"
#include "tools/templatemovie.h"

#include <QtTest>
#include <sys/stat.h>

using namespace k64;
using namespace k64::test;

class TestSafeChange : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    void plannedReadsAsApplied_data()
    {
        // Steps as text: "w POS TEXT" writes, "a TEXT" appends, "r LEN" resizes.
        QTest::addColumn<QStringList>("steps");
        // Each row runs on the same 40-byte file built below.
        QTest::newRow("overwrite inside") << QStringList{"w 3 XYZ"};
        QTest::newRow("append after a cut") << QStringList{"r 10", "a TAIL"};
        // Resizing to 5 and then to 12 leaves bytes 5 to 11 zero, and the write then sets bytes 10
        // and 11.
        QTest::newRow("cut then grow zero-fills") << QStringList{"r 5", "r 12", "w 10 ab"};
        QTest::newRow("write across the end") << QStringList{"w 30 0123456789"};
        // "a C" makes the plan 41 bytes long, so the write at 41 grows it to 42.
        QTest::newRow("later writes win") << QStringList{"w 0 AAAA", "w 2 BB", "a C", "w 41 D"};
        // The write fills bytes 20 to 27; the cut to 24 keeps only 20 to 23 of it, and Z lands at
        // 24.
        QTest::newRow("shrink over a write") << QStringList{"w 20 QQQQQQQQ", "r 24", "a Z"};
    }
    void plannedReadsAsApplied()
    {
        QFETCH(QStringList, steps);
        const QString path = m_dir.filePath("plan.bin");
        QByteArray original;
        // 40 bytes: a to z, then a to n.
        for (int i = 0; i < 40; ++i)
            original += char('a' + i % 26);
        writeAll(path, original);
        FileSource src(path);
        // The plan reads the file only through src; nothing is written until applyTo and commit.
        PlannedChange plan(src);
        for (const QString &s : steps) {
            const QStringList p = s.split(' ');
            if (p[0] == "w")
                plan.write(p[1].toLongLong(), p[2].toLatin1());
            else if (p[0] == "a")
                plan.append(p[1].toLatin1());
            else
                plan.resize(p[1].toLongLong());
        }
        // planned is the whole plan read at once; the reads below take 9 bytes every 7, so they
        // overlap, and the last one is shortened to end at plan.size().
        const QByteArray planned = plan.read(0, plan.size());
        // Reads of any window agree with the whole.
        for (int64_t at = 0; at < plan.size(); at += 7)
            QCOMPARE(plan.read(at, std::min<int64_t>(9, plan.size() - at)), planned.mid(int(at), 9));
        // A read that reaches one byte past the end throws rather than returning fewer bytes.
        QVERIFY_EXCEPTION_THROWN(plan.read(plan.size() - 1, 2), FormatError);
        QCOMPARE(readAll(path), original); // nothing written yet
        FileTransaction tx(path);
        plan.applyTo(tx);
        tx.commit();
        QCOMPARE(readAll(path), planned);
    }

    void templateArguments_data()
    {
        QTest::addColumn<QString>("aspect");
        QTest::addColumn<QStringList>("expected");
        // The expected input is the absolute form of "-clip.mov" against the current folder.
        const QString in = QDir::current().absoluteFilePath("-clip.mov");
        // Without an aspect no -aspect pair appears, and the reel only ever sits inside
        // "reel_name=-R".
        QTest::newRow("no aspect") << QString()
                                   << QStringList{"-hide_banner", "-i", in, "-timecode", "10:00:00;00", "-metadata:s:v:0", "reel_name=-R",
                                                  "-c", "copy", "-t", "0.1", "/out/t.mov", "-y"};
        QTest::newRow("aspect") << QStringLiteral("16:9")
                                << QStringList{"-hide_banner", "-i", in, "-aspect", "16:9", "-timecode", "10:00:00;00", "-metadata:s:v:0",
                                               "reel_name=-R", "-c", "copy", "-t", "0.1", "/out/t.mov", "-y"};
    }
    void templateArguments()
    {
        QFETCH(QString, aspect);
        QFETCH(QStringList, expected);
        // A relative name beginning with "-" becomes an absolute path, never an option.
        QCOMPARE(TemplateMovie::arguments("-clip.mov", aspect, "10:00:00;00", "-R", "/out/t.mov"), expected);
    }

    void templateInPrivateFolder()
    {
        const QString clip = m_dir.filePath("clip.mov");
        const ToolResult made = runTool("ffmpeg", {"-v", "error", "-y", "-f", "lavfi", "-i", "testsrc=size=64x48:rate=25", "-t", "0.5",
                                                   "-c:v", "mpeg4", clip});
        QVERIFY2(made.ok(), made.err.constData());
        QString folder;
        {
            // The template is made from the clip with timecode 10:00:00:00 and reel B002, both
            // read back by ffprobe below.
            TemplateMovie t({"ffmpeg", clip, "10:00:00:00", "B002", ""});
            QVERIFY2(t.exists(), qPrintable(t.diagnostic()));
            QCOMPARE(QFileInfo(t.path()).fileName(), QStringLiteral("temptrashdeleteme.mov"));
            folder = QFileInfo(t.path()).absolutePath();
            // The folder is a new one, not the system temporary folder itself.
            QVERIFY(folder != QDir(QDir::tempPath()).absolutePath());
            struct stat st {};
            QCOMPARE(::stat(QFile::encodeName(folder).constData(), &st), 0);
            // Permission bits 0700: only the owner can read, write or enter the folder.
            QCOMPARE(int(st.st_mode & 0777), 0700);
            const ToolResult probe = runTool("ffprobe", {"-v", "error", "-show_entries", "stream_tags=timecode,reel_name", t.path()});
            QVERIFY2(probe.out.contains("10:00:00:00") && probe.out.contains("B002"), probe.out.constData());
        }
        // Leaving the scope destroys t, which removes the folder along with the movie.
        QVERIFY(!QFileInfo::exists(folder));
    }

    void templateWithoutFfmpeg()
    {
        QString folder;
        {
            // The program path does not exist, so the tool cannot be started.
            TemplateMovie t({"/nonexistent/ffmpeg", m_dir.filePath("clip.mov"), "10:00:00:00", "", ""});
            QVERIFY(!t.exists());
            QVERIFY2(t.diagnostic().contains("could not be started"), qPrintable(t.diagnostic()));
            // t still reports a path when nothing was made, so the folder it names can be checked
            // for removal.
            folder = QFileInfo(t.path()).absolutePath();
        }
        QVERIFY(!QFileInfo::exists(folder));
    }
};

QTEST_GUILESS_MAIN(TestSafeChange)
#include "test_safechange.moc"
