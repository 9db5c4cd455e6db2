// The locator itself: the start-up check, the picker and the downloads. The
// only code that needs Qt Network, so it is a library of its own
// (kestrana_locator) that only the window links.
#include "findffmpeg.h"

#include "common/logging.h"
#include "platform/os.h"
#include "tools/childprocess.h"
#include "tools/zipmembers.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QStandardPaths>
#include <functional>
#include <memory>
#include <unistd.h>

namespace k64 {

namespace {

// Size of each piece handed to the chunk callback; progressText also divides the expected length
// by it to turn a count of pieces into a percentage.
constexpr qint64 kChunk = 8192;
// Cap on how much of a refusal's body (status 400 or above) is kept; drain and the end of fetch
// both read only what remains below it, so the warning text stays bounded.
constexpr qint64 kMaxErrorBody = 64 * 1024;

// Shared first line of the warnings shown when an automatic install on macOS or Windows fails.
QString manually() { return QCoreApplication::translate("k64::FFmpeg", "Something went wrong, please install FFmpeg / FFprobe manually!"); }

// Done means the whole body went through the chunk callback, HttpError means the server answered
// 400 or above (status and body set), Failed means any other end with reason set. It starts as
// Failed so every early return reports a failure.
struct FetchResult {
    enum Outcome { Done, HttpError, Failed } outcome = Failed;
    int status = 0;
    QByteArray body; // the server's text of a refusal
    QString reason;  // why a transfer failed
};

using StartFn = std::function<void(qint64 expected)>;
// Returns a reason to stop the transfer, or an empty text to go on.
using ChunkFn = std::function<QString(const QByteArray &chunk, qint64 expected)>;

// One GET, streamed in pieces of kChunk bytes (the last may be shorter). The
// window stays responsive because the transfer runs in a nested event loop.
FetchResult fetch(const QUrl &url, const DownloadLimits &limits, const StartFn &onStart, const ChunkFn &onChunk)
{
    // Checked before any request, so an invalid or insecure url never reaches the network and
    // comes back Failed with a reason.
    FetchResult r;
    if (!url.isValid() || !secureAddress(url)) {
        r.reason = QCoreApplication::translate("k64::FFmpeg", "refused the address %1: only https addresses are used").arg(url.toString());
        return r;
    }
    QNetworkAccessManager nam;
    QNetworkRequest req(url);
    // UserVerifiedRedirectPolicy makes Qt wait for redirectAllowed before following each redirect,
    // so the redirected handler below can refuse a target before anything is fetched from it.
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    req.setMaximumRedirectsAllowed(limits.maxRedirects);
    req.setTransferTimeout(limits.transferTimeoutMs);
    // The stated length must be the length of what is written to disk.
    req.setRawHeader("Accept-Encoding", "identity");
    req.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Kestrana64/%1").arg(QString::fromLatin1(kProgramVersion)));
    // Declared after nam, so the reply is destroyed before the manager that made it when fetch
    // returns.
    std::unique_ptr<QNetworkReply> reply(nam.get(req));

    // stop holds the first reason to end the transfer; once it is set, drain does nothing more and
    // the result is Failed with that reason.
    QString stop;
    // pending collects bytes until a full kChunk piece is ready; refusal holds the capped body of
    // a refusal.
    QByteArray pending;
    QByteArray refusal;
    // expected is the stated Content-Length, or 0 when unknown; total counts the bytes already
    // handed to onChunk.
    qint64 expected = 0;
    qint64 total = 0;
    bool started = false;
    // Only the first reason is kept, so a later abort for another cause does not replace the one
    // that started it.
    auto abortWith = [&](const QString &why) {
        if (stop.isEmpty())
            stop = why;
        reply->abort();
    };
    // 0 while no HTTP status is known, for example before the headers arrived or after a
    // connection failure.
    auto statusNow = [&] {
        const QVariant v = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        return v.isValid() ? v.toInt() : 0;
    };
    // Counts the piece into total before handing it on, so total always equals what onChunk was
    // given; a non-empty answer from onChunk aborts the transfer.
    auto deliver = [&] {
        total += pending.size();
        const QString why = onChunk(pending, expected);
        pending.clear();
        if (!why.isEmpty())
            abortWith(why);
    };
    // Runs on each readyRead with atEnd false, and once more after the loop with atEnd true to
    // read late bytes and flush a last short piece.
    auto drain = [&](bool atEnd) {
        if (!stop.isEmpty())
            return;
        const int status = statusNow();
        // For a refusal the body is kept only up to kMaxErrorBody and the rest is read and
        // discarded, so none of it reaches onChunk.
        if (status >= 400) {
            refusal += reply->read(kMaxErrorBody - refusal.size());
            reply->readAll();
            return;
        }
        // A 3xx answer is a redirect on its way; its body is not the file and is ignored.
        if (status >= 300)
            return;
        // On the first good data the stated length is read once. A missing or negative length
        // becomes 0, meaning unknown, and the limit is then enforced only while reading. Example:
        // a stated 3000000000 bytes against the default maxBytes of 2147483648 aborts before any
        // byte is stored.
        if (!started) {
            started = true;
            expected = qMax<qint64>(0, reply->header(QNetworkRequest::ContentLengthHeader).toLongLong());
            if (expected > limits.maxBytes) {
                abortWith(QCoreApplication::translate("k64::FFmpeg", "the download of %1 bytes is larger than the limit of %2 bytes")
                              .arg(expected)
                              .arg(limits.maxBytes));
                return;
            }
            if (onStart)
                onStart(expected);
        }
        // Each read fills pending at most to kChunk, so every piece delivered before the end is
        // exactly kChunk bytes. The limit check counts pending too, so an unstated or understated
        // length cannot pass maxBytes. Example: with maxBytes 10000 and one 8192 piece delivered,
        // pending reaching 1809 gives 10001 and aborts.
        while (stop.isEmpty() && reply->bytesAvailable() > 0) {
            pending += reply->read(kChunk - pending.size());
            if (total + pending.size() > limits.maxBytes) {
                abortWith(QCoreApplication::translate("k64::FFmpeg", "the download is larger than the limit of %1 bytes").arg(limits.maxBytes));
                return;
            }
            if (pending.size() == kChunk)
                deliver();
        }
        // Only at the end is a short last piece delivered; earlier calls keep it waiting for more
        // bytes.
        if (atEnd && stop.isEmpty() && !pending.isEmpty())
            deliver();
    };

    // Every handler above runs from inside this nested loop, while the locals they capture by
    // reference are still alive.
    QEventLoop loop;
    // A redirect target may be relative, so it is resolved against the current url before the
    // check; only secure targets are followed, any other aborts the transfer.
    QObject::connect(reply.get(), &QNetworkReply::redirected, reply.get(), [&](const QUrl &to) {
        const QUrl next = reply->url().resolved(to);
        if (secureAddress(next))
            emit reply->redirectAllowed();
        else
            abortWith(QCoreApplication::translate("k64::FFmpeg", "refused a redirect to the insecure address %1").arg(next.toString()));
    });
    // The handlers use the reply as context object, so they are disconnected when the reply is
    // destroyed at the end of fetch.
    QObject::connect(reply.get(), &QNetworkReply::readyRead, reply.get(), [&] { drain(false); });
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // Skips the loop when the reply has already finished, since the finished signal connected
    // above would then never come to quit it.
    if (!reply->isFinished())
        loop.exec();

    // The order of checks matters: a reason set by abortWith wins over the error that aborting
    // itself causes, and an HTTP refusal is reported before the network error Qt also sets for it.
    r.status = statusNow();
    if (!stop.isEmpty()) {
        r.reason = stop;
        return r;
    }
    // Adds what of the refusal body arrived after the last readyRead, still within the cap.
    if (r.status >= 400) {
        refusal += reply->read(kMaxErrorBody - refusal.size());
        r.outcome = FetchResult::HttpError;
        r.body = refusal;
        return r;
    }
    // Failures with no usable answer, such as a lost connection or the transfer timeout, end here
    // with Qt's own message.
    if (reply->error() != QNetworkReply::NoError) {
        r.reason = reply->errorString();
        return r;
    }
    // Reads bytes that arrived after the last readyRead and delivers the last short piece.
    drain(true);
    if (!stop.isEmpty()) {
        r.reason = stop;
        return r;
    }
    // With a known length, a body of any other size is a failure; with expected 0 any size within
    // maxBytes is accepted. Example: 5000 bytes received of 9000 stated gives "after 5000 of 9000
    // bytes".
    if (expected > 0 && total != expected) {
        r.reason = QCoreApplication::translate("k64::FFmpeg", "the connection ended after %1 of %2 bytes").arg(total).arg(expected);
        return r;
    }
    r.outcome = FetchResult::Done;
    return r;
}

// Picks the progress label from the name the archive is saved under; the macOS archives are saved
// as ffmpeg.zip and ffprobe.zip, and any other name gets the combined label.
QString prefixFor(const QString &filePath)
{
    if (filePath.endsWith(QLatin1String("ffmpeg.zip")))
        return QCoreApplication::translate("k64::FFmpeg", "downloading FFmpeg: ");
    if (filePath.endsWith(QLatin1String("ffprobe.zip")))
        return QCoreApplication::translate("k64::FFmpeg", "downloading FFprobe: ");
    return QCoreApplication::translate("k64::FFmpeg", "downloading FFmpeg / FFprobe: ");
}

// The percentage counts the pieces written before this one, not bytes. Example: expected 81920 is
// 10 pieces, so with 3 pieces before, the text reads 30%. It is capped at 100; with no known
// length the text gives megabytes with one decimal instead.
QString progressText(const QString &prefix, qint64 chunksBefore, qint64 received, qint64 expected)
{
    if (expected <= 0)
        return prefix + QCoreApplication::translate("k64::FFmpeg", "%1 MB received").arg(QString::number(double(received) / 1e6, 'f', 1));
    const double pct = double(chunksBefore) * 100.0 / (double(expected) / double(kChunk));
    return prefix + QString::number(qMin<qint64>(100, qint64(pct))) + QStringLiteral("%");
}

// A file made anew, never one found in its place: whatever lay there (a link
// planted by someone else included) is removed, not written through.
bool openFresh(QFile &f)
{
    // Removing first and then opening with NewOnly makes the open fail if anything reappears at
    // the name in between, instead of writing into it.
    QFile::remove(f.fileName());
    return f.open(QIODevice::WriteOnly | QIODevice::NewOnly);
}

// flush hands Qt's buffer to the system and fsync waits until the data is on disk, so the later
// rename happens after the bytes were stored; a file that is not open has no handle and makes this
// false.
bool fileSynced(QFile &f)
{
    return f.flush() && ::fsync(f.handle()) == 0;
}

} // namespace

bool secureAddress(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return !url.host().isEmpty();
    if (scheme != QLatin1String("http"))
        return false;
    const QString host = url.host().toLower();
    if (host == QLatin1String("localhost"))
        return true;
    QHostAddress address;
    return address.setAddress(host) && address.isLoopback();
}

// ---------------------------------------------------------------- the locator

FindFFmpeg::FindFFmpeg(UserInterface &ui, LocatorDialogs &dialogs) : m_ui(ui), m_dialogs(dialogs) {}

// An empty tempFolder means the system's temporary folder.
QString FindFFmpeg::temp(const QString &name) const
{
    return (tempFolder.isEmpty() ? QDir::tempPath() : tempFolder) + QLatin1Char('/') + name;
}

// The install place inside the user's settings folder, used on Windows and as the macOS fallback
// when the applications folder cannot be written.
QString FindFFmpeg::ffmpegFolder() const { return m_ui.prefs().settingsFolder() + QStringLiteral("/FFmpeg"); }

// The FFmpegMacSite preference plus a fixed path naming the program; verifyChecksum adds the
// checksum suffix to this address.
QUrl FindFFmpeg::macArchive(const QString &program) const
{
    return QUrl(m_ui.prefs().str(QStringLiteral("FFmpegMacSite")) +
                QStringLiteral("/ffmpeg/getrelease/%1/zip").arg(program));
}

QUrl FindFFmpeg::windowsArchive(bool sevenZip) const
{
    return QUrl(m_ui.prefs().str(QStringLiteral("FFmpegWinSite")) +
                (sevenZip ? QStringLiteral("/ffmpeg/builds/ffmpeg-release-full.7z")
                          : QStringLiteral("/ffmpeg/builds/ffmpeg-release-essentials.zip")));
}

// An empty path fails at once. On macOS the quarantine attribute is removed first, recursively, so
// the system lets a downloaded program run. Success needs the program to start and end within
// runTimeoutMs, with its standard error containing the word version in any case.
bool FindFFmpeg::tryFFmpeg(const QString &path)
{
    if (path.isEmpty())
        return false;
    if (isMacName(m_ui.osName()))
        runSync(QStringLiteral("xattr"), {QStringLiteral("-dr"), QStringLiteral("com.apple.quarantine"), path},
                runTimeoutMs);
    const SyncResult r = runSync(path, {}, runTimeoutMs);
    if (!r.started || !r.finished)
        return false;
    return QString::fromUtf8(r.err).toLower().contains(QLatin1String("version"));
}

// Both preferences must pass; ffprobe is tried only when ffmpeg passed.
void FindFFmpeg::startupCheck()
{
    Prefs &p = m_ui.prefs();
    if (tryFFmpeg(p.str(QStringLiteral("FFmpeg"))) && tryFFmpeg(p.str(QStringLiteral("FFprobe"))))
        return;
    const QString os = m_ui.osName();
    if (isMacName(os) || isWindowsName(os)) {
        if (m_ui.askuser(QCoreApplication::translate("k64::FindFFmpeg", "FFmpeg and/or FFprobe could not be found\nShall I download and install it?\n"
                                        "(Nothing will work without it!)\nIt might take a while,\n"
                                        "but I'll warn you when it's done.)"),
                         QStringLiteral("Warning"))) {
            // Lets the question window close and repaint before the long download starts.
            QCoreApplication::processEvents();
            downloadFFmpeg();
        }
        return;
    }
    // Nothing is downloaded here: the distribution's own package is the safe
    // and updated way to get the programs.
    QFile release(osReleasePath);
    // At most 64 KiB of the os-release file are read; when it is missing or names no known
    // distribution, a general hint replaces the command.
    const QString command = release.open(QIODevice::ReadOnly) ? installCommand(release.read(64 * 1024)) : QString();
    const QString how = command.isEmpty()
                            ? QCoreApplication::translate("k64::FindFFmpeg", "Install the ffmpeg package of your distribution,")
                            : QCoreApplication::translate("k64::FindFFmpeg", "Install them with:\n\n    %1\n\n").arg(command);
    if (m_ui.askuser(QCoreApplication::translate("k64::FindFFmpeg", "FFmpeg and/or FFprobe could not be found\n(Nothing will work without it!)\n\n") +
                         how + QCoreApplication::translate("k64::FindFFmpeg", "or point at them with \"Pick FFmpeg\" in the Setup menu.\n\n"
                                                                     "Pick FFmpeg now?"),
                     QStringLiteral("Warning")))
        pickFFmpeg();
}

void FindFFmpeg::pickFFmpeg()
{
    // A bare program name is looked up on the path so the picker can start in its folder; a name
    // that is not found leaves the picker with no start folder.
    QString current = m_ui.prefs().str(QStringLiteral("FFmpeg"));
    if (!current.isEmpty() && !current.contains(QLatin1Char('/')))
        current = QStandardPaths::findExecutable(current);
    const QString start = current.isEmpty() ? QString() : QFileInfo(current).absolutePath();
    // On Windows the filter accepts FFmpeg with any extension.
    const QString filter =
        isWindowsName(m_ui.osName()) ? QStringLiteral("FFmpeg (FFmpeg.*)") : QStringLiteral("FFmpeg (ffmpeg)");
    const QString chosen = m_dialogs.pickFile(QCoreApplication::translate("k64::FindFFmpeg", "Pick FFmpeg:"), start, filter);
    // An empty answer means the picker was cancelled, and the preferences stay as they were.
    if (chosen.isEmpty())
        return;
    usePicked(chosen);
}

void FindFFmpeg::usePicked(const QString &chosen)
{
    // Each program is stored on its own success, so a working ffmpeg is kept even when no working
    // ffprobe is beside it; only both together give the success message.
    Prefs &p = m_ui.prefs();
    const QString probe = ffprobeBeside(chosen);
    const bool ffmpegOk = tryFFmpeg(chosen);
    if (ffmpegOk)
        p.setStr(QStringLiteral("FFmpeg"), chosen);
    const bool probeOk = tryFFmpeg(probe);
    if (probeOk)
        p.setStr(QStringLiteral("FFprobe"), probe);
    if (ffmpegOk && probeOk) {
        m_ui.warnuser(QCoreApplication::translate("k64::FindFFmpeg", "FFmpeg and FFprobe found and working."), QStringLiteral("FFmpeg"));
        return;
    }
    m_ui.warnuser(QCoreApplication::translate("k64::FindFFmpeg", "FFmpeg / FFprobe could not be found!<br>Download it from here:<br><br>"
                                                              "<a href=\"https://ffmpeg.org/download.html\">ffmpeg.org/download.html</a>"
                                                              "<br><br>See the manual about installing it."),
                  QStringLiteral("Warning"));
}

// ---------------------------------------------------------------- downloads

bool FindFFmpeg::download(const QUrl &url, const QString &filePath)
{
    const QString prefix = prefixFor(filePath);
    // The archive appears under its own name only when complete, so a broken
    // transfer never leaves something that a later attempt would take as whole.
    const QString part = filePath + QStringLiteral(".part");
    // out stays closed until the first good data arrives, so a refused or failed transfer creates
    // no part file.
    QFile out(part);
    // Records whether onStart ran, so the progress window is closed only when it was shown.
    bool windowOpen = false;
    qint64 chunks = 0;
    qint64 received = 0;
    QString writeError;

    // onStart runs once, on the first good data; a failure to create the file is only remembered
    // there and turned into the stop reason by the next piece.
    const FetchResult r = fetch(
        url, limits,
        [&](qint64) {
            m_dialogs.showpercentage(QString());
            windowOpen = true;
            if (!openFresh(out))
                writeError = out.errorString();
        },
        [&](const QByteArray &chunk, qint64 expected) -> QString {
            // Stops at the first piece when the file could not be made, rather than fetching the
            // rest for nothing.
            if (!writeError.isEmpty())
                return QCoreApplication::translate("k64::FFmpeg", "cannot write %1: %2").arg(part, writeError);
            // The text is shown before this piece is counted, so the first piece shows 0%.
            m_dialogs.showpercentage(progressText(prefix, chunks, received, expected));
            ++chunks;
            received += chunk.size();
            // Every piece is flushed at once, so a write error stops the transfer at that piece.
            if (out.write(chunk) != chunk.size() || !out.flush())
                return QCoreApplication::translate("k64::FFmpeg", "cannot write %1: %2").arg(part, out.errorString());
            return {};
        });
    if (windowOpen)
        m_dialogs.closeProgress();

    QString failure;
    if (r.outcome == FetchResult::Done) {
        if (!out.isOpen() && writeError.isEmpty() && !openFresh(out))
            writeError = out.errorString(); // an empty body
        if (!writeError.isEmpty())
            failure = QCoreApplication::translate("k64::FFmpeg", "cannot write %1: %2").arg(part, writeError);
        else if (!fileSynced(out))
            failure = QCoreApplication::translate("k64::FFmpeg", "cannot write %1: %2").arg(part, out.errorString());
        // Closed before the rename so all its data is written and the handle released.
        out.close();
        if (failure.isEmpty()) {
            // The old file is removed first because QFile::rename does not replace an existing
            // file.
            QFile::remove(filePath);
            if (QFile::rename(part, filePath))
                return true;
            failure = QCoreApplication::translate("k64::FFmpeg", "cannot rename %1 to %2").arg(part, filePath);
        }
    }
    // Every failure path ends here: the part file is removed so no partial archive remains.
    out.close();
    QFile::remove(part);
    // A refusal shows the status and the server's text, already capped by kMaxErrorBody in fetch.
    if (r.outcome == FetchResult::HttpError) {
        m_ui.warnuser(QCoreApplication::translate("k64::FindFFmpeg", "Download failed: status code %1\n%2").arg(r.status).arg(QString::fromUtf8(r.body)));
        return false;
    }
    // A local write or rename failure is reported in preference to fetch's reason.
    if (failure.isEmpty())
        failure = r.reason;
    m_ui.warnuser(QCoreApplication::translate("k64::FindFFmpeg", "Something went wrong downloading...\n%1\n%2").arg(url.toString(), failure));
    return false;
}

// An empty suffix means the site publishes no checksum. The checksum text is fetched with a
// 4096-byte limit, the same amount parseSha256 looks at. Any failure to fetch or read a digest
// gives Unavailable; only a readable digest that differs gives Mismatch, which includes a file
// that cannot be read, since its empty hash matches no digest.
FindFFmpeg::Check FindFFmpeg::verifyChecksum(const QUrl &archive, const QString &file, const QString &suffix,
                                             QString &detail)
{
    if (suffix.isEmpty()) {
        detail = QCoreApplication::translate("k64::FFmpeg", "%1 publishes no checksum").arg(archive.host());
        return Check::Unavailable;
    }
    const QUrl sumUrl(archive.toString() + suffix);
    QByteArray text;
    DownloadLimits small = limits;
    small.maxBytes = 4096;
    const FetchResult r = fetch(sumUrl, small, {}, [&](const QByteArray &chunk, qint64) {
        text += chunk;
        return QString();
    });
    const QByteArray published = r.outcome == FetchResult::Done ? parseSha256(text) : QByteArray();
    if (published.isEmpty()) {
        detail = QCoreApplication::translate("k64::FFmpeg", "no checksum could be read from %1").arg(sumUrl.toString());
        return Check::Unavailable;
    }
    const QByteArray actual = sha256OfFile(file);
    if (actual != published) {
        detail = QCoreApplication::translate("k64::FFmpeg", "%1 does not match the checksum published at %2").arg(file, sumUrl.toString());
        return Check::Mismatch;
    }
    return Check::Verified;
}

// unverified is only ever set here, never cleared, so across several downloads it tells whether
// any one went unchecked. On Mismatch the downloaded file is deleted before the warning.
bool FindFFmpeg::downloadChecked(const QUrl &url, const QString &file, const QString &suffix, bool &unverified)
{
    if (!download(url, file))
        return false;
    QString detail;
    switch (verifyChecksum(url, file, suffix, detail)) {
    case Check::Verified:
        return true;
    case Check::Unavailable:
        // Only logged here; the user is asked about unchecked programs once they are placed,
        // through agreeToRunUnchecked.
        qCDebug(lcTools).noquote() << detail;
        unverified = true;
        return true;
    case Check::Mismatch:
        break;
    }
    QFile::remove(file);
    m_ui.warnuser(QCoreApplication::translate("k64::FindFFmpeg", "The download was damaged or is not the published one, so nothing was installed:\n") +
                  detail);
    return false;
}

bool FindFFmpeg::agreeToRunUnchecked(const QStringList &programs)
{
    return m_ui.askuser(QCoreApplication::translate("k64::FindFFmpeg", "The site of these programs publishes no checksum beside them, so they could "
                                                            "not be checked after the download:\n%1\n\nRun them now to test them?")
                            .arg(programs.join(QLatin1Char('\n'))),
                        QStringLiteral("Warning"));
}

// Chooses by the lower-cased system name; any other system only gets reportDone, which speaks only
// when both programs already work.
void FindFFmpeg::downloadFFmpeg()
{
    const QString os = m_ui.osName().toLower();
    if (os.contains(QLatin1String("darwin")))
        downloadMac();
    else if (os.contains(QLatin1String("windows")))
        downloadWindows();
    else
        reportDone();
}

// Silent when either test fails, since the failing paths have already warned.
void FindFFmpeg::reportDone()
{
    Prefs &p = m_ui.prefs();
    if (tryFFmpeg(p.str(QStringLiteral("FFmpeg"))) && tryFFmpeg(p.str(QStringLiteral("FFprobe"))))
        m_ui.warnuser(QCoreApplication::translate("k64::FindFFmpeg", "Ok, FFmpeg / FFprobe are installed!"));
}

// Both archives use the same checksum suffix. ffprobe is handled first and ffmpeg second, so
// placed holds ffprobe at index 0 and ffmpeg at index 1, as the preferences set at the end expect.
// A failed or mismatched download returns at once, as downloadChecked has already warned.
void FindFFmpeg::downloadMac()
{
    const QString suffix = m_ui.prefs().str(QStringLiteral("FFmpegMacChecksum"));
    bool unverified = false;
    QStringList placed;
    QString failure;
    for (const QString &program : {QStringLiteral("ffprobe"), QStringLiteral("ffmpeg")}) {
        const QString archivePath = temp(program + QStringLiteral(".zip"));
        if (!downloadChecked(macArchive(program), archivePath, suffix, unverified))
            return;
        // An extraction error in either place ends the loop; the programs placed so far are
        // removed below.
        try {
            ZipFileWithPermissions zip(archivePath);
            zip.maxMemberSize = maxMemberSize;
            try {
                // extract returns the path of the placed program, which is collected for the
                // preferences and for cleanup.
                placed << zip.extract(program, applicationsFolder);
            } catch (const Error &) {
                // No write access to the shared applications folder: the
                // programs go into the user's own settings folder instead.
                placed << zip.extract(program, ffmpegFolder());
            }
        } catch (const Error &e) {
            failure = e.message();
            break;
        }
    }
    if (!failure.isEmpty()) {
        for (const QString &f : placed)
            QFile::remove(f);
        m_ui.warnuser(manually() + QLatin1Char('\n') + failure);
        return;
    }
    // Unchecked programs are removed unless the user agrees to run them.
    if (unverified && !agreeToRunUnchecked(placed)) {
        for (const QString &f : placed)
            QFile::remove(f);
        m_ui.info(QCoreApplication::translate("k64::FindFFmpeg", "FFmpeg was not installed"));
        return;
    }
    // The indices follow the order of the loop above.
    m_ui.prefs().setStr(QStringLiteral("FFprobe"), placed[0]);
    m_ui.prefs().setStr(QStringLiteral("FFmpeg"), placed[1]);
    reportDone();
}

// The essentials zip is tried first; only when its download or check fails is the full 7z archive
// used, which needs an external archiver. Both routes write ffmpeg.exe and ffprobe.exe into the
// settings folder.
void FindFFmpeg::downloadWindows()
{
    const QString suffix = m_ui.prefs().str(QStringLiteral("FFmpegWinChecksum"));
    const QString folder = ffmpegFolder();
    const QString ffmpegExe = folder + QStringLiteral("/ffmpeg.exe");
    const QString ffprobeExe = folder + QStringLiteral("/ffprobe.exe");
    bool unverified = false;

    const QString zipPath = temp(QStringLiteral("essentials.zip"));
    if (downloadChecked(windowsArchive(false), zipPath, suffix, unverified)) {
        try {
            ZipFileWithPermissions zip(zipPath);
            zip.maxMemberSize = maxMemberSize;
            const ZipEntry *ffmpeg = nullptr;
            const ZipEntry *ffprobe = nullptr;
            // Members are matched by the end of their name, wherever they sit inside the archive;
            // when several match, the last one found wins.
            for (const ZipEntry &e : zip.entries()) {
                if (e.name.endsWith(QLatin1String("ffmpeg.exe")))
                    ffmpeg = &e;
                if (e.name.endsWith(QLatin1String("ffprobe.exe")))
                    ffprobe = &e;
            }
            // An archive without both programs installs nothing and shows only the general advice.
            if (!ffmpeg || !ffprobe) {
                m_ui.warnuser(manually());
                return;
            }
            // The folder is made only once both members are known to exist.
            if (!QDir().mkpath(folder))
                throw IoError(folder, Reason::translate("k64::FFmpeg", "cannot create the folder"));
            zip.extractTo(*ffmpeg, ffmpegExe);
            zip.extractTo(*ffprobe, ffprobeExe);
        } catch (const Error &e) {
            m_ui.warnuser(manually() + QLatin1Char('\n') + e.shownMessage());
            return;
        }
    } else {
        // Lets the warning from the failed first attempt close and repaint before the next long
        // download.
        QCoreApplication::processEvents();
        const QString sevenZip = temp(QStringLiteral("full.7z"));
        const QUrl url = windowsArchive(true);
        bool ready = false;
        if (QFileInfo(sevenZip).isFile()) {
            // An archive left by an earlier attempt is used when it is the published one.
            QString detail;
            // A Mismatch removes the old file so it is downloaded again; Unavailable still reuses
            // it but marks the install as unverified.
            const Check c = verifyChecksum(url, sevenZip, suffix, detail);
            if (c == Check::Mismatch) {
                qCDebug(lcTools).noquote() << detail;
                QFile::remove(sevenZip);
            } else {
                unverified = unverified || c == Check::Unavailable;
                ready = true;
            }
        }
        if (!ready && !downloadChecked(url, sevenZip, suffix, unverified))
            return;
        // The archive is removed whether unpacking worked or not; unpackSevenZip has already
        // warned on failure.
        const bool unpacked = unpackSevenZip(sevenZip, folder);
        QFile::remove(sevenZip);
        if (!unpacked)
            return;
    }
    // When the user declines running unchecked programs, both files are removed and the
    // preferences stay as they were.
    if (unverified && !agreeToRunUnchecked({ffmpegExe, ffprobeExe})) {
        QFile::remove(ffmpegExe);
        QFile::remove(ffprobeExe);
        m_ui.info(QCoreApplication::translate("k64::FindFFmpeg", "FFmpeg was not installed"));
        return;
    }
    // The preferences point at what was installed, also when they named
    // other places before, so the next start does not ask again.
    m_ui.prefs().setStr(QStringLiteral("FFmpeg"), ffmpegExe);
    m_ui.prefs().setStr(QStringLiteral("FFprobe"), ffprobeExe);
    reportDone();
}

// Search order: the archiver member when set, then 7za.exe beside this program, then 7za and 7z on
// the path; empty when none is found.
QString FindFFmpeg::archiverProgram() const
{
    if (!archiver.isEmpty())
        return archiver;
    const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/7za.exe");
    if (QFileInfo(beside).isFile())
        return beside;
    for (const char *name : {"7za", "7z"}) {
        const QString found = QStandardPaths::findExecutable(QLatin1String(name));
        if (!found.isEmpty())
            return found;
    }
    return {};
}

bool FindFFmpeg::unpackSevenZip(const QString &archive, const QString &folder)
{
    const QString program = archiverProgram();
    if (program.isEmpty()) {
        m_ui.warnuser(QCoreApplication::translate("k64::FFmpeg", "%1\nNo 7-Zip archiver (7za) was found to unpack %2").arg(manually(), archive));
        return false;
    }
    if (!QDir().mkpath(folder)) {
        m_ui.warnuser(QCoreApplication::translate("k64::FFmpeg", "%1\n%2: cannot create the folder").arg(manually(), folder));
        return false;
    }
    // The 7-Zip switches: e extracts without the archive's folders, -o sets the output folder,
    // *.exe with -r takes every exe at any depth, -y answers yes to overwrite questions. The limit
    // is 600000 ms, ten minutes.
    const SyncResult r = runSync(program,
                                 {QStringLiteral("e"), archive, QStringLiteral("-o") + folder, QStringLiteral("*.exe"),
                                  QStringLiteral("-r"), QStringLiteral("-y")},
                                 600000);
    // The archiver's error output is logged whether or not it succeeded.
    qCDebug(lcTools).noquote() << QString::fromLocal8Bit(r.err);
    if (!r.started || !r.finished || r.exitCode != 0) {
        // A failure to start or finish, reported in r.error, is preferred; otherwise the
        // archiver's own error output explains the exit code.
        const QString why = !r.error.isEmpty() ? r.error.shown() : QString::fromUtf8(r.err).trimmed();
        m_ui.warnuser(QCoreApplication::translate("k64::FFmpeg", "%1\nThe archiver could not unpack %2: %3").arg(manually(), archive, why));
        return false;
    }
    return true;
}

} // namespace k64
