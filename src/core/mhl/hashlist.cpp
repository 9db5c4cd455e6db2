/*
 * Reads and writes the two XML files of an ASC MHL history, the manifests and the chain, and keeps
 * them consistent on disk. loadHistory reads the chain and checks that its numbers run from 1. It
 * reads each manifest the chain names, compares that file's C4 ID with the chain's, parses it, and
 * rejects any .mhl beside them the chain leaves out. appendGeneration writes the new manifest as a
 * file that must not exist, replaces the chain whole, syncs the folder, and only then updates the
 * in-memory history. copyHistory builds a copy under a hidden name, renames it into place and
 * loads it back to check it.
 */
#include "hashlist.h"

#include "mhl/c4.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <unistd.h>

namespace k64 {

namespace {

const QString kNamespace = QStringLiteral("urn:ASC:MHL:v2.0");
const QString kDirectoryNamespace = QStringLiteral("urn:ASC:MHL:DIRECTORY:v2.0");
// A manifest of a card with a hundred thousand files stays far below this;
// anything bigger is not one of ours to read whole.
constexpr qint64 kMaxManifest = qint64(512) << 20;

// Always UTC in ISO 8601 to the second; any milliseconds are dropped.
QString dateText(const QDateTime &d) { return d.toUTC().toString(Qt::ISODate); }

// Accepts ISO 8601 with or without milliseconds; empty or unreadable text gives an invalid
// QDateTime, which the writers and readManifest treat as no date.
QDateTime dateOf(const QString &text)
{
    QDateTime d = QDateTime::fromString(text.trimmed(), Qt::ISODateWithMs);
    if (!d.isValid())
        d = QDateTime::fromString(text.trimmed(), Qt::ISODate);
    return d;
}

// Reads a manifest or chain in one piece, refusing a file over kMaxManifest before reading;
// `error` may be null, and false is returned when the open, the size check or the read fails.
bool readWhole(const QString &path, QByteArray &out, QString *error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = path + QStringLiteral(": ") + f.errorString();
        return false;
    }
    if (f.size() > kMaxManifest) {
        if (error)
            *error = path + QStringLiteral(": too large for a hash list");
        return false;
    }
    out = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        if (error)
            *error = path + QStringLiteral(": ") + f.errorString();
        return false;
    }
    return true;
}

// Writes a new file that must not be there yet, durably.
bool writeNew(const QString &path, const QByteArray &data, QString *error)
{
    QFile f(path);
    // NewOnly makes the open fail when the name is taken, so an existing manifest is never
    // overwritten; unlike readWhole, `error` must not be null here.
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        *error = path + QStringLiteral(": ") + f.errorString();
        return false;
    }
    // Success needs every byte written, flushed and fsynced; otherwise the half-written file is
    // removed so no partial manifest stays.
    const bool ok = f.write(data) == data.size() && f.flush() && ::fsync(f.handle()) == 0;
    if (!ok) {
        *error = path + QStringLiteral(": ") + (f.error() != QFileDevice::NoError ? f.errorString() : QStringLiteral("cannot be written"));
        f.close();
        QFile::remove(path);
        return false;
    }
    f.close();
    return true;
}

// Replaces `path` as a whole, or leaves it as it was.
bool replaceWhole(const QString &path, const QByteArray &data, QString *error)
{
    QSaveFile f(path);
    // QSaveFile writes a temporary file and renames it over `path` on commit; without the
    // direct-write fallback it never writes into `path` itself, so a failure leaves the old chain
    // readable. `error` must not be null.
    f.setDirectWriteFallback(false);
    if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size() || !f.commit()) {
        *error = path + QStringLiteral(": ") + f.errorString();
        f.cancelWriting();
        return false;
    }
    return true;
}

// Fsyncs the folder itself so new names and renames in it reach the disk; a failure to open or
// sync is ignored.
void syncFolder(const QString &folder)
{
    QFile d(folder);
    if (d.open(QIODevice::ReadOnly))
        ::fsync(d.handle());
}

} // namespace

// The order is the one writeManifest emits a file's hashes in, and the list is also the set of
// element names readFile takes as hashes.
const QStringList &mhlHashKinds()
{
    static const QStringList kinds = {QStringLiteral("c4"),     QStringLiteral("md5"),  QStringLiteral("sha1"),
                                      QStringLiteral("xxh128"), QStringLiteral("xxh3"), QStringLiteral("xxh64")};
    return kinds;
}

