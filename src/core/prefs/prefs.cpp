/*
 * Keeps the user settings as one ordered JSON object. Defaults are built per operating-system
 * name, and loadprefs reads preferences.json from the per-user folder, refreshing it when it is
 * unreadable or of another version. saveprefs writes it back through a temporary file, and changes
 * made by set stay in memory until then. Typed reads go through value, which falls back to the
 * key's default when the key is absent, and fall back again when the stored value has the wrong
 * kind.
 */
#include "prefs.h"

#include "common/logging.h"
#include "platform/os.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace k64 {

namespace {

// Keys are inserted in the order a first reset writes them, since Json keeps insertion order. Only
// the three tool paths depend on `os`; on Windows they point into an FFmpeg folder below the
// per-user data folder.
Json buildDefaults(const QString &os)
{
    Json d = Json::object();
    d["version"] = kProgramVersion;
    if (isMacName(os)) {
        d["FFmpeg"] = "/Applications/ffmpeg";
        d["FFprobe"] = "/Applications/ffprobe";
        d["exiftool"] = "exiftool";
    } else if (isWindowsName(os)) {
        const QString ff = userDataFolder(QStringLiteral("Kestrana"), QStringLiteral("OSW"), os) + "/FFmpeg/";
        d["FFmpeg"] = (ff + "ffmpeg.exe").toStdString();
        d["FFprobe"] = (ff + "ffprobe.exe").toStdString();
        d["exiftool"] = "exiftool.exe";
    } else {
        // Found through the program search path, as a bare name is on Windows.
        d["FFmpeg"] = "ffmpeg";
        d["FFprobe"] = "ffprobe";
        d["exiftool"] = "exiftool";
    }
    d["colorsystem"] = "0";
    d["forcedrop"] = false;
    d["forcenondrop"] = false;
    d["lastloc"] = "";
    d["lastinputloc"] = "";
    d["newspeed"] = "Same";
    d["customspeed"] = "12.5";
    d["aspect"] = "Same";
    d["customaspect"] = "240:100";
    d["colourprimaries"] = "No Change";
    d["transferfunction"] = "No Change";
    d["colourmatrix"] = "No Change";
    d["mainPos"] = Json::array();
    d["columnwidth"] = Json::array();
    d["watchfolder"] = "";
    d["watchoutputfolder"] = "";
    d["watch"] = false;
    d["inputtimecode"] = "Source TC";
    d["outputtimecode"] = "As chosen";
    d["timezone"] = "GMT +0";
    d["assumenondrop"] = false;
    d["jamtime"] = "00:00:00:00";
    d["newhour"] = true;
    d["essencetimecodes"] = true;
    d["sourcefolderdepth"] = "0";
    d["case"] = "Case Insensitive";
    d["reelname"] = "";
    d["timecode"] = "00:00:00:00";
    // Samples since midnight, counted from 0; "samplesorigin" says so (see loadprefs).
    d["samples"] = 0;
    d["samplesorigin"] = 0;
    d["secs"] = 0.0;
    // Off on a first start: a reel name typed once would otherwise replace
    // every camera's own on the first Do It.
    d["customreelname"] = false;
    d["reelfile"] = false;
    d["reelfolder"] = false;
    d["custompackagename"] = false;
    d["newpackagename"] = "MyPackage_";
    d["reload"] = true;
    d["sourceSub"] = true;
    d["copyfirst"] = false;
    d["copymode"] = "As is";
    d["outfolderlist"] = Json::array();
    d["autodate"] = true;
    d["retainSub"] = true;
    d["mhlmd5"] = false;
    d["mhlxxh128"] = false;
    d["patchlist"] = Json::array();
    // Seventeen entries, the length patchlist() requires; a stored list of another length reads
    // back as this one.
    for (int i = 0; i < 17; ++i)
        d["patchlist"].push_back(true);
    d["flagtracks"] = "Flag as selected";
    d["renameclips"] = false;
    d["tcseperator"] = "-";
    d["dateseperator"] = "_";
    d["renameprefix"] = "";
    d["renamesep1"] = "_";
    d["renamesep2"] = "_";
    d["renamesep3"] = "_";
    d["renamesep4"] = "";
    d["renameoption1"] = "Original name";
    d["renameoption2"] = "Creation date";
    d["renameoption3"] = "Reelname";
    d["renameoption4"] = "Timecode";
    // Where ffmpeg is downloaded from on macOS and Windows, and the suffix of
    // the checksum file each site publishes beside an archive ("" for none).
    d["FFmpegMacSite"] = "https://evermeet.cx";
    d["FFmpegMacChecksum"] = "";
    d["FFmpegWinSite"] = "https://www.gyan.dev";
    d["FFmpegWinChecksum"] = ".sha256";
    // How many jobs keep their undo records.
    d["undojobs"] = 20;
    return d;
}

std::string key(const QString &k) { return k.toStdString(); }

// A value holding '/' must name an existing file, and a bare name counts only when it is found on
// the program search path. Non-strings and empty strings never count, so refreshprefs replaces
// them.
bool programExists(const Json &v)
{
    if (!v.is_string())
        return false;
    const QString p = QString::fromStdString(v.get<std::string>());
    if (p.isEmpty())
        return false;
    if (p.contains('/'))
        return QFileInfo(p).isFile();
    return !QStandardPaths::findExecutable(p).isEmpty();
}

} // namespace

