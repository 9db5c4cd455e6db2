// The MXF timecode reader and writer against files made by ffmpeg and by the
// test's own KLV writer (layouts ffmpeg does not make: footer copies of the
// metadata, run-in, long BER lengths, dynamic local tags, dark metadata).
#include "clips/places.h"
#include "formats/mxf/mxfreader.h"
#include "formats/mxf/mxftimecode.h"
#include "io/safewrite.h"
#include "mxfbuilder.h"
#include "testsupport.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace k64;
using namespace k64::test;

using Offsets = QList<qint64>;
// Registering these types lets them travel in QVariant; MxfLayout is a column type in several of
// the data tables below.
Q_DECLARE_METATYPE(Offsets)
Q_DECLARE_METATYPE(k64::test::MxfLayout)

namespace {

// Turns the reader's int64_t positions into a qint64 list, so QCOMPARE compares lists of one
// element type and prints them on failure.
Offsets offsets(const QVector<int64_t> &v)
{
    Offsets out;
    for (int64_t x : v)
        out << qint64(x);
    return out;
}

// The same conversion for vectors that already hold qint64.
Offsets offsets(const QVector<qint64> &v) { return Offsets(v.begin(), v.end()); }

// Reads the 8 bytes at pos as one big-endian unsigned value, the byte order MXF uses for Start
// Timecode and partition offsets. For example, 00 00 00 00 00 01 5F 90 gives 90000. There is no
// bounds check, so pos + 8 must lie within b.
quint64 u64At(const QByteArray &b, qint64 pos)
{
    quint64 v = 0;
    for (int i = 0; i < 8; ++i)
        v = (v << 8) | quint8(b[int(pos) + i]);
    return v;
}

// Offsets at which two equally long files differ.
Offsets differences(const QByteArray &a, const QByteArray &b)
{
    Offsets out;
    // Walks a's length only, so b must be at least as long as a.
    for (int i = 0; i < a.size(); ++i)
        if (a[i] != b[i])
            out << i;
    return out;
}

// Every byte of the listed 8-byte starts and 1-byte flags.
Offsets covered(const QVector<int64_t> &starts, const QVector<int64_t> &drops)
{
    // The set merges bytes that two ranges share; sorting afterwards gives a stable order to
    // compare against.
    QSet<qint64> s;
    for (int64_t p : starts)
        for (int i = 0; i < 8; ++i)
            s.insert(p + i);
    for (int64_t p : drops)
        s.insert(p);
    Offsets out = s.values();
    std::sort(out.begin(), out.end());
    return out;
}

// nw=1 and nk=1 make ffprobe print only the tag's value, with no section wrapper or key. Trimming
// drops the newline, and a file without the tag gives an empty string.
QString ffprobeTimecode(const QString &path)
{
    const ToolResult r = runTool(QStringLiteral("ffprobe"), {"-v", "error", "-show_entries", "format_tags=timecode",
                                                              "-of", "default=nw=1:nk=1", path});
    return QString::fromUtf8(r.out).trimmed();
}

// The package timecodes MediaInfo lists ("Material Package", "Source Package").
QStringList mediainfoPackageTimecodes(const QString &path)
{
    // Each Other stream prints one line of first-frame timecode and settings. Only lines naming a
    // package are kept, so any other timecode track is dropped.
    const ToolResult r = runTool(QStringLiteral("mediainfo"),
                                 {QStringLiteral("--Inform=Other;%TimeCode_FirstFrame%|%TimeCode_Settings%\\n"), path});
    QStringList out;
    for (const QString &line : QString::fromUtf8(r.out).split('\n'))
        if (line.contains(QLatin1String("Package")))
            out << line;
    return out;
}

} // namespace

// The ffmpeg fixtures are made once in initTestCase and shared by every test. Tests that change a
// fixture work on a copy, so later rows still find it as it was made.
class TestMxf : public QObject {
    Q_OBJECT

private:
    // All fixtures and test files live here. With its default auto-remove, QTemporaryDir deletes
    // the directory when the test object is destroyed.
    QTemporaryDir m_dir;
    QString m_op1a, m_dropframe, m_piped, m_footerCopy, m_dfFooterCopy;

    // Any name it does not know, such as "footer", yields the single-timecode footer-copy fixture.
    QString fixture(const QString &which) const
    {
        return which == "op1a" ? m_op1a : which == "df" ? m_dropframe : which == "piped" ? m_piped
             : which == "dffooter" ? m_dfFooterCopy : m_footerCopy;
    }

