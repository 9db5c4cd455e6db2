#include "filehash.h"

#include <QFile>
#include <memory>
#include <xxhash.h>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace k64 {

namespace {
constexpr qint64 kBlock = qint64(8) << 20;
}

FileHash hashFile(const QString &path, bool fromDisk, const std::atomic<bool> *cancel)
{
    FileHash out;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        out.error = f.errorString();
        return out;
    }
#ifdef Q_OS_UNIX
    const int fd = f.handle();
    if (fromDisk) {
        // Flushing through a read-only descriptor is allowed and reaches the
        // data another process wrote; only then can the pages be let go.
        ::fsync(fd);
#ifdef POSIX_FADV_DONTNEED
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
#endif
    }
#ifdef POSIX_FADV_SEQUENTIAL
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
#endif
#else
    Q_UNUSED(fromDisk);
#endif

    std::unique_ptr<XXH64_state_t, decltype(&XXH64_freeState)> state(XXH64_createState(), &XXH64_freeState);
    if (!state || XXH64_reset(state.get(), 0) == XXH_ERROR) {
        out.error = QStringLiteral("no memory for the hash");
        return out;
    }
    std::unique_ptr<char[]> buf(new char[size_t(kBlock)]);
    for (;;) {
        if (cancel && cancel->load()) {
            out.error = QStringLiteral("cancelled");
            return out;
        }
        const qint64 n = f.read(buf.get(), kBlock);
        if (n < 0) {
            out.error = f.errorString();
            return out;
        }
        if (n == 0)
            break;
        XXH64_update(state.get(), buf.get(), size_t(n));
        out.size += n;
    }
    out.hash = XXH64_digest(state.get());
    out.ok = true;
    return out;
}

} // namespace k64
