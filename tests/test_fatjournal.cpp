// Journals and Revert on camera cards as they come from the camera: exFAT and
// FAT32 images made at test time and mounted through FUSE (the kernel may have
// no driver for either). Such file systems keep no birth time, number their
// files anew at each mount, and a card read in another reader comes back under
// another device number; FAT through FUSE also refuses some length changes.
//
// Where the card cannot be mounted here (no /dev/fuse, no loop devices, the
// programs missing), each case says SKIP with the reason.
#include "clips/change.h"
#include "clips/mediaparser.h"
#include "clips/recordfactory.h"
#include "crashpoints.h"
#include "io/safewrite.h"
#include "jobs/undo.h"
#include "jobs/undojob.h"
#include "movies.h"
#include "prefs/settings.h"
#include "testsupport.h"
#include "wavfixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

using namespace k64;
using namespace k64::test;

namespace {

enum class CardFs { ExFat, Fat32 };

QString fsName(CardFs fs) { return fs == CardFs::ExFat ? QStringLiteral("exFAT") : QStringLiteral("FAT32"); }

QString toolText(const ToolResult &r) { return QString::fromLocal8Bit(r.out + r.err).trimmed().left(400); }

// A card image mounted through FUSE in `dir`, taken out (unmounted) when the
// card goes, however the test ends. exFAT goes through a loop device (its
// FUSE driver, run as root, wants a block device); FAT32 is read from the
// image itself by fusefat. Each FUSE driver runs in the foreground as our
// child, so that taking the card out waits until it has written everything.
class FuseCard {
public:
    FuseCard(CardFs fs, const QString &dir) : m_fs(fs), m_image(dir + "/card.img"), m_mount(dir + "/CARD"), m_log(dir + "/driver.log") {}
    ~FuseCard() { takeOut(); }
    FuseCard(const FuseCard &) = delete;
    FuseCard &operator=(const FuseCard &) = delete;

    const QString &root() const { return m_mount; }
    QString path(const QString &name) const { return m_mount + '/' + name; }

    // Makes the image and mounts it; why that cannot be done here, "" when
    // the card is mounted.
    QString make()
    {
        const QStringList needed = m_fs == CardFs::ExFat
                                       ? QStringList{"mkfs.exfat", "mount.exfat-fuse", "losetup", "fusermount", "setpriv"}
                                       : QStringList{"mkfs.vfat", "fusefat", "fusermount", "setpriv"};
        for (const QString &p : needed)
            if (QStandardPaths::findExecutable(p).isEmpty() &&
                QStandardPaths::findExecutable(p, {"/sbin", "/usr/sbin"}).isEmpty())
                return QStringLiteral("%1 is not installed").arg(p);
        if (::access("/dev/fuse", R_OK | W_OK) != 0)
            return QStringLiteral("/dev/fuse cannot be opened here: ") + QString::fromLocal8Bit(strerror(errno));
        QFile img(m_image);
        // 40 MiB, as little as FAT32 takes; the image stays sparse.
        if (!img.open(QIODevice::WriteOnly) || !img.resize(40 << 20))
            return QStringLiteral("cannot make the image: ") + img.errorString();
        img.close();
        const ToolResult mk = m_fs == CardFs::ExFat ? runTool(tool("mkfs.exfat"), {"-L", "CARD01", m_image})
                                                     : runTool(tool("mkfs.vfat"), {"-F", "32", "-n", "CARD01", m_image});
        if (!mk.ok())
            return QStringLiteral("cannot format the image: ") + toolText(mk);
        QDir().mkpath(m_mount);
        return mount();
    }

    // Takes the card out and puts it in again, through another loop device
    // for exFAT: a card in another reader. "" or why it failed.
    QString reinsert()
    {
        // The new loop device is taken while the old one is still in use, so
        // the card comes back under another device number.
        QString loop;
        if (m_fs == CardFs::ExFat) {
            const ToolResult lo = runTool(tool("losetup"), {"--find", "--show", m_image});
            if (!lo.ok())
                return QStringLiteral("no loop device for the image: ") + toolText(lo);
            loop = QString::fromUtf8(lo.out).trimmed();
        }
        const QString why = unmount();
        if (!why.isEmpty()) {
            if (!loop.isEmpty())
                runTool(tool("losetup"), {"-d", loop});
            return why;
        }
        return mount(loop);
    }

