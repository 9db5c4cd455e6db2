// The reading of a clip that every route shares. Our own readers answer from
// the file's header in a millisecond; ffprobe costs a process start (about
// 80 ms, over 200 libraries loaded) per clip. Both routes end in
// readProbeDocument over a document of the same form, so everything after the
// reading is one code path, and a clip the own reader cannot decide for sure
// is left to ffprobe as before.
#include "reading.h"

#include "clips/cliprecord.h"
#include "clips/kinds.h"
#include "common/numfmt.h"
#include "formats/mxf/mxftimecode.h"
#include "prefs/settings.h"
#include "timecode/timecode.h"
#include "tools/childprocess.h"
#include "ui/userinterface.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace k64 {

namespace {

// Sixty seconds for the exiftool run; when the child does not finish in that time,
// exiftoolCreationTime gives nothing rather than waiting on.
constexpr int kExiftoolTimeoutMs = 60000;

// Null stands for absent both when `obj` is not an object and when it lacks `key`, so callers can
// probe any JSON value without a type check or an exception.
const Json *member(const Json &obj, const char *key)
{
    if (!obj.is_object())
        return nullptr;
    const auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
}

// A text value; numbers are accepted in their plain decimal form.
std::optional<QString> text(const Json &obj, const char *key)
{
    const Json *v = member(obj, key);
    if (!v)
        return std::nullopt;
    if (v->is_string())
        return QString::fromStdString(v->get<std::string>());
    if (v->is_number_integer())
        return QString::number(v->get<int64_t>());
    if (v->is_number())
        return formatNumber(v->get<double>());
    return std::nullopt;
}

// Looks only inside the "tags" object of `obj`; a missing or non-object "tags" gives nothing.
std::optional<QString> tag(const Json &obj, const char *key)
{
    const Json *tags = member(obj, "tags");
    return tags ? text(*tags, key) : std::nullopt;
}

// Goes through `text`, so a number stored as a string also counts: "12.5" and 12.5 both give 12.5,
// while a text that does not parse gives nothing.
std::optional<double> numberOf(const Json &obj, const char *key)
{
    const std::optional<QString> t = text(obj, key);
    double v = 0;
    if (!t || !parseDouble(*t, v))
        return std::nullopt;
    return v;
}

// The name without its extension, as a clip record shows it.
QString baseNameOf(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    // `dot > 0` keeps a name that only starts with a dot whole: "A001.mov" gives "A001", ".hidden"
    // stays ".hidden".
    const int dot = name.lastIndexOf('.');
    return dot > 0 ? name.left(dot) : name;
}

// After the probe: an MXF clip without video takes its rate (and, when the
// probe found none, its start) from the timecode component.
void adoptMxfTimecodeRate(const QString &path, ClipInfo &info)
{
    // Only a clip of the MXF kind whose probe set no rate and whose MXF facts have a positive base
    // takes this rate; otherwise the probe's result stands.
    if (!isKind(clipExtension(path), ClipKind::Mxf) || info.rate || !info.mxf || info.mxf->base <= 0)
        return;
    info.rate = mxfBaseRate(info.mxf->base, info.mxf->dropFrame);
    if (!info.hasStart()) {
        try {
            // A start the timecode type rejects at this rate is dropped, leaving the clip without
            // a start rather than failing the reading.
            info.setStart(Timecode::fromFrames(*info.rate, int64_t(info.mxf->start)));
        } catch (const TimecodeError &) {
        }
    }
}

} // namespace

void readFileDates(const QString &path, ClipInfo &info)
{
    // Each file time is split into a date and a timecode-shaped time of day by `dateAndTimecode`.
    const auto mod = dateAndTimecode(fileModificationTime(path));
    info.modDate = mod.first;
    info.modTime = mod.second;
    const auto cre = dateAndTimecode(fileCreationTime(path));
    info.creationDate = cre.first;
    info.creationTime = cre.second;
}

QString clipExtension(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    const int dot = name.lastIndexOf('.');
    // Lower-cased and with its dot: "Clip.MOV" gives ".mov"; a name with no dot, or only a leading
    // one, gives "".
    return dot > 0 ? name.mid(dot).toLower() : QString();
}

