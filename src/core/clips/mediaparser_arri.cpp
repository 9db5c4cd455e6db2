#include "mediaparser.h"

#include "clips/sequenceclip.h"

namespace k64 {

void Mediaparser::readArri() { getArri(fullpath); }

void Mediaparser::getArri(const QString &path)
{
    const SequenceInfo info = readArriSequence(path, main());
    wavlist = info.sequence.wavlist;
    imagelist = info.sequence.imagelist;
    applySequenceInfo(*this, info);
}

} // namespace k64
