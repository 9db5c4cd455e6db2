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
    w.info.backup.reset();
    w.lastatomend = 0;
    // A WAV file has a reel name of its own only through generation: it reads as empty.
    w.info.reel = QString();
    w.speedchangeallowed = false;
    w.info.clearStart();
    w.info.wav = WavFacts{};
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
    info.wav = wavFacts(h);
    numchan = h.channels;
    info.length = double(h.dursam) / h.samrate;
    info.rate = h.fps == QLatin1String("0") ? QStringLiteral("25") : h.fps;
    lastParseBytes = h.bytesRead;
    // A file without bext shows the start 0 (midnight) until a change writes
    // one: a reading leaves the file as it is.
    setdisplaytc();
    const double start = std::max(0.0, double(h.sam) / h.samrate);
    range = {start, start + double(h.dursam) / h.samrate};
    BUrange = range;
}

void Waveparser::setdisplaytc()
{
    const QString own = info.rate.value_or(QString());
    const QString rate = own == QLatin1String("0") ? QStringLiteral("25") : own;
    try {
        info.setStart(Timecode::fromSamples(rate, double(wav().sam), wav().samrate));
    } catch (const TimecodeError &e) {
        throw FormatError(fullpath, Reason::translate("k64::Clips", "the time reference %1 cannot be shown at %2 frames per second: %3")
                                        .arg(wav().sam).arg(rate, e.message()));
    }
}

} // namespace k64