// An empty `os` means the running system. The store starts with just the version, so reads made
// before loadprefs return defaults.
Prefs::Prefs(QString version, QString os)
    : m_store(Json::object()), m_version(std::move(version)), m_os(os.isEmpty() ? currentOsName() : std::move(os))
{
    m_store["version"] = m_version.toStdString();
}

// Each table is a function-local static, built on first use and kept for the rest of the process,
// so every instance shares it. The Windows table is built only once a Windows name is asked for,
// and any other name that is not macOS gets the Linux table.
const Json &Prefs::defaults(const QString &os)
{
    static const Json other = buildDefaults(QStringLiteral("Linux"));
    static const Json mac = buildDefaults(QStringLiteral("Darwin"));
    if (isMacName(os))
        return mac;
    if (isWindowsName(os)) {
        static const Json win = buildDefaults(QStringLiteral("Windows"));
        return win;
    }
    return other;
}

Json Prefs::defaultFor(const QString &k, const QString &os)
{
    const Json &d = defaults(os);
    auto it = d.find(key(k));
    return it == d.end() ? Json() : *it;
}

QString Prefs::settingsFolder() const
{
    return userDataFolder(QStringLiteral("Kestrana"), QStringLiteral("OSW"), m_os);
}

QString Prefs::filePath() const { return settingsFolder() + QStringLiteral("/preferences.json"); }

// A folder that cannot be made is only logged; the save inside refreshprefs then throws IoError.
// The file is parsed without exceptions, so bad JSON shows up as a discarded value.
void Prefs::loadprefs()
{
    const QString folder = settingsFolder();
    if (!QDir().mkpath(folder))
        qCDebug(lcCore) << "cannot make the settings folder" << folder;

    bool ok = false;
    QFile f(filePath());
    if (f.open(QIODevice::ReadOnly)) {
        const QByteArray text = f.readAll();
        Json parsed = Json::parse(text.constBegin(), text.constEnd(), nullptr, false);
        if (!parsed.is_discarded() && parsed.is_object()) {
            m_store = std::move(parsed);
            ok = true;
            countSamplesFromZero(m_store);
        }
    }
    if (!ok) {
        m_store = Json::object();
        m_store["version"] = m_version.toStdString();
        refreshprefs();
    } else {
        auto v = m_store.find("version");
        // A file of another version is not discarded but refreshed: every key that has a default
        // is overwritten, while keys without one stay.
        if (v == m_store.end() || !v->is_string() || v->get<std::string>() != kProgramVersion)
            refreshprefs();
    }
    // This is set after any refresh, so it reaches the file only on the next save.
    m_store["prefpath"] = folder.toStdString();
}

// Example: {"samples": 5} becomes {"samples": 4, "samplesorigin": 0}. A 0 or non-integer value is
// left as it is but still marked, and a store with no "samples" is not marked.
void Prefs::countSamplesFromZero(Json &store)
{
    // Files written before "samplesorigin" existed count "samples" from 1
    // (00:00:00:00 was sample 1); the same position counted from 0 is one less.
    auto s = store.find("samples");
    if (store.contains("samplesorigin") || s == store.end())
        return;
    if (s->is_number_integer() && s->get<int64_t>() >= 1)
        *s = s->get<int64_t>() - 1;
    store["samplesorigin"] = 0;
}

// The tool paths are kept only when FFmpeg and FFprobe both exist and an exiftool entry is
// present, whatever it holds; otherwise all three take the defaults. Each contains check comes
// first, so operator[] never inserts.
void Prefs::refreshprefs()
{
    const Json &d = defaults(m_os);
    const bool keepTools = m_store.contains("FFmpeg") && m_store.contains("FFprobe") &&
                           programExists(m_store["FFmpeg"]) && programExists(m_store["FFprobe"]) &&
                           m_store.contains("exiftool");
    for (auto it = d.begin(); it != d.end(); ++it) {
        if (keepTools && (it.key() == "FFmpeg" || it.key() == "FFprobe" || it.key() == "exiftool"))
            continue;
        m_store[it.key()] = it.value();
    }
    saveprefs();
}

