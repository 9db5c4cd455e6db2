// The stream probe of a clip record: ffprobe's JSON gives timecode, frame rate,
// duration, reel name, tracks and the recorded creation time; exiftool adds the
// creation time when the probe finds no timecode.
#include "mediaparser.h"

#include "common/numfmt.h"
#include "timecode/timecode.h"
#include "tools/childprocess.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace k64 {

namespace {

// ffprobe prints a few kilobytes per stream; far more means something else is
// talking, and the text is not kept without bound.
constexpr int kMaxProbeText = 64 * 1024 * 1024;
constexpr int kExiftoolTimeoutMs = 60000;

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

std::optional<QString> tag(const Json &obj, const char *key)
{
    const Json *tags = member(obj, "tags");
    return tags ? text(*tags, key) : std::nullopt;
}

std::optional<double> numberOf(const Json &obj, const char *key)
{
    const std::optional<QString> t = text(obj, key);
    double v = 0;
    if (!t || !parseDouble(*t, v))
        return std::nullopt;
    return v;
}

QString lastLine(const QString &s)
{
    const QStringList lines = s.split('\n', Qt::SkipEmptyParts);
    return lines.isEmpty() ? QString() : lines.last().trimmed();
}

} // namespace

bool Mediaparser::frameRateText(const QString &rFrameRate, QString &out)
{
    const QStringList parts = rFrameRate.split('/');
    int64_t n = 0, d = 0;
    if (parts.size() != 2 || !parseInt(parts[0], n) || !parseInt(parts[1], d) || d == 0)
        return false;
    const QString t = formatNumber(roundDecimals(double(n) / double(d), 3));
    static const QVector<QPair<QString, QString>> table = {
        {"23", "23.976"}, {"24", "24"}, {"25", "25"}, {"29", "29.97"}, {"30", "30"}, {"47", "47.952"},
        {"48", "48"}, {"50", "50"}, {"59", "59.94"}, {"60", "60"}, {"95", "95.904"}, {"119", "119.88"}};
    for (const auto &row : table) {
        if (t.contains(row.first)) {
            out = row.second;
            return true;
        }
    }
    out = t;
    return true;
}

void Mediaparser::ffprobe()
{
    isbusy = true;
    failure.clear();
    main().info(QCoreApplication::translate("k64::Mediaparser", "Analyzing %1").arg(basename));
    m_probeText.clear();
    m_probeOverflow = false;
    m_probe = std::make_unique<AsyncTool>();
    m_probe->onOutput = [this](const QByteArray &chunk) { readStdOutput(chunk); };
    m_probe->onFinished = [this](int code, QProcess::ExitStatus status) { renderdone(code, status); };
    m_probe->onFailedToStart = [this](const QString &reason) { probeFailed(reason); };
    // An absolute path can never be taken for an option.
    const QString file = QFileInfo(fullpath).absoluteFilePath();
    m_probe->start(main().prefs().str(QStringLiteral("FFprobe")),
                   {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-print_format"), QStringLiteral("json"),
                    QStringLiteral("-show_format"), QStringLiteral("-show_streams"), file});
}

void Mediaparser::readStdOutput(const QByteArray &chunk)
{
    if (m_probeOverflow)
        return;
    if (m_probeText.size() + qint64(chunk.size()) > kMaxProbeText) {
        m_probeOverflow = true;
        m_probeText.clear();
        return;
    }
    m_probeText += chunk;
}

void Mediaparser::probeFailed(const QString &reason)
{
    // The record is failed, not waiting: it holds no probe slot, is never
    // started again by a refresh, and the batch refuses to change until it is
    // removed. The command line reports `failure`.
    failure = reason;
    isbusy = false;
    main().info(QCoreApplication::translate("k64::Mediaparser", "Could not analyse %1: %2").arg(basename, reason));
    main().displayClips();
}

void Mediaparser::renderdone(int exitCode, QProcess::ExitStatus exitStatus)
{
    const QString program = m_probe ? m_probe->program() : QStringLiteral("ffprobe");
    const QString err = m_probe ? lastLine(m_probe->errorTail()) : QString();
    const QString detail = err.isEmpty() ? QString() : QStringLiteral(": ") + err;
    if (m_probeOverflow) {
        probeFailed(QStringLiteral("the output of %1 is far too long to be a probe result").arg(program));
        return;
    }
    if (m_probeText.trimmed().isEmpty()) {
        const QString how = exitStatus == QProcess::CrashExit ? QStringLiteral("crashed") : QStringLiteral("exited with status %1").arg(exitCode);
        probeFailed(QStringLiteral("%1 printed nothing (it %2)").arg(program, how) + detail);
        return;
    }
    Json j;
    try {
        // Text that is not valid UTF-8 (a tag written in another encoding) is
        // read with replacement characters rather than failing the whole probe.
        const QByteArray utf8 = QString::fromUtf8(m_probeText).toUtf8();
        j = Json::parse(utf8.constData(), utf8.constData() + utf8.size());
    } catch (const Json::exception &) {
        probeFailed(QStringLiteral("the output of %1 is not JSON").arg(program) + detail);
        return;
    }
    try {
        analyseprobe(j);
    } catch (const Error &e) {
        probeFailed(e.reason() + detail);
        return;
    } catch (const Json::exception &e) {
        probeFailed(QStringLiteral("unexpected output of %1: %2").arg(program, QString::fromUtf8(e.what())));
        return;
    }
    processed = true;
    isbusy = false;
    main().displayClips();
}

