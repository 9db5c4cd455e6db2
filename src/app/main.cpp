// Start-up only: the arguments choose between the window and command-line mode.
#include "commandline.h"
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

namespace {

int runWindow(int argc, char *argv[], const QStringList &files)
{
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

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_AUTO_SCREEN_SCALE_FACTOR", "1");
    if (argc > 1) {
        QStringList args;
        for (int i = 1; i < argc; ++i)
            args << QString::fromLocal8Bit(argv[i]);
        const k64::ParsedArgs parsed = k64::parseArguments(args);
        if (parsed.error.isEmpty() && parsed.mode() == QLatin1String("window"))
            return runWindow(argc, argv, parsed.operands);
        // No window is built in command-line mode, so no display is needed.
        QCoreApplication app(argc, argv);
        k64::CommandLine cmd(args);
        QObject::connect(&cmd, &k64::CommandLine::finished, &app, [](int status) { QCoreApplication::exit(status); });
        if (!cmd.parsecommandline())
            return cmd.status();
        return app.exec();
    }
    return runWindow(argc, argv, {});
}
