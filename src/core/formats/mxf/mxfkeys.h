#pragma once
// What the MXF readers share: the kinds of the structural sets of header
// metadata, the static local tags followed through them, and the one way two
// keys are compared.
#include <QByteArray>
#include <cstdint>

namespace k64::mxfkeys {

// Kinds of structural sets: bytes 13 and 14 of their keys.
enum : uint16_t {
    kMaterialPackage = 0x0136,
    kSourcePackage = 0x0137,
    kTimelineTrack = 0x013B,
    kStaticTrack = 0x013A,
    kEventTrack = 0x0139,
    kSequence = 0x010F,
    kSourceClip = 0x0111,
    kTimecodeComponent = 0x0114,
    kMultipleDescriptor = 0x0144,
    kTapeDescriptor = 0x012E,
    kImportDescriptor = 0x014A,
};

// Static local tags: their meaning is fixed, so no primer is needed for them.
enum : uint16_t {
    tInstanceUid = 0x3C0A,
    tPackageUid = 0x4401,
    tTracks = 0x4403,
    tDescriptor = 0x4701,
    tTrackId = 0x4801,
    tSequence = 0x4803,
    tEditRate = 0x4B01,
    tDataDefinition = 0x0201,
    tDuration = 0x0202,
    tComponents = 0x1001,
    tSourcePackageId = 0x1101,
    tSourceTrackId = 0x1102,
    tStartPosition = 0x1201,
    tStartTimecode = 0x1501,
    tRoundedBase = 0x1502,
    tDropFrame = 0x1503,
    tSampleRate = 0x3001,
    tLinkedTrackId = 0x3006,
    tStoredHeight = 0x3202,
    tStoredWidth = 0x3203,
    tAudioSamplingRate = 0x3D03,
    tChannelCount = 0x3D07,
    tSubDescriptors = 0x3F01,
};

// Two keys name the same thing when they agree in every byte but the eighth,
// the registry version, which writers fill in differently.
inline bool sameUl(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != 16 || b.size() != 16)
        return false;
    for (int i = 0; i < 16; ++i)
        if (i != 7 && a[i] != b[i])
            return false;
    return true;
}

} // namespace k64::mxfkeys
