// The MXF driver: the request's start, counted at the rate the file's own
// writer (formats/mxf) is given, into every Start Timecode of the file, and
// the essence's timecodes moved with it unless the job leaves them.
#include "clips/kinddriver.h"
#include "clips/mediaparser.h"
#include "formats/mxf/mxftimecode.h"

namespace k64 {

namespace {

class MxfDriver final : public KindDriver {
public:
    bool apply(ClipRecord &clip, const ChangeChoices &choices, UserInterface &) const override
    {
        const Mediaparser &m = mediaRecord(clip, QStringLiteral("MXF"));
        // The start timecode is all an MXF takes: with it kept there is
        // nothing to write, and the file is not opened for writing.
        if (m.request.keepStart)
            return true;
        const MxfPositions positions = m.info.mxf.value_or(MxfPositions{});
        const QString own = m.info.rate.value_or(QString());
        const QString rate = mxfFrameRate(choices.colorsystem, own, positions);
        // The flag follows the clip's rate; a clip without one follows the rate used.
        const bool noClipRate = own.isEmpty();
        const int64_t frames = mxfStartFrames(m.newpath, m.request.startLabel(), rate);
        writeMxfTimecode(m.newpath, positions, frames, (noClipRate ? rate : own).contains(QLatin1Char('d')),
                         choices.mxfEssenceTimecodes ? MxfEssenceTc::Follow : MxfEssenceTc::Leave);
        return true;
    }
};

} // namespace

const KindDriver &mxfDriver()
{
    static const MxfDriver driver;
    return driver;
}

} // namespace k64
