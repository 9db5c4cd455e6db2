// "Copy first" + "Do It" in the window, on real clips: ffmpeg movies, a
// Broadcast WAV and a DNG folder, copied to two output folders chosen in the
// output folders dialog (the first keeps unchanged copies, the second has its
// copies changed) below today's date folder. Independent readers (cmp-style
// byte comparison, ffprobe, exiftool) check the copies; the card is hashed
// before and after. Copier faults make a copy slow (so the progress line
// shows) or corrupt on the disk (so the clip fails by name and is never
// changed).
#include "copystandins.h"
#include "imagefixtures.h"
#include "io/filehash.h"
#include "mywindow.h"
#include "windowuser.h"
#include "outfolderswindow.h"
#include "testsupport.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>

using namespace k64;
using namespace k64::test;

class TestCopyFirst : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<CopierFaults> m_faults;
    QStringList m_warnings;
    QStringList m_questions;
    QStringList m_status; // every status line the window showed, in order

    QString path(const QString &rel) const { return m_dir->path() + "/" + rel; }
    QString date() const { return QDate::currentDate().toString("yyyy-MM-dd"); }

    QString makeMovie(const QString &name)
    {
        const QString p = path("card/" + name);
        QDir().mkpath(QFileInfo(p).absolutePath());
        const auto r = runTool("ffmpeg", {"-v", "error", "-y", "-f", "lavfi", "-i", "testsrc=size=64x48:rate=25", "-f", "lavfi",
                                          "-i", "anullsrc=r=48000:cl=stereo", "-t", "0.4", "-timecode", "01:00:00:00", "-c:v",
                                          "mpeg4", "-c:a", "pcm_s16le", p});
        if (!r.ok())
            qWarning("%s", r.err.constData());
        return p;
    }
    QString makeWav(const QString &name)
    {
        const QString p = path("card/" + name);
        const auto r = runTool("ffmpeg", {"-v", "error", "-y", "-f", "lavfi", "-i", "anullsrc=r=48000:cl=mono", "-t", "0.2",
                                          "-c:a", "pcm_s16le", "-write_bext", "1", "-metadata", "time_reference=172800000", p});
        if (!r.ok())
            qWarning("%s", r.err.constData());
        return p;
    }
    // Every file of a folder with its hash, by path below it; the hash list
    // and reports a copy job adds are not the card's.
    static QMap<QString, uint64_t> hashes(const QString &root)
    {
        QMap<QString, uint64_t> out;
        QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString p = it.next();
            const QString rel = QDir(root).relativeFilePath(p);
            if (!rel.startsWith("ascmhl/"))
                out[rel] = hashFile(p).hash;
        }
        return out;
    }
    // The timecode and reel name ffprobe reads from a movie's timecode track.
    static QPair<QString, QString> probeTimecode(const QString &path)
    {
        const auto r = runTool("ffprobe", {"-v", "error", "-show_entries", "stream=codec_tag_string:stream_tags=timecode,reel_name",
                                           "-of", "json", path});
        for (const QJsonValue &s : QJsonDocument::fromJson(r.out).object().value("streams").toArray()) {
            const QJsonObject o = s.toObject();
            if (o.value("codec_tag_string").toString() == "tmcd") {
                const QJsonObject tags = o.value("tags").toObject();
                return {tags.value("timecode").toString(), tags.value("reel_name").toString()};
            }
        }
        return {};
    }
    static QString probeTimeReference(const QString &path)
    {
        const auto r = runTool("ffprobe", {"-v", "error", "-show_entries", "format_tags=time_reference", "-of", "default=nw=1:nk=1", path});
        return QString::fromUtf8(r.out).trimmed();
    }

    std::unique_ptr<Mywindow> makeWindow()
    {
        auto w = std::make_unique<Mywindow>();
        Mywindow *win = w.get();
        w->warnHook = [this, win](const QString &text, const QString &kind) {
            m_warnings << kind + ": " + text;
            // The closing message is a modal box in the window: the user reads
            // it while the copies are loaded and analysed behind it, and the
            // status line comes after it.
            if (text.startsWith("Copied and changed")) {
                if (!QTest::qWaitFor([win] { return test::allAnalysed(*win); }, 60000))
                    qWarning("the copies were not analysed within a minute");
                QTest::qWait(200);
            }
        };
        w->askHook = [this](const QString &text, const QString &) {
            m_questions << text;
            return true;
        };
        Prefs &p = w->prefs();
        fixNewTimecode(p);
        p.setStr("reelname", "NEWREEL");
        p.setFlag("customreelname", true);
        p.setFlag("copyfirst", true);
        p.setFlag("autodate", true);
        p.setFlag("renameclips", false);
        p.set("outfolderlist", Json::array());
        return w;
    }
    // Loads the card, then presses "Do It" and answers the output folders
    // dialog by adding A and B and pressing `button`.
    void doIt(Mywindow &w, QDialogButtonBox::StandardButton button, const QString &ending = "Copy job done!")
    {
        w.getfiles({path("card")});
        QTRY_VERIFY_WITH_TIMEOUT(test::allAnalysed(w), 60000);
        QCoreApplication::processEvents();
        bool answered = false;
        QTimer::singleShot(0, this, [&] {
            auto *dialog = qobject_cast<Outfolderswindow *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            QStringList picks{path("A"), path("B")};
            dialog->folderPickHook = [&picks] { return picks.takeFirst(); };
            dialog->form().pushButton_addfolder->click();
            dialog->form().pushButton_addfolder->click();
            answered = true;
            dialog->form().buttonBox->button(button)->click();
        });
        QTimer poll;
        connect(&poll, &QTimer::timeout, this, [&] {
            const QString s = w.form().info->text();
            if (m_status.isEmpty() || m_status.last() != s)
                m_status << s;
        });
        poll.start(20);
        w.form().pushButton_render->click();
        QVERIFY(answered);
        if (button == QDialogButtonBox::Ok)
            QTRY_VERIFY_WITH_TIMEOUT(w.form().info->text().startsWith(ending), 120000);
        poll.stop();
    }

