/*
 * Builds the record of a movie, DNG, ARRI or MXF clip. The constructor undoes an interrupted
 * change first, then fills names, size and times, probes with ffprobe only when asked and the
 * extension is not image-based, and finally dispatches on the extension in readFormat. For the
 * QuickTime-family extensions readQuickTime parses the atoms and tracks and copies the results
 * into the record's fields.
 */
#include "mediaparser.h"

#include "io/safewrite.h"
#include "tools/childprocess.h"

namespace k64 {

QStringList Mediaparser::quicktimeExtensions()
{
    return {QStringLiteral(".mov"), QStringLiteral(".mp4"), QStringLiteral(".braw"), QStringLiteral(".crm"), QStringLiteral(".nev")};
}

QStringList Mediaparser::speedExtensions() { return quicktimeExtensions() << QStringLiteral(".dng"); }

Mediaparser::Mediaparser(UserInterface &owner, const QString &path, bool probe) : ClipRecord(owner, path)
{
    // A change interrupted by a crash is undone before anything is read, so the
    // analysis never sees a half-written movie.
    const QString recovered = recoverInterrupted(fullpath);
    if (!recovered.isEmpty())
        main().info(recovered);

    initNames();
    // initSize is told whether the extension is image-based, so a sequence is sized differently
    // from a single movie file.
    initSize(main().imagebasedlist().contains(ext));
    // Image sequences are read from their first frame, never probed.
    if (probe && !main().imagebasedlist().contains(ext))
        ffprobe();
    initTimes();
    readFormat();
}

Mediaparser::~Mediaparser() = default;

void Mediaparser::readFormat()
{
    if (ext == QLatin1String(".mxf"))
        readMxf();
    else if (ext == QLatin1String(".dng"))
        readDng();
    else if (ext == QLatin1String(".ari") || ext == QLatin1String(".arx"))
        readArri();
    // Speed changes are allowed for every QuickTime-family extension and for .dng.
    if (speedExtensions().contains(ext))
        speedchangeallowed = true;
    if (quicktimeExtensions().contains(ext)) {
        // Cleared before parsing, so a parse that throws leaves it empty; readQuickTime only
        // assigns it after both passes succeed.
        fixKestranabug.clear();
        readQuickTime();
    }
}

void Mediaparser::readQuickTime()
{
    FileSource src(fullpath);
    ParsedMovie parsed = parsemmov(src);
    // The track analysis reads through the same source as the atom parse, so bytesRead below
    // counts both passes.
    ByteReader r(src);
    QtTracks t = analyseTracks(r, parsed.atomdict);
    atomdict = std::move(parsed.atomdict);
    lastatomend = parsed.lastatomend;
    fixKestranabug = parsed.fixKestranabug;
    hasbackup = t.hasbackup;
    trackdict = t.trackdict;
    trackduraton = t.trackduraton;
    vidduration = t.vidduration;
    vidtimescale = t.vidtimescale;
    colrlist = t.colrlist;
    gama = t.gama;
    headerBytesRead = src.bytesRead();
}

} // namespace k64
