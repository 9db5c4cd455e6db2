// The atom tree and track analysis of QuickTime movies: hand-built layouts that
// ffmpeg does not make, real ffmpeg movies, and malformed files.
#include "atoms.h"
#include "formats/quicktime/atomtree.h"
#include "clips/mediaparser.h"
#include "formats/quicktime/qtanalysis.h"
#include "movies.h"
#include "testsupport.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace k64;
using namespace k64::test;

namespace {

// Pairs the parsed atom tree with the track analysis built from it, so one call gives a test both
// to check.
struct Analysed {
    ParsedMovie pm;
    QtTracks t;
};

// Parses the bytes as an in-memory file named movie.mov, then analyses tracks through a second
// reader on the same source using the parsed atomdict. Parse errors propagate as exceptions, which
// malformed relies on, and movie.mov is the file name those errors are compared against.
Analysed analyse(const QByteArray &bytes)
{
    BufferSource src(bytes, QStringLiteral("movie.mov"));
    Analysed a;
    a.pm = parsemmov(src);
    ByteReader r(src);
    a.t = analyseTracks(r, a.pm.atomdict);
    return a;
}

// Names come back in file order with repeats numbered, as the expected lists such as free, free1
// and trak, trak1, trak2 show.
QStringList topNames(const AtomDict &d) { return d.root.childNames(); }

// One default video track whose sample description carries the given extra bytes, so colourScan
// can place colr and gama atoms inside stsd.
QVector<TrackSpec> videoOnly(const QByteArray &extras = {})
{
    TrackSpec v;
    v.entryExtras = extras;
    return {v};
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot of the same name.
class TestAtomTree : public QObject {
    Q_OBJECT
private slots:
    void plainLayout();
    void layouts_data();
    void layouts();
    void trackdictInFileOrder();
    void colourScan_data();
    void colourScan();
    void version1Headers();
    void bigFileReadsOnlyHeaders();
    void malformed_data();
    void malformed();
    void quietlyTolerated();
    void ffmpegMovies_data();
    void ffmpegMovies();
};

// The expected order ftyp, wide, mdat, moov is the layout plainMovie writes for a video, sound and
// timecode movie.
void TestAtomTree::plainLayout()
{
    const MovieBytes m = plainMovie(videoSoundTimecode());
    const Analysed a = analyse(m.bytes);
    const AtomDict &d = a.pm.atomdict;
    QCOMPARE(d.type, QStringLiteral("qt  "));
    QCOMPARE(d.filesize, int64_t(m.bytes.size()));
    QCOMPARE(topNames(d), (QStringList{"ftyp", "wide", "mdat", "moov"}));
    QCOMPARE(d.find("mdat")->position, m.mdatPos);
    // The mdat size counts its 8-byte header plus the 64 payload bytes.
    QCOMPARE(d.find("mdat")->size, int64_t(8 + 64));
    QCOMPARE(d.find("moov")->position, m.moovPos);
    QCOMPARE(d.find("moov")->childNames(), (QStringList{"mvhd", "trak", "trak1", "trak2"}));
    // Positions are absolute: the stts of the third track lies where its bytes say.
    const Atom *stts = d.find("moov/trak2/mdia/minf/stbl/stts");
    QVERIFY(stts);
    // An atom's type follows its 4-byte size, so the four bytes at position+4 must spell stts.
    QCOMPARE(m.bytes.mid(int(stts->position) + 4, 4), QByteArray("stts"));
    QVERIFY(d.find("moov/trak2/mdia/minf/gmhd/tmcd/tcmi"));
    // stsd yields no children of its own; a leaf has no children map at all.
    QVERIFY(d.find("moov/trak1/mdia/minf/stbl/stsd")->descended);
    QVERIFY(d.find("moov/trak1/mdia/minf/stbl/stsd")->atoms.empty());
    QVERIFY(!d.find("moov/mvhd")->descended);
    // A clean file has no trailing data (lastatomend 0), no backup and no zero-size mdat
    // positions.
    QCOMPARE(a.pm.lastatomend, int64_t(0));
    QCOMPARE(a.t.hasbackup, QString());
    QVERIFY(a.pm.fixKestranabug.isEmpty());
}

void TestAtomTree::layouts_data()
{
    // Each row gives a file, its top-level names, lastatomend, the backup atom's name, the
    // positions of zero-size mdats and an optional probe atom.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("top");
    QTest::addColumn<qint64>("lastatomend");
    QTest::addColumn<QString>("hasbackup");
    QTest::addColumn<QVector<int64_t>>("zeroMdat");
    QTest::addColumn<QString>("probe"); // "name position size" of one atom
    const QVector<TrackSpec> tracks = videoSoundTimecode();
    const MovieBytes m = plainMovie(tracks);

    // The zeros start at moovEnd, so lastatomend must equal that offset while the tree keeps only
    // the four real atoms.
    QTest::newRow("trailing zeros") << m.bytes + QByteArray(100, '\0') << QStringList{"ftyp", "wide", "mdat", "moov"}
                                    << qint64(m.moovEnd) << "" << QVector<int64_t>{} << QString("moov %1 %2").arg(m.moovPos).arg(m.moovEnd - m.moovPos);

    // An earlier movie kept as a top-level free atom, then the new movie.
    const QByteArray old = moov(tracks);
    // The old moov keeps its size field and body but takes the type free, so the backup probe
    // expects the old movie's size.
    const QByteArray backup = old.left(4) + "free" + old.mid(8);
    QByteArray kept = ftyp() + atom("wide") + atom("mdat", QByteArray(32, 'x'));
    const int64_t backupPos = kept.size();
    kept += backup + moov(tracks);
    QTest::newRow("backup") << kept << QStringList{"ftyp", "wide", "mdat", "free", "moov"} << qint64(0) << "free"
                            << QVector<int64_t>{} << QString("free %1 %2").arg(backupPos).arg(old.size());
    // Here the first free is an ordinary one and the backup becomes free1, so the backup is picked
    // by its contents rather than by being the first free.
    QByteArray keptAfterFree = ftyp() + atom("free", QByteArray(8, '\0')) + atom("mdat", QByteArray(32, 'x')) + backup + moov(tracks);
    QTest::newRow("ordinary free first") << keptAfterFree << QStringList{"ftyp", "free", "mdat", "free1", "moov"} << qint64(0)
                                         << "free1" << QVector<int64_t>{} << QString();

    // The 12-byte timecode mdat written with a size field of 0.
    QByteArray zero = ftyp() + atom("wide") + atom("mdat", QByteArray(20, 'x'));
    const int64_t zeroPos = zero.size();
    // A 12-byte atom: size 0, the type mdat, then 4 payload bytes. The expected moov position
    // afterZero shows the parser steps over it as 12 bytes rather than running to the end of the
    // file, and records zeroPos.
    zero += be32(0) + QByteArray("mdat") + be32(1234);
    const int64_t afterZero = zero.size();
    zero += moov(tracks);
    QTest::newRow("zero-size mdat") << zero << QStringList{"ftyp", "wide", "mdat", "mdat1", "moov"} << qint64(0) << ""
                                    << QVector<int64_t>{zeroPos} << QString("moov %1 %2").arg(afterZero).arg(zero.size() - afterZero);

    // The expected size 16 + 40 is the 16-byte header of a 64-bit atom plus its 40 payload bytes.
    QByteArray big = ftyp() + atom64("mdat", QByteArray(40, 'x'));
    const int64_t bigMoov = big.size();
    big += moov(tracks);
    QTest::newRow("64-bit mdat") << big << QStringList{"ftyp", "mdat", "moov"} << qint64(0) << "" << QVector<int64_t>{}
                                 << QString("mdat %1 %2").arg(ftyp().size()).arg(16 + 40);
    // The same bytes again, now checking that moov is found where the 64-bit size says mdat ends.
    QTest::newRow("64-bit mdat, moov after it") << big << QStringList{"ftyp", "mdat", "moov"} << qint64(0) << "" << QVector<int64_t>{}
                                                << QString("moov %1 %2").arg(bigMoov).arg(big.size() - bigMoov);
    // moov before mdat is accepted; no probe is checked.
    QTest::newRow("moov first") << ftyp() + moov(tracks) + atom("mdat", QByteArray(16, 'x')) << QStringList{"ftyp", "moov", "mdat"}
                                << qint64(0) << "" << QVector<int64_t>{} << QString();

    // User data: the types of the 0xA9 family do not decode and are named XXXX.
    const QByteArray udta = atom("udta", atom(QByteArray("\xA9" "fmt"), "A001") + atom(QByteArray("\xA9" "day"), "2021") + atom("name", "x"));
    const QByteArray withUdta = ftyp() + atom("mdat", QByteArray(8, 'x')) + moov(tracks, 0, udta);
    // The data function analyses this file only to learn where udta lies; -1 keeps the row
    // buildable if it is missing.
    const Analysed u = analyse(withUdta);
    const Atom *ud = u.pm.atomdict.find("moov/udta");
    // XXXX1 is the second 0xA9 atom: it starts after udta's 8-byte header and the first 12-byte
    // child (8 header bytes plus A001), and is 12 bytes itself.
    QTest::newRow("udta 0xA9") << withUdta << QStringList{"ftyp", "mdat", "moov"} << qint64(0) << "" << QVector<int64_t>{}
                               << QString("moov/udta/XXXX1 %1 %2").arg(ud ? ud->position + 8 + 12 : -1).arg(12);
}

void TestAtomTree::layouts()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, top);
    QFETCH(qint64, lastatomend);
    QFETCH(QString, hasbackup);
    QFETCH(QVector<int64_t>, zeroMdat);
    QFETCH(QString, probe);
    const Analysed a = analyse(bytes);
    QCOMPARE(topNames(a.pm.atomdict), top);
    QCOMPARE(a.pm.lastatomend, int64_t(lastatomend));
    QCOMPARE(a.t.hasbackup, hasbackup);
    QCOMPARE(a.pm.fixKestranabug, zeroMdat);
    // Every row is built from videoSoundTimecode, so the same three tracks are expected whatever
    // the layout.
    QCOMPARE(a.t.trackdict.keys(), (QStringList{"trak", "trak1", "trak2"}));
    if (!probe.isEmpty()) {
        // The probe string splits into name, position and size.
        const QStringList p = probe.split(' ');
        const Atom *at = a.pm.atomdict.find(p[0]);
        // On failure the tree dump is printed to show what was parsed instead.
        QVERIFY2(at, qPrintable(a.pm.atomdict.dump()));
        QCOMPARE(at->position, p[1].toLongLong());
        QCOMPARE(at->size, p[2].toLongLong());
    }
    if (!hasbackup.isEmpty()) {
        // The backup's children are in the tree like a movie's.
        const Atom *b = a.pm.atomdict.find(hasbackup);
        QCOMPARE(b->childNames(), (QStringList{"mvhd", "trak", "trak1", "trak2"}));
    }
    // The clip record names the same backup, or has none.
    QTemporaryDir dir;
    // Mediaparser takes a path, so the bytes go to a real file before the clip record is checked.
    const QString path = dir.filePath("A001.mov");
    writeAll(path, bytes);
    ScriptedUi ui;
    Mediaparser clip(ui, path);
    QCOMPARE(clip.info.backup.has_value(), !hasbackup.isEmpty());
    QCOMPARE(clip.info.backup.value_or(QString()), hasbackup);
}

