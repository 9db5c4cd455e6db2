// Watch mode without a window: the rules for a watch folder and its output
// folder, when a clip counts as arrived, that a clip is changed at most once
// whatever fails, and how image sequences move.
#include "jobs/undojob.h"
#include "jobs/watch.h"
#include "clips/recordfactory.h"
#include "imagefixtures.h"
#include "testsupport.h"
#include "wavfixture.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>
#include <memory>

using namespace k64;
using namespace k64::test;

namespace {

QByteArray wavBytes(int dataBytes = 960)
{
    return buildWav({{"fmt ", wavFmt(1, 48000, 16)}, {"bext", wavBext("rec", 1)}, {"data", QByteArray(dataBytes, '\0')}});
}

QByteArray arriFrame() { return makeArriFrame(25000, QByteArray::fromHex("00000001"), 25, "OLDREEL1"); }

void put(const QString &path, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    writeAll(path, data);
}

QByteArray hashOf(const QString &path)
{
    return QCryptographicHash::hash(readAll(path), QCryptographicHash::Sha1).toHex();
}

// Everything below `folder`, relative, sorted.
QStringList tree(const QString &folder)
{
    QStringList out;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << QDir(folder).relativeFilePath(it.next());
    out.sort();
    return out;
}

// A Broadcast WAV made by ffmpeg, starting at 01:00:00:00 at 48 kHz.
void putBwf(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    const ToolResult r = runTool("ffmpeg", {"-v", "error", "-y", "-f", "lavfi", "-i", "sine=sample_rate=48000", "-t", "0.2",
                                            "-c:a", "pcm_s16le", "-write_bext", "1", "-metadata", "time_reference=172800000", path});
    if (!r.ok())
        qWarning("%s", r.err.constData());
}

// The start in samples as ffprobe reads it.
QString timeReference(const QString &path)
{
    const ToolResult r = runTool("ffprobe", {"-v", "error", "-show_entries", "format_tags=time_reference", "-of",
                                             "default=nw=1:nk=1", path});
    return QString::fromUtf8(r.out).trimmed();
}

// Every file below `folder` with its contents, by relative path.
QMap<QString, QByteArray> contents(const QString &folder)
{
    QMap<QString, QByteArray> out;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
        out[QDir(folder).relativeFilePath(p)] = readAll(p);
    }
    return out;
}

QString startOf(const QString &path)
{
    ScriptedUi ui;
    return makeClipRecord(ui, path, false)->info.startLabel().value_or(QString());
}

} // namespace

