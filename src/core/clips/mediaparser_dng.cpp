/*
 * Reads a DNG frame sequence and applies it to this record.
 */
#include "mediaparser.h"

#include "clips/sequenceclip.h"

namespace k64 {

void Mediaparser::getexif(const QString &path)
{
    const SequenceInfo info = readDngSequence(path, main());
    applySequenceInfo(*this, info);
}

} // namespace k64