void TestAtomTree::trackdictInFileOrder()
{
    QVector<TrackSpec> tracks = videoSoundTimecode();
    TrackSpec unreadable;
    unreadable.handler = "soun";
    unreadable.withHdlr = false; // no handler: left out, but stays in the tree
    // Inserted at index 1 it becomes trak1 in the tree, pushing sound and timecode to trak2 and
    // trak3; trackdict leaves trak1 out but keeps file order.
    tracks.insert(1, unreadable);
    const Analysed a = analyse(plainMovie(tracks).bytes);
    QCOMPARE(a.t.trackdict.keys(), (QStringList{"trak", "trak2", "trak3"}));
    QCOMPARE(a.t.trackdict.value("trak"), QStringLiteral("vide"));
    QCOMPARE(a.t.trackdict.value("trak2"), QStringLiteral("soun"));
    QCOMPARE(a.t.trackdict.value("trak3"), QStringLiteral("tmcd"));
    QVERIFY(a.pm.atomdict.find("moov/trak1/tkhd"));
    QCOMPARE(a.t.trackdict.tracksWith("tmcd"), QStringList{"trak3"});
    // With one video track, trackduraton and vidduration both come out as 250 and the timescale as
    // 25.
    QCOMPARE(a.t.trackduraton, int64_t(250));
    QCOMPARE(a.t.vidduration, int64_t(250));
    QCOMPARE(a.t.vidtimescale, int64_t(25));

    // Two video tracks: the longest media duration wins, the first on a tie.
    TrackSpec v1, v2, v3;
    v1.duration = 100; v1.mediaDuration = 100; v1.timescale = 25;
    v2.duration = 300; v2.mediaDuration = 7200; v2.timescale = 24000;
    v3.duration = 200; v3.mediaDuration = 7200; v3.timescale = 600;
    const Analysed b = analyse(plainMovie({v1, v2, v3}).bytes);
    // v2 and v3 tie at media duration 7200, so v2, the earlier, supplies duration 300 and
    // timescale 24000, not v3's 200 and 600; v1's 100 loses.
    QCOMPARE(b.t.trackduraton, int64_t(300));
    QCOMPARE(b.t.vidduration, int64_t(7200));
    QCOMPARE(b.t.vidtimescale, int64_t(24000));

    // Without video the durations stay 0.
    const Analysed c = analyse(plainMovie({videoSoundTimecode()[1]}).bytes);
    QCOMPARE(c.t.trackduraton, int64_t(0));
    QCOMPARE(c.t.vidtimescale, int64_t(0));
}

