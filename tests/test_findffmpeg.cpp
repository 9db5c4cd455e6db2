// The FFmpeg locator: zip members unpacked safely with their permissions,
// downloads against a local server (progress, refusals, dropped connections,
// redirects), checksums, the start-up check on each system, Pick FFmpeg, and
// the installs for macOS and Windows with stand-in programs and archiver.
#include "httpfixture.h"
#include "testsupport.h"
#include "tools/findffmpeg.h"
#include "tools/zipmembers.h"
#include "zipfixture.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QtTest>
#include <memory>
#include <sys/stat.h>

using namespace k64;
using namespace k64::test;

namespace {

// Answers the locator's pickers and records what its progress window showed.
class ScriptedDialogs : public LocatorDialogs {
public:
    QString pickFile(const QString &title, const QString &startFolder, const QString &filter) override
    {
        // The title, start folder and filter are kept as one string joined by "|", so pick can
        // check all three with a single comparison.
        picks << title + "|" + startFolder + "|" + filter;
        // The same path answers every pick; an empty one is what the "cancelled" row gives, and
        // the locator must then store nothing.
        return chosen;
    }
    // Every text shown is kept in order: download checks the first entry is the empty label the
    // window opens with, and counts the entries.
    void showpercentage(const QString &text) override
    {
        progress << text;
        // Stays true until closeProgress, so a window left open after a download shows up as open.
        open = true;
    }
    void closeProgress() override
    {
        open = false;
        // Counted rather than flagged: a download must close its window exactly once.
        ++closed;
    }
    // The path every file picker returns; empty for a picker cancelled.
    QString chosen;
    QStringList picks, progress;
    bool open = false;
    int closed = 0;
};

// Bytes fixed by their position alone, so what a download wrote can be compared byte for byte with
// what the server sent; size 3 gives 0, 7 and 14.
QByteArray pattern(int size)
{
    QByteArray b(size, '\0');
    for (int i = 0; i < size; ++i)
        b[i] = char((i * 7 + i / 251) & 0xff);
    return b;
}

// Bytes that do not compress, so an archive stores them as they are.
QByteArray noise(int size)
{
    // A fixed seed: each call gives the same bytes, which memberBoundsAndDamage needs to find a
    // slice of one call's bytes in an archive written from another.
    QRandomGenerator gen(19);
    QByteArray b(size, '\0');
    for (int i = 0; i < size; ++i)
        b[i] = char(gen.bounded(256));
    return b;
}

// Lowercase hex, 64 characters, as the published checksum files hold it.
QByteArray sha256(const QByteArray &b) { return QCryptographicHash::hash(b, QCryptographicHash::Sha256).toHex(); }

// Files below a folder, relative, sorted.
QStringList filesBelow(const QString &folder)
{
    QStringList out;
    // Hidden and system files are listed too, so a temporary file left behind by an extraction is
    // seen.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << QDir(folder).relativeFilePath(it.next());
    // Sorted, so a comparison does not hang on the order the directory gives.
    out.sort();
    return out;
}

} // namespace

// Every case gets its own temporary folder from init, with the settings and the home folders of
// each system below it, so nothing one case writes reaches another.
class TestFindFFmpeg : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    QByteArray m_path;

    QString dir() const { return m_dir->path(); }
    // A folder holding stand-ins for the two programs under the given names.
    QString toolFolder(const QString &name, const QStringList &programs)
    {
        const QString f = dir() + "/" + name;
        QDir().mkpath(f);
        for (const QString &p : programs)
            writeScript(f + "/" + p, standInProgram(p.toLower().contains("probe") ? "ffprobe" : "ffmpeg"));
        return f;
    }
    void writeFile(const QString &path, const QByteArray &data)
    {
        // Parent folders are made first, so a path may name folders that do not yet exist.
        QDir().mkpath(QFileInfo(path).absolutePath());
        test::writeAll(path, data);
    }

