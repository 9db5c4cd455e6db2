// From typing a timecode to the files: the entry dialog opened by a
// double-click in the real window, the table's promise, "Do It" on movies and
// Broadcast WAV files made by ffmpeg, and what ffprobe reads back afterwards,
// for a fixed start, an offset and a record run, at 25 and at 29.97
// drop-frame, and for a record run over clips of different rates.
#include "mywindow.h"
#include "windowuser.h"
#include "movies.h"
#include "moviefixtures.h"
#include "tc_input.h"
#include "testsupport.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>
#include <memory>

using namespace k64;

namespace {

struct Movie {
    QString name;
    QString rate;      // as ffmpeg reads it
    QString timecode;  // the timecode it is made with
    double seconds;
};

QString tag(const Json &o, const char *key)
{
    return o.contains(key) && o[key].is_string() ? QString::fromStdString(o[key].get<std::string>()) : QString();
}

// The movie's timecode as ffprobe reads it from its timecode track.
QString probedTimecode(const QString &path)
{
    const Json j = Json::parse(test::probeJson(path).toStdString(), nullptr, false);
    if (!j.is_object())
        return QStringLiteral("(no probe)");
    for (const Json &s : j.value("streams", Json::array()))
        if (tag(s, "codec_tag_string") == QLatin1String("tmcd"))
            return tag(s.value("tags", Json::object()), "timecode");
    return QStringLiteral("(no timecode track)");
}

// A movie of `seconds` at `rate` starting at `timecode`, video only.
void makeMovie(const QString &dir, const QString &name, const QString &rate, const QString &timecode, double seconds)
{
    test::MovieOptions o;
    o.name = name;
    o.codec = QStringLiteral("mpeg4");
    o.rate = rate;
    o.timecode = timecode;
    o.seconds = seconds;
    test::makeMovie(dir, o);
}

QString probedTimeReference(const QString &path)
{
    const test::ToolResult r = test::runTool("ffprobe", {"-v", "error", "-show_entries", "format_tags=time_reference", "-of",
                                                         "default=noprint_wrappers=1:nokey=1", path});
    return QString::fromUtf8(r.out).trimmed();
}

} // namespace

using Movies = QVector<Movie>;
Q_DECLARE_METATYPE(Movie)
Q_DECLARE_METATYPE(Movies)

class TestTcEntryDoIt : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    QStringList m_warnings;
    QStringList m_questions;

    std::unique_ptr<Mywindow> makeWindow()
    {
        auto w = std::make_unique<Mywindow>();
        w->warnHook = [this](const QString &text, const QString &kind) { m_warnings << kind + ": " + text; };
        w->askHook = [this](const QString &msg, const QString &) {
            m_questions << msg;
            return true;
        };
        return w;
    }
    QString card() const { return m_dir->path() + "/card"; }
    void makeWav(const QString &name, qint64 timeReference)
    {
        const auto r = test::runTool("ffmpeg", {"-v", "error", "-y", "-f", "lavfi", "-i", "anullsrc=r=48000:cl=mono", "-t", "0.2",
                                                "-c:a", "pcm_s16le", "-write_bext", "1", "-metadata",
                                                QStringLiteral("time_reference=%1").arg(timeReference), card() + "/" + name});
        QVERIFY2(r.ok(), r.err.constData());
    }
    static void choose(Mywindow &w, const char *combo, const QString &item)
    {
        auto *box = w.findChild<QComboBox *>(combo);
        const int i = box->findText(item);
        QVERIFY(i >= 0);
        box->setCurrentIndex(i);
        emit box->activated(i);
    }
    // Double-clicks the timecode field, types `keys` into "New Timecode" and presses OK.
    static void enterTimecode(Mywindow &w, const QString &keys)
    {
        bool typed = false;
        QTimer::singleShot(0, [&] {
            auto *d = qobject_cast<Tc_input *>(QApplication::activeModalWidget());
            QVERIFY(d);
            QTest::keyClicks(d->lineEdit_tc, keys);
            d->buttonBox->button(QDialogButtonBox::Ok)->click();
            typed = true;
        });
        QTest::mouseDClick(w.form().lineEdit_timecode, Qt::LeftButton);
        QVERIFY(typed);
    }
    // The new timecode each clip's row promises, by file name.
    static QMap<QString, QString> promised(Mywindow &w)
    {
        QCoreApplication::processEvents();
        w.refreshNow();
        QMap<QString, QString> out;
        QTableWidget *t = w.form().tableWidget;
        for (int r = 0; r < t->rowCount(); ++r)
            out[t->item(r, 0)->text().section('\n', 0, 0)] = t->item(r, 1)->text().section('\n', 1, 1);
        return out;
    }

