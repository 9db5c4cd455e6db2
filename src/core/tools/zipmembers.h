#pragma once
// Zip archives of downloaded programs. A member is unpacked on its own, with the
// Unix permission bits the archive recorded for it, so unpacked programs stay
// executable. Archives come from the network: a member name that would land
// outside the target folder is refused, no member grows past a size bound, and
// a member is written to a temporary name and renamed, so a failed unpack
// never leaves half a program behind.
#include "common/error.h"

#include <QString>
#include <QVector>

struct zip;

namespace k64 {

struct ZipEntry {
    qint64 index = -1;
    QString name;
    quint64 size = 0;   // as the archive states it
    quint32 mode = 0;   // upper 16 bits of the external attributes; 0: none recorded
    bool isLink() const { return (mode & 0170000u) == 0120000u; }
    bool isFolder() const { return name.endsWith(QLatin1Char('/')) || (mode & 0170000u) == 0040000u; }
};

class ZipFileWithPermissions {
public:
    // Opens the archive for reading; FormatError when it is not a readable zip.
    explicit ZipFileWithPermissions(const QString &path);
    ~ZipFileWithPermissions();
    ZipFileWithPermissions(const ZipFileWithPermissions &) = delete;
    ZipFileWithPermissions &operator=(const ZipFileWithPermissions &) = delete;

    const QVector<ZipEntry> &entries() const { return m_entries; }
    // The member of that exact name, or nullptr.
    const ZipEntry *find(const QString &name) const;

    // Unpacks the member below `targetFolder` (creating the folders of its
    // name) and returns the written file's path. Refuses unsafe names.
    QString extract(const QString &name, const QString &targetFolder);
    QString extract(const ZipEntry &entry, const QString &targetFolder);
    // Unpacks the member's contents into the file `destination`, replacing it.
    void extractTo(const ZipEntry &entry, const QString &destination);

    // The largest member that is unpacked, counted in bytes actually read, so
    // an archive that understates a size is caught as well.
    quint64 maxMemberSize = quint64(1) << 30;

    // A relative name without "..", without a drive letter or backslash and
    // not empty: one that stays below whatever folder it is unpacked into.
    static bool safeMemberName(const QString &name);
    // The permission bits a member gets: its recorded bits without set-user,
    // set-group and sticky bits; 0 when the archive recorded none.
    static quint32 permissionBits(quint32 mode) { return mode & 0777u; }

private:
    QString m_path;
    zip *m_zip = nullptr;
    QVector<ZipEntry> m_entries;
};

} // namespace k64
