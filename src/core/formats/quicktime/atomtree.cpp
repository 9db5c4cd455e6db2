#include "atomtree.h"

#include <QHash>
#include <QSet>
#include <algorithm>

namespace k64 {

namespace {

// Real movies nest fewer than ten levels (a kept backup movie adds one); a file
// that nests deeper is built to exhaust the stack.
constexpr int kMaxDepth = 64;
// Fragmented movies hold a few pairs of atoms per second; far beyond that the
// file is not a movie and the tree would only eat memory.
constexpr int64_t kMaxAtoms = 1000000;
// No real atom comes near this; beyond it positions could overflow.
constexpr uint64_t kMaxAtomSize = uint64_t(1) << 62;

// True when `pos` is the end, or the start of a top-level atom header with a
// size that fits (media bytes rarely look like one of these).
bool followedByAtom(ByteReader &r, int64_t pos, int64_t end)
{
    if (pos == end)
        return true;
    if (pos + 8 > end)
        return false;
    static const QByteArray kinds[] = {"moov", "free", "skip", "wide", "mdat", "meta", "udta", "uuid", "pnot"};
    const QByteArray type = r.bytes(pos + 4, 4);
    if (std::find(std::begin(kinds), std::end(kinds), type) == std::end(kinds))
        return false;
    const uint64_t size = r.u32be(pos);
    return size == 0 || size == 1 || (size >= 8 && size <= uint64_t(end - pos));
}

} // namespace

bool decodesAsUtf8(const QByteArray &bytes)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData());
    const int n = bytes.size();
    int i = 0;
    while (i < n) {
        const unsigned c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int extra = 0;
        uint32_t cp = 0;
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        if (i + extra >= n)
            return false;
        for (int k = 1; k <= extra; ++k) {
            const unsigned cc = p[i + k];
            if ((cc & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        if ((extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000) || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

bool isDescendedName(const QString &name)
{
    static const QStringList kinds = {"moov", "udta", "trak", "mdia", "minf", "gmhd", "tmcd", "stbl", "stsd", "edts", "free"};
    const QString head = name.left(4);
    return kinds.contains(head) || name == QLatin1String("avc1");
}

const Atom *Atom::child(const QString &n) const
{
    for (const Atom &a : atoms)
        if (a.name == n)
            return &a;
    return nullptr;
}

Atom *Atom::child(const QString &n) { return const_cast<Atom *>(static_cast<const Atom *>(this)->child(n)); }

const Atom *Atom::find(const QString &path) const
{
    const Atom *at = this;
    for (const QString &part : path.split('/', Qt::SkipEmptyParts)) {
        at = at->child(part);
        if (!at)
            return nullptr;
    }
    return at;
}

Atom *Atom::find(const QString &path) { return const_cast<Atom *>(static_cast<const Atom *>(this)->find(path)); }

const Atom &Atom::require(const QString &path, const QString &file) const
{
    const Atom *a = find(path);
    if (!a)
        throw FormatError(file, name.isEmpty() ? Reason::translate("k64::QuickTime", "the movie has no %1 atom").arg(path)
                                               : Reason::translate("k64::QuickTime", "%1 has no %2 atom").arg(name, path));
    return *a;
}

QStringList Atom::childNames() const
{
    QStringList out;
    for (const Atom &a : atoms)
        out << a.name;
    return out;
}

QString Atom::freeName(const QString &n) const
{
    if (!hasChild(n))
        return n;
    for (int i = 1;; ++i) {
        const QString c = n + QString::number(i);
        if (!hasChild(c))
            return c;
    }
}

Atom &Atom::addChild(const QString &n, int64_t pos, int64_t sz)
{
    Atom a;
    a.name = freeName(n);
    a.position = pos;
    a.size = sz;
    atoms.push_back(std::move(a));
    return atoms.back();
}

Atom &Atom::setChild(const QString &n, int64_t pos, int64_t sz)
{
    Atom *a = child(n);
    if (!a) {
        atoms.push_back(Atom{});
        a = &atoms.back();
        a->name = n;
    }
    a->position = pos;
    a->size = sz;
    return *a;
}

static void dumpAtom(const Atom &a, int indent, QString &out)
{
    out += QString(indent * 2, ' ') + a.name + QStringLiteral(" %1 %2\n").arg(a.position).arg(a.size);
    for (const Atom &c : a.atoms)
        dumpAtom(c, indent + 1, out);
}

QString AtomDict::dump() const
{
    QString out = QStringLiteral("type %1 filesize %2\n").arg(type).arg(filesize);
    for (const Atom &a : root.atoms)
        dumpAtom(a, 0, out);
    return out;
}

namespace {

// Names already given at one level, with the next number to try per base name,
// so that thousands of same-named atoms cost no quadratic search.
struct Namer {
    QSet<QString> taken;
    QHash<QString, int> next;

    QString take(const QString &base)
    {
        QString n = base;
        if (taken.contains(n)) {
            int i = next.value(base, 1);
            while (taken.contains(base + QString::number(i)))
                ++i;
            n = base + QString::number(i);
            next[base] = i + 1;
        }
        taken.insert(n);
        return n;
    }
};

} // namespace

void parseAtom(ByteReader &r, Atom &parent, int64_t start, int64_t limit, ParsedMovie &out, int depth)
{
    if (depth > kMaxDepth)
        r.fail(Reason::translate("k64::QuickTime", "atoms are nested more than %1 levels deep").arg(kMaxDepth));
    const int64_t filelen = r.size();
    const int64_t end = std::min(limit, filelen);
    Namer namer;
    for (const Atom &a : parent.atoms)
        namer.taken.insert(a.name);

    int64_t pos = 0;
    for (;;) {
        const int64_t at = start + pos;
        // A child level reads only what lies inside its parent, so an atom with
        // a short body never takes its sibling's header for a child.
        if (at + 8 > end)
            break;
        uint64_t size = r.u32be(at);
        const QByteArray typ = r.bytes(at + 4, 4);
        int header = 8;
        if (size == 1) {
            r.require(at + 8, 8, "64-bit atom size");
            size = r.u64be(at + 8);
            header = 16;
        }
        if (size > kMaxAtomSize)
            r.fail(Reason::translate("k64::QuickTime", "the atom at offset %1 declares an impossible size (%2 bytes)").arg(at).arg(size));
        const QString name = namer.take(decodesAsUtf8(typ) ? QString::fromUtf8(typ) : QStringLiteral("XXXX"));
        if (size == 0 && name.contains(QLatin1String("mdat"))) {
            // Size 0 means "to the end of the file". An earlier version of this
            // program wrote its 12-byte timecode mdat that way, with atoms
            // after it; only a media atom that nothing follows runs to the end.
            if (depth == 0 && !followedByAtom(r, at + 12, end)) {
                size = uint64_t(end - at);
                out.mdatToEnd << at;
            } else {
                size = 12;
                out.fixKestranabug << at;
            }
        }
        out.lastatomend = std::max(out.lastatomend, at + int64_t(size));
        if (size < 8)
            break;
        if (++out.atomCount > kMaxAtoms)
            r.fail(Reason::translate("k64::QuickTime", "more than %1 atoms; this is not a movie").arg(kMaxAtoms));

        Atom a;
        a.name = name;
        a.position = at;
        a.size = int64_t(size);
        a.descended = isDescendedName(name);
        parent.atoms.push_back(std::move(a));
        if (parent.atoms.back().descended) {
            Atom &child = parent.atoms.back();
            const int64_t childStart = at + header + (name == QLatin1String("avc1") ? 8 : 0);
            parseAtom(r, child, childStart, at + int64_t(size), out, depth + 1);
        }

        pos += int64_t(size);
        if (pos >= parent.size - 8)
            break;
        if (start + pos > filelen - 12)
            break;
    }
}

ParsedMovie parsemmov(ByteSource &src)
{
    ByteReader r(src);
    const int64_t len = r.size();
    if (len < 8)
        r.fail(Reason::translate("k64::QuickTime", "too short for an atom header (%1 bytes)").arg(len));
    ParsedMovie out;
    AtomDict &d = out.atomdict;
    QByteArray t = r.has(8, 4) ? r.bytes(8, 4) : QByteArray();
    if (t.size() != 4 || !decodesAsUtf8(t)) {
        t = r.has(12, 4) ? r.bytes(12, 4) : QByteArray();
        if (t.size() != 4 || !decodesAsUtf8(t))
            r.fail(Reason::translate("k64::QuickTime", "no readable file type at offset 8 or 12"));
    }
    d.type = QString::fromUtf8(t);
    d.root.position = 0;
    d.root.size = len;
    d.root.descended = true;
    out.lastatomend = 0;
    parseAtom(r, d.root, 0, len, out, 0);
    d.filesize = len;
    if (out.lastatomend >= len)
        out.lastatomend = 0;
    return out;
}

ParsedMovie parsemmov(const QString &fullpath)
{
    FileSource src(fullpath);
    return parsemmov(src);
}

HeaderLayout headerLayout(ByteReader &r, const Atom &atom)
{
    HeaderLayout l;
    const uint8_t v = r.u8(atom.position + 8);
    l.version = v == 1 ? 1 : 0;
    const int64_t p = atom.position;
    const QString kind = atom.name.left(4);
    if (kind == QLatin1String("tkhd")) {
        l.trackIdPos = p + (l.version ? 28 : 20);
        l.durationPos = p + (l.version ? 36 : 28);
    } else {
        l.timescalePos = p + (l.version ? 28 : 20);
        l.durationPos = p + (l.version ? 32 : 24);
    }
    l.durationBytes = l.version ? 8 : 4;
    return l;
}

uint64_t readDuration(ByteReader &r, const HeaderLayout &l)
{
    return l.durationBytes == 8 ? r.u64be(l.durationPos) : r.u32be(l.durationPos);
}

} // namespace k64
