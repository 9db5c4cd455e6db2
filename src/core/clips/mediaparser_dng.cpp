#include "mediaparser.h"

#include "clips/sequenceclip.h"

namespace k64 {

void Mediaparser::readDng() { getexif(fullpath); }

void Mediaparser::getexif(const QString &path)
{
    const SequenceInfo info = readDngSequence(path, main());
    wavlist = info.sequence.wavlist;
    imagelist = info.sequence.imagelist;
    applySequenceInfo(*this, info);
}

void Mediaparser::setexif()
{
    std::optional<Fraction> rate;
    try {
        rate = dngFrameRate(main().prefs());
    } catch (const Error &e) {
        throw Error(newpath, e.reason());
    }
    writeDngSequence(sequenceTarget(*this, imagelist, wavlist), rate, main(), wavStartWriter(main()));
}

} // namespace k64
