// Start-up only: the arguments choose between the window and command-line mode.
// The command line needs Qt Core alone; the window (Qt Widgets, Gui, Network
// and the FFmpeg locator) is a module loaded only when it is asked for, so a
// script's run does not pay for loading them.
#include "commandline.h"
#include "options.h"
#include "windowentry.h"

#include <QCoreApplication>

#include <cstdio>
#include <filesystem>
#include <string>

#ifndef KESTRANA_WINDOW_LINKED
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

#ifndef KESTRANA_WINDOW_LINKED
// The folder of the program file itself, links resolved. Taken from the
// system, never from the arguments, the environment or the current folder, so
// no outside input chooses the code the window runs.
std::string programFolder()
{
    std::string path(4096, '\0');
    const ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size());
    if (n <= 0 || size_t(n) >= path.size())
        return {};
    path.resize(size_t(n));
    return path.substr(0, path.rfind('/'));
}

bool isFile(const std::string &path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}
#endif

int openWindow(int argc, char *argv[])
{
#ifdef KESTRANA_WINDOW_LINKED
    return kestrana64_window_main(argc, argv);
#else
    // Beside the program in the build folder; in the package's private folder
    // once installed.
    const std::string folder = programFolder();
    const std::string beside = folder + "/" KESTRANA64_WINDOW_MODULE;
    const std::string installed =
        std::filesystem::path(folder + "/" KESTRANA_WINDOW_MODULE_FROM_BIN "/" KESTRANA64_WINDOW_MODULE)
            .lexically_normal()
            .string();
    const std::string module = isFile(beside) ? beside : installed;
    if (folder.empty() || !isFile(module)) {
        std::fprintf(stderr, "kestrana64: cannot open the window: %s is missing\n",
                     folder.empty() ? KESTRANA64_WINDOW_MODULE : installed.c_str());
        return 1;
    }
    void *handle = ::dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        std::fprintf(stderr, "kestrana64: cannot open the window: %s\n", ::dlerror());
        return 1;
    }
    const auto entry = reinterpret_cast<Kestrana64WindowMain>(::dlsym(handle, KESTRANA64_WINDOW_ENTRY));
    if (!entry) {
        std::fprintf(stderr, "kestrana64: cannot open the window: %s has no %s\n", module.c_str(),
                     KESTRANA64_WINDOW_ENTRY);
        return 1;
    }
    // Never unloaded: the window's objects may outlive its entry until exit.
    return entry(argc, argv);
#endif
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc > 1) {
        QStringList args;
        for (int i = 1; i < argc; ++i)
            args << QString::fromLocal8Bit(argv[i]);
        const k64::ParsedArgs parsed = k64::parseArguments(args);
        if (parsed.error.isEmpty() && parsed.mode() == QLatin1String("window"))
            return openWindow(argc, argv);
        // No window is built in command-line mode, so no display is needed.
        QCoreApplication app(argc, argv);
        k64::CommandLine cmd(args);
        QObject::connect(&cmd, &k64::CommandLine::finished, &app, [](int status) { QCoreApplication::exit(status); });
        if (!cmd.parsecommandline())
            return cmd.status();
        return app.exec();
    }
    return openWindow(argc, argv);
}
