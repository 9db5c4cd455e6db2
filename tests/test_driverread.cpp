// Each kind's driver reads a clip with no record alive, and gives what the
// clip record's own reading (its construction, then the own analysis) holds:
// the same start, rate, length, reel, dates, format facts and streams. The
// record keeps what the driver reads, so a field the driver fills and the
// record drops (or the other way round) shows here, one row per kind.
#include "clips/kinddriver.h"
#include "clips/kinds.h"
#include "clips/mediaparser.h"
#include "clips/recordfactory.h"
#include "clips/waveparser.h"
#include "imagefixtures.h"
#include "movies.h"
#include "testsupport.h"
#include "wavfixture.h"

#include <QDir>
#include <QtTest>
#include <functional>

using namespace k64;
using namespace k64::test;

namespace {

// Seventeen significant digits are enough to tell any two doubles apart, so equal text means equal
// values.
QString rangeText(const QVector<double> &r)
{
    QStringList parts;
    for (double v : r)
        parts << QString::number(v, 'g', 17);
    return parts.join(' ');
}

// The ClipInfo fields and facts a reading gives, one line each, so a
// difference names the field.
QStringList fieldsOf(const ClipInfo &i, int channels, const QVector<double> &range, int64_t lastatomend,
                     const QString &deferral)
{
    // Absent optionals print as "none", so a missing field and an empty one give different lines,
    // as in "reel=" against "reel=none".
    QStringList out{"start=" + i.startLabel().value_or("none"),
                    "rate=" + i.rate.value_or("none"),
                    "rateSought=" + QString::number(i.rateSought),
                    "length=" + (i.length ? QString::number(*i.length, 'g', 17) : QStringLiteral("none")),
                    "reel=" + i.reel.value_or("none"),
                    "backup=" + i.backup.value_or("none"),
                    "dates=" + QStringList{i.modDate, i.modTime, i.creationDate, i.creationTime}.join(' '),
                    "channels=" + QString::number(channels),
                    "range=" + rangeText(range),
                    "lastatomend=" + QString::number(lastatomend),
                    "deferral=" + deferral};
    // Each block is added only when that part of the info exists, so a part held by only one of
    // the two readings shows up as extra lines.
    if (i.movie) {
        QStringList tracks;
        for (const auto &e : i.movie->trackdict)
            tracks << e.track + ":" + e.handler;
        out << "movie.tracks=" + tracks.join(' ') << "movie.colr=" + i.movie->colrlist.value_or(QStringList{"none"}).join(' ')
            << "movie.gama=" + i.movie->gama.value_or("none")
            << "movie.durations=" + QString("%1 %2 %3").arg(i.movie->trackduraton).arg(i.movie->vidduration).arg(i.movie->vidtimescale)
            << "movie.atoms=" + QString::number(i.movie->atomdict.root.atoms.size());
    }
    if (i.mxf) {
        QStringList pos;
        for (int64_t p : i.mxf->mxftcpos)
            pos << QString::number(p);
        out << "mxf.starts=" + pos.join(' ') << QString("mxf.base=%1 %2 %3").arg(i.mxf->base).arg(i.mxf->dropFrame).arg(i.mxf->start)
            << QString("mxf.names=%1 %2").arg(i.mxf->reelnamepos).arg(i.mxf->packagenamepos);
    }
    if (i.wav)
        out << QString("wav=%1 %2 %3 %4 chunks %5").arg(i.wav->samrate).arg(i.wav->bitspersample).arg(i.wav->dursam).arg(i.wav->sam).arg(i.wav->rifflist.size());
    if (i.sequence) {
        QStringList names;
        for (const QString &f : i.sequence->imagelist + i.sequence->wavlist)
            names << QFileInfo(f).fileName();
        out << "sequence=" + names.join(' ') + " reelTag=" + QString::number(i.sequence->reelnameTag);
    }
    if (i.streams) {
        QStringList tracks;
        for (const auto &t : i.streams->tracklist)
            tracks << t.first + "=" + QString::number(t.second);
        out << "streams=" + tracks.join(' ') + " codec=" + i.streams->codec + " res=" + i.streams->res;
    }
    return out;
}

// The data chunk holds 48000 / 5 * 6 = 57600 zero bytes. At 2 channels of 24-bit samples, 6 bytes
// a frame, that is 9600 frames, a fifth of a second at 48 kHz.
QByteArray wavWithBext(uint64_t timeReference)
{
    return buildWav({{"fmt ", wavFmt(2, 48000, 24)}, {"bext", wavBext("take 1", timeReference)},
                     {"data", QByteArray(48000 / 5 * 6, '\0')}});
}

using MakeFixture = std::function<QString(const QString &)>;

} // namespace

// Needed so QTest::addColumn can hold the std::function type.
Q_DECLARE_METATYPE(MakeFixture)

class TestDriverRead : public QObject {
    Q_OBJECT

private slots:
    void readMatchesRecord_data();
    void readMatchesRecord();
};

