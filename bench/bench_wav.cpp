// Loading and rewriting WAV files never touches the audio: a sparse RF64 file
// of several GiB loads and is rewritten in the time of a small one, and a
// write changes at most the iXML data and the 8 bytes of the bext time
// reference. Prints its figures; asserts nothing about time.
//
//   ./dev bench bench_wav [GiB]   (default 8)
#include "clips/wavechange.h"
#include "testsupport.h"
#include "wavfixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <sys/stat.h>
#include <vector>

using namespace k64;

namespace {

struct Region {
    qint64 pos;
    QByteArray bytes;
};

// Makes a WAV whose audio is `dataSize` bytes; with `sparse` the audio is a
// hole, so the file costs no disk space. Returns the regions that hold data.
std::vector<Region> makeFile(const QString &path, uint64_t dataSize, bool sparse)
{
    const QByteArray head = test::buildWav({{"ds64", test::wavDs64(0, dataSize)}, {"fmt ", test::wavFmt(2, 48000, 24)},
                                            {"bext", test::wavBext("sSPEED=025.000-ND", 172800000)},
                                            {"data", {}, true, 0xFFFFFFFFu}},
                                           "RF64", 0xFFFFFFFFu);
    const QByteArray tail = test::buildWav({{"iXML", test::wavIxml(172800000) + QByteArray(256, ' ')}}).mid(12);
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(head);
    if (sparse) {
        f.resize(head.size() + qint64(dataSize));
    } else {
        const QByteArray block(1 << 20, '\x11');
        for (uint64_t done = 0; done < dataSize; done += uint64_t(block.size()))
            f.write(block.left(int(std::min<uint64_t>(uint64_t(block.size()), dataSize - done))));
    }
    f.seek(head.size() + qint64(dataSize));
    f.write(tail);
    f.close();
    return {{0, head}, {head.size() + qint64(dataSize), tail}};
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void run(const char *label, const QString &path, uint64_t dataSize, bool sparse, test::ScriptedUi &ui)
{
    const std::vector<Region> regions = makeFile(path, dataSize, sparse);
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    const long long blocksBefore = st.st_blocks;

    std::vector<double> loads, writes;
    int64_t readBytes = 0;
    for (int i = 0; i < 15; ++i) {
        QElapsedTimer t;
        t.start();
        Waveparser w(ui, path);
        loads.push_back(t.nsecsElapsed() / 1e6);
        readBytes = w.lastParseBytes;
        w.request.startSample = 345600001 + i;
        t.restart();
        setsam(w);
        writes.push_back(t.nsecsElapsed() / 1e6);
    }

    // What changed: compare every region that holds data; the rest is the
    // audio, which must still be the same (a hole for the sparse file).
    Waveparser layout(ui, path);
    const WaveChunk bext = layout.rifflist.value("bext");
    const WaveChunk ixml = layout.rifflist.value("iXML");
    const qint64 tr = bext.position + 346;
    const qint64 ixmlStart = ixml.position + 8, ixmlEnd = ixml.position + 8 + qint64(ixml.size);
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    qint64 inTimeReference = 0, inIxml = 0, elsewhere = 0;
    for (const Region &r : regions) {
        f.seek(r.pos);
        const QByteArray now = f.read(r.bytes.size());
        for (int i = 0; i < r.bytes.size(); ++i) {
            if (now[i] == r.bytes[i])
                continue;
            const qint64 at = r.pos + i;
            if (at >= tr && at < tr + 8)
                ++inTimeReference;
            else if (at >= ixmlStart && at < ixmlEnd - 8)
                ++inIxml;
            else
                ++elsewhere;
        }
    }
    ::stat(QFile::encodeName(path).constData(), &st);
    std::printf("%-26s load %7.3f ms, %lld bytes read   write %7.3f ms   bytes changed: %lld of the bext time reference, "
                "%lld of %lld iXML data bytes, %lld elsewhere   disk blocks %lld -> %lld\n",
                label, median(loads), (long long)readBytes, median(writes), (long long)inTimeReference, (long long)inIxml,
                (long long)ixml.size, (long long)elsewhere, blocksBefore, (long long)st.st_blocks);
    QFile::remove(path);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int gib = argc > 1 ? std::max(1, atoi(argv[1])) : 8;
    QTemporaryDir dir;
    test::isolateSettings(dir);
    test::ScriptedUi ui(QStringLiteral("Linux"));
    run("small (1 MiB of audio)", dir.path() + "/small.wav", 1 << 20, false, ui);
    run(qPrintable(QString("sparse (%1 GiB of audio)").arg(gib)), dir.path() + "/big.wav", uint64_t(gib) << 30, true, ui);
    return 0;
}
