#pragma once
// The window speaks the user's language when a translation of it is installed.
#include <QLocale>
#include <QStringList>

class QCoreApplication;

namespace k64 {

// Where the compiled translations (kestrana64_<lang>.qm) are looked for: beside
// the program (a build folder) and in the installed share folder.
QStringList translationFolders();

// Installs the translation for `locale` (the system's by default) into `app`,
// from the first of `folders` that holds one; false when none does (the window
// then speaks English).
bool installTranslation(QCoreApplication &app, const QLocale &locale = QLocale(),
                        const QStringList &folders = translationFolders());

} // namespace k64
