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

} // namespace k64
