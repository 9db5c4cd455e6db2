/*
 * Reads an ARRI frame sequence and applies it to this record.
 */
#include "mediaparser.h"

#include "clips/sequenceclip.h"

namespace k64 {

void Mediaparser::getArri(const QString &path)
{
    const SequenceInfo info = readArriSequence(path, main());
    applySequenceInfo(*this, info);
}

} // namespace k64