// Picks the FileHash field for `kind`: xxh64 is formatted from the numeric hash, c4 is computed
// from the SHA-512 digest, and a failed hash, an unknown kind or an empty SHA-512 gives an empty
// value.
QByteArray mhlValue(const FileHash &h, const QString &kind)
{
    if (!h.ok)
        return {};
    if (kind == QLatin1String("xxh64"))
        return xxh64Hex(h.hash);
    if (kind == QLatin1String("xxh128"))
        return h.xxh128;
    if (kind == QLatin1String("xxh3"))
        return h.xxh3;
    if (kind == QLatin1String("md5"))
        return h.md5;
    if (kind == QLatin1String("sha1"))
        return h.sha1;
    if (kind == QLatin1String("c4"))
        return h.sha512.isEmpty() ? QByteArray() : c4FromSha512(h.sha512);
    return {};
}

// Searches from the back because latest() appends newer generations' hashes after older ones; the
// pointer is into `hashes` and goes stale when that vector changes.
const MhlHash *MhlFile::recorded(const QString &kind) const
{
    for (int i = hashes.size() - 1; i >= 0; --i)
        if (hashes[i].kind == kind && hashes[i].action != QLatin1String("failed"))
            return &hashes[i];
    return nullptr;
}

// For example a/b.mov passes, while /a, a/../b, a//b, ./a, C:x and a/ fail; the loop lets a
// trailing empty step through only for the final endsWith check to refuse it.
bool isSafeMhlPath(const QString &path)
{
    if (path.isEmpty() || path.startsWith(QLatin1Char('/')) || path.contains(QLatin1Char('\\')) || path.contains(QChar(0)))
        return false;
    if (path.size() > 1 && path[1] == QLatin1Char(':'))
        return false; // a drive letter
    const QStringList steps = path.split(QLatin1Char('/'));
    for (int i = 0; i < steps.size(); ++i) {
        const QString &s = steps[i];
        if (s == QLatin1String("..") || s == QLatin1String(".") || (s.isEmpty() && i != steps.size() - 1))
            return false;
    }
    return !path.endsWith(QLatin1Char('/'));
}

// Builds the manifest in memory so the caller can take the C4 ID of exactly the bytes it writes;
// the sections come as creatorinfo, processinfo, then hashes.
QByteArray writeManifest(const MhlGeneration &g)
{
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(2);
    w.writeStartDocument();
    w.writeDefaultNamespace(kNamespace);
    w.writeStartElement(kNamespace, QStringLiteral("hashlist"));
    w.writeAttribute(QStringLiteral("version"), QStringLiteral("2.0"));
    w.writeStartElement(kNamespace, QStringLiteral("creatorinfo"));
    w.writeTextElement(kNamespace, QStringLiteral("creationdate"), dateText(g.created));
    w.writeTextElement(kNamespace, QStringLiteral("hostname"), g.hostName);
    w.writeStartElement(kNamespace, QStringLiteral("tool"));
    if (!g.toolVersion.isEmpty())
        w.writeAttribute(QStringLiteral("version"), g.toolVersion);
    w.writeCharacters(g.toolName);
    w.writeEndElement();
    if (!g.comment.isEmpty())
        w.writeTextElement(kNamespace, QStringLiteral("comment"), g.comment);
    w.writeEndElement(); // creatorinfo
    w.writeStartElement(kNamespace, QStringLiteral("processinfo"));
    w.writeTextElement(kNamespace, QStringLiteral("process"), g.process);
    if (!g.ignore.isEmpty()) {
        w.writeStartElement(kNamespace, QStringLiteral("ignore"));
        for (const QString &p : g.ignore)
            w.writeTextElement(kNamespace, QStringLiteral("pattern"), p);
        w.writeEndElement();
    }
    w.writeEndElement(); // processinfo
    // With no files the hashes element is left out; readManifest then yields an empty file list.
    if (!g.files.isEmpty()) {
        w.writeStartElement(kNamespace, QStringLiteral("hashes"));
        for (const MhlFile &f : g.files) {
            w.writeStartElement(kNamespace, QStringLiteral("hash"));
            w.writeStartElement(kNamespace, QStringLiteral("path"));
            if (f.size >= 0)
                w.writeAttribute(QStringLiteral("size"), QString::number(f.size));
            if (f.modified.isValid())
                w.writeAttribute(QStringLiteral("lastmodificationdate"), dateText(f.modified));
            w.writeCharacters(f.path);
            w.writeEndElement();
            // One value of each kind, in the order the format wants them.
            for (const QString &kind : mhlHashKinds()) {
                for (const MhlHash &h : f.hashes) {
                    if (h.kind != kind)
                        continue;
                    w.writeStartElement(kNamespace, kind);
                    if (!h.action.isEmpty())
                        w.writeAttribute(QStringLiteral("action"), h.action);
                    if (h.date.isValid())
                        w.writeAttribute(QStringLiteral("hashdate"), dateText(h.date));
                    w.writeCharacters(QString::fromLatin1(h.value));
                    w.writeEndElement();
                    // Only the first entry of each kind is written, so a file holding several of
                    // one kind keeps the earliest, and kinds outside mhlHashKinds() are dropped.
                    break;
                }
            }
            w.writeEndElement(); // hash
        }
        w.writeEndElement(); // hashes
    }
    w.writeEndElement(); // hashlist
    w.writeEndDocument();
    return out;
}