    // Takes the card out for good; the image stays.
    void takeOut() { unmount(); }

private:
    static QString tool(const QString &name)
    {
        const QString p = QStandardPaths::findExecutable(name);
        return p.isEmpty() ? QStandardPaths::findExecutable(name, {"/sbin", "/usr/sbin"}) : p;
    }

    // Mounts the card (exFAT through `loop`, or a new loop device when none
    // is given). The driver is told to end when this process ends, however
    // it ends, and so unmounts the card; the loop device is set to go once
    // the driver lets go of it.
    QString mount(QString loop = QString())
    {
        QStringList args{"--pdeathsig", "TERM", "--"};
        if (m_fs == CardFs::ExFat) {
            if (loop.isEmpty()) {
                const ToolResult lo = runTool(tool("losetup"), {"--find", "--show", m_image});
                if (!lo.ok())
                    return QStringLiteral("no loop device for the image: ") + toolText(lo);
                loop = QString::fromUtf8(lo.out).trimmed();
            }
            args << tool("mount.exfat-fuse") << "-d" << loop << m_mount; // -d: in the foreground
        } else {
            args << tool("fusefat") << "-f" << "-o" << "rw+" << m_image << m_mount;
        }
        // The driver's talk goes to a file: a pipe nobody reads while the test
        // waits for the card would fill and stop the driver, and the test with it.
        m_daemon = std::make_unique<QProcess>();
        m_daemon->setProcessChannelMode(QProcess::MergedChannels);
        m_daemon->setStandardOutputFile(m_log);
        m_daemon->start(tool("setpriv"), args);
        if (!m_daemon->waitForStarted(10000))
            return QStringLiteral("cannot start %1").arg(args.join(' '));
        struct stat parent {};
        ::stat(QFile::encodeName(QFileInfo(m_mount).absolutePath()).constData(), &parent);
        for (int i = 0; i < 1000; ++i) {
            struct stat st {};
            if (::stat(QFile::encodeName(m_mount).constData(), &st) == 0 && st.st_dev != parent.st_dev) {
                if (!loop.isEmpty())
                    runTool(tool("losetup"), {"-d", loop}); // busy: goes when the driver ends
                return QString();
            }
            if (m_daemon->state() == QProcess::NotRunning || m_daemon->waitForFinished(10)) {
                const QString out = QString::fromLocal8Bit(readAll(m_log)).trimmed().right(400);
                m_daemon.reset();
                if (!loop.isEmpty())
                    runTool(tool("losetup"), {"-d", loop});
                return QStringLiteral("%1 cannot mount the card: %2").arg(args.join(' '), out);
            }
        }
        unmount();
        return QStringLiteral("%1 did not mount the card within 10 s").arg(args.join(' '));
    }

    // Unmounts and waits for the driver to end; "" or why not.
    QString unmount()
    {
        if (!m_daemon)
            return QString();
        QString why;
        const ToolResult r = runTool(tool("fusermount"), {"-u", m_mount});
        if (!r.ok()) {
            why = QStringLiteral("the card could not be taken out: ") + toolText(r);
            runTool(tool("fusermount"), {"-u", "-z", m_mount});
        }
        if (!m_daemon->waitForFinished(20000)) {
            m_daemon->kill();
            m_daemon->waitForFinished(5000);
            why += QStringLiteral(" (its driver had to be killed)");
        }
        m_daemon.reset();
        return why;
    }

