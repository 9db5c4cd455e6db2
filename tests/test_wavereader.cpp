// Reading WAV, Broadcast WAV and RF64 files: the chunk walk, the sample format,
// the start time and frame rate, and the files that must be refused untouched.
#include "batch/rowcells.h"
#include "clips/waveparser.h"
#include "io/safewrite.h"
#include "testsupport.h"
#include "wavfixture.h"

#include <QFileInfo>
#include <QtTest>

#include <fcntl.h>
#include <unistd.h>

using namespace k64;
using test::WavChunk;

namespace {

// Default description for stereo24, and the description of the frameRate row that has no rate text
// at all.
const QByteArray kNoDescription;

// Chunks of a 24-bit stereo Broadcast WAV at 48 kHz with the given time reference. Each sample
// frame is 2 channels × 3 bytes = 6 bytes, so the 6 × 480 = 2880 bytes of silence are 480 frames,
// 10 ms of audio.
QVector<WavChunk> stereo24(uint64_t timeReference, const QByteArray &description = kNoDescription)
{
    return {{"fmt ", test::wavFmt(2, 48000, 24)},
            {"bext", test::wavBext(description, timeReference)},
            {"data", QByteArray(6 * 480, '\0')}};
}

} // namespace

// Qt Test runs each private slot in declaration order, once per row its _data function adds. Every
// slot shares the one temporary directory and the one scripted UI, so a preference set by one slot
// stays for the next unless it is set back.
class TestWaveReader : public QObject {
    Q_OBJECT
private slots:
    // Runs before every other slot. A failed QVERIFY here ends the whole class, so no test writes
    // outside a valid temporary directory.
    void initTestCase();
    void chunkWalk_data();
    void chunkWalk();
    void refused_data();
    void refused();
    void frameRate_data();
    void frameRate();
    void ffmpegFiles_data();
    void ffmpegFiles();
    void durationAndFolder();
    void sparseFileReadsHeadersOnly();

private:
    // Writes the bytes to a file of that name in the temporary directory and returns its path.
    // Rows that reuse a name overwrite the previous row's file.
    QString write(const QString &name, const QByteArray &bytes);
    QTemporaryDir m_dir;
    // Shared by every parser in this class; frameRate sets its "colorsystem" preference per row
    // and sets it back to "0" afterwards.
    test::ScriptedUi m_ui{QStringLiteral("Linux")};
};

void TestWaveReader::initTestCase()
{
    QVERIFY(m_dir.isValid());
    test::isolateSettings(m_dir);
}

QString TestWaveReader::write(const QString &name, const QByteArray &bytes)
{
    const QString path = m_dir.path() + "/" + name;
    test::writeAll(path, bytes);
    return path;
}