private slots:
    void initTestCase()
    {
        if (!test::haveProgram("ffmpeg") || !test::haveProgram("ffprobe"))
            QSKIP("ffmpeg and ffprobe are needed to make and read the clips");
    }
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        test::isolateSettings(*m_dir);
        QDir().mkpath(card());
        m_warnings.clear();
        m_questions.clear();
    }

    void typedAndWritten_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("dropFrame");     // project rate 29.97 drop-frame from the Setup menu
        QTest::addColumn<Movies>("movies");
        QTest::addColumn<qint64>("wavStart");    // the WAV's time reference before
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("field");      // the timecode field after OK
        QTest::addColumn<QStringList>("labels"); // promised and read back, movies then the WAV
        QTest::addColumn<qint64>("wavAfter");    // the WAV's time reference after

        const Movie a25{"A001", "25", "01:00:00:00", 0.4}, b25{"A002", "25", "02:00:00:00", 0.4};
        const Movie aDf{"A001", "30000/1001", "01:00:00;00", 0.4004}, bDf{"A002", "30000/1001", "02:00:00;00", 0.4004};
        QTest::newRow("fixed at 25") << "Fixed to:" << false << Movies{a25} << qint64(5) << "10000000" << "10:00:00:00"
                                     << QStringList{"10:00:00:00", "10:00:00:00"} << qint64(1728000000);
        QTest::newRow("increase at 25") << "Increase by:" << false << Movies{a25} << qint64(172800001) << "1000" << "00:00:10:00"
                                        << QStringList{"01:00:10:00", "01:00:10:00"} << qint64(173280001);
        // 0.4 s each: the second movie at frame 10, the WAV at frame 20.
        QTest::newRow("record run at 25") << "Rec Run style, first TC:" << false << Movies{a25, b25} << qint64(5) << "1000000"
                                          << "01:00:00:00" << QStringList{"01:00:00:00", "01:00:00:10", "01:00:00:20"}
                                          << qint64(172838400);
        // 10:00:00;00 is frame 1078920, 35999.964 s.
        QTest::newRow("fixed at 29.97 drop-frame") << "Fixed to:" << true << Movies{aDf} << qint64(5) << "10000000" << "10:00:00;00"
                                                   << QStringList{"10:00:00;00", "10:00:00;00"} << qint64(1727998272);
        // Ten drop-frame seconds are 300 frames, 10.01 s, 480480 samples.
        QTest::newRow("increase at 29.97 drop-frame") << "Increase by:" << true << Movies{aDf} << qint64(172800001) << "1000"
                                                      << "00:00:10;00" << QStringList{"01:00:10;00", "01:00:10;00"}
                                                      << qint64(173280481);
        // 12 frames each: the WAV starts at frame 107916, 3600.7876 s.
        QTest::newRow("record run at 29.97 drop-frame") << "Rec Run style, first TC:" << true << Movies{aDf, bDf} << qint64(5)
                                                        << "1000000" << "01:00:00;00"
                                                        << QStringList{"01:00:00;00", "01:00:00;12", "01:00:00;24"}
                                                        << qint64(172838265);
    }
    void typedAndWritten()
    {
        QFETCH(QString, mode);
        QFETCH(bool, dropFrame);
        QFETCH(Movies, movies);
        QFETCH(qint64, wavStart);
        QFETCH(QString, keys);
        QFETCH(QString, field);
        QFETCH(QStringList, labels);
        QFETCH(qint64, wavAfter);
        QStringList names;
        for (const Movie &m : movies) {
            makeMovie(card(), m.name, m.rate, m.timecode, m.seconds);
            names << m.name;
        }
        makeWav("S001.wav", wavStart);
        names << "S001";

        auto w = makeWindow();
        w->show();
        w->getfiles({card()});
        QTRY_VERIFY_WITH_TIMEOUT(test::allAnalysed(*w), 60000);
        if (dropFrame) {
            w->form().action29_97_drop->trigger();
            QCOMPARE(m_questions, QStringList{"Set new FPS on Wave files?"});
        }
        choose(*w, "comboBox_outputtimecode", mode);
        enterTimecode(*w, keys);
        QCOMPARE(w->form().lineEdit_timecode->text(), field);

        const QMap<QString, QString> shown = promised(*w);
        for (int i = 0; i < names.size(); ++i)
            QCOMPARE(shown.value(names[i]), labels[i]);

        w->form().pushButton_render->click();
        QCOMPARE(m_warnings.size(), 1);
        QVERIFY2(m_warnings.first().startsWith("Warning: Do It finished."), qPrintable(m_warnings.first()));
        for (int i = 0; i < movies.size(); ++i)
            QCOMPARE(probedTimecode(card() + "/" + names[i] + ".mov"), labels[i]);
        QCOMPARE(probedTimeReference(card() + "/S001.wav"), QString::number(wavAfter));
    }

    // A record run over a 50 fps clip of 0.5 s and a 25 fps clip: the second
    // starts on the first 25 fps frame at or after 0.5 s, never half a second late.
    void recordRunAcrossRates()
    {
        makeMovie(card(), "A001", "50", "00:00:00:00", 0.5);
        makeMovie(card(), "A002", "25", "00:00:00:00", 0.4);
        auto w = makeWindow();
        w->show();
        w->getfiles({card()});
        QTRY_VERIFY_WITH_TIMEOUT(test::allAnalysed(*w), 60000);
        choose(*w, "comboBox_outputtimecode", "Rec Run style, first TC:");
        enterTimecode(*w, "1000000");
        const QMap<QString, QString> shown = promised(*w);
        QCOMPARE(shown.value("A001"), QStringLiteral("01:00:00:00"));
        QCOMPARE(shown.value("A002"), QStringLiteral("01:00:00:13"));
        w->form().pushButton_render->click();
        QCOMPARE(m_warnings.size(), 1);
        QVERIFY2(m_warnings.first().startsWith("Warning: Do It finished."), qPrintable(m_warnings.first()));
        QCOMPARE(probedTimecode(card() + "/A001.mov"), QStringLiteral("01:00:00:00"));
        QCOMPARE(probedTimecode(card() + "/A002.mov"), QStringLiteral("01:00:00:13"));
    }

    // Force Drop with "Same as source": a 29.97 movie gets a drop-frame
    // timecode and says so; a 25 fps movie beside it is not touched by it.
    void forceDropReachesTheFile()
    {
        makeMovie(card(), "A001", "30000/1001", "01:00:00:00", 0.4004);
        makeMovie(card(), "A002", "25", "01:00:00:00", 0.4);
        auto w = makeWindow();
        w->show();
        w->getfiles({card()});
        QTRY_VERIFY_WITH_TIMEOUT(test::allAnalysed(*w), 60000);
        choose(*w, "comboBox_outputtimecode", "Fixed to:");
        QVERIFY(w->form().actionforce_drop->isEnabled());
        w->form().actionforce_drop->trigger();
        enterTimecode(*w, "10000000");
        const QMap<QString, QString> shown = promised(*w);
        QCOMPARE(shown.value("A001"), QStringLiteral("10:00:00;00"));
        QCOMPARE(shown.value("A002"), QStringLiteral("10:00:00:00"));
        w->form().pushButton_render->click();
        QCOMPARE(m_warnings.size(), 1);
        QVERIFY2(m_warnings.first().startsWith("Warning: Do It finished."), qPrintable(m_warnings.first()));
        QCOMPARE(probedTimecode(card() + "/A001.mov"), QStringLiteral("10:00:00;00"));
        QCOMPARE(probedTimecode(card() + "/A002.mov"), QStringLiteral("10:00:00:00"));
    }
};

QTEST_MAIN(TestTcEntryDoIt)
#include "test_tcentrydoit.moc"