class TestWatch : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ScriptedUi> m_ui;
    std::unique_ptr<Batch> m_batch;
    std::unique_ptr<Watcher> m_watcher;

    QString in() const { return m_dir->path() + "/in"; }
    QString out() const { return m_dir->path() + "/out"; }

    // Watching `in` into `out` with a fixed new start of 10:00:00:00.
    void startWatching(const QString &output = QString())
    {
        m_ui = std::make_unique<ScriptedUi>();
        Prefs &p = m_ui->prefs();
        p.setStr("watchfolder", in());
        p.setStr("watchoutputfolder", output.isEmpty() ? out() : output);
        fixNewTimecode(p);
        m_batch = std::make_unique<Batch>(*m_ui);
        m_watcher = std::make_unique<Watcher>(*m_batch, *m_ui);
        p.setFlag("watch", true);
        m_watcher->startwatching();
    }
    void ticks(int n)
    {
        for (int i = 0; i < n; ++i)
            m_watcher->checkfornew();
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        isolateSettings(*m_dir);
        QDir().mkpath(in());
        QDir().mkpath(out());
    }
    void cleanup()
    {
        m_watcher.reset();
        m_batch.reset();
        m_ui.reset();
    }

    // ------------------------------------------------------------ folder pairs

    void folderPairRules_data()
    {
        QTest::addColumn<QString>("os");
        QTest::addColumn<QString>("watch");
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("refused"); // "", "drive" or "inside"
        QTest::newRow("mac same volume") << "Darwin" << "/Volumes/Media/in" << "/Volumes/Media/out" << "";
        QTest::newRow("mac other volume") << "Darwin" << "/Volumes/Media/in" << "/Volumes/Other/out" << "drive";
        QTest::newRow("mac volume root") << "Darwin" << "/Volumes/Media" << "/Volumes/Other/out" << "drive";
        QTest::newRow("mac start-up volume is not tested") << "Darwin" << "/Users/a/in" << "/Volumes/Other/out" << "";
        QTest::newRow("windows other drive") << "Windows" << "C:/in" << "D:/out" << "drive";
        QTest::newRow("windows backslashes") << "Windows" << "C:\\in" << "D:\\out" << "drive";
        QTest::newRow("windows drive letter case") << "Windows" << "c:/in" << "C:/out" << "";
        QTest::newRow("windows same share") << "Windows" << "//srv/media/in" << "//SRV/Media/out" << "";
        QTest::newRow("windows other share") << "Windows" << "//srv/media/in" << "//srv/other/out" << "drive";
        QTest::newRow("windows share and drive") << "Windows" << "//srv/media/in" << "C:/out" << "drive";
        QTest::newRow("windows inside, other case") << "Windows" << "C:/In" << "c:/in/done" << "inside";
        QTest::newRow("inside") << "Linux" << "/data/in" << "/data/in/done" << "inside";
        QTest::newRow("the same folder") << "Linux" << "/data/in" << "/data/in/" << "inside";
        QTest::newRow("name that only starts alike") << "Linux" << "/data/in" << "/data/in2" << "";
        QTest::newRow("watch folder inside the output") << "Linux" << "/data/in" << "/data" << "";
        QTest::newRow("mac inside") << "Darwin" << "/Volumes/M/in" << "/Volumes/M/in/out" << "inside";
    }
    void folderPairRules()
    {
        QFETCH(QString, os);
        QFETCH(QString, watch);
        QFETCH(QString, output);
        QFETCH(QString, refused);
        const FolderPairCheck r = checkFolderPair(watch, output, os, [](const QString &) { return qint64(7); });
        const QString expected =
            refused == "drive"    ? "Watch output folder and the watch folder must be on the same drive!\nI've resetted the output folder"
            : refused == "inside" ? "Watch output folder CANNOT be inside the watch folder!\nI've resetted the output folder"
                                  : "";
        QCOMPARE(r.warning, expected);
    }

    void linuxComparesFileSystems_data()
    {
        QTest::addColumn<QString>("os");
        QTest::addColumn<qint64>("outDevice");
        QTest::addColumn<bool>("refused");
        QTest::newRow("one file system") << "Linux" << qint64(7) << false;
        QTest::newRow("two file systems") << "Linux" << qint64(8) << true;
        QTest::newRow("device unknown") << "Linux" << qint64(-1) << false;
        // Drive letters decide there, not device numbers.
        QTest::newRow("windows ignores devices") << "Windows" << qint64(8) << false;
    }
    void linuxComparesFileSystems()
    {
        QFETCH(QString, os);
        QFETCH(qint64, outDevice);
        QFETCH(bool, refused);
        const FolderPairCheck r = checkFolderPair("C:/data/in", "C:/data/out", os, [&](const QString &p) {
            return p.endsWith("out") ? outDevice : qint64(7);
        });
        QCOMPARE(!r.warning.isEmpty(), refused);
    }

    // The real folders: /dev/shm is another file system than the temporary
    // folder on this machine; the pair is refused and the output folder cleared.
    void checkvalidfoldersOnRealFileSystems()
    {
        QTemporaryDir other(QStringLiteral("/dev/shm/k64watch-XXXXXX"));
        if (!other.isValid() || deviceNumber(other.path()) == deviceNumber(in()))
            QSKIP("no second file system at /dev/shm to test against");
        startWatching();
        m_ui->prefs().setStr("watchoutputfolder", other.path());
        m_watcher->checkvalidfolders();
        QCOMPARE(m_ui->prefs().str("watchoutputfolder"), QString());
        QCOMPARE(m_ui->warnings.size(), 1);
        QVERIFY(m_ui->warnings.first().contains("must be on the same drive"));

        m_ui->warnings.clear();
        m_ui->prefs().setStr("watchoutputfolder", out());
        m_watcher->checkvalidfolders();
        QCOMPARE(m_ui->prefs().str("watchoutputfolder"), out());
        // A link that points into the watch folder is seen through.
        QVERIFY(QFile::link(in(), m_dir->path() + "/link"));
        QDir().mkpath(in() + "/done");
        m_ui->prefs().setStr("watchoutputfolder", m_dir->path() + "/link/done");
        m_watcher->checkvalidfolders();
        QCOMPARE(m_ui->prefs().str("watchoutputfolder"), QString());
        QCOMPARE(m_ui->warnings.size(), 1);
    }

    // ------------------------------------------------------------ switching

    void switchingOnAndOff()
    {
        startWatching();
        m_watcher->watch(); // off
        QVERIFY(!m_watcher->watching());
        QCOMPARE(m_ui->infos.last(), QStringLiteral("Watching is stopped"));

        // Missing output folder: refused, the mode stays off.
        m_ui->prefs().setStr("watchoutputfolder", m_dir->path() + "/nowhere");
        m_watcher->watch();
        QVERIFY(!m_watcher->watching());
        QVERIFY(!m_ui->prefs().flag("watch"));
        QCOMPARE(m_ui->warnings, QStringList{"Warning: Pick a watchfolder and watch outputfolder first"});

        // A pair that breaks the rules is refused as well, even when stored by hand.
        m_ui->warnings.clear();
        QDir().mkpath(in() + "/done");
        m_ui->prefs().setStr("watchoutputfolder", in() + "/done");
        m_watcher->watch();
        QVERIFY(!m_watcher->watching());
        QCOMPARE(m_ui->prefs().str("watchoutputfolder"), QString());
        QCOMPARE(m_ui->warnings.size(), 1);

        // On: reload forced off, the loaded clips dropped.
        put(m_dir->path() + "/card/S1.wav", wavBytes());
        m_batch->getfiles({m_dir->path() + "/card"});
        QCOMPARE(m_batch->size(), 1);
        m_ui->prefs().setStr("watchoutputfolder", out());
        m_ui->prefs().setFlag("reload", true);
        m_watcher->watch();
        QVERIFY(m_watcher->watching());
        QVERIFY(m_ui->prefs().flag("watch"));
        QVERIFY(!m_ui->prefs().flag("reload"));
        QCOMPARE(m_batch->size(), 0);
        m_watcher->checkfornew();
        QCOMPARE(m_ui->infos.last(), "Watching: " + in());
    }

    // ------------------------------------------------------------ arriving

    // A clip is taken once it was the same on two consecutive ticks; a change
    // between them (more bytes, a new time, one more frame or sound file)
    // starts the wait again.
    void takenOnlyWhenUnchangedOverTwoTicks_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QString>("change");
        QTest::newRow("file grows") << "file" << "grow";
        QTest::newRow("file touched") << "file" << "touch";
        QTest::newRow("sequence gets a frame") << "sequence" << "frame";
        QTest::newRow("sequence's sound grows") << "sequence" << "sound";
    }
    void takenOnlyWhenUnchangedOverTwoTicks()
    {
        QFETCH(QString, layout);
        QFETCH(QString, change);
        const QString wav = in() + (layout == "file" ? "/S1.wav" : "/A001/S1.wav");
        put(wav, wavBytes());
        if (layout == "sequence")
            for (int i = 1; i <= 2; ++i)
                put(in() + QString("/A001/A_%1.ari").arg(i), arriFrame());
        startWatching();
        m_watcher->checkfornew(); // first look
        QCOMPARE(m_batch->size(), 0);

        if (change == "grow" || change == "sound") {
            writeAll(wav, wavBytes(1920)); // the rest of the recording arrives
        } else if (change == "touch") {
            QFile f(wav);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.setFileTime(QFileInfo(wav).lastModified().addSecs(-60), QFileDevice::FileModificationTime));
        } else {
            put(in() + "/A001/A_3.ari", arriFrame());
        }
        m_watcher->checkfornew();
        QCOMPARE(m_batch->size(), 0);
        QVERIFY(!m_batch->busy);

        m_watcher->checkfornew();
        QVERIFY2(m_ui->warnings.isEmpty(), qPrintable(m_ui->warnings.join('\n')));
        QCOMPARE(m_batch->size(), 1);
        QVERIFY(m_batch->busy);
        // The sequence is one clip, its sound files belong to it.
        QCOMPARE(m_batch->todolist[0]->ext, layout == "file" ? QString(".wav") : QString(".ari"));
    }

    // ------------------------------------------------------------ moving

    void sequencesMoveWhole_data()
    {
        QTest::addColumn<QString>("folder");     // below the watch folder, "" for the watch folder itself
        QTest::addColumn<bool>("retainSub");
        QTest::addColumn<QStringList>("extra");  // more files beside the frames
        QTest::addColumn<QString>("target");     // below the output folder
        QTest::addColumn<QStringList>("leftIn"); // what stays in the watch folder
        QTest::newRow("own folder") << "A001" << true << QStringList{} << "A001" << QStringList{};
        QTest::newRow("nested, kept") << "card/A001" << true << QStringList{} << "card/A001" << QStringList{};
        QTest::newRow("nested, flat") << "card/A001" << false << QStringList{} << "A001" << QStringList{};
        QTest::newRow("frames in the watch folder") << "" << true << QStringList{} << "" << QStringList{};
        QTest::newRow("beside another file") << "A001" << true << QStringList{"notes.txt"} << "A001"
                                             << QStringList{"A001", "A001/notes.txt"};
    }
    void sequencesMoveWhole()
    {
        QFETCH(QString, folder);
        QFETCH(bool, retainSub);
        QFETCH(QStringList, extra);
        QFETCH(QString, target);
        QFETCH(QStringList, leftIn);
        const QString src = folder.isEmpty() ? in() : in() + "/" + folder;
        const QStringList seq{"A_1.ari", "A_2.ari", "A_3.ari", "S1.wav"};
        for (const QString &f : seq)
            put(src + "/" + f, f.endsWith(".wav") ? wavBytes() : arriFrame());
        for (const QString &f : extra)
            put(src + "/" + f, "x");
        startWatching();
        m_ui->prefs().setFlag("retainSub", retainSub);
        ticks(3); // look, take, change and move
        QVERIFY2(m_ui->warnings.isEmpty(), qPrintable(m_ui->warnings.join('\n')));
        QCOMPARE(m_ui->infos.last(), QStringLiteral("Changed and moved."));

        QStringList expected;
        const QString prefix = target.isEmpty() ? QString() : target + "/";
        for (const QString &f : seq)
            expected << prefix + f;
        for (QString t = target; !t.isEmpty(); t = t.section('/', 0, -2))
            expected << t;
        expected.sort();
        QCOMPARE(tree(out()), expected);
        QCOMPARE(tree(in()), leftIn);
        QCOMPARE(startOf(out() + "/" + prefix + "A_2.ari"), QStringLiteral("10:00:00:00"));
        QCOMPARE(startOf(out() + "/" + prefix + "S1.wav"), QStringLiteral("10:00:00:00"));

        // Nothing is taken again.
        ticks(3);
        QCOMPARE(m_batch->size(), 0);
        QVERIFY(m_ui->warnings.isEmpty());
    }

    // A clip that cannot be moved stays in the watch folder, changed once,
    // reported once, and is left alone until it changes.
    void failedMoveChangesOnce_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("reason");
        QTest::newRow("folder cannot be created") << "mkdir" << "creating the output folder";
        QTest::newRow("name taken in the output folder") << "taken" << "already exists";
        QTest::newRow("output on another file system") << "device" << "cross-device";
    }
    void failedMoveChangesOnce()
    {
        QFETCH(QString, failure);
        QFETCH(QString, reason);
        const QString clip = in() + "/card/S1.wav";
        put(clip, wavBytes());
        put(in() + "/card/S2.wav", wavBytes());
        QString output = out();
        std::unique_ptr<QTemporaryDir> other;
        if (failure == "mkdir") {
            put(out() + "/card", "a file where the folder should go");
        } else if (failure == "taken") {
            put(out() + "/card/S1.wav", "already here");
        } else {
            other = std::make_unique<QTemporaryDir>(QStringLiteral("/dev/shm/k64watch-XXXXXX"));
            if (!other->isValid() || deviceNumber(other->path()) == deviceNumber(in()))
                QSKIP("no second file system at /dev/shm to test against");
            output = other->path();
        }
        startWatching(output);
        ticks(3);
        QCOMPARE(m_batch->size(), 0);
        QVERIFY(!m_batch->busy);
        QCOMPARE(m_ui->warnings.size(), 1);
        QVERIFY2(m_ui->warnings.first().contains(clip + ": changed, but ") && m_ui->warnings.first().contains(reason),
                 qPrintable(m_ui->warnings.first()));
        if (failure == "mkdir")
            QCOMPARE(m_ui->infos.last(), "Creating output folder:\n" + out() + "/card\n failed!");
        QVERIFY(QFile::exists(clip));
        QCOMPARE(startOf(clip), QStringLiteral("10:00:00:00"));
        if (failure == "taken") {
            QCOMPARE(readAll(out() + "/card/S1.wav"), QByteArray("already here"));
            QVERIFY(QFile::exists(out() + "/card/S2.wav"));
        }
        const QByteArray changed = hashOf(clip);
        const QDateTime time = QFileInfo(clip).lastModified();

        ticks(4);
        QCOMPARE(m_batch->size(), 0);
        QCOMPARE(m_ui->warnings.size(), 1);
        QCOMPARE(hashOf(clip), changed);
        QCOMPARE(QFileInfo(clip).lastModified(), time);
        QCOMPARE(m_watcher->leftAlone().size(), failure == "taken" ? 1 : 2);

        // Once the user changes it, it is a new clip to be taken.
        QFile f(clip);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(time.addSecs(-60), QFileDevice::FileModificationTime));
        f.close();
        ticks(2);
        QCOMPARE(m_batch->size(), 1);
        QCOMPARE(m_batch->todolist[0]->fullpath, clip);

        // The move that failed left nothing in the record, so the change is
        // reverted where the clip stayed.
        const ToolResult r = runTool(programPath(), {"--revert", clip});
        QVERIFY2(r.exitCode == 0, r.err.constData());
        QCOMPARE(readAll(clip), wavBytes());
    }

    // "Do It" while watching runs the watch job on the watch folder's clips,
    // without the question, and refuses clips loaded from elsewhere.
    void doItWhileWatching()
    {
        put(in() + "/S1.wav", wavBytes());
        const QString elsewhere = m_dir->path() + "/card/S2.wav";
        put(elsewhere, wavBytes());
        const QString before = startOf(elsewhere);
        startWatching();
        ticks(2);
        QCOMPARE(m_batch->size(), 1);
        m_batch->render();
        QCOMPARE(m_ui->questions, QStringList{});
        QCOMPARE(tree(out()), QStringList{"S1.wav"});
        QCOMPARE(startOf(out() + "/S1.wav"), QStringLiteral("10:00:00:00"));
        QCOMPARE(m_ui->infos.last(), QStringLiteral("Changed and moved."));

        m_batch->getfiles({m_dir->path() + "/card"});
        QCOMPARE(m_batch->size(), 1);
        m_batch->render();
        QCOMPARE(m_ui->warnings.size(), 1);
        QVERIFY(m_ui->warnings.first().contains("only the clips that arrive in the watch folder are changed"));
        QCOMPARE(startOf(elsewhere), before);
        QVERIFY(QFile::exists(elsewhere));
        // The next tick leaves the user's clips alone.
        ticks(2);
        QCOMPARE(m_batch->size(), 1);
        QVERIFY(!m_batch->busy);
    }

    // "Copy first" while watching: the stored output folders get the copies
    // (changed where "And Change" is on), the sources move unchanged; nothing
    // is copied twice, whatever fails.
    void copyFirstWhileWatching_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::newRow("all proven") << "";
        QTest::newRow("an output folder is missing") << "missing";
        QTest::newRow("sources cannot be moved") << "blocked";
    }
    void copyFirstWhileWatching()
    {
        QFETCH(QString, failure);
        const QString a = m_dir->path() + "/copyA";
        const QString b = m_dir->path() + "/copyB";
        QDir().mkpath(a);
        if (failure != "missing")
            QDir().mkpath(b);
        if (failure == "blocked")
            put(out() + "/card", "a file where the folder should go");
        const QByteArray sound = wavBytes();
        const QByteArray frame = arriFrame();
        put(in() + "/card/S1.wav", sound);
        for (const char *f : {"A_1.ari", "A_2.ari"})
            put(in() + "/card/A001/" + f, frame);
        startWatching();
        Prefs &p = m_ui->prefs();
        p.setFlag("copyfirst", true);
        p.setFlag("autodate", false);
        p.set("outfolderlist", Json::array({Json::array({a.toStdString(), false}), Json::array({b.toStdString(), true})}));

        ticks(3); // look, take, start copying
        QVERIFY(m_watcher->copying() || failure == "missing");
        QTRY_VERIFY_WITH_TIMEOUT(!m_watcher->copying(), 60000);
        const QStringList copied{"card", "card/A001", "card/A001/A_1.ari", "card/A001/A_2.ari", "card/S1.wav"};
        const QStringList sources = failure.isEmpty() ? QStringList{} : QStringList{"card", "card/A001", "card/A001/A_1.ari", "card/A001/A_2.ari", "card/S1.wav"};
        if (failure == "missing") {
            QCOMPARE(tree(a), QStringList{});
        } else {
            // Beside the copies, each folder's hash list of them.
            for (const QString &folder : {a, b}) {
                QStringList files = tree(folder);
                QVERIFY2(files.contains("ascmhl/ascmhl_chain.xml"), qPrintable(files.join('\n')));
                files.erase(std::remove_if(files.begin(), files.end(), [](const QString &f) { return f.startsWith("ascmhl"); }), files.end());
                QCOMPARE(files, copied);
            }
            // The first folder's copies are the sources as they came, the
            // second's carry the new start.
            QCOMPARE(readAll(a + "/card/S1.wav"), sound);
            QCOMPARE(readAll(a + "/card/A001/A_2.ari"), frame);
            QCOMPARE(startOf(b + "/card/S1.wav"), QStringLiteral("10:00:00:00"));
            QCOMPARE(startOf(b + "/card/A001/A_2.ari"), QStringLiteral("10:00:00:00"));
        }
        if (failure.isEmpty()) {
            QVERIFY2(m_ui->warnings.isEmpty(), qPrintable(m_ui->warnings.join('\n')));
            QCOMPARE(tree(out()), copied);
            QCOMPARE(readAll(out() + "/card/S1.wav"), sound);
            QCOMPARE(readAll(out() + "/card/A001/A_1.ari"), frame);
        } else {
            QVERIFY(!m_ui->warnings.isEmpty());
            QVERIFY2(m_ui->warnings.last().contains(in() + "/card/S1.wav: ") &&
                         m_ui->warnings.last().contains(in() + "/card/A001: "),
                     qPrintable(m_ui->warnings.last()));
        }
        QCOMPARE(tree(in()), sources);
        QCOMPARE(readAll(in() + "/card/S1.wav"), failure.isEmpty() ? QByteArray() : sound);

        // Later ticks copy nothing again and say nothing again.
        const int warned = int(m_ui->warnings.size());
        ticks(3);
        QVERIFY(!m_watcher->copying());
        QCOMPARE(m_batch->size(), 0);
        QCOMPARE(int(m_ui->warnings.size()), warned);
        QStringList later = tree(a);
        later.erase(std::remove_if(later.begin(), later.end(), [](const QString &f) { return f.startsWith("ascmhl"); }), later.end());
        QCOMPARE(later, failure == "missing" ? QStringList{} : copied);
    }

    // What watching changed is undone as a user undoes "Do It": "--revert"
    // finds the clip in the output folder it was moved to (a move within one
    // file system keeps the file), even after a later batch has pruned the
    // records, and puts back every byte it had when it arrived, and its name
    // in the folder it now stands in. The move into the output folder stays.
    void watchedChangeReverts_data()
    {
        QTest::addColumn<QString>("clip");
        QTest::newRow("BWF") << "wav";
        QTest::newRow("BWF renamed") << "renamed";
        QTest::newRow("image sequence with its sound") << "sequence";
    }
    void watchedChangeReverts()
    {
        QFETCH(QString, clip);
        if (clip == "sequence") {
            for (int i = 1; i <= 3; ++i)
                put(in() + QString("/A001/A_%1.ari").arg(i), arriFrame());
            putBwf(in() + "/A001/S1.wav");
        } else {
            putBwf(in() + "/S1.wav");
        }
        const QMap<QString, QByteArray> arrived = contents(in());
        QCOMPARE(timeReference(in() + (clip == "sequence" ? "/A001/S1.wav" : "/S1.wav")), QStringLiteral("172800000"));
        startWatching();
        Prefs &p = m_ui->prefs();
        if (clip == "renamed") {
            p.setFlag("renameclips", true);
            p.setStr("renameprefix", "W_");
            for (int k = 1; k <= 4; ++k) {
                p.setStr(QString("renameoption%1").arg(k), k == 1 ? "Original name" : "");
                p.setStr(QString("renamesep%1").arg(k), "");
            }
        }
        ticks(3); // look, take, change and move
        QVERIFY2(m_ui->warnings.isEmpty(), qPrintable(m_ui->warnings.join('\n')));
        QCOMPARE(tree(in()), QStringList{});
        const QString wav = out() + (clip == "sequence" ? "/A001/S1.wav" : clip == "renamed" ? "/W_S1.wav" : "/S1.wav");
        QVERIFY2(QFileInfo::exists(wav), qPrintable(tree(out()).join(' ')));
        QVERIFY(timeReference(wav) != QStringLiteral("172800000"));
        if (clip == "sequence")
            QCOMPARE(startOf(out() + "/A001/A_2.ari"), QStringLiteral("10:00:00:00"));

        // A later batch is a job of its own; the first one's records must
        // survive its pruning, though their files left the watch folder.
        put(in() + "/S2.wav", wavBytes());
        ticks(3);
        QVERIFY(QFileInfo::exists(out() + (clip == "renamed" ? "/W_S2.wav" : "/S2.wav")));
        QCOMPARE(int(UndoStore(undoFolder(p)).jobs().size()), 2);

        // A renamed clip is asked for by the name it arrived with, which
        // leads to it through its rename and its move.
        const QString target = clip == "sequence" ? out() + "/A001/A_1.ari" : clip == "renamed" ? in() + "/S1.wav" : wav;
        const ToolResult r = runTool(programPath(), {"--revert", target});
        QVERIFY2(r.exitCode == 0, r.err.constData());
        QMap<QString, QByteArray> now = contents(out());
        now.remove(clip == "renamed" ? "W_S2.wav" : "S2.wav");
        QCOMPARE(now.keys(), arrived.keys());
        for (auto it = arrived.cbegin(); it != arrived.cend(); ++it)
            QVERIFY2(now.value(it.key()) == it.value(), qPrintable(it.key() + " differs from what arrived"));
        QCOMPARE(timeReference(out() + (clip == "sequence" ? "/A001/S1.wav" : "/S1.wav")), QStringLiteral("172800000"));
    }

    // A file whose record cannot be built is named once and not read again.
    void unreadableClipNamedOnce()
    {
        put(in() + "/BROKEN.mov", QByteArray(64, '\xff'));
        put(in() + "/S1.wav", wavBytes());
        startWatching();
        ticks(3);
        QCOMPARE(m_ui->warnings.size(), 1);
        QVERIFY(m_ui->warnings.first().contains(in() + "/BROKEN.mov"));
        QCOMPARE(tree(out()), QStringList{"S1.wav"});
        ticks(3);
        QCOMPARE(m_ui->warnings.size(), 1);
        QCOMPARE(m_batch->size(), 0);
        QCOMPARE(tree(in()), QStringList{"BROKEN.mov"});
    }

    // A clip refused while its writer was still at it (here: finished the
    // moment it was read) is taken again once it holds still, without the
    // user touching it; one that stays as it was refused stays left alone.
    void refusedWhileWrittenTakenOnceStable()
    {
        put(in() + "/S1.wav", QByteArray(64, '\xff'));
        startWatching();
        bool finished = false;
        m_ui->onWarning = [&](const QString &) {
            if (!finished)
                put(in() + "/S1.wav", wavBytes());
            finished = true;
        };
        ticks(2);
        QCOMPARE(m_ui->warnings.size(), 1);
        QVERIFY(tree(out()).isEmpty());
        ticks(4);
        QCOMPARE(tree(out()), QStringList{"S1.wav"});
        QCOMPARE(startOf(out() + "/S1.wav"), QStringLiteral("10:00:00:00"));
        QCOMPARE(m_ui->warnings.size(), 1);
    }

    // The move never replaces what is at the target, and across file systems
    // it fails with the system's reason and leaves the source where it was.
    void renameNeverReplaces()
    {
        put(in() + "/a", "a");
        put(out() + "/a", "b");
        QVERIFY(renameNoReplace(in() + "/a", out() + "/a").contains("already exists"));
        QCOMPARE(readAll(in() + "/a"), QByteArray("a"));
        QCOMPARE(readAll(out() + "/a"), QByteArray("b"));
        QCOMPARE(renameNoReplace(in() + "/a", out() + "/c"), QString());
        QCOMPARE(readAll(out() + "/c"), QByteArray("a"));

        QTemporaryDir other(QStringLiteral("/dev/shm/k64watch-XXXXXX"));
        if (!other.isValid() || deviceNumber(other.path()) == deviceNumber(in()))
            QSKIP("no second file system at /dev/shm to test against");
        QVERIFY(renameNoReplace(out() + "/c", other.filePath("c")).contains("cross-device", Qt::CaseInsensitive));
        QVERIFY(QFile::exists(out() + "/c"));
        QVERIFY(!QFile::exists(other.filePath("c")));
    }
};

QTEST_GUILESS_MAIN(TestWatch)
#include "test_watch.moc"
