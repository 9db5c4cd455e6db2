/*
 * Records what each change, rename or move did to a file, as JSON lines appended to one record
 * file per job, so the change can be reverted and found again later. bytesEntryFor keeps, for each
 * region a WriteList will touch, the old bytes and either the new bytes or a digest of them, and
 * undoStateOf compares a file against both. UndoRecorder writes and syncs a line before each
 * change, then keeps it on changeFinished(true) or truncates it away with takeBack. UndoStore
 * lists the record files and keeps a cached index of lookup keys per file to find the newest job
 * naming a file, folder or old name. Revert marks go in their own files and make a file count as
 * not changed.
 */
#include "undo.h"

#include "common/error.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <nlohmann/json.hpp>
#include <xxhash.h>

#include <algorithm>
#include <optional>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace k64 {

using UJson = nlohmann::json;

// An empty path or a failed stat gives a default identity, which callers test with valid().
FileIdentity FileIdentity::of(const QString &path)
{
    struct stat st {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return {uint64_t(st.st_dev), uint64_t(st.st_ino)};
}

namespace {

QString absolute(const QString &path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()); }
QString folderOf(const QString &path) { return QDir::cleanPath(QFileInfo(path).absolutePath()); }
// This reads errno, so it must run before any other call that could change errno; this is why the
// writer captures it first.
QString errnoText() { return QString::fromLocal8Bit(std::strerror(errno)); }

} // namespace

// ---------------------------------------------------------------- regions

namespace {

// What a change writes beyond this is kept as a digest: a movie's new header
// may be megabytes, and a revert only needs to know that it is still there.
constexpr int kLongRegion = 64 * 1024;

// Both overloads use XXH64 with seed 0, so bytes held in memory and the same bytes streamed from a
// file give the same digest.
uint64_t digestOf(const QByteArray &b) { return XXH64(b.constData(), size_t(b.size()), 0); }

// The same digest of a file's bytes, read in pieces.
uint64_t digestOf(ByteSource &file, int64_t pos, int64_t length)
{
    XXH64_state_t *state = XXH64_createState();
    XXH64_reset(state, 0);
    // The file is read in 1 MiB pieces; for example, a length of 2.5 MiB is read as 1, 1 and 0.5
    // MiB.
    for (int64_t at = pos; at < pos + length; at += (1 << 20)) {
        const QByteArray piece = file.read(at, std::min<int64_t>(1 << 20, pos + length - at));
        XXH64_update(state, piece.constData(), size_t(piece.size()));
    }
    const uint64_t d = XXH64_digest(state);
    XXH64_freeState(state);
    return d;
}

} // namespace

// Only reads the file: the after bytes come from overlaying the planned operations on a buffer,
// not from running them.
UndoEntry bytesEntryFor(const WriteList &change, ByteSource &before)
{
    UndoEntry e;
    e.kind = UndoEntry::Kind::Bytes;
    e.sizeBefore = before.size();
    e.sizeAfter = change.plannedSize();
    // The shortest and the longest the file gets while the steps run: every
    // byte from the shortest length on may differ afterwards.
    int64_t cur = e.sizeBefore, shortest = e.sizeBefore, longest = e.sizeBefore;
    ByteSpans spans;
    for (const WriteList::Op &op : change.ops()) {
        // A sync operation changes no bytes.
        if (op.isSync)
            continue;
        if (op.isResize) {
            // For example, with old size 1000, a resize to 400 and then 100 bytes written at 600
            // give a shortest length of 400 and a longest of 1000. The span 400–1000 is kept,
            // covering the bytes cut and refilled.
            cur = op.pos;
            shortest = std::min(shortest, cur);
        } else {
            spans.add(op.pos, op.pos + op.data.size());
            cur = std::max(cur, op.pos + int64_t(op.data.size()));
        }
        longest = std::max(longest, cur);
    }
    spans.add(shortest, longest);

    for (const auto &[a, b] : spans.merged()) {
        UndoRegion r;
        r.pos = a;
        if (a < e.sizeBefore)
            r.before = before.read(a, std::min(b, e.sizeBefore) - a);
        // The buffer starts as the old bytes, zero-filled past the old end; overlaying the
        // operations turns it into the new content of [a, b).
        QByteArray buf(int(b - a), '\0');
        std::copy(r.before.cbegin(), r.before.cend(), buf.begin());
        change.overlay(a, buf);
        // The after bytes are trimmed to the new size; for example, sizeAfter 700 with region
        // [400, 1000) keeps 300 bytes, and a region wholly past the new end keeps none.
        r.after = buf.left(int(std::clamp<int64_t>(e.sizeAfter - a, 0, b - a)));
        // Beyond 64 KiB only a length and digest are kept: a revert restores the before bytes and
        // only needs to check that the after bytes are still there.
        if (r.after.size() > kLongRegion) {
            r.afterLength = r.after.size();
            r.afterDigest = digestOf(r.after);
            r.after.clear();
        }
        e.regions.push_back(std::move(r));
    }
    return e;
}

