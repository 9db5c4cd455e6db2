/*
 * Finds and installs the program's compiled translation for a locale, and with it Qt's own base
 * translation for standard dialog buttons. Folders are tried in the given order and the first that
 * holds a matching file wins.
 */
#include "translations.h"

#include "common/logging.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>

namespace k64 {

QStringList translationFolders()
{
    const QString here = QCoreApplication::applicationDirPath();
    // The second path is cleaned: with the program in /opt/k/bin it becomes
    // /opt/k/share/kestrana64/translations.
    return {here + QStringLiteral("/translations"), QDir::cleanPath(here + QStringLiteral("/../share/kestrana64/translations"))};
}

bool installTranslation(QCoreApplication &app, const QLocale &locale, const QStringList &folders)
{
    // English is the language of the sources: nothing to load.
    if (locale.language() == QLocale::English || locale.language() == QLocale::C)
        return false;
    for (const QString &folder : folders) {
        // Parented to app, so an installed translator lives as long as the application; one that
        // loads nothing is deleted before the next folder is tried.
        auto *translator = new QTranslator(&app);
        if (translator->load(locale, QStringLiteral("kestrana64"), QStringLiteral("_"), folder)) {
            app.installTranslator(translator);
            qCDebug(lcGui) << "translation" << translator->filePath();
            // Qt's own dialog buttons (Yes, No, Cancel) in the same language.
            auto *qt = new QTranslator(&app);
            // A missing qtbase file does not undo anything: the program's own translation stays
            // installed and true is still returned.
            if (qt->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::location(QLibraryInfo::TranslationsPath)))
                app.installTranslator(qt);
            else
                delete qt;
            return true;
        }
        delete translator;
    }
    qCDebug(lcGui) << "no translation for" << locale.name();
    return false;
}

} // namespace k64
