#include "mxfessence.h"

#include "formats/mxf/mxfkeys.h"
#include "formats/mxf/mxfreader.h"
#include "formats/mxf/mxftimecode.h"
#include "timecode/timecode.h"

#include <QHash>
#include <algorithm>
#include <cstring>
#include <limits>

namespace k64 {

namespace {

// Every KLV key of an MXF file starts so.
const QByteArray kUlHead("\x06\x0E\x2B\x34", 4);
// System items: the SDTI-CP system metadata pack and the Generic Container
// system element. Byte 7 (the registry version) is never compared.
const QByteArray kCpSystem("\x06\x0E\x2B\x34\x02\x05\x01\x01\x0D\x01\x03\x01\x04\x01\x01\x00", 16);
const QByteArray kGcSystem("\x06\x0E\x2B\x34\x02\x53\x01\x01\x0D\x01\x03\x01\x14\x02\x01\x00", 16);
// Essence elements: this head, then the item type (byte 12), the element
// count, the element type (byte 14) and the element number.
const QByteArray kElementHead("\x06\x0E\x2B\x34\x01\x02\x01", 7);
const QByteArray kElementMid("\x0D\x01\x03\x01", 4);

// The user time stamp of a system item: its type byte, then the 4 bytes of
// the timecode; the item must be at least this long to hold them.
constexpr int kStampType = 40;
constexpr int kStampCode = 41;
constexpr int kSystemMin = 45;
constexpr uint8_t kSmpte12m = 0x81;

// Frame-wrapped pictures are read in pieces this long until their first slice;
// clip-wrapped ones in pieces of the larger size.
constexpr int64_t kHeadPiece = 4096;
constexpr int64_t kPiece = int64_t(1) << 20;

using mxfkeys::sameUl;

enum class Picture { None, FrameWrapped, ClipWrapped };

// MPEG-2 picture elements: the Generic Container's MPEG picture element
// (frame-, clip- or custom-wrapped) and the SDTI-CP picture element of D-10.
// Nothing else is searched for start codes.
Picture mpegPicture(const QByteArray &key)
{
    if (key.size() != 16 || !key.startsWith(kElementHead) || key.mid(8, 4) != kElementMid)
        return Picture::None;
    const uint8_t item = uint8_t(key[12]), type = uint8_t(key[14]);
    if (item == 0x15 && type == 0x05)
        return Picture::FrameWrapped;
    if (item == 0x15 && (type == 0x06 || type == 0x07))
        return Picture::ClipWrapped;
    if (item == 0x05 && type == 0x01)
        return Picture::FrameWrapped;
    return Picture::None;
}

// The rounded rate a system item declares: its id in the upper bits of the
// rate byte (the lowest bit marks the 1000/1001 rates). 0 for none known.
int systemItemBase(uint8_t rate)
{
    static const int bases[] = {0, 24, 25, 30, 48, 50, 60, 72, 75, 90, 96, 100, 120};
    const int id = rate >> 1;
    return id < int(std::size(bases)) ? bases[id] : 0;
}

QString rateText(int base, bool drop)
{
    if (drop)
        return base == 30 ? QStringLiteral("29.97d") : QStringLiteral("59.94d");
    return QString::number(base);
}

bool dropAllowed(int base) { return base == 30 || base == 60; }

int64_t dayFrames(int base, bool drop)
{
    // A drop-frame day skips 2 (at 60: 4) numbers in 54 minutes of every hour.
    return int64_t(base) * 86400 - (drop ? int64_t(base / 15) * 1296 : 0);
}

struct Fields {
    int hours = 0, minutes = 0, seconds = 0, frames = 0;
};

// The frame count of a time address at `base`; an error text when it names
// no frame (out of range, or a number that drop-frame counting skips).
int64_t countOf(const Fields &f, int base, bool drop, Reason &why)
{
    if (f.hours > 23 || f.minutes > 59 || f.seconds > 59 || f.frames >= base) {
        why = Reason::translate("k64::Mxf", "%1:%2:%3:%4 is no time address at %5 fps")
                  .arg(f.hours, 2, 10, QLatin1Char('0')).arg(f.minutes, 2, 10, QLatin1Char('0'))
                  .arg(f.seconds, 2, 10, QLatin1Char('0')).arg(f.frames, 2, 10, QLatin1Char('0')).arg(base);
        return -1;
    }
    if (drop && f.seconds == 0 && f.minutes % 10 != 0 && f.frames < base / 15) {
        why = Reason::translate("k64::Mxf", "%1:%2:00;%3 is a number drop-frame counting skips")
                  .arg(f.hours, 2, 10, QLatin1Char('0')).arg(f.minutes, 2, 10, QLatin1Char('0'))
                  .arg(f.frames, 2, 10, QLatin1Char('0'));
        return -1;
    }
    const QString label = QStringLiteral("%1:%2:%3%4%5")
                              .arg(f.hours, 2, 10, QLatin1Char('0')).arg(f.minutes, 2, 10, QLatin1Char('0'))
                              .arg(f.seconds, 2, 10, QLatin1Char('0')).arg(drop ? QLatin1Char(';') : QLatin1Char(':'))
                              .arg(f.frames, 2, 10, QLatin1Char('0'));
    return Timecode::fromLabel(rateText(base, drop), label).frames;
}

Fields fieldsOf(int64_t frames, int base, bool drop)
{
    const std::array<double, 4> t = Timecode::fromFrames(rateText(base, drop), 0).frames_to_tc(frames);
    return {int(t[0]) % 24, int(t[1]), int(t[2]), int(t[3])};
}

int bcd(uint8_t b, uint8_t tensMask, bool &ok)
{
    const int tens = (b & tensMask) >> 4, units = b & 0x0F;
    if (units > 9)
        ok = false;
    return tens * 10 + units;
}

uint8_t toBcd(int v, uint8_t keep) { return uint8_t(keep | ((v / 10) << 4) | (v % 10)); }

// SMPTE 12M as a system item stores it: frames, seconds, minutes, hours, each
// BCD with flag bits above. Above 30 fps the frame number counts pairs and a
// flag marks the second frame of a pair: in the hours at 50, in the seconds at
// the other rates.
uint8_t pairMaskSeconds(int base) { return base > 30 && base != 50 ? 0x80 : 0; }
uint8_t pairMaskHours(int base) { return base == 50 ? 0x80 : 0; }

bool readSystemCode(const QByteArray &b, int base, Fields &f, bool &drop, Reason &why)
{
    bool ok = true;
    const uint8_t fr = uint8_t(b[0]), se = uint8_t(b[1]), mi = uint8_t(b[2]), ho = uint8_t(b[3]);
    drop = fr & 0x40;
    f.frames = bcd(fr, 0x30, ok);
    f.seconds = bcd(se, 0x70, ok);
    f.minutes = bcd(mi, 0x70, ok);
    f.hours = bcd(ho, 0x30, ok);
    if (base > 30) {
        const bool second = (se & pairMaskSeconds(base)) || (ho & pairMaskHours(base));
        f.frames = f.frames * 2 + (second ? 1 : 0);
    }
    if (!ok)
        why = Reason::translate("k64::Mxf", "its digits are no decimal digits");
    return ok;
}

QByteArray systemCode(const QByteArray &old, const Fields &f, int base, bool drop)
{
    const uint8_t fr = uint8_t(old[0]), se = uint8_t(old[1]), mi = uint8_t(old[2]), ho = uint8_t(old[3]);
    int frames = f.frames;
    uint8_t seKeep = se & 0x80, hoKeep = ho & 0xC0;
    if (base > 30) {
        seKeep &= uint8_t(~pairMaskSeconds(base));
        hoKeep &= uint8_t(~pairMaskHours(base));
        if (frames % 2)
            (base == 50 ? hoKeep : seKeep) |= 0x80;
        frames /= 2;
    }
    QByteArray out(4, '\0');
    out[0] = char(toBcd(frames, uint8_t((fr & 0x80) | (drop ? 0x40 : 0))));
    out[1] = char(toBcd(f.seconds, seKeep));
    out[2] = char(toBcd(f.minutes, mi & 0x80));
    out[3] = char(toBcd(f.hours, hoKeep));
    return out;
}

// An MPEG-2 GOP header's time_code: drop_frame_flag, hours (5 bits), minutes
// (6), a marker bit, seconds (6), pictures (6), then closed_gop, broken_link
// and the stuffing that ends the header, all kept.
bool readGopCode(const QByteArray &b, Fields &f, bool &drop, Reason &why)
{
    const uint32_t v = (uint32_t(uint8_t(b[0])) << 24) | (uint32_t(uint8_t(b[1])) << 16) |
                       (uint32_t(uint8_t(b[2])) << 8) | uint8_t(b[3]);
    drop = v >> 31;
    f.hours = (v >> 26) & 0x1F;
    f.minutes = (v >> 20) & 0x3F;
    f.seconds = (v >> 13) & 0x3F;
    f.frames = (v >> 7) & 0x3F;
    if (!((v >> 19) & 1)) {
        why = Reason::translate("k64::Mxf", "its marker bit is not set");
        return false;
    }
    return true;
}

QByteArray gopCode(const QByteArray &old, const Fields &f, bool drop)
{
    const uint32_t keep = uint32_t(uint8_t(old[3]) & 0x7F);
    const uint32_t v = (uint32_t(drop) << 31) | (uint32_t(f.hours) << 26) | (uint32_t(f.minutes) << 20) | (1u << 19) |
                       (uint32_t(f.seconds) << 13) | (uint32_t(f.frames) << 7) | keep;
    QByteArray out(4, '\0');
    for (int i = 0; i < 4; ++i)
        out[i] = char(v >> (24 - 8 * i));
    return out;
}

class Walker {
public:
    Walker(ByteSource &src, int base) : m_r(src), m_base(base) {}