UndoState undoStateOf(const UndoEntry &e, ByteSource &file, QString *why)
{
    const int64_t size = file.size();
    // The size must match exactly; then each region is compared byte for byte, or by digest when a
    // non-negative afterLength marks it as digested.
    auto holds = [&](int64_t wantSize, bool after) {
        if (size != wantSize)
            return false;
        for (const UndoRegion &r : e.regions) {
            if (after && r.afterLength >= 0) {
                if (r.afterLength > 0 && digestOf(file, r.pos, r.afterLength) != r.afterDigest)
                    return false;
                continue;
            }
            const QByteArray &want = after ? r.after : r.before;
            // An empty side checks nothing; such a region lay past that side's end, which the size
            // test already covers.
            if (!want.isEmpty() && file.read(r.pos, want.size()) != want)
                return false;
        }
        return true;
    };
    // A change that wrote what was there already leaves nothing to revert.
    if (holds(e.sizeBefore, false))
        return UndoState::AsBefore;
    // The before state is tested first, so a change that left the bytes as they were reads as
    // AsBefore.
    if (holds(e.sizeAfter, true))
        return UndoState::AsAfter;
    if (why) {
        // For example, a file of 1200 bytes against sizeAfter 1000 gives "200 bytes were added
        // since".
        if (size > e.sizeAfter)
            *why = QCoreApplication::translate("k64::Undo", "%1 bytes were added since (another program wrote to it)").arg(size - e.sizeAfter);
        else if (size < e.sizeAfter)
            *why = QCoreApplication::translate("k64::Undo", "it is %1 bytes shorter than the change left it (cut or rewritten since)").arg(e.sizeAfter - size);
        else
            *why = QCoreApplication::translate("k64::Undo", "changed since by something else");
    }
    return UndoState::Other;
}

// ---------------------------------------------------------------- record lines

namespace {

std::string utf8(const QString &s) { return s.toUtf8().toStdString(); }
std::string b64(const QByteArray &b) { return b.toBase64().toStdString(); }

// When the key is missing or is not a string, out is left untouched and false is returned.
bool getString(const UJson &o, const char *key, QString &out)
{
    auto it = o.find(key);
    if (it == o.end() || !it->is_string())
        return false;
    out = QString::fromStdString(it->get<std::string>());
    return true;
}

// Both signed and unsigned JSON integers are accepted if they fit int64; negatives are refused,
// although out has already been written by then.
bool getInt(const UJson &o, const char *key, int64_t &out)
{
    auto it = o.find(key);
    if (it == o.end() || !it->is_number_integer())
        return false;
    if (it->is_number_unsigned()) {
        const uint64_t v = it->get<uint64_t>();
        if (v > uint64_t(INT64_MAX))
            return false;
        out = int64_t(v);
    } else {
        out = it->get<int64_t>();
    }
    return out >= 0;
}

// nlohmann parses non-negative integers as unsigned, so a negative or fractional device or inode
// fails here.
bool getU64(const UJson &o, const char *key, uint64_t &out)
{
    auto it = o.find(key);
    if (it == o.end() || !it->is_number_unsigned())
        return false;
    out = it->get<uint64_t>();
    return true;
}

// Decoding is strict: any character that is not base64 makes the field invalid.
bool getBytes(const UJson &o, const char *key, QByteArray &out)
{
    auto it = o.find(key);
    if (it == o.end() || !it->is_string())
        return false;
    const auto r = QByteArray::fromBase64Encoding(QByteArray::fromStdString(it->get<std::string>()),
                                                  QByteArray::AbortOnBase64DecodingErrors);
    if (!r)
        return false;
    out = *r;
    return true;
}

} // namespace

// The header carries a marker key with format number 1, the job title and the UTC start with
// milliseconds. It ends in a newline so it is a complete line by itself.
QByteArray encodeUndoHeader(const QString &title, const QDateTime &started)
{
    UJson j = UJson::object();
    j["kestrana64undo"] = 1;
    j["job"] = utf8(title);
    j["started"] = utf8(started.toUTC().toString(Qt::ISODateWithMs));
    return QByteArray::fromStdString(j.dump()) + '\n';
}

