// Which reader analyses a clip. Our own readers answer from the file's header
// in a millisecond; ffprobe costs a process start (about 80 ms, over 200
// libraries loaded) per clip. Both routes end in analyseprobe over a document
// of the same form, so everything after the reading is one code path, and a
// clip the own reader cannot decide for sure is left to ffprobe as before.
#include "mediaparser.h"

#include "clips/kinds.h"
#include "formats/mxf/mxfstreams.h"
#include "formats/quicktime/qtstreams.h"

#include <QLoggingCategory>

namespace k64 {

namespace {

Q_LOGGING_CATEGORY(lcAnalysis, "kestrana.analysis", QtInfoMsg)

// The document ffprobe prints, with the members the analysis reads.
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

} // namespace

QString Mediaparser::ownAnalysis()
{
    const KindInfo *k = kindOf(ext);
    if (k && k->kind == ClipKind::Mxf) {
        const MxfStreamReport report = readMxfStreams(fullpath);
        if (!report.decided())
            return report.deferral;
        QVector<QtStream> streams;
        for (const MxfStream &m : report.streams) {
            QtStream s;
            s.index = m.index;
            s.type = m.type;
            s.rFrameRate = m.rFrameRate;
            s.channels = m.channels;
            s.width = m.width;
            s.height = m.height;
            streams << s;
        }
        QtTags tags;
        if (!report.timecode.isEmpty())
            tags.append({QStringLiteral("timecode"), report.timecode});
        analyseprobe(probeDocument(report.duration, tags, streams));
        return QString();
    }
    if (!k || k->kind != ClipKind::Movie)
        return QStringLiteral("no reader of its own for %1 files").arg(ext.isEmpty() ? QStringLiteral("these") : ext);
    if (atomdict.root.atoms.empty())
        return QStringLiteral("the movie atom was not read");
    QtStreamReport report;
    if (ownStreams) {
        report = *ownStreams;
    } else {
        FileSource src(fullpath);
        ByteReader r(src);
        report = readQtStreams(r, atomdict);
        headerBytesRead += src.bytesRead();
    }
    if (!report.decided())
        return report.deferral;
    analyseprobe(probeDocument(report.duration, report.formatTags, report.streams));
    for (const QtStream &s : report.streams) {
        if (s.type == QLatin1String("video")) {
            codec = s.codecTag;
            break;
        }
    }
    return QString();
}

void Mediaparser::analyse(bool mayProbe)
{
    if (route == Route::OwnFirst && deferral.isEmpty()) {
        QString why;
        try {
            why = ownAnalysis();
        } catch (const std::exception &e) {
            why = QStringLiteral("our own reading failed: ") + QString::fromUtf8(e.what());
        }
        if (why.isEmpty()) {
            analysedBy = QStringLiteral("own");
            deferral.clear();
            failure.clear();
            processed = true;
            isbusy = false;
            main().displayClips();
            return;
        }
        deferral = why;
        qCDebug(lcAnalysis).noquote() << QStringLiteral("%1: analysed by ffprobe: %2").arg(fullpath, why);
    }
    if (!mayProbe)
        return;
    analysedBy = QStringLiteral("ffprobe");
    ffprobe();
}

} // namespace k64
