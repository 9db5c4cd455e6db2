// The progress of "Do It", "Revert" and attribute saving in the window: the
// dialog advances clip by clip (and frame by frame in a sequence), the window
// keeps handling events while the job runs, and Cancel stops between clips.
#include "imagefixtures.h"
#include "mywindow.h"
#include "outfolderswindow.h"
#include "testsupport.h"
#include "wavfixture.h"

#include <QApplication>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using namespace k64;
using namespace k64::test;

namespace {

struct Seen {
    QString title;
    QString label;
    int value;
    int maximum;
};

} // namespace

class TestJobProgress : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    QStringList m_warnings;
    QVector<Seen> m_seen;

    QString card() const { return m_dir->filePath("card"); }

    // Four WAV takes, analysed as soon as they are loaded.
    QStringList makeTakes()
    {
        QDir().mkpath(card());
        QStringList out;
        for (int i = 1; i <= 4; ++i) {
            out << card() + QString("/S00%1.wav").arg(i);
            writeAll(out.last(), buildWav({{"fmt ", wavFmt(1, 48000, 16)}, {"bext", wavBext("take", 1)},
                                           {"data", QByteArray(960, '\x22')}}));
        }
        return out;
    }

    std::unique_ptr<Mywindow> makeWindow()
    {
        auto w = std::make_unique<Mywindow>();
        w->warnHook = [this](const QString &text, const QString &) { m_warnings << text; };
        w->askHook = [](const QString &, const QString &) { return true; };
        fixNewTimecode(w->prefs());
        w->jobProgress().updateHook = [this](QProgressDialog &d) {
            m_seen.push_back({d.windowTitle(), d.labelText(), d.value(), d.maximum()});
        };
        return w;
    }

    // Presses Cancel the way a user does: the click waits in the event queue
    // until the job lets the window handle events.
    static void clickCancelSoon(QProgressDialog &d)
    {
        QPushButton *cancel = d.findChild<QPushButton *>();
        QVERIFY(cancel);
        QMetaObject::invokeMethod(cancel, "click", Qt::QueuedConnection);
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        isolateSettings(*m_dir);
        m_warnings.clear();
        m_seen.clear();
    }

    void doItAdvancesClipByClip()
    {
        makeTakes();
        auto w = makeWindow();
        w->getfiles({card()});
        // An event posted before the job is handled while it runs, not after.
        bool handled = false;
        QTimer::singleShot(0, w.get(), [&handled] { handled = true; });
        QVector<bool> handledAt;
        auto record = w->jobProgress().updateHook;
        w->jobProgress().updateHook = [&](QProgressDialog &d) {
            record(d);
            handledAt << handled;
            QVERIFY(d.isVisible());
            QCOMPARE(d.windowModality(), Qt::WindowModal);
        };
        w->form().pushButton_render->click();

        QCOMPARE(m_seen.size(), 4 + 4); // each clip, and the file it writes
        for (int k = 1; k <= 4; ++k) {
            const Seen &s = m_seen[(k - 1) * 2];
            QCOMPARE(s.title, QStringLiteral("Do It"));
            QCOMPARE(s.label, QString("S00%1.wav\n%1 of 4").arg(k));
            QCOMPARE(s.value, k - 1);
            QCOMPARE(s.maximum, 4);
        }
        QVERIFY(handledAt.first());
        QVERIFY(!w->jobProgress().dialog());
        QVERIFY(m_warnings.value(0).startsWith("Do It finished.\n\nChanged: 4 clips"));
    }

    // Cancel during the second clip: it is finished, the third and fourth
    // are never touched, and the report says so.
    void cancelStopsBetweenClips()
    {
        const QStringList takes = makeTakes();
        const QByteArray untouched = readAll(takes[2]);
        auto w = makeWindow();
        w->getfiles({card()});
        auto record = w->jobProgress().updateHook;
        w->jobProgress().updateHook = [&](QProgressDialog &d) {
            record(d);
            if (d.labelText() == QLatin1String("S002.wav\n2 of 4"))
                clickCancelSoon(d);
        };
        w->form().pushButton_render->click();

        QCOMPARE(m_warnings.size(), 1);
        // Said as it was: how far the job came before the Cancel.
        QVERIFY2(m_warnings[0].startsWith("Cancelled after 2 of 4 clips.\n\nChanged: 2 clips\n"), qPrintable(m_warnings[0]));
        QVERIFY2(m_warnings[0].endsWith("Stopped by Cancel: 2 clips not touched"), qPrintable(m_warnings[0]));
        auto timeReference = [](const QString &path) {
            const QByteArray b = readAll(path);
            return le64(b, b.indexOf("bext") + 8 + 338);
        };
        QCOMPARE(timeReference(takes[0]), uint64_t(36000) * 48000);
        QCOMPARE(timeReference(takes[1]), uint64_t(36000) * 48000);
        QCOMPARE(readAll(takes[2]), untouched);
        QCOMPARE(readAll(takes[3]), untouched);
        // Every clip is loaded again, changed or not.
        QCOMPARE(w->batch().size(), 4);

        // Revert shows its own progress and undoes exactly the two changes.
        m_seen.clear();
        m_warnings.clear();
        w->jobProgress().updateHook = record;
        QCoreApplication::processEvents();
        QVERIFY(w->form().pushButton_revert->isEnabled());
        w->form().pushButton_revert->click();
        QCOMPARE(m_seen.first().title, QStringLiteral("Revert"));
        QCOMPARE(m_warnings.value(0), QStringLiteral("Revert finished.\n\nReverted: 2 clips\nNothing to revert: 2 clips"));
        QCOMPARE(readAll(takes[0]), untouched);
        QCOMPARE(readAll(takes[1]), untouched);
    }

    // Inside a sequence the dialog counts its frames.
    void framesOfASequence()
    {
        QDir().mkpath(card() + "/R001");
        for (int i = 1; i <= 5; ++i)
            writeAll(card() + QString("/R001/R001_%1.ari").arg(i, 7, 10, QChar('0')),
                     makeArriFrame(25000, QByteArray::fromHex("00000001"), 25, "R001"));
        auto w = makeWindow();
        w->getfiles({card()});
        QCOMPARE(w->batch().size(), 1);
        w->form().pushButton_render->click();
        QStringList labels;
        for (const Seen &s : m_seen)
            labels << s.label;
        QCOMPARE(labels.first(), QStringLiteral("R001_0000001.ari\n1 of 1"));
        for (int f = 1; f <= 5; ++f)
            QVERIFY2(labels.contains(QString("R001_0000001.ari\n1 of 1\nframe %1 of 5").arg(f)), qPrintable(labels.join('|')));
    }

    // Saving attributes: one step per clip, and Cancel keeps the rest unsaved.
    void savingAttributes()
    {
        const QStringList takes = makeTakes();
        auto w = makeWindow();
        w->getfiles({card()});
        auto record = w->jobProgress().updateHook;
        w->jobProgress().updateHook = [&](QProgressDialog &d) {
            record(d);
            if (d.labelText().endsWith(QLatin1String("3 of 4")))
                clickCancelSoon(d);
        };
        w->form().pushButton_saveatt->click();
        QCOMPARE(m_seen.first().title, QStringLiteral("Saving attributes"));
        QVERIFY(QFileInfo::exists(card() + "/S001.att"));
        QVERIFY(QFileInfo::exists(card() + "/S003.att"));
        QVERIFY(!QFileInfo::exists(card() + "/S004.att"));
        QCOMPARE(w->form().info->text(), QStringLiteral("Saving attributes stopped by Cancel: 3 of 4 clips done"));
    }

    // The window answers clicks and drops while a job runs, but none of them
    // starts a second job or takes the records away: the job ends as it
    // would have without them. With "Copy first" a click on "Do It" does not
    // even ask for the output folders.
    void clicksDuringAJob_data()
    {
        QTest::addColumn<QString>("job");
        QTest::addColumn<QString>("click");
        for (const char *job : {"pushButton_render", "pushButton_revert", "pushButton_saveatt"})
            for (const char *click : {"pushButton_render", "copy first, pushButton_render", "pushButton_revert",
                                      "pushButton_saveatt", "pushButton_loadatt", "drop"})
                QTest::newRow(qPrintable(QString(job) + ", then " + click)) << QString(job) << QString(click);
    }
    void clicksDuringAJob()
    {
        QFETCH(QString, job);
        QFETCH(QString, click);
        const QStringList takes = makeTakes();
        QVector<QByteArray> original;
        for (const QString &t : takes)
            original << readAll(t);
        QDir().mkpath(m_dir->filePath("other"));
        writeAll(m_dir->filePath("other/S009.wav"), readAll(takes[0]));
        auto w = makeWindow();
        w->getfiles({card()});
        if (job == "pushButton_revert") {
            w->form().pushButton_render->click();
            QCOMPARE(m_warnings.size(), 1);
            QCoreApplication::processEvents();
            QVERIFY(w->form().pushButton_revert->isEnabled());
        }
        m_seen.clear();
        m_warnings.clear();

        bool foldersAsked = false;
        bool clicked = false;
        auto record = w->jobProgress().updateHook;
        w->jobProgress().updateHook = [&](QProgressDialog &d) {
            record(d);
            if (clicked || !d.labelText().endsWith(QLatin1String("2 of 4")))
                return;
            clicked = true;
            if (click == "drop") {
                w->getfiles({m_dir->filePath("other")});
                return;
            }
            if (click.startsWith("copy first")) {
                w->prefs().setFlag("copyfirst", true);
                // Should the folders dialog open, it is closed again at once.
                QTimer::singleShot(0, [&foldersAsked] {
                    if (auto *d = qobject_cast<Outfolderswindow *>(QApplication::activeModalWidget())) {
                        foldersAsked = true;
                        d->reject();
                    }
                });
            }
            w->findChild<QPushButton *>(click.section(", ", -1))->click();
            QCoreApplication::processEvents();
        };
        w->findChild<QPushButton *>(job)->click();
        w->prefs().setFlag("copyfirst", false);

        QVERIFY(!foldersAsked);
        QSet<QString> titles;
        for (const Seen &s : std::as_const(m_seen))
            titles << s.title;
        const QString title = job == "pushButton_render" ? "Do It" : job == "pushButton_revert" ? "Revert" : "Saving attributes";
        QCOMPARE(titles, QSet<QString>{title});
        for (int i = 0; i < takes.size(); ++i) {
            if (job == "pushButton_revert") {
                QCOMPARE(readAll(takes[i]), original[i]);
            } else if (job == "pushButton_saveatt") {
                QVERIFY(QFileInfo::exists(card() + QString("/S00%1.att").arg(i + 1)));
                QCOMPARE(readAll(takes[i]), original[i]);
            } else {
                QVERIFY(readAll(takes[i]) != original[i]);
            }
            if (job != "pushButton_saveatt")
                QVERIFY(!QFileInfo::exists(card() + QString("/S00%1.att").arg(i + 1)));
        }
        if (job == "pushButton_render")
            QVERIFY2(m_warnings.size() == 1 && m_warnings[0].startsWith("Do It finished.\n\nChanged: 4 clips"),
                     qPrintable(m_warnings.join('|')));
        else if (job == "pushButton_revert")
            QCOMPARE(m_warnings, QStringList{"Revert finished.\n\nReverted: 4 clips"});
        else
            QCOMPARE(m_warnings, QStringList{});
    }
};

QTEST_MAIN(TestJobProgress)
#include "test_jobprogress.moc"