// Each row is a whole file's bytes. ids are the chunk IDs the parser records, with a repeated ID
// listed once; dataSize is the data chunk's size as recorded; sam is the time reference read from
// bext.
void TestWaveReader::chunkWalk_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("ids");   // every chunk found, in ID order
    QTest::addColumn<quint64>("dataSize");
    QTest::addColumn<quint64>("sam");

    // Three bytes, an odd length: the next chunk starts either after one pad byte or directly
    // after them, and the walk must find bext either way.
    const QByteArray odd("abc");
    QTest::newRow("odd chunk with pad byte")
        << test::buildWav({{"fmt ", test::wavFmt(1, 48000, 16)}, {"junk", odd, true},
                           {"bext", test::wavBext("", 480000)}, {"data", QByteArray(100, '\0')}})
        << QStringList{"bext", "data", "fmt ", "junk"} << quint64(100) << quint64(480000);
    // The same chunks without the pad byte, so bext now starts on an odd offset.
    QTest::newRow("odd chunk without pad byte")
        << test::buildWav({{"fmt ", test::wavFmt(1, 48000, 16)}, {"junk", odd, false},
                           {"bext", test::wavBext("", 480000)}, {"data", QByteArray(100, '\0')}})
        << QStringList{"bext", "data", "fmt ", "junk"} << quint64(100) << quint64(480000);
    // 101 bytes of 8-bit data with no pad byte, so the bext behind the data starts at an odd
    // offset, and its time reference 7 must still be read.
    QTest::newRow("odd data then a chunk after it without pad")
        << test::buildWav({{"fmt ", test::wavFmt(1, 48000, 8)}, {"data", QByteArray(101, '\x01'), false},
                           {"bext", test::wavBext("", 7)}})
        << QStringList{"bext", "data", "fmt "} << quint64(101) << quint64(7);
    // Two bext chunks: the record keeps one entry per ID, and the second (2000) replaces the first
    // (1000).
    QTest::newRow("a later chunk replaces an earlier one")
        << test::buildWav({{"fmt ", test::wavFmt(1, 48000, 16)}, {"bext", test::wavBext("", 1000)},
                           {"data", QByteArray(100, '\0')}, {"bext", test::wavBext("", 2000)}})
        << QStringList{"bext", "data", "fmt "} << quint64(100) << quint64(2000);
    // RF64 marks both the RIFF size and the data size 0xFFFFFFFF. The 600 bytes come from ds64,
    // and the walk must step past them to find bext and iXML behind the data.
    QTest::newRow("RF64: data size from ds64, chunks behind the data")
        << test::buildWav({{"ds64", test::wavDs64(0, 600)}, {"fmt ", test::wavFmt(2, 48000, 24)},
                           {"data", QByteArray(600, '\0'), true, 0xFFFFFFFFu}, {"bext", test::wavBext("", 172800000)},
                           {"iXML", test::wavIxml(172800000)}},
                          "RF64", 0xFFFFFFFFu)
        << QStringList{"bext", "data", "ds64", "fmt ", "iXML"} << quint64(600) << quint64(172800000);
    // The all-ones 64-bit time reference reads back unchanged; the file is not refused.
    QTest::newRow("a time reference past 2^63 still loads")
        << test::buildWav({{"fmt ", test::wavFmt(1, 48000, 16)}, {"bext", test::wavBext("", ~uint64_t(0))}, {"data", "ab"}})
        << QStringList{"bext", "data", "fmt "} << quint64(2) << ~quint64(0);
    // A chunk of size 0 is recorded, but the walk stops at it, so the LIST behind it is not
    // listed.
    QTest::newRow("a zero size ends the walk")
        << test::buildWav({{"fmt ", test::wavFmt(1, 48000, 16)}, {"bext", test::wavBext("", 5)},
                           {"data", QByteArray(100, '\0')}, {"zero", {}}, {"LIST", "INFOabcd"}})
        << QStringList{"bext", "data", "fmt ", "zero"} << quint64(100) << quint64(5);
    // data claims 1000000 bytes with only 100 present. The claimed size is recorded as it stands,
    // and no chunk after it is sought.
    QTest::newRow("a chunk running past the end ends the walk")
        << test::buildWav({{"fmt ", test::wavFmt(1, 48000, 16)}, {"bext", test::wavBext("", 5)},
                           {"data", QByteArray(100, '\0'), true, 1000000}})
        << QStringList{"bext", "data", "fmt "} << quint64(1000000) << quint64(5);
}

// Parses the row's file and checks the record against the bytes it came from.
void TestWaveReader::chunkWalk()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, ids);
    QFETCH(quint64, dataSize);
    QFETCH(quint64, sam);
    const QString path = write("walk.wav", file);
    Waveparser w(m_ui, path);
    QCOMPARE(QStringList(w.wav().rifflist.keys()), ids);
    for (auto it = w.wav().rifflist.cbegin(); it != w.wav().rifflist.cend(); ++it)
        QCOMPARE(file.mid(int(it.value().position), 4), it.key().toLatin1());
    QCOMPARE(quint64(w.wav().rifflist.value("data").size), dataSize);
    QCOMPARE(quint64(w.wav().sam), sam);
    QCOMPARE(test::readAll(path), file); // a file with a bext chunk is only read
}

