// The planner of a WAV time-reference change over arbitrary files: it ends
// with a plan or an Error, never crashes, and a plan keeps the file readable
// by every RIFF reader: writes stay inside the planned length, added chunks
// start on even offsets, and the RIFF (or ds64) size counts every byte added.
#include "formats/wav/wavfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstddef>
#include <cstdint>

namespace {

// The file as the plan leaves it.
QByteArray applied(const QByteArray &before, const k64::WriteList &writes)
{
    QByteArray out = before;
    out.resize(int(writes.plannedSize()));
    for (const k64::WriteList::Op &op : writes.ops()) {
        if (op.isResize)
            __builtin_trap(); // a time reference never shortens a file
        out.replace(int(op.pos), op.data.size(), op.data);
    }
    return out;
}

uint64_t le(const QByteArray &b, int pos, int n)
{
    uint64_t v = 0;
    for (int i = n - 1; i >= 0; --i)
        v = (v << 8) | uint8_t(b[pos + i]);
    return v;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > (1 << 20))
        return 0;
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    const QString path = QDir::temp().filePath(QStringLiteral("k64-fuzz-wavplan-%1.wav").arg(QCoreApplication::applicationPid()));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
            return 0;
    }
    try {
        const k64::WavHeader h = k64::readWavHeader(path, QStringLiteral("25"));
        const k64::WavChange c = k64::planTimeReference(path, h.rifflist, uint64_t(size) * 4294967311ull);
        if (h.dataIncomplete)
            __builtin_trap(); // such a file is refused
        const QByteArray after = applied(bytes, c.tx.writes());
        if (after.size() > bytes.size()) {
            const bool rf64 = bytes.startsWith("RF64") || bytes.startsWith("BW64");
            const uint64_t riff = rf64 ? le(after, int(h.rifflist.value(QStringLiteral("ds64")).position) + 8, 8) : le(after, 4, 4);
            if (riff != uint64_t(after.size() - 8))
                __builtin_trap();
            for (const QString &id : {QStringLiteral("bext"), QStringLiteral("iXML")}) {
                const k64::WaveChunk ch = c.rifflist.value(id);
                if (ch.position >= bytes.size() && (ch.position % 2 || after.mid(int(ch.position), 4) != id.toLatin1()))
                    __builtin_trap();
            }
        }
    } catch (const k64::Error &) {
    }
    QFile::remove(path);
    return 0;
}
