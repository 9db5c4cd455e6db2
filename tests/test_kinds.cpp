// The table of kinds decides what every file is: extensions match whole and in
// any case, never by a part of their letters, and gathering loads exactly what
// the table names.
#include "batch/gather.h"
#include "clips/kinds.h"
#include "testsupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace k64;
using namespace k64::test;

// Registers ClipKind with Qt's metatype system so that it can be a QTest data column and be read
// back with QFETCH.
Q_DECLARE_METATYPE(k64::ClipKind)

class TestKinds : public QObject {
    Q_OBJECT
private slots:
    // Each row gives a path and what kindOfPath should report for it: whether it is known, and for
    // a known one its kind, whether it is a sequence frame and whether it takes a speed. For
    // unknown rows the kind and flag columns are filled in but never compared.
    void kindOfName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("known");
        QTest::addColumn<ClipKind>("kind");
        QTest::addColumn<bool>("frame");
        QTest::addColumn<bool>("speed");
        QTest::newRow("mov") << "A001C003.mov" << true << ClipKind::Movie << false << true;
        QTest::newRow("capital MOV") << "A001C003.MOV" << true << ClipKind::Movie << false << true;
        QTest::newRow("braw with dots") << "Clip.Take2.braw" << true << ClipKind::Movie << false << true;
        QTest::newRow("nev") << "N001.nev" << true << ClipKind::Movie << false << true;
        // The folder part of the path is ignored and only the last extension counts, so ".MXF"
        // still matches the lowercase table entry.
        QTest::newRow("mxf") << "/card/A.MXF" << true << ClipKind::Mxf << false << false;
        QTest::newRow("wav") << "take.wav" << true << ClipKind::Wav << false << false;
        QTest::newRow("dng frame") << "a_0001.dng" << true << ClipKind::DngSequence << true << true;
        QTest::newRow("ari frame") << "F.0001.ari" << true << ClipKind::ArriSequence << true << false;
        QTest::newRow("arx frame") << "F.0001.ARX" << true << ClipKind::ArriSequence << true << false;
        QTest::newRow("mts") << "00001.MTS" << true << ClipKind::AttributeOnly << false << false;
        // Letters that a part-of-the-name test would have taken for a kind.
        QTest::newRow("arw holds ar") << "photo.arw" << false << ClipKind::Movie << false << false;
        QTest::newRow("war holds ar") << "x.war" << false << ClipKind::Movie << false << false;
        QTest::newRow("sdng holds dng") << "x.sdng" << false << ClipKind::Movie << false << false;
        QTest::newRow("wave holds wav") << "x.wave" << false << ClipKind::Movie << false << false;
        QTest::newRow("mxf in the middle") << "A.mxf.bak" << false << ClipKind::Movie << false << false;
        QTest::newRow("no extension") << "README" << false << ClipKind::Movie << false << false;
        // A dot in a folder name must not count as the extension, because the file name "clip" has
        // none.
        QTest::newRow("dot in folder only") << "/a.mov/clip" << false << ClipKind::Movie << false << false;
    }
    void kindOfName()
    {
        QFETCH(QString, name);
        QFETCH(bool, known);
        QFETCH(ClipKind, kind);
        QFETCH(bool, frame);
        QFETCH(bool, speed);
        // kindOfPath gives a pointer to the matching table entry, or null when no entry matches
        // the extension.
        const KindInfo *k = kindOfPath(name);
        QCOMPARE(k != nullptr, known);
        // Unknown names stop here, since the kind and flag columns mean nothing for them.
        if (!k)
            return;
        QCOMPARE(k->kind, kind);
        QCOMPARE(k->sequenceFrame, frame);
        QCOMPARE(k->takesSpeed, speed);
        // The derived lists must agree with each entry's flags. For "a_0001.dng" both takesSpeed
        // and sequenceFrame are true, so ".dng" must appear in speedExtensions and in
        // imagebasedExtensions.
        QCOMPARE(speedExtensions().contains(k->ext), speed);
        QCOMPARE(imagebasedExtensions().contains(k->ext), frame);
    }

    void listsComeFromTheTable()
    {
        // The derived lists keep the table's order, so these comparisons also fix the order of the
        // table itself.
        QCOMPARE(supportedExtensions(), QStringList({".mp4", ".mov", ".braw", ".crm", ".dng", ".ari", ".arx", ".nev", ".wav",
                                                     ".mxf", ".m2ts", ".mts", ".avi"}));
        QCOMPARE(imagebasedExtensions(), QStringList({".dng", ".ari", ".arx"}));
        QCOMPARE(justattExtensions(), QStringList({".m2ts", ".mts", ".avi"}));
        // Every entry holds its extension in lowercase with a leading dot, which is what lets a
        // name's suffix be compared whole and without regard to case.
        for (const KindInfo &k : clipKinds()) {
            QCOMPARE(k.ext, k.ext.toLower());
            QVERIFY2(k.ext.startsWith('.'), qPrintable(k.ext));
            // Only movies keep a backup in the file; attribute-only files take nothing.
            QCOMPARE(k.revertible, k.kind == ClipKind::Movie);
            if (k.kind == ClipKind::AttributeOnly)
                QVERIFY(!k.takesTimecode && !k.takesReel && !k.takesSpeed);
        }
    }

    // Gathering a folder loads the table's kinds and nothing that merely
    // resembles them.
    void gatheringFollowsTheTable()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // Four of the eight names are real kinds, in either case. The other four carry a kind's
        // letters inside a longer extension or before a trailing one.
        const QStringList files = {"A001.MOV", "b.mp4", "photo.arw", "x.war", "take.wav", "notes.wave", "c.mxf.bak", "d.MXF"};
        for (const QString &f : files)
            writeAll(dir.filePath(f), "x");
        const Gathered g = gatherClips({dir.path()}, false, imagebasedExtensions());
        QStringList names;
        for (const QString &p : g.files)
            names << QFileInfo(p).fileName();
        // Sorting removes any dependence on the order in which gatherClips returns the files, and
        // keeping only file names removes the temporary folder's path.
        names.sort();
        QCOMPARE(names, QStringList({"A001.MOV", "b.mp4", "d.MXF", "take.wav"}));
    }
};

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, without windows.
QTEST_GUILESS_MAIN(TestKinds)
#include "test_kinds.moc"