void Mediaparser::analyseprobe(const Json &jsondict)
{
    auto fail = [this](const QString &why) { throw FormatError(fullpath, why); };

    // The start label and rate as the reading goes; they are the clip's
    // whenever it ends, also when a missing part ends it early.
    std::optional<QString> tc;
    std::optional<QString> fps;
    struct Keep {
        Mediaparser &m;
        std::optional<QString> &tc, &fps;
        bool kept = false;
        void now()
        {
            kept = true;
            m.info.rate = fps;
            if (tc)
                m.info.setStartLabel(fps.value_or(QString()), *tc);
            else
                m.info.clearStart();
        }
        ~Keep()
        {
            if (!kept)
                now();
        }
    } keep{*this, tc, fps};
    info.rateSought = true;
    info.length = 0.0;
    tracklist.clear();
    numchan = 0;
    range = {-1, -1};
    BUrange = {-1, -1};
    Timed_Metadata_TC.reset();
    colorsampling = codec = QStringLiteral("unknown");
    interlace = QStringLiteral("progressive");
    vidbitrate = QStringLiteral("unknown");
    res = QStringLiteral("unknown");

    const Json *format = member(jsondict, "format");
    if (!format || !format->is_object())
        fail(QStringLiteral("the probe found no \"format\" section"));

    if (const auto t = tag(*format, "timecode"))
        tc = *t;

    // Files tagged by some recorders carry the timecode and rate in the artist
    // and album texts as "name=value".
    bool tagged = false;
    const auto title = tag(*format, "title"), album = tag(*format, "album"), artist = tag(*format, "artist");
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
        fail(QStringLiteral("the probe found no duration"));
    info.length = *duration;

    bool creationKnown = false;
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
        creationtime = info.creationTime = time + QStringLiteral(":00");
        creationKnown = true;
    }

    const Json *streams = member(jsondict, "streams");
    if (!streams || !streams->is_array())
        fail(QStringLiteral("the probe found no \"streams\" section"));

    for (const Json &s : *streams) {
        const std::optional<QString> type = text(s, "codec_type");
        if (!type)
            fail(QStringLiteral("a stream of the probe has no codec_type"));
        auto label = [&]() {
            const std::optional<QString> idx = text(s, "index");
            if (!idx)
                fail(QStringLiteral("a stream of the probe has no index"));
            return QStringLiteral("0:") + *idx;
        };

        if (!creationKnown) {
            if (const auto ct = tag(s, "creation_time"); ct && ct->contains('T')) {
                info.creationDate = ct->section('T', 0, 0);
                creationtime = info.creationTime = ct->section('T', 1, 1).section('.', 0, 0) + QStringLiteral(":00");
                creationKnown = true;
            }
        }
        if (const auto reel = tag(s, "reel_name"))
            info.reel = *reel;

        if (*type == QLatin1String("video") && !fps) {
            tracklist.append({label(), 0});
            if (!tc)
                if (const auto t = tag(s, "timecode"))
                    tc = *t;
            const auto pix = text(s, "pix_fmt");
            colorsampling = pix ? *pix : QStringLiteral("Unknown");
            if (pix)
                codec = *pix;
            if (const auto fo = text(s, "field_order"))
                interlace = *fo;
            if (const auto br = text(s, "bit_rate"))
                vidbitrate = *br;
            const auto w = text(s, "width"), h = text(s, "height");
            if (w && h)
                res = *w + QStringLiteral("x") + *h;
            // A stream without a usable rate or a timecode the timecode type
            // rejects ends these steps quietly; what was set stays.
            try {
                QString rate;
                const auto rfr = text(s, "r_frame_rate");
                if (!rfr || !frameRateText(*rfr, rate))
                    throw TimecodeError(QStringLiteral("no frame rate"));
                if (!tagged && tc && tc->contains(';'))
                    rate += QLatin1Char('d');
                fps = rate;
                if (!tc) {
                    try {
                        exiftool();
                    } catch (const std::exception &) {
                    }
                }
                if (!tc)
                    tc = QStringLiteral("00:00:00:00");
                const Timecode t = Timecode::fromLabel(*fps, *tc);
                const double start = roundDecimals(t.secs(), 3);
                range = {start, roundDecimals(start + *info.length, 3)};
                BUrange = range;
            } catch (const std::exception &) {
            }
        }

        if (*type == QLatin1String("audio")) {
            const std::optional<double> ch = numberOf(s, "channels");
            if (!ch || *ch < 0 || *ch > 1e6)
                fail(QStringLiteral("an audio stream of the probe has no channel count"));
            tracklist.append({label(), int(*ch)});
            numchan += int(*ch);
        }

        if (*type == QLatin1String("data")) {
            const auto handler = tag(s, "handler_name");
            if (handler && handler->contains(QLatin1String("Timed Metadata Media Handler")))
                Timed_Metadata_TC = tag(s, "timecode");
        }
    }

    if ((!tc || *tc == QLatin1String("00:00:00:00")) && Timed_Metadata_TC && !Timed_Metadata_TC->isEmpty()) {
        QString t = *Timed_Metadata_TC;
        if (const std::optional<QString> cs = projectRate(main().prefs())) {
            fps = *cs;
            if (cs->contains('d') && t.size() >= 3)
                t[t.size() - 3] = QLatin1Char(';');
        }
        tc = t;
    }
    keep.now();
    adoptMxfTimecodeRate();
}

void Mediaparser::exiftool()
{
    if (!main().exiftoolpresent())
        return;
    main().info(QCoreApplication::translate("k64::Mediaparser", "Analyzing %1").arg(basename));
    const SyncResult r = runSync(main().prefs().str(QStringLiteral("exiftool")), {QFileInfo(fullpath).absoluteFilePath()},
                                 kExiftoolTimeoutMs);
    if (!r.finished)
        return;
    for (QString line : QString::fromUtf8(r.out).split('\n')) {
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
        creationtime = info.creationTime = words[1] + QStringLiteral(":00");
    }
}

} // namespace k64
