#include "waveparser.h"

#include "common/logging.h"
#include "common/numfmt.h"
#include "formats/wav/wavfile.h"
#include "io/safewrite.h"
#include "timecode/timecode.h"

#include <climits>
#include <cmath>

namespace k64 {

namespace {

void setWaveDefaults(Waveparser &w)
{
    w.processed = true;
    w.isbusy = false;
    w.doChange = true;
    w.hasbackup.clear();
    w.lastatomend = 0;
    w.reelname = QString();
    w.speedchangeallowed = false;
    w.tc = QStringLiteral("-1");
}

} // namespace

Waveparser::Waveparser(UserInterface &owner) : ClipRecord(owner, QString())
{
    setWaveDefaults(*this);
}

Waveparser::Waveparser(UserInterface &owner, const QString &path) : ClipRecord(owner, path)
{
    setWaveDefaults(*this);
    // A change cut short by a crash is undone before anything is read, so the
    // dates and chunks below are those of an intact file.
    settleFile(fullpath, [this](const QString &m) { main().warnuser(m); });
    initNames();
    initSize(false);
    initTimes();
    parseWav(fullpath);
}

void Waveparser::parseWav(const QString &path)
{
    const WavHeader h = readWavHeader(path, main().prefs().str(QStringLiteral("colorsystem")));
    rifflist = h.rifflist;
    numchan = h.channels;
    samrate = h.samrate;
    bitspersample = h.bitspersample;
    dursam = h.dursam;
    length = double(dursam) / samrate;
    sam = h.sam;
    fps = h.fps;
    lastParseBytes = h.bytesRead;
    // A file without bext shows the start 1 until a change writes one: a
    // reading leaves the file as it is.
    dataIncomplete = h.dataIncomplete;
    if (fps == QLatin1String("0"))
        fps = QStringLiteral("25");
    setdisplaytc();
    const double start = std::max(0.0, (double(sam) - 1.0) / samrate);
    range = {start, start + double(dursam) / samrate};
    BUrange = range;
}

void Waveparser::setdisplaytc()
{
    const QString rate = fps == QLatin1String("0") ? QStringLiteral("25") : fps;
    try {
        tc = Timecode::fromSamples(rate, double(sam), samrate).toString();
    } catch (const TimecodeError &e) {
        throw FormatError(fullpath, QStringLiteral("the time reference %1 cannot be shown at %2 frames per second: %3")
                                        .arg(sam).arg(rate, e.message()));
    }
}

uint64_t Waveparser::timeReferenceToWrite() const
{
    if (newsam != -1) {
        if (newsam < 0)
            throw Error(newpath, QStringLiteral("the time reference %1 is negative").arg(newsam));
        return uint64_t(newsam);
    }
    if (newsamasseconds != -1) {
        // Seconds of a 1000/1001 rate carry binary noise (3603.6 is stored as
        // 3603.5999...), which a plain cut would turn into one sample short of
        // the position the same timecode gives a WAV clip directly. Digits below
        // a millionth of a sample are that noise, not a position.
        const double v = std::trunc(roundDecimals(newsamasseconds * samrate, 6) + 1);
        if (!std::isfinite(v) || v < 0 || v >= 18446744073709551616.0)
            throw Error(newpath, QStringLiteral("the start %1 seconds gives no valid time reference").arg(newsamasseconds));
        return uint64_t(v);
    }
    return 1;
}

WavChange Waveparser::plansam() const
{
    if (rifflist.isEmpty())
        throw Error(newpath, QStringLiteral("the file has not been read"));
    return planTimeReference(newpath, rifflist, timeReferenceToWrite());
}

void Waveparser::setsam()
{
    WavChange change = plansam();
    for (const QString &n : change.notes)
        qCDebug(lcWrite).noquote() << newpath << n;
    change.tx.commit();
    rifflist = change.rifflist;
}

} // namespace k64