private slots:
    void initTestCase()
    {
        if (!haveProgram("ffmpeg") || !haveProgram("ffprobe") || !haveProgram("exiftool") || !haveProgram("convert"))
            QSKIP("needs ffmpeg, ffprobe, exiftool and ImageMagick");
    }
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        isolateSettings(*m_dir);
        m_faults = std::make_unique<CopierFaults>();
        m_warnings.clear();
        m_questions.clear();
        m_status.clear();
        makeMovie("A001.mov");
        makeMovie("A002 take 'é'.mov");
        makeWav("S001.wav");
        for (int i = 1; i <= 3; ++i) {
            const QString f = path(QString("card/D001/D001_%1.dng").arg(i, 4, 10, QChar('0')));
            QDir().mkpath(QFileInfo(f).absolutePath());
            QVERIFY2(makeExiftoolDng(f, false, dngTagArgs("01:00:00:0" + QString::number(i - 1), "25", "D001")).isEmpty(), qPrintable(f));
        }
        QDir().mkpath(path("A"));
        QDir().mkpath(path("B"));
    }
    void cleanup() { m_faults.reset(); }

    // The whole job: A holds the card as it is, B the changed copies, the
    // card itself is untouched, and the progress line showed while copying.
    void copiesChangedInTheSecondFolderOnly()
    {
        const QMap<QString, uint64_t> card = hashes(path("card"));
        // About three seconds for the first movie, so the step writes its line.
        m_faults->slow(QFileInfo(path("card/A001.mov")).size() / 3 + 1, "/card/A001.mov");
        auto w = makeWindow();
        doIt(*w, QDialogButtonBox::Ok);

        QVERIFY2(m_warnings.last().startsWith("Warning: Copied and changed. 8 copied, 8 verified, 4 changed, 0 failed."), qPrintable(m_warnings.last()));
        QCOMPARE(w->form().info->text(), QStringLiteral("Copy job done! 8 copied, 8 verified, 4 changed, 0 failed."));
        QCOMPARE(w->prefs().outfolderlist(), (QVector<QPair<QString, bool>>{{path("A"), false}, {path("B"), true}}));
        const QRegularExpression line("^Total: \\d+\\.\\d+ GB\\. Currently done: \\d+\\.\\d+ GB, Speed: \\d+\\.\\d+ MB/s\\."
                                      "   Time left: \\d\\d:\\d\\d:\\d\\d   ETA: \\d\\d:\\d\\d:\\d\\d   Copying: A001\\.mov$");
        bool shown = false;
        for (const QString &s : std::as_const(m_status))
            shown = shown || line.match(s).hasMatch();
        QVERIFY2(shown, qPrintable(m_status.join('\n')));

        // The card is as it was, and A holds it byte for byte.
        QCOMPARE(hashes(path("card")), card);
        QCOMPARE(hashes(path("A/" + date())), card);
        for (const QString &folder : {"A", "B"})
            QVERIFY(QFileInfo::exists(path(folder + "/" + date() + "/ascmhl/ascmhl_chain.xml")));

        // B: the new timecode and reel name, as ffprobe and exiftool read them.
        const QString b = path("B/" + date() + "/");
        for (const QString &movie : QStringList{"A001.mov", "A002 take 'é'.mov"})
            QCOMPARE(probeTimecode(b + movie), (QPair<QString, QString>{"10:00:00:00", "NEWREEL"}));
        QCOMPARE(probeTimeReference(b + "S001.wav"), QString::number(int64_t(36000) * 48000));
        const QStringList frames{b + "D001/D001_0001.dng", b + "D001/D001_0002.dng", b + "D001/D001_0003.dng"};
        QCOMPARE(exiftoolValues(frames, "TimeCodes"), (QStringList{"10:00:00.00", "10:00:00.01", "10:00:00.02"}));
        QCOMPARE(exiftoolValues(frames, "ReelName"), (QStringList{"NEWREEL", "NEWREEL", "NEWREEL"}));

        // The table still shows the card, not the copies: a second "Do It"
        // copies the card again, never a copy.
        QTRY_VERIFY_WITH_TIMEOUT(test::allAnalysed(*w), 60000);
        QCOMPARE(w->batch().size(), 4);
        for (ClipRecord *c : w->batch().clipList())
            QVERIFY2(c->fullpath.startsWith(path("card/")), qPrintable(c->fullpath));
        // The same question as a plain "Do It" came first.
        QVERIFY2(m_questions.join('\n').contains("You are going to copy 4 clips to 2 folders and change the copies in 1 of them"),
                 qPrintable(m_questions.join('\n')));
    }

    // A copy that the disk corrupts without saying so: that clip fails by name,
    // neither of its copies is changed, and the other clips are.
    void corruptCopyReportedAndNeverChanged()
    {
        const QMap<QString, uint64_t> card = hashes(path("card"));
        m_faults->corrupt("/B/" + date() + "/.A002 take 'é'.mov");
        auto w = makeWindow();
        doIt(*w, QDialogButtonBox::Ok);

        QCOMPARE(w->form().info->text(), QStringLiteral("Copy job done! 1 of 4 clips failed. 7 copied, 7 verified, 3 changed, 1 failed."));
        QVERIFY2(m_warnings.last().contains(path("card/A002 take 'é'.mov") + "\n    in " + path("B") +
                                            ": copy differs from the source"),
                 qPrintable(m_warnings.last()));
        const QString b = path("B/" + date() + "/");
        QVERIFY(!QFileInfo::exists(b + "A002 take 'é'.mov"));
        QCOMPARE(hashes(path("A/" + date())), card);
        QCOMPARE(probeTimecode(b + "A001.mov").first, QStringLiteral("10:00:00:00"));
        QCOMPARE(hashes(path("card")), card);
    }

    // Cancel in the progress dialog while a larger movie is half copied: its
    // copies and temporaries go, the clips proven before it stay, are named
    // in the closing message and stand in each folder's hash list, and the
    // clips after it are not started.
    void cancelWhileCopying()
    {
        const QString big = path("card/C001.mov");
        const auto made = runTool("ffmpeg", {"-v", "error", "-y", "-f", "lavfi", "-i", "testsrc=size=640x480:rate=25", "-t", "2",
                                             "-c:v", "mpeg4", "-q:v", "1", big});
        QVERIFY2(made.ok(), made.err.constData());
        // Twenty seconds for it: long enough to be caught in the middle.
        m_faults->slow(QFileInfo(big).size() / 20 + 1, "/card/C001.mov");
        auto w = makeWindow();
        const QString a = path("A/" + date()), b = path("B/" + date());
        bool pressed = false;
        QTimer press;
        connect(&press, &QTimer::timeout, this, [&] {
            QProgressDialog *dialog = w->jobProgress().dialog();
            if (pressed || !dialog || !dialog->isVisible() || !QFileInfo::exists(a + "/.C001.mov.k64copy") ||
                !QFileInfo::exists(b + "/.C001.mov.k64copy"))
                return;
            QPushButton *cancel = dialog->findChild<QPushButton *>();
            QVERIFY(cancel);
            pressed = true;
            cancel->click();
        });
        press.start(20);
        doIt(*w, QDialogButtonBox::Ok, "Copy job cancelled!");
        press.stop();
        QVERIFY(pressed);

        QCOMPARE(w->form().info->text(), QStringLiteral("Copy job cancelled! 1 of 5 clips failed. 4 copied, 4 verified, 2 changed, 2 failed."));
        const QString message = m_warnings.last();
        QVERIFY2(message.startsWith("Warning: The copy job was cancelled. 4 copied, 4 verified, 2 changed, 2 failed."), qPrintable(message));
        for (const QString &folder : {path("A"), path("B")})
            QVERIFY2(message.contains(big + "\n    in " + folder + ": cancelled"), qPrintable(message));
        const QString kept = "These proven copies stay:\n" + a + "/A001.mov\n" + b + "/A001.mov\n" + a + "/A002 take 'é'.mov\n" + b +
                             "/A002 take 'é'.mov\n\n";
        QVERIFY2(message.contains(kept), qPrintable(message));
        QVERIFY(!w->jobProgress().dialog());

        // Each folder holds exactly the proven copies, no temporary and
        // nothing of the cancelled clip, and its hash list lists exactly them.
        const QSet<QString> proven{"A001.mov", "A002 take 'é'.mov"};
        const QRegularExpression listed("<path[^>]*>([^<]+)</path>");
        for (const QString &root : {a, b}) {
            QSet<QString> onDisk;
            QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString rel = QDir(root).relativeFilePath(it.next());
                if (!rel.startsWith("ascmhl/"))
                    onDisk.insert(rel);
            }
            QCOMPARE(onDisk, proven);
            const QStringList manifests = QDir(root + "/ascmhl").entryList({"*.mhl"}, QDir::Files);
            QCOMPARE(manifests.size(), 1);
            QFile f(root + "/ascmhl/" + manifests.first());
            QVERIFY(f.open(QIODevice::ReadOnly));
            QSet<QString> inList;
            for (auto m = listed.globalMatch(QString::fromUtf8(f.readAll())); m.hasNext();)
                inList.insert(m.next().captured(1).replace("&apos;", "'"));
            QCOMPARE(inList, proven);
            const ToolResult check = runTool("python3", {KESTRANA_SOURCE_DIR "/tests/mhlcheck.py", root});
            QVERIFY2(check.ok(), check.out.constData());
        }
    }

    // Cancel in the dialog: nothing is copied, the stored folders stay.
    void cancelledDialogCopiesNothing()
    {
        auto w = makeWindow();
        doIt(*w, QDialogButtonBox::Cancel);
        QCoreApplication::processEvents();
        QCOMPARE(w->prefs().outfolderlist(), (QVector<QPair<QString, bool>>{}));
        QVERIFY(!QFileInfo::exists(path("A/" + date())));
        QVERIFY(m_warnings.isEmpty());
    }
};

QTEST_MAIN(TestCopyFirst)
#include "test_copyfirst.moc"