// Builds a document of the form ffprobe prints, so readProbeDocument reads the own readers'
// streams through the same code. Width and height are written only when both are positive,
// channels only for audio, and "tags" always, empty when the stream has none.
Json probeDocument(const QString &duration, const QtTags &formatTags, const QVector<QtStream> &streams)
{
    Json list = Json::array();
    for (const QtStream &s : streams) {
        Json j = {{"index", s.index}, {"codec_type", s.type.toStdString()}, {"codec_tag_string", s.codecTag.toStdString()}};
        if (!s.rFrameRate.isEmpty())
            j["r_frame_rate"] = s.rFrameRate.toStdString();
        if (s.width > 0 && s.height > 0) {
            j["width"] = s.width;
            j["height"] = s.height;
        }
        if (s.type == QLatin1String("audio"))
            j["channels"] = s.channels;
        Json tags = Json::object();
        for (const auto &t : s.tags)
            tags[t.first.toStdString()] = t.second.toStdString();
        j["tags"] = tags;
        list.push_back(j);
    }
    Json tags = Json::object();
    for (const auto &t : formatTags)
        tags[t.first.toStdString()] = t.second.toStdString();
    return {{"format", {{"duration", duration.toStdString()}, {"tags", tags}}}, {"streams", list}};
}

bool frameRateText(const QString &rFrameRate, QString &out)
{
    const QStringList parts = rFrameRate.split('/');
    int64_t n = 0, d = 0;
    // Anything but two integers with a non-zero denominator is refused, leaving `out` unchanged.
    if (parts.size() != 2 || !parseInt(parts[0], n) || !parseInt(parts[1], d) || d == 0)
        return false;
    // Rounded to three decimals before matching: "24000/1001" gives 23.976, and "30000/1001" gives
    // 29.97, which contains "29" and so becomes "29.97".
    const QString t = formatNumber(roundDecimals(double(n) / double(d), 3));
    static const QVector<QPair<QString, QString>> table = {
        {"23", "23.976"}, {"24", "24"}, {"25", "25"}, {"29", "29.97"}, {"30", "30"}, {"47", "47.952"},
        {"48", "48"}, {"50", "50"}, {"59", "59.94"}, {"60", "60"}, {"95", "95.904"}, {"119", "119.88"}};
    // Rows are tried in order and match by containment, so the first row whose text appears
    // anywhere in `t` wins; a rate in no row keeps its rounded text.
    for (const auto &row : table) {
        if (t.contains(row.first)) {
            out = row.second;
            return true;
        }
    }
    out = t;
    return true;
}

std::optional<QString> exiftoolCreationTime(const QString &path, UserInterface &ui)
{
    // No exiftool means no answer, without starting a process.
    if (!ui.exiftoolpresent())
        return std::nullopt;
    ui.info(QCoreApplication::translate("k64::Mediaparser", "Analyzing %1").arg(baseNameOf(path)));
    const SyncResult r = runSync(ui.prefs().str(QStringLiteral("exiftool")), {QFileInfo(path).absoluteFilePath()},
                                 kExiftoolTimeoutMs);
    if (!r.finished)
        return std::nullopt;
    std::optional<QString> found;
    for (QString line : QString::fromUtf8(r.out).split('\n')) {
        // Drops carriage returns, so output with Windows line ends still splits into clean lines.
        line.remove('\r');
        if (!line.startsWith(QLatin1String("Media Create Date")))
            continue;
        const int sep = line.indexOf(QLatin1String(" : "));
        if (sep < 0)
            continue;
        const QString value = line.mid(sep + 3).trimmed();
        // An unset date is written as zeros; it is no creation time.
        if (value.startsWith(QLatin1String("0000:00:00")))
            continue;
        const QStringList words = value.split(' ');
        if (words.size() < 2)
            continue;
        // The second word is the time of day; the added ":00" makes it a timecode-shaped label
        // with zero frames. The loop runs on, so the last dated line wins.
        found = words[1] + QStringLiteral(":00");
    }
    return found;
}

