#pragma once
// Checks a folder against its ASC MHL history, months after the offload and on
// whatever machine: every file the newest generation lists is read again from
// the disk (past the system's cache, so a bad drive cannot hide behind it) and
// hashed with each kind the history recorded for it. Missing, changed and new
// files are named; where the folder is writable the check becomes a
// generation of its own, so the history shows when it was last proven.
#include "mhl/hashlist.h"

#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>

namespace k64 {

struct MhlVerifyOptions {
    QString toolName = QStringLiteral("Kestrana64");
    QString toolVersion;
    QString hostName;         // the machine's own when empty
    bool appendGeneration = true;
    const std::atomic<bool> *cancel = nullptr;
    // Called before each file is read: its path below the folder, and how
    // many of `total` came before it.
    std::function<void(const QString &path, int done, int total)> progress;
};

struct MhlVerifyResult {
    QString root;       // the folder that holds ascmhl/
    QString error;      // the history could not be read; nothing was checked
    int checked = 0;    // files listed by the newest generation
    int matched = 0;
    QStringList missing;      // paths below the folder
    QStringList changed;      // "path: reason"
    QStringList added;        // on disk but in no generation
    QString generation;       // the generation written, when one was
    QString generationError;  // why none was written
    bool cancelled = false;
    // Every listed file is there and matches, and nothing is in the way.
    bool allMatch() const;
    QString text() const;
};

// `folder` is the one that holds ascmhl/ (or ascmhl/ itself).
MhlVerifyResult verifyFolder(const QString &folder, const MhlVerifyOptions &options = {});

} // namespace k64
