// A downloaded zip archive as anyone may have built it: listing and unpacking
// must stay defined, and nothing may ever be written outside the target folder.
#include "tools/zipmembers.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir dir;
    const QString archive = dir.path() + "/in.zip";
    const QString target = dir.path() + "/out/target";
    QDir(dir.path() + "/out").removeRecursively();
    QDir().mkpath(target);
    {
        QFile f(archive);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    try {
        k64::ZipFileWithPermissions zip(archive);
        zip.maxMemberSize = 1 << 20;
        for (const k64::ZipEntry &e : zip.entries()) {
            try {
                zip.extract(e, target);
            } catch (const k64::Error &) {
            }
        }
    } catch (const k64::Error &) {
    }
    // Every file written lies below the target folder.
    QDirIterator it(dir.path() + "/out", QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
        if (p != target && !p.startsWith(target + "/"))
            std::abort();
    }
    return 0;
}
