/*
 * Writes a SHA-512 digest as a C4 ID by dividing the 64-byte big-endian number by 58 again and
 * again, each remainder giving one base58 digit from the right end; c4Id hashes raw bytes and
 * passes the digest on.
 */
#include "c4.h"

#include <QCryptographicHash>

#include <vector>

namespace k64 {

namespace {

constexpr char kAlphabet[] = "123456789ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz";
constexpr int kDigits = 88; // 58^88 > 2^512, so every digest fits

} // namespace

QByteArray c4FromSha512(const QByteArray &digest)
{
    if (digest.size() != 64)
        return {};
    // Long division of the big-endian number by 58, digit by digit.
    std::vector<unsigned char> n(digest.begin(), digest.end());
    QByteArray out(kDigits, '1');
    for (int pos = kDigits - 1; pos >= 0; --pos) {
        unsigned rest = 0;
        bool zero = true;
        for (unsigned char &b : n) {
            const unsigned v = (rest << 8) | b;
            b = static_cast<unsigned char>(v / 58);
            rest = v % 58;
            zero = zero && b == 0;
        }
        out[pos] = kAlphabet[rest];
        // Stops once the quotient is zero; places not yet written keep the '1' fill, which is the
        // alphabet's zero digit.
        if (zero)
            break;
    }
    return QByteArrayLiteral("c4") + out;
}

QByteArray c4Id(const QByteArray &data)
{
    return c4FromSha512(QCryptographicHash::hash(data, QCryptographicHash::Sha512));
}

} // namespace k64
