#include "waveparser.h"

#include "clips/kinddriver.h"
#include "clips/wavechange.h"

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
    Reading r = wavDriver().readHeader(path, main());
    lastParseBytes = r.bytesRead;
    keepReading(std::move(r));
}

void Waveparser::setdisplaytc() { showWavStart(fullpath, info); }

} // namespace k64
