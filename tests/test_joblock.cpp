// The window keeps handling events while a job works through the batch (its
// progress dialog lets them through between clips). What arrives then, a
// watch tick, a load, a cut, a sort or another job, must wait or be refused,
// and the job must end with its results intact.
#include "jobs/watch.h"
#include "clips/recordfactory.h"
#include "testsupport.h"
#include "wavfixture.h"

#include <QDir>
#include <QFileInfo>
#include <QtTest>
#include <functional>
#include <memory>

using namespace k64;
using namespace k64::test;

namespace {

QByteArray takeBytes(int i)
{
    return buildWav({{"fmt ", wavFmt(1, 48000, 16)}, {"bext", wavBext("take " + QByteArray::number(i), 1)},
                     {"data", QByteArray(960, char(i))}});
}

void put(const QString &path, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    writeAll(path, data);
}

QString startOf(const QString &path)
{
    ScriptedUi ui;
    return makeClipRecord(ui, path, false)->info.startLabel().value_or(QString());
}

} // namespace

class TestJobLock : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ScriptedUi> m_ui;
    std::unique_ptr<Batch> m_batch;
    std::unique_ptr<Watcher> m_watcher;
    QStringList m_takes;
    QVector<QByteArray> m_original;

    QString card() const { return m_dir->path() + "/card"; }
    QString in() const { return m_dir->path() + "/in"; }
    QString out() const { return m_dir->path() + "/out"; }

    // Four takes on the card, loaded, with a fixed new start of 10:00:00:00.
    void loadTakes()
    {
        m_ui = std::make_unique<ScriptedUi>();
        fixNewTimecode(m_ui->prefs());
        m_batch = std::make_unique<Batch>(*m_ui);
        m_watcher = std::make_unique<Watcher>(*m_batch, *m_ui);
        m_takes.clear();
        m_original.clear();
        for (int i = 1; i <= 4; ++i) {
            m_takes << card() + QString("/S00%1.wav").arg(i);
            m_original << takeBytes(i);
            put(m_takes.last(), m_original.last());
        }
        m_batch->getfiles({card()});
        QCOMPARE(m_batch->size(), 4);
    }

    // The takes changed by "Do It" and loaded again, ready to be reverted.
    void changeTakes()
    {
        m_ui->answers = {true};
        m_batch->render();
        QVERIFY2(m_ui->warnings.size() == 1 && m_ui->warnings[0].startsWith("Warning: Do It finished.\n\nChanged: 4 clips"),
                 qPrintable(m_ui->warnings.join('|')));
        QCOMPARE(m_batch->size(), 4);
        for (const QString &t : std::as_const(m_takes))
            QCOMPARE(startOf(t), QStringLiteral("10:00:00:00"));
        m_ui->warnings.clear();
        m_ui->questions.clear();
        m_ui->infos.clear();
        m_ui->jobs.clear();
    }

    // Watching `in`, where a clip has arrived that two ticks would take.
    void watchWithArrival()
    {
        Prefs &p = m_ui->prefs();
        QDir().mkpath(out());
        put(in() + "/S9.wav", takeBytes(9));
        p.setStr("watchfolder", in());
        p.setStr("watchoutputfolder", out());
        p.setFlag("watch", true);
        m_watcher->startwatching(); // drops the loaded clips
        m_batch->getfiles({card()});
        QCOMPARE(m_batch->size(), 4);
    }

    void runJob(const QString &job)
    {
        if (job == "Do It")
            m_batch->render();
        else if (job == "Revert")
            m_batch->revertAll();
        else
            m_batch->saveatt();
    }

    // What each job leaves when it ran over every clip.
    void verifyJobResult(const QString &job)
    {
        for (int i = 0; i < m_takes.size(); ++i) {
            const QString &t = m_takes[i];
            if (job == "Do It") {
                QCOMPARE(startOf(t), QStringLiteral("10:00:00:00"));
            } else if (job == "Revert") {
                QVERIFY2(readAll(t) == m_original[i], qPrintable(t + " is not reverted"));
            } else {
                QVERIFY2(QFileInfo::exists(QFileInfo(t).path() + "/" + QFileInfo(t).completeBaseName() + ".att"),
                         qPrintable(t + " has no sidecar"));
                QCOMPARE(readAll(t), m_original[i]);
            }
        }
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        isolateSettings(*m_dir);
    }
    void cleanup()
    {
        m_watcher.reset();
        m_batch.reset();
        m_ui.reset();
    }

    // The watch timer fires twice while the job is at its first clip: the
    // second tick would take the arrived clip as a new batch, throwing away
    // the records the job walks. The ticks wait for the job; the first tick
    // after it looks again and the arrived clip is then taken and changed.
    void watchTicksDuringAJob_data()
    {
        QTest::addColumn<QString>("job");
        QTest::newRow("Revert") << "Revert";
        QTest::newRow("Save attributes") << "Save attributes";
    }
    void watchTicksDuringAJob()
    {
        QFETCH(QString, job);
        loadTakes();
        if (job == "Revert")
            changeTakes();
        if (QTest::currentTestFailed())
            return;
        watchWithArrival();
        if (QTest::currentTestFailed())
            return;
        QVector<int> sizes;
        m_ui->duringJob = [&](int k, const QString &) {
            if (k != 1)
                return;
            m_watcher->checkfornew();
            m_watcher->checkfornew();
            sizes << m_batch->size();
        };
        runJob(job);
        m_ui->duringJob = nullptr;

        QCOMPARE(sizes, QVector<int>{4});
        verifyJobResult(job);
        if (job == "Revert") {
            QCOMPARE(m_ui->warnings, QStringList{"Warning: Revert finished.\n\nReverted: 4 clips"});
        } else {
            QCOMPARE(m_ui->warnings, QStringList{});
            QCOMPARE(m_ui->infos.last(), QStringLiteral("Saving attributes done"));
        }
        QVERIFY(QFileInfo::exists(in() + "/S9.wav"));

        for (int i = 0; i < 3; ++i) // look, take, change and move
            m_watcher->checkfornew();
        QCOMPARE(m_ui->infos.last(), QStringLiteral("Changed and moved."));
        QCOMPARE(startOf(out() + "/S9.wav"), QStringLiteral("10:00:00:00"));
        verifyJobResult(job);
    }

    // Whatever else is asked while a job is between two clips does nothing:
    // no record goes or moves, no second job begins, no message is added,
    // and the job changes, reverts or saves every clip.
    void attemptsDuringAJob_data()
    {
        QTest::addColumn<QString>("job");
        QTest::addColumn<QString>("attempt");
        const QStringList attempts{"load", "clear", "remove rows", "sort", "Do It", "Revert", "Save attributes",
                                   "Load attributes"};
        for (const char *job : {"Do It", "Revert", "Save attributes"})
            for (const QString &a : attempts)
                QTest::newRow(qPrintable(QString(job) + ", then " + a)) << QString(job) << a;
    }
    void attemptsDuringAJob()
    {
        QFETCH(QString, job);
        QFETCH(QString, attempt);
        loadTakes();
        if (job == "Revert")
            changeTakes();
        if (QTest::currentTestFailed())
            return;
        put(m_dir->path() + "/other/S8.wav", takeBytes(8));
        const std::map<QString, std::function<void()>> attempts{
            {"load", [&] { m_batch->getfiles({m_dir->path() + "/other"}); }},
            {"clear", [&] { m_batch->clear(); }},
            {"remove rows", [&] { m_batch->removeRows({0, 2}); }},
            {"sort", [&] { m_batch->sortBy("basename"); }},
            {"Do It", [&] { m_batch->render(); }},
            {"Revert", [&] { m_batch->revertAll(); }},
            {"Save attributes", [&] { m_batch->saveatt(); }},
            {"Load attributes", [&] { m_batch->loadatt(); }},
        };
        // Yes to the job's question, and to a second one should it be asked.
        m_ui->answers = {true, true};
        QVector<int> orderBefore, orderAfter;
        bool tried = false;
        m_ui->duringJob = [&](int k, const QString &) {
            if (k != 2 || tried)
                return;
            tried = true;
            orderBefore = m_batch->sortedlist;
            attempts.at(attempt)();
            orderAfter = m_batch->sortedlist;
            QCOMPARE(m_batch->size(), 4);
        };
        runJob(job);
        m_ui->duringJob = nullptr;

        QCOMPARE(orderAfter, orderBefore);
        QCOMPARE(orderBefore.size(), 4);
        QCOMPARE(m_ui->jobs, QStringList{job == "Save attributes" ? QStringLiteral("Saving attributes") : job});
        QCOMPARE(m_ui->questions.size(), job == "Do It" ? 1 : 0);
        if (job == "Do It")
            QVERIFY2(m_ui->warnings.size() == 1 && m_ui->warnings[0].startsWith("Warning: Do It finished.\n\nChanged: 4 clips"),
                     qPrintable(m_ui->warnings.join('|')));
        else if (job == "Revert")
            QCOMPARE(m_ui->warnings, QStringList{"Warning: Revert finished.\n\nReverted: 4 clips"});
        else
            QCOMPARE(m_ui->warnings, QStringList{});
        verifyJobResult(job);
        // The batch is free again: a load after the job is done.
        m_batch->getfiles({m_dir->path() + "/other"});
        QCOMPARE(m_batch->size(), 1);
    }
};

QTEST_MAIN(TestJobLock)
#include "test_joblock.moc"
