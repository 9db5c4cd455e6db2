/*
 * Checks a card folder against its ASC MHL history. verifyFolder loads and validates the history,
 * rehashes each file the newest generation lists with every kind the history holds a record of,
 * and sorts the files into matched, changed and missing. It then walks the folder for files no
 * generation lists, leaving out ignore patterns. When asked, and not cancelled, the outcome is
 * appended as an in-place generation holding the fresh hashes, and MhlVerifyResult carries the
 * counts and lists that text() turns into a report.
 */
#include "verify.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QSysInfo>


namespace k64 {

namespace {

// What other tools leave beside every card and never list.
const QStringList kAlwaysIgnored = {QStringLiteral(".DS_Store"), QStringLiteral("ascmhl"), QStringLiteral("_ascmhl")};

// Patterns without a slash match any single step of the path, so *.tmp ignores a/b.tmp; anchored
// ones match the whole relative path or its first step, so /cache ignores cache/x.mov but not
// a/cache/x.mov.
bool ignored(const QString &rel, const QVector<QRegularExpression> &names, const QVector<QRegularExpression> &anchored)
{
    const QStringList steps = rel.split(QLatin1Char('/'));
    for (const QString &s : steps)
        for (const QRegularExpression &re : names)
            if (re.match(s).hasMatch())
                return true;
    for (const QRegularExpression &re : anchored)
        if (re.match(rel).hasMatch() || re.match(steps.first()).hasMatch())
            return true;
    return false;
}

// Turns kind names into the HashKinds flags hashFile takes; c4 asks for the SHA-512, and no flag
// is set for xxh64.
HashKinds kindsOf(const QStringList &kinds)
{
    HashKinds k;
    k.md5 = kinds.contains(QLatin1String("md5"));
    k.sha1 = kinds.contains(QLatin1String("sha1"));
    k.xxh128 = kinds.contains(QLatin1String("xxh128"));
    k.xxh3 = kinds.contains(QLatin1String("xxh3"));
    k.sha512 = kinds.contains(QLatin1String("c4"));
    return k;
}

QDateTime modifiedUtc(const QString &path) { return QFileInfo(path).lastModified().toUTC(); }

} // namespace

// checked drops for paths listed twice, so matched can equal it; an empty check with nothing
// missing or new counts as all matching.
bool MhlVerifyResult::allMatch() const
{
    return error.isEmpty() && !cancelled && missing.isEmpty() && changed.isEmpty() && added.isEmpty() && matched == checked;
}

QString MhlVerifyResult::text() const
{
    if (!error.isEmpty())
        return QStringLiteral("Verification of ") + root + QStringLiteral(" failed: ") + error;
    QString t;
    if (cancelled)
        t = QStringLiteral("Verification of %1 was cancelled after %2 of %3 files.\n").arg(root).arg(matched + changed.size()).arg(checked);
    else if (allMatch())
        t = QStringLiteral("All %1 files of %2 match their hash list.\n").arg(checked).arg(root);
    else
        t = QStringLiteral("%1 of %2 files of %3 match their hash list.\n").arg(matched).arg(checked).arg(root);
    auto list = [&t](const QString &head, const QStringList &items) {
        if (items.isEmpty())
            return;
        t += QStringLiteral("\n%1 (%2):\n").arg(head).arg(items.size());
        for (const QString &i : items)
            t += QStringLiteral("    ") + i + QLatin1Char('\n');
    };
    list(QStringLiteral("Changed"), changed);
    list(QStringLiteral("Missing"), missing);
    list(QStringLiteral("New, in no generation"), added);
    if (!generation.isEmpty())
        t += QStringLiteral("\nRecorded as ") + generation + QLatin1Char('\n');
    else if (!generationError.isEmpty())
        t += QStringLiteral("\nNo generation was added: ") + generationError + QLatin1Char('\n');
    return t.trimmed();
}

MhlVerifyResult verifyFolder(const QString &folder, const MhlVerifyOptions &options)
{
    MhlVerifyResult out;
    QString root = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    // Given the ascmhl folder itself, recognised by its chain file, the check moves up to the
    // folder that holds it.
    if (QFileInfo(root).fileName() == QLatin1String(kMhlFolder) && QFileInfo::exists(root + QLatin1Char('/') + QLatin1String(kMhlChain)))
        root = QFileInfo(root).absolutePath();
    out.root = root;
    if (!QFileInfo(root).isDir()) {
        out.error = root + QStringLiteral(": no such folder");
        return out;
    }
    MhlHistory history;
    QString why;
    switch (loadHistory(root, history, &why)) {
    case MhlState::None:
        out.error = QStringLiteral("no ASC MHL history (") + QLatin1String(kMhlFolder) + QStringLiteral("/) in the folder");
        return out;
    case MhlState::Damaged:
        out.error = QStringLiteral("the hash list is damaged: ") + why;
        return out;
    case MhlState::Valid:
        break;
    }
    // A valid but empty chain leaves nothing to check against.
    if (history.generations.isEmpty()) {
        out.error = QStringLiteral("the hash list has no generation");
        return out;
    }
    const std::map<QString, MhlFile> records = history.latest();
    // Only the newest generation's files are checked, each against its newest record over all
    // generations.
    QVector<MhlFile> listed = history.generations.last().files;
    // A generation that lists no file (one of directory hashes only) leaves
    // the check to everything the history recorded.
    if (listed.isEmpty())
        for (const auto &r : records)
            listed << r.second;

    MhlGeneration check;
    check.created = QDateTime::currentDateTimeUtc();
    check.hostName = options.hostName.isEmpty() ? QSysInfo::machineHostName() : options.hostName;
    check.toolName = options.toolName;
    check.toolVersion = options.toolVersion;
    check.process = QStringLiteral("in-place");

    QSet<QString> seen;
    out.checked = int(listed.size());
    int done = 0;
    for (const MhlFile &entry : std::as_const(listed)) {
        if (options.cancel && options.cancel->load()) {
            out.cancelled = true;
            break;
        }
        if (options.progress)
            options.progress(entry.path, done, out.checked);
        ++done;
        // A path listed twice is checked once and counted once.
        if (seen.contains(entry.path)) {
            --out.checked;
            continue;
        }
        seen.insert(entry.path);
        // Every listed path came from a generation that latest() folded in, so at() finds it.
        const MhlFile &record = records.at(entry.path);
        const QString path = root + QLatin1Char('/') + entry.path;
        const QFileInfo fi(path);
        // A path that now names a folder counts as missing.
        if (!fi.exists() || !fi.isFile()) {
            out.missing << entry.path;
            continue;
        }
        QStringList kinds;
        for (const QString &k : mhlHashKinds())
            if (record.recorded(k))
                kinds << k;
        if (kinds.isEmpty()) {
            out.changed << entry.path + QStringLiteral(": the hash list holds no hash of it");
            continue;
        }
        const FileHash h = hashFile(path, ReadFrom::Disk, options.cancel, kindsOf(kinds));
        if (!h.ok) {
            // A hash that failed during a cancel is reported as cancelled, not as a changed file.
            if (options.cancel && options.cancel->load()) {
                out.cancelled = true;
                break;
            }
            out.changed << entry.path + QStringLiteral(": cannot be read: ") + h.error;
            continue;
        }
        QStringList differs;
        MhlFile now;
        now.path = entry.path;
        now.size = h.size;
        now.modified = modifiedUtc(path);
        for (const QString &k : std::as_const(kinds)) {
            const QByteArray want = record.recorded(k)->value;
            const QByteArray got = mhlValue(h, k);
            const bool same = got == want;
            if (!same)
                differs << QStringLiteral("%1 %2, recorded %3").arg(k, QString::fromLatin1(got), QString::fromLatin1(want));
            // Each kind is stored as verified or failed with the check time; recorded() skips
            // failed entries, so a mismatch never becomes the value later checks compare with.
            now.hashes << MhlHash{k, got, same ? QStringLiteral("verified") : QStringLiteral("failed"), check.created};
        }
        // Size is compared only where a size was recorded.
        if (record.size >= 0 && record.size != h.size)
            differs.prepend(QStringLiteral("size %1, recorded %2").arg(h.size).arg(record.size));
        // Only hashed files go into the new generation; missing and unreadable ones are left out
        // of it.
        check.files << now;
        if (differs.isEmpty())
            ++out.matched;
        else
            out.changed << entry.path + QStringLiteral(": ") + differs.join(QStringLiteral("; "));
    }

    // Files that no generation lists.
    QVector<QRegularExpression> names, anchored;
    // The ignore patterns of every generation apply, plus the names other tools leave.
    QStringList patterns = kAlwaysIgnored;
    for (const MhlGeneration &g : std::as_const(history.generations))
        patterns += g.ignore;
    // A leading slash anchors a pattern at the root, trailing slashes are dropped so a folder
    // pattern matches its step, and a pattern with an inner slash is anchored too.
    for (QString p : std::as_const(patterns)) {
        const bool anchor = p.startsWith(QLatin1Char('/'));
        if (anchor)
            p.remove(0, 1);
        while (p.endsWith(QLatin1Char('/')))
            p.chop(1);
        if (p.isEmpty())
            continue;
        const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(p));
        // A pattern that yields no valid expression is skipped rather than failing the check.
        if (!re.isValid())
            continue;
        (anchor || p.contains(QLatin1Char('/')) ? anchored : names) << re;
    }
    // After a cancel the folder is not walked, so added stays empty.
    if (!out.cancelled) {
        QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        const QDir base(root);
        while (it.hasNext()) {
            it.next();
            const QString rel = base.relativeFilePath(it.filePath());
            // records holds every path any generation lists, so a file recorded earlier but left
            // out of the newest generation is not reported as new.
            if (records.count(rel) || ignored(rel, names, anchored))
                continue;
            out.added << rel;
        }
        out.added.sort();
    }
    out.missing.sort();

    // No generation is written unless one was asked for, nor after a cancel; generationError says
    // which.
    if (!options.appendGeneration || out.cancelled) {
        out.generationError = out.cancelled ? QStringLiteral("the check was cancelled") : QStringLiteral("not asked for");
        return out;
    }
    QStringList comment;
    comment << (out.allMatch() ? QStringLiteral("verification: all %1 files match").arg(out.checked)
                               : QStringLiteral("verification: %1 of %2 files match").arg(out.matched).arg(out.checked));
    if (!out.missing.isEmpty())
        comment << QStringLiteral("missing: ") + out.missing.join(QStringLiteral(", "));
    if (!out.added.isEmpty())
        comment << QStringLiteral("new: ") + out.added.join(QStringLiteral(", "));
    check.comment = comment.join(QStringLiteral("; "));
    QString written;
    // The new generation takes the next number after the chain loaded at the start.
    if (appendGeneration(history, check, &why, &written))
        out.generation = written;
    else
        out.generationError = why;
    return out;
}

} // namespace k64
