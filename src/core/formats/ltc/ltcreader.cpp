#include "ltcreader.h"

#include "common/error.h"
#include "tools/childprocess.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <ltc.h>
#include <memory>

namespace k64 {

namespace {

struct Frame {
    int h = 0, m = 0, s = 0, f = 0;
    bool df = false;
    bool reverse = false;
    int64_t start = 0;   // as the decoder places it
    double edge = 0;     // where the frame's first edge crosses the middle
    int secondOfDay() const { return h * 3600 + m * 60 + s; }
    bool plausible() const { return h < 24 && m < 60 && s < 60 && f < 30; }
};

struct DecoderFree {
    void operator()(LTCDecoder *d) const { ltc_decoder_free(d); }
};

// The decoder places a frame's start some samples off its first edge, by an
// amount that differs between rates; every bit starts with an edge, so the
// crossing of the middle nearest to its place is where the frame starts. The
// edge lies between the last sample of one frame and the first of the next.
double edgeNear(const std::vector<float> &samples, double mean, int64_t at, int samrate)
{
    const int64_t reach = std::max<int64_t>(2, samrate / 8000);
    double best = double(at);
    double bestDistance = 1e300;
    for (int64_t k = std::max<int64_t>(1, at - reach); k <= at + reach && k < int64_t(samples.size()); ++k) {
        const double a = double(samples[size_t(k - 1)]) - mean;
        const double b = double(samples[size_t(k)]) - mean;
        if ((a < 0) == (b < 0) || a == b)
            continue;
        const double crossing = double(k - 1) + a / (a - b) + 0.5;
        if (std::fabs(crossing - double(at)) < bestDistance)
            bestDistance = std::fabs(crossing - double(at)), best = crossing;
    }
    return best;
}

// Every frame the decoder finds in one channel, the channel first brought to
// full scale: the decoder works on 8 bits and loses LTC recorded low.
std::vector<Frame> framesOf(const std::vector<float> &samples, int samrate, bool &silent)
{
    std::vector<Frame> out;
    double mean = 0;
    for (float v : samples)
        mean += v;
    mean = samples.empty() ? 0 : mean / double(samples.size());
    double peak = 0;
    for (float v : samples)
        peak = std::max(peak, std::fabs(double(v) - mean));
    // Below about -90 dBFS there is nothing but the last bit of a converter.
    silent = peak < 3.0e-5;
    if (silent)
        return out;
    const double gain = 0.95 / peak;

    std::unique_ptr<LTCDecoder, DecoderFree> decoder(ltc_decoder_create(std::max(1, samrate / 25), 64));
    if (!decoder)
        return out;
    constexpr size_t kChunk = 2048;
    std::vector<float> chunk(kChunk);
    LTCFrameExt ext;
    for (size_t at = 0; at < samples.size(); at += kChunk) {
        const size_t n = std::min(kChunk, samples.size() - at);
        for (size_t i = 0; i < n; ++i)
            chunk[i] = float((double(samples[at + i]) - mean) * gain);
        ltc_decoder_write_float(decoder.get(), chunk.data(), n, ltc_off_t(at));
        while (ltc_decoder_read(decoder.get(), &ext)) {
            SMPTETimecode t;
            ltc_frame_to_time(&t, &ext.ltc, 0);
            Frame fr;
            fr.h = t.hours, fr.m = t.mins, fr.s = t.secs, fr.f = t.frame;
            fr.df = ext.ltc.dfbit != 0;
            fr.reverse = ext.reverse != 0;
            fr.start = int64_t(ext.off_start);
            fr.edge = edgeNear(samples, mean, fr.start, samrate);
            out.push_back(fr);
        }
    }
    return out;
}

// Whether `b` is the frame after `a` at some rate of 24, 25 or 30 frames a
// second, `a` also starting its run at the same spacing in samples.
bool follows(const Frame &a, const Frame &b, int samrate)
{
    if (!a.plausible() || !b.plausible() || a.reverse || b.reverse || a.df != b.df)
        return false;
    const int64_t gap = b.start - a.start;
    if (gap < samrate / 32 || gap > samrate / 22)
        return false;
    if (a.secondOfDay() == b.secondOfDay())
        return b.f == a.f + 1;
    if ((a.secondOfDay() + 1) % 86400 != b.secondOfDay())
        return false;
    if (a.f != 23 && a.f != 24 && a.f != 29)
        return false;
    const int first = b.df && b.s == 0 && b.m % 10 != 0 ? 2 : 0;
    return b.f == first;
}

struct Rate {
    QString text;
    int nominal = 0;
    int64_t num = 0, den = 1;   // frames per second as a fraction
};

Rate rateOf(int nominal, bool slow, bool drop)
{
    Rate r;
    r.nominal = nominal;
    r.num = slow ? int64_t(nominal) * 1000 : nominal;
    r.den = slow ? 1001 : 1;
    if (nominal == 24)
        r.text = slow ? QStringLiteral("23.976") : QStringLiteral("24");
    else if (nominal == 25)
        r.text = QStringLiteral("25");
    else
        r.text = slow ? (drop ? QStringLiteral("29.97d") : QStringLiteral("29.97")) : QStringLiteral("30");
    return r;
}

QString label(const Frame &f, bool drop)
{
    return QString::asprintf(drop ? "%02d:%02d:%02d;%02d" : "%02d:%02d:%02d:%02d", f.h, f.m, f.s, f.f);
}

// The reading of one channel, or why it has none.
LtcReading readChannel(const std::vector<float> &samples, int samrate, bool &silent, bool &backwards)
{
    LtcReading r;
    r.samrate = samrate;
    const std::vector<Frame> frames = framesOf(samples, samrate, silent);
    backwards = false;
    if (frames.empty()) {
        r.reason = silent ? QCoreApplication::translate("k64::Ltc", "the sound is silent") : QString();
        return r;
    }
    const auto reversed = std::count_if(frames.begin(), frames.end(), [](const Frame &f) { return f.reverse; });
    if (reversed * 2 > int64_t(frames.size())) {
        backwards = true;
        r.reason = QCoreApplication::translate("k64::Ltc", "the LTC runs backwards");
        return r;
    }

    // The first run of consecutive frames long enough to trust.
    size_t runStart = 0, runEnd = 0;
    bool haveRun = false;
    for (size_t i = 1, from = 0; i <= frames.size(); ++i) {
        if (i < frames.size() && follows(frames[i - 1], frames[i], samrate))
            continue;
        if (i - from >= size_t(kMinLtcFrames)) {
            runStart = from, runEnd = i, haveRun = true;
            break;
        }
        from = i;
    }
    if (!haveRun)
        return r;
    const size_t n = runEnd - runStart;
    const Frame &first = frames[runStart];

    // The rate: the frame number before a new second, else the frame length.
    const double length = double(frames[runEnd - 1].start - first.start) / double(n - 1);
    int nominal = 0;
    int highest = 0;
    for (size_t i = runStart; i < runEnd; ++i) {
        highest = std::max(highest, frames[i].f);
        if (i > runStart && frames[i].secondOfDay() != frames[i - 1].secondOfDay())
            nominal = frames[i - 1].f + 1;
    }
    if (nominal == 0) {
        double best = 1e300;
        for (int candidate : {24, 25, 30}) {
            const double d = std::fabs(length - double(samrate) / candidate);
            if (d < best)
                best = d, nominal = candidate;
        }
    }
    if (highest >= nominal) {
        r.reason = QCoreApplication::translate("k64::Ltc", "the LTC counts frame %1 at a rate of %2 frames a second").arg(highest).arg(nominal);
        return r;
    }
    const double whole = double(samrate) / nominal;
    const bool slow = nominal != 25 && std::fabs(length - whole * 1.001) < std::fabs(length - whole);
    const bool dropRate = nominal == 30 && slow;
    const Rate rate = rateOf(nominal, slow, first.df && dropRate);
    const double spf = double(samrate) * double(rate.den) / double(rate.num);
    const double misfit = std::fabs(length - spf) / spf;
    if (misfit > 0.05) {
        r.reason = QCoreApplication::translate("k64::Ltc", "the LTC runs at %1 frames a second, which no timecode rate matches")
                       .arg(double(samrate) / length, 0, 'f', 3);
        return r;
    }

    // Where the first frame starts, from the spacing of the run rather than
    // one frame's edge alone.
    const size_t fit = std::min<size_t>(n, 100);
    double offset = 0;
    for (size_t k = 0; k < fit; ++k)
        offset += frames[runStart + k].edge - double(k) * spf;
    offset /= double(fit);

    try {
        const Timecode firstTc = Timecode::fromLabel(rate.text, label(first, first.df && dropRate), samrate);
        const int64_t day = Timecode::fromLabel(rate.text, QStringLiteral("23:59:59:00"), samrate).frames + rate.nominal;
        // A frame already running at the first sample counts as the start;
        // an edge within a sample of it is that sample.
        const int64_t back = std::max<int64_t>(0, int64_t(std::ceil((offset - 0.5) / spf)));
        int64_t startFrames = firstTc.frames - back;
        if (startFrames < 0)
            startFrames += day;
        r.start = Timecode::fromFrames(rate.text, startFrames, samrate);

        // frames(F) × samples per frame − s, exact up to the fitted offset.
        const __int128 scaled = (__int128)firstTc.frames * samrate * rate.den;
        long double ref = (long double)(scaled / rate.num) + (long double)(scaled % rate.num) / rate.num - offset;
        if (ref < 0)
            ref += (long double)((__int128)day * samrate * rate.den) / rate.num;
        r.timeReference = int64_t(std::llroundl(ref));
    } catch (const TimecodeError &e) {
        r.start.reset();
        r.reason = e.reason().shown();
        return r;
    }
    r.rate = rate.text;
    r.firstFrame = label(first, first.df && dropRate);
    r.firstFrameSample = offset;
    r.samplesPerFrame = length;
    r.runFrames = int(n);
    for (size_t i = runStart + 1; i < frames.size(); ++i)
        if (!follows(frames[i - 1], frames[i], samrate))
            ++r.breaks;

    const double expected = double(frames.back().start - first.start) / spf + 1;
    const double decoded = double(frames.size() - runStart);
    double confidence = std::min(1.0, decoded / expected) / (1.0 + r.breaks);
    if (first.df && !dropRate)
        confidence *= 0.5;
    if (misfit > 0.002)
        confidence *= 0.5;
    r.confidence = std::clamp(confidence, 0.0, 1.0);
    return r;
}

} // namespace

QString LtcReading::refusal(const QString &clip) const
{
    return reason.isEmpty() ? QCoreApplication::translate("k64::Ltc", "no LTC found in %1").arg(clip)
                            : QCoreApplication::translate("k64::Ltc", "no LTC found in %1: %2").arg(clip, reason);
}

QString LtcReading::summary() const
{
    if (!start)
        return reason;
    return QCoreApplication::translate("k64::Ltc", "%1 at %2 fps on channel %3 (confidence %4)")
        .arg(start->toString(), rate)
        .arg(channel)
        .arg(confidence, 0, 'f', 2);
}

LtcReading decodeLtc(const PcmSound &sound)
{
    LtcReading best;
    if (sound.samrate < 8000 || sound.channels.empty()) {
        best.reason = QCoreApplication::translate("k64::Ltc", "the sound cannot carry LTC");
        return best;
    }
    // Five frames at the slowest rate, and the part of a frame before the first whole one.
    if (sound.frames() < int64_t(sound.samrate) * (kMinLtcFrames + 1) / 24) {
        best.reason = QCoreApplication::translate("k64::Ltc", "the sound is too short to hold %1 frames of LTC").arg(kMinLtcFrames);
        return best;
    }
    bool allSilent = true;
    bool anyBackwards = false;
    QString otherReason;
    for (size_t c = 0; c < sound.channels.size(); ++c) {
        bool silent = false, backwards = false;
        LtcReading r = readChannel(sound.channels[c], sound.samrate, silent, backwards);
        allSilent = allSilent && silent;
        anyBackwards = anyBackwards || backwards;
        if (!r.found()) {
            if (!backwards && !silent && !r.reason.isEmpty() && otherReason.isEmpty())
                otherReason = r.reason;
            continue;
        }
        r.channel = int(c) + 1;
        if (!best.found() || r.confidence > best.confidence)
            best = r;
    }
    if (best.found())
        return best;
    if (allSilent)
        best.reason = QCoreApplication::translate("k64::Ltc", "the sound is silent");
    else if (anyBackwards)
        best.reason = QCoreApplication::translate("k64::Ltc", "the LTC runs backwards");
    else
        best.reason = otherReason;
    return best;
}

LtcReading readWavLtc(const QString &path, double seconds)
{
    FileSource source(path);
    ByteReader reader(source);
    return decodeLtc(readWavPcm(reader, seconds));
}

LtcReading readMovieLtc(const QString &path, const QString &ffmpeg, double seconds)
{
    // "file:" keeps a name with a colon or a leading dash from being read as
    // a protocol or an option.
    const QString input = QStringLiteral("file:") + QFileInfo(path).absoluteFilePath();
    LtcReading best;
    int channelsBefore = 0;
    QString firstReason;
    for (int stream = 0; stream < 16; ++stream) {
        const QStringList args{QStringLiteral("-nostdin"), QStringLiteral("-v"), QStringLiteral("error"),
                               QStringLiteral("-i"), input,
                               QStringLiteral("-map"), QStringLiteral("0:a:%1").arg(stream),
                               QStringLiteral("-t"), QString::number(seconds),
                               QStringLiteral("-c:a"), QStringLiteral("pcm_f32le"),
                               QStringLiteral("-f"), QStringLiteral("wav"), QStringLiteral("-")};
        const SyncResult run = runSync(ffmpeg, args, 120000);
        if (!run.started || !run.finished)
            throw Error(path, Reason::translate("k64::Ltc", "the sound could not be decoded: %1").arg(run.error));
        if (run.exitCode != 0) {
            const QString err = QString::fromUtf8(run.err).trimmed();
            if (err.contains(QLatin1String("matches no streams"))) {
                if (stream == 0)
                    best.reason = QCoreApplication::translate("k64::Ltc", "the clip has no sound track");
                break;
            }
            throw Error(path, Reason::translate("k64::Ltc", "ffmpeg could not decode the sound: %1").arg(err.section(QLatin1Char('\n'), -1)));
        }
        BufferSource buffer(run.out, path);
        ByteReader reader(buffer);
        const PcmSound sound = readWavPcm(reader, seconds);
        LtcReading r = decodeLtc(sound);
        if (r.found()) {
            r.channel += channelsBefore;
            if (!best.found() || r.confidence > best.confidence)
                best = r;
            if (r.confidence >= 0.9)
                break;
        } else if (firstReason.isEmpty()) {
            firstReason = r.reason;
        }
        channelsBefore += int(sound.channels.size());
    }
    if (!best.found() && best.reason.isEmpty())
        best.reason = firstReason;
    return best;
}

} // namespace k64
