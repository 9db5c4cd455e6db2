#include "mediaparser.h"

#include "clips/sequenceclip.h"

namespace k64 {

void Mediaparser::readDng() { getexif(fullpath); }

void Mediaparser::getexif(const QString &path)
{
    const SequenceInfo info = readDngSequence(path, main());
    wavlist = info.sequence.wavlist;
    imagelist = info.sequence.imagelist;
    reelnameTag = info.reelname.has_value();
    applySequenceInfo(*this, info);
}

void Mediaparser::setexif(const SpeedSetting &speed)
{
    std::optional<Fraction> rate;
    try {
        rate = dngFrameRate(speed);
    } catch (const Error &e) {
        throw Error(newpath, e.reason());
    }
    SequenceTarget target = sequenceTarget(*this, imagelist, wavlist);
    // The reel as read is no new reel: a change of the timecode alone leaves
    // every frame's ReelName as it is.
    if (target.newReel == reelname)
        target.newReel.clear();
    writeDngSequence(target, rate, main(), wavStartPlanner(main()));
}

} // namespace k64
