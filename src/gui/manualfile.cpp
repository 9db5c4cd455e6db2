/*
 * Finds the manual in three places, in order: the program folder, the installed data folder, and a
 * manual compiled into the program. path() keeps its copy of the compiled-in manual in a private
 * temporary folder for as long as the object lives.
 */
#include "manualfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace k64 {

ManualFile::ManualFile(QString programFolder, QString compiledIn)
    : m_programFolder(std::move(programFolder)), m_compiledIn(std::move(compiledIn))
{
}

ManualFile::~ManualFile() = default;

QString ManualFile::installedPath() const
{
    // cleanPath resolves the "..": a program folder of /opt/k/bin gives
    // /opt/k/share/kestrana64/manual.pdf.
    return QDir::cleanPath(m_programFolder + QStringLiteral("/../share/kestrana64/manual.pdf"));
}

QString ManualFile::path()
{
    for (const QString &candidate : {m_programFolder + QStringLiteral("/manual.pdf"), installedPath()})
        if (QFileInfo(candidate).isFile())
            return QDir::cleanPath(candidate);
    if (m_compiledIn.isEmpty() || !QFile::exists(m_compiledIn))
        return {};
    // A copy from an earlier call is reused while its file still exists, so repeated opens make no
    // new folders.
    if (m_copyFolder && QFileInfo(m_copyFolder->filePath(QStringLiteral("manual.pdf"))).isFile())
        return m_copyFolder->filePath(QStringLiteral("manual.pdf"));
    // QTemporaryDir makes a fresh folder that only this user can enter.
    auto folder = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/kestrana64-manual-XXXXXX"));
    if (!folder->isValid())
        return {};
    const QString copy = folder->filePath(QStringLiteral("manual.pdf"));
    // On failure the local folder is destroyed and the caller gets an empty path.
    if (!QFile::copy(m_compiledIn, copy))
        return {};
    QFile::setPermissions(copy, QFileDevice::ReadOwner);
    m_copyFolder = std::move(folder);
    return copy;
}

} // namespace k64