void TestAtomTree::colourScan_data()
{
    // Offsets count from the first byte of the extras; x in colrlist or gama means none was found.
    QTest::addColumn<QByteArray>("extras");
    QTest::addColumn<QStringList>("colrlist");
    QTest::addColumn<QString>("gama");
    QTest::addColumn<int>("colrOffset"); // from the start of the extras, -1 for none
    QTest::addColumn<int>("gamaOffset");
    for (int pad = 0; pad < 4; ++pad)
        QTest::addRow("colr at alignment %d", pad) << QByteArray(pad, '\0') + colrNclc(1, 1, 1) << QStringList{"1", "1", "1"} << "x" << pad << -1;
    // The gama atom is 12 bytes, so colr follows at offset 12, and the gamma is reported as the
    // decimal integer of its field.
    QTest::newRow("gama then colr") << gamaAtom(0x23333) + colrNclc(9, 16, 9) << QStringList{"9", "16", "9"} << QString::number(0x23333) << 12 << 0;
    // The gamma atom sits at another alignment than the colour atom before it;
    // meeting it first must not end the search for the colour atom.
    QTest::newRow("colr then gama") << colrNclc(1, 1, 1) + gamaAtom(7) << QStringList{"1", "1", "1"} << "7" << 0 << 18;
    // 0x1f604 is 128516 in decimal; the 2 pad bytes leave gama off a 4-byte boundary.
    QTest::newRow("gama only") << QByteArray(2, '\0') + gamaAtom(0x1f604) << QStringList{"x", "x", "x"} << "128516" << -1 << 2;
    // A colr of kind nclx gives no colour list and no colr child.
    QTest::newRow("nclx ignored") << colrNclc(1, 1, 1, "nclx") << QStringList{"x", "x", "x"} << "x" << -1 << -1;
    QTest::newRow("none") << QByteArray() << QStringList{"x", "x", "x"} << "x" << -1 << -1;
}

