/*
 * Helpers shared by the tests. They run an outside program to completion with a timeout, point the
 * settings location at a temporary folder, read and write whole files, make patterned bytes and a
 * tone WAV through ffmpeg, and store a fixed new timecode in preferences.
 */
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace k64::test {

ToolResult runTool(const QString &program, const QStringList &args, int timeoutMs, const QByteArray &input)
{
    QProcess p;
    p.start(program, args);
    ToolResult r;
    // A program that cannot start leaves exitCode at -1, so ok() is false, and err names the
    // program.
    if (!p.waitForStarted(10000)) {
        r.err = ("cannot start " + program).toUtf8();
        return r;
    }
    if (!input.isEmpty())
        p.write(input);
    // Closing the write channel gives the program end of input even when nothing was written, so a
    // program reading standard input does not wait for more.
    p.closeWriteChannel();
    // On timeout the process is killed and reaped before returning, and exitCode stays -1.
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        r.err = "timed out";
        return r;
    }
    // A crashed process counts as exit code -1, so ok() is false for it.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

QString programPath() { return QStringLiteral(KESTRANA_BINARY); }

QString isolateSettings(const QTemporaryDir &dir)
{
    const QString home = dir.path() + QStringLiteral("/xdg");
    QDir().mkpath(home);
    // The variable is set for the whole test process, so every later settings lookup in it uses
    // this folder.
    qputenv("XDG_DATA_HOME", QFile::encodeName(home));
    return home;
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

void writeAll(const QString &path, const QByteArray &data)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(data);
}

QString putFile(const QString &path, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    writeAll(path, data);
    return path;
}

QByteArray patternBytes(int size, int seed)
{
    QByteArray b(size, '\0');
    // seed + 7i walks through the byte values, and i >> 9 adds 1 every 512 bytes, so each block is
    // its own shift. Byte 512, for example, is seed + 3585 mod 256 instead of seed + 3584.
    for (int i = 0; i < size; ++i)
        b[i] = char(seed + i * 7 + (i >> 9));
    return b;
}

QString sineWav(const QString &path, int seconds)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    const auto r = runTool("ffmpeg", {"-v", "error", "-y", "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=48000", "-t",
                                      QString::number(seconds), "-c:a", "pcm_s16le", "-write_bext", "1", path});
    if (!r.ok())
        qWarning("%s", r.err.constData());
    return path;
}

bool haveProgram(const QString &name) { return !QStandardPaths::findExecutable(name).isEmpty(); }

void fixNewTimecode(Prefs &prefs)
{
    prefs.setStr("outputtimecode", "Fixed to:");
    prefs.setStr("timecode", "10:00:00:00");
    prefs.set("secs", 36000.0);
    // 10 hours is 36000 s, which at 48 kHz is 1,728,000,000 samples, computed as int64_t.
    prefs.set("samples", int64_t(36000) * 48000);
}

} // namespace k64::test