void TestDriverRead::readMatchesRecord_data()
{
    // Each row makes its fixture in the folder given and returns the clip's path.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<MakeFixture>("make");
    QTest::addColumn<QStringList>("expected"); // fields the reading must hold, whatever the record does

    // An empty deferral line in the expected list means our own reader decided the clip without
    // leaving it to ffprobe.
    QTest::newRow("movie with a timecode track and a reel")
        << "mov" << MakeFixture([](const QString &dir) {
               MovieOptions o;
               o.timecode = "01:00:00:00";
               o.reel = "A001";
               o.soundTracks = 1;
               o.colour = true;
               return makeMovie(dir, o);
           })
        << QStringList{"start=01:00:00:00", "rate=25", "reel=A001", "deferral="};
    QTest::newRow("MXF with a start timecode")
        << "mxf" << MakeFixture([](const QString &dir) {
               const QString path = dir + "/A001.mxf";
               const ToolResult r = runTool("ffmpeg", {"-hide_banner", "-v", "error", "-y", "-f", "lavfi", "-i",
                                                       "testsrc=size=64x36:rate=25", "-t", "0.4", "-c:v", "mpeg2video",
                                                       "-timecode", "01:00:00:00", path});
               // Fixtures report a failure by throwing; the test turns the exception's text into
               // QFAIL.
               if (!r.ok())
                   throw std::runtime_error(r.err.toStdString());
               return path;
           })
        << QStringList{"start=01:00:00:00", "rate=25", "mxf.names=-1 -1"};
    QTest::newRow("WAV with bext")
        << "wav" << MakeFixture([](const QString &dir) {
               const QString path = dir + "/sound.wav";
               // 10:00:00:00 at 48 kHz.
               writeAll(path, wavWithBext(uint64_t(36000) * 48000));
               return path;
           })
        << QStringList{"start=10:00:00:00", "rate=25", "reel=", "channels=2", "deferral="};
    QTest::newRow("DNG sequence with sound beside")
        << "dng" << MakeFixture([](const QString &dir) {
               // Two DNG frames with starts one frame apart, plus a WAV in the same folder. The
               // clip's path is the first frame's.
               QDir().mkpath(dir + "/seq");
               for (int i = 1; i <= 2; ++i) {
                   const QString f = dir + QString("/seq/clip_%1.dng").arg(i, 4, 10, QChar('0'));
                   const QString err = makeExiftoolDng(f, false, dngTagArgs("01:00:00:0" + QString::number(i - 1), "25", "A001"));
                   if (!err.isEmpty())
                       throw std::runtime_error(err.toStdString());
               }
               writeAll(dir + "/seq/sound.wav", wavWithBext(0));
               return dir + "/seq/clip_0001.dng";
           })
        << QStringList{"start=01:00:00:00", "rate=25", "reel=A001", "deferral="};
    QTest::newRow("ARRI frames")
        << "ari" << MakeFixture([](const QString &dir) {
               QDir().mkpath(dir + "/ari");
               // Only the reel and the empty deferral are required for ARRI; the remaining fields
               // are checked by comparing with the record.
               writeAll(dir + "/ari/A_0001.ari", makeArriFrame(25, QByteArray::fromHex("12345601"), 25, "A001"));
               writeAll(dir + "/ari/A_0002.ari", makeArriFrame(25, QByteArray::fromHex("00000002"), 25, "A001"));
               return dir + "/ari/A_0001.ari";
           })
        << QStringList{"reel=A001", "deferral="};
    QTest::newRow("attribute-only: names and dates")
        << "avi" << MakeFixture([](const QString &dir) {
               const QString path = dir + "/B001.avi";
               // The length 12 is passed because the literal holds NUL bytes, at which the
               // constructor without a length would stop.
               writeAll(path, QByteArray("RIFF\0\0\0\0AVI ", 12));
               return path;
           })
        << QStringList{"start=none", "rate=none", "deferral=no reader of its own for .avi files"};
}

// Every reading is checked three ways: the source file must stay byte for byte the same, the
// listed expected lines must be present, and the driver's full field list must equal the record's.
void TestDriverRead::readMatchesRecord()
{
    QFETCH(QString, kind);
    QFETCH(MakeFixture, make);
    QFETCH(QStringList, expected);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString path;
    try {
        path = make(dir.path());
    } catch (const std::exception &e) {
        // QFAIL returns from this function, so path is never used empty.
        QFAIL(e.what());
    }
    const QByteArray before = readAll(path);

    ScriptedUi ui;
    // The driver's reading, no record alive.
    const QString ext = clipExtension(path);
    // The fixture's extension must match the row's kind, so readerOf picks that kind's driver.
    QCOMPARE(ext, "." + kind);
    const Reading r = readerOf(ext).read(path, ui);
    QCOMPARE(readAll(path), before);
    const QStringList read = fieldsOf(r.info, r.channels, r.range, r.lastatomend, r.deferral.value_or(QString()));
    for (const QString &e : expected)
        QVERIFY2(read.contains(e), qPrintable(e + " not in\n" + read.join('\n')));

    // The record's reading: construction, then the own analysis (never ffprobe).
    std::unique_ptr<ClipRecord> rec = makeClipRecord(ui, path, false);
    rec->analyse(false);
    QString deferral;
    // Only Mediaparser records hold a deferral. For any other kind it stays empty, matching a
    // reading whose deferral is absent, since value_or gives an empty string.
    if (const auto *m = dynamic_cast<const Mediaparser *>(rec.get()))
        deferral = m->deferral;
    const QStringList held = fieldsOf(rec->info, rec->numchan, rec->range, rec->lastatomend, deferral);
    // The whole lists are compared, so a field present or different on either side fails the row
    // and the failure names it.
    QCOMPARE(read, held);
    // A reading that decides everything leaves the record analysed.
    QCOMPARE(rec->processed, r.complete());
    QCOMPARE(readAll(path), before);
}

// GUI-less main, since no window is built here.
QTEST_GUILESS_MAIN(TestDriverRead)
#include "test_driverread.moc"
