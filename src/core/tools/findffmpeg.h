#pragma once
// Makes sure the preferences FFmpeg and FFprobe name working programs: tests
// them shortly after start-up, lets the user point at them by hand, and on
// macOS and Windows downloads, checks and unpacks them. Elsewhere the user is
// told which package of the distribution brings them.
//
// Downloads only use secure addresses, follow no redirect to an insecure one,
// land under a temporary name until complete, and a downloaded program is run
// only after it matches the checksum its site publishes beside it, or after
// the user agreed to run it unchecked.
//
// The texts and files (findffmpeg.cpp) are in the core; secureAddress and the
// locator class (ffmpeglocator.cpp) need Qt Network and live in
// kestrana_locator, which the command line does not load.
#include "ui/userinterface.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

namespace k64 {

// The two windows the locator needs besides messages and questions.
class LocatorDialogs {
public:
    virtual ~LocatorDialogs() = default;
    // A file picker; returns the chosen file or an empty text.
    virtual QString pickFile(const QString &title, const QString &startFolder, const QString &filter) = 0;
    // Shows the progress window (making it when needed) with `text`, and lets
    // pending window events run so the text repaints during a download.
    virtual void showpercentage(const QString &text) = 0;
    virtual void closeProgress() = 0;
};

// How far one download may go.
struct DownloadLimits {
    qint64 maxBytes = qint64(2) << 30;
    int maxRedirects = 5;
    int transferTimeoutMs = 60000; // no byte for this long ends the transfer
};

// An address a download may use: https, or plain http to this machine itself,
// which never crosses a network.
bool secureAddress(const QUrl &url);

// The SHA-256 digest of a published checksum text ("<hex>" or "<hex>  name"),
// lower-cased; empty when the text holds none.
QByteArray parseSha256(const QByteArray &text);
// Lower-case hex SHA-256 of a file, read in pieces; empty when unreadable.
QByteArray sha256OfFile(const QString &path);

// The command that installs ffmpeg on the distribution that the os-release
// text describes ("sudo apt install ffmpeg" on Debian, Ubuntu and their
// kin); empty when the distribution is unknown.
QString installCommand(const QByteArray &osRelease);

// The ffprobe that belongs to a chosen ffmpeg: the same name with "ffmpeg"
// replaced in the same spelling, else any usual spelling present beside it.
QString ffprobeBeside(const QString &ffmpegPath);

class FindFFmpeg {
public:
    FindFFmpeg(UserInterface &ui, LocatorDialogs &dialogs);

    // The start-up check: silent when both programs work, else the offer to
    // download them (macOS, Windows) or the package to install (elsewhere).
    void startupCheck();
    // True when the program at `path` runs and names its version.
    bool tryFFmpeg(const QString &path);
    // Lets the user choose ffmpeg; ffprobe is taken from beside it.
    void pickFFmpeg();
    // The part of pickFFmpeg after the picker.
    void usePicked(const QString &chosen);
    // Downloads, checks, unpacks, places and tests the programs.
    void downloadFFmpeg();
    // Streams one address into one file with the progress window; true on success.
    bool download(const QUrl &url, const QString &filePath);

    // The download addresses, from the preferences.
    QUrl macArchive(const QString &program) const;
    QUrl windowsArchive(bool sevenZip) const;

    // Replaceable for tests.
    QString osReleasePath = QStringLiteral("/etc/os-release");
    QString tempFolder;                                   // default: the system's
    QString applicationsFolder = QStringLiteral("/Applications/");
    QString archiver;                                     // default: 7za beside the program or on the path
    DownloadLimits limits;
    quint64 maxMemberSize = quint64(1) << 30;
    int runTimeoutMs = 15000;

private:
    enum class Check { Verified, Mismatch, Unavailable };
    Check verifyChecksum(const QUrl &archive, const QString &file, const QString &suffix, QString &detail);
    bool downloadChecked(const QUrl &url, const QString &file, const QString &suffix, bool &unverified);
    void downloadMac();
    void downloadWindows();
    bool unpackSevenZip(const QString &archive, const QString &folder);
    bool agreeToRunUnchecked(const QStringList &programs);
    QString ffmpegFolder() const;
    QString temp(const QString &name) const;
    QString archiverProgram() const;
    void reportDone();

    UserInterface &m_ui;
    LocatorDialogs &m_dialogs;
};

} // namespace k64
