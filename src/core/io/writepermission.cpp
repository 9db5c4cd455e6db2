/*
 * Turns a file's permission bits and this process's write access into a reason to refuse writing
 * it.
 */
#include "writepermission.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace k64 {

namespace {

QString modeText(mode_t m)
{
    const char *bits = "rwxrwxrwx";
    QString out;
    for (int i = 0; i < 9; ++i)
        out += (m & (0400 >> i)) ? QLatin1Char(bits[i]) : QLatin1Char('-');
    return out;
}

} // namespace

Reason writeRefusal(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    if (::stat(native.constData(), &st) != 0)
        return Reason(); // opening it says why
    // Checked before access(), so a 0444 file is refused even when access() would let root write
    // it.
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return Reason::translate("k64::WriteLayer", "the file is read-only (permissions %1), so it is not changed").arg(modeText(st.st_mode));
    if (::access(native.constData(), W_OK) != 0) {
        // errno is saved before any other call can change it.
        const int e = errno;
        return Reason::translate("k64::WriteLayer", "no permission to write the file (%1)").arg(QString::fromLocal8Bit(std::strerror(e)));
    }
    return Reason();
}

} // namespace k64