// Each call gives one line holding every entry of one append, so when decoded these entries share
// a line number, which latestGroupIn groups on.
QByteArray encodeUndoLine(const std::vector<UndoEntry> &entries)
{
    UJson list = UJson::array();
    for (const UndoEntry &e : entries) {
        UJson j = UJson::object();
        // Any kind other than Bytes, Move or Reverted is written as "rename".
        j["kind"] = e.kind == UndoEntry::Kind::Bytes      ? "bytes"
                    : e.kind == UndoEntry::Kind::Move     ? "move"
                    : e.kind == UndoEntry::Kind::Reverted ? "reverted"
                                                          : "rename";
        j["dev"] = e.id.device;
        j["ino"] = e.id.inode;
        j["path"] = utf8(e.path);
        if (e.kind == UndoEntry::Kind::Rename || e.kind == UndoEntry::Kind::Move) {
            j["from"] = utf8(e.from);
        } else if (e.kind == UndoEntry::Kind::Reverted) {
            if (!e.from.isEmpty())
                j["from"] = utf8(e.from);
        } else if (e.kind == UndoEntry::Kind::Bytes) {
            j["sizeBefore"] = e.sizeBefore;
            j["sizeAfter"] = e.sizeAfter;
            UJson regions = UJson::array();
            for (const UndoRegion &r : e.regions) {
                // The before bytes are written even when empty; the after side is either base64
                // bytes or a length and digest.
                UJson o = {{"pos", r.pos}, {"before", b64(r.before)}};
                if (r.afterLength >= 0) {
                    o["afterLength"] = r.afterLength;
                    o["afterDigest"] = r.afterDigest;
                } else {
                    o["after"] = b64(r.after);
                }
                regions.push_back(o);
            }
            j["regions"] = regions;
        }
        list.push_back(j);
    }
    UJson line = UJson::object();
    line["entries"] = list;
    return QByteArray::fromStdString(line.dump()) + '\n';
}

// All or nothing: entries are gathered locally, and a line with any malformed entry adds nothing
// to out.
bool decodeUndoLine(const QByteArray &line, std::vector<UndoEntry> &out, int lineNo)
{
    // Exceptions are off, so a half line left by a failed write becomes a discarded value instead
    // of throwing.
    const UJson j = UJson::parse(line.constData(), line.constData() + line.size(), nullptr, false);
    if (j.is_discarded() || !j.is_object())
        return false;
    auto list = j.find("entries");
    if (list == j.end() || !list->is_array())
        return false;
    std::vector<UndoEntry> entries;
    for (const UJson &o : *list) {
        if (!o.is_object())
            return false;
        UndoEntry e;
        QString kind;
        if (!getString(o, "kind", kind) || !getU64(o, "dev", e.id.device) || !getU64(o, "ino", e.id.inode) ||
            !getString(o, "path", e.path) || !e.id.valid() || e.path.isEmpty())
            return false;
        e.line = lineNo;
        if (kind == QLatin1String("reverted")) {
            e.kind = UndoEntry::Kind::Reverted;
            // For a revert mark, "from" is optional and holds the folder of a whole-folder revert.
            if (o.contains("from") && !getString(o, "from", e.from))
                return false;
        } else if (kind == QLatin1String("rename") || kind == QLatin1String("move")) {
            e.kind = kind == QLatin1String("move") ? UndoEntry::Kind::Move : UndoEntry::Kind::Rename;
            if (!getString(o, "from", e.from) || e.from.isEmpty())
                return false;
        } else if (kind == QLatin1String("bytes")) {
            e.kind = UndoEntry::Kind::Bytes;
            if (!getInt(o, "sizeBefore", e.sizeBefore) || !getInt(o, "sizeAfter", e.sizeAfter))
                return false;
            auto regions = o.find("regions");
            if (regions == o.end() || !regions->is_array())
                return false;
            for (const UJson &r : *regions) {
                if (!r.is_object())
                    return false;
                UndoRegion region;
                if (!getInt(r, "pos", region.pos) || !getBytes(r, "before", region.before))
                    return false;
                if (r.contains("afterLength")) {
                    if (!getInt(r, "afterLength", region.afterLength) || !getU64(r, "afterDigest", region.afterDigest))
                        return false;
                } else if (!getBytes(r, "after", region.after)) {
                    return false;
                }
                // A region must lie within the lengths it describes.
                if (region.pos > e.sizeBefore - region.before.size() && !region.before.isEmpty())
                    return false;
                if (region.pos > e.sizeAfter - region.afterSize() && region.afterSize() > 0)
                    return false;
                e.regions.push_back(std::move(region));
            }
        } else {
            return false;
        }
        entries.push_back(std::move(e));
    }
    out.insert(out.end(), std::make_move_iterator(entries.begin()), std::make_move_iterator(entries.end()));
    return true;
}

