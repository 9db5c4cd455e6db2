// Read-only means read-only: a clip whose permission bits give no one write
// access is refused by the real program even when it runs as root (which the
// system's own check lets write anything), and a user without write access
// is refused too; each run names the file and the reason and leaves every
// byte as it was.
#include "formats/sequence/imagesequence.h"
#include "imagefixtures.h"
#include "movies.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>
#include <unistd.h>

using namespace k64;
using namespace k64::test;

class TestReadOnly : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void refused_data();
    void refused();

private:
    QString make(const QString &kind);
    QTemporaryDir m_dir;
    int m_n = 0;
};

void TestReadOnly::initTestCase()
{
    QVERIFY(m_dir.isValid());
    isolateSettings(m_dir);
    if (!haveProgram("ffmpeg"))
        QSKIP("ffmpeg is needed to make the clips");
    // The unprivileged user must reach the files.
    QFile::setPermissions(m_dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                            QFileDevice::ReadOther | QFileDevice::ExeOther | QFileDevice::ReadGroup |
                                            QFileDevice::ExeGroup);
}

// A clip of `kind` in a folder of its own; the path of the file to change.
QString TestReadOnly::make(const QString &kind)
{
    const QString dir = m_dir.path() + QStringLiteral("/c%1").arg(m_n++);
    QDir().mkpath(dir);
    QFile::setPermissions(dir, QFileInfo(m_dir.path()).permissions());
    if (kind == QLatin1String("mov")) {
        MovieOptions o;
        o.codec = "mpeg4";
        o.timecode = "01:00:00:00";
        return makeMovie(dir, o);
    }
    if (kind == QLatin1String("wav")) {
        const QString file = dir + "/take.wav";
        runTool("ffmpeg", {"-v", "error", "-f", "lavfi", "-i", "anullsrc=r=48000:cl=mono", "-t", "0.1", "-c:a", "pcm_s16le",
                           "-write_bext", "1", "-metadata", "time_reference=172800000", file});
        return file;
    }
    if (kind == QLatin1String("mxf")) {
        const QString file = dir + "/a.mxf";
        runTool("ffmpeg", {"-v", "error", "-f", "lavfi", "-i", "testsrc=size=64x36:rate=25", "-t", "0.2", "-c:v", "mpeg2video",
                           "-timecode", "01:00:00:00", file});
        return file;
    }
    const QString file = dir + "/f_0001.dng";
    writeAll(file, makeTiff(Endian::Little, {bytesTag(kTagTimeCodes, QByteArray(8, '\0'))}));
    return file;
}

void TestReadOnly::refused_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("asRoot"); // false: an unprivileged user, the file writable only by its owner
    QTest::addColumn<QString>("reason");
    for (const char *kind : {"mov", "wav", "mxf", "dng"}) {
        QTest::newRow(qPrintable(QStringLiteral("%1 0444 as root").arg(kind))) << kind << true << "the file is read-only (permissions r--r--r--)";
        QTest::newRow(qPrintable(QStringLiteral("%1 0644 of another user").arg(kind))) << kind << false << "no permission to write the file";
    }
}

void TestReadOnly::refused()
{
    QFETCH(QString, kind);
    QFETCH(bool, asRoot);
    QFETCH(QString, reason);
    if (::geteuid() != 0)
        QSKIP("runs as root, to check both the root and the unprivileged case");
    const QString file = make(kind);
    QVERIFY2(QFileInfo(file).size() > 0, qPrintable(file));
    QFile::setPermissions(file, asRoot ? QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther
                                       : QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                             QFileDevice::ReadOther);
    const QByteArray before = readAll(file);
    ToolResult r;
    if (asRoot) {
        r = runTool(programPath(), {file, "-tc", "02:00:00:00", "-reel", "B002"});
    } else {
        if (!haveProgram("setpriv"))
            QFAIL("setpriv is needed to run as an unprivileged user");
        // A settings folder of its own that the user may write.
        const QString home = m_dir.path() + QStringLiteral("/home%1").arg(m_n);
        QDir().mkpath(home);
        QFile::setPermissions(home, QFileDevice::Permissions(0x7777));
        r = runTool("setpriv", {"--reuid=nobody", "--regid=nogroup", "--clear-groups", "env", "XDG_DATA_HOME=" + home,
                                programPath(), file, "-tc", "02:00:00:00", "-reel", "B002"});
    }
    const QString err = QString::fromUtf8(r.err);
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(err.startsWith("error, could not change: ") && err.contains(QFileInfo(file).fileName()) && err.contains(reason), qPrintable(err));
    QCOMPARE(readAll(file), before);
}

QTEST_GUILESS_MAIN(TestReadOnly)
#include "test_readonly.moc"
