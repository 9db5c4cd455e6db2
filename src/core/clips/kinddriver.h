#pragma once
// How each kind of clip is changed: one driver per format, named by the kind's
// row in the table of kinds (clips/kinds.h). The driver takes the clip's
// request and the job's choices to the format's own writer in formats/<fmt>/.
// A new format is a folder there, a driver and a row.
#include <QString>

namespace k64 {

class ClipRecord;
class UserInterface;
struct ChangeChoices;

class KindDriver {
public:
    virtual ~KindDriver() = default;
    // Writes what the clip's request asks into the file (or, for a sequence,
    // the frames beside it) at its `newpath`, with the job's choices, as one
    // all-or-nothing change. False when the clip was left as it was after a
    // warning to the user. Throws Error naming the file; it is then as before.
    virtual bool apply(ClipRecord &clip, const ChangeChoices &choices, UserInterface &ui) const = 0;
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

} // namespace k64