    // ffmpeg's OP1a file made to repeat its header metadata in the footer, as
    // closed camera files do: the footer partition pack takes the header's
    // metadata byte count and the metadata follows its alignment fill, so the
    // copy lies exactly the footer offset behind the original. ffprobe reads
    // the footer's copy last, so a stale copy shows in its report.
    QByteArray withFooterCopy(const QByteArray &file)
    {
        // Both partition packs of ffmpeg have a 4-byte BER length (20-byte KLV header).
        const qint64 footer = qint64(u64At(file, 20 + 24));
        // Inside the pack's value, the FooterPartition field sits at byte 24 and HeaderByteCount
        // at byte 32. Before them come the two version numbers, the KAG size, and this and the
        // previous partition's offsets.
        const qint64 headerBytes = qint64(u64At(file, 20 + 32));
        const QByteArray primerKey = mxfUl({0x06, 0x0E, 0x2B, 0x34, 0x02, 0x05, 0x01, 0x01, 0x0D, 0x01, 0x02, 0x01, 0x01, 0x05, 0x01, 0x00});
        // The header metadata begins with the primer pack, so its first occurrence marks where the
        // metadata starts, measured from the start of the file.
        const int primer = file.indexOf(primerKey);
        // qFatal aborts the whole test run rather than failing one test.
        if (footer <= 0 || primer < 0)
            qFatal("unexpected ffmpeg layout");
        QByteArray out = file;
        // The footer pack's HeaderByteCount is overwritten in place, as an 8-byte big-endian
        // value, so a reader expects the metadata that follows it.
        out.replace(int(footer) + 20 + 32, 8, be(quint64(headerBytes), 8));
        // Inserting at footer + primer keeps the header's spacing between partition pack and
        // metadata. Every header position p therefore has its copy at p + footer. The insertion
        // lies after the footer pack's start, so the footer offset recorded in the header stays
        // valid.
        out.insert(int(footer) + primer, file.mid(primer, int(headerBytes)));
        return out;
    }