// Lines are numbered from 1, counting the header, and a line that fails to decode is skipped,
// losing only its own entries. Bytes after the last newline are ignored, so an interrupted append
// leaves no partial entry.
UndoJob parseUndoJob(const QByteArray &contents, const QString &file)
{
    UndoJob job;
    job.file = file;
    int start = 0;
    bool first = true;
    int lineNo = 0;
    while (start < contents.size()) {
        const int nl = contents.indexOf('\n', start);
        if (nl < 0)
            break; // a line never finished
        const QByteArray line = contents.mid(start, nl - start);
        start = nl + 1;
        ++lineNo;
        // Only the first line may be the header; a first line without the marker is decoded as
        // entries.
        if (first) {
            first = false;
            const UJson h = UJson::parse(line.constData(), line.constData() + line.size(), nullptr, false);
            if (h.is_object() && h.contains("kestrana64undo")) {
                getString(h, "job", job.title);
                QString when;
                if (getString(h, "started", when))
                    job.started = QDateTime::fromString(when, Qt::ISODateWithMs);
                continue;
            }
        }
        decodeUndoLine(line, job.entries, lineNo);
    }
    return job;
}

// ---------------------------------------------------------------- store

namespace {

// The pattern "*.k64undo" also matches the revert suffix, so jobFiles lists both kinds; prune and
// the index tell them apart by kMarksSuffix.
const QString kSuffix = QStringLiteral(".k64undo");
// The record of a revert, which holds only its marks.
const QString kMarksSuffix = QStringLiteral("-revert.k64undo");
const QString kIndexName = QStringLiteral("index.k64undoindex");

QFileInfoList jobFileInfos(const QString &folder)
{
    // Sorting by name gives oldest first, because newJobFile starts each name with a UTC stamp.
    return QDir(folder).entryInfoList({QStringLiteral("*") + kSuffix}, QDir::Files, QDir::Name);
}

QStringList jobFiles(const QString &folder)
{
    QStringList out;
    for (const QFileInfo &fi : jobFileInfos(folder))
        out << fi.absoluteFilePath();
    return out;
}

// An unreadable file gives an empty array and so parses to a job with no entries.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// There are four key forms: i: is device and inode, q: is inode and absolute path (the same file
// after a remount with a new device number), f: is a folder, and o: is a name the file had before.
QString idKey(const FileIdentity &id) { return QStringLiteral("i:%1:%2").arg(id.device).arg(id.inode); }
// The same inode under the same name on another device number: a card mounted again.
QString nameKey(const FileIdentity &id, const QString &path)
{
    return QStringLiteral("q:%1:").arg(id.inode) + absolute(path);
}
QString folderKey(const QString &folder) { return QStringLiteral("f:") + QDir::cleanPath(folder); }
QString oldNameKey(const QString &path) { return QStringLiteral("o:") + absolute(path); }

// A match is either the exact identity, or the same inode at the same absolute path.
bool sameFile(const UndoEntry &e, const FileIdentity &id, const QString &path)
{
    if (e.id == id)
        return true;
    return !path.isEmpty() && e.id.inode == id.inode && absolute(e.path) == absolute(path);
}

// Revert marks go into the reverted set and every other entry into keys. Byte changes add their
// folder, folder reverts add the folder, and renames and moves add the old name; renames add no
// folder key.
UndoStore::IndexedJob indexOf(const UndoJob &job, const QFileInfo &fi)
{
    UndoStore::IndexedJob x;
    x.name = fi.fileName();
    x.size = fi.size();
    x.mtime = fi.lastModified().toMSecsSinceEpoch();
    for (const UndoEntry &e : job.entries) {
        QSet<QString> &into = e.kind == UndoEntry::Kind::Reverted ? x.reverted : x.keys;
        into.insert(idKey(e.id));
        into.insert(nameKey(e.id, e.path));
        if (e.kind == UndoEntry::Kind::Bytes)
            into.insert(folderKey(folderOf(e.path)));
        if (e.kind == UndoEntry::Kind::Reverted && !e.from.isEmpty())
            into.insert(folderKey(e.from));
        if (e.kind == UndoEntry::Kind::Rename || e.kind == UndoEntry::Kind::Move)
            into.insert(oldNameKey(e.from));
    }
    return x;
}

UJson strings(const QSet<QString> &set)
{
    UJson a = UJson::array();
    for (const QString &s : set)
        a.push_back(utf8(s));
    return a;
}

QSet<QString> stringSet(const UJson &a)
{
    QSet<QString> out;
    if (a.is_array())
        for (const UJson &s : a)
            if (s.is_string())
                out.insert(QString::fromStdString(s.get<std::string>()));
    return out;
}

// The index as saved; anything malformed reads as no index (it is made again).
std::vector<UndoStore::IndexedJob> loadIndex(const QString &folder)
{
    std::vector<UndoStore::IndexedJob> out;
    const QByteArray b = readFile(QDir(folder).filePath(kIndexName));
    const UJson j = UJson::parse(b.constData(), b.constData() + b.size(), nullptr, false);
    if (j.is_discarded() || !j.is_array())
        return out;
    for (const UJson &o : j) {
        UndoStore::IndexedJob x;
        // One bad entry discards the whole index, which is then rebuilt from the record files.
        if (!o.is_object() || !getString(o, "name", x.name) || !getInt(o, "size", x.size) || !getInt(o, "mtime", x.mtime))
            return {};
        x.keys = stringSet(o.value("keys", UJson()));
        x.reverted = stringSet(o.value("reverted", UJson()));
        out.push_back(std::move(x));
    }
    return out;
}

void saveIndex(const QString &folder, const std::vector<UndoStore::IndexedJob> &index)
{
    UJson a = UJson::array();
    for (const UndoStore::IndexedJob &x : index)
        a.push_back({{"name", utf8(x.name)}, {"size", x.size}, {"mtime", x.mtime}, {"keys", strings(x.keys)},
                     {"reverted", strings(x.reverted)}});
    // A cache: when it cannot be saved, the next look reads the records again.
    QSaveFile out(QDir(folder).filePath(kIndexName));
    if (out.open(QIODevice::WriteOnly)) {
        out.write(QByteArray::fromStdString(a.dump()));
        out.commit();
    }
}

} // namespace