    MxfEssenceTimecodes walk(int64_t from)
    {
        if (m_base <= 0 || m_base > 120)
            m_r.fail(Reason::translate("k64::Mxf", "the essence timecodes cannot be counted at a timecode base of %1").arg(m_base));
        m_out.base = m_base;
        for (int64_t pos = from; pos < m_r.size();) {
            const Klv k = readKlv(pos);
            if (sameUl(k.key, kCpSystem) || sameUl(k.key, kGcSystem))
                systemItem(k);
            else if (const Picture p = mpegPicture(k.key); p != Picture::None)
                picture(k, p);
            pos = k.valuePos + k.length;
        }
        return m_out;
    }

private:
    struct Klv {
        int64_t pos = 0;
        QByteArray key;
        int64_t valuePos = 0;
        int64_t length = 0;
    };

    Klv readKlv(int64_t pos)
    {
        Klv k;
        k.pos = pos;
        if (!m_r.has(pos, 17))
            m_r.fail(Reason::translate("k64::Mxf", "the KLV at offset %1 is cut by the end of the file").arg(pos));
        k.key = m_r.bytes(pos, 16);
        if (!k.key.startsWith(kUlHead))
            m_r.fail(Reason::translate("k64::Mxf", "no KLV key at offset %1").arg(pos));
        const uint8_t first = m_r.u8(pos + 16);
        uint64_t length = first;
        int64_t header = 17;
        if (first & 0x80) {
            const int n = first & 0x7F;
            if (n == 0 || n > 8)
                m_r.fail(Reason::translate("k64::Mxf", "the KLV at offset %1 has a length of %2 bytes; at most 8 can be read").arg(pos).arg(n));
            if (!m_r.has(pos + 17, n))
                m_r.fail(Reason::translate("k64::Mxf", "the length of the KLV at offset %1 is cut by the end of the file").arg(pos));
            length = 0;
            for (char c : m_r.bytes(pos + 17, n))
                length = (length << 8) | uint8_t(c);
            header += n;
        }
        k.valuePos = pos + header;
        if (length > uint64_t(m_r.size() - k.valuePos))
            m_r.fail(Reason::translate("k64::Mxf", "the KLV at offset %1 declares %2 bytes, past the end of the file (%3 bytes)")
                         .arg(pos).arg(length).arg(m_r.size()));
        k.length = int64_t(length);
        return k;
    }

