/*
 * Unpacks single members of a zip archive through libzip. The constructor opens the archive
 * read-only with consistency checks and lists each member whose name can be read, with its stated
 * size and Unix mode. find looks a member up by name. extract checks the name, creates the folders
 * and hands over to extractTo, which streams the member into a temporary file beside the
 * destination, sets its permission bits and renames it into place. Failures are thrown as
 * FormatError or IoError.
 */
#include "zipmembers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

namespace k64 {

ZipFileWithPermissions::ZipFileWithPermissions(const QString &path) : m_path(path)
{
    int err = 0;
    m_zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &err);
    if (!m_zip) {
        zip_error_t ze;
        zip_error_init_with_code(&ze, err);
        const Reason reason = Reason::translate("k64::FFmpeg", "not a readable zip archive: %1").arg(QString::fromUtf8(zip_error_strerror(&ze)));
        zip_error_fini(&ze);
        throw FormatError(path, reason);
    }
    // Members whose stat fails or carries no name are left out, so a member's place in m_entries
    // can differ from its archive index, which is kept in index.
    const zip_int64_t n = zip_get_num_entries(m_zip, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(m_zip, zip_uint64_t(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME))
            continue;
        ZipEntry e;
        e.index = i;
        e.name = QString::fromUtf8(st.name);
        e.size = (st.valid & ZIP_STAT_SIZE) ? st.size : 0;
        zip_uint8_t opsys = 0;
        zip_uint32_t attributes = 0;
        // The Unix mode sits in the upper 16 bits of the external attributes: a file recorded as
        // 0100755 gets mode 0100755 and later the bits 0755. When the attributes cannot be read,
        // the mode stays 0.
        if (zip_file_get_external_attributes(m_zip, zip_uint64_t(i), 0, &opsys, &attributes) == 0)
            e.mode = attributes >> 16;
        m_entries.push_back(e);
    }
}

ZipFileWithPermissions::~ZipFileWithPermissions()
{
    // zip_discard closes the archive without writing anything back.
    if (m_zip)
        zip_discard(m_zip);
}

const ZipEntry *ZipFileWithPermissions::find(const QString &name) const
{
    // Linear search; with duplicate names the first member listed wins.
    for (const ZipEntry &e : m_entries)
        if (e.name == name)
            return &e;
    return nullptr;
}

bool ZipFileWithPermissions::safeMemberName(const QString &name)
{
    if (name.isEmpty() || name.contains(QLatin1Char('\\')) || name.contains(QChar(0)))
        return false;
    if (name.startsWith(QLatin1Char('/')))
        return false;
    // "C:x" and "C:/x" name a drive on Windows whatever folder they are unpacked into.
    if (name.size() >= 2 && name[1] == QLatin1Char(':'))
        return false;
    // Only whole ".." parts are refused: "a/../b" fails, but "a/./b" and "..a/b" pass.
    for (const QString &part : name.split(QLatin1Char('/'))) {
        if (part == QLatin1String(".."))
            return false;
    }
    return true;
}

QString ZipFileWithPermissions::extract(const QString &name, const QString &targetFolder)
{
    const ZipEntry *e = find(name);
    if (!e)
        throw FormatError(m_path, Reason::translate("k64::FFmpeg", "the archive holds no member \"%1\"").arg(name));
    return extract(*e, targetFolder);
}

QString ZipFileWithPermissions::extract(const ZipEntry &entry, const QString &targetFolder)
{
    // The name is checked before anything is created, so a refused member leaves no folders
    // behind.
    if (!safeMemberName(entry.name))
        throw FormatError(m_path, Reason::translate("k64::FFmpeg", "refused the member \"%1\": its name leads outside the target folder")
                                      .arg(entry.name));
    if (entry.isFolder())
        throw FormatError(m_path, Reason::translate("k64::FFmpeg", "the member \"%1\" is a folder, not a file").arg(entry.name));
    // With targetFolder "/tmp/t" and member "bin/ffmpeg", the file is "/tmp/t/bin/ffmpeg", and
    // "/tmp/t/bin" is created if it is missing.
    const QString destination = QDir::cleanPath(targetFolder + QLatin1Char('/') + entry.name);
    const QString folder = QFileInfo(destination).absolutePath();
    if (!QDir().mkpath(folder))
        throw IoError(folder, Reason::translate("k64::FFmpeg", "cannot create the folder"));
    extractTo(entry, destination);
    return destination;
}