    CardFs m_fs;
    QString m_image, m_mount, m_log;
    std::unique_ptr<QProcess> m_daemon;
};

// A Broadcast WAV as recorders write it, with its time reference at 01:00:00:00.
QByteArray soundFile()
{
    QByteArray samples(48000, '\0');
    for (int i = 0; i < samples.size(); ++i)
        samples[i] = char((i * 13 + 5) & 0xff);
    return buildWav({{"fmt ", wavFmt(1, 48000, 16)}, {"bext", wavBext("take", 172800000)}, {"data", samples}});
}

// The journals that lie on the card, live or set aside.
QStringList journalsIn(const QString &folder)
{
    QStringList out;
    for (const QString &n : QDir(folder).entryList(QDir::Files | QDir::Hidden))
        if (isJournalName(n))
            out << n;
    return out;
}

} // namespace

Q_DECLARE_METATYPE(CardFs)

class TestFatJournal : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir, m_settings;
    std::unique_ptr<FuseCard> m_card;
    std::unique_ptr<ScriptedUi> m_ui;
    QString m_movie; // a movie made once, copied onto each card

    // Mounts the card of the current row; why it cannot be mounted here, ""
    // when it is.
    QString insertCard(CardFs fs)
    {
        m_card = std::make_unique<FuseCard>(fs, m_dir->path());
        const QString why = m_card->make();
        if (why.isEmpty())
            return why;
        m_card.reset();
        return QStringLiteral("an %1 card cannot be mounted through FUSE here: %2").arg(fsName(fs), why);
    }

    // Puts the file of the row on the card; its path.
    QString putFile(const QString &kind)
    {
        if (kind == "wav") {
            writeAll(m_card->path("A001T01.WAV"), soundFile());
            return m_card->path("A001T01.WAV");
        }
        const QString to = m_card->path("A001C001.MOV");
        writeAll(to, readAll(m_movie));
        return to;
    }

    // The current row's card mounted and its file put on it (`file`); why
    // the row cannot run here, "" when it can.
    QString insertRowCard(QString &file)
    {
        QFETCH(CardFs, fs);
        QFETCH(QString, kind);
        if (kind == "mov" && m_movie.isEmpty())
            return QStringLiteral("needs ffmpeg");
        if (QString why = insertCard(fs); !why.isEmpty())
            return why;
        file = putFile(kind);
        return {};
    }

    // Copies `bytes` onto the card as a new file at `file`. (fusefat refuses
    // to cut a file to nothing, so a file is never written over by opening it
    // truncated.)
    static void putAgain(const QString &file, const QByteArray &bytes)
    {
        QFile::remove(file);
        writeAll(file, bytes);
    }

    // Loads the clip as the program does and changes it: a new start, and
    // for the movie a reel its timecode track has no room for, so that the
    // changed movie is appended after the media.
    void change(const QString &file)
    {
        try {
            changeClip(file);
        } catch (const Error &e) {
            QFAIL(qPrintable(e.message()));
        }
    }
    void changeClip(const QString &file)
    {
        std::unique_ptr<ClipRecord> clip = makeClipRecord(*m_ui, file, false);
        if (auto *movie = dynamic_cast<Mediaparser *>(clip.get())) {
            movie->analyse(false);
            QVERIFY2(movie->info.rate.has_value() && !movie->info.rate->isEmpty(), qPrintable(movie->analysedBy));
        }
        clip->request.startText = QStringLiteral("10:00:00:00");
        if (!file.endsWith(".WAV"))
            clip->request.setReel(QStringLiteral("B002"));
        RecordedJob job(*m_ui, "Do It", 1);
        job.nextClip(1, file);
        QVERIFY2(changeQtTc(*clip, readJobSettings(m_ui->prefs()), *m_ui), qPrintable(m_ui->warnings.join('\n')));
    }

    RevertOutcome revert(const QString &file)
    {
        RecordedJob job(*m_ui, "Revert", 1, RecordedJob::Kind::Revert);
        job.nextClip(1, file);
        return revertClip(job, file, false);
    }

    static void addRows()
    {
        QTest::addColumn<CardFs>("fs");
        QTest::addColumn<QString>("kind");
        for (CardFs fs : {CardFs::ExFat, CardFs::Fat32})
            for (const char *kind : {"wav", "mov"})
                QTest::newRow(qPrintable(fsName(fs) + ' ' + kind)) << fs << QString(kind);
    }

