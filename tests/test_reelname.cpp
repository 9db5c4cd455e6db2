// Reel names cleaned for what each kind of clip can hold: a table of cases per
// kind, and one change per kind from the command line read back by another
// reader (ffprobe and MediaInfo for QuickTime, exiftool for DNG, the bytes of
// the ARRI header).
#include "clips/reelname.h"
#include "imagefixtures.h"
#include "testsupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using namespace k64;
using namespace k64::test;

// Registers ClipKind with the meta-type system, which addColumn<ClipKind> and QFETCH need in order
// to store and read the kind in a test row.
Q_DECLARE_METATYPE(k64::ClipKind)

class TestReelName : public QObject {
    Q_OBJECT

    QTemporaryDir m_home;

private slots:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        // m_home is a member, so the folder handed to isolateSettings stays in place until every
        // test of the case has run.
        isolateSettings(m_home);
    }

    void cleaned_data()
    {
        QTest::addColumn<ClipKind>("kind");
        QTest::addColumn<QString>("reel");
        QTest::addColumn<QString>("expected");
        const QString allPath = QStringLiteral("a/b\\c:d*e?f\"g<h>i|j");
        const QString noPath = QStringLiteral("a_b_c_d_e_f_g_h_i_j");
        const QString accented = QString::fromUtf8("Día Ångström");
        const QString tokyo = QString::fromUtf8("東京 Ω");
        // The rows in this loop are added once per kind and named with its prefix, as in "ARRI:
        // plain name kept"; only some expected values depend on the kind.
        for (ClipKind k : {ClipKind::Movie, ClipKind::DngSequence, ClipKind::ArriSequence}) {
            const char *name = k == ClipKind::Movie ? "QuickTime" : k == ClipKind::DngSequence ? "DNG" : "ARRI";
            auto row = [&](const char *what) -> QTestData & {
                return QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(name), QLatin1String(what)))) << k;
            };
            row("plain name kept") << "A001" << "A001";
            // For ARRI the cleaned "Day 01_a_b" is 10 characters long and is cut to its first 8,
            // "Day 01_a".
            row("slash and colon") << "Day 01/a:b" << QString(k == ClipKind::ArriSequence ? "Day 01_a" : "Day 01_a_b");
            row("every path character") << allPath << (k == ClipKind::ArriSequence ? noPath.left(8) : noPath);
            // Tab, line feed, carriage return, DEL and the line separator U+2028 are dropped
            // outright rather than replaced by an underscore, so the digits close up to "A001".
            row("control characters and line breaks removed")
                << QString::fromUtf8("A\t0\n0\r1\x7f\u2028") << "A001";
            row("spaces at the ends trimmed") << "  A001  " << "A001";
            row("nothing left") << "\t\n" << "";
        }
        // QuickTime holds UTF-8; DNG and ARRI hold ASCII only.
        QTest::newRow("QuickTime: accents kept") << ClipKind::Movie << accented << accented;
        QTest::newRow("QuickTime: any script kept") << ClipKind::Movie << tokyo << tokyo;
        QTest::newRow("DNG: accents dropped") << ClipKind::DngSequence << accented << "Dia Angstrom";
        // Characters with no ASCII base letter become one underscore each and the space stays, so
        // 東, 京 and Ω give "__ _".
        QTest::newRow("DNG: other scripts replaced") << ClipKind::DngSequence << tokyo << "__ _";
        // ß is not a letter with an accent, so it is replaced rather than reduced to a base
        // letter.
        QTest::newRow("DNG: sharp s replaced") << ClipKind::DngSequence << QString::fromUtf8("Straße") << "Stra_e";
        // "Día Ångström" first becomes "Dia Angstrom", and its first 8 characters are "Dia Angs".
        QTest::newRow("ARRI: accents dropped, cut at 8") << ClipKind::ArriSequence << accented << "Dia Angs";
        // Each kind's room, never cut inside a character.
        QTest::newRow("DNG: cut at 27") << ClipKind::DngSequence << QString(40, 'x') << QString(27, 'x');
        // 26 x's, two spaces and a y make 29 characters; cutting at 27 leaves 26 x's and a space,
        // and trimming after the cut removes that space.
        QTest::newRow("DNG: cut, then trimmed") << ClipKind::DngSequence << QString(26, 'x') + "  y" << QString(26, 'x');
        QTest::newRow("ARRI: cut at 8") << ClipKind::ArriSequence << "A001C002R3" << "A001C002";
        const QString clef = QString::fromUtf8("\U0001D11E"); // 4 bytes, a surrogate pair in UTF-16
        // 65533 one-byte x's plus the 4-byte clef make 65537 bytes; the clef cannot fit whole
        // within 65535, so all of it goes, both of its UTF-16 units.
        QTest::newRow("QuickTime: cut at 65535 bytes, whole characters")
            << ClipKind::Movie << QString(65533, 'x') + clef << QString(65533, 'x');
        // 0xD800 is a high surrogate with no low surrogate after it, so it is no character and is
        // removed.
        QTest::newRow("QuickTime: lone surrogate removed") << ClipKind::Movie << QString("A0") + QChar(0xD800) + "01" << "A001";
        // Kinds that are never given a reel keep it as asked.
        QTest::newRow("MXF: as it is") << ClipKind::Mxf << "Day 01/a:b" << "Day 01/a:b";
        QTest::newRow("WAV: as it is") << ClipKind::Wav << "Day 01/a:b" << "Day 01/a:b";
    }
    void cleaned()
    {
        QFETCH(ClipKind, kind);
        QFETCH(QString, reel);
        QFETCH(QString, expected);
        const QString out = cleanReelName(reel, kind);
        QCOMPARE(out, expected);
        // Cleaning what is clean changes nothing.
        QCOMPARE(cleanReelName(out, kind), out);
    }

    // "Day 01/a:b" from the command line: one line says what was written
    // instead, and another reader reads that.
    void writtenCleaned_data()
    {
        // Here the kind is a file extension, which picks the fixture and the suffix of the file
        // made.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("written");
        QTest::newRow("QuickTime") << "mov" << "Day 01_a_b";
        QTest::newRow("MP4") << "mp4" << "Day 01_a_b";
        // "Día 01/a:b" loses its accent and has / and : replaced, giving "Dia 01_a_b"; ARRI then
        // cuts that to 8.
        QTest::newRow("DNG") << "dng" << "Dia 01_a_b";
        QTest::newRow("ARRI") << "ari" << "Dia 01_a";
    }
    void writtenCleaned()
    {
        QFETCH(QString, kind);
        QFETCH(QString, written);
        QTemporaryDir dir;
        QString path;
        // The ASCII reel serves QuickTime and MP4, which keep UTF-8; the DNG and ARRI branches
        // swap in an accented one so accent stripping is read back too.
        QString asked = QStringLiteral("Day 01/a:b");
        QString rule;
        if (kind == "mov" || kind == "mp4") {
            if (!haveProgram("ffmpeg") || !haveProgram("ffprobe") || !haveProgram("mediainfo"))
                QSKIP("needs ffmpeg, ffprobe and mediainfo");
            path = dir.filePath("A001C001." + kind);
            // The -timecode option gives the movie a tmcd timecode track, the stream ffprobe is
            // searched for below.
            const ToolResult made = runTool("ffmpeg", {"-v", "error", "-y", "-f", "lavfi", "-i", "testsrc=size=64x48:rate=25",
                                                       "-t", "0.2", "-timecode", "01:00:00:00", "-c:v", "mpeg4", path});
            QVERIFY2(made.ok(), made.err.constData());
            rule = reelNameRule(ClipKind::Movie);
        } else if (kind == "dng") {
            if (!haveProgram("convert") || !haveProgram("exiftool"))
                QSKIP("needs convert and exiftool");
            path = dir.filePath("A001_0001.dng");
            QCOMPARE(makeExiftoolDng(path, false, dngTagArgs("01:00:00:00", "25", "A001")), QString());
            asked = QString::fromUtf8("Día 01/a:b");
            rule = reelNameRule(ClipKind::DngSequence);
        } else {
            path = dir.filePath("A001C001_0000001.ari");
            // The ARRI frame is built from bytes by the fixture, so this branch needs no outside
            // tool and is never skipped.
            writeAll(path, makeArriFrame(25000, QByteArray::fromHex("00000001"), 25, "A001"));
            asked = QString::fromUtf8("Día 01/a:b");
            rule = reelNameRule(ClipKind::ArriSequence);
        }

        const ToolResult r = runTool(programPath(), {path, "-tc", "10:00:00:00", "-reel", asked}, 60000);
        QCOMPARE(r.exitCode, 0);
        // Standard output is one line: "ok: " and the path, then the new timecode and the reel
        // actually written, separated by tabs.
        QCOMPARE(QString::fromUtf8(r.out), "ok: " + path + "\ttc:\t10:00:00:00\treelname:\t" + written + "\n");
        // Standard error names both the asked and the written reel and ends with the kind's rule
        // text, word for word.
        QCOMPARE(QString::fromUtf8(r.err), path + ": reel name \"" + asked + "\" written as \"" + written + "\": " + rule + "\n");

        if (kind == "mov" || kind == "mp4") {
            QString probed;
            const QJsonArray streams = QJsonDocument::fromJson(runTool("ffprobe", {"-v", "error", "-show_streams", "-of", "json", path}).out)
                                           .object().value("streams").toArray();
            // probed stays empty if no stream carries the tmcd tag, and the comparison then fails.
            for (const QJsonValue v : streams)
                if (v.toObject().value("codec_tag_string").toString() == "tmcd")
                    probed = v.toObject().value("tags").toObject().value("reel_name").toString();
            QCOMPARE(probed, written);
            // MediaInfo reports the reel as the Title of the Other track.
            const QString info = QString::fromUtf8(runTool("mediainfo", {"--Inform=Other;%Title%", path}).out).trimmed();
            QCOMPARE(info, written);
        } else if (kind == "dng") {
            QCOMPARE(exiftoolValues({path}, "ReelName"), QStringList{written});
        } else {
            // The 8 bytes at offset 1272 hold the reel, padded with NUL bytes to 8; "Dia 01_a"
            // fills all eight.
            QCOMPARE(readAll(path).mid(1272, 8), written.toLatin1().leftJustified(8, '\0'));
        }
        // Read back by the program itself, as the table shows it.
        const ToolResult again = runTool(programPath(), {path}, 60000);
        QCOMPARE(QString::fromUtf8(again.out), path + "\ttc:\t10:00:00:00\treelname:\t" + written + "\n");
    }

    // A reel that needs no cleaning is written without a word.
    void cleanReelSaysNothing()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("A001C001_0000001.ari");
        writeAll(path, makeArriFrame(25000, QByteArray::fromHex("00000001"), 25, "A001"));
        // "A002" is 4 ASCII characters with nothing to replace, within ARRI's 8, so the cleaned
        // reel equals the asked one.
        const ToolResult r = runTool(programPath(), {path, "-reel", "A002"}, 60000);
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(QString::fromUtf8(r.err), QString());
    }
};

QTEST_GUILESS_MAIN(TestReelName)
#include "test_reelname.moc"
