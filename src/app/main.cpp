// Start-up only: the arguments choose between the window and command-line mode.
#include "commandline.h"
#include "mywindow.h"
#include "prefs/prefs.h"
#include "theme.h"
#include "translations.h"

#include <QApplication>
#include <QCoreApplication>
#include <QIcon>
#include <QTimer>
#include <cstdio>
#include <cstring>

int main(int argc, char *argv[])
{
    qputenv("QT_AUTO_SCREEN_SCALE_FACTOR", "1");
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("kestrana64 %s\n", k64::kProgramVersion);
        return 0;
    }
    if (argc > 1) {
        // No window is built in command-line mode, so no display is needed.
        QCoreApplication app(argc, argv);
        QStringList args = QCoreApplication::arguments().mid(1);
        k64::CommandLine cmd(args);
        QObject::connect(&cmd, &k64::CommandLine::finished, &app, [](int status) { QCoreApplication::exit(status); });
        if (!cmd.parsecommandline())
            return cmd.status();
        return app.exec();
    }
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
    return app.exec();
}
