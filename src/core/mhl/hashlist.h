#pragma once
// ASC Media Hash Lists (version 2): the `ascmhl/` folder inside a copied card
// that proves, to anyone with a tool that reads the format, that its files are
// what was once hashed. Each generation is a manifest of its own
// (NNNN_<folder>_<date>_<time>Z.mhl), never changed once written; the chain
// file names every generation with the C4 ID of its bytes, so a damaged or
// replaced manifest shows.
#include "io/filehash.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>
#include <map>
#include <optional>

namespace k64 {

inline constexpr const char *kMhlFolder = "ascmhl";
inline constexpr const char *kMhlChain = "ascmhl_chain.xml";

// One hash of a file as a manifest records it.
struct MhlHash {
    QString kind;     // "xxh64", "xxh128", "xxh3", "md5", "sha1", "c4"
    QByteArray value; // as written: lowercase hex, a C4 ID for "c4"
    QString action;   // "original", "verified", "failed" or empty
    QDateTime date;   // `hashdate`, when given
};

// One file of a manifest, its path relative to the folder that holds ascmhl/.
struct MhlFile {
    QString path;
    int64_t size = -1;
    QDateTime modified;
    QVector<MhlHash> hashes;
    // The newest value of `kind` that is a record rather than a failed check.
    const MhlHash *recorded(const QString &kind) const;
};

struct MhlGeneration {
    QDateTime created;
    QString hostName;
    QString toolName;
    QString toolVersion;
    QString comment;
    QString process = QStringLiteral("transfer"); // "transfer", "in-place" or "flatten"
    QStringList ignore;                           // patterns
    QVector<MhlFile> files;
};

// The hash kinds a manifest may hold, in the order each file lists them.
const QStringList &mhlHashKinds();
// A file's hash as a manifest writes it, when `h` holds that kind.
QByteArray mhlValue(const FileHash &h, const QString &kind);

// Whether a path from a manifest stays inside the folder: relative, with
// no "..", no empty step and no backslash trickery.
bool isSafeMhlPath(const QString &path);

QByteArray writeManifest(const MhlGeneration &g);
// Reads a manifest; nothing, with `error`, when it is not one.
std::optional<MhlGeneration> readManifest(const QByteArray &xml, QString *error);

struct MhlChainLink {
    int sequence = 0;
    QString path; // the manifest's name inside ascmhl/
    QByteArray c4;
};
QByteArray writeChain(const QVector<MhlChainLink> &chain);
std::optional<QVector<MhlChainLink>> readChain(const QByteArray &xml, QString *error);

// The history in `root`/ascmhl, checked: the chain reads, its numbers run
// 1, 2, ... without gaps, each manifest is there with the C4 ID the chain
// gives and reads, and no manifest lies beside them that the chain leaves out.
struct MhlHistory {
    QString root;
    QVector<MhlChainLink> chain;
    QVector<MhlGeneration> generations; // in chain order
    bool empty() const { return chain.isEmpty(); }
    // Each path's newest record over all generations.
    std::map<QString, MhlFile> latest() const;
};
enum class MhlState { None, Valid, Damaged };
MhlState loadHistory(const QString &root, MhlHistory &history, QString *error);

// The name the next generation of `root` takes.
QString generationName(int sequence, const QString &root, const QDateTime &createdUtc);

// Adds `g` as the next generation of `history` (whose root must hold the
// history as loaded): the manifest is written as a new file, never over one,
// then the chain with it. Nothing is left behind when it fails. The written
// manifest's path in `written`.
bool appendGeneration(MhlHistory &history, const MhlGeneration &g, QString *error, QString *written = nullptr);

// Copies the history of `fromRoot` into `toRoot`/ascmhl, byte for byte, and
// checks the copy; `toRoot` must not have one yet. On failure nothing of it
// stays.
bool copyHistory(const QString &fromRoot, const QString &toRoot, QString *error);

} // namespace k64