// Each row is a file the parser must refuse with an Error whose reason contains the given words.
void TestWaveReader::refused_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("reason");

    // A valid file, used as the base for the rows that append a broken chunk header.
    const QByteArray good = test::buildWav(stereo24(1));
    // Three bytes where an 8-byte chunk header should start.
    QTest::newRow("header cut short") << good + "LIS" << "cut short";
    // A full ID but only one byte of its 4-byte size.
    QTest::newRow("header without its size") << good + "LIST\x01" << "cut short";
    QTest::newRow("chunk ID not text")
        << test::buildWav({{"fmt ", test::wavFmt(1, 48000, 16)}, {"\xff\xfe\x01\x02", "ab"}, {"data", "abcd"}}) << "not text";
    QTest::newRow("no fmt chunk") << test::buildWav({{"bext", test::wavBext("", 1)}, {"data", "abcd"}}) << "\"fmt \"";
    QTest::newRow("no data chunk") << test::buildWav({{"fmt ", test::wavFmt(1, 48000, 16)}, {"bext", test::wavBext("", 1)}})
                                   << "\"data\"";
    // The size-0 LIST stops the walk before data, so the file is refused for lacking data, not for
    // the empty chunk.
    QTest::newRow("zero-size chunk hides the data")
        << test::buildWav({{"fmt ", test::wavFmt(1, 48000, 16)}, {"LIST", {}}, {"data", "abcd"}}) << "\"data\"";
    // A data size of 0xFFFFFFFF with no ds64 to give the real size.
    QTest::newRow("RF64 data without ds64")
        << test::buildWav({{"fmt ", test::wavFmt(1, 48000, 16)}, {"data", "abcd", true, 0xFFFFFFFFu}}, "RF64") << "ds64";
    // bext claims 602 bytes but the file holds only 200. Its time reference sits at bytes 338 to
    // 346 of the chunk data, past what exists.
    QTest::newRow("file ends before the time reference")
        << test::buildWav({{"fmt ", test::wavFmt(1, 48000, 16)}, {"data", "abcd"}, {"bext", QByteArray(200, 'x'), true, 602}})
        << "time reference";
    QTest::newRow("sample rate 0") << test::buildWav({{"fmt ", test::wavFmt(1, 0, 16)}, {"data", "abcd"}}) << "sample rate";
    QTest::newRow("no channels") << test::buildWav({{"fmt ", test::wavFmt(0, 48000, 16)}, {"data", "abcd"}}) << "channels";
    // fmt comes last; it claims 16 bytes and holds 2.
    QTest::newRow("fmt cut short") << test::buildWav({{"data", "abcd"}, {"fmt ", "\x01\x00", true, 16}}) << "fmt";
    // Only the 12-byte RIFF header, with size 4 and "WAVE": no chunk at all.
    QTest::newRow("header only") << QByteArray("RIFF\x04\x00\x00\x00WAVE", 12) << "\"fmt \"";
}

// Whatever the reason, a refused file must stay byte for byte as written and leave no journal file
// behind at journalPathFor's path.
void TestWaveReader::refused()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, reason);
    const QString path = write("bad.wav", file);
    try {
        Waveparser w(m_ui, path);
        // Reaching this line means the constructor returned, so the file was not refused.
        QFAIL("the file was accepted");
    } catch (const Error &e) {
        QCOMPARE(e.file(), path);
        QVERIFY2(e.reason().contains(reason), qPrintable(e.message()));
    }
    QCOMPARE(test::readAll(path), file);
    QVERIFY(!QFileInfo::exists(journalPathFor(path)));
}