    // Returns the path so a row can pass it straight to the reader.
    QString place(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(name);
        writeAll(path, bytes);
        return path;
    }
    // Removes the target first because QFile::copy does not overwrite an existing file. A failed
    // copy stops the run.
    QString copyOf(const QString &source, const QString &name)
    {
        const QString path = m_dir.filePath(name);
        QFile::remove(path);
        if (!QFile::copy(source, path))
            qFatal("cannot copy fixture");
        return path;
    }
    // Makes 0.4 s of a 64x48 test pattern with a sine tone as MPEG-2 video and PCM audio in MXF.
    // The timecode is given as text in ffmpeg's form, with ';' before the frames for drop-frame.
    QString ffmpegMxf(const QString &name, const QString &rate, const QString &timecode, bool toPipe)
    {
        const QString path = m_dir.filePath(name);
        QStringList args{"-v", "error", "-f", "lavfi", "-i", "testsrc=size=64x48:rate=" + rate,
                         "-f", "lavfi", "-i", "sine=sample_rate=48000", "-t", "0.4",
                         "-c:v", "mpeg2video", "-c:a", "pcm_s16le", "-timecode", timecode, "-f", "mxf"};
        // Written to a pipe, ffmpeg cannot go back to name the footer in the
        // header: only the Random Index Pack then finds it.
        args << (toPipe ? QStringLiteral("pipe:1") : path);
        // -y lets a rerun overwrite the file. In pipe mode, ffmpeg's standard output is saved to
        // the path instead.
        if (!toPipe)
            args.insert(0, QStringLiteral("-y"));
        const ToolResult r = runTool(QStringLiteral("ffmpeg"), args);
        if (!r.ok())
            qFatal("ffmpeg failed: %s", r.err.constData());
        if (toPipe)
            writeAll(path, r.out);
        return path;
    }

private slots:
    // A QSKIP here skips every test of the class, so none runs against missing fixtures.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        if (!haveProgram(QStringLiteral("ffmpeg")) || !haveProgram(QStringLiteral("ffprobe")))
            QSKIP("ffmpeg and ffprobe are needed");
        // 01:00:00:00 at 25 fps is 3600 × 25 = 90000 frames, the start the read tests expect.
        m_op1a = ffmpegMxf(QStringLiteral("op1a.mxf"), QStringLiteral("25"), QStringLiteral("01:00:00:00"), false);
        m_dropframe = ffmpegMxf(QStringLiteral("df.mxf"), QStringLiteral("30000/1001"), QStringLiteral("01:00:00;00"), false);
        // 00:59:59:24 at 25 fps is 89999 frames, one before the hour.
        m_piped = ffmpegMxf(QStringLiteral("piped.mxf"), QStringLiteral("25"), QStringLiteral("00:59:59:24"), true);
        m_footerCopy = place(QStringLiteral("footercopy.mxf"), withFooterCopy(readAll(m_op1a)));
        // The copy repeats the header unchanged, so ffprobe must still report the same timecode.
        // This confirms ffprobe accepts the spliced file.
        QCOMPARE(ffprobeTimecode(m_footerCopy), QStringLiteral("01:00:00:00"));
        m_dfFooterCopy = place(QStringLiteral("dffootercopy.mxf"), withFooterCopy(readAll(m_dropframe)));
        QCOMPARE(ffprobeTimecode(m_dfFooterCopy), QStringLiteral("01:00:00;00"));
    }

    // Each row gives the fixture, its expected start in frames, the Drop Frame byte, and whether
    // the header partition pack holds a nonzero footer offset.
    void readsFfmpegFiles_data()
    {
        QTest::addColumn<QString>("which");
        QTest::addColumn<quint64>("start");
        QTest::addColumn<int>("dropflag");
        QTest::addColumn<bool>("headerNamesFooter");
        QTest::newRow("OP1a 25") << "op1a" << quint64(90000) << 0 << true;
        // 01:00:00;00 drop-frame skips 2 frame numbers in 54 of the 60 minutes: 108000 − 108 =
        // 107892.
        QTest::newRow("29.97 drop-frame") << "df" << quint64(107892) << 1 << true;
        QTest::newRow("written to a pipe") << "piped" << quint64(89999) << 0 << false;
    }
    // The reader's own report must agree with the raw bytes, and with what readMxfPositions finds.
    void readsFfmpegFiles()
    {
        QFETCH(QString, which);
        QFETCH(quint64, start);
        QFETCH(int, dropflag);
        QFETCH(bool, headerNamesFooter);
        const QString path = fixture(which);
        const QByteArray bytes = readAll(path);

        const MxfReader reader(path);
        // ffmpeg writes one Timecode Component for the material and one for the file package.
        int components = 0;
        // report() yields kind and entry pairs. Only Timecode entries carry Start, StartPos and
        // DropPos.
        for (const auto &[kind, entry] : reader.report()) {
            if (kind != MxfReader::kTimecode)
                continue;
            ++components;
            QCOMPARE(entry.value("Start").toULongLong(), start);
            // StartPos points at the 8 stored bytes of the start, and DropPos at the single Drop
            // Frame byte, which holds 0 or 1.
            QCOMPARE(u64At(bytes, entry.value("StartPos").toLongLong()), start);
            QCOMPARE(int(bytes[int(entry.value("DropPos").toLongLong())]), dropflag);
        }
        QCOMPARE(components, 2);

        // Only a 14-byte prefix of the key is matched. lastIndexOf picks the last partition pack
        // that carries it, which the reader must report as the footer.
        const QByteArray footerKey = mxfUl({0x06, 0x0E, 0x2B, 0x34, 0x02, 0x05, 0x01, 0x01, 0x0D, 0x01, 0x02, 0x01, 0x01, 0x04});
        QCOMPARE(reader.footerpos(), qint64(bytes.lastIndexOf(footerKey)));
        // 16 + 4 + 24 is the key, ffmpeg's 4-byte BER length, and then the FooterPartition field.
        // A piped file leaves that field at zero.
        QCOMPARE(u64At(bytes, 16 + 4 + 24) != 0, headerNamesFooter);

        // Without footer metadata, only the header's two components are found.
        const MxfPositions pos = readMxfPositions(path);
        QCOMPARE(pos.mxftcpos.size(), 2); // ffmpeg repeats no metadata in its footer
        QCOMPARE(pos.mxfdroppos.size(), 2);
    }

    // A default MxfLayout holds two Timecode Components and a footer with no metadata. Each row
    // changes one thing, mostly starting from the copy layout.
    void readsBuiltLayouts_data()
    {
        QTest::addColumn<MxfLayout>("layout");
        QTest::addColumn<bool>("footerCopies"); // expect the footer's starts in mxftcpos

        MxfLayout plain;
        QTest::newRow("two components, footer without metadata") << plain << false;
        MxfLayout copy;
        // Giving the footer the same starts makes the builder repeat the metadata after the footer
        // pack.
        copy.footerStarts = copy.starts;
        QTest::newRow("footer repeats the metadata") << copy << true;
        MxfLayout rip = copy;
        // The header no longer names the footer, so only the Random Index Pack leads to it.
        rip.footerInHeader = false;
        QTest::newRow("footer found through the random index pack") << rip << true;
        MxfLayout runIn = copy;
        // 1000 bytes come before the header partition, so headerpos must be 1000 and every
        // position shifts by it.
        runIn.runIn = 1000;
        QTest::newRow("run-in before the header partition") << runIn << true;
        MxfLayout ber8 = copy;
        ber8.berBytes = 8;
        QTest::newRow("8-byte BER lengths") << ber8 << true;
        MxfLayout ber1 = plain;
        ber1.berBytes = 1;
        QTest::newRow("1-byte long-form BER lengths") << ber1 << false;
        MxfLayout dynamic = copy;
        // Tags 0x8001 and 0x8002 are found only through the primer pack's mapping, not by fixed
        // values.
        dynamic.startTag = 0x8001;
        dynamic.dropTag = 0x8002;
        dynamic.durationTag = 0x1501; // the usual Start Timecode tag holds another property here
        QTest::newRow("dynamic local tags") << dynamic << true;
        MxfLayout dark = copy;
        dark.darkAndFill = true;
        QTest::newRow("dark metadata and fill among the sets") << dark << true;
        MxfLayout noRip = plain;
        // Neither the header nor a RIP names the footer, so the reader reports footer position 0
        // and finds no copies.
        noRip.footerInHeader = false;
        noRip.rip = false;
        QTest::newRow("footer that nothing names") << noRip << false;
        MxfLayout noFooter = plain;
        noFooter.footer = false;
        noFooter.rip = false;
        QTest::newRow("no footer") << noFooter << false;
        MxfLayout none;
        none.starts.clear();
        QTest::newRow("no timecode components") << none << false;
        MxfLayout three;
        // Three components with different starts; dropFlag sets each Drop Frame byte to 1.
        three.starts = {1000, 2000, 90000};
        three.footerStarts = three.starts;
        three.dropFlag = true;
        QTest::newRow("footer copies of every component, whatever its start") << three << true;
    }
    // Builds each layout and checks the partitions found, every start and flag position, and the
    // values stored at the header positions.
    void readsBuiltLayouts()
    {
        QFETCH(MxfLayout, layout);
        QFETCH(bool, footerCopies);
        const MxfFixture f = buildMxf(layout);
        const QString path = place(QStringLiteral("built.mxf"), f.bytes);

        const MxfReader reader(path);
        // A footer is reported only when it exists and the header or the RIP names it. Otherwise
        // the position is 0.
        QCOMPARE(reader.footerpos(), layout.footer && (layout.footerInHeader || layout.rip) ? f.footerpos : 0);
        QCOMPARE(reader.headerpos(), qint64(layout.runIn));

        const MxfPositions pos = readMxfPositions(path);
        Offsets expected = offsets(f.starts);
        Offsets expectedDrops = offsets(f.drops);
        if (footerCopies) {
            // Every component of the footer's metadata, found by its own set:
            // its start and its Drop Frame flag.
            for (int i = 0; i < f.starts.size(); ++i) {
                // Copies lie at the header position plus the footer offset, in the header's order
                // after all the header entries.
                expected << f.starts[i] + f.footerpos;
                expectedDrops << f.drops[i] + f.footerpos;
            }
            // The builder's own record of where it put the footer starts must match the computed
            // positions.
            QCOMPARE(offsets(f.footerStarts), expected.mid(f.starts.size()));
        }
        QCOMPARE(offsets(pos.mxftcpos), expected);
        QCOMPARE(offsets(pos.mxfdroppos), expectedDrops);
        // Only the header entries are read back here, because a footer copy need not hold the same
        // start.
        for (int i = 0; i < f.starts.size(); ++i)
            QCOMPARE(u64At(f.bytes, pos.mxftcpos[i]), layout.starts[i]);
    }

    // A footer copy is taken where the footer's metadata has a Timecode
    // Component of its own, whatever start it holds (a writer may give the
    // packages different starts), and never from bytes outside those sets.
    void footerCopiesNeedTheFooterMetadata_data()
    {
        // copies is the number of extra entries expected beyond the header's, for both starts and
        // flags.
        QTest::addColumn<MxfLayout>("layout");
        QTest::addColumn<int>("copies");
        MxfLayout differs;
        // The footer still has two components of its own, so both count as copies though the
        // second start differs.
        differs.footerStarts = {90000, 12345};
        QTest::newRow("second copy differs") << differs << 2;
        MxfLayout equalBytesElsewhere;
        // The footer holds no metadata, but index-like data whose bytes at the
        // copy offsets equal the start.
        equalBytesElsewhere.footerTail = mxfKlv(mxfUl({0x06, 0x0E, 0x2B, 0x34, 0x02, 0x53, 0x01, 0x01, 0x0D, 0x01, 0x02, 0x01, 0x01, 0x10, 0x01, 0x00}),
                                                QByteArray(2000, '\0'));
        // No footer sets exist, so even bytes equal to a start at the copy offsets must yield no
        // copies.
        QTest::newRow("equal bytes outside footer metadata") << equalBytesElsewhere << 0;
    }
    // Checks that a footer copy comes only from Timecode Component sets inside the footer's
    // metadata.
    void footerCopiesNeedTheFooterMetadata()
    {
        QFETCH(MxfLayout, layout);
        QFETCH(int, copies);
        MxfFixture f = buildMxf(layout);
        // Where the footer holds no components, the last header start is written at each would-be
        // copy offset. Only the footer's sets, not matching bytes, may then make a copy.
        for (qint64 p : f.starts) {
            const qint64 copy = p + f.footerpos;
            // The offset must lie inside the file. Otherwise QByteArray::replace would grow the
            // array instead of overwriting bytes.
            QVERIFY(copy + 8 <= f.bytes.size());
            if (layout.footerStarts.isEmpty())
                f.bytes.replace(int(copy), 8, be(layout.starts.last(), 8));
        }
        const QString path = place(QStringLiteral("footer.mxf"), f.bytes);
        const MxfPositions pos = readMxfPositions(path);
        QCOMPARE(pos.mxftcpos.size(), f.starts.size() + copies);
        QCOMPARE(pos.mxfdroppos.size(), f.drops.size() + copies);
    }

    // Each row pairs bytes that must be refused with a substring of the FormatError reason.
    void rejectsMalformedFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");

        QTest::newRow("empty") << QByteArray() << "not an MXF file";
        QTest::newRow("not MXF") << QByteArray(5000, 'x') << "not an MXF file";
        const QByteArray ffmpeg = readAll(m_op1a);
        // Half an ffmpeg file keeps the whole header metadata but loses the essence's end and the
        // footer.
        QTest::newRow("cut in the essence") << ffmpeg.left(ffmpeg.size() / 2) << "truncated";
        // 3000 bytes stop inside the header metadata, so a set's length runs past the end.
        QTest::newRow("cut in the header metadata") << ffmpeg.left(3000) << "past the end";

        MxfLayout l;
        QByteArray past = buildMxf(l).bytes;
        // The first timecode set's length: the BER long form with a length beyond the file.
        MxfLayout longBer = l;
        // 4-byte BER lengths give the length a form of 0x84 followed by four bytes at key + 17 to
        // key + 20, which the next lines overwrite.
        longBer.berBytes = 4;
        past = buildMxf(longBer).bytes;
        const QByteArray tcKey = mxfUl({0x06, 0x0E, 0x2B, 0x34, 0x02, 0x53, 0x01, 0x01, 0x0D, 0x01, 0x01, 0x01, 0x01, 0x01, 0x14, 0x00});
        const int set = past.indexOf(tcKey);
        // 0x7ffffff0 bytes is far beyond the built file, so the set cannot fit.
        past.replace(set + 17, 4, be(0x7ffffff0, 4));
        QTest::newRow("BER length past the end") << past << "past the end of the file";
        QByteArray badBer = buildMxf(l).bytes;
        // In the long form, 0x89 claims 9 length bytes, more than the 8 a BER length may use.
        badBer[badBer.indexOf(tcKey) + 16] = char(0x89);
        QTest::newRow("BER length of 9 bytes") << badBer << "invalid BER length";

        MxfLayout noStart = l;
        // The primer then maps no local tag to that property, so the reader cannot find it in any
        // set.
        noStart.mapStart = false;
        QTest::newRow("primer without Start Timecode") << buildMxf(noStart).bytes << "maps no local tag to the Start Timecode";
        MxfLayout noDrop = l;
        noDrop.mapDrop = false;
        QTest::newRow("primer without Drop Frame") << buildMxf(noDrop).bytes << "maps no local tag to the Drop Frame";
        MxfLayout shortStart = l;
        // The Start Timecode property is stored in 4 bytes, and the reader must require exactly 8.
        shortStart.startLength = 4;
        QTest::newRow("4-byte Start Timecode") << buildMxf(shortStart).bytes << "instead of 8";
        QByteArray noPrimer = buildMxf(l).bytes;
        const QByteArray primerKey = mxfUl({0x06, 0x0E, 0x2B, 0x34, 0x02, 0x05, 0x01, 0x01, 0x0D, 0x01, 0x02, 0x01, 0x01, 0x05, 0x01, 0x00});
        // Changing one byte of the primer key means no key in the file matches a primer pack.
        noPrimer[noPrimer.indexOf(primerKey) + 13] = 0x7f;
        QTest::newRow("no primer pack") << noPrimer << "no primer pack";
    }
    // The error must name the file written here, and its reason must contain the row's text. The
    // full reason is printed on a mismatch.
    void rejectsMalformedFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        const QString path = place(QStringLiteral("bad.mxf"), bytes);
        try {
            readMxfPositions(path);
            QFAIL("no error");
        } catch (const FormatError &e) {
            QCOMPARE(e.file(), path);
            QVERIFY2(e.reason().contains(reason), qPrintable(e.reason()));
        }
    }

    // startBytes is the big-endian frame count expected at every start. starts is how many
    // components the reader must find, header and footer together.
    void changesFfmpegFiles_data()
    {
        QTest::addColumn<QString>("which");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("newTC");
        QTest::addColumn<bool>("drop");
        QTest::addColumn<QByteArray>("startBytes");
        QTest::addColumn<QString>("shown"); // as ffprobe and MediaInfo show it
        QTest::addColumn<int>("starts");

        // 10:00:00:00 at 25 fps is 36000 × 25 = 900000, which is 0xDBBA0.
        QTest::newRow("25") << "op1a" << "25" << "10:00:00:00" << false << QByteArray::fromHex("00000000000DBBA0") << "10:00:00:00" << 2;
        // This row writes the value the file already holds, 90000 (0x15F90), so no byte may
        // change.
        QTest::newRow("25, 01:00:00:00") << "op1a" << "25" << "01:00:00:00" << false << QByteArray::fromHex("0000000000015F90") << "01:00:00:00" << 2;
        // Ten drop-frame hours are 10 × 107892 = 1078920 frames.
        QTest::newRow("29.97 drop-frame") << "df" << "29.97d" << "10:00:00;00" << true
                                          << be(1078920, 8) << "10:00:00;00" << 2;
        // Without drop-frame, 36000 seconds × 30 gives 1080000.
        QTest::newRow("29.97 made non-drop") << "df" << "29.97" << "10:00:00:00" << false
                                             << be(1080000, 8) << "10:00:00:00" << 2;
        // 23:59:59:24 at 25 fps is 86400 × 25 − 1 = 2159999. The piped fixture's footer is reached
        // only through the RIP.
        QTest::newRow("footer found through the RIP") << "piped" << "25" << "23:59:59:24" << false
                                                      << be(2159999, 8) << "23:59:59:24" << 2;
        // ffprobe takes the footer's copy: its Drop Frame flags must change too.
        QTest::newRow("footer copy made non-drop") << "dffooter" << "29.97" << "10:00:00:00" << false
                                                   << be(1080000, 8) << "10:00:00:00" << 4;
        QTest::newRow("footer copy made drop-frame") << "dffooter" << "29.97d" << "10:00:00;00" << true
                                                     << be(1078920, 8) << "10:00:00;00" << 4;
        QTest::newRow("footer repeats the metadata") << "footer" << "25" << "10:00:00:00" << false
                                                     << QByteArray::fromHex("00000000000DBBA0") << "10:00:00:00" << 4;
    }
    // Reads positions, writes the new start, then checks the bytes, that nothing outside starts
    // and flags moved, that no journal was left, and what ffprobe and MediaInfo report.
    void changesFfmpegFiles()
    {
        QFETCH(QString, which);
        QFETCH(QString, rate);
        QFETCH(QString, newTC);
        QFETCH(bool, drop);
        QFETCH(QByteArray, startBytes);
        QFETCH(QString, shown);
        QFETCH(int, starts);
        // Works on a copy, so every row starts from the untouched fixture.
        const QString path = copyOf(fixture(which), "change.mxf");
        const QByteArray before = readAll(path);
        const MxfPositions pos = readMxfPositions(path);
        QCOMPARE(pos.mxftcpos.size(), starts);
        QCOMPARE(pos.mxfdroppos.size(), starts);

        // mxfStartFrames turns the timecode text at the given rate into a frame count, and the
        // writer puts it at every position found.
        writeMxfTimecode(path, pos, mxfStartFrames(path, newTC, rate), drop);

        const QByteArray after = readAll(path);
        // The write must change bytes in place, never the file's length.
        QCOMPARE(after.size(), before.size());
        for (int64_t p : pos.mxftcpos)
            QCOMPARE(after.mid(int(p), 8).toHex(), startBytes.toHex());
        for (int64_t p : pos.mxfdroppos)
            QCOMPARE(int(after[int(p)]), drop ? 1 : 0);
        // Every byte that changed lies inside a written 8-byte start or 1-byte flag.
        for (qint64 d : differences(before, after))
            QVERIFY2(covered(pos.mxftcpos, pos.mxfdroppos).contains(d), qPrintable(QString::number(d)));
        // A successful write leaves no journal file behind.
        QVERIFY(!QFileInfo::exists(journalPathFor(path)));

        QCOMPARE(ffprobeTimecode(path), shown);
        if (haveProgram(QStringLiteral("mediainfo"))) {
            const QStringList tcs = mediainfoPackageTimecodes(path);
            // Both packages must show the new timecode, not only the one ffprobe reads.
            QCOMPARE(tcs, QStringList({shown + "|Material Package", shown + "|Source Package"}));
        }
    }

    // A footer like GStreamer's, whose packages start at different values:
    // every footer component is found by its own set and gets the new start
    // and Drop Frame flag, as the header's do.
    void changesFooterCopies_data()
    {
        // Each row sets the header starts, the footer copies, and the Drop Frame byte the builder
        // writes.
        QTest::addColumn<QVector<quint64>>("starts");
        QTest::addColumn<bool>("dropFlag");
        QTest::newRow("equal starts, flags set") << QVector<quint64>{90000, 90000} << true;
        QTest::newRow("package starts differ") << QVector<quint64>{90000, 86400} << false;
        QTest::newRow("three packages") << QVector<quint64>{0, 107892, 12} << true;
    }
    // Both passes must write every footer component, whatever start it held, exactly like the
    // header's.
    void changesFooterCopies()
    {
        QFETCH(QVector<quint64>, starts);
        QFETCH(bool, dropFlag);
        MxfLayout l;
        l.starts = starts;
        l.footerStarts = starts;
        l.dropFlag = dropFlag;
        const MxfFixture f = buildMxf(l);
        const QString path = place(QStringLiteral("copies.mxf"), f.bytes);
        const MxfPositions pos = readMxfPositions(path);
        QCOMPARE(pos.mxftcpos.size(), 2 * starts.size());
        QCOMPARE(pos.mxfdroppos.size(), 2 * starts.size());

        // The first pass flips every flag away from the built value, and the second restores it.
        // Each pass must rewrite every flag.
        for (const bool drop : {!dropFlag, dropFlag}) {
            writeMxfTimecode(path, pos, mxfStartFrames(path, QStringLiteral("01:00:00:00"), drop ? QStringLiteral("29.97d") : QStringLiteral("29.97")), drop);
            const QByteArray after = readAll(path);
            QCOMPARE(after.size(), f.bytes.size());
            for (qint64 p : f.starts + f.footerStarts)
                QCOMPARE(u64At(after, p), quint64(drop ? 107892 : 108000));
            // Compared against the built bytes, so after the second pass only the starts still
            // differ.
            for (qint64 d : differences(f.bytes, after))
                QVERIFY(covered(pos.mxftcpos, pos.mxfdroppos).contains(d));
            for (int64_t d : pos.mxfdroppos)
                QCOMPARE(int(after[int(d)]), drop ? 1 : 0);
        }
    }

    // Three rows give input the conversion must refuse. The last row changes the file after its
    // positions were read.
    void writerRefusesAndWritesNothing_data()
    {
        QTest::addColumn<QString>("newTC");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<bool>("stale");
        QTest::newRow("not a timecode") << "10:00:xx:00" << "25" << false;
        QTest::newRow("no frame rate found") << "10:00:00:00" << "-1" << false;
        QTest::newRow("no frame rate at all") << "10:00:00:00" << "" << false;
        QTest::newRow("file changed since it was read") << "10:00:00:00" << "25" << true;
    }
    // A refused write must leave the file byte for byte as it was and leave no journal.
    void writerRefusesAndWritesNothing()
    {
        QFETCH(QString, newTC);
        QFETCH(QString, rate);
        QFETCH(bool, stale);
        const MxfFixture f = buildMxf(MxfLayout{});
        const QString path = place(QStringLiteral("refuse.mxf"), f.bytes);
        MxfPositions pos = readMxfPositions(path);
        // Rebuilding with dark metadata and fill moves the sets, so the positions read earlier no
        // longer match the file.
        if (stale) {
            MxfLayout moved;
            moved.darkAndFill = true; // the sets lie elsewhere now
            writeAll(path, buildMxf(moved).bytes);
        }
        const QByteArray before = readAll(path);
        // Either the frame conversion or the writer may throw, and both must name the file.
        try {
            writeMxfTimecode(path, pos, mxfStartFrames(path, newTC, rate), false);
            QFAIL("no error");
        } catch (const Error &e) {
            QCOMPARE(e.file(), path);
        }
        QCOMPARE(readAll(path), before);
        QVERIFY(!QFileInfo::exists(journalPathFor(path)));
    }

    // A clip whose footer lies beyond 4 GiB (a sparse file): only the metadata
    // is read, and the footer's copies are changed at their 64-bit offsets.
    void largeClipReadsOnlyMetadata()
    {
        // A 5 GiB essence gap puts the footer and its copies past every 32-bit offset.
        MxfLayout l;
        l.footerStarts = l.starts;
        l.essenceGap = qint64(5) << 30;
        const MxfFixture f = buildMxf(l);
        const QString path = m_dir.filePath(QStringLiteral("large.mxf"));
        // writeMxf reports success as a bool, which is checked before anything is read.
        QVERIFY(writeMxf(path, f));
        MxfPositions pos;
        {
            // The inner scope ends the FileSource before the writer opens the file. bytesRead
            // counts what the reader pulled from disk.
            FileSource src(path);
            pos = readMxfPositions(src);
            // Staying under 128 KiB means the essence gap was skipped, not read.
            QVERIFY2(src.bytesRead() < 128 * 1024, qPrintable(QString::number(src.bytesRead())));
        }
        QCOMPARE(offsets(pos.mxftcpos), offsets(f.starts) + offsets(f.footerStarts));
        // The last position is a footer copy, so it must lie beyond the 5 GiB gap.
        QVERIFY(pos.mxftcpos.last() > (qint64(5) << 30));

        writeMxfTimecode(path, pos, mxfStartFrames(path, QStringLiteral("10:00:00:00"), QStringLiteral("25")), false);
        // The write must not change the file's size, since fileSize is the sparse file's full
        // length.
        QCOMPARE(QFileInfo(path).size(), f.fileSize());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        for (int64_t p : pos.mxftcpos) {
            QVERIFY(file.seek(p));
            // 900000 frames is 10:00:00:00 at 25 fps.
            QCOMPARE(file.read(8).toHex(), QByteArray("00000000000dbba0"));
        }
        file.close();
        // Removed at once, so the large file does not stay until the temporary directory goes.
        QFile::remove(path);
    }

    // Each start is named by the package whose track reaches it, in the header
    // and in the footer's copy; a number only tells apart packages of one kind.
    void placesNameTheirPackage_data()
    {
        // Expected entries list header places first and then footer places, each as "where=value".
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("expected"); // "where=value" of the start places from the header metadata

        // A fresh ffmpeg file at 10:00:00:00, given a footer copy by withFooterCopy.
        const QByteArray ten = withFooterCopy(readAll(ffmpegMxf(QStringLiteral("ten.mxf"), QStringLiteral("25"), QStringLiteral("10:00:00:00"), false)));
        QTest::newRow("ffmpeg OP1a, footer copy")
            << ten << QStringList{"header material package Timecode Component=10:00:00:00", "header source package Timecode Component=10:00:00:00",
                                  "footer material package Timecode Component=10:00:00:00", "footer source package Timecode Component=10:00:00:00"};
        // The file package's set retyped as a second material package.
        const QByteArray sourceKey = mxfUl({0x06, 0x0E, 0x2B, 0x34, 0x02, 0x53, 0x01, 0x01, 0x0D, 0x01, 0x01, 0x01, 0x01, 0x01, 0x37, 0x00});
        QByteArray twoMaterial = ten;
        // The loop changes every occurrence of the key, the header's and the footer copy's alike.
        // Each change alters byte 14 of the key.
        for (int i = twoMaterial.indexOf(sourceKey); i >= 0; i = twoMaterial.indexOf(sourceKey, i + 1))
            twoMaterial[i + 14] = 0x36;
        QTest::newRow("two packages of one kind")
            << twoMaterial << QStringList{"header material package 1 Timecode Component=10:00:00:00", "header material package 2 Timecode Component=10:00:00:00",
                                          "footer material package 1 Timecode Component=10:00:00:00", "footer material package 2 Timecode Component=10:00:00:00"};
        MxfLayout orphans;
        // At 25 fps, 90001 frames is shown as 01:00:00:01.
        orphans.starts = {90000, 90001};
        orphans.footerStarts = orphans.starts;
        QTest::newRow("components no package refers to")
            << buildMxf(orphans).bytes << QStringList{"header Timecode Component 1 (no package refers to it)=01:00:00:00",
                                                      "header Timecode Component 2 (no package refers to it)=01:00:00:01",
                                                      "footer Timecode Component 1 (no package refers to it)=01:00:00:00",
                                                      "footer Timecode Component 2 (no package refers to it)=01:00:00:01"};
    }
    // readTimecodePlaces is given rate 25. Only places naming a Timecode Component are compared,
    // in the order returned.
    void placesNameTheirPackage()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, expected);
        const ClipPlaces places = readTimecodePlaces(place(QStringLiteral("named.mxf"), bytes), QStringLiteral("25"));
        QStringList got;
        for (const TimecodePlace &p : places.places)
            if (p.where.contains(QLatin1String("Timecode Component")))
                got << p.where + QLatin1Char('=') + p.value;
        QCOMPARE(got, expected);
    }

    // With no components, the writer receives empty position lists and must leave the file
    // byte-identical.
    void noTimecodeComponentsChangesNothing()
    {
        MxfLayout l;
        l.starts.clear();
        const MxfFixture f = buildMxf(l);
        const QString path = place(QStringLiteral("none.mxf"), f.bytes);
        const MxfPositions pos = readMxfPositions(path);
        QVERIFY(pos.mxftcpos.isEmpty() && pos.mxfdroppos.isEmpty());
        writeMxfTimecode(path, pos, mxfStartFrames(path, QStringLiteral("10:00:00:00"), QStringLiteral("25")), false);
        QCOMPARE(readAll(path), f.bytes);
    }
};

// Runs the tests with a core application and no GUI.
QTEST_GUILESS_MAIN(TestMxf)
#include "test_mxf.moc"