std::string Prefs::dumpFile(const Json &j)
{
    // Uses four-space indentation, writes non-ASCII as escapes, and replaces invalid UTF-8 instead
    // of throwing on it.
    return j.dump(4, ' ', true, Json::error_handler_t::replace);
}

void Prefs::saveprefs() const
{
    // Written to a temporary file and renamed, so a failed save never leaves a
    // half-written settings file behind.
    QSaveFile f(filePath());
    if (!f.open(QIODevice::WriteOnly))
        throw IoError(filePath(), Reason::translate("k64::Prefs", "cannot write the preferences: ") + f.errorString());
    const std::string text = dumpFile(m_store);
    f.write(text.data(), qint64(text.size()));
    if (!f.commit())
        throw IoError(filePath(), Reason::translate("k64::Prefs", "cannot write the preferences: ") + f.errorString());
}

bool Prefs::contains(const QString &k) const { return m_store.contains(key(k)); }

Json Prefs::value(const QString &k) const
{
    auto it = m_store.find(key(k));
    // A key with neither a stored value nor a default yields a null Json.
    return it == m_store.end() ? defaultFor(k, m_os) : *it;
}

void Prefs::set(const QString &k, const Json &v)
{
    m_store[key(k)] = v;
    // A position stored now counts from 0, and the file says so.
    if (key(k) == "samples" && !m_store.contains("samplesorigin"))
        m_store["samplesorigin"] = 0;
}

QString Prefs::str(const QString &k) const
{
    Json v = value(k);
    // A stored value of the wrong kind falls back to the default. When that is not a string
    // either, or there is none, the result is an empty QString.
    if (!v.is_string())
        v = defaultFor(k, m_os);
    return v.is_string() ? QString::fromStdString(v.get<std::string>()) : QString();
}

bool Prefs::flag(const QString &k) const
{
    Json v = value(k);
    if (!v.is_boolean())
        v = defaultFor(k, m_os);
    return v.is_boolean() && v.get<bool>();
}

double Prefs::number(const QString &k) const
{
    Json v = value(k);
    if (!v.is_number())
        v = defaultFor(k, m_os);
    return v.is_number() ? v.get<double>() : 0.0;
}

int64_t Prefs::integer(const QString &k) const
{
    Json v = value(k);
    // A float with a whole value is accepted, so 20.0 reads as 20, while 12.5 falls through to the
    // default. A default that is not an integer reads as 0.
    if (v.is_number_float()) {
        const double d = v.get<double>();
        if (d == double(int64_t(d)))
            return int64_t(d);
    }
    if (!v.is_number_integer())
        v = defaultFor(k, m_os);
    return v.is_number_integer() ? v.get<int64_t>() : 0;
}

QVector<int64_t> Prefs::intList(const QString &k) const
{
    QVector<int64_t> out;
    const Json v = value(k);
    if (!v.is_array())
        return out;
    // Floats are truncated toward zero, so 3.7 gives 3. One element of any other kind empties the
    // whole result, with no default consulted beyond what value gives.
    for (const Json &e : v) {
        if (e.is_number_integer())
            out.push_back(e.get<int64_t>());
        else if (e.is_number_float())
            out.push_back(int64_t(e.get<double>()));
        else
            return {};
    }
    return out;
}

QVector<bool> Prefs::patchlist() const
{
    const Json v = value(QStringLiteral("patchlist"));
    QVector<bool> out;
    if (v.is_array() && v.size() == 17) {
        for (const Json &e : v) {
            // The first non-boolean stops the copy and leaves fewer than 17 entries, which the
            // check below turns into all true.
            if (!e.is_boolean())
                break;
            out.push_back(e.get<bool>());
        }
    }
    if (out.size() != 17)
        out = QVector<bool>(17, true);
    return out;
}

QVector<QPair<QString, bool>> Prefs::outfolderlist() const
{
    QVector<QPair<QString, bool>> out;
    const Json v = value(QStringLiteral("outfolderlist"));
    if (!v.is_array())
        return out;
    for (const Json &e : v) {
        // Only entries shaped [string, bool] are taken; the others are dropped and the rest kept
        // in order.
        if (e.is_array() && e.size() == 2 && e[0].is_string() && e[1].is_boolean())
            out.push_back({QString::fromStdString(e[0].get<std::string>()), e[1].get<bool>()});
    }
    return out;
}

} // namespace k64