namespace {

// Reads the children of one hash element: path and each known hash kind are taken, all else is
// skipped. A size that is missing, not a number or negative leaves size at -1; a repeated path
// element replaces the earlier one.
void readFile(QXmlStreamReader &r, MhlFile &f)
{
    while (r.readNextStartElement()) {
        const QStringRef name = r.name();
        if (name == QLatin1String("path")) {
            const QXmlStreamAttributes a = r.attributes();
            bool ok = false;
            const qint64 size = a.value(QStringLiteral("size")).toLongLong(&ok);
            if (ok && size >= 0)
                f.size = size;
            f.modified = dateOf(a.value(QStringLiteral("lastmodificationdate")).toString());
            f.path = r.readElementText().trimmed();
        } else if (mhlHashKinds().contains(name.toString())) {
            // Each hash element becomes one MhlHash in document order, so recorded() treats a
            // later one as the newer; C4 IDs keep their case because base58 tells the cases apart.
            MhlHash h;
            h.kind = name.toString();
            h.action = r.attributes().value(QStringLiteral("action")).toString();
            h.date = dateOf(r.attributes().value(QStringLiteral("hashdate")).toString());
            const QString text = r.readElementText().trimmed();
            // Some tools write uppercase hex; the comparison is by value.
            h.value = h.kind == QLatin1String("c4") ? text.toLatin1() : text.toLower().toLatin1();
            f.hashes << h;
        } else {
            r.skipCurrentElement();
        }
    }
}

} // namespace

// Walks the top level once, taking creatorinfo, processinfo and hashes in whatever order they come
// and skipping unknown elements; a single unsafe file path rejects the whole manifest.
std::optional<MhlGeneration> readManifest(const QByteArray &xml, QString *error)
{
    QXmlStreamReader r(xml);
    MhlGeneration g;
    // MhlGeneration defaults process to transfer; clearing it lets the check at the end catch a
    // manifest with no process element.
    g.process.clear();
    auto fail = [&](const QString &why) -> std::optional<MhlGeneration> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    if (!r.readNextStartElement() || r.name() != QLatin1String("hashlist"))
        return fail(QStringLiteral("not an ASC MHL manifest") + (r.hasError() ? QStringLiteral(": ") + r.errorString() : QString()));
    if (r.attributes().value(QStringLiteral("version")) != QLatin1String("2.0"))
        return fail(QStringLiteral("not a version 2.0 manifest"));
    bool creator = false;
    while (r.readNextStartElement()) {
        const QStringRef name = r.name();
        if (name == QLatin1String("creatorinfo")) {
            creator = true;
            while (r.readNextStartElement()) {
                const QStringRef n = r.name();
                if (n == QLatin1String("creationdate"))
                    g.created = dateOf(r.readElementText());
                else if (n == QLatin1String("hostname"))
                    g.hostName = r.readElementText();
                else if (n == QLatin1String("tool")) {
                    g.toolVersion = r.attributes().value(QStringLiteral("version")).toString();
                    g.toolName = r.readElementText();
                } else if (n == QLatin1String("comment"))
                    g.comment = r.readElementText();
                else
                    r.skipCurrentElement();
            }
        } else if (name == QLatin1String("processinfo")) {
            while (r.readNextStartElement()) {
                const QStringRef n = r.name();
                if (n == QLatin1String("process"))
                    g.process = r.readElementText().trimmed();
                else if (n == QLatin1String("ignore")) {
                    while (r.readNextStartElement()) {
                        if (r.name() == QLatin1String("pattern"))
                            g.ignore << r.readElementText().trimmed();
                        else
                            r.skipCurrentElement();
                    }
                } else
                    r.skipCurrentElement();
            }
        } else if (name == QLatin1String("hashes")) {
            while (r.readNextStartElement()) {
                if (r.name() == QLatin1String("hash")) {
                    MhlFile f;
                    readFile(r, f);
                    // A broken hash element ends the loop; the error is reported by the hasError
                    // check after the walk.
                    if (r.hasError())
                        break;
                    if (!isSafeMhlPath(f.path))
                        return fail(QStringLiteral("a file's path leaves the folder: \"%1\"").arg(f.path));
                    g.files << f;
                } else {
                    r.skipCurrentElement();
                }
            }
        } else {
            r.skipCurrentElement();
        }
    }
    // Drains the rest of the document so damage after the last element read still fails the
    // manifest.
    while (!r.atEnd() && !r.hasError())
        r.readNext();
    if (r.hasError())
        return fail(QStringLiteral("damaged XML at line %1: %2").arg(r.lineNumber()).arg(r.errorString()));
    if (!creator || !g.created.isValid())
        return fail(QStringLiteral("no creation date"));
    if (g.process.isEmpty())
        return fail(QStringLiteral("no process"));
    return g;
}

