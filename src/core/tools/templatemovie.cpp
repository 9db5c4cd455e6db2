/*
 * Makes the template movie. arguments builds the ffmpeg command line. The constructor creates a
 * private temporary folder, runs ffmpeg into it and waits for it, and keeps a diagnostic line
 * instead of judging the result. remove deletes the folder once and is called again, harmlessly,
 * by the destructor, so path() names a real file only until the first remove.
 */
#include "templatemovie.h"

#include "common/logging.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

namespace k64 {

QStringList TemplateMovie::arguments(const QString &input, const QString &aspect, const QString &timecode,
                                     const QString &reel, const QString &output)
{
    QStringList a{QStringLiteral("-hide_banner"), QStringLiteral("-i"), QFileInfo(input).absoluteFilePath()};
    if (!aspect.isEmpty())
        a << QStringLiteral("-aspect") << aspect;
    // The stream data is copied for only 0.1 seconds, so the run is short whatever the clip's
    // length; reel "A001" gives the argument "reel_name=A001".
    a << QStringLiteral("-timecode") << timecode << QStringLiteral("-metadata:s:v:0") << QStringLiteral("reel_name=") + reel
      << QStringLiteral("-c") << QStringLiteral("copy") << QStringLiteral("-t") << QStringLiteral("0.1")
      << QFileInfo(output).absoluteFilePath() << QStringLiteral("-y");
    return a;
}

TemplateMovie::TemplateMovie(const Request &r)
{
    m_dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/kestrana64-XXXXXX"));
    if (!m_dir->isValid())
        throw IoError(r.input, Reason::translate("k64::FFmpeg", "cannot make a private temporary folder for the template movie: %1").arg(m_dir->errorString()));
    m_dir->setAutoRemove(false); // remove() reports its own failure
    m_path = m_dir->filePath(QString::fromLatin1(fileName));

    QProcess p;
    p.setProcessChannelMode(QProcess::SeparateChannels);
    p.setStandardInputFile(QProcess::nullDevice()); // ffmpeg must never wait for keys
#ifdef Q_OS_WIN
    p.setCreateProcessArgumentsModifier([](QProcess::CreateProcessArguments *args) { args->flags |= 0x08000000; /* CREATE_NO_WINDOW */ });
#endif
    p.start(r.ffmpeg, arguments(r.input, r.aspect, r.timecode, r.reel, m_path));
    if (!p.waitForStarted(30000)) {
        m_diagnostic = QCoreApplication::translate("k64::FFmpeg", "ffmpeg (%1) could not be started: %2").arg(r.ffmpeg, p.errorString());
        return;
    }
    // On timeout ffmpeg is killed and given five more seconds to exit; a timeoutMs of 120000 is
    // reported as 120 seconds.
    if (!p.waitForFinished(r.timeoutMs)) {
        p.kill();
        p.waitForFinished(5000);
        m_diagnostic = QCoreApplication::translate("k64::FFmpeg", "ffmpeg (%1) did not finish within %2 seconds").arg(r.ffmpeg).arg(r.timeoutMs / 1000);
        return;
    }
    // Splitting on CR as well as LF, and dropping empty parts, finds the last line ffmpeg printed
    // even when its lines end in a bare carriage return; this runs whether or not the movie was
    // made.
    const QStringList lines = QString::fromLocal8Bit(p.readAllStandardError()).split(QRegularExpression(QStringLiteral("[\r\n]")), Qt::SkipEmptyParts);
    if (!lines.isEmpty())
        m_diagnostic = QCoreApplication::translate("k64::FFmpeg", "ffmpeg said: %1").arg(lines.last().trimmed());
}

TemplateMovie::~TemplateMovie() { remove(); }

bool TemplateMovie::exists() const { return QFileInfo(m_path).isFile(); }

bool TemplateMovie::remove()
{
    // After the first call m_dir is null, so later calls, the destructor's included, do nothing
    // and return true.
    if (!m_dir)
        return true;
    const bool ok = m_dir->remove();
    m_dir.reset();
    if (!ok)
        qCDebug(lcTools) << "cannot remove a temporary file";
    return ok;
}

} // namespace k64
