#pragma once
// How each kind of clip is changed: one driver per format, named by the kind's
// row in the table of kinds (clips/kinds.h). A driver plans the change from
// what the clip is (ClipInfo, with its format's facts), what is asked of it
// (ChangeRequest) and the job's choices, with the format's own planner in
// formats/<fmt>/; nothing is written while planning, and no driver sees a
// clip record. `apply` is the one way a planned change reaches the file: it
// plans, commits through the write layer (src/core/io) and updates the record.
//
// Adding a format:
//  1. a folder formats/<fmt>/ with its reader and writer on the bounds-checked
//     byte reader (io/bytes.h), the writer planning into a FileTransaction (or a
//     TransactionGroup for several files of one folder), and a <Fmt>Facts
//     struct for what a change needs beyond the common ClipInfo fields;
//  2. an optional member of that struct in ClipInfo (clips/clipinfo.h), set by
//     the format's reading;
//  3. a driver here (readHeader and, where the streams are analysed apart,
//     analyse; plan, and keepsName when the files keep their names), in
//     clips/<fmt>change.cpp;
//  4. a row in the table of kinds (clips/kinds.cpp) naming its extension,
//     capabilities and driver.
#include "clips/changerequest.h"
#include "clips/clipinfo.h"
#include "clips/reading.h"
#include "formats/wav/wavchunks.h"
#include "io/safewrite.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace k64 {

class ClipRecord;
class UserInterface;

// A change of one clip, worked out and checked, nothing written yet.
struct PlannedClipChange {
    // False: nothing is written and the clip counts as left as it was, after
    // `refusal` is said to the user (a malformed custom aspect).
    bool changes = true;
    QString refusal;
    // The writes: one file's, or those of several files of one folder changed
    // as one (a sequence's frames and the WAV files beside them). Neither when
    // there is nothing to write; the file is then not opened for writing.
    std::optional<FileTransaction> file;
    std::optional<TransactionGroup> group;
    // Lines for the write log before the commit, and for the user once written.
    QStringList logNotes;
    QStringList notesAfter;
    // WAV: the chunk list once the change is written.
    std::optional<RiffList> rifflist;

    // Writes the change, all or nothing: the log lines, the commit, then
    // `notesAfter` through `ui`. Throws Error naming the file; it is then as before.
    void commit(UserInterface &ui);
};

class KindDriver {
public:
    virtual ~KindDriver() = default;
    // What the file at `path` is, read by our own readers with no clip record
    // alive: the cheap header part (readHeader), then the analysis of the
    // streams (analyse). The caller settles a change cut short by a crash
    // first (io/safewrite.h settleFile). Notices of the reading go to `ui`,
    // and a reading that needs a preference (an ARRI frame's or a WAV's rate
    // when the file states none) takes it from `ui`. Throws Error naming the
    // file when it cannot be read as its kind.
    Reading read(const QString &path, UserInterface &ui) const;
    // The part a clip record reads when it is made: names' dates and the
    // header (a movie's atoms and tracks, an MXF file's start places), or all
    // of it where that is cheap (WAV, image sequences).
    virtual Reading readHeader(const QString &path, UserInterface &ui) const;
    // The rest of the own reading, over `r` from readHeader: the streams of a
    // movie or an MXF file. Sets `r.deferral` when our own readers cannot
    // decide (ffprobe then does); leaves `r` as it is for kinds read whole.
    virtual void analyse(const QString &path, Reading &r, UserInterface &ui) const;
    // Plans what `request` asks of the clip at `path` (its `newpath`), as `info`
    // states it, with the job's choices. Notices of the planning itself (an
    // interrupted change finished first, a start converted) go to `ui` at once.
    // Throws Error naming the file; nothing is written then.
    virtual PlannedClipChange plan(const QString &path, const ClipInfo &info, const ChangeRequest &request,
                                   const ChangeChoices &choices, UserInterface &ui) const = 0;
    // Plans and writes the clip's request into the file at its `newpath` (for
    // a sequence, the frames beside it) as one all-or-nothing change, then
    // keeps what the change made of the file in the record (a WAV's chunk
    // list). False when the clip was left as it was after a warning to the
    // user. Throws Error naming the file; it is then as before.
    bool apply(ClipRecord &clip, const ChangeChoices &choices, UserInterface &ui) const;
    // Whether the clip keeps its name when renaming is on: a sequence's frames keep theirs.
    virtual bool keepsName() const { return false; }
};

const KindDriver &movieDriver();         // clips/qtchange.cpp
const KindDriver &mxfDriver();           // clips/mxfchange.cpp
const KindDriver &wavDriver();           // clips/wavechange.cpp
const KindDriver &dngDriver();           // clips/sequenceclip.cpp
const KindDriver &arriDriver();          // clips/sequenceclip.cpp
const KindDriver &attributeOnlyDriver(); // clips/kinds.cpp: nothing to write

// The driver of the kind of extension `ext` (any case, with its dot). A file
// of no known kind (the command line takes any) is tried as a movie: the
// rewrite reads its atoms itself and refuses what is none.
const KindDriver &driverOf(const QString &ext);
// The driver that reads a file of extension `ext`: the kind's, and for a file
// of no known kind the attribute-only one (names and dates; ffprobe finds the rest).
const KindDriver &readerOf(const QString &ext);

} // namespace k64