void TestAtomTree::colourScan()
{
    QFETCH(QByteArray, extras);
    QFETCH(QStringList, colrlist);
    QFETCH(QString, gama);
    QFETCH(int, colrOffset);
    QFETCH(int, gamaOffset);
    const QByteArray bytes = plainMovie(videoOnly(extras)).bytes;
    // lastIndexOf finds where the extras landed in the file. In the none row no atom is found, so
    // the offset from the fallback search is never compared.
    const int extrasAt = bytes.lastIndexOf(extras.isEmpty() ? QByteArray("\xff\xff", 2) : extras) + (extras.isEmpty() ? 2 : 0);
    const Analysed a = analyse(bytes);
    QCOMPARE(a.t.colrlist, colrlist);
    QCOMPARE(a.t.gama, gama);
    // hasColour holds exactly in the rows that expect a colr atom.
    QCOMPARE(a.t.hasColour(), colrOffset >= 0);
    const Atom *stsd = a.pm.atomdict.find("moov/trak/mdia/minf/stbl/stsd");
    const Atom *colr = stsd->child("colr");
    const Atom *gam = stsd->child("gama");
    QCOMPARE(colr != nullptr, colrOffset >= 0);
    QCOMPARE(gam != nullptr, gamaOffset >= 0);
    if (colr) {
        QCOMPARE(colr->position, int64_t(extrasAt + colrOffset));
        // A colr nclc atom is 18 bytes and a gama atom 12.
        QCOMPARE(colr->size, int64_t(18));
        // The 8 bytes after the size spell the type colr and the kind nclc.
        QCOMPARE(bytes.mid(int(colr->position) + 4, 8), QByteArray("colrnclc"));
    }
    if (gam) {
        QCOMPARE(gam->position, int64_t(extrasAt + gamaOffset));
        QCOMPARE(gam->size, int64_t(12));
    }
}