private slots:
    void init()
    {
        // A new folder for each case, dropped with the old one when the pointer is replaced.
        m_dir = std::make_unique<QTemporaryDir>();
        isolateSettings(*m_dir);
        // The macOS and Windows settings folders live below these.
        qputenv("HOME", (dir() + "/home").toLocal8Bit());
        qputenv("LOCALAPPDATA", (dir() + "/localappdata").toLocal8Bit());
        // Saved here, after the settings are isolated, and written back in cleanup however the
        // case ended.
        m_path = qgetenv("PATH");
    }
    void cleanup() { qputenv("PATH", m_path); }

    // ------------------------------------------------------------ zip members

    void memberNames_data()
    {
        // The member name as the archive records it; "safe" says whether the rule accepts it and
        // whether extract may write it.
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("safe");
        QTest::newRow("plain") << "ffmpeg" << true;
        QTest::newRow("in a folder") << "bin/ffmpeg" << true;
        // Dots inside a name part are no parent folder: only a part that is ".." on its own is
        // one.
        QTest::newRow("dots inside a name") << "a/..b/x..y" << true;
        // Each refused name would land outside the target folder, whether by "..", a leading
        // slash, a drive letter or a backslash.
        QTest::newRow("parent") << "../x" << false;
        QTest::newRow("parent in the middle") << "a/../../x" << false;
        QTest::newRow("absolute") << "/tmp/x" << false;
        QTest::newRow("drive letter") << "C:/x" << false;
        QTest::newRow("backslash parent") << "..\\x" << false;
    }
    // Each name is checked twice: by the rule alone, and by extracting it from a one-member
    // archive, so the rule and the extraction cannot disagree.
    void memberNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, safe);
        QCOMPARE(ZipFileWithPermissions::safeMemberName(name), safe);

        const QString archive = dir() + "/a.zip";
        QVERIFY(writeZip(archive, {{name, "payload", 0100755}}));
        const QString target = dir() + "/out/target";
        QDir().mkpath(target);
        ZipFileWithPermissions zip(archive);
        if (safe) {
            const QString written = zip.extract(name, target);
            // The path written is the cleaned join: "bin/ffmpeg" lands at target/bin/ffmpeg,
            // folders made on the way.
            QCOMPARE(written, QDir::cleanPath(target + "/" + name));
            QCOMPARE(readAll(written), QByteArray("payload"));
        } else {
            // A refused name throws before anything is written.
            QVERIFY_EXCEPTION_THROWN(zip.extract(name, target), FormatError);
        }
        // Nothing lands beside the target folder or at an absolute path, and
        // no temporary file is left.
        QCOMPARE(filesBelow(dir() + "/out"), safe ? QStringList{"target/" + QDir::cleanPath(name)} : QStringList{});
        QVERIFY(!QFileInfo::exists("/tmp/x") || !safe);
    }

    void memberPermissions_data()
    {
        // The mode recorded in the archive, file type bits included; "bits" is what the extracted
        // file must carry, or -1 when the member is refused.
        QTest::addColumn<quint32>("mode");
        QTest::addColumn<int>("bits"); // -1: refused
        QTest::newRow("program") << quint32(0100755) << 0755;
        QTest::newRow("plain file") << quint32(0100644) << 0644;
        // The set-user bit is dropped and the rest kept: 0104755 comes out as 0755.
        QTest::newRow("set-user bit dropped") << quint32(0104755) << 0755;
        // An archive with no Unix mode gives a plain file that cannot run.
        QTest::newRow("no Unix mode recorded") << quint32(0) << 0644;
        // A symbolic link member is refused, not made.
        QTest::newRow("symbolic link") << quint32(0120777) << -1;
    }
    void memberPermissions()
    {
        QFETCH(quint32, mode);
        QFETCH(int, bits);
        const QString archive = dir() + "/p.zip";
        QVERIFY(writeZip(archive, {{"ffprobe", standInProgram("ffprobe"), mode}}));
        ZipFileWithPermissions zip(archive);
        if (bits < 0) {
            QVERIFY_EXCEPTION_THROWN(zip.extract("ffprobe", dir() + "/t"), FormatError);
            // A refused member leaves no file behind at the target.
            QVERIFY(!QFileInfo::exists(dir() + "/t/ffprobe"));
            return;
        }
        const QString out = zip.extract("ffprobe", dir() + "/t");
        struct stat st;
        QCOMPARE(::stat(QFile::encodeName(out).constData(), &st), 0);
        // Masked with 07777, the permission bits together with the set-id and sticky bits, so a
        // set-user bit that survived would show here as 04755.
        QCOMPARE(int(st.st_mode & 07777), bits);
        // Only a member with the owner's execute bit set is run, to show an extracted program
        // works as the locator tries it.
        if (bits & 0100) {
            ScriptedUi ui;
            ScriptedDialogs d;
            QVERIFY(FindFFmpeg(ui, d).tryFFmpeg(out));
        }
    }

    void memberBoundsAndDamage()
    {
        const QString archive = dir() + "/big.zip";
        // The 5000-byte member is larger than the limit set below; "small" fits it.
        QVERIFY(writeZip(archive, {{"ffmpeg", noise(5000), 0100755}, {"small", "ok", 0100644}}));
        const QString target = dir() + "/t";
        // An earlier program at the target, which a refused or failed extraction must leave as it
        // was.
        writeFile(target + "/ffmpeg", "the earlier program");
        {
            ZipFileWithPermissions zip(archive);
            // 4096 is below the 5000 bytes of the first member, so that member is refused for its
            // size.
            zip.maxMemberSize = 4096;
            QVERIFY_EXCEPTION_THROWN(zip.extract("ffmpeg", target), FormatError);
            // A refused member replaces nothing and leaves nothing behind.
            QCOMPARE(readAll(target + "/ffmpeg"), QByteArray("the earlier program"));
            QCOMPARE(filesBelow(target), QStringList{"ffmpeg"});
            // The same archive still gives its other members after one was refused.
            QCOMPARE(readAll(zip.extract("small", target)), QByteArray("ok"));
            // A name the archive does not hold throws too.
            QVERIFY_EXCEPTION_THROWN(zip.extract("missing", target), FormatError);
        }

        // A member whose stored bytes were damaged fails its check while unpacking.
        QByteArray bytes = readAll(archive);
        // Found only because noise gives the same bytes on every call and the member was stored as
        // it was.
        const int at = bytes.indexOf(noise(5000).mid(1000, 32));
        QVERIFY2(at > 0, "the fixture stores the member uncompressed enough to find");
        // One stored byte is changed by flipping some of its bits, so the member no longer matches
        // the check recorded for it.
        bytes[at + 5] = char(bytes[at + 5] ^ 0x55);
        writeAll(archive, bytes);
        ZipFileWithPermissions damaged(archive);
        // The damage is caught while unpacking, and the earlier program stays.
        QVERIFY_EXCEPTION_THROWN(damaged.extract("ffmpeg", target), FormatError);
        QCOMPARE(readAll(target + "/ffmpeg"), QByteArray("the earlier program"));

        writeAll(dir() + "/not.zip", "this is no archive");
        // Text that is no archive is refused when the archive is opened, not when a member is
        // read.
        QVERIFY_EXCEPTION_THROWN(ZipFileWithPermissions(dir() + "/not.zip"), FormatError);
        writeAll(dir() + "/cut.zip", readAll(archive).left(100));
        // An archive cut to its first 100 bytes is refused the same way.
        QVERIFY_EXCEPTION_THROWN(ZipFileWithPermissions(dir() + "/cut.zip"), FormatError);
    }

    // ------------------------------------------------------------ downloads

    void secureAddresses_data()
    {
        QTest::addColumn<QString>("url");
        // Whether a download may go to the address.
        QTest::addColumn<bool>("secure");
        QTest::newRow("https") << "https://www.gyan.dev/ffmpeg/builds/x.zip" << true;
        // Plain http is let through only to the loopback addresses, by number or by name, IPv6
        // included.
        QTest::newRow("http to loopback") << "http://127.0.0.1:8080/x" << true;
        QTest::newRow("http to localhost") << "http://localhost/x" << true;
        QTest::newRow("http to IPv6 loopback") << "http://[::1]/x" << true;
        QTest::newRow("http elsewhere") << "http://evermeet.cx/x" << false;
        // A private address is not loopback, so plain http to it is refused.
        QTest::newRow("http to a private address") << "http://192.168.1.5/x" << false;
        // Other schemes are refused even when they point at loopback.
        QTest::newRow("ftp") << "ftp://127.0.0.1/x" << false;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        // An https address without a host is refused.
        QTest::newRow("https without host") << "https:///x" << false;
    }
    void secureAddresses()
    {
        QFETCH(QString, url);
        QFETCH(bool, secure);
        QCOMPARE(secureAddress(QUrl(url)), secure);
    }

    void download_data()
    {
        // The path asked of the local server; "file" is the name written, which also chooses the
        // program named in the progress texts.
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("ok");
        // Kept: only its start must match the warning shown.
        QTest::addColumn<QString>("warning"); // its start
        // The texts after the empty label the window opens with: the first of them and the last.
        QTest::addColumn<QString>("firstText");
        QTest::addColumn<QString>("lastText");
        // 50 pieces of 8192 bytes, 409600 in all, sent with their length: besides the empty label,
        // 50 texts from 0% to 98%.
        QTest::newRow("fifty pieces with a length") << "/fifty" << "ffmpeg.zip" << true << ""
                                                    << "downloading FFmpeg: 0%" << "downloading FFmpeg: 98%";
        // Without a length, progress is told in megabytes received: the 100000 bytes end at 0.1
        // MB.
        QTest::newRow("no length") << "/nolength" << "ffprobe.zip" << true << ""
                                   << "downloading FFprobe: 0.0 MB received" << "downloading FFprobe: 0.1 MB received";
        // The redirect is followed on the same host and the small archive written; a file named
        // essentials names both programs.
        QTest::newRow("redirect on the same host") << "/moved" << "essentials.zip" << true << ""
                                                   << "downloading FFmpeg / FFprobe: 0%"
                                                   << "downloading FFmpeg / FFprobe: 0%";
        // The warning carries the status code and the text the server sent with it.
        QTest::newRow("404 with a text") << "/missing" << "ffmpeg.zip" << false
                                         << "Download failed: status code 404\nThe build is not here." << "" << "";
        // The connection ends before the whole body is sent: a failure, not a short file taken as
        // whole.
        QTest::newRow("dropped connection") << "/dropped" << "ffmpeg.zip" << false
                                            << "Something went wrong downloading...\n" << "" << "";
        // A redirect to a plain http address elsewhere is refused like any such address.
        QTest::newRow("redirect to an insecure address") << "/insecure" << "ffmpeg.zip" << false
                                                         << "Something went wrong downloading...\n" << "" << "";
    }
    void download()
    {
        QFETCH(QString, path);
        QFETCH(QString, file);
        QFETCH(bool, ok);
        QFETCH(QString, warning);
        QFETCH(QString, firstText);
        QFETCH(QString, lastText);

        HttpFixture server;
        const QByteArray fifty = pattern(50 * 8192);
        server.answer("/fifty", {200, fifty});
        server.answer("/nolength", {200, pattern(100000), false});
        server.answer("/moved", {302, {}, true, "/small"});
        server.answer("/small", {200, "small archive"});
        server.answer("/missing", {404, "The build is not here."});
        server.answer("/dropped", {200, pattern(100000), true, {}, 30000});
        server.answer("/insecure", {302, {}, true, "http://example.invalid/ffmpeg.zip"});

        ScriptedUi ui;
        ScriptedDialogs d;
        FindFFmpeg ff(ui, d);
        const QString target = dir() + "/" + file;
        // What lay there before, which a failed download must leave in place.
        writeFile(target, "an earlier download");
        // A link planted where the download is written first is never written through.
        writeFile(dir() + "/victim", "not to be touched");
        // A symbolic link; the victim must keep its bytes whether the download succeeds or fails.
        QVERIFY(QFile::link(dir() + "/victim", target + ".part"));
        QCOMPARE(ff.download(server.url(path), target), ok);
        QCOMPARE(readAll(dir() + "/victim"), QByteArray("not to be touched"));
        // In every row the window is closed and the partial file gone at the end.
        QVERIFY(!d.open);
        QVERIFY(!QFileInfo::exists(target + ".part"));
        if (!ok) {
            // One warning for each failed download, no more.
            QCOMPARE(ui.warnings.size(), 1);
            QVERIFY2(ui.warnings[0].startsWith("Warning: " + warning), qPrintable(ui.warnings[0]));
            // A failed download leaves what was there before.
            QCOMPARE(readAll(target), QByteArray("an earlier download"));
            // The refused redirect is named in the warning, and the server saw only the first
            // request: the redirect was never followed.
            if (path == "/insecure") {
                QVERIFY(ui.warnings[0].contains("http://example.invalid/ffmpeg.zip"));
                QCOMPARE(server.requests, QStringList{"/insecure"});
            }
            return;
        }
        QCOMPARE(ui.warnings, QStringList{});
        QCOMPARE(d.progress.value(0), QString()); // the window opens with an empty label
        QCOMPARE(d.progress.value(1), firstText);
        QCOMPARE(d.progress.last(), lastText);
        // Opened and closed exactly once, however many pieces arrived.
        QCOMPARE(d.closed, 1);
        if (path == "/fifty") {
            // One empty label and 50 texts, one for each piece.
            QCOMPARE(d.progress.size(), 51);
            QCOMPARE(readAll(target), fifty);
        }
        if (path == "/moved")
            QCOMPARE(readAll(target), QByteArray("small archive"));
    }

    // A plain http address elsewhere is refused before anything is sent: one warning, and no
    // progress window ever shown.
    void refusedAddressNeverConnects()
    {
        ScriptedUi ui;
        ScriptedDialogs d;
        FindFFmpeg ff(ui, d);
        QVERIFY(!ff.download(QUrl("http://example.invalid/ffmpeg.zip"), dir() + "/ffmpeg.zip"));
        QCOMPARE(ui.warnings.size(), 1);
        QVERIFY(ui.warnings[0].contains("only https addresses are used"));
        QVERIFY(d.progress.isEmpty());
    }

    void publishedTexts_data()
    {
        // "sum" rows read a published checksum, "os" rows turn an os-release text into an install
        // command; an empty expected value means none.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("expected");
        const QByteArray digest = sha256("x");
        QTest::newRow("digest alone") << "sum" << digest + "\n" << QString(digest);
        // An uppercase digest followed by a file name is taken, and given back in lowercase.
        QTest::newRow("digest and name") << "sum" << digest.toUpper() + "  ffmpeg.zip\n" << QString(digest);
        // One character short or one too many, and nothing is taken.
        QTest::newRow("too short") << "sum" << digest.left(63) << "";
        QTest::newRow("too long") << "sum" << digest + "0" << "";
        QTest::newRow("a web page") << "sum" << QByteArray("<html>not found</html>") << "";
        QTest::newRow("debian") << "os" << QByteArray("PRETTY_NAME=\"Debian GNU/Linux 12\"\nID=debian\n")
                                << "sudo apt install ffmpeg";
        // An ID with no command of its own falls back on ID_LIKE: here the distribution is taken
        // as one of its kin.
        QTest::newRow("ubuntu kin") << "os" << QByteArray("ID=linuxmint\nID_LIKE=\"ubuntu debian\"\n")
                                    << "sudo apt install ffmpeg";
        QTest::newRow("fedora") << "os" << QByteArray("ID=fedora\n") << "sudo dnf install ffmpeg-free";
        QTest::newRow("arch") << "os" << QByteArray("ID=arch\n") << "sudo pacman -S ffmpeg";
        // Quoted values are read without their quotes.
        QTest::newRow("opensuse") << "os" << QByteArray("ID=\"opensuse-tumbleweed\"\nID_LIKE=\"opensuse suse\"\n")
                                  << "sudo zypper install ffmpeg";
        QTest::newRow("unknown") << "os" << QByteArray("ID=plan9\n") << "";
        // An empty text gives no command.
        QTest::newRow("empty") << "os" << QByteArray() << "";
    }
    void publishedTexts()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, text);
        QFETCH(QString, expected);
        if (kind == "sum")
            QCOMPARE(QString(parseSha256(text)), expected);
        else
            QCOMPARE(installCommand(text), expected);
    }

    // ------------------------------------------------------------ testing and picking

    void tryPrograms_data()
    {
        // Whether tryFFmpeg takes the file as a working program.
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<bool>("works");
        // Only a program that names its version on standard error works; on standard output alone
        // it does not.
        QTest::newRow("names its version on standard error") << standInProgram() << true;
        QTest::newRow("version on standard output only") << QByteArray("#!/bin/sh\necho ffmpeg version 6\n") << false;
        QTest::newRow("says nothing") << QByteArray("#!/bin/sh\nexit 0\n") << false;
        // Sleeps far longer than runTimeoutMs below, so the try must give up on it.
        QTest::newRow("never ends") << QByteArray("#!/bin/sh\nexec sleep 30\n") << false;
        QTest::newRow("not a program") << QByteArray() << false;
    }
    void tryPrograms()
    {
        QFETCH(QByteArray, script);
        QFETCH(bool, works);
        const QString p = dir() + "/ffmpeg";
        // An empty script stands for a file that is not executable.
        if (script.isEmpty())
            writeAll(p, "plain text, not executable");
        else
            writeScript(p, script);
        ScriptedUi ui;
        ScriptedDialogs d;
        FindFFmpeg ff(ui, d);
        // Two seconds, so the row that never ends costs the test no more than that.
        ff.runTimeoutMs = 2000;
        QCOMPARE(ff.tryFFmpeg(p), works);
        // A missing file and an empty path both fail.
        QVERIFY(!ff.tryFFmpeg(dir() + "/nothing-here"));
        QVERIFY(!ff.tryFFmpeg(QString()));
    }

    void probeBeside_data()
    {
        // The files in the folder; "chosen" is the FFmpeg picked among them and "probe" the
        // FFprobe expected beside it.
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("probe");
        QTest::newRow("linux names") << QStringList{"ffmpeg", "ffprobe"} << "ffmpeg" << "ffprobe";
        QTest::newRow("windows names") << QStringList{"ffmpeg.exe", "ffprobe.exe"} << "ffmpeg.exe" << "ffprobe.exe";
        // Capitals are kept as found.
        QTest::newRow("capitals") << QStringList{"FFmpeg.exe", "FFprobe.exe"} << "FFmpeg.exe" << "FFprobe.exe";
        // A version suffix on the chosen name is carried over to the probe: ffprobe-6 is preferred
        // to ffprobe.
        QTest::newRow("versioned") << QStringList{"ffmpeg-6", "ffprobe-6", "ffprobe"} << "ffmpeg-6" << "ffprobe-6";
        QTest::newRow("other name, usual probe") << QStringList{"myffmpegbuild", "ffprobe"} << "myffmpegbuild"
                                                 << "ffprobe";
        // With no probe in the folder, the usual name is still given.
        QTest::newRow("no probe") << QStringList{"ffmpeg"} << "ffmpeg" << "ffprobe";
    }
    void probeBeside()
    {
        QFETCH(QStringList, present);
        QFETCH(QString, chosen);
        QFETCH(QString, probe);
        const QString f = toolFolder("bin", present);
        QCOMPARE(ffprobeBeside(f + "/" + chosen), f + "/" + probe);
    }

    void pick_data()
    {
        // The system the scripted user interface reports; the two "Stored" columns say whether
        // each setting takes the new path.
        QTest::addColumn<QString>("os");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("ffmpegStored");
        QTest::addColumn<bool>("ffprobeStored");
        const QString happy = "FFmpeg: FFmpeg and FFprobe found and working.";
        const QString lost = "Warning: FFmpeg / FFprobe could not be found!<br>Download it from here:<br><br>";
        QTest::newRow("both") << "Linux" << QStringList{"ffmpeg", "ffprobe"} << "ffmpeg" << happy << true << true;
        QTest::newRow("windows names") << "Windows" << QStringList{"ffmpeg.exe", "ffprobe.exe"} << "ffmpeg.exe"
                                       << happy << true << true;
        // FFmpeg alone is stored, yet the warning says the pair was not found.
        QTest::newRow("ffmpeg without ffprobe") << "Linux" << QStringList{"ffmpeg"} << "ffmpeg" << lost << true << false;
        // The chosen path names a file that does not exist in the empty folder, so nothing is
        // stored.
        QTest::newRow("neither works") << "Darwin" << QStringList{} << "ffmpeg" << lost << false << false;
        // A cancelled picker: no warning and both earlier settings kept.
        QTest::newRow("cancelled") << "Linux" << QStringList{"ffmpeg", "ffprobe"} << "" << "" << false << false;
    }
    void pick()
    {
        QFETCH(QString, os);
        QFETCH(QStringList, present);
        QFETCH(QString, choice);
        QFETCH(QString, message);
        QFETCH(bool, ffmpegStored);
        QFETCH(bool, ffprobeStored);
        const QString f = toolFolder("tools", present);
        ScriptedUi ui(os);
        // Earlier settings in a folder that does not exist; the picker still opens there, as the
        // check on picks shows.
        ui.prefs().setStr("FFmpeg", dir() + "/old/ffmpeg");
        ui.prefs().setStr("FFprobe", dir() + "/old/ffprobe");
        ScriptedDialogs d;
        d.chosen = choice.isEmpty() ? QString() : f + "/" + choice;
        FindFFmpeg ff(ui, d);
        ff.pickFFmpeg();
        // On Windows the filter matches any extension, elsewhere only the bare name.
        const QString filter = os == "Windows" ? "FFmpeg (FFmpeg.*)" : "FFmpeg (ffmpeg)";
        QCOMPARE(d.picks, QStringList{"Pick FFmpeg:|" + dir() + "/old|" + filter});
        if (message.isEmpty())
            QCOMPARE(ui.warnings, QStringList{});
        else
            QVERIFY2(ui.warnings.size() == 1 && ui.warnings[0].startsWith(message), qPrintable(ui.warnings.join('|')));
        // Each setting either takes the picked program and the probe found beside it, or keeps its
        // earlier value.
        QCOMPARE(ui.prefs().str("FFmpeg"), ffmpegStored ? d.chosen : dir() + "/old/ffmpeg");
        QCOMPARE(ui.prefs().str("FFprobe"), ffprobeStored ? ffprobeBeside(d.chosen) : dir() + "/old/ffprobe");
    }

    // ------------------------------------------------------------ start-up check

    void startupCheck_data()
    {
        QTest::addColumn<QString>("os");
        QTest::addColumn<QStringList>("present");
        // A part of the one question asked; empty when none must be asked.
        QTest::addColumn<QString>("question"); // a part of it; empty: no question
        QTest::newRow("both work") << "Linux" << QStringList{"ffmpeg", "ffprobe"} << "";
        // The Debian os-release written below makes the question give its install command.
        QTest::newRow("ffprobe missing, Debian")
            << "Linux" << QStringList{"ffmpeg"} << "Install them with:\n\n    sudo apt install ffmpeg\n\n";
        QTest::newRow("macOS") << "Darwin" << QStringList{"ffmpeg"}
                               << "FFmpeg and/or FFprobe could not be found\nShall I download and install it?\n"
                                  "(Nothing will work without it!)\nIt might take a while,\n"
                                  "but I'll warn you when it's done.)";
        // On Windows, as on macOS, the question offers a download.
        QTest::newRow("Windows") << "Windows" << QStringList{} << "Shall I download and install it?";
    }
    void startupCheck()
    {
        QFETCH(QString, os);
        QFETCH(QStringList, present);
        QFETCH(QString, question);
        const QString f = toolFolder("tools", present);
        // The locator reads this file instead of the system's, through osReleasePath.
        writeFile(dir() + "/os-release", "NAME=\"Debian GNU/Linux\"\nID=debian\n");
        ScriptedUi ui(os);
        ui.prefs().setStr("FFmpeg", f + "/ffmpeg");
        ui.prefs().setStr("FFprobe", f + "/ffprobe");
        // Answers nothing; a request it records would be a download made against the No.
        HttpFixture server; // would see any download
        // Both download sites point at the local server, so a download would reach it.
        ui.prefs().setStr("FFmpegMacSite", server.base());
        ui.prefs().setStr("FFmpegWinSite", server.base());
        ScriptedDialogs d;
        FindFFmpeg ff(ui, d);
        ff.osReleasePath = dir() + "/os-release";
        ff.startupCheck(); // every question answered No
        if (question.isEmpty()) {
            QCOMPARE(ui.questions, QStringList{});
        } else {
            QCOMPARE(ui.questions.size(), 1);
            QVERIFY2(ui.questions[0].contains(question), qPrintable(ui.questions[0]));
        }
        // No warning, no request and no picker: a No leaves everything as it was.
        QCOMPARE(ui.warnings, QStringList{});
        QCOMPARE(server.requests, QStringList{});
        QVERIFY(d.picks.isEmpty());
    }

    void startupOnLinuxOffersPick()
    {
        const QString f = toolFolder("tools", {"ffmpeg", "ffprobe"});
        // A system with no install command known gives the question that asks for the
        // distribution's package.
        writeFile(dir() + "/os-release", "ID=plan9\n");
        ScriptedUi ui("Linux");
        ui.prefs().setStr("FFmpeg", dir() + "/none/ffmpeg");
        ui.prefs().setStr("FFprobe", dir() + "/none/ffprobe");
        // Yes to that question opens the picker.
        ui.answers = {true};
        ScriptedDialogs d;
        d.chosen = f + "/ffmpeg";
        FindFFmpeg ff(ui, d);
        ff.osReleasePath = dir() + "/os-release";
        ff.startupCheck();
        QVERIFY(ui.questions.value(0).contains("Install the ffmpeg package of your distribution"));
        QCOMPARE(d.picks.size(), 1);
        QCOMPARE(ui.warnings, QStringList{"FFmpeg: FFmpeg and FFprobe found and working."});
        QCOMPARE(ui.prefs().str("FFmpeg"), f + "/ffmpeg");
        QCOMPARE(ui.prefs().str("FFprobe"), f + "/ffprobe");
    }

    // ------------------------------------------------------------ installs

    void macInstall_data()
    {
        QTest::addColumn<bool>("applicationsWritable");
        // "good" serves the archive's own checksum, "bad" another one, and "" publishes none.
        QTest::addColumn<QString>("checksum"); // "": none published, "good", "bad"
        // The one answer given when no checksum can be checked.
        QTest::addColumn<bool>("agree");       // to run unchecked programs
        QTest::newRow("applications folder, no checksum, agreed") << true << "" << true;
        QTest::newRow("applications folder not writable") << false << "" << true;
        QTest::newRow("no checksum, declined") << true << "" << false;
        QTest::newRow("checksum matches") << true << "good" << false;
        QTest::newRow("checksum differs") << true << "bad" << false;
    }
    void macInstall()
    {
        QFETCH(bool, applicationsWritable);
        QFETCH(QString, checksum);
        QFETCH(bool, agree);
        HttpFixture server;
        QByteArray archives[2];
        const char *names[2] = {"ffprobe", "ffmpeg"};
        for (int i = 0; i < 2; ++i) {
            const QString zipPath = dir() + QStringLiteral("/served-%1.zip").arg(names[i]);
            // Each archive holds its program, runnable, and a README that is not installed.
            QVERIFY(writeZip(zipPath, {{names[i], standInProgram(names[i]), 0100755}, {"README.txt", "hi", 0100644}}));
            archives[i] = readAll(zipPath);
            const QString path = QStringLiteral("/ffmpeg/getrelease/%1/zip").arg(names[i]);
            server.answer(path, {200, archives[i]});
            // A checksum file is served in every row; with none published it is never asked for.
            server.answer(path + ".sha256", {200, checksum == "good" ? sha256(archives[i]) : sha256("other")});
        }
        ScriptedUi ui("Darwin");
        ui.prefs().setStr("FFmpegMacSite", server.base());
        // An empty name means no checksum is published, which makes the locator ask before running
        // the programs.
        ui.prefs().setStr("FFmpegMacChecksum", checksum.isEmpty() ? "" : ".sha256");
        ui.prefs().setStr("FFmpeg", "/nowhere/ffmpeg");
        ui.prefs().setStr("FFprobe", "/nowhere/ffprobe");
        // Only the first question is answered; the rows expect at most one.
        ui.answers = {agree};
        ScriptedDialogs d;
        FindFFmpeg ff(ui, d);
        ff.tempFolder = dir() + "/tmp";
        QDir().mkpath(ff.tempFolder);
        if (applicationsWritable) {
            ff.applicationsFolder = dir() + "/Applications/";
            QDir().mkpath(ff.applicationsFolder);
        } else {
            // Below a plain file no folder can be made, even by root.
            writeAll(dir() + "/blocked", "a file");
            // A folder below a plain file, which cannot be made.
            ff.applicationsFolder = dir() + "/blocked/Applications/";
        }
        ff.downloadFFmpeg();

        // Where Applications cannot be made, the programs go to the FFmpeg folder of the settings.
        const QString place = applicationsWritable ? dir() + "/Applications" : ui.prefs().settingsFolder() + "/FFmpeg";
        // Installed when the checksum matches, or when none was published and the user agreed; a
        // checksum that differs never installs.
        const bool installed = checksum == "good" || (checksum.isEmpty() && agree);
        // A question only when no checksum is published.
        QCOMPARE(ui.questions.size(), checksum.isEmpty() ? 1 : 0);
        if (installed) {
            QCOMPARE(ui.prefs().str("FFprobe"), place + "/ffprobe");
            QCOMPARE(ui.prefs().str("FFmpeg"), place + "/ffmpeg");
            // The success is told as a warning, and only once.
            QCOMPARE(ui.warnings, QStringList{"Warning: Ok, FFmpeg / FFprobe are installed!"});
            QVERIFY(QFileInfo(place + "/ffmpeg").isExecutable());
            // The archives stay in the temporary folder.
            QCOMPARE(readAll(ff.tempFolder + "/ffmpeg.zip"), archives[1]);
        } else {
            QCOMPARE(ui.prefs().str("FFmpeg"), QString("/nowhere/ffmpeg"));
            QCOMPARE(ui.prefs().str("FFprobe"), QString("/nowhere/ffprobe"));
            QVERIFY(!QFileInfo::exists(place + "/ffmpeg"));
            QVERIFY(!QFileInfo::exists(place + "/ffprobe"));
            // A differing checksum is named in the one warning, and the archive that failed it is
            // not kept.
            if (checksum == "bad") {
                QCOMPARE(ui.warnings.size(), 1);
                QVERIFY(ui.warnings[0].contains("not the published one"));
                QVERIFY(!QFileInfo::exists(ff.tempFolder + "/ffprobe.zip"));
                // Nothing after the damaged first archive is fetched.
                QVERIFY(!server.requests.contains("/ffmpeg/getrelease/ffmpeg/zip"));
            } else {
                QCOMPARE(ui.warnings, QStringList{});
                // A declined install is told as an information, not a warning.
                QCOMPARE(ui.infos, QStringList{"FFmpeg was not installed"});
            }
        }
    }

    void windowsInstall_data()
    {
        // How the essentials archive is served: whole, refused with 404, or without FFprobe.
        QTest::addColumn<QString>("essentials"); // "zip", "404", "incomplete"
        // A full.7z already in the temporary folder, which must then be used and not fetched
        // again.
        QTest::addColumn<bool>("earlier7z");     // a full.7z from an earlier attempt
        QTest::newRow("essentials zip") << "zip" << false;
        QTest::newRow("essentials refused, 7z downloaded") << "404" << false;
        QTest::newRow("essentials refused, earlier 7z") << "404" << true;
        QTest::newRow("zip without ffprobe") << "incomplete" << false;
    }
    void windowsInstall()
    {
        QFETCH(QString, essentials);
        QFETCH(bool, earlier7z);
        HttpFixture server;
        const QString zipPath = dir() + "/served.zip";
        // A folder entry, both programs with no mode given, and a page that is not a program.
        QVector<ZipMemberSpec> members = {{"ffmpeg-7.0-essentials_build/", {}, 040755},
                                          {"ffmpeg-7.0-essentials_build/bin/ffmpeg.exe", standInProgram("ffmpeg")},
                                          {"ffmpeg-7.0-essentials_build/doc/ffmpeg.html", "<html/>", 0100644}};
        // The incomplete row leaves FFprobe out of the archive.
        if (essentials != "incomplete")
            members.push_back({"ffmpeg-7.0-essentials_build/bin/ffprobe.exe", standInProgram("ffprobe")});
        QVERIFY(writeZip(zipPath, members));
        const QByteArray zipBytes = readAll(zipPath);
        const QString zipUrl = "/ffmpeg/builds/ffmpeg-release-essentials.zip";
        const QString sevenUrl = "/ffmpeg/builds/ffmpeg-release-full.7z";
        const QByteArray seven = "7z stand-in archive";
        // Refused, the essentials archive makes the locator turn to the full 7z archive.
        if (essentials == "404")
            server.answer(zipUrl, {404, "Gone for today"});
        else
            server.answer(zipUrl, {200, zipBytes});
        // The essentials checksum is published with a file name, the 7z one alone: both forms are
        // read.
        server.answer(zipUrl + ".sha256", {200, sha256(zipBytes) + "  ffmpeg-release-essentials.zip\n"});
        server.answer(sevenUrl, {200, seven});
        server.answer(sevenUrl + ".sha256", {200, sha256(seven) + "\n"});

        // The stand-in archiver writes the two programs where -o says and
        // records how it was called.
        const QString bin = dir() + "/bin";
        QDir().mkpath(bin);
        writeScript(bin + "/7za", "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$(dirname \"$0\")/7za.args\"\n"
                                  "for a in \"$@\"; do case \"$a\" in -o*) out=\"${a#-o}\";; esac; done\n"
                                  "for p in ffmpeg ffprobe; do\n"
                                  "  printf '#!/bin/sh\\necho \"%s version 7\" >&2\\n' $p > \"$out/$p.exe\"\n"
                                  "  chmod 755 \"$out/$p.exe\"\ndone\n");
        qputenv("PATH", bin.toLocal8Bit() + ":" + m_path);

        ScriptedUi ui("Windows");
        ui.prefs().setStr("FFmpegWinSite", server.base());
        // An earlier setting, which stays only when the install fails.
        ui.prefs().setStr("FFmpeg", "C:/old/ffmpeg.exe");
        ScriptedDialogs d;
        FindFFmpeg ff(ui, d);
        ff.tempFolder = dir() + "/tmp";
        QDir().mkpath(ff.tempFolder);
        if (earlier7z)
            writeAll(ff.tempFolder + "/full.7z", seven);
        ff.downloadFFmpeg();

        // The settings folder lies below LOCALAPPDATA, which init points into the case's folder.
        const QString folder = ui.prefs().settingsFolder() + "/FFmpeg";
        QVERIFY(folder.startsWith(dir() + "/localappdata/"));
        if (essentials == "incomplete") {
            // An archive without FFprobe ends with one warning, nothing installed and the earlier
            // setting kept.
            QCOMPARE(ui.warnings, QStringList{"Warning: Something went wrong, please install FFmpeg / FFprobe manually!"});
            QVERIFY(!QFileInfo::exists(folder + "/ffmpeg.exe"));
            QCOMPARE(ui.prefs().str("FFmpeg"), QString("C:/old/ffmpeg.exe"));
            return;
        }
        QStringList expected;
        // With the essentials refused, its 404 warning comes before the one telling of the
        // install.
        if (essentials == "404")
            expected << "Warning: Download failed: status code 404\nGone for today";
        expected << "Warning: Ok, FFmpeg / FFprobe are installed!";
        QCOMPARE(ui.warnings, expected);
        QCOMPARE(ui.questions, QStringList{}); // every archive matched its published checksum
        QCOMPARE(ui.prefs().str("FFmpeg"), folder + "/ffmpeg.exe");
        QCOMPARE(ui.prefs().str("FFprobe"), folder + "/ffprobe.exe");
        // The installed FFprobe is run and names its version, whichever archive it came from.
        QVERIFY(ff.tryFFmpeg(folder + "/ffprobe.exe"));
        if (essentials == "zip") {
            QCOMPARE(readAll(folder + "/ffmpeg.exe"), standInProgram("ffmpeg"));
            // The zip is enough: the archiver never ran, so it recorded no arguments.
            QVERIFY(!QFileInfo::exists(bin + "/7za.args"));
            // The downloaded zip stays in the temporary folder.
            QCOMPARE(readAll(ff.tempFolder + "/essentials.zip"), zipBytes);
            return;
        }
        QCOMPARE(QString(readAll(bin + "/7za.args")).split('\n', Qt::SkipEmptyParts),
                 (QStringList{"e", ff.tempFolder + "/full.7z", "-o" + folder, "*.exe", "-r", "-y"}));
        // The 7z archive is removed once unpacked, whether downloaded now or left by an earlier
        // attempt.
        QVERIFY(!QFileInfo::exists(ff.tempFolder + "/full.7z"));
        // The 7z archive is fetched only when none lay there already.
        QCOMPARE(server.requests.contains(sevenUrl), !earlier7z);
    }
};

QTEST_MAIN(TestFindFFmpeg)
#include "test_findffmpeg.moc"
