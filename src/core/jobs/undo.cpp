#include "undo.h"

#include "common/error.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <optional>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace k64 {

using UJson = nlohmann::json;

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
QString errnoText() { return QString::fromLocal8Bit(std::strerror(errno)); }

} // namespace

// ---------------------------------------------------------------- regions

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
        if (op.isSync)
            continue;
        if (op.isResize) {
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
        QByteArray buf(int(b - a), '\0');
        std::copy(r.before.cbegin(), r.before.cend(), buf.begin());
        change.overlay(a, buf);
        r.after = buf.left(int(std::clamp<int64_t>(e.sizeAfter - a, 0, b - a)));
        e.regions.push_back(std::move(r));
    }
    return e;
}

UndoState undoStateOf(const UndoEntry &e, ByteSource &file)
{
    auto holds = [&](int64_t size, bool after) {
        if (file.size() != size)
            return false;
        for (const UndoRegion &r : e.regions) {
            const QByteArray &want = after ? r.after : r.before;
            if (!want.isEmpty() && file.read(r.pos, want.size()) != want)
                return false;
        }
        return true;
    };
    if (holds(e.sizeAfter, true))
        return UndoState::AsAfter;
    if (holds(e.sizeBefore, false))
        return UndoState::AsBefore;
    return UndoState::Other;
}

// ---------------------------------------------------------------- record lines

