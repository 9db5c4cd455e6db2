#pragma once
// Builds the clip record that fits a file: a Waveparser for ".wav", a
// Mediaparser for everything else.
#include "clips/cliprecord.h"

#include <memory>

namespace k64 {

// `probe` starts the stream probe at once (command-line mode). Throws Error
// naming the file when the record cannot be built.
std::unique_ptr<ClipRecord> makeClipRecord(UserInterface &owner, const QString &path, bool probe);

} // namespace k64
