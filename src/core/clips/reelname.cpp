/*
 * Cleans a reel name in one pass over its code points: dropped characters vanish, path characters
 * become "_", and for DNG and ARRI every other character is folded to ASCII through NFKD. The kept
 * code points are then cut to the kind's room, counted as UTF-8 bytes, and trimmed of spaces.
 * reelNameRule gives the explanation for the same three kinds that takesReel accepts.
 */
#include "reelname.h"

#include <QVector>

namespace k64 {

namespace {

bool isPathCharacter(uint c)
{
    switch (c) {
    case '/': case '\\': case ':': case '*': case '?': case '"': case '<': case '>': case '|':
        return true;
    default:
        return false;
    }
}

// A lone surrogate reaches here as U+FFFD: a character that was lost, not text.
bool isDropped(uint c)
{
    const QChar::Category cat = QChar::category(c);
    return cat == QChar::Other_Control || cat == QChar::Other_Surrogate || cat == QChar::Separator_Line ||
           cat == QChar::Separator_Paragraph || QChar::isNonCharacter(c) || c == 0xFFFD;
}

// A character outside printable ASCII as ASCII: its base letter when it is
// one with accents (é, Å), else "_".
QVector<uint> asAscii(uint c)
{
    // Printable ASCII passes as it is, since the caller has already replaced path characters
    // before calling here.
    if (c >= 0x20 && c < 0x7F)
        return {c};
    QVector<uint> out;
    // NFKD splits an accented letter into its base and combining marks: "é" gives "e" plus U+0301,
    // and the loop skips the mark.
    const QString parts = QString::fromUcs4(&c, 1).normalized(QString::NormalizationForm_KD);
    for (uint p : parts.toUcs4()) {
        if (QChar::category(p) == QChar::Mark_NonSpacing)
            continue;
        // A single part that is not plain ASCII makes the whole character "_": a fullwidth "／"
        // folds to "/", which must not slip through.
        if (p < 0x20 || p >= 0x7F || isPathCharacter(p))
            return {'_'};
        out << p;
    }
    // A character made only of marks, such as a lone combining accent, still leaves a "_".
    return out.isEmpty() ? QVector<uint>{'_'} : out;
}

bool asciiOnly(ClipKind kind) { return kind == ClipKind::DngSequence || kind == ClipKind::ArriSequence; }

bool takesReel(ClipKind kind)
{
    return kind == ClipKind::Movie || kind == ClipKind::DngSequence || kind == ClipKind::ArriSequence;
}

} // namespace

QString cleanReelName(const QString &reel, ClipKind kind)
{
    if (!takesReel(kind))
        return reel;
    QVector<uint> kept;
    for (uint c : reel.toUcs4()) {
        if (isDropped(c))
            continue;
        if (isPathCharacter(c)) {
            kept << '_';
            continue;
        }
        if (asciiOnly(kind))
            kept += asAscii(c);
        else
            kept << c;
    }
    // Cut to the kind's room in whole characters, then trimmed at both ends.
    const int room = kind == ClipKind::DngSequence ? kDngReelChars
                     : kind == ClipKind::ArriSequence ? kArriReelChars
                                                      : kQuickTimeReelBytes;
    int used = 0, to = 0;
    for (; to < kept.size(); ++to) {
        const uint c = kept[to];
        // Counted as UTF-8 bytes for every kind; DNG and ARRI text is ASCII by now, so bytes equal
        // characters: an ARRI "ABCDEFGHIJ" keeps "ABCDEFGH".
        const int bytes = c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
        if (used + bytes > room)
            break;
        used += bytes;
    }
    // Trimming runs after the cut, so a cut that ends on a space loses it too; an all-space name
    // gives "".
    int from = 0;
    while (from < to && QChar::isSpace(kept[from]))
        ++from;
    while (to > from && QChar::isSpace(kept[to - 1]))
        --to;
    const QString out = QString::fromUcs4(kept.constData() + from, to - from);
    return out;
}

QString reelNameRule(ClipKind kind)
{
    const QString path = QStringLiteral("/ \\ : * ? \" < > |");
    switch (kind) {
    case ClipKind::Movie:
        return QStringLiteral("a QuickTime reel name holds no control characters, and no %1 (they make paths and "
                              "names a card cannot store)").arg(path);
    case ClipKind::DngSequence:
        return QStringLiteral("a DNG ReelName holds up to %1 ASCII characters, and no %2").arg(kDngReelChars).arg(path);
    case ClipKind::ArriSequence:
        return QStringLiteral("an ARRI frame's reel name holds up to %1 ASCII characters, and no %2").arg(kArriReelChars).arg(path);
    default:
        return QString();
    }
}

} // namespace k64