// Writes the links in the given order with their numbers as stored; loadHistory later demands that
// they run 1, 2, ... in document order.
QByteArray writeChain(const QVector<MhlChainLink> &chain)
{
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(2);
    w.writeStartDocument();
    w.writeDefaultNamespace(kDirectoryNamespace);
    w.writeStartElement(kDirectoryNamespace, QStringLiteral("ascmhldirectory"));
    for (const MhlChainLink &l : chain) {
        w.writeStartElement(kDirectoryNamespace, QStringLiteral("hashlist"));
        w.writeAttribute(QStringLiteral("sequencenr"), QString::number(l.sequence));
        w.writeTextElement(kDirectoryNamespace, QStringLiteral("path"), l.path);
        w.writeTextElement(kDirectoryNamespace, QStringLiteral("c4"), QString::fromLatin1(l.c4));
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeEndDocument();
    return out;
}

// Keeps the links in document order without checking numbering or names, which loadHistory does; a
// hashlist without a numeric sequencenr fails the whole chain, while a missing path or c4 stays
// empty.
std::optional<QVector<MhlChainLink>> readChain(const QByteArray &xml, QString *error)
{
    QXmlStreamReader r(xml);
    QVector<MhlChainLink> chain;
    auto fail = [&](const QString &why) -> std::optional<QVector<MhlChainLink>> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    if (!r.readNextStartElement() || r.name() != QLatin1String("ascmhldirectory"))
        return fail(QStringLiteral("not an ASC MHL chain") + (r.hasError() ? QStringLiteral(": ") + r.errorString() : QString()));
    while (r.readNextStartElement()) {
        if (r.name() != QLatin1String("hashlist")) {
            r.skipCurrentElement();
            continue;
        }
        MhlChainLink l;
        bool ok = false;
        l.sequence = r.attributes().value(QStringLiteral("sequencenr")).toInt(&ok);
        if (!ok)
            return fail(QStringLiteral("a generation without a sequence number"));
        while (r.readNextStartElement()) {
            if (r.name() == QLatin1String("path"))
                l.path = r.readElementText().trimmed();
            else if (r.name() == QLatin1String("c4"))
                l.c4 = r.readElementText().trimmed().toLatin1();
            else
                r.skipCurrentElement();
        }
        chain << l;
    }
    while (!r.atEnd() && !r.hasError())
        r.readNext();
    if (r.hasError())
        return fail(QStringLiteral("damaged XML at line %1: %2").arg(r.lineNumber()).arg(r.errorString()));
    return chain;
}

// Folds the generations oldest first: each path takes the newest generation's size and date, while
// its hashes pile up oldest to newest. A file recorded original in generation 1 and verified in 2
// ends with both, the verified one last, which recorded() then picks.
std::map<QString, MhlFile> MhlHistory::latest() const
{
    std::map<QString, MhlFile> out;
    for (const MhlGeneration &g : generations) {
        for (const MhlFile &f : g.files) {
            MhlFile &m = out[f.path];
            // Copied before the assignment, which would otherwise drop the hashes gathered so far.
            const QVector<MhlHash> before = m.hashes;
            m = f;
            m.hashes = before + f.hashes;
        }
    }
    return out;
}

// Returns None only when ascmhl is absent; a dangling symlink counts as present and fails the
// isDir check. history.chain is set only after every check passes, but generations may be partly
// filled when Damaged is returned.
MhlState loadHistory(const QString &root, MhlHistory &history, QString *error)
{
    history = MhlHistory();
    history.root = root;
    const QString folder = root + QLatin1Char('/') + QLatin1String(kMhlFolder);
    const QString chainPath = folder + QLatin1Char('/') + QLatin1String(kMhlChain);
    auto damaged = [&](const QString &why) {
        if (error)
            *error = why;
        return MhlState::Damaged;
    };
    const QFileInfo fi(folder);
    if (!fi.exists() && !fi.isSymLink())
        return MhlState::None;
    if (!fi.isDir())
        return damaged(folder + QStringLiteral(": not a folder"));
    QDir dir(folder);
    // Every .mhl file in the folder, hidden ones included, sorted by name, for the check that each
    // one is in the chain.
    const QStringList manifests = dir.entryList({QStringLiteral("*.mhl")}, QDir::Files | QDir::Hidden, QDir::Name);
    // Without a chain the folder is damaged either way; the message tells a folder with no
    // manifest from one whose manifests lack their chain.
    if (!QFileInfo::exists(chainPath)) {
        if (manifests.isEmpty())
            return damaged(folder + QStringLiteral(": no chain file and no manifest"));
        return damaged(chainPath + QStringLiteral(": missing"));
    }
    QByteArray bytes;
    QString why;
    if (!readWhole(chainPath, bytes, &why))
        return damaged(why);
    const auto chain = readChain(bytes, &why);
    if (!chain)
        return damaged(chainPath + QStringLiteral(": ") + why);
    QStringList named;
    for (int i = 0; i < chain->size(); ++i) {
        const MhlChainLink &l = (*chain)[i];
        // Links must be numbered 1, 2, 3 in document order; a chain numbered 1, 3 fails at its
        // second link.
        if (l.sequence != i + 1)
            return damaged(chainPath + QStringLiteral(": generation %1 stands where %2 belongs").arg(l.sequence).arg(i + 1));
        // A chain entry must be a bare file name inside ascmhl/, never a path that could reach
        // another folder.
        if (l.path.isEmpty() || l.path.contains(QLatin1Char('/')) || l.path.contains(QLatin1Char('\\')) || l.path == QLatin1String("..") ||
            l.path == QLatin1String("."))
            return damaged(chainPath + QStringLiteral(": generation %1 names \"%2\", not a manifest in the folder").arg(l.sequence).arg(l.path));
        const QString path = folder + QLatin1Char('/') + l.path;
        QByteArray manifest;
        if (!readWhole(path, manifest, &why))
            return damaged(QStringLiteral("generation %1: ").arg(l.sequence) + why);
        // The C4 ID is taken of the raw bytes before parsing, so any changed byte, even
        // whitespace, counts as damage.
        if (c4Id(manifest) != l.c4)
            return damaged(path + QStringLiteral(": its C4 ID is not the one the chain records (the manifest changed)"));
        const auto g = readManifest(manifest, &why);
        if (!g)
            return damaged(path + QStringLiteral(": ") + why);
        history.generations << *g;
        named << l.path;
    }
    // A .mhl file the chain does not name, matched by exact case-sensitive name, marks the history
    // as damaged.
    for (const QString &m : manifests)
        if (!named.contains(m))
            return damaged(folder + QLatin1Char('/') + m + QStringLiteral(": a manifest the chain does not list"));
    history.chain = *chain;
    return MhlState::Valid;
}

// For sequence 3 and root /x/A001 (or /x/A001/, which cleanPath trims) the name starts 0003_A001_;
// a root whose last step is empty, such as /, uses the word root. Numbers above 9999 simply grow
// wider.
QString generationName(int sequence, const QString &root, const QDateTime &createdUtc)
{
    QString folder = QFileInfo(QDir::cleanPath(root)).fileName();
    if (folder.isEmpty())
        folder = QStringLiteral("root");
    return QStringLiteral("%1_%2_%3Z.mhl")
        .arg(sequence, 4, 10, QLatin1Char('0'))
        .arg(folder, createdUtc.toUTC().toString(QStringLiteral("yyyy-MM-dd_HHmmss")));
}

bool appendGeneration(MhlHistory &history, const MhlGeneration &g, QString *error, QString *written)
{
    QString why;
    const QString folder = history.root + QLatin1Char('/') + QLatin1String(kMhlFolder);
    // made records whether this call creates ascmhl/, so only a folder it made is removed on
    // failure, and rmdir removes it only while empty.
    const bool made = !QFileInfo(folder).isDir();
    if (made && !QDir().mkpath(folder)) {
        if (error)
            *error = folder + QStringLiteral(": the folder cannot be made");
        return false;
    }
    auto undoFolder = [&] {
        if (made)
            QDir().rmdir(folder);
    };
    // The number follows the chain in memory, so `history` must match what is on disk.
    const int sequence = int(history.chain.size()) + 1;
    const QString name = generationName(sequence, history.root, g.created);
    const QString path = folder + QLatin1Char('/') + name;
    const QByteArray manifest = writeManifest(g);
    if (!writeNew(path, manifest, &why)) {
        undoFolder();
        if (error)
            *error = why;
        return false;
    }
    QVector<MhlChainLink> chain = history.chain;
    chain << MhlChainLink{sequence, name, c4Id(manifest)};
    // The chain is replaced only after the manifest is durable; a crash in between leaves a
    // manifest the chain does not list, which loadHistory reports as damage.
    if (!replaceWhole(folder + QLatin1Char('/') + QLatin1String(kMhlChain), writeChain(chain), &why)) {
        QFile::remove(path);
        undoFolder();
        if (error)
            *error = why;
        return false;
    }
    // Syncs the folder so the new manifest's name and the renamed chain reach the disk; `history`
    // changes only after both writes succeed, so a failed call leaves it as it was.
    syncFolder(folder);
    history.chain = chain;
    history.generations << g;
    if (written)
        *written = path;
    return true;
}

bool copyHistory(const QString &fromRoot, const QString &toRoot, QString *error)
{
    MhlHistory from;
    QString why;
    // Only a Valid history is copied; for None `why` stays empty, hence the fallback message.
    if (loadHistory(fromRoot, from, &why) != MhlState::Valid) {
        if (error)
            *error = why.isEmpty() ? fromRoot + QStringLiteral(": no hash list") : why;
        return false;
    }
    const QString target = toRoot + QLatin1Char('/') + QLatin1String(kMhlFolder);
    if (QFileInfo::exists(target)) {
        if (error)
            *error = target + QStringLiteral(": there already");
        return false;
    }
    // Made under a hidden name and renamed whole: a copy that stops half way
    // never looks like a history.
    const QString staging = toRoot + QStringLiteral("/.ascmhl.k64copy");
    // A staging folder left by an interrupted copy is cleared first; writeNew would fail on its
    // leftover files.
    QDir(staging).removeRecursively();
    bool ok = QDir().mkpath(staging);
    QStringList names;
    // Only the manifests the chain names and the chain itself are copied; other files in the
    // source ascmhl/ stay behind.
    for (const MhlChainLink &l : std::as_const(from.chain))
        names << l.path;
    names << QLatin1String(kMhlChain);
    const QString source = fromRoot + QLatin1Char('/') + QLatin1String(kMhlFolder);
    for (const QString &n : std::as_const(names)) {
        if (!ok)
            break;
        QByteArray bytes;
        ok = readWhole(source + QLatin1Char('/') + n, bytes, &why) && writeNew(staging + QLatin1Char('/') + n, bytes, &why);
    }
    if (ok) {
        syncFolder(staging);
        // The rename moves the whole folder in one step onto a name checked absent above.
        ok = QDir().rename(staging, target);
        if (!ok)
            why = target + QStringLiteral(": cannot be made");
    }
    if (!ok) {
        QDir(staging).removeRecursively();
        if (error)
            *error = why.isEmpty() ? staging + QStringLiteral(": cannot be made") : why;
        return false;
    }
    // Syncs the parent so the renamed folder reaches the disk, then loads the copy back; one that
    // fails its own checks is removed again.
    syncFolder(toRoot);
    MhlHistory copy;
    if (loadHistory(toRoot, copy, &why) != MhlState::Valid) {
        QDir(target).removeRecursively();
        if (error)
            *error = QStringLiteral("the copied hash list does not check: ") + why;
        return false;
    }
    return true;
}

} // namespace k64
