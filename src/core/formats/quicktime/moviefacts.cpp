/*
 * Opens the file once behind a MovieHeaderSource, so the tree walk, track analysis and stream
 * reading share one read of the movie atom, then copies their results into MovieFacts.
 */
#include "moviefacts.h"

#include "formats/quicktime/moviesource.h"

namespace k64 {

MovieFacts readMovieFacts(const QString &path, QString *backup)
{
    FileSource file(path);
    MovieHeaderSource src(file);
    ParsedMovie parsed = parsemmov(src);
    ByteReader r(src);
    QtTracks t = analyseTracks(r, parsed.atomdict);
    MovieFacts m;
    m.ownStreams = readQtStreams(r, parsed.atomdict);
    // Moved only after analyseTracks, which enters gama and colr children into this tree.
    m.atomdict = std::move(parsed.atomdict);
    m.lastatomend = parsed.lastatomend;
    m.fixKestranabug = parsed.fixKestranabug;
    if (backup)
        *backup = t.hasbackup;
    m.trackdict = t.trackdict;
    m.trackduraton = t.trackduraton;
    m.vidduration = t.vidduration;
    m.vidtimescale = t.vidtimescale;
    if (t.hasColour())
        m.colrlist = t.colrlist;
    if (t.gama != QLatin1String("x"))
        m.gama = t.gama;
    // Counted at the file, below the cache: bytes actually read from disk.
    m.headerBytesRead = file.bytesRead();
    return m;
}

} // namespace k64
