// The window's start-up, in the module the program loads only for the window.
#include "windowentry.h"

#include "mywindow.h"
#include "options.h"
#include "prefs/prefs.h"
#include "theme.h"
#include "translations.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QIcon>
#include <QTimer>

extern "C" int kestrana64_window_main(int argc, char *argv[])
{
    // The files come from the arguments the program already found to ask for
    // the window: none, or those after --window.
    QStringList files;
    if (argc > 1) {
        QStringList args;
        for (int i = 1; i < argc; ++i)
            args << QString::fromLocal8Bit(argv[i]);
        files = k64::parseArguments(args).operands;
    }

    qputenv("QT_AUTO_SCREEN_SCALE_FACTOR", "1");
    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Kestrana64"));
    QCoreApplication::setOrganizationName(QStringLiteral("Ostrelwick"));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(k64::kProgramVersion));
    // The installed menu entry and icon, so the desktop shows the window under them.
    QGuiApplication::setDesktopFileName(QStringLiteral("kestrana64"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("kestrana64")));
    k64::installTranslation(app);
    k64::applyTheme(app);
    k64::Mywindow window;
    window.show();
    if (!files.isEmpty()) {
        // Loaded once the window is up, as a drop onto it would be; a name
        // that is not there is said in the window.
        QStringList absolute;
        for (const QString &f : files)
            absolute << QFileInfo(f).absoluteFilePath();
        QTimer::singleShot(0, &window, [&window, absolute] { window.loadPaths(absolute); });
    }
    return app.exec();
}
