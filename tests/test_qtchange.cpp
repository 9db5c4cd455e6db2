// The in-place change of real ffmpeg movies, read back with ffprobe and with
// plain reads of the file: timecode, reel name, tracks, speed, colour, the
// layout the change leaves, revert, and the file staying intact on failure.
#include "batch/rowcells.h"
#include "crashpoints.h"
#include "moviefixtures.h"
#include "movies.h"
#include "testsupport.h"

#include "io/safewrite.h"
#include "formats/quicktime/atomtree.h"
#include "clips/mediaparser.h"
#include "formats/quicktime/qtanalysis.h"
#include "clips/change.h"
#include "formats/quicktime/qtrewrite.h"
#include "formats/quicktime/revert.h"
#include "formats/quicktime/speedcolour.h"
#include "formats/quicktime/tracks.h"
#include "clips/qtchange.h"

#include <QProcess>
#include <QStandardPaths>
#include <QtTest>
#include <nlohmann/json.hpp>
#include <sys/resource.h>
#include <csignal>
#include <unistd.h>

using namespace k64;
using namespace k64::test;
using Json = nlohmann::ordered_json;

namespace {

// Reverts the file of every record that has a backup, each file once, as the
// window's Revert once did before it kept undo records; the tests use it to
// drive the movie's own backup swap. Returns every record's path.
QStringList revert(const std::vector<ClipRecord *> &todolist, UserInterface &ui)
{
    // An empty list only warns and returns no paths; nothing is reverted.
    if (todolist.empty()) {
        ui.warnuser(QStringLiteral("nothing to do yet..."));
        return {};
    }
    // Paths are collected from every record, with a backup or not, so the caller gets back each
    // input path even when nothing is swapped.
    QStringList paths;
    for (const ClipRecord *r : todolist)
        paths << r->fullpath;
    // Keyed by canonical path, so two records for one file, or a link and its target, count as one
    // file.
    QSet<QString> done;
    for (const ClipRecord *r : todolist) {
        if (!r->info.backup)
            continue;
        const QString key = QFileInfo(r->fullpath).canonicalFilePath();
        if (done.contains(key))
            continue; // a second swap would undo the first
        done.insert(key);
        // revertFile's messages reach the user as warnings.
        revertFile(r->fullpath, [&ui](const QString &m) { ui.warnuser(m); });
    }
    // Said at the end of any non-empty list, even when no record had a backup.
    ui.warnuser(QStringLiteral("Revert finished."));
    return paths;
}

class TestClip : public ClipRecord {
public:
    // A record that asks for a new start and reel. initNames runs first so the record's names
    // exist before the request is filled.
    TestClip(UserInterface &ui, const QString &path, const QString &tc, const QString &reel, const QString &fps)
        : ClipRecord(ui, path)
    {
        initNames();
        request.startText = tc;
        request.setReel(reel);
        // "-1" leaves info.rate as the record found it, for tests that need a clip without a known
        // rate.
        if (fps != QLatin1String("-1"))
            this->info.rate = fps;
    }
    Kind kind() const override { return Kind::Media; }
};

// Fields copied from one ffprobe stream. Missing string fields stay empty and the duration stays
// 0.
struct Stream {
    QString type, tag, timecode, reel;
    QString rate, primaries, transfer, matrix;
    double duration = 0;
};

QVector<Stream> streams(const QString &path, QString *formatTc = nullptr)
{
    QVector<Stream> out;
    // Parsing without exceptions turns bad output into a discarded value, which is not an object,
    // so the result is an empty list.
    const Json j = Json::parse(probeJson(path).toStdString(), nullptr, false);
    if (!j.is_object())
        return out;
    // Returns "" when the key is absent or not a string, so numeric or missing fields never throw.
    auto s = [](const Json &o, const char *k) { return o.contains(k) && o[k].is_string() ? QString::fromStdString(o[k].get<std::string>()) : QString(); };
    for (const Json &st : j.value("streams", Json::array())) {
        Stream x;
        x.type = s(st, "codec_type");
        x.tag = s(st, "codec_tag_string");
        x.rate = s(st, "r_frame_rate");
        x.primaries = s(st, "color_primaries");
        x.transfer = s(st, "color_transfer");
        x.matrix = s(st, "color_space");
        x.duration = s(st, "duration").toDouble();
        const Json tags = st.value("tags", Json::object());
        x.timecode = s(tags, "timecode");
        x.reel = s(tags, "reel_name");
        out << x;
    }
    // The format-level timecode tag is read only when the caller asks for it.
    if (formatTc)
        *formatTc = s(j.value("format", Json::object()).value("tags", Json::object()), "timecode");
    return out;
}

// The first stream whose codec tag is tmcd. A movie without a timecode track gives a default
// Stream with every field empty.
Stream timecodeStream(const QString &path)
{
    for (const Stream &s : streams(path))
        if (s.tag == QLatin1String("tmcd"))
            return s;
    return {};
}

// The parsed atom tree and the tracks found in it, read from the file as it is on disk.
struct Parsed {
    ParsedMovie p;
    QtTracks t;
};
Parsed parse(const QString &path)
{
    FileSource src(path);
    Parsed out{parsemmov(src), {}};
    ByteReader r(src);
    // analyseTracks needs the atom dictionary from parsemmov, so it runs after parsing, through
    // the same source.
    out.t = analyseTracks(r, out.p.atomdict);
    return out;
}

// The big-endian 32-bit value at pos. A short read past the end gives 0, which cannot be told
// apart from a stored zero.
uint32_t u32At(const QString &path, int64_t pos)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    f.seek(pos);
    const QByteArray b = f.read(4);
    return b.size() == 4 ? getU32(b, 0, Endian::Big) : 0;
}
uint8_t u8At(const QString &path, int64_t pos)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    f.seek(pos);
    const QByteArray b = f.read(1);
    return b.size() == 1 ? uint8_t(b[0]) : 0;
}

// The direct child of type `type` of the atom at `at` in `file`, or "".
QByteArray childAtom(const QByteArray &file, int64_t at, const QByteArray &type)
{
    // The parent's size bounds the walk. A child below 8 bytes, or one running past the parent,
    // ends it, so damaged data yields "" instead of a read beyond.
    const int64_t end = at + getU32(file, at, Endian::Big);
    for (int64_t p = at + 8; p + 8 <= end;) {
        const int64_t size = getU32(file, p, Endian::Big);
        if (size < 8 || p + size > end)
            break;
        if (file.mid(int(p) + 4, 4) == type)
            return file.mid(int(p), int(size));
        p += size;
    }
    return {};
}

// The IDs a reference list names (the body of a tref child).
QList<uint32_t> referenced(const QByteArray &kind)
{
    QList<uint32_t> out;
    // Starts at 8 to skip the child's own size and type; each further 4 bytes is one track ID.
    for (int i = 8; i + 4 <= kind.size(); i += 4)
        out << getU32(kind, i, Endian::Big);
    return out;
}

// What MediaInfo reads as the first timecode of the movie's timecode track.
QString mediainfoTimecode(const QString &path)
{
    // The Inform template asks MediaInfo only for the Other track's first-frame timecode.
    const ToolResult r = runTool("mediainfo", {"--Inform=Other;%TimeCode_FirstFrame%", path});
    return QString::fromUtf8(r.out).trimmed();
}

} // namespace