UndoStore::UndoStore(QString folder) : m_folder(std::move(folder)) {}

// The undo folder is the "undo" subfolder of the given settings folder.
QString UndoStore::folderIn(const QString &settingsFolder) { return settingsFolder + QStringLiteral("/undo"); }

std::vector<UndoJob> UndoStore::jobs() const
{
    std::vector<UndoJob> out;
    for (const QString &f : jobFiles(m_folder))
        out.push_back(parseUndoJob(readFile(f), f));
    return out;
}

// The name is the UTC stamp to the millisecond plus the process id, with -1, -2 and so on added
// while the name is taken. The file itself is not created here.
QString UndoStore::newJobFile(bool marks) const
{
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    const QString base = QDir(m_folder).filePath(stamp + QStringLiteral("-") + QString::number(QCoreApplication::applicationPid()));
    const QString suffix = marks ? kMarksSuffix : kSuffix;
    QString name = base + suffix;
    for (int i = 1; QFileInfo::exists(name); ++i)
        name = base + QStringLiteral("-") + QString::number(i) + suffix;
    return name;
}

// At least one change file is always kept. For example, with five change files and keep 3, the two
// oldest go; oldestKept is then the third, and mark files whose names sort before it are removed.
void UndoStore::prune(int keep)
{
    // By the names alone: they sort as the jobs began. A revert's marks do
    // not count as a job; they go once every change they can refer to has.
    const QStringList files = jobFiles(m_folder);
    QStringList changes;
    for (const QString &f : files)
        if (!f.endsWith(kMarksSuffix))
            changes << f;
    const int drop = std::max<int>(0, int(changes.size()) - std::max(keep, 1));
    const QString oldestKept = drop < changes.size() ? QFileInfo(changes[drop]).fileName() : QString();
    for (const QString &f : files) {
        const bool isChange = !f.endsWith(kMarksSuffix);
        if (isChange ? changes.indexOf(f) < drop : (oldestKept.isEmpty() || QFileInfo(f).fileName() < oldestKept))
            QFile::remove(f);
    }
    // Clearing the signature makes the next refreshIndex look at the folder again.
    m_signature.clear();
}