private slots:
    void initTestCase()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        isolateSettings(*m_dir);
        if (haveProgram("ffmpeg")) {
            MovieOptions o;
            o.codec = QStringLiteral("mpeg4");
            o.timecode = QStringLiteral("01:00:00:00");
            o.soundTracks = 1;
            m_movie = makeMovie(m_dir->path(), o);
        }
    }
    void init()
    {
        // Undo records of one case only: every case's card has the same names.
        m_settings = std::make_unique<QTemporaryDir>();
        isolateSettings(*m_settings);
        m_ui = std::make_unique<ScriptedUi>();
    }
    void cleanup()
    {
        FileTransaction::stepHook = nullptr;
        m_card.reset(); // unmounted however the case ended
    }

    // A change killed at any step, the card taken out and read again in
    // another reader (new device and inode numbers, no birth time): loading
    // the clip finds the journal by the file's name, and the file is exactly
    // as it was before or as the change left it, with no journal left over.
    void crashedChangeSurvivesAnotherReader_data() { addRows(); }
    void crashedChangeSurvivesAnotherReader()
    {
        QFETCH(CardFs, fs);
        QString file;
        if (const QString why = insertRowCard(file); !why.isEmpty())
            QSKIP(qPrintable(why));
        const QByteArray before = readAll(file);
        QStringList steps;
        {
            StepRecorder rec;
            change(file);
            steps = rec.steps();
        }
        if (QTest::currentTestFailed())
            return;
        const QByteArray after = readAll(file);
        QVERIFY(after != before);
        QVERIFY(steps.contains("journal synced"));

        int restored = 0;
        for (int i = 0; i < steps.size(); ++i) {
            putAgain(file, before);
            const FileIdentity id = FileIdentity::of(file);
            bool crashed = false;
            try {
                StepRecorder rec(i);
                change(file);
            } catch (const SimulatedCrash &) {
                crashed = true;
            }
            QVERIFY2(crashed, qPrintable(steps[i]));
            // A sealed journal lies on the card from the first step until the last.
            const bool pending = QFileInfo::exists(journalPathFor(file));
            QCOMPARE(pending, steps[i] != "journal removed");

            QCOMPARE(m_card->reinsert(), QString());
            if (fs == CardFs::ExFat)
                QVERIFY2(!(FileIdentity::of(file) == id), "the card came back under the same device number");
            m_ui->warnings.clear();
            m_ui->infos.clear();
            try {
                makeClipRecord(*m_ui, file, false);
            } catch (const Error &e) {
                QFAIL(qPrintable(QStringLiteral("after a crash at %1: %2").arg(steps[i], e.message())));
            }
            const QByteArray now = readAll(file);
            const QString said = (m_ui->warnings + m_ui->infos).join('\n');
            if (pending) {
                QVERIFY2(now == before, qPrintable("not restored after " + steps[i]));
                QVERIFY2(said.contains(file) && said.contains("restored"), qPrintable(said));
                ++restored;
            } else {
                QVERIFY2(now == before || now == after, qPrintable("half-changed after " + steps[i]));
            }
            QCOMPARE(journalsIn(m_card->root()), QStringList());
        }
        QVERIFY(restored > 0);
    }

    // Changed, the card read again in another reader, then Revert: the file
    // is byte for byte as it came from the camera; a second Revert finds
    // nothing left and leaves it so.
    void revertOnceOnAnotherReader_data() { addRows(); }
    void revertOnceOnAnotherReader()
    {
        QString file;
        if (const QString why = insertRowCard(file); !why.isEmpty())
            QSKIP(qPrintable(why));
        const QByteArray before = readAll(file);
        change(file);
        if (QTest::currentTestFailed())
            return;
        const QByteArray after = readAll(file);
        QVERIFY(after != before);
        QCOMPARE(m_card->reinsert(), QString());

        const RevertOutcome o = revert(file);
        QCOMPARE(journalsIn(m_card->root()), QStringList());
        QVERIFY2(o.result == RevertOutcome::Result::Reverted, qPrintable(o.problems.join('\n') + m_ui->warnings.join('\n')));
        QCOMPARE(readAll(file), before);
        QCOMPARE(m_card->reinsert(), QString());
        const RevertOutcome again = revert(file);
        QVERIFY2(again.result == RevertOutcome::Result::Nothing, qPrintable(again.problems.join('\n')));
        QCOMPARE(readAll(file), before);
        QCOMPARE(journalsIn(m_card->root()), QStringList());
    }

    // Length changes where FAT through FUSE refuses ftruncate to any length
    // but a shorter one, and gives a file written after a cut its old length
    // back: a length that stays, a longer one and a shorter one are made and
    // reverted everywhere; a change fusefat cannot make ends with an error
    // that names the file and says why, the file left as it was and no
    // journal on the card.
    void lengthChanges_data()
    {
        QTest::addColumn<CardFs>("fs");
        for (CardFs fs : {CardFs::ExFat, CardFs::Fat32})
            QTest::newRow(qPrintable(fsName(fs))) << fs;
    }
    void lengthChanges()
    {
        QFETCH(CardFs, fs);
        if (const QString why = insertCard(fs); !why.isEmpty())
            QSKIP(qPrintable(why));
        const QString file = m_card->path("take.bin");
        QByteArray before(70000, '\0');
        for (int i = 0; i < before.size(); ++i)
            before[i] = char((i * 7 + 3) & 0xff);

        struct Case {
            const char *name;
            int64_t length;
            bool cutFirst; // the cut before the write at 100
            QByteArray expected;
        };
        QByteArray longer = before + QByteArray(5000, '\0');
        longer.replace(74000, 3, "end");
        const QVector<Case> cases{{"same length", before.size(), false, before},
                                  {"longer", before.size() + 5000, false, longer},
                                  {"shorter", 30000, false, before.left(30000)},
                                  {"shorter, written after the cut", 30000, true, before.left(30000)}};
        for (const Case &c : cases) {
            putAgain(file, before);
            QByteArray expected = c.expected;
            expected.replace(100, 4, "HEAD");
            try {
                RecordedJob job(*m_ui, "Do It", 1);
                job.nextClip(1, file);
                FileTransaction tx = FileTransaction::open(file, {});
                if (c.cutFirst)
                    tx.resize(c.length);
                tx.write(100, "HEAD");
                if (!c.cutFirst)
                    tx.resize(c.length);
                if (c.length > before.size())
                    tx.write(74000, "end");
                tx.commit();
                // fusefat gives the file its old length back when it is
                // written after a cut: that must be found and said.
                QVERIFY2(!(fs == CardFs::Fat32 && c.cutFirst), "a change fusefat cannot make was taken as made");
            } catch (const IoError &e) {
                QVERIFY2(fs == CardFs::Fat32 && c.cutFirst, qPrintable(QString(c.name) + ": " + e.message()));
                QVERIFY2(e.message().contains(file) &&
                             e.message().contains("the file system does not keep the length of a file changed in place") &&
                             e.message().contains("the file was left as it was"),
                         qPrintable(e.message()));
                QVERIFY2(readAll(file) == before, c.name);
                QCOMPARE(journalsIn(m_card->root()), QStringList());
                continue;
            }
            QVERIFY2(readAll(file) == expected, c.name);
            QCOMPARE(journalsIn(m_card->root()), QStringList());
            const RevertOutcome o = revert(file);
            QVERIFY2(o.result == RevertOutcome::Result::Reverted, qPrintable(QString(c.name) + ": " + o.problems.join('\n')));
            QVERIFY2(readAll(file) == before, c.name);
            QCOMPARE(journalsIn(m_card->root()), QStringList());
        }
    }
};

QTEST_GUILESS_MAIN(TestFatJournal)
#include "test_fatjournal.moc"