// pref is the "colorsystem" preference in force while the file is read. fps is the rate shown, and
// tc is the shown start of time reference 172800000 at 48 kHz, which is 3600 s.
void TestWaveReader::frameRate_data()
{
    QTest::addColumn<QByteArray>("description");
    QTest::addColumn<QString>("pref");
    QTest::addColumn<QString>("fps");
    QTest::addColumn<QString>("tc");

    // 172800000 samples at 48 kHz are 3600 s: 01:00:00:00 at whole rates.
    QTest::newRow("-ND after 25") << QByteArray("sSPEED=025.000-ND\r\nsTAKE=1") << "0" << "25" << "01:00:00:00";
    // A drop-frame rate is shown with a "d", and its start with a ";" before the frames.
    QTest::newRow("29.97 drop") << QByteArray("sSPEED=029.970-DF") << "25" << "29.97d" << "01:00:00;00";
    // At 30000/1001 frames a second, 3600 s are 107892.1 frames. Counted at 30 labels a second,
    // 107892 frames are 3596 s and 12 frames, which is 00:59:56:12.
    QTest::newRow("lower-case nd is non-drop") << QByteArray("sSPEED=29.97nd") << "25" << "29.97" << "00:59:56:12";
    // The case of the suffix decides: "-ND" in capitals still reads as drop, while the lower-case
    // "nd" above reads as non-drop.
    QTest::newRow("upper-case ND stays drop") << QByteArray("sSPEED=029.970-ND") << "25" << "29.97d" << "01:00:00;00";
    // A FRAMERATE line is read like sSPEED, even when it follows a line the scan does not use.
    QTest::newRow("FRAMERATE line") << QByteArray("zNOTE=x\r\nFRAMERATE=23.976") << "25" << "23.976" << "00:59:56:10";
    // Both lines name a rate; the last one, in lower case, wins.
    QTest::newRow("later line wins") << QByteArray("sSPEED=024\r\nframerate=30") << "25" << "30" << "01:00:00:00";
    // With no rate in the description, the preference 24 becomes the rate.
    QTest::newRow("no rate: the preference") << QByteArray("sTAKE=3") << "24" << "24" << "01:00:00:00";
    // Preference "0" with no description falls back to 25.
    QTest::newRow("no rate, preference 0: 25") << kNoDescription << "0" << "25" << "01:00:00:00";
    // The first line has no "=", so the sSPEED=030 behind it is never seen and the preference 24
    // stays.
    QTest::newRow("line without = ends the scan") << QByteArray("sSPEED 25\r\nsSPEED=030") << "24" << "24" << "01:00:00:00";
    // One line: its value ends at the second "=".
    QTest::newRow("only CR LF splits lines") << QByteArray("sSPEED=024\nsSPEED=030") << "25" << "24" << "01:00:00:00";
    // Bytes that are not valid text before the line do not cause the file to be refused; the rate
    // 25 after them is still found.
    QTest::newRow("undecodable bytes are no error") << QByteArray("\xff\xfe sSPEED=025") << "24" << "25" << "01:00:00:00";
}

// Checks the shown rate and start of one parse for one description and preference.
void TestWaveReader::frameRate()
{
    QFETCH(QByteArray, description);
    QFETCH(QString, pref);
    QFETCH(QString, fps);
    QFETCH(QString, tc);
    m_ui.prefs().setStr("colorsystem", pref);
    const QString path = write("rate.wav", test::buildWav(stereo24(172800000, description)));
    Waveparser w(m_ui, path);
    // The preference is set back before the checks, so the expected rate must already be fixed in
    // what the parser stored while reading.
    m_ui.prefs().setStr("colorsystem", "0");
    QCOMPARE(shownRate(w), fps);
    QCOMPARE(shownStart(w.info), tc);
}

// Extra options added to ffmpeg's command; "-rf64 always" makes it write an RF64 file.
void TestWaveReader::ffmpegFiles_data()
{
    QTest::addColumn<QStringList>("extra");
    QTest::newRow("Broadcast WAV") << QStringList{};
    QTest::newRow("RF64") << QStringList{"-rf64", "always"};
}

// A file written by ffmpeg rather than the test's own builder, with bext time reference 172800000
// (01:00:00:00 at 48 kHz).
void TestWaveReader::ffmpegFiles()
{
    QFETCH(QStringList, extra);
    if (!test::haveProgram("ffmpeg"))
        QSKIP("ffmpeg is not installed");
    const QString path = m_dir.path() + "/take.wav";
    // Removed first, since ffmpeg runs without -y and an earlier row's file would stand in its
    // way.
    QFile::remove(path);
    const test::ToolResult r = test::runTool("ffmpeg", QStringList{"-v", "error", "-f", "lavfi", "-i", "anullsrc=r=48000:cl=stereo", "-t", "0.5",
                                                                   "-c:a", "pcm_s24le", "-write_bext", "1", "-metadata", "time_reference=172800000"}
                                                           + extra + QStringList{path});
    QVERIFY2(r.ok(), r.err.constData());
    const QByteArray before = test::readAll(path);

    Waveparser w(m_ui, path);
    QCOMPARE(shownStart(w.info), QString("01:00:00:00"));
    QCOMPARE(shownRate(w), QString("25"));
    QCOMPARE(w.wav().sam, int64_t(172800000));
    QCOMPARE(w.wav().samrate, 48000);
    QCOMPARE(w.numchan, 2);
    QCOMPARE(w.wav().bitspersample, 24);
    // 0.5 s at 48000 Hz is 24000 sample frames, whatever the channel count.
    QCOMPARE(w.wav().dursam, int64_t(24000));
    QCOMPARE(*w.info.length, 0.5);
    // The range runs in seconds from the start, 172800000 / 48000 = 3600, to 3600.5, which is the
    // start plus the 0.5 s length.
    QCOMPARE(w.range, (QVector<double>{172800000 / 48000.0, 172800000 / 48000.0 + 0.5}));
    QCOMPARE(w.BUrange, w.range);
    QCOMPARE(shownReel(w.info), QString());
    QVERIFY(w.processed);
    QCOMPARE(w.ext, QString(".wav"));
    // Reading sets no start to write: the request stays empty until a caller fills it.
    QVERIFY(!w.request.startSample);
    QCOMPARE(test::readAll(path), before);
}

