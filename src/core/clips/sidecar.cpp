#include "sidecar.h"

#include "clips/cliprecord.h"
#include "prefs/prefs.h"
#include "timecode/timecode.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>

namespace k64 {

namespace {

// No sidecar this program writes comes near this; a larger file is not one.
constexpr qint64 kMaxSidecarBytes = 1 << 20;

std::string jsonText(const Json &v) { return v.dump(-1, ' ', true, Json::error_handler_t::replace); }

Json text(const QString &s) { return Json(s.toStdString()); }

bool fail(QString *why, const QString &reason)
{
    if (why)
        *why = reason;
    return false;
}

// Full paths compared by Unicode code point, not by UTF-16 unit.
bool codePointLess(const QString &a, const QString &b)
{
    const QVector<uint> x = a.toUcs4();
    const QVector<uint> y = b.toUcs4();
    return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end());
}

// The stored texts of what a clip does not hold, as every version has written them.
const QString kNone = QStringLiteral("NA");

// A stored start that names none: "NA" in any case.
bool namesNoStart(const QString &t) { return t.toLower().contains(QLatin1String("na")); }

} // namespace

QByteArray sidecarText(const ClipRecord &clip)
{
    Json members = Json::object();
    members["tc"] = text(clip.info.startLabel().value_or(kNone));
    members["reelname"] = text(clip.info.reel.value_or(kNone));
    members["originalmodtime"] = text(clip.info.modTime);
    members["originalcreationtime"] = text(clip.info.creationTime);
    if (clip.isWave() && clip.info.wav) {
        members["sam"] = clip.info.wav->sam;
        members["fps"] = text(clip.info.rate.value_or(QString()));
        members["samorigin"] = 0;
    }
    std::string out = "{";
    bool first = true;
    for (auto it = members.begin(); it != members.end(); ++it) {
        if (!first)
            out += ", ";
        first = false;
        out += jsonText(Json(it.key())) + ": " + jsonText(it.value());
    }
    out += "}";
    return QByteArray::fromStdString(out);
}

QStringList sidecarCandidates(const QString &fullpath, const QString &basename)
{
    const QFileInfo fi(fullpath);
    QString resolved = fi.canonicalFilePath();
    QString folder;
    if (!resolved.isEmpty()) {
        folder = QFileInfo(resolved).absolutePath();
    } else {
        folder = QFileInfo(fi.absolutePath()).canonicalFilePath();
        if (folder.isEmpty())
            folder = fi.absolutePath();
    }
    const QString att = QStringLiteral(".att");
    QStringList out;
    const QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
    for (const QString &name : names) {
        if (name.endsWith(att) && basename.startsWith(name.left(name.size() - att.size())))
            out << QDir(folder).filePath(name);
    }
    std::sort(out.begin(), out.end(), codePointLess);
    return out;
}

bool applySidecar(ClipRecord &clip, const QByteArray &data, QString *why)
{
    const Json parsed = Json::parse(data.constBegin(), data.constEnd(), nullptr, false);
    if (parsed.is_discarded())
        return fail(why, QStringLiteral("not valid JSON"));
    if (!parsed.is_object())
        return fail(why, QStringLiteral("not a JSON object"));
    // A WAV clip's start is its time reference.
    WavFacts *wave = clip.isWave() && clip.info.wav ? &*clip.info.wav : nullptr;
    bool hadSam = false;
    // "sam" is the file's time reference as read, which bext counts from 0
    // whichever version wrote the sidecar; only the 1 that versions before
    // "samorigin" gave a file without one stood for midnight.
    const bool countedFromOne = !parsed.contains("samorigin");
    for (auto it = parsed.begin(); it != parsed.end(); ++it) {
        const std::string &key = it.key();
        const Json &v = it.value();
        const bool isText = key == "tc" || key == "reelname" || key == "originalmodtime" || key == "originalcreationtime" || key == "fps";
        if (isText) {
            if (!v.is_string())
                return fail(why, QStringLiteral("\"%1\" is not a text").arg(QString::fromStdString(key)));
            const QString value = QString::fromStdString(v.get<std::string>());
            if (key == "tc") {
                // Each member counts from where it stands: one that fails
                // leaves those before it applied.
                if (namesNoStart(value))
                    clip.info.clearStart();
                else
                    clip.info.setStartLabel(clip.info.rate.value_or(QString()), value);
            } else if (key == "reelname")
                clip.info.reel = value == kNone ? std::nullopt : std::optional<QString>(value);
            else if (key == "originalmodtime")
                clip.info.modTime = value;
            else if (key == "originalcreationtime")
                clip.info.creationTime = value;
            else
                clip.info.rate = value;
        } else if (key == "sam" && wave) {
            // No sidecar holds a negative time reference.
            if (v.is_number_unsigned() && v.get<uint64_t>() <= uint64_t(INT64_MAX)) {
                wave->sam = v.get<int64_t>();
                if (countedFromOne && wave->sam == 1)
                    wave->sam = 0;
                hadSam = true;
            } else {
                return fail(why, QStringLiteral("\"sam\" is not a whole number of at least 0"));
            }
        }
    }
    const QString rate = clip.info.rate.value_or(QString());
    if (wave && !hadSam) {
        // The saved timecode is a position in this file's own sample rate.
        const QString label = clip.info.startLabel().value_or(kNone);
        try {
            wave->sam = Timecode::fromLabel(rate, label, wave->samrate).sam();
        } catch (const TimecodeError &e) {
            return fail(why, QStringLiteral("no sample position for \"%1\" at \"%2\": %3").arg(label, rate, e.message()));
        }
    }
    return true;
}

void ClipRecord::saveattributes() const
{
    const QString path = sidecarPath();
    // Written beside and renamed over the old one, so a sidecar is never half-written.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        throw IoError(path, Reason::translate("k64::Clips", "cannot write %1: %2").arg(path, f.errorString()));
    const QByteArray data = sidecarText(*this);
    if (f.write(data) != data.size() || !f.commit())
        throw IoError(path, Reason::translate("k64::Clips", "cannot write %1: %2").arg(path, f.errorString()));
}

bool ClipRecord::loadattributes(QString *why)
{
    const QStringList candidates = sidecarCandidates(fullpath, basename);
    if (candidates.isEmpty())
        return fail(why, QStringLiteral("no .att file"));
    const QString path = candidates.first();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return fail(why, path + QStringLiteral(": ") + f.errorString());
    if (f.size() > kMaxSidecarBytes)
        return fail(why, path + QStringLiteral(": too large for an attribute file"));
    const QByteArray data = f.read(kMaxSidecarBytes + 1);
    if (data.size() > kMaxSidecarBytes)
        return fail(why, path + QStringLiteral(": too large for an attribute file"));
    QString reason;
    if (!applySidecar(*this, data, &reason))
        return fail(why, path + QStringLiteral(": ") + reason);
    return true;
}

} // namespace k64