    void systemItem(const Klv &k)
    {
        if (k.length < kSystemMin)
            m_r.fail(Reason::translate("k64::Mxf", "the system item at offset %1 has %2 bytes, too few for its time stamp").arg(k.pos).arg(k.length));
        const QByteArray head = m_r.bytes(k.valuePos, kSystemMin);
        if (uint8_t(head[kStampType]) != kSmpte12m)
            return; // no SMPTE 12M time stamp: nothing to follow the change
        const int declared = systemItemBase(uint8_t(head[1]));
        if (declared != 0 && declared != m_base)
            m_r.fail(Reason::translate("k64::Mxf", "the system item at offset %1 counts at %2 fps, the timecode track at %3")
                         .arg(k.pos).arg(declared).arg(m_base));
        if (m_base > 60)
            m_r.fail(Reason::translate("k64::Mxf", "the system item at offset %1 counts above 60 fps").arg(k.pos));
        add(MxfEssenceKind::SystemItem, k.valuePos + kStampCode, head.mid(kStampCode, 4));
    }

    void picture(const Klv &k, Picture p)
    {
        // A start code split between this element and the one before it of
        // the same track cannot be patched in one piece.
        QByteArray &tail = m_tails[k.key];
        const QByteArray head = m_r.bytes(k.valuePos, std::min<int64_t>(k.length, 3));
        const QByteArray joint = tail + head;
        for (int i = 0; i < tail.size(); ++i)
            if (joint.mid(i, 4) == QByteArray("\0\0\1\xB8", 4))
                m_r.fail(Reason::translate("k64::Mxf", "a GOP start code is split between the picture element before offset %1 and the one there")
                             .arg(k.pos));
        const int64_t end = k.valuePos + k.length;
        tail = k.length >= 3 ? m_r.bytes(end - 3, 3) : (tail + head).right(3);

        int64_t from = k.valuePos; // start codes before this were handled
        int64_t piece = p == Picture::FrameWrapped ? kHeadPiece : kPiece;
        for (int64_t at = k.valuePos; at < end;) {
            const int64_t n = std::min(piece, end - at);
            const QByteArray b = m_r.bytes(at, n);
            const bool last = at + n == end;
            int64_t next = last ? end : at + n - 3; // a start code may straddle the pieces
            for (int i = int(from - at);;) {
                const char *hit = static_cast<const char *>(
                    i + 3 <= b.size() ? memmem(b.constData() + i, size_t(b.size() - i), "\0\0\1", 3) : nullptr);
                if (!hit)
                    break;
                i = int(hit - b.constData());
                if (i + 4 > b.size()) {
                    next = std::min(next, at + i);
                    break;
                }
                const uint8_t code = uint8_t(b[i + 3]);
                if (code == 0xB8) {
                    if (i + 8 > b.size()) {
                        if (last)
                            m_r.fail(Reason::translate("k64::Mxf", "the GOP header at offset %1 is cut by the end of its picture element").arg(at + i));
                        next = at + i;
                        break;
                    }
                    add(MxfEssenceKind::GopHeader, at + i + 4, b.mid(i + 4, 4));
                    i += 8;
                    from = at + i;
                    continue;
                }
                // A frame-wrapped element holds one picture: no GOP header follows its slices.
                if (p == Picture::FrameWrapped && code >= 0x01 && code <= 0xAF)
                    return;
                i += 3;
                from = at + i;
            }
            if (last)
                break;
            from = std::max(from, next);
            at = next;
            piece = kPiece;
        }
    }

