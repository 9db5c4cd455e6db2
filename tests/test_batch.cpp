// The batch without a window: which files a pick or a drop gathers, the display
// order kept through sorting and removal, and a load that meets unreadable files.
#include "batch/batch.h"
#include "batch/gather.h"
#include "batch/rowcells.h"
#include "testsupport.h"

#include <QDir>
#include <QtTest>

using namespace k64;

namespace {

// A ClipRecord whose kind is given by the test rather than found, Media unless the caller passes
// another. The batch and row-cell code can then be driven from paths that need not exist on disk.
class FakeClip : public ClipRecord {
public:
    FakeClip(UserInterface &ui, const QString &path, Kind kind = Kind::Media) : ClipRecord(ui, path), m_kind(kind)
    {
        // initNames runs once the base is built. It fills the names the tests read back from the
        // path: "/c/clip1.mov" gives basename "clip1", and a path ending ".dng" gives ext ".dng".
        initNames();
    }
    Kind kind() const override { return m_kind; }

private:
    Kind m_kind;
};

// Parent folders are made first, so any nesting depth works. The default content "x" keeps the
// file from being empty.
void touch(const QString &path, const QByteArray &data = "x")
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    test::writeAll(path, data);
}

// Reduces full paths to bare file names, so expected lists do not depend on where the temporary
// folder lies.
QStringList names(const QStringList &paths)
{
    QStringList out;
    for (const QString &p : paths)
        out << QFileInfo(p).fileName();
    return out;
}

} // namespace