void UndoStore::refreshIndex() const
{
    const QFileInfoList infos = jobFileInfos(m_folder);
    QString sig;
    for (const QFileInfo &fi : infos)
        sig += fi.fileName() + QLatin1Char(' ') + QString::number(fi.size()) + QLatin1Char(' ') +
               QString::number(fi.lastModified().toMSecsSinceEpoch()) + QLatin1Char('\n');
    // An empty signature, from an empty or missing folder, is rebuilt each time.
    if (sig == m_signature && !sig.isEmpty())
        return;
    m_signature = sig;
    // The saved index is read only while none is held in memory; after that, the in-memory copy is
    // compared and refreshed.
    if (m_index.empty())
        m_index = loadIndex(m_folder);
    QHash<QString, const IndexedJob *> known;
    for (const IndexedJob &x : m_index)
        known.insert(x.name, &x);
    // Only a record file that is new or grew since is read.
    bool stale = m_index.size() != size_t(infos.size());
    std::vector<IndexedJob> fresh;
    fresh.reserve(size_t(infos.size()));
    for (const QFileInfo &fi : infos) {
        const IndexedJob *x = known.value(fi.fileName());
        if (x && x->size == fi.size() && x->mtime == fi.lastModified().toMSecsSinceEpoch()) {
            fresh.push_back(*x);
            continue;
        }
        stale = true;
        fresh.push_back(indexOf(parseUndoJob(readFile(fi.absoluteFilePath()), fi.absoluteFilePath()), fi));
    }
    m_index = std::move(fresh);
    if (stale && QFileInfo(m_folder).isDir())
        saveIndex(m_folder, m_index);
}

// Results are newest first, since the index follows name order and is walked backwards. A job
// matches through its change keys or its revert marks, and each match is parsed again from its
// file.
std::vector<UndoJob> UndoStore::jobsWith(const QStringList &keys) const
{
    refreshIndex();
    std::vector<UndoJob> out;
    for (auto x = m_index.rbegin(); x != m_index.rend(); ++x) {
        const bool hit = std::any_of(keys.begin(), keys.end(),
                                     [&](const QString &k) { return x->keys.contains(k) || x->reverted.contains(k); });
        if (hit) {
            const QString f = QDir(m_folder).filePath(x->name);
            out.push_back(parseUndoJob(readFile(f), f));
        }
    }
    return out;
}

namespace {

// Whether the newest record file naming any of `keys` holds a change of it
// rather than a revert's mark.
bool newestIsChange(const std::vector<UndoStore::IndexedJob> &index, const QStringList &keys)
{
    // A file holding both a mark and a change for the keys counts as a revert, since the mark is
    // tested first.
    for (auto x = index.rbegin(); x != index.rend(); ++x) {
        bool change = false, mark = false;
        for (const QString &k : keys) {
            change = change || x->keys.contains(k);
            mark = mark || x->reverted.contains(k);
        }
        if (mark)
            return false;
        if (change)
            return true;
    }
    return false;
}

} // namespace

// A path that cannot be stat'ed has no entries.
bool UndoStore::hasEntriesFor(const QString &path) const
{
    const FileIdentity id = FileIdentity::of(path);
    if (!id.valid())
        return false;
    refreshIndex();
    return newestIsChange(m_index, {idKey(id), nameKey(id, path)});
}

bool UndoStore::hasEntriesInFolder(const QString &folder) const
{
    refreshIndex();
    return newestIsChange(m_index, {folderKey(QFileInfo(folder).absoluteFilePath())});
}

// The result holds the entries of the newest job that names this file, revert marks included. An
// empty path searches by identity alone.
std::vector<UndoEntry> UndoStore::latestEntriesOf(const FileIdentity &id, const QString &path, QString *jobTitle) const
{
    QStringList keys{idKey(id)};
    if (!path.isEmpty())
        keys << nameKey(id, path);
    for (const UndoJob &j : jobsWith(keys)) {
        std::vector<UndoEntry> out;
        for (const UndoEntry &e : j.entries)
            if (sameFile(e, id, path))
                out.push_back(e);
        if (!out.empty()) {
            if (jobTitle)
                *jobTitle = j.title;
            return out;
        }
    }
    return {};
}

// Within the newest job naming the folder, the last line touching the group is chosen, which is
// that job's latest append for the folder; a job with no such line passes to the next older one.
std::vector<UndoEntry> UndoStore::latestGroupIn(const QString &folder) const
{
    const QString dir = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    for (const UndoJob &j : jobsWith({folderKey(dir)})) {
        // A change of the folder's files, or the revert of the whole folder;
        // the mark of one file reverted on its own does not stand for the others.
        auto inGroup = [&dir](const UndoEntry &e) {
            return (e.kind == UndoEntry::Kind::Bytes && folderOf(e.path) == dir) ||
                   (e.kind == UndoEntry::Kind::Reverted && QDir::cleanPath(e.from) == dir);
        };
        int line = -1;
        for (const UndoEntry &e : j.entries)
            if (inGroup(e))
                line = std::max(line, e.line);
        if (line < 0)
            continue;
        std::vector<UndoEntry> out;
        for (const UndoEntry &e : j.entries)
            if (e.line == line && inGroup(e))
                out.push_back(e);
        return out;
    }
    return {};
}