void ZipFileWithPermissions::extractTo(const ZipEntry &entry, const QString &destination)
{
    // Links, and members whose stated size is too large, are refused before any file is opened.
    if (entry.isLink())
        throw FormatError(m_path, Reason::translate("k64::FFmpeg", "refused the member \"%1\": it is a symbolic link").arg(entry.name));
    if (entry.size > maxMemberSize)
        throw FormatError(m_path, Reason::translate("k64::FFmpeg", "refused the member \"%1\": %2 bytes is more than the limit of %3")
                                      .arg(entry.name, QString::number(entry.size), QString::number(maxMemberSize)));

    // The temporary file sits in the destination's folder, so the final rename stays within one
    // file system. Until autoRemove is switched off, the file is deleted when out leaves scope,
    // which cleans up after every throw below.
    QTemporaryFile out(QFileInfo(destination).absolutePath() + QStringLiteral("/.unpacking-XXXXXX"));
    if (!out.open())
        throw IoError(destination, Reason::translate("k64::FFmpeg", "cannot write: %1").arg(out.errorString()));

    // The unique_ptr closes the member with zip_fclose on every exit, the throws included.
    std::unique_ptr<zip_file_t, int (*)(zip_file_t *)> in(zip_fopen_index(m_zip, zip_uint64_t(entry.index), 0),
                                                          zip_fclose);
    if (!in)
        throw FormatError(m_path, Reason::translate("k64::FFmpeg", "cannot read the member \"%1\": %2")
                                      .arg(entry.name, QString::fromUtf8(zip_strerror(m_zip))));
    char buffer[65536];
    quint64 total = 0;
    for (;;) {
        const zip_int64_t got = zip_fread(in.get(), buffer, sizeof buffer);
        if (got < 0)
            throw FormatError(m_path, Reason::translate("k64::FFmpeg", "the member \"%1\" is damaged: %2")
                                          .arg(entry.name, QString::fromUtf8(zip_file_strerror(in.get()))));
        if (got == 0)
            break;
        // The running total is checked before each write, so at most maxMemberSize bytes (1 GiB by
        // default) reach the disk even when the stated size was too small.
        total += quint64(got);
        if (total > maxMemberSize)
            throw FormatError(m_path, Reason::translate("k64::FFmpeg", "refused the member \"%1\": it unpacks to more than %2 bytes")
                                          .arg(entry.name, QString::number(maxMemberSize)));
        if (out.write(buffer, got) != got)
            throw IoError(destination, Reason::translate("k64::FFmpeg", "cannot write: %1").arg(out.errorString()));
    }
    // Flushing Qt's buffer and then calling fsync puts the contents on disk before the rename
    // makes them visible under the real name.
    if (!out.flush() || ::fsync(out.handle()) != 0)
        throw IoError(destination, Reason::translate("k64::FFmpeg", "cannot write: %1").arg(out.errorString()));

    // Without recorded bits the member gets what a newly made file gets,
    // rather than the private bits of the temporary file.
    quint32 bits = permissionBits(entry.mode);
    // A recorded mode of 0104755 keeps only 0755, dropping the set-user bit.
    if (bits == 0)
        bits = 0644;
    // fchmod acts on the open handle, so the bits go to the very file just written.
    if (::fchmod(out.handle(), mode_t(bits)) != 0)
        throw IoError(destination, Reason::translate("k64::FFmpeg", "cannot set the permissions"));
    out.close();

    // The rename replaces any existing destination. Only afterwards is autoRemove switched off, so
    // out's destructor does not try to delete the temporary name, which no longer exists.
    std::error_code ec;
    std::filesystem::rename(QFile::encodeName(out.fileName()).toStdString(),
                            QFile::encodeName(destination).toStdString(), ec);
    if (ec)
        throw IoError(destination, Reason::translate("k64::FFmpeg", "cannot write: %1").arg(QString::fromStdString(ec.message())));
    out.setAutoRemove(false);
}

} // namespace k64