void readProbeDocument(const Json &jsondict, const QString &path, UserInterface &ui, Reading &out)
{
    // Every fatal gap in the document ends the reading with a FormatError naming the clip.
    auto fail = [&path](const Reason &why) { throw FormatError(path, why); };
    ClipInfo &info = out.info;

    // The start label and rate as the reading goes; they are the clip's
    // whenever it ends, also when a missing part ends it early.
    std::optional<QString> tc;
    std::optional<QString> fps;
    // Writes the start and rate gathered so far into `info` when it goes out of scope, so a `fail`
    // partway through still leaves them on the clip. `now()` marks it kept so the destructor does
    // not write twice; no label clears the start.
    struct Keep {
        ClipInfo &info;
        std::optional<QString> &tc, &fps;
        bool kept = false;
        void now()
        {
            kept = true;
            info.rate = fps;
            if (tc)
                info.setStartLabel(fps.value_or(QString()), *tc);
            else
                info.clearStart();
        }
        ~Keep()
        {
            if (!kept)
                now();
        }
    } keep{info, tc, fps};
    // Resets what this reading sets; a range of -1 means no start was counted, which only a video
    // stream with a usable rate changes.
    info.rateSought = true;
    info.length = 0.0;
    out.channels = 0;
    out.range = {-1, -1};
    out.BUrange = {-1, -1};
    info.streams = StreamFacts{};
    StreamFacts &streamFacts = *info.streams;

    const Json *format = member(jsondict, "format");
    if (!format || !format->is_object())
        fail(Reason::translate("k64::Clips", "the probe found no \"format\" section"));

    // The format-level timecode comes first; a video stream's own timecode is used only when this
    // one is absent.
    if (const auto t = tag(*format, "timecode"))
        tc = *t;

    // Files tagged by some recorders carry the timecode and rate in the artist
    // and album texts as "name=value".
    bool tagged = false;
    const auto title = tag(*format, "title"), album = tag(*format, "album"), artist = tag(*format, "artist");
    // Needs all three tags: an artist of "x=01:00:00:00" gives the label after the "=". `tagged`
    // is only true when the album's value parses as a number, and it stops a ';' in the label from
    // marking the rate drop-frame.
    if (title && album && artist) {
        const QStringList a = artist->split('=');
        if (a.size() >= 2) {
            tc = a[1];
            const QStringList b = album->split('=');
            double rate = 0;
            tagged = b.size() >= 2 && parseDouble(b[1].trimmed(), rate);
        }
    }

    const std::optional<double> duration = numberOf(*format, "duration");
    if (!duration)
        fail(Reason::translate("k64::Clips", "the probe found no duration"));
    info.length = *duration;

    bool creationKnown = false;
    // The time is what follows 'T', cut before a '+' or '-' zone offset, else its first eight
    // characters, with ":00" added as frames; once known, stream creation times are ignored.
    if (const auto cd = tag(*format, "com.apple.quicktime.creationdate"); cd && cd->contains('T')) {
        info.creationDate = cd->section('T', 0, 0);
        const QString after = cd->section('T', 1, 1);
        QString time;
        if (after.contains('+'))
            time = after.section('+', 0, 0);
        else if (after.contains('-'))
            time = after.section('-', 0, 0);
        else
            time = after.left(8);
        out.creationtime = info.creationTime = time + QStringLiteral(":00");
        creationKnown = true;
    }

    const Json *streams = member(jsondict, "streams");
    if (!streams || !streams->is_array())
        fail(Reason::translate("k64::Clips", "the probe found no \"streams\" section"));

    for (const Json &s : *streams) {
        const std::optional<QString> type = text(s, "codec_type");
        if (!type)
            fail(Reason::translate("k64::Clips", "a stream of the probe has no codec_type"));
        // Evaluated only for video and audio streams, so only those fail on a missing index.
        auto label = [&]() {
            const std::optional<QString> idx = text(s, "index");
            if (!idx)
                fail(Reason::translate("k64::Clips", "a stream of the probe has no index"));
            return QStringLiteral("0:") + *idx;
        };

        if (!creationKnown) {
            // The first stream with a dated creation_time gives it; fractional seconds are cut at
            // the '.'.
            if (const auto ct = tag(s, "creation_time"); ct && ct->contains('T')) {
                info.creationDate = ct->section('T', 0, 0);
                out.creationtime = info.creationTime = ct->section('T', 1, 1).section('.', 0, 0) + QStringLiteral(":00");
                creationKnown = true;
            }
        }
        // A later stream's reel name replaces an earlier one.
        if (const auto reel = tag(s, "reel_name"))
            info.reel = *reel;

        // Once a video stream gave a rate, later video streams are skipped; one without a usable
        // rate is still listed, and the next video stream is tried.
        if (*type == QLatin1String("video") && !fps) {
            streamFacts.tracklist.append({label(), 0});
            if (!tc)
                if (const auto t = tag(s, "timecode"))
                    tc = *t;
            const auto pix = text(s, "pix_fmt");
            streamFacts.colorsampling = pix ? *pix : QStringLiteral("Unknown");
            if (pix)
                streamFacts.codec = *pix;
            if (const auto fo = text(s, "field_order"))
                streamFacts.interlace = *fo;
            if (const auto br = text(s, "bit_rate"))
                streamFacts.vidbitrate = *br;
            const auto w = text(s, "width"), h = text(s, "height");
            if (w && h)
                streamFacts.res = *w + QStringLiteral("x") + *h;
            // A stream without a usable rate or a timecode the timecode type
            // rejects ends these steps quietly; what was set stays.
            try {
                QString rate;
                const auto rfr = text(s, "r_frame_rate");
                if (!rfr || !frameRateText(*rfr, rate))
                    throw TimecodeError(QStringLiteral("no frame rate"));
                // A ';' in the label marks drop-frame: "01:00:00;00" with rate "29.97" gives
                // "29.97d".
                if (!tagged && tc && tc->contains(';'))
                    rate += QLatin1Char('d');
                fps = rate;
                // Only a clip without any timecode asks exiftool for a creation time; it then
                // starts at zero.
                if (!tc) {
                    try {
                        if (const std::optional<QString> t = exiftoolCreationTime(path, ui))
                            out.creationtime = info.creationTime = *t;
                    } catch (const std::exception &) {
                    }
                }
                if (!tc)
                    tc = QStringLiteral("00:00:00:00");
                // The range is the start in seconds plus the length: 01:00:00:00 at 25 with a
                // length of 10.5 gives {3600, 3610.5}.
                const Timecode t = Timecode::fromLabel(*fps, *tc);
                const double start = roundDecimals(t.secs(), 3);
                out.range = {start, roundDecimals(start + *info.length, 3)};
                out.BUrange = out.range;
            } catch (const std::exception &) {
            }
        }

        if (*type == QLatin1String("audio")) {
            const std::optional<double> ch = numberOf(s, "channels");
            // Checked before the int cast, so a negative or huge count cannot reach the channel
            // total.
            if (!ch || *ch < 0 || *ch > 1e6)
                fail(Reason::translate("k64::Clips", "an audio stream of the probe has no channel count"));
            streamFacts.tracklist.append({label(), int(*ch)});
            out.channels += int(*ch);
        }

        if (*type == QLatin1String("data")) {
            const auto handler = tag(s, "handler_name");
            // A later stream with the Timed Metadata handler replaces the earlier value, and its
            // missing timecode leaves nothing.
            if (handler && handler->contains(QLatin1String("Timed Metadata Media Handler")))
                streamFacts.Timed_Metadata_TC = tag(s, "timecode");
        }
    }

    // The timed-metadata label stands in when no other timecode, or only a zero one, was found.
    // With a drop-frame project rate its third-last character becomes ';': "01:00:00:00" gives
    // "01:00:00;00".
    if ((!tc || *tc == QLatin1String("00:00:00:00")) && streamFacts.Timed_Metadata_TC && !streamFacts.Timed_Metadata_TC->isEmpty()) {
        QString t = *streamFacts.Timed_Metadata_TC;
        if (const std::optional<QString> cs = projectRate(ui.prefs())) {
            fps = *cs;
            if (cs->contains('d') && t.size() >= 3)
                t[t.size() - 3] = QLatin1Char(';');
        }
        tc = t;
    }
    // Writes the start and rate into `info` before the MXF step, which reads `info.rate` to decide
    // whether a rate is still missing.
    keep.now();
    adoptMxfTimecodeRate(path, info);
}

} // namespace k64