// Finds where a file renamed or moved away from oldPath now stands, following later renames of the
// same identity, and returns the path only if the file there still has that identity.
QString UndoStore::renamedFrom(const QString &oldPath) const
{
    const QString want = absolute(oldPath);
    for (const UndoJob &j : jobsWith({oldNameKey(want)})) {
        for (auto e = j.entries.rbegin(); e != j.entries.rend(); ++e) {
            if ((e->kind != UndoEntry::Kind::Rename && e->kind != UndoEntry::Kind::Move) || absolute(e->from) != want)
                continue;
            // Where the file went last: a watched clip is renamed, then moved.
            QString where = absolute(e->path);
            const std::vector<UndoJob> later = jobsWith({idKey(e->id)});
            // The later jobs are walked oldest to newest so the last assignment is the newest
            // place. Record file names sort in time order, and within the same file only lines at
            // or after this entry count.
            for (auto k = later.rbegin(); k != later.rend(); ++k)
                if (k->file >= j.file)
                    for (const UndoEntry &m : k->entries)
                        if (m.id == e->id && (m.kind == UndoEntry::Kind::Rename || m.kind == UndoEntry::Kind::Move) &&
                            (k->file > j.file || m.line >= e->line))
                            where = absolute(m.path);
            return FileIdentity::of(where) == e->id ? where : QString();
        }
    }
    return {};
}

// ---------------------------------------------------------------- recorder

UndoRecorder::UndoRecorder(UndoStore &store, QString title)
    : m_store(store), m_title(std::move(title)), m_started(QDateTime::currentDateTimeUtc())
{
}

// The record file is removed when no entry was confirmed by changeFinished or markReverted; lines
// still pending go with it.
UndoRecorder::~UndoRecorder()
{
    if (!m_file.isEmpty() && m_entries == 0)
        QFile::remove(m_file);
}

// The folder and file are chosen at the first append. A recorder that records no changes writes
// revert-mark files.
void UndoRecorder::append(const std::vector<UndoEntry> &entries)
{
    if (m_file.isEmpty()) {
        if (!QDir().mkpath(m_store.folder()))
            throw IoError(m_store.folder(), Reason::translate("k64::Undo", "cannot create the folder of undo records"));
        m_file = m_store.newJobFile(!m_recordChanges);
    }
    const QByteArray enc = QFile::encodeName(m_file);
    const int fd = ::open(enc.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0)
        throw IoError(m_file, Reason::translate("k64::Undo", "cannot open the undo record: ") + errnoText());
    struct stat st {};
    ::fstat(fd, &st);
    // The size before writing decides whether the header is needed and is the point a failed write
    // is truncated back to.
    const int64_t from = int64_t(st.st_size);
    QByteArray data = from == 0 ? encodeUndoHeader(m_title, m_started) : QByteArray();
    data += encodeUndoLine(entries);
    int64_t done = 0;
    // Partial writes and EINTR are retried; any other failure truncates back, so no half line is
    // kept.
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.constData() + done, size_t(data.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            const QString why = errnoText();
            if (::ftruncate(fd, off_t(from)) != 0) {
                // The half line is ignored when the record is read.
            }
            ::close(fd);
            throw IoError(m_file, Reason::translate("k64::Undo", "cannot write the undo record: ") + why);
        }
        done += n;
    }
    // The line is synced so it is on disk before the change it describes begins.
    if (::fsync(fd) != 0) {
        const QString why = errnoText();
        (void)::ftruncate(fd, off_t(from));
        ::close(fd);
        throw IoError(m_file, Reason::translate("k64::Undo", "cannot sync the undo record: ") + why);
    }
    ::close(fd);
    // The first append created the file; syncing the folder makes its directory entry durable too.
    if (from == 0) {
        const int dfd = ::open(QFile::encodeName(m_store.folder()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dfd >= 0) {
            ::fsync(dfd);
            ::close(dfd);
        }
    }
    // The line stays pending until changeFinished; takeBack removes exactly this last line.
    m_pending = true;
    m_pendingFrom = from;
    m_pendingEntries = int(entries.size());
}

