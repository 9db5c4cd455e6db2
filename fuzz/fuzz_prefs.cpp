// A preferences file as anyone may have edited it: loading must fall back to
// defaults and every typed read must stay defined.
#include "prefs/prefs.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir dir;
    // Runs once per process: XDG_DATA_HOME is pointed at the temporary folder, and the Kestrana
    // folder below it is created before the first input is written there.
    static const bool set = [] {
        qputenv("XDG_DATA_HOME", QFile::encodeName(dir.path()));
        return QDir().mkpath(dir.path() + "/Kestrana");
    }();
    (void)set;
    {
        // Truncate matters because each input replaces the whole file, so no bytes of a longer
        // earlier input remain.
        QFile f(dir.path() + "/Kestrana/preferences.json");
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    try {
        k64::Prefs p;
        p.loadprefs();
        // Every key the loaded store holds is read through each typed accessor, whatever its
        // stored type.
        for (auto it = p.store().begin(); it != p.store().end(); ++it) {
            const QString key = QString::fromStdString(it.key());
            (void)p.str(key);
            (void)p.flag(key);
            (void)p.number(key);
            (void)p.integer(key);
            (void)p.intList(key);
        }
        (void)p.patchlist();
        (void)p.outfolderlist();
        p.saveprefs();
    } catch (const k64::Error &) {
    }
    return 0;
}
