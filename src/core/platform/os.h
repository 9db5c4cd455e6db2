#pragma once
// Operating-system rules are decided on a name rather than on the build target,
// so the Windows and macOS branches can be exercised on any machine.
#include <QString>

namespace k64 {

// "Windows", "Darwin" or "Linux" for the running system.
QString currentOsName();
inline bool isWindowsName(const QString &os) { return os == QLatin1String("Windows"); }
inline bool isMacName(const QString &os) { return os.toLower().contains(QLatin1String("dar")); }

// Per-user settings folder of the application `app` by `author`:
// Windows: %LOCALAPPDATA%/author/app; macOS: ~/Library/Application Support/app;
// elsewhere: $XDG_DATA_HOME/app (default ~/.local/share/app).
QString userDataFolder(const QString &app, const QString &author, const QString &os = currentOsName());

} // namespace k64