void TestAtomTree::version1Headers()
{
    // Long clips: 64-bit durations move the timescale and duration fields.
    TrackSpec v;
    v.version = 1;
    // 2^33+5 and 2^34+7 do not fit in 32 bits, so a 32-bit read would give other values.
    v.duration = (uint64_t(1) << 33) + 5;
    v.timescale = 90000;
    v.mediaDuration = (uint64_t(1) << 34) + 7;
    TrackSpec s = videoSoundTimecode()[1];
    s.version = 1;
    const QByteArray bytes = ftyp() + atom("mdat", "xxxx") + moov({v, s}, 1);
    const Analysed a = analyse(bytes);
    QCOMPARE(a.t.trackduraton, int64_t((uint64_t(1) << 33) + 5));
    QCOMPARE(a.t.vidduration, int64_t((uint64_t(1) << 34) + 7));
    QCOMPARE(a.t.vidtimescale, int64_t(90000));

    // The layout points at the same fields a writer would patch.
    BufferSource src(bytes);
    ByteReader r(src);
    // headerLayout gives field positions inside a header, read here through the same reader: 8
    // duration bytes for version 1, and track ID 1 for the first track.
    const HeaderLayout tk = headerLayout(r, *a.pm.atomdict.find("moov/trak/tkhd"));
    QCOMPARE(tk.version, 1);
    QCOMPARE(tk.durationBytes, 8);
    QCOMPARE(r.u32be(tk.trackIdPos), 1u);
    const HeaderLayout mv = headerLayout(r, *a.pm.atomdict.find("moov/mvhd"));
    QCOMPARE(r.u32be(mv.timescalePos), 1000u);
    // readDuration reads 4 or 8 bytes at the position the layout records; the movie header gives
    // 10000 at timescale 1000.
    QCOMPARE(readDuration(r, mv), uint64_t(10000));
    const HeaderLayout v0 = headerLayout(r, *a.pm.atomdict.find("moov/trak1/mdia/mdhd"));
    // trak1 is the sound track, whose media header timescale is 48000.
    QCOMPARE(r.u32be(v0.timescalePos), 48000u);
}

void TestAtomTree::bigFileReadsOnlyHeaders()
{
    // A sparse file of 5 GiB whose movie lies past 4 GiB: 64-bit positions and
    // sizes, and only the headers are read.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("A001C001.mov");
    // 5 << 30 is 5 GiB of payload; the expected mdat size payload + 16 means a 16-byte header with
    // a 64-bit size.
    const int64_t payload = (int64_t(5) << 30);
    const int64_t moovPos = writeSparseMovie(path, payload, videoSoundTimecode());
    // moov lies past 2^32, so its position needs 64 bits.
    QVERIFY(moovPos > (int64_t(1) << 32));
    ScriptedUi ui;
    Mediaparser clip(ui, path);
    QCOMPARE(clip.info.movie->atomdict.find("mdat")->size, payload + 16);
    QCOMPARE(clip.info.movie->atomdict.find("moov")->position, moovPos);
    QCOMPARE(clip.info.movie->atomdict.filesize, QFileInfo(path).size());
    QCOMPARE(clip.lastatomend, int64_t(0));
    QCOMPARE(clip.info.movie->trackdict.keys(), (QStringList{"trak", "trak1", "trak2"}));
    // Reading under 16 KiB of a 5 GiB file shows the payload is skipped.
    QVERIFY2(clip.info.movie->headerBytesRead < 16 * 1024, qPrintable(QString::number(clip.info.movie->headerBytesRead)));
}