void UndoRecorder::takeBack()
{
    if (!m_pending)
        return;
    m_pending = false;
    const QByteArray enc = QFile::encodeName(m_file);
    // When the line was the file's first, the whole file, header included, goes; the next append
    // makes it again with a new header.
    if (m_pendingFrom == 0) {
        ::unlink(enc.constData());
        return;
    }
    const int fd = ::open(enc.constData(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return; // the entry stays; reverting it finds the file as before and leaves it
    if (::ftruncate(fd, off_t(m_pendingFrom)) == 0)
        ::fsync(fd);
    ::close(fd);
}

// onChange is called for each path even when changes are not recorded. All entries are built
// before anything is written and go out as one line, so a file that cannot be identified throws
// before any record exists.
void UndoRecorder::aboutToChange(const std::vector<const WriteList *> &changes)
{
    if (onChange)
        for (const WriteList *c : changes)
            onChange(c->path());
    // The pending mark is cleared first, so a failed append leaves no earlier line to be taken
    // back.
    m_pending = false;
    if (!m_recordChanges)
        return;
    std::vector<UndoEntry> entries;
    for (const WriteList *c : changes) {
        FileSource src(c->path());
        UndoEntry e = bytesEntryFor(*c, src);
        e.id = FileIdentity::of(c->path());
        if (!e.id.valid())
            throw IoError(c->path(), Reason::translate("k64::Undo", "cannot identify the file for its undo record"));
        e.path = absolute(c->path());
        entries.push_back(std::move(e));
    }
    if (entries.empty())
        return;
    try {
        append(entries);
    } catch (const IoError &e) {
        // The error names the first file and says nothing was changed, so the caller must not
        // start the change after this throws.
        throw IoError(changes.front()->path(),
                      Reason::translate("k64::Undo", "%1 (%2); nothing was changed").arg(e.why(), Reason(e.file())));
    }
}

void UndoRecorder::changeFinished(bool done)
{
    if (done) {
        if (m_pending)
            m_entries += m_pendingEntries;
        m_pending = false;
        return;
    }
    takeBack();
}

namespace {

// The entry of a new name for the file at `from`; none when nothing is there,
// which the rename or move itself then reports.
std::optional<UndoEntry> nameEntry(UndoEntry::Kind kind, const QString &from, const QString &to)
{
    UndoEntry e;
    e.kind = kind;
    e.id = FileIdentity::of(from);
    if (!e.id.valid())
        return std::nullopt;
    e.from = absolute(from);
    e.path = absolute(to);
    return e;
}

} // namespace

// A source that is not there records nothing and does not throw; a write failure is reported as
// the name having been kept.
void UndoRecorder::aboutToRename(const QString &from, const QString &to)
{
    m_pending = false;
    if (!m_recordChanges)
        return;
    const std::optional<UndoEntry> e = nameEntry(UndoEntry::Kind::Rename, from, to);
    if (!e)
        return;
    try {
        append({*e});
    } catch (const IoError &err) {
        throw IoError(from, Reason::translate("k64::Undo", "%1 (%2); the name was kept").arg(err.why(), Reason(err.file())));
    }
}

// A rename is confirmed or taken back the same way as a byte change.
void UndoRecorder::renameFinished(bool done) { changeFinished(done); }

void UndoRecorder::aboutToMove(const std::vector<std::pair<QString, QString>> &moves)
{
    m_pending = false;
    if (!m_recordChanges)
        return;
    std::vector<UndoEntry> entries;
    for (const auto &[from, to] : moves)
        if (std::optional<UndoEntry> e = nameEntry(UndoEntry::Kind::Move, from, to))
            entries.push_back(std::move(*e));
    // Errors from append here pass to the caller without being wrapped.
    if (!entries.empty())
        append(entries);
}

} // namespace k64

namespace k64 {

// Invalid identities are skipped. With a folder given, each mark carries it so the folder lookups
// see a whole-folder revert.
void UndoRecorder::markReverted(const std::vector<std::pair<FileIdentity, QString>> &files, const QString &folder)
{
    std::vector<UndoEntry> marks;
    for (const auto &[id, path] : files) {
        if (!id.valid())
            continue;
        UndoEntry e;
        e.kind = UndoEntry::Kind::Reverted;
        e.id = id;
        e.path = absolute(path);
        if (!folder.isEmpty())
            e.from = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
        marks.push_back(std::move(e));
    }
    if (marks.empty())
        return;
    // The file is reverted already; without its mark, the next revert finds
    // it as it was before the change and says so all the same.
    append(marks);
    m_pending = false;
    // Marks count as kept at once, with no changeFinished: the revert they describe has already
    // happened.
    m_entries += int(marks.size());
}

} // namespace k64
