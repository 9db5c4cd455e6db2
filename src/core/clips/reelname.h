#pragma once
// A reel name as each kind of clip can hold it. Editing systems take reel
// names into tape names, bins and the file names of their media management,
// and camera cards are exFAT: a reel "Day 01/a:b" written as typed becomes a
// path with folders, or a name the card cannot store. Each kind also has its
// own character set and room: a QuickTime timecode track holds UTF-8 text, a
// DNG ReelName is TIFF ASCII (7-bit), an ARRI frame header has 8 bytes.
#include "clips/kinds.h"

#include <QString>

namespace k64 {

// The longest reel name each kind holds, in bytes of its text.
inline constexpr int kQuickTimeReelBytes = 0xFFFF; // the 16-bit size of the tmcd entry's 'name'
inline constexpr int kDngReelChars = 27;           // what the DNG writer stores (formats/sequence)
inline constexpr int kArriReelChars = 8;           // the frame header's reel field

// `reel` as a clip of `kind` can hold it: control characters (and line or
// paragraph separators, broken characters) removed; / \ : * ? " < > | replaced by "_"; spaces at
// either end trimmed; for DNG and ARRI, accented letters without their accent
// and any other character outside printable ASCII replaced by "_"; cut to the
// kind's length, never inside a character. Kinds that are never given a reel
// name (MXF, WAV, attribute-only) get `reel` as it is.
QString cleanReelName(const QString &reel, ClipKind kind);

// Why a reel of `kind` was cleaned, for the line that says so: "a DNG
// ReelName holds ...". Empty for kinds that are never given one.
QString reelNameRule(ClipKind kind);

} // namespace k64
