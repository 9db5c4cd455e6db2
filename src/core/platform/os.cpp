/*
 * Names the running system from the build target, and works out the per-user data folder from an
 * operating-system name, environment variables and the home folder.
 */
#include "os.h"

#include <QDir>
#include <QtGlobal>

namespace k64 {

QString currentOsName()
{
#if defined(Q_OS_WIN)
    return QStringLiteral("Windows");
#elif defined(Q_OS_MACOS)
    return QStringLiteral("Darwin");
#else
    return QStringLiteral("Linux");
#endif
}

// A relative or empty XDG_DATA_HOME gives way to ~/.local/share, and on macOS `author` is not used
// at all.
QString userDataFolder(const QString &app, const QString &author, const QString &os)
{
    const QString home = QDir::homePath();
    if (isWindowsName(os)) {
        QString base = qEnvironmentVariable("LOCALAPPDATA");
        if (base.isEmpty())
            base = home + "/AppData/Local";
        return QDir::cleanPath(base + "/" + author + "/" + app);
    }
    if (isMacName(os))
        return QDir::cleanPath(home + "/Library/Application Support/" + app);
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = home + "/.local/share";
    return QDir::cleanPath(base + "/" + app);
}

} // namespace k64
