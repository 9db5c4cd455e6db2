#include "mediaparser.h"

#include "clips/kinds.h"
#include "formats/quicktime/moviesource.h"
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
    readFormat();
    // Image sequences are read from their first frame, never probed. The
    // analysis needs the movie atom read above.
    if (probe && !isSequenceFrame(ext))
        analyse();
}

Mediaparser::~Mediaparser() = default;

void Mediaparser::readFormat()
{
    const KindInfo *k = kindOf(ext);
    if (!k)
        return;
    if (k->kind == ClipKind::Mxf)
        readMxf();
    else if (k->kind == ClipKind::DngSequence)
        readDng();
    else if (k->kind == ClipKind::ArriSequence)
        readArri();
    if (k->takesSpeed)
        speedchangeallowed = true;
    if (k->kind == ClipKind::Movie) {
        fixKestranabug.clear();
        readQuickTime();
    }
}

void Mediaparser::readQuickTime()
{
    FileSource file(fullpath);
    MovieHeaderSource src(file);
    ParsedMovie parsed = parsemmov(src);
    ByteReader r(src);
    QtTracks t = analyseTracks(r, parsed.atomdict);
    ownStreams = readQtStreams(r, parsed.atomdict);
    atomdict = std::move(parsed.atomdict);
    lastatomend = parsed.lastatomend;
    fixKestranabug = parsed.fixKestranabug;
    info.backup.reset();
    if (!t.hasbackup.isEmpty())
        info.backup = t.hasbackup;
    trackdict = t.trackdict;
    trackduraton = t.trackduraton;
    vidduration = t.vidduration;
    vidtimescale = t.vidtimescale;
    colrlist.reset();
    if (t.hasColour())
        colrlist = t.colrlist;
    gama.reset();
    if (t.gama != QLatin1String("x"))
        gama = t.gama;
    headerBytesRead = file.bytesRead();
}

} // namespace k64