    void add(MxfEssenceKind kind, int64_t pos, const QByteArray &bytes)
    {
        // A GOP header counts at most 63 pictures a second.
        if (kind == MxfEssenceKind::GopHeader && m_base > 60)
            m_r.fail(Reason::translate("k64::Mxf", "the GOP header at offset %1 cannot count %2 pictures a second").arg(pos - 4).arg(m_base));
        MxfEssenceCode c;
        c.kind = kind;
        c.pos = pos;
        c.bytes = bytes;
        Fields f;
        Reason why;
        const bool read = kind == MxfEssenceKind::SystemItem ? readSystemCode(bytes, m_base, f, c.dropFrame, why)
                                                             : readGopCode(bytes, f, c.dropFrame, why);
        if (read && c.dropFrame && !dropAllowed(m_base))
            why = Reason::translate("k64::Mxf", "it is marked drop-frame at %1 fps").arg(m_base);
        if (why.isEmpty())
            c.frames = countOf(f, m_base, c.dropFrame, why);
        if (!why.isEmpty())
            m_r.fail((kind == MxfEssenceKind::SystemItem
                          ? Reason::translate("k64::Mxf", "the system item timecode at offset %1 cannot be read: %2")
                          : Reason::translate("k64::Mxf", "the GOP header timecode at offset %1 cannot be read: %2"))
                         .arg(pos)
                         .arg(why));
        m_out.codes << c;
    }