// Duration comes from the data size, and naming from the path: the parent folder's name, the file
// name without its extension, and the folder plus that name.
void TestWaveReader::durationAndFolder()
{
    // 24-bit stereo, 6 × 48000 bytes at 48 kHz.
    const QString dir = m_dir.path() + "/Card";
    QDir().mkpath(dir);
    const QString path = dir + "/clip.wav";
    test::writeAll(path, test::buildWav({{"fmt ", test::wavFmt(2, 48000, 24)}, {"bext", test::wavBext("", 0)},
                                         {"data", QByteArray(6 * 48000, '\0')}}));
    Waveparser w(m_ui, path);
    // 288000 bytes at 6 bytes a frame are 48000 frames, one second at 48 kHz.
    QCOMPARE(w.wav().dursam, int64_t(48000));
    QCOMPARE(*w.info.length, 1.0);
    QCOMPARE(shownStart(w.info), QString("00:00:00:00"));
    QCOMPARE(w.range, (QVector<double>{0.0, 1.0}));
    QCOMPARE(w.sourcefolder, QString("Card"));
    QCOMPARE(w.basename, QString("clip"));
    QCOMPARE(w.attfile, dir + "/clip");
}

// The walk must take the data size from ds64 and seek past the hole to the iXML chunk at the end.
void TestWaveReader::sparseFileReadsHeadersOnly()
{
    // An RF64 file of 5 GiB whose audio is a hole: reading it must not read the audio.
    const uint64_t dataSize = 5ull << 30;
    // The head ends with the data chunk's header and no audio bytes. The data size and RF64 size
    // fields hold 0xFFFFFFFF, so the real data size can only come from ds64.
    const QByteArray head = test::buildWav({{"ds64", test::wavDs64(0, dataSize)}, {"fmt ", test::wavFmt(2, 48000, 24)},
                                            {"bext", test::wavBext("", 172800000)}, {"data", {}, true, 0xFFFFFFFFu}},
                                           "RF64", 0xFFFFFFFFu);
    // buildWav wraps the chunk in a 12-byte RIFF header; mid(12) keeps the iXML chunk alone, to be
    // placed after the audio.
    const QByteArray tail = test::buildWav({{"iXML", test::wavIxml(172800000)}}).mid(12);
    const QString path = m_dir.path() + "/big.wav";
    test::writeAll(path, head);
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadWrite));
        // Growing the file by the data size leaves those bytes unwritten. On file systems that
        // keep holes they take no disk space, and they read as zeros.
        QVERIFY(f.resize(head.size() + qint64(dataSize)));
        QVERIFY(f.seek(head.size() + qint64(dataSize)));
        QCOMPARE(f.write(tail), qint64(tail.size()));
    }
    Waveparser w(m_ui, path);
    QCOMPARE(w.wav().rifflist.value("data").size, dataSize);
    QVERIFY(w.wav().rifflist.contains("iXML"));
    QCOMPARE(w.wav().dursam, int64_t(dataSize / 6));
    // The number of bytes the parse read. Under 2 KiB shows that it read only headers and never
    // the 5 GiB of audio.
    QVERIFY2(w.lastParseBytes < 2048, qPrintable(QString::number(w.lastParseBytes)));
    // Removed at once so the 5 GiB file does not stay around for the rest of the class.
    QFile::remove(path);
}

QTEST_GUILESS_MAIN(TestWaveReader)
#include "test_wavereader.moc"
