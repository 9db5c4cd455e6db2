#include "speedcolour.h"

#include "common/fraction.h"
#include "common/numfmt.h"

#include <cstdio>
#include <limits>
#include <map>

namespace k64 {

namespace {

const std::map<QString, SpeedPlan> &speedTable()
{
    static const std::map<QString, SpeedPlan> t = {
        {QStringLiteral("23.976"), {24000, 1001}}, {QStringLiteral("24"), {24000, 1000}},
        {QStringLiteral("25"), {25000, 1000}},     {QStringLiteral("29.97"), {30000, 1001}},
        {QStringLiteral("30"), {30000, 1000}},     {QStringLiteral("47.952"), {48000, 1001}},
        {QStringLiteral("48"), {48000, 1000}},     {QStringLiteral("50"), {50000, 1000}},
        {QStringLiteral("59.94"), {60000, 1001}},  {QStringLiteral("60"), {60000, 1000}},
        {QStringLiteral("120"), {120000, 1000}},
    };
    return t;
}

constexpr uint64_t kMax32 = std::numeric_limits<uint32_t>::max();

// A duration field of a header whose width its version decides.
void putDuration(PlannedChange &plan, int64_t pos, int bytes, uint64_t value)
{
    plan.write(pos, bytes == 8 ? encodeU64(value, Endian::Big) : encodeU32(uint32_t(value), Endian::Big));
}

} // namespace

std::optional<SpeedPlan> offeredSpeedPlan(const QString &speed)
{
    const auto it = speedTable().find(speed);
    if (it == speedTable().end())
        return std::nullopt;
    return it->second;
}

SpeedPlan customSpeedPlan(double rate, const QString &text, const QString &clip)
{
    Fraction f;
    try {
        f = float_to_fraction(rate);
    } catch (const std::range_error &) {
        throw Error(clip, QStringLiteral("the custom speed %1 is too large").arg(text));
    }
    uint64_t t = uint64_t(f.numerator), s = uint64_t(f.denominator);
    if (t < 512 || s < 512) {
        t *= 1000;
        s *= 1000;
    }
    if (t > kMax32 || s > kMax32)
        throw Error(clip, QStringLiteral("the custom speed %1 gives a timescale of %2, which does not fit in 32 bits").arg(text).arg(t));
    return SpeedPlan{uint32_t(t), uint32_t(s)};
}

void patchColour(PlannedChange &plan, const AtomDict &tree, const QtTracks &tracks, const QStringList &choices)
{
    if (!tracks.hasColour())
        return;
    const Atom *moov = tree.find(QStringLiteral("moov"));
    if (!moov)
        return;
    for (const QString &track : tracks.trackdict.tracksWith(QStringLiteral("vide"))) {
        const Atom *trak = moov->child(track);
        const Atom *colr = trak ? trak->find(QStringLiteral("mdia/minf/stbl/stsd/colr")) : nullptr;
        if (!colr)
            return;
        for (int i = 0; i < 3; ++i) {
            const QString choice = choices.value(i, QStringLiteral("No Change"));
            if (choice == QLatin1String("No Change"))
                continue;
            int64_t code = 0;
            if (!parseInt(choice.section(QLatin1Char(' '), 0, 0), code) || code < 0 || code > 0xFFFF)
                return;
            plan.write(colr->position + 12 + 2 * i, encodeU16(uint16_t(code), Endian::Big));
        }
    }
}

void patchSpeed(PlannedChange &plan, const AtomDict &tree, const QtTracks &tracks, const SpeedPlan &speed, const QString &clip)
{
    ByteReader r(plan);
    const Atom &moov = tree.require(QStringLiteral("moov"), clip);
    const Atom &mvhd = moov.require(QStringLiteral("mvhd"), clip);

    uint64_t frames = 0;
    for (const QString &track : tracks.trackdict.tracksWith(QStringLiteral("vide"))) {
        const Atom &stts = moov.require(track + QStringLiteral("/mdia/minf/stbl/stts"), clip);
        frames = std::max<uint64_t>(frames, r.u32be(stts.position + 16));
    }
    const uint64_t duration = uint64_t(speed.sampleDuration) * frames;
    if (duration > kMax32)
        throw Error(clip, QStringLiteral("at the new speed the movie would last %1 units of 1/%2 s, which does not fit in its 32-bit "
                                         "duration fields; choose a higher speed")
                              .arg(duration)
                              .arg(speed.timescale));

    // Every position and width first, so a missing atom stops before anything is planned.
    struct Track {
        HeaderLayout tkhd, mdhd;
        const Atom *elst;
        int64_t sttsPos;
        bool timecode;
        QString name;
    };
    std::vector<Track> work;
    for (const TrackDict::Entry &e : tracks.trackdict) {
        const Atom &trak = moov.require(e.track, clip);
        Track t;
        t.tkhd = headerLayout(r, trak.require(QStringLiteral("tkhd"), clip));
        t.mdhd = headerLayout(r, trak.require(QStringLiteral("mdia/mdhd"), clip));
        t.elst = trak.find(QStringLiteral("edts/elst"));
        t.sttsPos = trak.require(QStringLiteral("mdia/minf/stbl/stts"), clip).position;
        t.timecode = e.handler == QLatin1String("tmcd");
        t.name = e.track;
        r.require(t.sttsPos + 20, 4, "time-to-sample entry");
        if (t.elst)
            r.require(t.elst->position + 16, r.u8(t.elst->position + 8) == 1 ? 8 : 4, "edit list entry");
        work.push_back(t);
    }

    const HeaderLayout mv = headerLayout(r, mvhd);
    plan.write(mv.timescalePos, encodeU32(speed.timescale, Endian::Big));
    putDuration(plan, mv.durationPos, mv.durationBytes, duration);
    for (const Track &t : work) {
        putDuration(plan, t.tkhd.durationPos, t.tkhd.durationBytes, duration);
        if (t.elst) {
            plan.write(t.elst->position + 12, encodeU32(1, Endian::Big));
            putDuration(plan, t.elst->position + 16, r.u8(t.elst->position + 8) == 1 ? 8 : 4, duration);
        } else {
            std::fprintf(stdout, "!!!!!!!!!!!!!!!!!!!!!!!!  No ELST\n");
        }
        plan.write(t.mdhd.timescalePos, encodeU32(speed.timescale, Endian::Big));
        putDuration(plan, t.mdhd.durationPos, t.mdhd.durationBytes, duration);
        plan.write(t.sttsPos + 20, encodeU32(t.timecode ? uint32_t(duration) : speed.sampleDuration, Endian::Big));
    }
}

} // namespace k64
