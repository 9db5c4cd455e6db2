// The MXF driver: the request's start, counted at the rate the file's own
// writer (formats/mxf) is given, into every Start Timecode of the file, and
// the essence's timecodes moved with it unless the job leaves them.
#include "clips/kinddriver.h"
#include "formats/mxf/mxfstreams.h"
#include "formats/mxf/mxftimecode.h"

namespace k64 {

namespace {

class MxfDriver final : public KindDriver {
public:
    // The start places; the streams from the header metadata when it decides them.
    Reading readHeader(const QString &path, UserInterface &ui) const override
    {
        Reading r = KindDriver::readHeader(path, ui);
        r.info.mxf = readMxfPositions(path);
        return r;
    }
    void analyse(const QString &path, Reading &r, UserInterface &ui) const override
    {
        const MxfStreamReport report = readMxfStreams(path);
        if (!report.decided()) {
            r.deferral = report.deferral;
            return;
        }
        QVector<QtStream> streams;
        for (const MxfStream &m : report.streams) {
            QtStream s;
            s.index = m.index;
            s.type = m.type;
            s.rFrameRate = m.rFrameRate;
            s.channels = m.channels;
            s.width = m.width;
            s.height = m.height;
            streams << s;
        }
        QtTags tags;
        if (!report.timecode.isEmpty())
            tags.append({QStringLiteral("timecode"), report.timecode});
        readProbeDocument(probeDocument(report.duration, tags, streams), path, ui, r);
    }
    PlannedClipChange plan(const QString &path, const ClipInfo &info, const ChangeRequest &request,
                           const ChangeChoices &choices, UserInterface &) const override
    {
        if (!info.mxf)
            throw Error(path, Reason::translate("k64::Clips", "an MXF clip needs its start timecodes located to be changed"));
        PlannedClipChange change;
        // The start timecode is all an MXF takes: with it kept there is
        // nothing to write, and the file is not opened for writing.
        if (request.keepStart)
            return change;
        const MxfFacts &positions = *info.mxf;
        const QString own = info.rate.value_or(QString());
        const QString rate = mxfFrameRate(choices.colorsystem, own, positions);
        // The flag follows the clip's rate; a clip without one follows the rate used.
        const bool noClipRate = own.isEmpty();
        const int64_t frames = mxfStartFrames(path, request.startLabel(), rate);
        change.file.emplace(planMxfTimecode(path, positions, frames, (noClipRate ? rate : own).contains(QLatin1Char('d')),
                                      choices.mxfEssenceTimecodes ? MxfEssenceTc::Follow : MxfEssenceTc::Leave));
        return change;
    }
};

} // namespace

const KindDriver &mxfDriver()
{
    static const MxfDriver driver;
    return driver;
}

} // namespace k64