namespace {

std::string utf8(const QString &s) { return s.toUtf8().toStdString(); }
std::string b64(const QByteArray &b) { return b.toBase64().toStdString(); }

bool getString(const UJson &o, const char *key, QString &out)
{
    auto it = o.find(key);
    if (it == o.end() || !it->is_string())
        return false;
    out = QString::fromStdString(it->get<std::string>());
    return true;
}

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

bool getU64(const UJson &o, const char *key, uint64_t &out)
{
    auto it = o.find(key);
    if (it == o.end() || !it->is_number_unsigned())
        return false;
    out = it->get<uint64_t>();
    return true;
}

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

QByteArray encodeUndoHeader(const QString &title, const QDateTime &started)
{
    UJson j = UJson::object();
    j["kestrana64undo"] = 1;
    j["job"] = utf8(title);
    j["started"] = utf8(started.toUTC().toString(Qt::ISODateWithMs));
    return QByteArray::fromStdString(j.dump()) + '\n';
}

QByteArray encodeUndoLine(const std::vector<UndoEntry> &entries)
{
    UJson list = UJson::array();
    for (const UndoEntry &e : entries) {
        UJson j = UJson::object();
        j["kind"] = e.kind == UndoEntry::Kind::Bytes ? "bytes" : e.kind == UndoEntry::Kind::Move ? "move" : "rename";
        j["dev"] = e.id.device;
        j["ino"] = e.id.inode;
        j["path"] = utf8(e.path);
        if (e.kind != UndoEntry::Kind::Bytes) {
            j["from"] = utf8(e.from);
        } else {
            j["sizeBefore"] = e.sizeBefore;
            j["sizeAfter"] = e.sizeAfter;
            UJson regions = UJson::array();
            for (const UndoRegion &r : e.regions)
                regions.push_back({{"pos", r.pos}, {"before", b64(r.before)}, {"after", b64(r.after)}});
            j["regions"] = regions;
        }
        list.push_back(j);
    }
    UJson line = UJson::object();
    line["entries"] = list;
    return QByteArray::fromStdString(line.dump()) + '\n';
}

bool decodeUndoLine(const QByteArray &line, std::vector<UndoEntry> &out)
{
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
        if (kind == QLatin1String("rename") || kind == QLatin1String("move")) {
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
                if (!getInt(r, "pos", region.pos) || !getBytes(r, "before", region.before) ||
                    !getBytes(r, "after", region.after))
                    return false;
                // A region must lie within the lengths it describes.
                if (region.pos > e.sizeBefore - region.before.size() && !region.before.isEmpty())
                    return false;
                if (region.pos > e.sizeAfter - region.after.size() && !region.after.isEmpty())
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

UndoJob parseUndoJob(const QByteArray &contents, const QString &file)
{
    UndoJob job;
    job.file = file;
    int start = 0;
    bool first = true;
    while (start < contents.size()) {
        const int nl = contents.indexOf('\n', start);
        if (nl < 0)
            break; // a line never finished
        const QByteArray line = contents.mid(start, nl - start);
        start = nl + 1;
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
        decodeUndoLine(line, job.entries);
    }
    return job;
}

// ---------------------------------------------------------------- store

namespace {

const QString kSuffix = QStringLiteral(".k64undo");

QStringList jobFiles(const QString &folder)
{
    QDir d(folder);
    QStringList names = d.entryList({QStringLiteral("*") + kSuffix}, QDir::Files, QDir::Name);
    QStringList out;
    for (const QString &n : names)
        out << d.filePath(n);
    return out;
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// The path a file has after every entry so far.
void follow(const UndoEntry &e, QHash<FileIdentity, QString> &where)
{
    where[e.id] = absolute(e.path);
}

} // namespace

UndoStore::UndoStore(QString folder) : m_folder(std::move(folder)) {}

QString UndoStore::folderIn(const QString &settingsFolder) { return settingsFolder + QStringLiteral("/undo"); }

std::vector<UndoJob> UndoStore::jobs() const
{
    std::vector<UndoJob> out;
    for (const QString &f : jobFiles(m_folder))
        out.push_back(parseUndoJob(readFile(f), f));
    return out;
}

QString UndoStore::newJobFile() const
{
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    const QString base = QDir(m_folder).filePath(stamp + QStringLiteral("-") + QString::number(QCoreApplication::applicationPid()));
    QString name = base + kSuffix;
    for (int i = 1; QFileInfo::exists(name); ++i)
        name = base + QStringLiteral("-") + QString::number(i) + kSuffix;
    return name;
}

void UndoStore::prune(int keep)
{
    std::vector<UndoJob> all = jobs();
    QHash<FileIdentity, QString> where;
    for (const UndoJob &j : all)
        for (const UndoEntry &e : j.entries)
            follow(e, where);
    QHash<FileIdentity, bool> alive;
    for (auto it = where.cbegin(); it != where.cend(); ++it)
        alive[it.key()] = FileIdentity::of(it.value()) == it.key();

    int left = 0;
    for (UndoJob &j : all) {
        const size_t before = j.entries.size();
        j.entries.erase(std::remove_if(j.entries.begin(), j.entries.end(),
                                       [&](const UndoEntry &e) { return !alive.value(e.id); }),
                        j.entries.end());
        if (j.entries.empty()) {
            QFile::remove(j.file);
            continue;
        }
        ++left;
        if (j.entries.size() == before)
            continue;
        QSaveFile out(j.file);
        if (!out.open(QIODevice::WriteOnly))
            continue;
        QByteArray data = encodeUndoHeader(j.title, j.started);
        for (const UndoEntry &e : j.entries)
            data += encodeUndoLine({e});
        out.write(data);
        out.commit();
    }
    QStringList files = jobFiles(m_folder);
    for (int i = 0; i + std::max(keep, 0) < files.size(); ++i)
        QFile::remove(files[i]);
    m_signature.clear();
}

void UndoStore::refreshIndex() const
{
    QString sig;
    for (const QFileInfo &fi : QDir(m_folder).entryInfoList({QStringLiteral("*") + kSuffix}, QDir::Files, QDir::Name))
        sig += fi.fileName() + QLatin1Char(' ') + QString::number(fi.size()) + QLatin1Char(' ') +
               QString::number(fi.lastModified().toMSecsSinceEpoch()) + QLatin1Char('\n');
    if (sig == m_signature && !sig.isEmpty())
        return;
    m_signature = sig;
    m_ids.clear();
    m_folders.clear();
    for (const UndoJob &j : jobs())
        for (const UndoEntry &e : j.entries) {
            m_ids.insert(e.id);
            m_folders.insert(folderOf(e.path));
        }
}

bool UndoStore::hasEntriesFor(const QString &path) const
{
    refreshIndex();
    const FileIdentity id = FileIdentity::of(path);
    return id.valid() && m_ids.contains(id);
}

bool UndoStore::hasEntriesInFolder(const QString &folder) const
{
    refreshIndex();
    return m_folders.contains(QDir::cleanPath(QFileInfo(folder).absoluteFilePath()));
}

std::vector<UndoEntry> UndoStore::latestEntriesOf(const FileIdentity &id, QString *jobTitle) const
{
    const std::vector<UndoJob> all = jobs();
    for (auto j = all.rbegin(); j != all.rend(); ++j) {
        std::vector<UndoEntry> out;
        for (const UndoEntry &e : j->entries)
            if (e.id == id)
                out.push_back(e);
        if (!out.empty()) {
            if (jobTitle)
                *jobTitle = j->title;
            return out;
        }
    }
    return {};
}

QString UndoStore::renamedFrom(const QString &oldPath) const
{
    const QString want = absolute(oldPath);
    const std::vector<UndoJob> all = jobs();
    // Where each file went last: a watched clip is renamed, then moved.
    QHash<FileIdentity, QString> where;
    for (const UndoJob &j : all)
        for (const UndoEntry &e : j.entries)
            follow(e, where);
    for (auto j = all.rbegin(); j != all.rend(); ++j)
        for (auto e = j->entries.rbegin(); e != j->entries.rend(); ++e)
            if (e->kind != UndoEntry::Kind::Bytes && absolute(e->from) == want &&
                FileIdentity::of(where.value(e->id)) == e->id)
                return where.value(e->id);
    return {};
}

// ---------------------------------------------------------------- recorder

UndoRecorder::UndoRecorder(UndoStore &store, QString title)
    : m_store(store), m_title(std::move(title)), m_started(QDateTime::currentDateTimeUtc())
{
}

UndoRecorder::~UndoRecorder()
{
    if (!m_file.isEmpty() && m_entries == 0)
        QFile::remove(m_file);
}

void UndoRecorder::append(const std::vector<UndoEntry> &entries)
{
    if (m_file.isEmpty()) {
        if (!QDir().mkpath(m_store.folder()))
            throw IoError(m_store.folder(), QStringLiteral("cannot create the folder of undo records"));
        m_file = m_store.newJobFile();
    }
    const QByteArray enc = QFile::encodeName(m_file);
    const int fd = ::open(enc.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0)
        throw IoError(m_file, QStringLiteral("cannot open the undo record: ") + errnoText());
    struct stat st {};
    ::fstat(fd, &st);
    const int64_t from = int64_t(st.st_size);
    QByteArray data = from == 0 ? encodeUndoHeader(m_title, m_started) : QByteArray();
    data += encodeUndoLine(entries);
    int64_t done = 0;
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
            throw IoError(m_file, QStringLiteral("cannot write the undo record: ") + why);
        }
        done += n;
    }
    if (::fsync(fd) != 0) {
        const QString why = errnoText();
        (void)::ftruncate(fd, off_t(from));
        ::close(fd);
        throw IoError(m_file, QStringLiteral("cannot sync the undo record: ") + why);
    }
    ::close(fd);
    if (from == 0) {
        const int dfd = ::open(QFile::encodeName(m_store.folder()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dfd >= 0) {
            ::fsync(dfd);
            ::close(dfd);
        }
    }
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

void UndoRecorder::aboutToChange(const std::vector<const WriteList *> &changes)
{
    if (onChange)
        for (const WriteList *c : changes)
            onChange(c->path());
    m_pending = false;
    if (!m_recordBytes)
        return;
    std::vector<UndoEntry> entries;
    for (const WriteList *c : changes) {
        FileSource src(c->path());
        UndoEntry e = bytesEntryFor(*c, src);
        e.id = FileIdentity::of(c->path());
        if (!e.id.valid())
            throw IoError(c->path(), QStringLiteral("cannot identify the file for its undo record"));
        e.path = absolute(c->path());
        entries.push_back(std::move(e));
    }
    if (entries.empty())
        return;
    try {
        append(entries);
    } catch (const IoError &e) {
        throw IoError(changes.front()->path(),
                      e.reason() + QStringLiteral(" (") + e.file() + QStringLiteral("); nothing was changed"));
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

void UndoRecorder::aboutToRename(const QString &from, const QString &to)
{
    m_pending = false;
    const std::optional<UndoEntry> e = nameEntry(UndoEntry::Kind::Rename, from, to);
    if (!e)
        return;
    try {
        append({*e});
    } catch (const IoError &err) {
        throw IoError(from, err.reason() + QStringLiteral(" (") + err.file() + QStringLiteral("); the name was kept"));
    }
}

void UndoRecorder::renameFinished(bool done) { changeFinished(done); }

void UndoRecorder::aboutToMove(const std::vector<std::pair<QString, QString>> &moves)
{
    m_pending = false;
    std::vector<UndoEntry> entries;
    for (const auto &[from, to] : moves)
        if (std::optional<UndoEntry> e = nameEntry(UndoEntry::Kind::Move, from, to))
            entries.push_back(std::move(*e));
    if (!entries.empty())
        append(entries);
}

} // namespace k64
