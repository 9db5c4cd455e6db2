// The stream probe of a clip record: ffprobe's JSON gives timecode, frame rate,
// duration, reel name, tracks and the recorded creation time, read by
// readProbeDocument (clips/reading.h) as our own readers' are.
#include "mediaparser.h"

#include "common/numfmt.h"
#include "timecode/timecode.h"
#include "tools/childprocess.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace k64 {

namespace {

// ffprobe prints a few kilobytes per stream; far more means something else is
// talking, and the text is not kept without bound.
constexpr int kMaxProbeText = 64 * 1024 * 1024;

QString lastLine(const QString &s)
{
    const QStringList lines = s.split('\n', Qt::SkipEmptyParts);
    return lines.isEmpty() ? QString() : lines.last().trimmed();
}

} // namespace

void Mediaparser::ffprobe()
{
    isbusy = true;
    failure.clear();
    main().info(QCoreApplication::translate("k64::Mediaparser", "Analyzing %1").arg(basename));
    m_probeText.clear();
    m_probeOverflow = false;
    m_probe = std::make_unique<AsyncTool>();
    m_probe->onOutput = [this](const QByteArray &chunk) { readStdOutput(chunk); };
    m_probe->onFinished = [this](int code, QProcess::ExitStatus status) { renderdone(code, status); };
    m_probe->onFailedToStart = [this](const Reason &reason) { probeFailed(reason.shown()); };
    // An absolute path can never be taken for an option.
    const QString file = QFileInfo(fullpath).absoluteFilePath();
    m_probe->start(main().prefs().str(QStringLiteral("FFprobe")),
                   {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-print_format"), QStringLiteral("json"),
                    QStringLiteral("-show_format"), QStringLiteral("-show_streams"), file});
}

void Mediaparser::readStdOutput(const QByteArray &chunk)
{
    if (m_probeOverflow)
        return;
    if (m_probeText.size() + qint64(chunk.size()) > kMaxProbeText) {
        m_probeOverflow = true;
        m_probeText.clear();
        return;
    }
    m_probeText += chunk;
}

void Mediaparser::probeFailed(const QString &reason)
{
    // The record is failed, not waiting: it holds no probe slot, is never
    // started again by a refresh, and the batch refuses to change until it is
    // removed. The command line reports `failure`.
    failure = reason;
    isbusy = false;
    main().info(QCoreApplication::translate("k64::Mediaparser", "Could not analyse %1: %2").arg(basename, reason));
    main().displayClips();
}

void Mediaparser::renderdone(int exitCode, QProcess::ExitStatus exitStatus)
{
    const QString program = m_probe ? m_probe->program() : QStringLiteral("ffprobe");
    const QString err = m_probe ? lastLine(m_probe->errorTail()) : QString();
    const QString detail = err.isEmpty() ? QString() : QStringLiteral(": ") + err;
    if (m_probeOverflow) {
        probeFailed(QCoreApplication::translate("k64::Mediaparser", "the output of %1 is far too long to be a probe result").arg(program));
        return;
    }
    if (m_probeText.trimmed().isEmpty()) {
        probeFailed((exitStatus == QProcess::CrashExit
                         ? QCoreApplication::translate("k64::Mediaparser", "%1 printed nothing (it crashed)").arg(program)
                         : QCoreApplication::translate("k64::Mediaparser", "%1 printed nothing (it exited with status %2)").arg(program, QString::number(exitCode))) +
                    detail);
        return;
    }
    Json j;
    try {
        // Text that is not valid UTF-8 (a tag written in another encoding) is
        // read with replacement characters rather than failing the whole probe.
        const QByteArray utf8 = QString::fromUtf8(m_probeText).toUtf8();
        j = Json::parse(utf8.constData(), utf8.constData() + utf8.size());
    } catch (const Json::exception &) {
        probeFailed(QCoreApplication::translate("k64::Mediaparser", "the output of %1 is not JSON").arg(program) + detail);
        return;
    }
    try {
        analyseprobe(j);
    } catch (const Error &e) {
        probeFailed(e.shownReason() + detail);
        return;
    } catch (const Json::exception &e) {
        probeFailed(QCoreApplication::translate("k64::Mediaparser", "unexpected output of %1: %2").arg(program, QString::fromUtf8(e.what())));
        return;
    }
    processed = true;
    isbusy = false;
    main().displayClips();
}

void Mediaparser::analyseprobe(const Json &jsondict)
{
    readMore([&](Reading &r) { readProbeDocument(jsondict, fullpath, main(), r); });
}

} // namespace k64