void TestAtomTree::malformed_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // The reason must appear in the error text, ignoring case.
    QTest::addColumn<QString>("reason"); // part of the error text
    const QVector<TrackSpec> tracks = videoSoundTimecode();
    QTest::newRow("empty") << QByteArray() << "too short";
    // Seven bytes are less than one 8-byte atom header.
    QTest::newRow("7 bytes") << QByteArray("\0\0\0\x10" "fty", 7) << "too short";
    QTest::newRow("type at neither offset") << be32(24) + QByteArray("ftyp") + QByteArray("\xff\xfe\xfd\xfc\xff\xfe\xfd\xfc", 8) + be32(0) + be32(0) << "file type";
    // Cut 4 bytes into moov, leaving its size field but not its type.
    QTest::newRow("truncated before moov") << plainMovie(tracks).bytes.left(int(plainMovie(tracks).moovPos) + 4) << "moov";
    QTest::newRow("no moov") << ftyp() + atom("mdat", QByteArray(64, 'x')) << "moov";
    QTest::newRow("no mvhd") << ftyp() + atom("moov", trak(tracks[0])) << "mvhd";
    TrackSpec noTkhd = tracks[0];
    noTkhd.withTkhd = false;
    QTest::newRow("track without tkhd") << plainMovie({noTkhd}).bytes << "tkhd";
    TrackSpec noStts = tracks[1];
    noStts.withStts = false;
    QTest::newRow("track without stts") << plainMovie({tracks[0], noStts}).bytes << "stts";
    TrackSpec noStsd = tracks[0];
    noStsd.withStsd = false;
    QTest::newRow("video without stsd") << plainMovie({noStsd}).bytes << "stsd";
    TrackSpec badFormat = tracks[0];
    badFormat.format = QByteArray("\xff\xff\xff\xff", 4);
    QTest::newRow("undecodable sample format") << plainMovie({badFormat}).bytes << "format";
    // 5000 nested moov atoms; the parser must stop with a nesting error.
    QByteArray deep = mvhd();
    for (int i = 0; i < 5000; ++i)
        deep = atom("moov", deep);
    QTest::newRow("nested 5000 deep") << ftyp() + deep << "nested";
    // Size field 1 announces a 64-bit size, but only 4 of its 8 bytes follow.
    QTest::newRow("64-bit size cut off") << ftyp() + be32(1) + QByteArray("mdat") + be32(0) << "64-bit";
    // A 64-bit size of all ones exceeds the file, so it is rejected.
    QTest::newRow("impossible 64-bit size") << ftyp() + be32(1) + QByteArray("mdat") + be64(~uint64_t(0)) + QByteArray(8, 'x') << "impossible";
}

void TestAtomTree::malformed()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    try {
        analyse(bytes);
        QFAIL("no error");
    } catch (const FormatError &e) {
        // The analysis error names the source, movie.mov.
        QCOMPARE(e.file(), QStringLiteral("movie.mov"));
        QVERIFY2(e.reason().contains(reason, Qt::CaseInsensitive), qPrintable(e.reason()));
    }
    // Through the record the same file gives an error naming the path.
    QTemporaryDir dir;
    const QString path = dir.filePath("bad.mov");
    writeAll(path, bytes);
    ScriptedUi ui;
    try {
        Mediaparser clip(ui, path);
        QFAIL("no error");
    } catch (const Error &e) {
        // Through Mediaparser the error names the path on disk.
        QCOMPARE(e.file(), path);
    }
}

void TestAtomTree::quietlyTolerated()
{
    const QVector<TrackSpec> tracks = videoSoundTimecode();
    // An atom whose size runs past the end of the file is entered with its
    // stated size, and then no trailing data is reported.
    QByteArray over = ftyp() + moov(tracks) + be32(100000) + QByteArray("mdat") + QByteArray(40, 'x');
    Analysed a = analyse(over);
    QCOMPARE(a.pm.atomdict.find("mdat")->size, int64_t(100000));
    QCOMPARE(a.pm.lastatomend, int64_t(0));

    // An atom shorter than 8 bytes ends its level; what came before stays.
    QByteArray shortAtom = ftyp() + moov(tracks) + be32(5) + QByteArray("junk") + QByteArray(40, 'x');
    a = analyse(shortAtom);
    QCOMPARE(topNames(a.pm.atomdict), (QStringList{"ftyp", "moov"}));
    QVERIFY(a.pm.lastatomend > 0);

    // A descended atom with an empty body does not take its sibling for a child.
    QByteArray emptyUdta = ftyp() + moov(tracks, 0, atom("udta")) + atom("free") + atom("mdat", QByteArray(16, 'x'));
    // udta is only its 8-byte header, so nothing may be parsed into it.
    a = analyse(emptyUdta);
    QVERIFY(a.pm.atomdict.find("moov/udta")->atoms.empty());
    QVERIFY(a.pm.atomdict.find("free")->atoms.empty());
    QCOMPARE(topNames(a.pm.atomdict), (QStringList{"ftyp", "moov", "free", "mdat"}));
}

