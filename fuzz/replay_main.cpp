// Runs a fuzz target once over every file of its corpus folders, so the corpora
// are replayed by every test build, sanitizers included, without libFuzzer.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

int main(int argc, char **argv)
{
    int count = 0;
    for (int i = 1; i < argc; ++i) {
        QStringList files;
        const QFileInfo fi(QString::fromLocal8Bit(argv[i]));
        if (fi.isDir()) {
            for (const QFileInfo &e : QDir(fi.filePath()).entryInfoList(QDir::Files, QDir::Name))
                files << e.filePath();
        } else {
            files << fi.filePath();
        }
        for (const QString &f : files) {
            QFile file(f);
            if (!file.open(QIODevice::ReadOnly)) {
                std::fprintf(stderr, "cannot read %s\n", qPrintable(f));
                return 1;
            }
            const QByteArray data = file.readAll();
            LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(data.constData()), size_t(data.size()));
            ++count;
        }
    }
    std::printf("replayed %d inputs\n", count);
    return count > 0 ? 0 : 1;
}
