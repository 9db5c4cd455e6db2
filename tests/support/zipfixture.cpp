/*
 * Writes zip archives with libzip from members held in memory, recording a Unix mode or a DOS
 * origin for each member. Also writes executable shell scripts that stand in for ffmpeg or
 * ffprobe.
 */
#include "zipfixture.h"

#include <QFile>
#include <zip.h>

namespace k64::test {

bool writeZip(const QString &path, const QVector<ZipMemberSpec> &members)
{
    int err = 0;
    zip_t *z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!z)
        return false;
    for (const ZipMemberSpec &m : members) {
        // Free flag 0 means libzip does not take ownership of the buffer, which stays with
        // members.
        zip_source_t *src = zip_source_buffer(z, m.data.constData(), zip_uint64_t(m.data.size()), 0);
        const zip_int64_t at = src ? zip_file_add(z, m.name.toUtf8().constData(), src, ZIP_FL_ENC_UTF_8) : -1;
        if (at < 0) {
            zip_source_free(src);
            // On any failure zip_discard closes the archive without writing it.
            zip_discard(z);
            return false;
        }
        if (m.mode)
            zip_file_set_external_attributes(z, zip_uint64_t(at), 0, ZIP_OPSYS_UNIX, zip_uint32_t(m.mode) << 16);
        else
            zip_file_set_external_attributes(z, zip_uint64_t(at), 0, ZIP_OPSYS_DOS, 0);
    }
    // The buffers belong to `members`, which outlive the close that reads them.
    return zip_close(z) == 0;
}

QByteArray standInProgram(const QByteArray &name)
{
    // The script prints one version line to standard error and exits with status 1.
    return "#!/bin/sh\necho \"" + name + " version 6.0-standin Copyright (c) the FFmpeg developers\" >&2\nexit 1\n";
}

void writeScript(const QString &path, const QByteArray &text)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(text);
    f.close();
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                     QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther);
}

} // namespace k64::test
