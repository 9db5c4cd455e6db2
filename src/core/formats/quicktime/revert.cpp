#include "revert.h"

#include "formats/quicktime/boxtree.h"
#include "formats/quicktime/qtrewrite.h"
#include "io/plannedchange.h"

#include <QHash>

namespace k64 {

namespace {

// Every media track's ID with its chunk offsets, as one movie atom states
// them. Timecode tracks are left out: the change replaces them with its own,
// which may take the same ID.
QHash<uint32_t, std::vector<uint64_t>> chunkOffsets(const Box &movie, const QString &file)
{
    QHash<uint32_t, std::vector<uint64_t>> out;
    for (const Box &trak : movie.children) {
        if (trak.type != "trak" || !trak.container)
            continue;
        const Box *hdlr = trak.find("mdia/hdlr");
        if (hdlr && !hdlr->container && hdlr->data.mid(8, 4) == "tmcd")
            continue;
        const Box *tkhd = trak.child("tkhd");
        if (!tkhd || tkhd->container)
            continue;
        const HeaderFields f = headerFields(*tkhd, file);
        const uint32_t id = uint32_t(readField(tkhd->data, f.trackId, 4));
        std::vector<uint64_t> offsets;
        const Box *co64 = trak.find("mdia/minf/stbl/co64");
        const Box *table = co64 ? co64 : trak.find("mdia/minf/stbl/stco");
        if (table && !table->container && table->data.size() >= 8) {
            const int width = co64 ? 8 : 4;
            const uint64_t count = std::min<uint64_t>(getU32(table->data, 4, Endian::Big),
                                                      uint64_t(table->data.size() - 8) / width);
            for (uint64_t i = 0; i < count; ++i)
                offsets.push_back(readField(table->data, int(8 + i * width), width));
        }
        out.insert(id, std::move(offsets));
    }
    return out;
}

Box movieBox(ByteReader &r, const Atom &atom, const QString &file)
{
    QByteArray bytes = r.bytes(atom.position, atom.size);
    bytes.replace(4, 4, "moov"); // the backup is read as the movie it was
    return parseBox(bytes, file);
}

} // namespace

bool revertFile(const QString &path, const Notice &notice)
{
    FileTransaction tx = FileTransaction::open(path, notice);
    FileSource src(path);
    const QtMovie m = readQtMovie(src);
    if (m.tracks.hasbackup.isEmpty())
        return false;
    const Atom &root = m.tree().root;
    const Atom *backup = root.child(m.tracks.hasbackup);
    const Atom *moov = root.child(QStringLiteral("moov"));
    if (!backup || !moov)
        throw FormatError(path, Reason::translate("k64::QuickTime", "the backup movie or the current movie is missing"));

    // The change never moves media, so the backup's tracks point where the
    // current movie's do. A program that rewrote the file since (moved the
    // media, reordered the atoms) updated only the movie it knew: swapping
    // the backup in would point every track at the wrong bytes.
    ByteReader r(src);
    const auto now = chunkOffsets(movieBox(r, *moov, path), path);
    const auto then = chunkOffsets(movieBox(r, *backup, path), path);
    bool matched = false;
    for (auto it = then.cbegin(); it != then.cend(); ++it) {
        if (now.contains(it.key())) {
            if (now.value(it.key()) != it.value())
                throw FormatError(path, Reason::translate("k64::QuickTime", "its media moved since the change (another program rewrote the movie), so "
                                                       "the kept backup movie no longer points at it"));
            matched = true;
        }
        for (uint64_t at : it.value())
            if (at >= uint64_t(src.size()))
                throw FormatError(path, Reason::translate("k64::QuickTime", "the kept backup movie points past the end of the file (byte %1)").arg(at));
    }
    if (!matched)
        throw FormatError(path, Reason::translate("k64::QuickTime", "the kept backup movie shares no track with the movie now in the file"));

    PlannedChange plan(src, tx);
    // The backup becomes a movie before the current one stops being one, so
    // a reader in between finds one movie or the other, never none. The
    // changed movie is retired as `skip`, not kept as a backup: a revert is
    // done once, never undone by the next.
    plan.write(backup->position + 4, QByteArray("moov"));
    plan.sync();
    plan.write(moov->position + 4, QByteArray("skip"));
    if (const Atom *atem = root.child(QStringLiteral("atem")))
        plan.write(atem->position + 4, QByteArray("meta"));
    tx.commit();
    return true;
}

} // namespace k64
