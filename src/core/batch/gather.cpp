#include "gather.h"

#include "clips/cliprecord.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <algorithm>

namespace k64 {

namespace {

QString lowerExt(const QString &fileName)
{
    const int dot = fileName.lastIndexOf('.');
    return dot < 0 ? QString() : fileName.mid(dot).toLower();
}

QString folderOf(const QString &path) { return QFileInfo(path).absolutePath(); }

// Every file below `folder` whose name holds a dot, directly in it or at any
// depth. Hidden entries are passed over as a shell pattern would. Sorted, so
// the frame that stands for an image folder is always its first by name.
QStringList listFolder(const QString &folder, bool recursive)
{
    QStringList out;
    QDirIterator it(folder, QDir::Files | QDir::NoDotAndDotDot,
                    recursive ? QDirIterator::Subdirectories : QDirIterator::NoIteratorFlags);
    while (it.hasNext()) {
        const QString p = it.next();
        if (it.fileName().contains('.'))
            out << p;
    }
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace

Gathered gatherClips(const QStringList &paths, bool sourceSub, const QStringList &imagebased)
{
    Gathered g;
    if (paths.isEmpty() || paths.first().isEmpty())
        return g;

    // The location: the shallowest path decides; two equally shallow folders
    // mean the user picked siblings, so their common grandparent is remembered.
    int best = -1;
    int bestDepth = 0;
    bool shared = false;
    for (int i = 0; i < paths.size(); ++i) {
        const int depth = int(ClipRecord::splitpath(paths[i]).size());
        if (best < 0 || depth < bestDepth) {
            best = i;
            bestDepth = depth;
            shared = false;
        } else if (depth == bestDepth) {
            shared = true;
        }
    }
    const QString shallowest = paths[best];
    const QFileInfo sfi(shallowest);
    if (shallowest.isEmpty() || !sfi.exists())
        return g;
    if (sfi.isDir()) {
        QDir d(QDir::cleanPath(sfi.absoluteFilePath()));
        if (shared) {
            d.cdUp();
            d.cdUp();
        }
        g.location = d.absolutePath();
    } else if (sfi.isFile()) {
        g.location = sfi.absolutePath();
    } else {
        return g;
    }
    g.valid = true;

    const QStringList supported = supportedExtensions();
    QSet<QString> seen;
    QStringList collected;
    auto collect = [&](const QString &path) {
        seen.insert(path);
        collected << path;
    };
    for (const QString &p : paths) {
        const QFileInfo fi(p);
        if (p.isEmpty() || !fi.exists())
            continue;
        if (fi.isDir()) {
            for (const QString &entry : listFolder(QDir::cleanPath(fi.absoluteFilePath()), sourceSub)) {
                const QString name = QFileInfo(entry).fileName();
                const QString ext = lowerExt(name);
                if (!supported.contains(ext) || name.startsWith(QLatin1String("._")) || seen.contains(entry))
                    continue;
                const QString folder = folderOf(entry);
                if (g.imageFolders.contains(folder))
                    continue;
                collect(entry);
                if (imagebased.contains(ext))
                    g.imageFolders.insert(folder);
            }
        } else if (fi.isFile()) {
            const QString path = QDir::cleanPath(fi.absoluteFilePath());
            const QString name = fi.fileName();
            if (supported.contains(lowerExt(name)) && !name.startsWith(QLatin1String("._")) && !seen.contains(path))
                collect(path);
        }
    }
    std::sort(collected.begin(), collected.end());
    // Sound files beside an image sequence belong to that sequence, whose
    // record finds them itself.
    for (const QString &p : std::as_const(collected)) {
        if (p.endsWith(QLatin1String(".wav"), Qt::CaseInsensitive) && g.imageFolders.contains(folderOf(p)))
            continue;
        g.files << p;
    }
    return g;
}

} // namespace k64
