#pragma once
// C4 IDs: the SHA-512 of some bytes written in base58 (the alphabet without
// 0, O, I and l) behind "c4", left-padded with "1" to 90 characters. Hash
// lists name each generation's manifest by it, and may list files with it.
#include <QByteArray>

namespace k64 {

// The C4 ID of a SHA-512 digest (64 bytes); empty for any other length.
QByteArray c4FromSha512(const QByteArray &digest);
// The C4 ID of `data`.
QByteArray c4Id(const QByteArray &data);

} // namespace k64
