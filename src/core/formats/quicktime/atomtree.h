#pragma once
// The atom tree of a QuickTime-structured file: where every atom starts and how
// long it is, nothing else. Everything that later reads or patches a movie finds
// its fields through this tree by absolute byte offset, so media data is never
// loaded.
#include "io/bytes.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <cstdint>
#include <vector>

namespace k64 {

struct Atom {
    QString name;          // type as text, "XXXX" when it does not decode; duplicates numbered: trak, trak1 ...
    int64_t position = 0;  // absolute offset of the atom's first byte (its size field)
    int64_t size = 0;      // total length, header included (the 64-bit size when the 32-bit field holds 1)
    bool descended = false; // true when the atom was read into (it has an `atoms` map, possibly empty)
    std::vector<Atom> atoms; // children in file order

    int64_t end() const { return position + size; }

    // The direct child called `name`, or nullptr.
    const Atom *child(const QString &name) const;
    Atom *child(const QString &name);
    // A descendant by a path of names separated by "/", e.g. "mdia/minf/stbl/stts".
    const Atom *find(const QString &path) const;
    Atom *find(const QString &path);
    // Like find(), but a missing atom is a FormatError naming `file` and the path.
    const Atom &require(const QString &path, const QString &file) const;
    QStringList childNames() const;
    bool hasChild(const QString &name) const { return child(name) != nullptr; }

    // Enters a child under `name`, or under the first free numbered form of it
    // (name1, name2 ...) when the name is taken; returns the entered child.
    Atom &addChild(const QString &name, int64_t position, int64_t size);
    // Enters or replaces the child called exactly `name`.
    Atom &setChild(const QString &name, int64_t position, int64_t size);
    // The first free name formed from `name` among the children.
    QString freeName(const QString &name) const;
};

// The whole tree of one file.
struct AtomDict {
    QString type;       // the 4 bytes at offset 8 (the major brand after ftyp), or at 12
    Atom root;          // its `atoms` are the top-level atoms; position 0, size = filesize
    int64_t filesize = 0;

    const std::vector<Atom> &atoms() const { return root.atoms; }
    const Atom *find(const QString &path) const { return root.find(path); }
    Atom *find(const QString &path) { return root.find(path); }
    const Atom &require(const QString &path, const QString &file) const { return root.require(path, file); }

    // A readable dump of the tree (name, position, size, indented), for tests and diagnostics.
    QString dump() const;
};

// What the walk noted besides the tree.
struct ParsedMovie {
    AtomDict atomdict;
    int64_t lastatomend = 0;         // end of the last atom when unidentified data follows it; else 0
    QVector<int64_t> fixKestranabug; // positions of mdat atoms whose size field is 0 (taken as 12 bytes)
    QVector<int64_t> mdatToEnd;      // positions of top-level mdat atoms of size 0 that run to the end of the file
    int64_t atomCount = 0;
};

// True when the bytes are valid UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool decodesAsUtf8(const QByteArray &bytes);

// Whether the walk reads into an atom of this name (moov, udta, trak, ... free, avc1).
bool isDescendedName(const QString &name);

// Builds the tree of a whole file or buffer. FormatError naming the source
// when it is too short for one atom header, its type field decodes at neither
// offset, or atoms nest deeper than any real movie.
ParsedMovie parsemmov(ByteSource &src);
ParsedMovie parsemmov(const QString &fullpath);

// Reads the children of `parent` starting at `start` (the first byte after the
// parent's header) and ending at `limit` (the parent's end, bounded by the file).
void parseAtom(ByteReader &r, Atom &parent, int64_t start, int64_t limit, ParsedMovie &out, int depth = 0);

// Where the fields of a movie, track or media header lie. Version 1 headers
// carry 64-bit times and durations, which moves every later field.
struct HeaderLayout {
    int version = 0;
    int64_t timescalePos = -1; // absolute; -1 for tkhd (it has none)
    int64_t durationPos = 0;   // absolute
    int durationBytes = 4;     // 4 (version 0) or 8 (version 1)
    int64_t trackIdPos = -1;   // tkhd only
};
// `atom` is an mvhd, mdhd or tkhd entry of the tree.
HeaderLayout headerLayout(ByteReader &r, const Atom &atom);
// Reads the duration at the layout's position with its width.
uint64_t readDuration(ByteReader &r, const HeaderLayout &l);

} // namespace k64
