#pragma once
// Attribute sidecars (".att" beside a clip): the attributes read from a clip,
// kept so that a later session starts from them instead of the file's own.
// ClipRecord::saveattributes/loadattributes are built from these pieces.
#include "clips/cliprecord.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace k64 {

// The one-line JSON text of a record's sidecar: "tc", "reelname",
// "originalmodtime", "originalcreationtime", and for WAV records "sam", "fps"
// and "samorigin" (0: "sam" counts from 0); ", " and ": " between members,
// \u escapes, no line break at the end.
QByteArray sidecarText(const ClipRecord &clip);

// Sidecars that may serve the clip, best first: every entry of the clip's
// folder (symbolic links resolved) named <prefix>.att where <prefix> begins
// `basename`, ordered by the character codes of their full paths.
QStringList sidecarCandidates(const QString &fullpath, const QString &basename);

// Applies a sidecar's text to the record. Only the six known members are
// taken; a WAV record without "sam" gets the position of its `tc`. False, with
// the reason, when the text is no JSON object or a value does not fit; what
// was applied before that stays applied.
bool applySidecar(ClipRecord &clip, const QByteArray &text, QString *why = nullptr);

} // namespace k64