    ByteReader m_r;
    int m_base;
    MxfEssenceTimecodes m_out;
    QHash<QByteArray, QByteArray> m_tails;
};

} // namespace

MxfEssenceTimecodes readMxfEssenceTimecodes(ByteSource &src, int64_t headerpos, int base)
{
    return Walker(src, base).walk(headerpos);
}

MxfEssenceTimecodes readMxfEssenceTimecodes(const QString &path)
{
    FileSource src(path);
    const MxfPositions positions = readMxfPositions(src);
    if (positions.mxftcpos.isEmpty())
        return {};
    return readMxfEssenceTimecodes(src, MxfReader(src).headerpos(), positions.base);
}

QString mxfEssenceLabel(int base, bool dropFrame, int64_t frames)
{
    const Fields f = fieldsOf(frames, base, dropFrame);
    return QStringLiteral("%1:%2:%3%4%5")
        .arg(f.hours, 2, 10, QLatin1Char('0')).arg(f.minutes, 2, 10, QLatin1Char('0'))
        .arg(f.seconds, 2, 10, QLatin1Char('0')).arg(dropFrame ? QLatin1Char(';') : QLatin1Char(':'))
        .arg(f.frames, 2, 10, QLatin1Char('0'));
}

QStringList mxfEssenceDisagreements(const MxfEssenceTimecodes &codes, int64_t headerStart, bool headerDrop)
{
    QStringList out;
    const int base = codes.base;
    if (base <= 0)
        return out;
    const bool drop = headerDrop && dropAllowed(base);
    const QString header = mxfEssenceLabel(base, drop, headerStart);
    const int64_t day = dayFrames(base, drop);
    auto label = [&](const MxfEssenceCode &c) { return mxfEssenceLabel(base, c.dropFrame, c.frames); };
    bool firstSystem = true, firstGop = true;
    const MxfEssenceCode *previous = nullptr;
    for (const MxfEssenceCode &c : codes.codes) {
        bool &first = c.kind == MxfEssenceKind::SystemItem ? firstSystem : firstGop;
        const QString what = c.kind == MxfEssenceKind::SystemItem ? QStringLiteral("system item") : QStringLiteral("GOP header");
        if (first) {
            first = false;
            if (c.frames % day != headerStart % day || c.dropFrame != drop)
                out << QStringLiteral("the first %1 (offset %2) reads %3, the timecode track starts at %4")
                           .arg(what).arg(c.pos).arg(label(c), header);
        }
        if (c.kind != MxfEssenceKind::SystemItem)
            continue;
        if (previous && (previous->frames + 1) % day != c.frames % day)
            out << QStringLiteral("the %1 at offset %2 reads %3 after %4").arg(what).arg(c.pos).arg(label(c), label(*previous));
        previous = &c;
    }
    return out;
}

QVector<MxfEssencePatch> planMxfEssence(const MxfEssenceTimecodes &codes, int64_t offset, bool dropFrame)
{
    QVector<MxfEssencePatch> out;
    const int base = codes.base;
    if (base <= 0)
        return out;
    const bool drop = dropFrame && dropAllowed(base);
    const int64_t day = dayFrames(base, drop);
    // A change that moves by whole days still rewrites a changed drop flag.
    const int64_t shift = ((offset % day) + day) % day;
    for (const MxfEssenceCode &c : codes.codes) {
        // Counted in real frames, so a code may change between drop-frame and
        // non-drop-frame counting with the header.
        const int64_t frames = (c.frames % day + shift) % day;
        const Fields f = fieldsOf(frames, base, drop);
        const QByteArray bytes = c.kind == MxfEssenceKind::SystemItem ? systemCode(c.bytes, f, base, drop)
                                                                      : gopCode(c.bytes, f, drop);
        if (bytes != c.bytes)
            out << MxfEssencePatch{c.pos, bytes};
    }
    return out;
}

} // namespace k64