void TestAtomTree::ffmpegMovies_data()
{
    // Each row describes a movie ffmpeg writes and the handlers, colour list and gamma flag
    // expected of it; an empty timecode means no timecode track.
    QTest::addColumn<QString>("container");
    QTest::addColumn<QString>("codec");
    QTest::addColumn<QString>("timecode");
    QTest::addColumn<int>("sound");
    QTest::addColumn<bool>("colour");
    QTest::addColumn<QStringList>("handlers");
    QTest::addColumn<QStringList>("colrlist");
    QTest::addColumn<bool>("gama");
    QTest::newRow("h264 mov") << "mov" << "h264" << "" << 0 << false << QStringList{"vide"} << QStringList{"x", "x", "x"} << false;
    QTest::newRow("h264 mov tc 3 sound") << "mov" << "h264" << "01:00:00:00" << 3 << false
                                         << QStringList{"vide", "soun", "soun", "soun", "tmcd"} << QStringList{"x", "x", "x"} << false;
    QTest::newRow("mpeg4 mov 1 sound") << "mov" << "mpeg4" << "" << 1 << false << QStringList{"vide", "soun"} << QStringList{"x", "x", "x"} << false;
    QTest::newRow("prores colour") << "mov" << "prores" << "10:00:00:00" << 0 << true << QStringList{"vide", "tmcd"} << QStringList{"1", "1", "1"} << true;
    QTest::newRow("h264 mov colour") << "mov" << "h264" << "" << 0 << true << QStringList{"vide"} << QStringList{"1", "1", "1"} << true;
    // Colour in mp4 gives an nclx colr, which is ignored, so neither colour list nor gamma is
    // expected.
    QTest::newRow("mp4 nclx") << "mp4" << "h264" << "" << 1 << true << QStringList{"vide", "soun"} << QStringList{"x", "x", "x"} << false;
}

void TestAtomTree::ffmpegMovies()
{
    // Rows are skipped, not failed, on machines without ffmpeg.
    if (!haveProgram("ffmpeg"))
        QSKIP("ffmpeg is not installed");
    QFETCH(QString, container);
    QFETCH(QString, codec);
    QFETCH(QString, timecode);
    QFETCH(int, sound);
    QFETCH(bool, colour);
    QFETCH(QStringList, handlers);
    QFETCH(QStringList, colrlist);
    QFETCH(bool, gama);
    QTemporaryDir dir;
    MovieOptions o;
    o.container = container;
    o.codec = codec;
    o.timecode = timecode;
    o.soundTracks = sound;
    o.colour = colour;
    const QString path = makeMovie(dir.path(), o);
    ScriptedUi ui;
    Mediaparser clip(ui, path);
    QStringList got;
    // trackdict is iterated in file order, so handlers compare as an ordered list.
    for (const auto &e : clip.info.movie->trackdict)
        got << e.handler;
    QCOMPARE(got, handlers);
    // An absent colour list or gamma maps to x, the same marker the rows use.
    QCOMPARE(clip.info.movie->colrlist.value_or(QStringList{"x", "x", "x"}), colrlist);
    QCOMPARE(clip.info.movie->gama.value_or(QStringLiteral("x")) != QLatin1String("x"), gama);
    QCOMPARE(clip.lastatomend, int64_t(0));
    QCOMPARE(clip.info.backup.value_or(QString()), QString());
    QVERIFY(clip.info.movie->vidtimescale > 0);
    QVERIFY(clip.info.movie->vidduration > 0);
    QVERIFY(clip.info.movie->trackduraton > 0);
    // When colour is expected, the recorded colr position must point at colrnclc in the real file.
    if (colrlist[0] != QLatin1String("x")) {
        const Atom *colr = clip.info.movie->atomdict.find(QStringLiteral("moov/trak/mdia/minf/stbl/stsd/colr"));
        QVERIFY(colr);
        QCOMPARE(readAll(path).mid(int(colr->position) + 4, 8), QByteArray("colrnclc"));
    }
    // The analysis reads headers, never the whole file's worth.
    QVERIFY(clip.info.movie->headerBytesRead < QFileInfo(path).size());
}

// Builds a main that runs the tests without a GUI application.
QTEST_GUILESS_MAIN(TestAtomTree)
#include "test_atomtree.moc"
