/*
 * Runs up to three outside programs on a clip and collects what each reports as a start timecode,
 * a time reference or a reel name. readOutside picks the file to read (the first frame for an
 * image sequence), checks that each program can be found, and hands it to one reader function;
 * every reader goes through runJson, which runs the program with a timeout and parses its standard
 * output as JSON. A reader that fails adds "name: why" to problems and adds no readings, while a
 * program that cannot be found goes to missing instead. Each reading keeps the raw value and,
 * separately, a start in the clip's own form, which is left empty when the field holds no
 * comparable start.
 */
#include "readers.h"

#include "clips/kinds.h"
#include "formats/mxf/mxftimecode.h"
#include "formats/sequence/imagesequence.h"
#include "timecode/timecode.h"
#include "tools/childprocess.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <cmath>
#include <nlohmann/json.hpp>

namespace k64 {

namespace {

using json = nlohmann::ordered_json;

// Sixty seconds per program run; a run that has not finished by then gives no JSON, and the error
// from runSync becomes the reason.
constexpr int kReaderTimeoutMs = 60000;

// Integers are written out in full, other numbers with six decimals (2.5 gives "2.500000"), and
// nulls, booleans, objects and arrays become an empty string.
QString text(const json &v)
{
    if (v.is_string())
        return QString::fromStdString(v.get<std::string>());
    if (v.is_number_integer())
        return QString::number(v.get<int64_t>());
    if (v.is_number())
        return QString::number(v.get<double>(), 'f', 6);
    return QString();
}

// A preference may give either a bare name found on PATH or a path to an executable file; either
// one counts as installed.
bool installed(const QString &program) { return !QStandardPaths::findExecutable(program).isEmpty() || QFileInfo(program).isExecutable(); }

// The program's JSON output, or why there is none.
std::optional<json> runJson(const QString &program, const QStringList &args, QString &why)
{
    const SyncResult r = runSync(program, args, kReaderTimeoutMs);
    // Only a run that both started and finished is parsed; the exit status is not checked here, so
    // a program that exits non-zero but still prints JSON counts as a success.
    if (!r.started || !r.finished) {
        why = r.error.english();
        return std::nullopt;
    }
    // Parsing is done without exceptions, so malformed output comes back as a discarded value
    // instead of throwing.
    json doc = json::parse(r.out.constData(), r.out.constData() + r.out.size(), nullptr, false);
    if (doc.is_discarded()) {
        // Only the first 200 bytes of the error output go into the reason, which keeps the problem
        // line short.
        why = QStringLiteral("printed no JSON (exit status %1): %2").arg(r.exitCode).arg(QString::fromUtf8(r.err.left(200)).trimmed());
        return std::nullopt;
    }
    return doc;
}

void fromFfprobe(const QString &ffprobe, const QString &file, OutsideReadings &out)
{
    QString why;
    const auto doc = runJson(ffprobe, {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-print_format"), QStringLiteral("json"),
                                       QStringLiteral("-show_format"), QStringLiteral("-show_streams"), file},
                             why);
    if (!doc) {
        out.problems << QStringLiteral("ffprobe: ") + why;
        return;
    }
    // Of all the tags, only three names become readings. A time_reference is a count of samples,
    // so its start is written as "sample N", the form the clip's own places use.
    auto tags = [&](const json &tagsObj, const QString &where) {
        if (!tagsObj.is_object())
            return;
        for (auto it = tagsObj.begin(); it != tagsObj.end(); ++it) {
            const QString key = QString::fromStdString(it.key());
            const QString v = text(it.value());
            if (key == QLatin1String("timecode"))
                out.readings.push_back({QStringLiteral("ffprobe"), where + QStringLiteral(" timecode"), false, v, v});
            else if (key == QLatin1String("reel_name"))
                out.readings.push_back({QStringLiteral("ffprobe"), where + QStringLiteral(" reel_name"), true, v, v});
            else if (key == QLatin1String("time_reference"))
                out.readings.push_back({QStringLiteral("ffprobe"), where + QStringLiteral(" time_reference"), false, v,
                                        QStringLiteral("sample ") + v});
        }
    };
    if (doc->contains("format"))
        tags((*doc)["format"].value("tags", json::object()), QStringLiteral("format"));
    // A stream's tags are labelled with its own "index" field (0 when that field is absent), not
    // with its position in the list.
    for (const json &s : doc->value("streams", json::array()))
        tags(s.value("tags", json::object()), QStringLiteral("stream %1").arg(s.value("index", 0)));
}

void fromMediaInfo(const QString &file, OutsideReadings &out)
{
    QString why;
    const auto doc = runJson(QStringLiteral("mediainfo"), {QStringLiteral("--Output=JSON"), file}, why);
    if (!doc) {
        out.problems << QStringLiteral("MediaInfo: ") + why;
        return;
    }
    const json tracks = doc->value("media", json::object()).value("track", json::array());
    // n counts tracks from 1 in the order MediaInfo lists them, so "Audio track 2" means the
    // second track of any type.
    int n = 0;
    for (const json &t : tracks) {
        ++n;
        const QString type = text(t.value("@type", json()));
        const QString where = type + QStringLiteral(" track %1").arg(n);
        if (t.contains("TimeCode_FirstFrame")) {
            const QString v = text(t["TimeCode_FirstFrame"]);
            out.readings.push_back({QStringLiteral("MediaInfo"), where + QStringLiteral(" TimeCode_FirstFrame"), false, v, v});
        }
        // A Broadcast WAV's time reference shows as the audio's delay in seconds.
        if (type == QLatin1String("Audio") && text(t.value("Delay_Source", json())).contains(QLatin1String("bext"))) {
            // The delay in seconds times the sample rate gives the sample, rounded to the nearest:
            // 3600 s at 48000 Hz gives "sample 172800000". Without a positive rate the start stays
            // empty, so the reading is shown but not compared.
            const double delay = text(t.value("Delay", json())).toDouble();
            const double rate = text(t.value("SamplingRate", json())).toDouble();
            const QString v = text(t.value("Delay", json()));
            const QString start = rate > 0 ? QStringLiteral("sample %1").arg(int64_t(std::llround(delay * rate))) : QString();
            out.readings.push_back({QStringLiteral("MediaInfo"), where + QStringLiteral(" Delay (bext, seconds)"), false, v, start});
        }
    }
}

// exiftool prints an MXF start rounded to whole seconds ("10:00:08" for
// 10:00:07:13), which no frame-exact reader can agree with. Its numbers hold
// the whole start: seconds at the timecode's own rate (base / 1.001 when drop
// frame), so the frames, and the label, come back from them.
QString exiftoolMxfStart(const QString &exiftool, const QString &file)
{
    QString why;
    // -n makes exiftool print raw numbers (the start in seconds rather than a formatted label),
    // and -G prefixes each key with its group, giving "MXF:..." keys.
    const auto doc = runJson(exiftool, {QStringLiteral("-j"), QStringLiteral("-G"), QStringLiteral("-n"), QStringLiteral("-MXF:StartTimecode"),
                                        QStringLiteral("-MXF:RoundedTimecodeTimebase"), QStringLiteral("-MXF:DropFrame"), file},
                             why);
    // Any failure here returns an empty string, and the caller then falls back to exiftool's
    // rounded label alone.
    if (!doc || !doc->is_array() || doc->empty() || !(*doc)[0].is_object())
        return QString();
    const json &tags = (*doc)[0];
    const json secs = tags.value("MXF:StartTimecode", json());
    const json base = tags.value("MXF:RoundedTimecodeTimebase", json());
    if (!secs.is_number() || !base.is_number_integer())
        return QString();
    const bool drop = tags.value("MXF:DropFrame", json()).is_boolean() && tags["MXF:DropFrame"].get<bool>();
    const int64_t b = base.get<int64_t>();
    const double s = secs.get<double>();
    // The bounds keep the timebase and the start seconds within ranges where the frame count below
    // stays small and finite.
    if (b <= 0 || b > 1000 || !std::isfinite(s) || s < 0 || s > 1e7)
        return QString();
    const QString rate = mxfBaseRate(int(b), drop);
    if (rate.isEmpty())
        return QString();
    // For example, base 25 non-drop with 36007.52 s gives 900188 frames, which is 10:00:07:13. For
    // drop frame the seconds were counted at base/1.001, so that division is undone here.
    const int64_t frames = std::llround(drop ? s * double(b) / 1.001 : s * double(b));
    // fromFrames may throw for a rate and frame count it rejects; that is treated like any other
    // unreadable start.
    try {
        return Timecode::fromFrames(rate, frames).toString();
    } catch (const std::exception &) {
        return QString();
    }
}

void fromExiftool(const QString &exiftool, const QString &file, OutsideReadings &out)
{
    QString why;
    const auto doc = runJson(exiftool, {QStringLiteral("-j"), QStringLiteral("-G"), file}, why);
    // A run that succeeded but printed an empty array leaves why empty, so it is reported as "read
    // nothing".
    if (!doc || !doc->is_array() || doc->empty()) {
        out.problems << QStringLiteral("exiftool: ") + (why.isEmpty() ? QStringLiteral("read nothing") : why);
        return;
    }
    const json &tags = (*doc)[0];
    for (auto it = tags.begin(); it != tags.end(); ++it) {
        const QString key = QString::fromStdString(it.key());
        // Matching uses the name after the last colon, so the group prefix is ignored there, while
        // the reading keeps the full key.
        const QString name = key.section(':', -1);
        const QString v = text(it.value());
        if (name == QLatin1String("TimeReference"))
            out.readings.push_back({QStringLiteral("exiftool"), key, false, v, QStringLiteral("sample ") + v});
        else if (name == QLatin1String("TimeCodes"))
            // A DNG's first code, printed with "." before the frames.
            out.readings.push_back({QStringLiteral("exiftool"), key, false, v, v.section(QLatin1Char(' '), 0, 0).replace(QLatin1Char('.'), QLatin1Char(':'))});
        else if (key == QLatin1String("MXF:StartTimecode")) {
            // The MXF start is checked before the generic StartTimecode branch. It runs exiftool a
            // second time for the exact frames; if that fails, start stays empty, so the rounded
            // label is shown but not compared.
            const QString start = exiftoolMxfStart(exiftool, file);
            out.readings.push_back({QStringLiteral("exiftool"), key, false,
                                    start.isEmpty() ? v : QStringLiteral("%1 (%2 by its numbers)").arg(v, start), start});
        }
        else if (name == QLatin1String("StartTimecode") || name == QLatin1String("TimeCode"))
            // QuickTime's "TimeCode" is the track number of the timecode track, no start.
            out.readings.push_back({QStringLiteral("exiftool"), key, false, v, key.startsWith(QLatin1String("QuickTime")) ? QString() : v});
        else if (name == QLatin1String("ReelName") || name == QLatin1String("OtherName") || name == QLatin1String("TapeName"))
            out.readings.push_back({QStringLiteral("exiftool"), key, true, v, v});
    }
}

} // namespace

OutsideReadings readOutside(const QString &path, const QString &ffprobe, const QString &exiftool)
{
    OutsideReadings out;
    // By default the readers are given the path itself; an image sequence with an empty frame list
    // keeps that default.
    QString file = path;
    // An image sequence: the readers are given its first frame.
    if (isSequenceFrame(QFileInfo(path).suffix().prepend('.').toLower())) {
        const ImageSequence seq = listImageSequence(path);
        if (!seq.imagelist.isEmpty())
            file = QDir(seq.folder).filePath(seq.imagelist.first());
    }
    // The readers run in a fixed order, ffprobe, then MediaInfo, then exiftool, which sets the
    // order of the readings. MediaInfo is always looked up by its bare name.
    if (installed(ffprobe))
        fromFfprobe(ffprobe, file, out);
    else
        out.missing << QStringLiteral("ffprobe");
    if (installed(QStringLiteral("mediainfo")))
        fromMediaInfo(file, out);
    else
        out.missing << QStringLiteral("MediaInfo");
    if (installed(exiftool))
        fromExiftool(exiftool, file, out);
    else
        out.missing << QStringLiteral("exiftool");
    return out;
}

} // namespace k64
