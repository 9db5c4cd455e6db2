#include "mediaparser.h"

#include "clips/kinddriver.h"
#include "clips/kinds.h"
#include "io/safewrite.h"
#include "tools/childprocess.h"

namespace k64 {

Mediaparser::Mediaparser(UserInterface &owner, const QString &path, bool probe, Route r) : ClipRecord(owner, path), route(r)
{
    // A change interrupted by a crash is undone before anything is read, so the
    // analysis never sees a half-written movie.
    settleFile(fullpath, [this](const QString &m) { main().info(m); });

    initNames();
    initSize(isSequenceFrame(ext));
    initTimes();
    keepReading(readerOf(ext).readHeader(fullpath, main()));
    if (const KindInfo *k = kindOf(ext)) {
        if (k->takesSpeed)
            speedchangeallowed = true;
        // An image sequence is read whole from its first frame.
        if (k->sequenceFrame)
            processed = true;
    }
    // Image sequences are read from their first frame, never probed. The
    // analysis needs the movie atom read above.
    if (probe && !isSequenceFrame(ext))
        analyse();
}

Mediaparser::~Mediaparser() = default;

} // namespace k64