class TestBatch : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // Valid only after init. QtTest runs init before every test slot, and replacing m_dir deletes
    // the previous temporary folder, so no test sees another's files.
    QString root() const { return m_dir->path(); }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
    }

    // One card holds clips at three depths, a "._" file beside its clip, a text file, and names
    // that differ only in case.
    void gathersOnlyClips()
    {
        touch(root() + "/card/A001.mov");
        touch(root() + "/card/._A001.mov");
        touch(root() + "/card/notes.txt");
        touch(root() + "/card/B.mov");
        touch(root() + "/card/a.MOV");
        touch(root() + "/card/sub/C001.mxf");
        touch(root() + "/card/sub/deeper/D001.wav");
        const QStringList image = imagebasedExtensions();

        // The second argument chooses subfolders. With false only the card's own clips are taken:
        // notes.txt, "._A001.mov" and everything under sub are left out. One picked folder is
        // itself the location.
        Gathered flat = gatherClips({root() + "/card"}, false, image);
        QVERIFY(flat.valid);
        QCOMPARE(flat.location, root() + "/card");
        // Character-code order: capitals first.
        QCOMPARE(names(flat.files), QStringList({"A001.mov", "B.mov", "a.MOV"}));

        Gathered deep = gatherClips({root() + "/card"}, true, image);
        // With subfolders, the top level comes first, then sub, then sub/deeper, each in name
        // order.
        QCOMPARE(names(deep.files), QStringList({"A001.mov", "B.mov", "a.MOV", "C001.mxf", "D001.wav"}));

        // A file dropped twice, or with its folder, is gathered once; "._" files never.
        Gathered dropped = gatherClips({root() + "/card/B.mov", root() + "/card", root() + "/card/B.mov",
                                        root() + "/card/._A001.mov"},
                                       false, image);
        // The order is name order, not drop order: B.mov was dropped first yet lists after
        // A001.mov, and its two drops plus the folder give one entry.
        QCOMPARE(names(dropped.files), QStringList({"A001.mov", "B.mov", "a.MOV"}));
        // A folder and a file inside it give the folder as location.
        QCOMPARE(dropped.location, root() + "/card");
    }

    // Five frames in one folder count as one clip, named by their first frame. sound.wav beside
    // them is not listed, and other/X.wav sorts before seq by full path.
    void imageFoldersAreOneClip()
    {
        for (int i = 0; i < 5; ++i)
            touch(root() + QStringLiteral("/seq/F_%1.DNG").arg(i, 4, 10, QLatin1Char('0')));
        touch(root() + "/seq/sound.wav");
        touch(root() + "/other/X.wav");
        Gathered g = gatherClips({root() + "/seq", root() + "/other"}, true, imagebasedExtensions());
        QCOMPARE(g.files, QStringList({root() + "/other/X.wav", root() + "/seq/F_0000.DNG"}));

        // Frames dropped as files are clips of their own.
        Gathered files = gatherClips({root() + "/seq/F_0000.DNG", root() + "/seq/F_0001.DNG", root() + "/seq/F_0002.DNG"},
                                     true, imagebasedExtensions());
        // Three frames dropped one by one give three clips, not one.
        QCOMPARE(files.files.size(), 3);
    }

    // Paths and locations are relative to the temporary root, which the test prefixes.
    void rememberedLocation_data()
    {
        QTest::addColumn<QStringList>("paths");
        QTest::addColumn<QString>("location");
        QTest::addColumn<bool>("valid");
        QTest::newRow("one folder") << QStringList{"/X/Y/F1"} << "/X/Y/F1" << true;
        // Two sibling folders under /X/Y give /X, not their common parent /X/Y. Files in /X/Y/F1
        // and /X/Y give /X/Y.
        QTest::newRow("two sibling folders") << QStringList{"/X/Y/F1", "/X/Y/F2"} << "/X" << true;
        QTest::newRow("files") << QStringList{"/X/Y/F1/a.mov", "/X/Y/b.mov"} << "/X/Y" << true;
        QTest::newRow("missing") << QStringList{"/X/nothing"} << "" << false;
        QTest::newRow("empty") << QStringList{""} << "" << false;
    }
    void rememberedLocation()
    {
        QFETCH(QStringList, paths);
        QFETCH(QString, location);
        QFETCH(bool, valid);
        // The same tree is built for every row, so only "/X/nothing" is missing.
        touch(root() + "/X/Y/F1/a.mov");
        touch(root() + "/X/Y/F2/c.mov");
        touch(root() + "/X/Y/b.mov");
        QStringList full;
        for (const QString &p : paths)
            full << (p.isEmpty() ? p : root() + p);
        Gathered g = gatherClips(full, false, imagebasedExtensions());
        QCOMPARE(g.valid, valid);
        // The location is compared only for valid rows; an invalid gather's location is not
        // checked.
        if (valid)
            QCOMPARE(g.location, root() + location);
    }

    // A gather that finds no clip must leave the loaded batch alone but still remember where the
    // user looked.
    void loadKeepsOldBatchWhenNothingFound()
    {
        touch(root() + "/empty/readme.txt");
        test::ScriptedUi ui;
        Batch batch(ui);
        batch.todolist.push_back(std::make_unique<FakeClip>(ui, root() + "/old.mov"));
        batch.sortedlist = {0};
        batch.getfiles({root() + "/empty"});
        QCOMPARE(batch.size(), 1);
        QCOMPARE(ui.infos, QStringList{"No compatible clips found!"});
        QCOMPARE(ui.prefs().str("lastinputloc"), root() + "/empty");
        ui.infos.clear();
        // With the "watch" flag set, the same empty folder no longer reports "No compatible clips
        // found!".
        ui.prefs().setFlag("watch", true);
        batch.getfiles({root() + "/empty"});
        QVERIFY(ui.infos.isEmpty());
    }

    void unreadableFilesAreSkippedAndNamed()
    {
        // Not a movie at all: its record cannot be built.
        touch(root() + "/card/BROKEN.mov", QByteArray(64, '\xff'));
        // Zero bytes may or may not load as an AVI; the test does not depend on it.
        touch(root() + "/card/fine.avi", QByteArray(64, '\0'));
        test::ScriptedUi ui;
        Batch batch(ui);
        batch.getfiles({root() + "/card"});
        // Capitals sort first, so BROKEN.mov is file 1 of 2. The progress line's spacing, "2files,
        // current", is compared exactly.
        QCOMPARE(ui.infos.first(), QStringLiteral("Please wait until files are analyzed"));
        QVERIFY(ui.infos.contains(QStringLiteral("loading: 2files,  current: 1 : ") + root() + "/card/BROKEN.mov"));
        QCOMPARE(ui.infos.last(), QStringLiteral("Files are loaded"));
        QCOMPARE(ui.warnings.size(), 1);
        const QString w = ui.warnings.first();
        QVERIFY2(w.contains(root() + "/card/BROKEN.mov: "), qPrintable(w));
        // Every skipped file adds one line break to the single warning. Whether fine.avi loads or
        // not, loaded plus skipped must be two.
        const int skipped = int(w.count('\n'));
        QCOMPARE(batch.size() + skipped, 2);
        QCOMPARE(batch.sortedlist.size(), batch.size());
        // A load that skipped a file still counts as having loaded.
        QVERIFY(batch.everLoaded());
    }

    void removalKeepsTheDisplayOrder()
    {
        test::ScriptedUi ui;
        Batch batch(ui);
        for (int i = 0; i < 4; ++i)
            batch.todolist.push_back(std::make_unique<FakeClip>(ui, QStringLiteral("/c/clip%1.mov").arg(i)));
        batch.sortedlist = {3, 2, 1, 0};
        // With sortedlist {3,2,1,0}, row 3 is clip0 and row 1 is clip2; the duplicate 1 is
        // ignored. clip1 and clip3 remain in load order. Their display order, clip3 then clip1, is
        // remapped to the new indices {1, 0}. The whole call gives one refresh.
        batch.removeRows({3, 1, 1});
        QCOMPARE(batch.size(), 2);
        QCOMPARE(batch.todolist[0]->basename, QStringLiteral("clip1"));
        QCOMPARE(batch.todolist[1]->basename, QStringLiteral("clip3"));
        QCOMPARE(batch.sortedlist, QVector<int>({1, 0}));
        QCOMPARE(ui.refreshes, 1);
        // Removing every row empties both lists together.
        batch.removeRows({0, 1});
        QVERIFY(batch.empty());
        QVERIFY(batch.sortedlist.isEmpty());
    }

    // A repeated key reverses the order. Values that cannot all be compared make sortBy return
    // false and leave the order as it was.
    void sortingTogglesAndRefusesMixedValues()
    {
        test::ScriptedUi ui;
        Batch batch(ui);
        const QStringList files = {"/c/B.mov", "/c/a.mov", "/c/C.mov"};
        for (const QString &f : files)
            batch.todolist.push_back(std::make_unique<FakeClip>(ui, f));
        batch.sortedlist = {0, 1, 2};
        batch.todolist[0]->info.reel = "R2";
        batch.todolist[1]->info.reel = "R1";
        batch.todolist[2]->info.reel = "R2";

        // Capitals sort before lower case.
        QVERIFY(batch.sortBy("basename"));
        QCOMPARE(batch.sortedlist, QVector<int>({0, 2, 1}));
        QVERIFY(batch.sortBy("basename"));
        QCOMPARE(batch.sortedlist, QVector<int>({1, 2, 0}));
        // Equal values keep load order.
        QVERIFY(batch.sortBy("reelname"));
        QCOMPARE(batch.sortedlist, QVector<int>({1, 0, 2}));
        QVERIFY(batch.sortBy("reelname"));
        QCOMPARE(batch.sortedlist, QVector<int>({2, 0, 1}));

        // Durations only partly known cannot be ordered: the order stays.
        batch.todolist[0]->info.length = 12.5;
        QVERIFY(!batch.sortBy("length"));
        QCOMPARE(batch.sortedlist, QVector<int>({2, 0, 1}));
        batch.todolist[1]->info.length = 3;
        batch.todolist[2]->info.length = 40;
        // With all lengths known, 3, 12.5 and 40 ascend as {1,0,2}. A key not used before starts
        // ascending.
        QVERIFY(batch.sortBy("length"));
        QCOMPARE(batch.sortedlist, QVector<int>({1, 0, 2}));

        // "tc" follows the input mode.
        batch.todolist[0]->creationtime = "03:00:00:00";
        batch.todolist[1]->creationtime = "01:00:00:00";
        batch.todolist[2]->creationtime = "02:00:00:00";
        // With "Creation time", "tc" sorts by creationtime: 01, 02, 03 hours gives {1,2,0}.
        ui.prefs().setStr("inputtimecode", "Creation time");
        QVERIFY(batch.sortBy("tc"));
        QCOMPARE(batch.sortedlist, QVector<int>({1, 2, 0}));
    }

    void rowCells_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("input");
        QTest::addColumn<bool>("processed");
        QTest::addColumn<QStringList>("cells");
        // Each row sits in its own folder, A to D, and the seventh cell shows that folder name,
        // e.g. "A\n".
        const QString s = "/Volumes/CARD/";
        // Sound files cannot take a reel name, so none is promised; an MXF
        // file's reel name is never changed, and its row says so.
        QTest::newRow("wav") << s + "A/S001.wav" << "Source TC" << true
                             << QStringList{"S001\n will be: S001_new", "01:00:00:00\n02:00:00:00", "00:00:10:00\n",
                                            "25\n", "A TC", "No\n", "A\n", "na", "NA\n"};
        // With "Creation time" the second cell shows creationtime 13:58:10:00 over the requested
        // 02:00:00:00.
        QTest::newRow("mxf") << s + "B/C001.mxf" << "Creation time" << true
                             << QStringList{"C001\n will be: C001_new", "13:58:10:00\n02:00:00:00", "00:00:10:00\n",
                                            "25\n", "fixed\n", "No\n", "B\n", "x, x, x\nx, x, x", "NA\nChange not possible"};
        // Modification time minus duration: 14:03:22:00 less the 10 s length is 14:03:12:00. Only
        // the DNG may change speed, so only its speed cell shows "25\n50".
        QTest::newRow("dng") << s + "C/F_0001.dng" << "Modification time (minus duration)" << true
                             << QStringList{"F_0001\n will be: F_0001_new", "14:03:12:00\n02:00:00:00",
                                            "00:00:10:00\n", "25\n50", "V  TC", "No\n", "C\n", "x, x, x\nx, x, x",
                                            "NA\nREEL"};
        QTest::newRow("avi") << s + "D/M.avi" << "Modification time (minus duration)" << false
                             << QStringList{"M\n Change not possible", "Analyzing\n", "???", "25\n", "unknown\n", "No\n",
                                            "D\n", "x, x, x\nx, x, x", "NA\n"};
    }
    void rowCells()
    {
        QFETCH(QString, path);
        QFETCH(QString, input);
        QFETCH(bool, processed);
        QFETCH(QStringList, cells);
        test::ScriptedUi ui;
        ui.prefs().setStr("inputtimecode", input);
        ui.prefs().setStr("newspeed", "50");
        // Only the WAV row is built as a Wave record.
        FakeClip rec(ui, path, path.endsWith(".wav") ? ClipRecord::Kind::Wave : ClipRecord::Kind::Media);
        rec.processed = processed;
        rec.info.setStartLabel(rec.info.rate.value_or(QString()), "01:00:00:00");
        rec.info.rate = "25";
        rec.info.length = 10.0;
        // Only a processed clip has a range: 3600 to 3610 s is the 01:00:00:00 start plus the 10 s
        // length.
        if (processed)
            rec.range = {3600.0, 3610.0};
        rec.modtime = "14:03:22:00";
        rec.creationtime = "13:58:10:00";
        rec.request.startText = "02:00:00:00";
        rec.request.setReel("REEL");
        rec.request.newname = rec.basename + "_new";
        // The speed cell shows the newspeed of 50 only where this flag is set.
        rec.speedchangeallowed = rec.ext == ".dng";
        const RowCells got = clipRowCells(rec, readSettings(ui.prefs()), justattExtensions(), imagebasedExtensions());
        for (int c = 0; c < 9; ++c)
            QCOMPARE(got[size_t(c)], cells[c]);
    }

    // A failure reason takes the place of the "will be" part of the name cell. failedClips lists
    // the file name with its extension.
    void rowCellsOfAFailedClip()
    {
        test::ScriptedUi ui;
        FakeClip rec(ui, "/Volumes/CARD/A/A001.mov");
        rec.failure = "ffprobe printed nothing";
        QCOMPARE(clipRowCells(rec, readSettings(ui.prefs()), justattExtensions(), imagebasedExtensions())[0],
                 QStringLiteral("A001\n failed: ffprobe printed nothing"));
        Batch batch(ui);
        batch.todolist.push_back(std::make_unique<FakeClip>(ui, "/Volumes/CARD/A/A001.mov"));
        batch.todolist.back()->failure = "ffprobe printed nothing";
        batch.sortedlist = {0};
        QCOMPARE(batch.failedClips(), QStringList{"A001.mov: ffprobe printed nothing"});
    }

    // parallel_sort orders values and breaks ties by index, not position. Values 2, 1, 2 with
    // indices 7, 8, 5 give 1 (8), then the tied 2s by index, 5 before 7: {8,5,7}.
    void parallelSortTiesByIndex()
    {
        const QVector<SortValue> values = {SortValue::ofNumber(2), SortValue::ofNumber(1), SortValue::ofNumber(2)};
        const auto sorted = Batch::parallel_sort(values, {7, 8, 5});
        QVERIFY(sorted);
        QCOMPARE(sorted->second, QVector<int>({8, 5, 7}));
        // A list that is a prefix of another sorts first, so index 1 comes before 0. Text mixed
        // with numbers gives no result at all.
        const QVector<SortValue> lists = {SortValue::ofList({SortValue::ofText("0:0"), SortValue::ofNumber(0)}),
                                          SortValue::ofList({SortValue::ofText("0:0")})};
        QCOMPARE(Batch::parallel_sort(lists, {0, 1})->second, QVector<int>({1, 0}));
        QVERIFY(!Batch::parallel_sort({SortValue::ofText("NA"), SortValue::ofNumber(1)}, {0, 1}));
    }
};

QTEST_GUILESS_MAIN(TestBatch)
#include "test_batch.moc"