class TestQtChange : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_base25, m_base2997, m_base23976, m_baseMp4, m_baseReel, m_baseReel2997;

    // Starts from a clean copy. The previous file and its journal are removed so a leftover
    // journal cannot be taken for an interrupted change, and the copy is made readable and
    // writable by its owner only, whatever the source allowed.
    QString fresh(const QString &from, const QString &name)
    {
        const QString p = m_dir.filePath(name);
        QFile::remove(p);
        QFile::remove(journalPathFor(p));
        QFile::copy(from, p);
        QFile(p).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        return p;
    }

    // Each test gets its own scripted UI, with FFmpeg set to the program found on the path.
    std::unique_ptr<ScriptedUi> ui()
    {
        auto u = std::make_unique<ScriptedUi>();
        u->prefs().setStr(QStringLiteral("FFmpeg"), QStringLiteral("ffmpeg"));
        return u;
    }

    // The job settings are read from the preferences at the moment of the call, so any preference
    // set before it takes effect.
    void change(const QString &path, const QString &tc, const QString &reel, const QString &fps, UserInterface &u)
    {
        TestClip c(u, path, tc, reel, fps);
        changeQtTc(c, readJobSettings(u.prefs()), u);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        isolateSettings(m_dir);
        // o is reused, so each later movie keeps the fields set for earlier ones unless reset:
        // base2997 still has mpeg4, one second and one sound track, and basereel2997 keeps the
        // A001 reel.
        MovieOptions o;
        o.codec = QStringLiteral("mpeg4");
        o.seconds = 1;
        o.soundTracks = 1;
        o.name = QStringLiteral("base25");
        o.timecode = QStringLiteral("01:00:00:00");
        m_base25 = makeMovie(m_dir.path(), o);
        o.name = QStringLiteral("base2997");
        o.rate = QStringLiteral("30000/1001");
        o.timecode = QStringLiteral("00:59:00;00");
        m_base2997 = makeMovie(m_dir.path(), o);
        o.name = QStringLiteral("base23976");
        o.rate = QStringLiteral("24000/1001");
        o.timecode = QStringLiteral("01:00:00:00");
        o.soundTracks = 2;
        o.colour = true;
        m_base23976 = makeMovie(m_dir.path(), o);
        // The mp4 base starts from defaults again, without timecode or colour.
        o = MovieOptions();
        o.codec = QStringLiteral("mpeg4");
        o.seconds = 1;
        o.soundTracks = 1;
        o.container = QStringLiteral("mp4");
        o.name = QStringLiteral("base25");
        m_baseMp4 = makeMovie(m_dir.path(), o);
        // With a reel name, as cameras write one: a new reel of its length fits in its place.
        o.container = QStringLiteral("mov");
        o.name = QStringLiteral("basereel");
        o.timecode = QStringLiteral("01:00:00:00");
        o.reel = QStringLiteral("A001");
        m_baseReel = makeMovie(m_dir.path(), o);
        o.name = QStringLiteral("basereel2997");
        o.rate = QStringLiteral("30000/1001");
        o.timecode = QStringLiteral("00:59:00;00");
        m_baseReel2997 = makeMovie(m_dir.path(), o);
    }

    void timecodeAndReel_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("fps");
        QTest::addColumn<QString>("tc");
        QTest::addColumn<QString>("reel");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<qint64>("frame");
        // Frames counted from midnight: 10 h at 25 fps is 10 × 3600 × 25 = 900000.
        QTest::newRow("25 fps") << m_base25 << "25" << "10:00:00:00" << "B002" << "10:00:00:00" << qint64(900000);
        // An hour of 29.97 drop-frame skips 2 labels in 54 of its 60 minutes: 108000 − 108 =
        // 107892.
        QTest::newRow("29.97 drop") << m_base2997 << "29.97d" << "01:00:00;00" << "A001" << "01:00:00;00" << qint64(107892);
        // 10 s at 24 frames a second is 240.
        QTest::newRow("23.976 three sound-less") << m_base23976 << "23.976" << "00:00:10:00" << "C003" << "00:00:10:00" << qint64(240);
        // Drop-frame follows the clip's rate, whatever separator was typed.
        QTest::newRow("29.97 drop typed with colons") << m_base2997 << "29.97d" << "10:00:00:00" << "A001" << "10:00:00;00" << qint64(1078920);
        // The ';' is ignored at non-drop 29.97, which is counted at 30 a second: 36036 s × 30 =
        // 1081080.
        QTest::newRow("29.97 non-drop typed with ;") << m_base2997 << "29.97" << "10:00:36;00" << "A001" << "10:00:36:00" << qint64(1081080);
        // The mp4 base has no timecode track, so one is added: 01:00:00:00 at 25 fps is 90000.
        QTest::newRow("mp4 without timecode")
            << m_baseMp4 << "25" << "01:00:00:00" << "" << "01:00:00:00" << qint64(90000);
    }
    void timecodeAndReel()
    {
        QFETCH(QString, base);
        QFETCH(QString, fps);
        QFETCH(QString, tc);
        QFETCH(QString, reel);
        QFETCH(QString, shown);
        QFETCH(qint64, frame);
        // The copy keeps the base's extension, so the mp4 row stays an mp4.
        const QString path = fresh(base, QStringLiteral("clip") + base.mid(base.lastIndexOf('.')));
        const QByteArray before = readAll(path);
        const QVector<TopAtom> topBefore = topLevelAtoms(path);
        // The layout checks below depend on the movie atom being last before the change.
        QCOMPARE(topBefore.last().type, QByteArray("moov"));
        const TopAtom oldMoov = topBefore.last();
        const QByteArray videoMd5 = frameMd5(path, "v"), soundMd5 = frameMd5(path, "a");
        const int tracksBefore = parse(path).t.trackdict.size();
        // Only the mp4 base lacks a timecode track; there the change adds one, and the track count
        // grows by one.
        const bool hadTimecode = !parse(path).t.trackdict.tracksWith("tmcd").isEmpty();

        auto u = ui();
        change(path, tc, reel, fps, *u);

        const QByteArray after = readAll(path);
        // Nothing before the old movie moves, and the old movie only changes its type.
        QCOMPARE(after.left(int(oldMoov.position)), before.left(int(oldMoov.position)));
        QCOMPARE(after.mid(int(oldMoov.position), 4), before.mid(int(oldMoov.position), 4));
        QCOMPARE(after.mid(int(oldMoov.position) + 4, 4), QByteArray("free"));
        QCOMPARE(after.mid(int(oldMoov.position) + 8, int(oldMoov.size) - 8), before.mid(int(oldMoov.position) + 8, int(oldMoov.size) - 8));
        // Then wide, a 12-byte mdat with the frame number, and the new movie.
        const QVector<TopAtom> top = topLevelAtoms(path);
        // Three atoms are appended: wide, mdat and the new moov.
        QCOMPARE(top.size(), topBefore.size() + 3);
        QCOMPARE(top[top.size() - 3].type, QByteArray("wide"));
        QCOMPARE(top[top.size() - 2].type, QByteArray("mdat"));
        // An 8-byte header plus the 4-byte frame number of the single timecode sample.
        QCOMPARE(top[top.size() - 2].size, qint64(12));
        QCOMPARE(qint64(u32At(path, top[top.size() - 2].position + 8)), frame);
        QCOMPARE(top.last().type, QByteArray("moov"));
        // The file grows by 8 (wide) + 12 (mdat) = 20 bytes, plus the new movie.
        QCOMPARE(qint64(after.size()), qint64(before.size()) + 20 + top.last().size);

        const Stream t = timecodeStream(path);
        QCOMPARE(t.timecode, shown);
        if (haveProgram("mediainfo"))
            QCOMPARE(mediainfoTimecode(path), shown);
        {
            // The drop-frame flag of the sample description agrees with the label.
            const Parsed q = parse(path);
            const Atom &tc = *q.p.atomdict.find("moov")->child(q.t.trackdict.tracksWith("tmcd").first());
            QCOMPARE(u32At(path, tc.find("mdia/minf/stbl/stsd")->position + 36) & 1u, shown.contains(';') ? 1u : 0u);
        }
        if (!reel.isEmpty() && path.endsWith(QLatin1String(".mov")))
            QCOMPARE(t.reel, reel);
        const Parsed p = parse(path);
        // ffmpeg's mp4 has a free atom of its own before the media, so the backup is "free1" there.
        QCOMPARE(p.t.hasbackup, path.endsWith(".mp4") ? QStringLiteral("free1") : QStringLiteral("free"));
        QCOMPARE(p.t.trackdict.size(), tracksBefore + (hadTimecode ? 0 : 1));
        QCOMPARE(p.t.trackdict.tracksWith("tmcd").size(), 1);
        // Video and sound frames hash the same before and after, so no media byte changed.
        QCOMPARE(frameMd5(path, "v"), videoMd5);
        QCOMPARE(frameMd5(path, "a"), soundMd5);
        // No journal is left once a change completes.
        QVERIFY(!QFile::exists(journalPathFor(path)));
    }

    void secondChangeAndRevert()
    {
        const QString path = fresh(m_base25, QStringLiteral("twice.mov"));
        const qint64 size0 = QFileInfo(path).size();
        auto u = ui();
        change(path, "10:00:00:00", "R1", "25", *u);
        const QVector<TopAtom> first = topLevelAtoms(path);
        const qint64 size1 = QFileInfo(path).size();
        change(path, "11:00:00:00", "R2-longer-name", "25", *u);
        const QVector<TopAtom> second = topLevelAtoms(path);
        // The new movie goes after everything behind a further wide and mdat
        // (every step on the way stays a readable movie), and the movie it
        // supersedes becomes `skip`: the backup stays the movie from before the
        // first change, the only one kept as `free`.
        QCOMPARE(second.size(), first.size() + 3);
        int movies = 0, backups = 0;
        for (const TopAtom &a : second) {
            movies += a.type == "moov";
            backups += a.type == "free";
        }
        QCOMPARE(movies, 1);
        QCOMPARE(backups, 1);
        // The movie that was last after the first change now sits just before the second change's
        // wide, mdat and moov, retyped as skip.
        QCOMPARE(second[first.size() - 1].type, QByteArray("skip"));
        // The second change appends another 20 bytes of wide and mdat, plus its own movie.
        QCOMPARE(QFileInfo(path).size(), size1 + 20 + second.last().size);
        QCOMPARE(timecodeStream(path).timecode, QStringLiteral("11:00:00:00"));
        QCOMPARE(timecodeStream(path).reel, QStringLiteral("R2-longer-name"));

        // The backup swap (a movie without an undo record) changes types only:
        // the length stays, the old timecode is back, and the movie it replaced
        // is retired as `skip`, so a second swap finds no backup and changes nothing.
        TestClip rec(*u, path, "", "", "25");
        rec.info.backup = QStringLiteral("free");
        const qint64 size2 = QFileInfo(path).size();
        // The same record twice still swaps only once, and its path comes back twice.
        QCOMPARE(revert({&rec, &rec}, *u), QStringList({path, path}));
        QCOMPARE(QFileInfo(path).size(), size2);
        QCOMPARE(timecodeStream(path).timecode, QStringLiteral("01:00:00:00"));
        QVERIFY(u->warnings.last().contains("Revert finished."));
        QCOMPARE(topLevelAtoms(path).last().type, QByteArray("skip"));
        const QByteArray reverted = readAll(path);
        // A second swap finds no backup: revertFile returns false and leaves every byte as it was.
        QVERIFY(!revertFile(path, {}));
        QCOMPARE(readAll(path), reverted);
        // A change after a revert appends again and keeps the restored movie.
        change(path, "12:00:00:00", "R3", "25", *u);
        QCOMPARE(topLevelAtoms(path).last().type, QByteArray("moov"));
        // The change appends after the restored movie, so the file grows past its size after the
        // revert.
        QCOMPARE(QFileInfo(path).size() > size2, true);
        QCOMPARE(timecodeStream(path).timecode, QStringLiteral("12:00:00:00"));
        Q_UNUSED(size0);
    }

    void revertNothing()
    {
        auto u = ui();
        // An empty list is refused with a warning and returns no paths.
        QCOMPARE(revert({}, *u), QStringList());
        QCOMPARE(u->warnings, QStringList{"Warning: nothing to do yet..."});
        const QString path = fresh(m_base25, QStringLiteral("never.mov"));
        const QByteArray before = readAll(path);
        TestClip rec(*u, path, "", "", "25");
        // A record without a backup is listed, but its file is untouched.
        QCOMPARE(revert({&rec}, *u), QStringList{path});
        QCOMPARE(readAll(path), before);
        rec.info.backup = QStringLiteral("free"); // a stale record: the file has no backup
        // The stale record names a backup the file does not hold, and the file still stays as it
        // was.
        revert({&rec}, *u);
        QCOMPARE(readAll(path), before);
    }

    void tracks_data()
    {
        QTest::addColumn<QString>("flagtracks");
        QTest::addColumn<int>("tracks");
        QTest::addColumn<QList<int>>("flags"); // enable byte per track in order, timecode last
        // Removing the deselected second sound leaves video, one sound and the timecode track.
        // Flag byte 3 means enabled and in the movie; 2 means in the movie only.
        QTest::newRow("remove deselected") << "Remove deselected" << 3 << QList<int>{3, 3, 2};
        // Flagging keeps the deselected sound, with flag byte 0.
        QTest::newRow("flag as selected") << "Flag as selected" << 4 << QList<int>{3, 3, 0, 2};
    }
    void tracks()
    {
        QFETCH(QString, flagtracks);
        QFETCH(int, tracks);
        QFETCH(QList<int>, flags);
        const QString path = fresh(m_base23976, QStringLiteral("tracks.mov"));
        auto u = ui();
        u->prefs().setStr("flagtracks", flagtracks);
        Json pl = Json::array();
        // Patch list entry 2, the second sound, is switched off; the other 16 entries stay on.
        for (int i = 0; i < 17; ++i)
            pl.push_back(i != 2);
        u->prefs().set("patchlist", pl);
        {
            const Mediaparser record(*u, path);
            // The summary lists the tracks before the change, then those that will remain.
            QCOMPARE(getEnabledTracks(record.fullpath, record.info, u->prefs().patchlist()).str(), QStringLiteral("V A A TC\nV A TC"));
            const TestClip other(*u, path, "", "", "");
            // The same file seen through a TestClip, whose info comes from no probe, makes
            // getEnabledTracks throw.
            QVERIFY_EXCEPTION_THROWN(getEnabledTracks(other.fullpath, other.info, u->prefs().patchlist()), Error);
        }
        change(path, "01:00:00:00", "", "23.976", *u);
        const Parsed p = parse(path);
        QCOMPARE(p.t.trackdict.size(), tracks);
        const Atom &moov = *p.p.atomdict.find("moov");
        QList<int> got;
        for (const TrackDict::Entry &e : p.t.trackdict)
            got << u8At(path, moov.child(e.track)->child("tkhd")->position + 11);
        QCOMPARE(got, flags);
        // The new timecode track takes the smallest free track ID.
        QList<uint32_t> ids;
        for (const TrackDict::Entry &e : p.t.trackdict)
            ids << u32At(path, moov.child(e.track)->child("tkhd")->position + 20);
        // Video 1, sound 2 and 3, old timecode 4: the new timecode track is 3 or 4.
        QCOMPARE(ids.last(), uint32_t(flagtracks.startsWith("Remove") ? 3 : 4));
        int enabledSound = 0;
        for (const Stream &s : streams(path))
            enabledSound += s.type == "audio";
        // Every sound track left in the movie, enabled or not, is one ffprobe audio stream: all
        // tracks except the video and timecode tracks.
        QCOMPARE(enabledSound, tracks - 2);

        // The video refers to the new timecode track, no reference names a
        // track that is gone, and next_track_ID stays above every ID.
        const QByteArray file = readAll(path);
        for (const TrackDict::Entry &e : p.t.trackdict) {
            const QByteArray tref = childAtom(file, moov.child(e.track)->position, "tref");
            // Walks tref's children by their sizes. A size below 8 stops the walk after its IDs
            // are checked, so the loop cannot stall.
            for (int at = 8; at + 8 <= tref.size(); at += int(getU32(tref, at, Endian::Big))) {
                for (uint32_t id : referenced(tref.mid(at, int(getU32(tref, at, Endian::Big)))))
                    QVERIFY2(ids.contains(id), qPrintable(QStringLiteral("%1 refers to missing track %2").arg(e.track).arg(id)));
                if (getU32(tref, at, Endian::Big) < 8)
                    break;
            }
            if (e.handler == "vide")
                QCOMPARE(referenced(childAtom(tref, 0, "tmcd")), QList<uint32_t>{ids.last()});
        }
        // Offset 104 in a version-0 mvhd holds next_track_ID.
        const uint32_t next = u32At(path, moov.child("mvhd")->position + 104);
        for (uint32_t id : ids)
            QVERIFY(next > id);
        QCOMPARE(streams(path).first().timecode, QStringLiteral("01:00:00:00"));
    }

    void speed_data()
    {
        QTest::addColumn<QString>("newspeed");
        QTest::addColumn<QString>("custom");
        QTest::addColumn<uint>("timescale");
        QTest::addColumn<uint>("sample");
        QTest::addColumn<QString>("rate");
        // Timescale and per-frame sample duration: 25000 / 1000 is 25 fps.
        QTest::newRow("25") << "25" << "" << 25000u << 1000u << "25/1";
        QTest::newRow("29.97") << "29.97" << "" << 30000u << 1001u << "30000/1001";
        // Custom 12.5 is 25000 / 2000.
        QTest::newRow("custom 12.5") << "Custom" << "12.5" << 25000u << 2000u << "25/2";
    }
    void speed()
    {
        QFETCH(QString, newspeed);
        QFETCH(QString, custom);
        QFETCH(uint, timescale);
        QFETCH(uint, sample);
        QFETCH(QString, rate);
        const QString path = fresh(m_base23976, QStringLiteral("speed.mov"));
        const QByteArray videoMd5 = frameMd5(path, "v");
        const QByteArray soundMd5 = frameMd5(path, "a");
        const Parsed before = parse(path);
        auto u = ui();
        u->prefs().setStr("newspeed", newspeed);
        if (!custom.isEmpty())
            u->prefs().setStr("customspeed", custom);
        change(path, "01:00:00:00", "", "23.976", *u);
        const Parsed p = parse(path);
        const Atom &moov = *p.p.atomdict.find("moov");
        const uint32_t frames = 24; // one second at 23.976
        // The duration in the new timescale is 24 frames of sample units each: 24000 at 25 fps.
        const uint32_t D = sample * frames;
        // In a version-0 mvhd the timescale is at +20 and the duration at +24; mdhd uses the same
        // offsets.
        QCOMPARE(u32At(path, moov.child("mvhd")->position + 20), timescale);
        QCOMPARE(u32At(path, moov.child("mvhd")->position + 24), D);
        // The sound plays faster by the video's factor: its timescale and sample
        // rate scale, its sample table and samples stay as they were.
        const uint32_t soundRate = uint32_t(std::llround(48000.0 * timescale * 1001 / (24000.0 * sample)));
        const Atom &oldMoov = *before.p.atomdict.find("moov");
        for (const TrackDict::Entry &e : p.t.trackdict) {
            const Atom &trak = *moov.child(e.track);
            const Atom &mdhd = *trak.find("mdia/mdhd");
            const Atom &stts = *trak.find("mdia/minf/stbl/stts");
            if (e.handler == "soun") {
                const Atom &old = *oldMoov.child(e.track);
                QCOMPARE(u32At(path, mdhd.position + 20), soundRate);
                // The sound's media duration stays as it was.
                QCOMPARE(u32At(path, mdhd.position + 24), u32At(m_base23976, old.find("mdia/mdhd")->position + 24));
                // The sound's sample delta stays as it was.
                QCOMPARE(u32At(path, stts.position + 20), u32At(m_base23976, old.find("mdia/minf/stbl/stts")->position + 20));
                // The 16.16 sample rate of the first sound description sits 32 bytes into the
                // entry that starts at 16; its integer part must equal the new rate.
                QCOMPARE(u32At(path, trak.find("mdia/minf/stbl/stsd")->position + 16 + 32) >> 16, soundRate);
                continue;
            }
            // tkhd's duration, at +28, in the movie timescale.
            QCOMPARE(u32At(path, trak.find("tkhd")->position + 28), D);
            QCOMPARE(u32At(path, mdhd.position + 20), timescale);
            QCOMPARE(u32At(path, mdhd.position + 24), D);
            // The duration of the first edit.
            QCOMPARE(u32At(path, trak.find("edts/elst")->position + 16), D);
            // The timecode track's single sample spans the whole movie, while each video sample
            // lasts one frame.
            QCOMPARE(u32At(path, stts.position + 20), e.handler == "tmcd" ? D : sample);
        }
        const QVector<Stream> st = streams(path);
        QCOMPARE(st.first().rate, rate);
        // The video still has the same number of frames.
        QCOMPARE(frameMd5(path, "v").count('\n'), videoMd5.count('\n'));
        // ffmpeg hears the whole sound, as long as the video, with the same samples.
        for (const Stream &s : st)
            if (s.type == "audio")
                QVERIFY2(std::fabs(s.duration - st.first().duration) <= double(sample) / timescale,
                         qPrintable(QStringLiteral("sound %1 s, video %2 s").arg(s.duration).arg(st.first().duration)));
        // Keeps the last field of each framemd5 line, the hash. Sound packets then compare by
        // content, and their timestamps, which the new timescale changes, are ignored.
        auto md5s = [](const QByteArray &listing) {
            QByteArrayList out;
            for (const QByteArray &line : listing.split('\n'))
                out << line.split(',').last().trimmed();
            return out;
        };
        QCOMPARE(md5s(frameMd5(path, "a")), md5s(soundMd5));
        QCOMPARE(timecodeStream(path).timecode, QStringLiteral("01:00:00:00"));
    }

    void colour()
    {
        const QString path = fresh(m_base23976, QStringLiteral("colour.mov"));
        auto u = ui();
        // The code before each name is what gets written. The transfer is not set here and stays
        // as it was.
        u->prefs().setStr("colourprimaries", "9 ITU-R BT.2020");
        u->prefs().setStr("colourmatrix", "9 BT2020 Non-constant Luminance");
        change(path, "01:00:00:00", "", "23.976", *u);
        const Stream v = streams(path).first();
        QCOMPARE(v.primaries, QStringLiteral("bt2020"));
        QCOMPARE(v.transfer, QStringLiteral("bt709"));
        QCOMPARE(v.matrix, QStringLiteral("bt2020nc"));
        // The backup keeps the old tags for a revert.
        TestClip rec(*u, path, "", "", "");
        rec.info.backup = QStringLiteral("free");
        // Swapping the backup back restores the bt709 primaries.
        revert({&rec}, *u);
        QCOMPARE(streams(path).first().primaries, QStringLiteral("bt709"));

        // A choice that is no number stops the patch; nothing of it is written.
        const QString plain = fresh(m_base23976, QStringLiteral("colour2.mov"));
        // A choice whose leading field is not a number leaves every colour field as it was.
        u->prefs().setStr("colourprimaries", "abc");
        change(plain, "01:00:00:00", "", "23.976", *u);
        QCOMPARE(streams(plain).first().primaries, QStringLiteral("bt709"));
    }

    void oddLayouts_data()
    {
        QTest::addColumn<QByteArray>("tail");    // appended after the movie
        QTest::addColumn<QByteArray>("expectAt"); // type expected where the tail's first atom was
        // Trailing zeros are cut, so the appended wide starts where they began.
        QTest::newRow("trailing zeros are cut") << QByteArray(100, '\0') << QByteArray("wide");
        // A top-level meta atom after the movie is retyped atem, so readers pass over it.
        QTest::newRow("meta is hidden") << QByteArray("\0\0\0\x10meta\0\0\0\0\0\0\0\0", 16) << QByteArray("atem");
        // A zero-size mdat, which would run to the end of the file, is given its real 12-byte size
        // before anything is appended.
        QTest::newRow("zero-size mdat gets 12") << QByteArray("\0\0\0\0mdat\0\0\0\0", 12) << QByteArray("mdat");
    }
    void oddLayouts()
    {
        QFETCH(QByteArray, tail);
        QFETCH(QByteArray, expectAt);
        const QString path = fresh(m_base25, QStringLiteral("odd.mov"));
        const qint64 end = QFileInfo(path).size();
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::Append));
            f.write(tail);
        }
        auto u = ui();
        change(path, "02:00:00:00", "", "25", *u);
        const QByteArray after = readAll(path);
        // The type of whatever now sits where the tail began.
        QCOMPARE(after.mid(int(end) + 4, 4), expectAt);
        if (expectAt == "mdat")
            QCOMPARE(u32At(path, end), 12u);
        QCOMPARE(timecodeStream(path).timecode, QStringLiteral("02:00:00:00"));
        const QVector<TopAtom> top = topLevelAtoms(path);
        QCOMPARE(top.last().type, QByteArray("moov"));
        // The new movie ends the file; nothing follows it.
        QCOMPARE(top.last().position + top.last().size, qint64(after.size()));
    }

    void beyond4GiB()
    {
        // A sparse movie: the media stays small, a large free atom pushes the
        // end of the file past 4 GiB so the new timecode sample lies there.
        const QString path = fresh(m_base25, QStringLiteral("big.mov"));
        const qint64 end = QFileInfo(path).size();
        // Just over 4 GiB, so a 32-bit chunk offset cannot reach the new sample.
        const qint64 freeSize = (qint64(1) << 32) + 4096;
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadWrite));
            f.seek(end);
            // A free atom with a 64-bit size: size field 1, the type, then the real size. resize
            // makes the rest of it a sparse hole.
            f.write(QByteArray("\0\0\0\x01" "free", 8) + encodeU64(uint64_t(freeSize), Endian::Big));
            QVERIFY(f.resize(end + freeSize));
        }
        auto u = ui();
        change(path, "03:00:00:00", "BIG", "25", *u);
        // Where the appended atoms begin.
        const qint64 start = end + freeSize;
        const Parsed p = parse(path);
        const Atom &moov = *p.p.atomdict.find("moov");
        const Atom &tc = *moov.child(p.t.trackdict.tracksWith("tmcd").first());
        const Atom *co64 = tc.find("mdia/minf/stbl/co64");
        QVERIFY(co64);
        // Header 8, version and flags 4, entry count 4, and one 8-byte offset make 24.
        QCOMPARE(co64->size, qint64(24));
        QVERIFY(!tc.find("mdia/minf/stbl/stco"));
        // The sample sits after the 8-byte wide and the mdat's 8-byte header: start + 16.
        QCOMPARE((qint64(u32At(path, co64->position + 16)) << 32) | u32At(path, co64->position + 20), start + 16);
        QCOMPARE(timecodeStream(path).timecode, QStringLiteral("03:00:00:00"));
        // Removed at once so the large sparse file does not stay behind.
        QFile::remove(path);
    }

    void failureAtEveryStep_data()
    {
        QTest::addColumn<bool>("inPlace");
        // Appended means the change needs a new movie; in place means the new sample and a reel of
        // the same length overwrite bytes.
        QTest::newRow("appended: speed and colour") << false;
        QTest::newRow("written in place: sample and reel") << true;
    }
    void failureAtEveryStep()
    {
        QFETCH(bool, inPlace);
        // A reference run gives the file as it is after the change.
        const QString path = fresh(inPlace ? m_baseReel : m_base23976, QStringLiteral("crash.mov"));
        const QByteArray before = readAll(path);
        auto u = ui();
        // K001 has the length of A001, so it fits in place; K does not.
        const QString reel = inPlace ? "K001" : "K";
        const QString rate = inPlace ? "25" : "23.976";
        if (!inPlace) {
            u->prefs().setStr("newspeed", "25");
            u->prefs().setStr("colourprimaries", "9 ITU-R BT.2020");
        }
        QStringList steps;
        {
            // The recorder lists every step the change passes, so each point a crash could hit is
            // known.
            StepRecorder rec;
            change(path, "04:00:00:00", reel, rate, *u);
            steps = rec.steps();
        }
        const QByteArray after = readAll(path);
        QVERIFY(after != before);
        // Only the in-place change keeps the file's length.
        QCOMPARE(after.size() == before.size(), inPlace);
        QVERIFY(steps.size() >= (inPlace ? 3 : 5));
        for (int i = 0; i < steps.size(); ++i) {
            // Each round starts from the untouched file.
            writeAll(path, before);
            {
                // Makes the change throw SimulatedCrash at step i.
                StepRecorder rec(i);
                bool crashed = false;
                try {
                    change(path, "04:00:00:00", reel, rate, *u);
                } catch (const SimulatedCrash &) {
                    crashed = true;
                }
                QVERIFY2(crashed, qPrintable(steps[i]));
            }
            const QByteArray now = readAll(path);
            // recoverInterrupted either restores from the journal, and then its message names the
            // file and the bytes must equal before, or it finds nothing, and then the file must
            // already be whole, before or after.
            const QString msg = recoverInterrupted(path);
            const QByteArray recovered = readAll(path);
            if (!msg.isEmpty()) {
                QVERIFY2(recovered == before, qPrintable("not restored after " + steps[i]));
                QVERIFY(msg.contains(path));
            } else {
                QVERIFY2(now == before || now == after, qPrintable("half-changed after " + steps[i]));
                QCOMPARE(recovered, now);
            }
            // Either way, no journal is left.
            QVERIFY(!QFile::exists(journalPathFor(path)));
        }
        // A change after a recovery works as usual.
        writeAll(path, before);
        change(path, "04:00:00:00", reel, rate, *u);
        // It produces the same bytes as the reference run.
        QCOMPARE(readAll(path), after);
    }

    void enabledTracks_data()
    {
        QTest::addColumn<QStringList>("handlers");
        QTest::addColumn<QList<int>>("off"); // patchlist elements switched off
        QTest::addColumn<QStringList>("enabled");
        QTest::addColumn<QString>("summary");
        QTest::newRow("second sound off") << QStringList{"vide", "soun", "soun", "tmcd"} << QList<int>{2}
                                          << QStringList{"trak", "trak1"} << "V A A TC\nV A TC";
        // Patch list entry 0 is the video, whatever its place. Turning it off keeps only the
        // sound, and the text track appears in neither list nor summary.
        QTest::newRow("video off, other handler ignored") << QStringList{"soun", "vide", "text"} << QList<int>{0}
                                                          << QStringList{"trak"} << "A V\nA TC";
        // 18 tracks against a 17-entry list: the track past the end of the list stays enabled, so
        // all 18 are listed.
        QTest::newRow("17th sound stays") << (QStringList{"vide"} + QVector<QString>(17, "soun").toList()) << QList<int>{}
                                          << QStringList() << QString();
    }
    void enabledTracks()
    {
        QFETCH(QStringList, handlers);
        QFETCH(QList<int>, off);
        QFETCH(QStringList, enabled);
        QFETCH(QString, summary);
        TrackDict d;
        for (int i = 0; i < handlers.size(); ++i)
            d.entries.push_back({i ? QStringLiteral("trak%1").arg(i) : QStringLiteral("trak"), handlers[i]});
        QVector<bool> pl(17, true);
        for (int i : off)
            pl[i] = false;
        const EnabledTracks e = getEnabledTracks(d, pl);
        if (summary.isEmpty()) {
            QCOMPARE(e.enabled.size(), 18);
            return;
        }
        QCOMPARE(e.enabled, enabled);
        QCOMPARE(e.str(), summary);
    }

    void speedPlans_data()
    {
        QTest::addColumn<QString>("newspeed");
        QTest::addColumn<QString>("custom");
        QTest::addColumn<uint>("timescale");
        QTest::addColumn<uint>("sample");
        QTest::addColumn<QString>("stored");
        // 60000 / 1001 is 59.94.
        QTest::newRow("table 59.94") << "59.94" << "" << 60000u << 1001u << "";
        QTest::newRow("table 120") << "120" << "" << 120000u << 1000u << "";
        QTest::newRow("custom 12.5") << "Custom" << "12.5" << 25000u << 2000u << "12.5";
        QTest::newRow("custom 100") << "Custom" << "100" << 100000u << 1000u << "100";
        // Zero is raised to 0.01 fps and stored back: 1000 / 100000.
        QTest::newRow("custom 0 raised") << "Custom" << "0" << 1000u << 100000u << "0.01";
        // 2997000 / 125000 = 23.976 exactly.
        QTest::newRow("custom 23.976") << "Custom" << "23.976" << 2997000u << 125000u << "23.976";
        // A timescale of 0 marks rows where speedPlan must throw.
        QTest::newRow("custom too large") << "Custom" << "5000000" << 0u << 0u << "";
        QTest::newRow("unknown choice") << "31" << "" << 0u << 0u << "";
    }
    void speedPlans()
    {
        QFETCH(QString, newspeed);
        QFETCH(QString, custom);
        QFETCH(uint, timescale);
        QFETCH(uint, sample);
        QFETCH(QString, stored);
        Prefs prefs;
        prefs.setStr("newspeed", newspeed);
        prefs.setStr("customspeed", custom);
        if (!timescale) {
            QVERIFY_EXCEPTION_THROWN(speedPlan(readJobSettings(prefs).speed, "clip.mov"), Error);
            return;
        }
        const auto p = speedPlan(readJobSettings(prefs).speed, "clip.mov");
        QVERIFY(p.has_value());
        QCOMPARE(p->timescale, timescale);
        QCOMPARE(p->sampleDuration, sample);
        // The normalised custom speed is written back to the preferences.
        if (!stored.isEmpty())
            QCOMPARE(prefs.str("customspeed"), stored);
        prefs.setStr("newspeed", "Same");
        // "Same" gives no plan at all.
        QVERIFY(!speedPlan(readSettings(prefs).speed, "clip.mov").has_value());
    }

    void refused_data()
    {
        QTest::addColumn<QString>("pref");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("reason");
        QTest::newRow("speed beyond 32 bits") << "customspeed" << "2" << "does not fit";
        QTest::newRow("speed too slow to count") << "customspeed" << "0.01" << "cannot carry a timecode";
        QTest::newRow("custom speed not a number") << "customspeed" << "fast" << "not a number";
        QTest::newRow("bad timecode") << "tc" << "1:2" << "cannot be counted";
        QTest::newRow("hour 24") << "tc" << "24:00:00:00" << "hours must be below 24";
        QTest::newRow("hour 99") << "tc" << "99:00:00:00" << "hours must be below 24";
        QTest::newRow("minute 60") << "tc" << "10:60:00:00" << "minutes must be below 60";
        QTest::newRow("frame 30 at 25") << "tc" << "10:00:00:30" << "frames must be below 25";
        QTest::newRow("frame 25 at 25") << "tc" << "10:00:00:25" << "frames must be below 25";
        QTest::newRow("skipped drop-frame label") << "fps" << "29.97d 10:01:00;01" << "skips frames 00 to 01";
        QTest::newRow("drop-frame at 25") << "fps" << "25d 10:00:00:00" << "only at 29.97 and 59.94";
        QTest::newRow("damaged rate") << "fps" << "1000 10:00:00:00" << "above 240 fps";
    }
    void refused()
    {
        QFETCH(QString, pref);
        QFETCH(QString, value);
        QFETCH(QString, reason);
        const QString path = fresh(m_base25, QStringLiteral("refused.mov"));
        auto u = ui();
        QString tc = "10:00:00:00", fps = "25";
        if (pref == "customspeed") {
            u->prefs().setStr("newspeed", "Custom");
            u->prefs().setStr(pref, value);
            if (value == "2") {
                // At 2 fps a frame lasts 1000 units of 1/2000 s: five million frames overflow.
                const Parsed p = parse(path);
                const Atom &stts = *p.p.atomdict.find("moov")->child(p.t.trackdict.tracksWith("vide").first())->find("mdia/minf/stbl/stts");
                QByteArray b = readAll(path);
                // stts+16 is the first entry's sample count.
                putBytes(b, stts.position + 16, encodeU32(5000000, Endian::Big));
                writeAll(path, b);
            }
        } else if (pref == "tc") {
            tc = value;
        } else if (pref == "fps") {
            // The fps rows carry the rate and the label in one string, split at the first space.
            fps = value.section(' ', 0, 0);
            tc = value.section(' ', 1);
        }
        const QByteArray start = readAll(path);
        try {
            change(path, tc, "X", fps, *u);
            QFAIL("the change should have failed");
        } catch (const Error &e) {
            // Each refusal names the file and the reason; a bad label is quoted as well.
            QVERIFY2(e.message().contains(path), qPrintable(e.message()));
            QVERIFY2(e.message().contains(reason), qPrintable(e.message()));
            if (pref == "tc")
                QVERIFY2(e.message().contains(tc), qPrintable(e.message()));
        }
        // A refused change leaves every byte, and no journal.
        QCOMPARE(readAll(path), start);
        QVERIFY(!QFile::exists(journalPathFor(path)));
    }

    void keptTrackWithoutHeader()
    {
        // A sound track whose handler cannot be read and which has no tkhd:
        // under "Flag as selected" it would be kept, and it cannot be flagged.
        const QString path = fresh(m_base25, QStringLiteral("notkhd.mov"));
        const Parsed p = parse(path);
        const Atom &trak = *p.p.atomdict.find("moov")->child(p.t.trackdict.tracksWith("soun").first());
        QByteArray b = readAll(path);
        // Retyping these atoms hides hdlr and tkhd from the parser.
        putBytes(b, trak.find("mdia/hdlr")->position + 4, "hdlX");
        putBytes(b, trak.find("tkhd")->position + 4, "tkhX");
        writeAll(path, b);
        auto u = ui();
        try {
            change(path, "10:00:00:00", "", "25", *u);
            QFAIL("the change should have failed");
        } catch (const Error &e) {
            QVERIFY2(e.message().contains(path) && e.message().contains("tkhd"), qPrintable(e.message()));
        }
        QCOMPARE(readAll(path), b);
        // Removing the deselected tracks drops it, so the change goes through.
        u->prefs().setStr("flagtracks", "Remove deselected");
        change(path, "10:00:00:00", "", "25", *u);
        // Video and the timecode track remain.
        QCOMPARE(parse(path).t.trackdict.size(), 2);
    }

    void damagedMovieAtom()
    {
        // A child claiming more than its movie atom holds would pull the bytes
        // after the movie (here: past the end of the file) into the new movie.
        const QString path = fresh(m_base25, QStringLiteral("damaged.mov"));
        const Parsed p = parse(path);
        const Atom &last = p.p.atomdict.find("moov")->atoms.back();
        QByteArray b = readAll(path);
        // The movie's last child now claims 1000 bytes more than the movie holds.
        putBytes(b, last.position, encodeU32(uint32_t(last.size + 1000), Endian::Big));
        writeAll(path, b);
        auto u = ui();
        try {
            change(path, "10:00:00:00", "", "25", *u);
            QFAIL("the change should have failed");
        } catch (const Error &e) {
            QVERIFY2(e.message().contains(path), qPrintable(e.message()));
        }
        // The damaged file is refused and left untouched.
        QCOMPARE(readAll(path), b);
    }

    void customAspect_data()
    {
        QTest::addColumn<QString>("aspect");
        QTest::addColumn<bool>("ok");
        QTest::newRow("185:100") << "185:100" << true;
        QTest::newRow(":100") << ":100" << false;
        QTest::newRow("185:") << "185:" << false;
        QTest::newRow("1:2:3") << "1:2:3" << false;
    }
    void customAspect()
    {
        QFETCH(QString, aspect);
        QFETCH(bool, ok);
        const QString path = fresh(m_base25, QStringLiteral("aspect.mov"));
        {
            QFile f(path);
            f.open(QIODevice::Append);
            f.write(QByteArray(10, '\0')); // trailing data stays when nothing is changed
        }
        const QByteArray before = readAll(path);
        auto u = ui();
        u->prefs().setStr("aspect", "Custom");
        u->prefs().setStr("customaspect", aspect);
        change(path, "10:00:00:00", "", "25", *u);
        if (ok) {
            // A well-formed ratio raises no warning, and the change goes through.
            QVERIFY(u->warnings.isEmpty());
            QCOMPARE(timecodeStream(path).timecode, QStringLiteral("10:00:00:00"));
        } else {
            // A malformed ratio only warns and skips the whole change, so even the trailing bytes
            // stay.
            QCOMPARE(u->warnings, QStringList{"Warning: Error, custom aspect must be formatted correctly\nEg: 240:100"});
            QCOMPARE(readAll(path), before);
        }
    }

    void readOnlyAndFullDisk_data()
    {
        QTest::addColumn<bool>("fullDisk");
        QTest::newRow("read-only file") << false;
        QTest::newRow("no room to grow") << true;
    }
    void readOnlyAndFullDisk()
    {
        QFETCH(bool, fullDisk);
        const QString path = fresh(m_base25, QStringLiteral("locked.mov"));
        const QByteArray before = readAll(path);
        auto u = ui();
        bool immutable = false;
        struct rlimit old {};
        if (fullDisk) {
            // The file may not grow past its length, as on a full disk.
            ::signal(SIGXFSZ, SIG_IGN);
            getrlimit(RLIMIT_FSIZE, &old);
            struct rlimit lim = old;
            // The file may reach its current length but not grow.
            lim.rlim_cur = rlim_t(before.size());
            QCOMPARE(setrlimit(RLIMIT_FSIZE, &lim), 0);
        } else {
            QFile(path).setPermissions(QFile::ReadOwner);
            // Root ignores permission bits, so the file is made immutable instead.
            if (geteuid() == 0) {
                if (!runTool("chattr", {"+i", path}).ok())
                    QSKIP("permission bits do not bind root, and the file cannot be made immutable here");
                immutable = true;
            }
        }
        QString message;
        try {
            // (A reel the movie has no room for: a new start alone fits the bytes there.)
            change(path, "10:00:00:00", "B002", "25", *u);
        } catch (const Error &e) {
            message = e.message();
        }
        // The limit and the immutable flag are undone before the checks, so a failing check cannot
        // leave them set.
        if (fullDisk)
            setrlimit(RLIMIT_FSIZE, &old);
        if (immutable)
            runTool("chattr", {"-i", path});
        // If the change did not throw, message is empty and this check fails too.
        QVERIFY2(message.contains(path), qPrintable(message));
        QCOMPARE(readAll(path), before);
        QVERIFY(!QFile::exists(journalPathFor(path)));
    }

    void rename()
    {
        const QString path = fresh(m_base25, QStringLiteral("A001.mov"));
        auto u = ui();
        // With renameclips on, changeQtTc renames the file to request.newname and keeps the
        // extension.
        u->prefs().setFlag("renameclips", true);
        TestClip c(*u, path, "10:00:00:00", "", "25");
        c.request.newname = "B001";
        changeQtTc(c, *u);
        QCOMPARE(c.fullpath, m_dir.filePath("B001.mov"));
        QVERIFY(!QFile::exists(path));
        QCOMPARE(timecodeStream(c.fullpath).timecode, QStringLiteral("10:00:00:00"));

        // Never over another file; the change itself is kept.
        const QString other = fresh(m_base25, QStringLiteral("A002.mov"));
        TestClip d(*u, other, "11:00:00:00", "", "25");
        d.request.newname = "B001";
        // The target name is taken, so the rename throws. The timecode change on the other file is
        // kept, and the first renamed file is untouched.
        QVERIFY_EXCEPTION_THROWN(changeQtTc(d, *u), Error);
        QCOMPARE(timecodeStream(c.fullpath).timecode, QStringLiteral("10:00:00:00"));
        QCOMPARE(timecodeStream(other).timecode, QStringLiteral("11:00:00:00"));

        // A clip that is not to be changed is only renamed.
        TestClip e(*u, other, "12:00:00:00", "", "25");
        // With doChange off, only the rename is done.
        e.doChange = false;
        e.request.newname = "C001";
        changeQtTc(e, *u);
        QCOMPARE(timecodeStream(m_dir.filePath("C001.mov")).timecode, QStringLiteral("11:00:00:00"));
    }

    // A movie with a timecode track per video track (ffmpeg's copy of two
    // takes): a reel-only change keeps each track, its frame number and its
    // rate, as ffprobe reads them, and gives each the reel; a new start that
    // replaces them with one says so.
    void severalTimecodeTracks()
    {
        const QString d = m_dir.path();
        auto ffmpeg = [](const QStringList &args) {
            const ToolResult r = runTool("ffmpeg", QStringList{"-v", "error", "-y"} + args);
            return r.ok();
        };
        QVERIFY(ffmpeg({"-f", "lavfi", "-i", "testsrc=size=64x36:rate=25", "-t", "0.3", "-c:v", "mpeg4", "-timecode", "01:00:00:00",
                        d + "/two1.mov"}));
        QVERIFY(ffmpeg({"-f", "lavfi", "-i", "testsrc=size=64x36:rate=30000/1001", "-t", "0.3", "-c:v", "mpeg4", "-timecode",
                        "02:00:00;10", d + "/two2.mov"}));
        const QString path = d + "/two.mov";
        // Both videos and both data streams, which hold their timecode tracks, are copied into one
        // movie without re-encoding.
        QVERIFY(ffmpeg({"-i", d + "/two1.mov", "-i", d + "/two2.mov", "-map", "0:v", "-map", "1:v", "-map", "0:d", "-map", "1:d", "-c",
                        "copy", path}));
        auto timecodes = [&] {
            const ToolResult r = runTool("ffprobe", {"-v", "error", "-show_entries", "stream=index,codec_tag_string:stream_tags=timecode,reel_name",
                                                     "-of", "compact", path});
            return QString::fromUtf8(r.out).trimmed().split('\n');
        };
        const QStringList before = timecodes();
        // (ffmpeg counts the second take's track at the first one's rate: two tracks that disagree.)
        QVERIFY2(before.filter("codec_tag_string=tmcd|tag:timecode=").size() == 2, qPrintable(before.join('\n')));
        // Changes only the reel.
        ToolResult r = runTool(programPath(), {path, "-reel", "R7"});
        QVERIFY2(r.exitCode == 0 && r.out.startsWith("ok: "), qPrintable(QString::fromUtf8(r.out + r.err)));
        QStringList after = timecodes();
        QCOMPARE(after.size(), before.size());
        for (QString &line : after) {
            const bool tmcd = line.contains("codec_tag_string=tmcd");
            // Each timecode line gains exactly one reel field, and nothing else differs once that
            // field is removed.
            QCOMPARE(line.count("|tag:reel_name=R7"), tmcd ? 1 : 0);
            line.remove("|tag:reel_name=R7");
        }
        QCOMPARE(after, before);

        // A new start keeps both tracks, each counting it at its own rate.
        r = runTool(programPath(), {path, "-tc", "10:00:00:00"});
        QCOMPARE(r.exitCode, 0);
        after = timecodes();
        QCOMPARE(after.filter("codec_tag_string=tmcd").filter("tag:timecode=10:00:00:00").size(), 2);
        // The tool says on stderr that each track counts the start at its own rate.
        QVERIFY2(r.err.contains("each of the movie's 2 timecode tracks counts the new start at its own rate"), r.err.constData());
    }

    // Every angle of a multi-camera movie keeps its own timecode track: each
    // takes the new start at the rate its entry states, and a label that rate
    // cannot show is converted and said. Where the new values fit the bytes
    // there (the sample; a reel of the same length), they are written over
    // them and the file keeps its length; otherwise the movie is appended.
    // Either way the media stays as it was and Revert gives the file back.
    void timecodeTrackPerAngle_data()
    {
        QTest::addColumn<QStringList>("rates");
        QTest::addColumn<QStringList>("starts");
        QTest::addColumn<QStringList>("reels");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QString>("reel");
        QTest::addColumn<bool>("inPlace");
        QTest::addColumn<QString>("said");
        // At 29.97 drop-frame, the label 10:00:00:00 is written with its ';'.
        QTest::newRow("25 and 29.97 drop-frame")
            << QStringList{"25", "30000/1001"} << QStringList{"01:00:00:00", "02:00:00;10"} << QStringList{"", ""}
            << QStringList{"-tc", "10:00:00:00"} << QStringList{"10:00:00:00", "10:00:00;00"} << "" << true
            << "tmcd track 4 (ID 4) counts 30 frames a second drop-frame: 10:00:00:00 written there as 10:00:00;00";
        // A ';' label on a 25 fps track is written with ':', and the tool says so.
        QTest::newRow("29.97 drop-frame label on a 25 fps angle")
            << QStringList{"30000/1001", "25"} << QStringList{"00:59:00;02", "01:00:00:00"} << QStringList{"A001", "B001"}
            << QStringList{"-tc", "10:00:00;00", "-reel", "C002"} << QStringList{"10:00:00;00", "10:00:00:00"} << "C002" << true
            << "tmcd track 4 (ID 4) counts 25 frames a second non-drop-frame: 10:00:00;00 written there as 10:00:00:00";
        // The same instant at the other rate: frame 23 of 24 is 23 / 24 × 50 ≈ 47.9, written as
        // frame 47 at 50 fps.
        QTest::newRow("24 and 50: frames counted at the other rate")
            << QStringList{"24", "50"} << QStringList{"01:00:00:00", "01:00:00:00"} << QStringList{"A001", "B001"}
            << QStringList{"-tc", "10:00:00:23", "-reel", "C002"} << QStringList{"10:00:00:23", "10:00:00:47"} << "C002" << true
            << "10:00:00:23 written there as 10:00:00:47";
        // Drop-frame has no frames 00 and 01 at the start of minute 01, so the label moves to ;02.
        QTest::newRow("a label drop-frame skips moves to the minute's first frame")
            << QStringList{"25", "30000/1001"} << QStringList{"01:00:00:00", "01:00:00;00"} << QStringList{"", ""}
            << QStringList{"-tc", "10:01:00:01"} << QStringList{"10:01:00:01", "10:01:00;02"} << "" << true
            << "10:01:00:01 written there as 10:01:00;02";
        // LONGER7 is longer than the reels A1 and B1, so it cannot overwrite them, and the movie
        // is appended.
        QTest::newRow("a longer reel: the movie is appended")
            << QStringList{"25", "50"} << QStringList{"01:00:00:00", "02:00:00:00"} << QStringList{"A1", "B1"}
            << QStringList{"-tc", "10:00:00:00", "-reel", "LONGER7"} << QStringList{"10:00:00:00", "10:00:00:00"} << "LONGER7" << false
            << "";
        QTest::newRow("reels without a slot: the movie is appended")
            << QStringList{"24", "25"} << QStringList{"01:00:00:00", "02:00:00:00"} << QStringList{"", ""}
            << QStringList{"-tc", "11:00:00:00", "-reel", "R1"} << QStringList{"11:00:00:00", "11:00:00:00"} << "R1" << false
            << "";
        QTest::newRow("reel only keeps each start")
            << QStringList{"25", "30000/1001"} << QStringList{"01:00:00:00", "02:00:00;10"} << QStringList{"A001", "B001"}
            << QStringList{"-reel", "C002"} << QStringList{"01:00:00:00", "02:00:00;10"} << "C002" << true << "";
    }
    void timecodeTrackPerAngle()
    {
        QFETCH(QStringList, rates);
        QFETCH(QStringList, starts);
        QFETCH(QStringList, reels);
        QFETCH(QStringList, args);
        QFETCH(QStringList, expected);
        QFETCH(QString, reel);
        QFETCH(bool, inPlace);
        QFETCH(QString, said);
        QVector<AngleOptions> angles;
        // One angle per list entry, each with its rate, start and reel.
        for (int i = 0; i < rates.size(); ++i)
            angles.push_back({rates[i], starts[i], reels[i]});
        const QString path = makeAngleMovie(m_dir.path(), QStringLiteral("angles"), angles);
        // A journal left by an earlier row would be taken for an interrupted change.
        QFile::remove(journalPathFor(path));

        // ffprobe's, MediaInfo's and exiftool's readings of the timecode tracks, in track order.
        auto probed = [&](const QString &what) {
            QStringList out;
            for (const Stream &st : streams(path))
                if (st.tag == QLatin1String("tmcd"))
                    out << (what == QLatin1String("timecode") ? st.timecode : st.reel);
            return out;
        };
        auto mediainfo = [&] {
            QStringList out;
            // Only Other tracks that hold a first-frame timecode count. Output that is not JSON
            // gives an empty list.
            const Json j = Json::parse(runTool("mediainfo", {"--Output=JSON", path}).out.toStdString(), nullptr, false);
            if (j.is_object())
                for (const Json &t : j["media"]["track"])
                    if (t.value("@type", "") == "Other" && t.contains("TimeCode_FirstFrame"))
                        out << QString::fromStdString(t["TimeCode_FirstFrame"].get<std::string>());
            return out;
        };
        auto mediaMd5 = [&] {
            // Hashes every stream except the data streams, which hold the timecode tracks, copying
            // without decoding.
            return runTool("ffmpeg", {"-v", "error", "-i", path, "-map", "0", "-map", "-0:d", "-c", "copy", "-f", "framemd5", "-"}).out;
        };
        QCOMPARE(probed("timecode"), starts);
        QCOMPARE(mediainfo(), starts);
        const QByteArray before = readAll(path);
        const QByteArray media = mediaMd5();
        // Enough frames that the hash compares real media.
        QVERIFY(media.count('\n') > 10);

        const ToolResult r = runTool(programPath(), QStringList{path} + args);
        QVERIFY2(r.exitCode == 0, r.err.constData());
        const QStringList lines = QString::fromUtf8(r.out).split('\n', Qt::SkipEmptyParts);
        QVERIFY2(lines.value(0).startsWith("ok: " + path), r.out.constData());
        // The report names each track's new start.
        QCOMPARE(lines.mid(1), (QStringList{path + "\ttmcd track 3 (ID 3):\t" + expected[0], path + "\ttmcd track 4 (ID 4):\t" + expected[1]}));
        if (said.isEmpty())
            QVERIFY2(!r.err.contains("written there as"), r.err.constData());
        else
            QVERIFY2(r.err.contains(said.toUtf8()) && r.err.count("written there as") == 1, r.err.constData());

        QCOMPARE(probed("timecode"), expected);
        QCOMPARE(mediainfo(), expected);
        if (!reel.isEmpty()) {
            QCOMPARE(probed("reel"), (QStringList{reel, reel}));
            const ToolResult e = runTool("exiftool", {"-a", "-s3", "-OtherName", path});
            QCOMPARE(QString::fromUtf8(e.out).split('\n', Qt::SkipEmptyParts), (QStringList{reel, reel}));
        }
        QCOMPARE(mediaMd5(), media);
        const QByteArray after = readAll(path);
        if (inPlace) {
            QCOMPARE(after.size(), before.size());
            int differ = 0;
            for (int i = 0; i < after.size(); ++i)
                differ += after[i] != before[i];
            // Only a handful of bytes, at most 20, may differ, and the media hash already shows
            // none of them is media.
            QVERIFY2(differ <= 2 * (4 + 4) + 4, qPrintable(QString::number(differ)));
        } else {
            QVERIFY(after.size() > before.size());
        }

        // --json lists each place as it reads back.
        const ToolResult j = runTool(programPath(), {path, "--json"});
        const Json doc = Json::parse(j.out.toStdString(), nullptr, false);
        QVERIFY(doc.is_object());
        QStringList places;
        // Only places that hold a start, as "where=value".
        for (const Json &p : doc["clips"][0]["places"])
            if (p["holds"] == "start")
                places << QString::fromStdString(p["where"].get<std::string>() + "=" + p.value("value", std::string()));
        QCOMPARE(places, (QStringList{"tmcd track 3 (ID 3)=" + expected[0], "tmcd track 4 (ID 4)=" + expected[1]}));

        const ToolResult rev = runTool(programPath(), {"--revert", path});
        QVERIFY2(rev.exitCode == 0, rev.err.constData());
        // --revert gives back the exact bytes, whether the change was made in place or appended.
        QVERIFY(readAll(path) == before);
    }

    // A movie whose timecode track and reel name take the new values in their
    // own bytes is changed there: the file keeps its length, a few bytes
    // differ, every reader reads the new start and reel, the media is as it
    // was, and Revert gives the file back. What does not fit is appended.
    void inPlace_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("timecode"); // as ffprobe and MediaInfo read it after
        QTest::addColumn<QString>("reel");
        QTest::addColumn<bool>("inPlace");
        // B002 has A001's length, so both the start and the reel fit where they are.
        QTest::newRow("start and reel of the same length") << m_baseReel << QStringList{"-tc", "10:00:00:00", "-reel", "B002"} << "10:00:00:00" << "B002" << true;
        // 23:59:59:24, the last frame of the day at 25 fps, fits the sample.
        QTest::newRow("start alone") << m_baseReel << QStringList{"-tc", "23:59:59:24"} << "23:59:59:24" << "A001" << true;
        QTest::newRow("reel alone") << m_baseReel << QStringList{"-reel", "Z999"} << "01:00:00:00" << "Z999" << true;
        QTest::newRow("29.97 drop-frame") << m_baseReel2997 << QStringList{"-tc", "09:59:59;29", "-reel", "B002"} << "09:59:59;29" << "B002" << true;
        // One character longer than the stored reel, so the movie is appended.
        QTest::newRow("a longer reel") << m_baseReel << QStringList{"-tc", "10:00:00:00", "-reel", "B0020"} << "10:00:00:00" << "B0020" << false;
        // The base has no reel to overwrite.
        QTest::newRow("a reel where the track has none") << m_base25 << QStringList{"-tc", "10:00:00:00", "-reel", "B002"} << "10:00:00:00" << "B002" << false;
        // A new rate changes more than the sample, so the movie is appended.
        QTest::newRow("another rate") << m_baseReel << QStringList{"-tc", "10:00:00:00", "-fps", "50"} << "10:00:00:00" << "A001" << false;
    }
    void inPlace()
    {
        QFETCH(QString, base);
        QFETCH(QStringList, args);
        QFETCH(QString, timecode);
        QFETCH(QString, reel);
        QFETCH(bool, inPlace);
        const QString path = fresh(base, QStringLiteral("inplace.mov"));
        const QByteArray before = readAll(path);
        auto mediaMd5 = [&] {
            return runTool("ffmpeg", {"-v", "error", "-i", path, "-map", "0", "-map", "-0:d", "-c", "copy", "-f", "framemd5", "-"}).out;
        };
        const QByteArray media = mediaMd5();
        QVERIFY(media.count('\n') > 30);

        const ToolResult r = runTool(programPath(), QStringList{path} + args);
        QVERIFY2(r.exitCode == 0, r.err.constData());
        const QByteArray after = readAll(path);
        if (inPlace) {
            QCOMPARE(after.size(), before.size());
            int differ = 0;
            for (int i = 0; i < after.size(); ++i)
                differ += after[i] != before[i];
            // A frame number and a reel of four bytes each: between 1 and 8 bytes differ.
            QVERIFY2(differ > 0 && differ <= 8, qPrintable(QString::number(differ)));
        } else {
            QVERIFY(after.size() > before.size());
        }
        QCOMPARE(timecodeStream(path).timecode, timecode);
        QCOMPARE(timecodeStream(path).reel, reel);
        QCOMPARE(mediainfoTimecode(path), timecode);
        const ToolResult e = runTool("exiftool", {"-a", "-s3", "-OtherName", path});
        // exiftool lists the reel as OtherName.
        QCOMPARE(QString::fromUtf8(e.out).trimmed(), reel);
        QCOMPARE(mediaMd5(), media);
        QVERIFY(!QFile::exists(journalPathFor(path)));

        const ToolResult rev = runTool(programPath(), {"--revert", path});
        QVERIFY2(rev.exitCode == 0, rev.err.constData());
        QVERIFY(readAll(path) == before);
    }

    void commandLine()
    {
        const QString path = fresh(m_base25, QStringLiteral("cli.mov"));
        const QByteArray videoMd5 = frameMd5(path, "v"), soundMd5 = frameMd5(path, "a");
        ToolResult r = runTool(programPath(), {path, "-tc", "10:00:00:00", "-reel", "B002"});
        // The report after a change: "ok:", then tab-separated fields.
        QCOMPARE(QString::fromUtf8(r.out), "ok: " + path + "\ttc:\t10:00:00:00\treelname:\tB002\n");
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(timecodeStream(path).timecode, QStringLiteral("10:00:00:00"));
        QCOMPARE(timecodeStream(path).reel, QStringLiteral("B002"));
        QCOMPARE(frameMd5(path, "v"), videoMd5);
        QCOMPARE(frameMd5(path, "a"), soundMd5);
        // A run without options reads the new values back.
        r = runTool(programPath(), {path});
        QVERIFY2(r.out.contains("tc:\t10:00:00:00") && r.out.contains("reelname:\tB002"), r.out.constData());

        // A failed change says why, and leaves the file alone: a malformed
        // value before anything is read, a label the rate has not while changing.
        const QByteArray before = readAll(path);
        r = runTool(programPath(), {path, "-tc", "1:2"});
        // Exit 2 for a value rejected while reading the arguments, before the file is opened; exit
        // 1 for a change refused while changing.
        QCOMPARE(r.exitCode, 2);
        QCOMPARE(QString::fromUtf8(r.err), QStringLiteral("kestrana64: -tc: \"1:2\" is no timecode (HH:MM:SS:FF)\n"));
        // Frame 25 does not exist at 25 fps.
        r = runTool(programPath(), {path, "-tc", "10:00:00:25"});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.startsWith("error, could not change: " + path.toUtf8() + ": ") && r.err.contains("10:00:00:25"), r.err.constData());
        QCOMPARE(readAll(path), before);

        // A change skipped after the custom-aspect warning is not reported as done.
        Prefs saved;
        // The preferences the program loads are changed on disk and set back to "Same" right after
        // the run, so later tests do not inherit them.
        saved.loadprefs();
        saved.setStr("aspect", "Custom");
        saved.setStr("customaspect", "185:");
        saved.saveprefs();
        r = runTool(programPath(), {path, "-tc", "11:00:00:00"});
        saved.setStr("aspect", "Same");
        saved.saveprefs();
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains("custom aspect must be formatted correctly") && r.err.contains("error, could not change: " + path.toUtf8()), r.err.constData());
        QCOMPARE(readAll(path), before);
    }

    void damaged_data()
    {
        // What is done to a fresh faststart movie (ftyp, moov, wide, mdat) or
        // to the usual layout, and the refusal expected ("" when the change
        // must go through).
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("reason");
        // A size-0 wide runs to the end of the file, over the media that the chunk offsets point
        // into, so the change is refused.
        QTest::newRow("wide of size 0 before the media") << "wide0" << "holds media that the tracks point to";
        // Its media then reads as atoms that lead nowhere: the result would not read back.
        QTest::newRow("media atom cut short") << "mdat8" << "nothing was written";
        // A size-0 mdat runs to the end of the file. The change goes through and gives it its real
        // size.
        QTest::newRow("media atom of size 0 to the end") << "mdat0" << "";
        QTest::newRow("fragmented") << "fragmented" << "fragmented movie: not supported";
        // A chunk offset 100000 bytes past the end of the file.
        QTest::newRow("chunk past the end") << "chunk" << "lies outside the media of the file";
    }
    void damaged()
    {
        QFETCH(QString, damage);
        QFETCH(QString, reason);
        const QString path = m_dir.filePath("damaged-" + damage + ".mov");
        QStringList args{"-v", "error", "-y", "-f", "lavfi", "-i", "testsrc=size=64x36:rate=25", "-f", "lavfi", "-i", "sine=r=48000",
                         "-t", "0.5", "-map", "0:v", "-map", "1:a", "-c:v", "mpeg4", "-c:a", "pcm_s16le", "-timecode", "01:00:00:00",
                         "-movflags", damage == "fragmented" ? "frag_keyframe+empty_moov" : "faststart", path};
        QVERIFY(runTool("ffmpeg", args).ok());
        QByteArray b = readAll(path);
        const QVector<TopAtom> top = topLevelAtoms(path);
        // The first top-level atom of the type, or a default TopAtom when there is none.
        auto atomOf = [&](const QByteArray &type) {
            for (const TopAtom &a : top)
                if (a.type == type)
                    return a;
            return TopAtom{};
        };
        if (damage == "wide0")
            putBytes(b, atomOf("wide").position, encodeU32(0, Endian::Big));
        else if (damage == "mdat8")
            putBytes(b, atomOf("mdat").position, encodeU32(8, Endian::Big));
        else if (damage == "mdat0")
            putBytes(b, atomOf("mdat").position, encodeU32(0, Endian::Big));
        else if (damage == "chunk") {
            const Parsed p = parse(path);
            const Atom &stco = *p.p.atomdict.find("moov")->child(p.t.trackdict.tracksWith("vide").first())->find("mdia/minf/stbl/stco");
            // stco+16 is the first chunk offset.
            putBytes(b, stco.position + 16, encodeU32(uint32_t(b.size() + 100000), Endian::Big));
        }
        writeAll(path, b);
        // Hashed after the damage, and only in the row that must go through.
        const QByteArray videoMd5 = damage == "mdat0" ? frameMd5(path, "v") : QByteArray();
        auto u = ui();
        if (reason.isEmpty()) {
            change(path, "05:00:00:00", "R5", "25", *u);
            QCOMPARE(timecodeStream(path).timecode, QStringLiteral("05:00:00:00"));
            QCOMPARE(frameMd5(path, "v"), videoMd5);
            // The media atom now states its real size, so what follows it is outside it.
            QCOMPARE(qint64(u32At(path, atomOf("mdat").position)), qint64(b.size()) - atomOf("mdat").position);
            QCOMPARE(topLevelAtoms(path).last().type, QByteArray("moov"));
            return;
        }
        try {
            change(path, "05:00:00:00", "R5", "25", *u);
            QFAIL("the change should have been refused");
        } catch (const Error &e) {
            QVERIFY2(e.message().contains(path) && e.message().contains(reason), qPrintable(e.message()));
        }
        QCOMPARE(readAll(path), b);
        QVERIFY(!QFile::exists(journalPathFor(path)));
    }

    void otherTracksKeepTheirFlags()
    {
        // Subtitles and chapters are neither video nor sound: the track choices
        // do not touch them, under either choice.
        const QString srt = m_dir.filePath("subs.srt");
        writeAll(srt, "1\n00:00:00,000 --> 00:00:00,800\nhello\n");
        const QString chapters = m_dir.filePath("chapters.txt");
        writeAll(chapters, ";FFMETADATA1\n[CHAPTER]\nTIMEBASE=1/1000\nSTART=0\nEND=500\ntitle=one\n");
        const QString base = m_dir.filePath("captions.mov");
        QVERIFY(runTool("ffmpeg", {"-v", "error", "-y", "-f", "lavfi", "-i", "testsrc=size=64x36:rate=25", "-f", "lavfi", "-i",
                                   "sine=r=48000", "-i", srt, "-i", chapters, "-t", "1", "-map", "0:v", "-map", "1:a", "-map", "2:s",
                                   "-map_metadata", "3", "-c:v", "mpeg4", "-c:a", "pcm_s16le", "-c:s", "mov_text", "-timecode",
                                   "01:00:00:00", base})
                    .ok());
        auto flagsOf = [](const QString &path) {
            QMap<QString, int> out; // handler (numbered in order) -> enable byte
            const Parsed p = parse(path);
            const Atom &moov = *p.p.atomdict.find("moov");
            for (const TrackDict::Entry &e : p.t.trackdict) {
                QString key = e.handler;
                // Repeated handlers get a '+' so each track has its own key, in track order.
                while (out.contains(key))
                    key += '+';
                out[key] = u8At(path, moov.child(e.track)->child("tkhd")->position + 11);
            }
            return out;
        };
        const QMap<QString, int> before = flagsOf(base);
        QVERIFY2(before.contains("text") || before.contains("sbtl"), qPrintable(QStringList(before.keys()).join(' ')));
        for (const QString choice : {"Flag as selected", "Remove deselected"}) {
            const QString path = fresh(base, "captions-changed.mov");
            auto u = ui();
            u->prefs().setStr("flagtracks", choice);
            Json pl = Json::array();
            for (int i = 0; i < 17; ++i)
                pl.push_back(i != 1); // the sound track off
            u->prefs().set("patchlist", pl);
            change(path, "02:00:00:00", "", "25", *u);
            const QMap<QString, int> after = flagsOf(path);
            for (auto it = before.begin(); it != before.end(); ++it) {
                // The track choices act on video, sound and timecode; every other track must keep
                // its key and flag byte.
                if (it.key() == "vide" || it.key() == "soun" || it.key() == "tmcd")
                    continue;
                QVERIFY2(after.contains(it.key()), qPrintable(choice + ": lost " + it.key()));
                QCOMPARE(after.value(it.key()), it.value());
            }
            // The deselected sound is kept only under "Flag as selected".
            QCOMPARE(after.contains("soun"), choice.startsWith("Flag"));
            int subtitles = 0;
            for (const Stream &st : streams(path))
                subtitles += st.type == "subtitle";
            // One subtitle stream either way.
            QCOMPARE(subtitles, 1);
        }
    }

    void colourInNclx()
    {
        // Every ffmpeg .mp4 carries nclx: its codes are patched, its range flag kept.
        MovieOptions o;
        o.name = QStringLiteral("nclxbase");
        o.container = QStringLiteral("mp4");
        o.codec = QStringLiteral("mpeg4");
        o.colour = true;
        const QString base = makeMovie(m_dir.path(), o);
        const QString path = fresh(base, QStringLiteral("nclx.mp4"));
        const QByteArray before = readAll(path);
        // The position of the colr atom's size field, 4 bytes before its type.
        const int colr = before.indexOf("colrnclx") - 4;
        QVERIFY(colr > 0);
        auto u = ui();
        u->prefs().setStr("colourprimaries", "9 ITU-R BT.2020");
        u->prefs().setStr("transferfunction", "16 SMPTE ST 2084 (PQ)");
        u->prefs().setStr("colourmatrix", "9 BT2020 Non-constant Luminance");
        change(path, "01:00:00:00", "", "25", *u);
        const Stream v = streams(path).first();
        QCOMPARE(v.primaries, QStringLiteral("bt2020"));
        QCOMPARE(v.transfer, QStringLiteral("smpte2084"));
        QCOMPARE(v.matrix, QStringLiteral("bt2020nc"));
        const QByteArray after = readAll(path);
        const int newColr = after.lastIndexOf("colrnclx") - 4;
        // The patched colr is in the appended movie, after the old one.
        QVERIFY(newColr > colr);
        // Byte 18 of a colr nclx atom is the full-range flag, after the 2-byte primaries, transfer
        // and matrix codes.
        QCOMPARE(after.mid(newColr + 18, 1), before.mid(colr + 18, 1));
    }

    void reelAndMovieTimecode()
    {
        // A clip without a reel name gets none (not "NA"); a movie-level
        // timecode item, a second copy of the start, gets the new label.
        const QString base = m_dir.filePath("tagged.mov");
        // use_metadata_tags writes the timecode as a movie-level item beside the timecode track.
        QVERIFY(runTool("ffmpeg", {"-v", "error", "-y", "-f", "lavfi", "-i", "testsrc=size=64x36:rate=25", "-t", "0.4", "-c:v", "mpeg4",
                                   "-timecode", "01:00:00:00", "-movflags", "use_metadata_tags", "-metadata", "timecode=01:00:00:00", base})
                    .ok());
        const QString path = fresh(base, QStringLiteral("tagged-changed.mov"));
        auto u = ui();
        TestClip c(*u, path, "07:00:00:00", "NA", "25");
        // The record shows NA for a missing reel, yet none is written.
        QCOMPARE(shownReel(c.info), QStringLiteral("NA"));
        changeQtTc(c, readJobSettings(u->prefs()), *u);
        QString formatTc;
        const QVector<Stream> st = streams(path, &formatTc);
        QCOMPARE(formatTc, QStringLiteral("07:00:00:00"));
        QCOMPARE(timecodeStream(path).timecode, QStringLiteral("07:00:00:00"));
        QCOMPARE(timecodeStream(path).reel, QString());
        // The new movie must hold no reel entry spelling NA.
        QVERIFY(!readAll(path).mid(topLevelAtoms(path).last().position).contains(QByteArray("name\0\x02\0\0NA", 11)));
        // A reel that is asked for is written.
        TestClip d(*u, path, "08:00:00:00", "R8", "25");
        changeQtTc(d, readJobSettings(u->prefs()), *u);
        QCOMPARE(timecodeStream(path).reel, QStringLiteral("R8"));
    }

    void soundOnlyMovie()
    {
        // With a rate, a movie without video takes a timecode track too.
        const QString path = m_dir.filePath("sound.mov");
        QVERIFY(runTool("ffmpeg", {"-v", "error", "-y", "-f", "lavfi", "-i", "sine=r=48000", "-t", "1", "-c:a", "pcm_s16le", path}).ok());
        const QByteArray soundMd5 = frameMd5(path, "a");
        auto u = ui();
        change(path, "09:00:00:00", "S9", "25", *u);
        QCOMPARE(timecodeStream(path).timecode, QStringLiteral("09:00:00:00"));
        QCOMPARE(timecodeStream(path).reel, QStringLiteral("S9"));
        QCOMPARE(frameMd5(path, "a"), soundMd5);
        // Without one it says what is missing.
        try {
            // "-1" leaves no rate, and the error names the frame rate.
            change(path, "09:00:00:00", "", "-1", *u);
            QFAIL("a change without a rate went through");
        } catch (const Error &e) {
            QVERIFY2(e.message().contains("frame rate"), qPrintable(e.message()));
        }
    }

    void loadsNeverUndoAChange()
    {
        // One process changes the file again and again while others load it,
        // by its path and through a link: no load may take the running
        // change's journal for a crashed one.
        const QString path = fresh(m_base25, QStringLiteral("busy.mov"));
        const QString link = m_dir.filePath("busy-link.mov");
        QFile::remove(link);
        QVERIFY(QFile::link(path, link));
        const QStringList labels{"10:00:00:00", "11:00:00:00", "12:00:00:00", "13:00:00:00", "14:00:00:00"};
        for (const QString &label : labels) {
            QProcess changer;
            // The changer runs in its own process while ten readers start.
            changer.start(programPath(), {path, "-tc", label});
            QVERIFY(changer.waitForStarted());
            std::vector<std::unique_ptr<QProcess>> readers;
            for (int i = 0; i < 10; ++i) {
                readers.push_back(std::make_unique<QProcess>());
                // Odd readers open the link and even ones the path, so a journal must be
                // recognised whatever name reaches it.
                readers.back()->start(programPath(), {i % 2 ? link : path});
            }
            QVERIFY(changer.waitForFinished(120000));
            const QString said = QString::fromUtf8(changer.readAllStandardError());
            for (auto &r : readers) {
                QVERIFY(r->waitForFinished(120000));
                const QString out = QString::fromUtf8(r->readAllStandardError() + r->readAllStandardOutput());
                // A reader that took the running change's journal for a crash would report a
                // restore.
                QVERIFY2(!out.contains("restored"), qPrintable(out));
            }
            // Each change still succeeds and its label reads back, with no journal left.
            QVERIFY2(QString::fromUtf8(changer.readAllStandardOutput()).startsWith("ok: "), qPrintable(said));
            QCOMPARE(timecodeStream(path).timecode, label);
            QVERIFY(!QFile::exists(journalPathFor(path)));
        }
    }

    void commandLineEdges()
    {
        // A file whose name looks like an option follows "--"; a value that
        // starts with "-" is taken as the value.
        const QString old = QDir::currentPath();
        QVERIFY(QDir::setCurrent(m_dir.path()));
        const QString path = fresh(m_base25, QStringLiteral("-reel.mov"));
        // Options come first, "-B" is taken as the reel value, and "--" ends the options so
        // "-reel.mov" is the file.
        ToolResult r = runTool(programPath(), {"-tc", "10:00:00:00", "-reel", "-B", "--", "-reel.mov"});
        QDir::setCurrent(old);
        QCOMPARE(r.exitCode, 0);
        // The report prints the absolute path.
        QCOMPARE(QString::fromUtf8(r.out), "ok: " + QFileInfo(path).absoluteFilePath() + "\ttc:\t10:00:00:00\treelname:\t-B\n");
        QCOMPARE(timecodeStream(path).timecode, QStringLiteral("10:00:00:00"));
        QCOMPARE(timecodeStream(path).reel, QStringLiteral("-B"));

        // Labels that do not exist at the rate are refused, naming them.
        const QByteArray before = readAll(path);
        for (const QString &bad : {"24:00:00:00", "10:00:00:30", "99:00:00:00"}) {
            r = runTool(programPath(), {path, "-tc", bad});
            // A bad label may be refused by the argument check (exit 2) or by the change (exit 1).
            // Either way the message names it, and the file stays unchanged.
            QVERIFY2(r.exitCode == 1 || r.exitCode == 2, r.err.constData());
            QVERIFY2((r.err.startsWith("error, could not change: ") || r.err.startsWith("kestrana64: -tc: ")) && r.err.contains(bad.toUtf8()),
                     r.err.constData());
        }
        QCOMPARE(readAll(path), before);

        // A change needs no ffmpeg: only ffprobe is on the path.
        const QString bin = m_dir.filePath("onlyffprobe");
        QDir().mkpath(bin);
        // A directory holding only a link to ffprobe becomes the whole PATH.
        QFile::link(QStandardPaths::findExecutable("ffprobe"), bin + "/ffprobe");
        Prefs saved;
        saved.loadprefs();
        // The FFmpeg preference points nowhere during the run and is set back after it.
        saved.setStr("FFmpeg", "/nonexistent/ffmpeg");
        saved.saveprefs();
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("PATH", bin);
        p.setProcessEnvironment(env);
        p.start(programPath(), {path, "-tc", "20:00:00:00"});
        QVERIFY(p.waitForFinished(120000));
        saved.setStr("FFmpeg", "ffmpeg");
        saved.saveprefs();
        // The change succeeds with ffprobe alone.
        QVERIFY2(p.readAllStandardOutput().startsWith("ok: "), p.readAllStandardError().constData());
        QCOMPARE(timecodeStream(path).timecode, QStringLiteral("20:00:00:00"));
    }

    void otherKinds_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");
        // The error must name the kind the extension chose, and the file is never touched.
        QTest::newRow("dng") << "F_000001.dng" << "DNG";
        QTest::newRow("ari") << "A_0001.ari" << "ARRI";
        QTest::newRow("mxf") << "clip.mxf" << "MXF";
        QTest::newRow("wav") << "sound.wav" << "WAV";
    }
    void otherKinds()
    {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        const QString path = m_dir.filePath(name);
        writeAll(path, "not media");
        auto u = ui();
        TestClip c(*u, path, "10:00:00:00", "", "25");
        try {
            changeQtTc(c, readJobSettings(u->prefs()), *u);
            QFAIL("expected an error");
        } catch (const Error &e) {
            QVERIFY2(e.message().contains(path) && e.message().contains(kind), qPrintable(e.message()));
        }
        QCOMPARE(readAll(path), QByteArray("not media"));
    }
};

QTEST_GUILESS_MAIN(TestQtChange)
#include "test_qtchange.moc"
