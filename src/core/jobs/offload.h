#pragma once
// What a copy job leaves beside its copies for whoever receives the drives:
// in each output folder's copy of the card an ASC MHL generation of the bytes
// read back from that drive (the card's own history carried over, when the
// card has one and the copy keeps its layout), and the job's report as CSV
// and as a page that opens in any browser.
#include "io/filehash.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <vector>

namespace k64 {

struct OffloadFile {
    QString path;        // where the file stands now
    FileHash hash;       // of the copy as read back; rehashed when it no longer says
    bool mayDiffer = false; // the copy was changed after it was proven
    QString cardPath;    // the source file
    FileHash card;       // the source's hash
};

struct OffloadCopy {
    QString folder;     // the output folder
    QString base;       // the copy of the card: the output folder, or its date folder
    QString path;       // the clip's copy as it stands after the job
    bool proven = false;
    bool written = false; // made by this job, not found there already
    bool changed = false; // changed in place ("And Change")
    QString failure;
    QString tcAfter, reelAfter;
    std::vector<OffloadFile> files;
    QString result; // what the report says of it, filled in by writeOffload
};

struct OffloadClip {
    QString source;
    int64_t bytes = 0;
    QByteArray cardHash; // xxh64 of the clip's file (the first frame of a sequence)
    QString tcBefore, reelBefore;
    std::vector<OffloadCopy> copies;
};

struct OffloadJob {
    QString cardRoot;        // the loaded folder
    bool keepsLayout = false; // copies stand at the card's own paths below each base
    HashKinds kinds;         // hashes beside xxh64
    QString toolVersion;
    QString hostName;
    QDateTime started, ended;
    bool cancelled = false;
    std::vector<OffloadClip> clips;
};

struct OffloadOutcome {
    QStringList hashLists;   // generations written
    QStringList reports;     // report files written
    QStringList problems;    // hash lists or reports that could not be written, and why
    QStringList cardMismatch; // copies that differ from the card's own hash list
};

// Writes the hash lists and reports. Runs off the window's thread: it may read
// changed copies back from their disks.
OffloadOutcome writeOffload(OffloadJob &job);

// The report's texts, for tests and for writeOffload.
QByteArray offloadCsv(const OffloadJob &job);
QByteArray offloadHtml(const OffloadJob &job);

} // namespace k64
