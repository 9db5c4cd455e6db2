/*
 * Writes what a copy job leaves on each destination: an ASC MHL generation per base folder and the
 * job's report as CSV and HTML. writeOffload groups the copies by base in first-seen job order and
 * fills each copy's result text. It reads files back from disk when their recorded hash may no
 * longer describe them, and loads the base's history or carries over the card's. It then appends a
 * generation whose hash actions compare against the latest recorded values. The reports are built
 * from the whole job by offloadCsv and offloadHtml and named after that base's generation when one
 * was written; failures are gathered as text in the outcome.
 */
#include "offload.h"

#include "mhl/hashlist.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>
#include <QSet>

#include <map>
#include <sys/stat.h>

namespace k64 {

namespace {

// This is true only when the earlier read succeeded and the path still has the same device, inode
// and size; a failed stat counts as a different file.
bool sameFile(const QString &path, const FileHash &read)
{
    struct stat st {};
    return read.ok && ::stat(QFile::encodeName(path).constData(), &st) == 0 && uint64_t(st.st_dev) == read.device &&
           uint64_t(st.st_ino) == read.inode && int64_t(st.st_size) == read.size;
}

// Each kind asked for in k must have a non-empty value in h; kinds not asked for are not checked,
// so a HashKinds with every flag off gives true.
bool hasKinds(const FileHash &h, const HashKinds &k)
{
    return (!k.md5 || !h.md5.isEmpty()) && (!k.sha1 || !h.sha1.isEmpty()) && (!k.xxh128 || !h.xxh128.isEmpty()) &&
           (!k.xxh3 || !h.xxh3.isEmpty()) && (!k.sha512 || !h.sha512.isEmpty());
}

// The order follows mhlHashKinds(). xxh64 is included whatever k says, and c4 is included when
// sha512 is asked for.
QStringList kindNames(const HashKinds &k)
{
    QStringList out;
    for (const QString &kind : mhlHashKinds()) {
        if ((kind == QLatin1String("xxh64")) || (kind == QLatin1String("md5") && k.md5) || (kind == QLatin1String("sha1") && k.sha1) ||
            (kind == QLatin1String("xxh128") && k.xxh128) || (kind == QLatin1String("xxh3") && k.xxh3) ||
            (kind == QLatin1String("c4") && k.sha512))
            out << kind;
    }
    return out;
}

// Every field is quoted, so commas and line breaks stay inside the cell. For example, =SUM(A1)
// becomes "'=SUM(A1)", and a"b becomes "a""b".
QString csvField(QString s)
{
    // A cell that a spreadsheet would take for a formula is kept as text.
    if (!s.isEmpty() && (s[0] == QLatin1Char('=') || s[0] == QLatin1Char('+') || s[0] == QLatin1Char('@')))
        s.prepend(QLatin1Char('\''));
    s.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + s + QLatin1Char('"');
}

// Each clip is counted once, however many copies it has.
int64_t totalBytes(const OffloadJob &job)
{
    int64_t b = 0;
    for (const OffloadClip &c : job.clips)
        b += c.bytes;
    return b;
}

// The hash is given only for a copy of exactly one file whose read succeeded; a copy of several
// files, or one never read, gives an empty cell.
QString copyHash(const OffloadCopy &copy)
{
    return copy.files.size() == 1 && copy.files.front().hash.ok ? QString::fromLatin1(xxh64Hex(copy.files.front().hash.hash)) : QString();
}

// QSaveFile writes to a temporary file and renames it on commit. With the direct-write fallback
// off, a folder where no temporary file can be made fails instead of being written in place, so a
// half-written report never stands under the final name.
bool writeWhole(const QString &path, const QByteArray &data, QString *error)
{
    QSaveFile f(path);
    f.setDirectWriteFallback(false);
    if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size() || !f.commit()) {
        *error = path + QStringLiteral(": ") + f.errorString();
        return false;
    }
    return true;
}

} // namespace

// There is one row per copy, not per clip, and the clip's size, card hash, timecode and reel are
// repeated on each of its rows; a clip with no copies gives no row.
QByteArray offloadCsv(const OffloadJob &job)
{
    QStringList lines;
    lines << QStringLiteral("source,folder,copy,size,xxh64 of the copy,xxh64 of the card,timecode before,timecode after,reel before,reel after,result");
    for (const OffloadClip &c : job.clips) {
        for (const OffloadCopy &copy : c.copies) {
            QStringList row = {c.source,
                               copy.folder,
                               copy.path,
                               QString::number(c.bytes),
                               copyHash(copy),
                               QString::fromLatin1(c.cardHash),
                               c.tcBefore,
                               copy.tcAfter,
                               c.reelBefore,
                               copy.reelAfter,
                               copy.result};
            for (QString &f : row)
                f = csvField(f);
            lines << row.join(QLatin1Char(','));
        }
    }
    // CRLF line ends follow the usual CSV convention, and the last row is terminated too.
    return (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
}

QByteArray offloadHtml(const OffloadJob &job)
{
    // Sources, folders and failure texts are arbitrary text, so each one is escaped before it goes
    // into the page.
    auto esc = [](const QString &s) { return s.toHtmlEscaped(); };
    int copies = 0, failed = 0;
    QStringList failures;
    for (const OffloadClip &c : job.clips)
        for (const OffloadCopy &copy : c.copies) {
            ++copies;
            // Any copy that is not proven counts as failed, whatever its reason.
            if (!copy.proven) {
                ++failed;
                failures << QStringLiteral("<li>%1 &rarr; %2: %3</li>").arg(esc(c.source), esc(copy.folder), esc(copy.failure));
            }
        }
    const int64_t bytes = totalBytes(job);
    // The 1 ms floor keeps a zero or reversed span from dividing by zero. For example, 2048 MiB in
    // 40 s gives 51.2 MB/s, where MB here means 1024 × 1024 bytes.
    const double seconds = std::max<double>(0.001, double(job.started.msecsTo(job.ended)) / 1000.0);
    const double mbs = double(bytes) / (1024.0 * 1024.0) / seconds;
    QString h;
    h += QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Offload report</title>\n<style>"
                        "body{font-family:sans-serif;margin:2em}table{border-collapse:collapse}"
                        "td,th{border:1px solid #999;padding:3px 6px;text-align:left;vertical-align:top}"
                        ".failed{background:#fdd}.ok{background:#efe}code{font-size:90%}</style></head><body>\n");
    h += QStringLiteral("<h1>Offload report</h1>\n<p>Card: %1<br>Started: %2<br>Ended: %3<br>Tool: Kestrana64 %4 on %5</p>\n")
             .arg(esc(job.cardRoot), job.started.toUTC().toString(Qt::ISODate), job.ended.toUTC().toString(Qt::ISODate),
                  esc(job.toolVersion), esc(job.hostName));
    // Each arg fills the lowest-numbered marker left, so the call order decides the placement. The
    // two-string arg fills %4 and %5 together.
    h += QStringLiteral("<p>%1 clips, %2 copies, %3 bytes, %4 s, %5 MB/s, %6 failed%7</p>\n")
             .arg(job.clips.size())
             .arg(copies)
             .arg(bytes)
             .arg(QString::number(seconds, 'f', 1), QString::number(mbs, 'f', 1))
             .arg(failed)
             .arg(job.cancelled ? QStringLiteral(", cancelled") : QString());
    if (!failures.isEmpty())
        h += QStringLiteral("<h2>Failures</h2>\n<ul>") + failures.join(QLatin1Char('\n')) + QStringLiteral("</ul>\n");
    h += QStringLiteral("<h2>Clips</h2>\n<table><tr><th>Source</th><th>Copy</th><th>Size</th><th>xxh64 (copy / card)</th>"
                        "<th>Timecode before / after</th><th>Reel before / after</th><th>Result</th></tr>\n");
    // There is one table row per copy, and the row class picks the green or red background from
    // the style above.
    for (const OffloadClip &c : job.clips)
        for (const OffloadCopy &copy : c.copies)
            h += QStringLiteral("<tr class=\"%1\"><td>%2</td><td>%3</td><td>%4</td><td><code>%5<br>%6</code></td><td>%7<br>%8</td>"
                                "<td>%9<br>%10</td><td>%11</td></tr>\n")
                     .arg(copy.proven ? QStringLiteral("ok") : QStringLiteral("failed"), esc(c.source), esc(copy.path))
                     .arg(c.bytes)
                     .arg(esc(copyHash(copy)), esc(QString::fromLatin1(c.cardHash)), esc(c.tcBefore), esc(copy.tcAfter),
                          esc(c.reelBefore), esc(copy.reelAfter), esc(copy.result));
    h += QStringLiteral("</table>\n</body></html>\n");
    return h.toUtf8();
}

// The job is changed in place: every copy's result is set, and file hashes are replaced by fresh
// reads where needed. The reports written afterwards show those values.
OffloadOutcome writeOffload(OffloadJob &job)
{
    OffloadOutcome out;
    const QStringList kinds = kindNames(job.kinds);
    const QDateTime now = QDateTime::currentDateTimeUtc();

    // The copies of each base, in job order.
    std::vector<QString> bases;
    // The map sorts bases by name, so the bases vector keeps first-seen order for both loops. The
    // pointers stay valid because job.clips and its vectors are not resized here.
    std::map<QString, std::vector<OffloadCopy *>> byBase;
    std::map<OffloadCopy *, const OffloadClip *> clipOf;
    for (OffloadClip &c : job.clips)
        for (OffloadCopy &copy : c.copies) {
            if (!byBase.count(copy.base))
                bases.push_back(copy.base);
            byBase[copy.base].push_back(&copy);
            clipOf[&copy] = &c;
            // For example, this gives "failed: " followed by the failure text, or "proven,
            // changed" for a copy changed in place after it was proven. It is set before the
            // reports are built so both formats show it.
            copy.result = copy.proven ? QStringLiteral("proven") : QStringLiteral("failed: ") + copy.failure;
            if (copy.proven && copy.changed)
                copy.result += QStringLiteral(", changed");
        }

    std::map<QString, QString> generationOf; // base -> manifest written
    for (const QString &base : bases) {
        std::vector<OffloadFile *> files;
        // Only proven copies contribute files to the hash list; failed copies still appear in the
        // reports.
        for (OffloadCopy *copy : byBase[base])
            if (copy->proven)
                for (OffloadFile &f : copy->files)
                    files.push_back(&f);
        // A base with no proven file gets no generation.
        if (files.empty())
            continue;
        // The hashes the manifest gives are of what the drive holds now: a
        // changed copy, or one proven without every kind, is read back again.
        for (OffloadFile *f : files) {
            // A file is read again when it was changed after proof, when its path no longer has
            // the identity and size that were hashed, or when its hash lacks a kind asked for.
            if (f->mayDiffer || !sameFile(f->path, f->hash) || !hasKinds(f->hash, job.kinds)) {
                const FileHash again = hashFile(f->path, ReadFrom::Disk, nullptr, job.kinds);
                if (!again.ok) {
                    out.problems << QCoreApplication::translate("k64::CopyJob", "%1: cannot be read back for the hash list: %2").arg(f->path, again.error);
                    // The outdated hash is dropped so it is not written into the list; the loop
                    // below skips files whose hash is not ok.
                    f->hash = FileHash();
                    continue;
                }
                f->hash = again;
            }
        }

        QString why;
        QStringList notes;
        MhlHistory history;
        // A damaged history blocks this base entirely instead of a new history being started
        // beside it.
        MhlState state = loadHistory(base, history, &why);
        if (state == MhlState::Damaged) {
            out.problems << QCoreApplication::translate("k64::CopyJob", "%1: no hash list written, the one there is damaged: %2").arg(base, why);
            continue;
        }
        // The card's history is carried over only when the base has none, the copy keeps the
        // card's layout (so relative paths match), a card root is known and the card has an MHL
        // folder.
        if (state == MhlState::None && job.keepsLayout && !job.cardRoot.isEmpty() &&
            QFileInfo(job.cardRoot + QLatin1Char('/') + QLatin1String(kMhlFolder)).exists()) {
            MhlHistory card;
            const MhlState cardState = loadHistory(job.cardRoot, card, &why);
            // The card must load as Valid before it is copied. The base is then reloaded so the
            // new generation continues the card's chain.
            if (cardState == MhlState::Valid && copyHistory(job.cardRoot, base, &why)) {
                state = loadHistory(base, history, &why);
                notes << QStringLiteral("history carried over from the card");
            } else {
                notes << QStringLiteral("the card's hash list was not carried over: ") + why;
                // The failure goes both into the generation's comment and into the problems; the
                // base still gets a new history of its own.
                out.problems << QCoreApplication::translate("k64::CopyJob", "%1: its hash list was not carried over: %2").arg(job.cardRoot, why);
            }
        }
        // This second check catches the reload at 306 finding the carried-over history damaged.
        if (state == MhlState::Damaged) {
            out.problems << QCoreApplication::translate("k64::CopyJob", "%1: no hash list written: %2").arg(base, why);
            continue;
        }
        // This holds the newest record per relative path; it decides below whether each hash is
        // verified or failed.
        const std::map<QString, MhlFile> records = history.latest();

        MhlGeneration g;
        g.created = now;
        g.hostName = job.hostName;
        g.toolName = QStringLiteral("Kestrana64");
        g.toolVersion = job.toolVersion;
        g.process = QStringLiteral("transfer");
        QStringList changedNotes;
        const QDir root(base);
        for (OffloadFile *f : files) {
            if (!f->hash.ok)
                continue;
            MhlFile m;
            // The path is relative to the base; for example, base /x/Day1 and file
            // /x/Day1/CARD/C001.mov give CARD/C001.mov, which matches the card's entries when the
            // layout is kept.
            m.path = root.relativeFilePath(f->path);
            m.size = f->hash.size;
            m.modified = QFileInfo(f->path).lastModified().toUTC();
            const auto rec = records.find(m.path);
            // A difference from the card counts as intended only when the copy was changed after
            // proof and both xxh64 values are known.
            const bool changed = f->mayDiffer && f->card.ok && f->card.hash != f->hash.hash;
            if (changed)
                changedNotes << QStringLiteral("%1 (card xxh64 %2)").arg(m.path, QString::fromLatin1(xxh64Hex(f->card.hash)));
            // With no earlier record the action stays original. An equal earlier value gives
            // verified, and an unequal one gives failed plus a card mismatch, unless the copy was
            // changed on purpose, in which case it stays original.
            for (const QString &k : kinds) {
                MhlHash h{k, mhlValue(f->hash, k), QStringLiteral("original"), now};
                const MhlHash *before = rec != records.end() ? rec->second.recorded(k) : nullptr;
                if (before && before->value == h.value)
                    h.action = QStringLiteral("verified");
                else if (before && !changed) {
                    h.action = QStringLiteral("failed");
                    out.cardMismatch << f->path + QStringLiteral(": ") + k + QStringLiteral(" differs from the hash list the card carries");
                }
                m.hashes << h;
            }
            g.files << m;
        }
        QStringList comment;
        // Without a card root, the comment names the loaded clips instead.
        comment << QStringLiteral("offload of %1").arg(job.cardRoot.isEmpty() ? QStringLiteral("the loaded clips") : job.cardRoot);
        comment += notes;
        if (!changedNotes.isEmpty())
            comment << QStringLiteral("changed after the copy (timecode or reel name), with the card's hashes: ") +
                           changedNotes.join(QStringLiteral(", "));
        if (job.cancelled)
            comment << QStringLiteral("the job was cancelled; only the proven copies are listed");
        g.comment = comment.join(QStringLiteral("; "));
        QString written;
        // On success the generation's path is recorded, and the reports below take their name from
        // it.
        if (appendGeneration(history, g, &why, &written)) {
            out.hashLists << written;
            generationOf[base] = written;
        } else {
            out.problems << QCoreApplication::translate("k64::CopyJob", "%1: the hash list could not be written: %2").arg(base, why);
        }
    }

    for (const QString &base : bases) {
        // A drive that holds no proven copy gets nothing: the closing
        // message gives the reasons, and a full disk would refuse the files.
        bool anyProven = false;
        // A base that holds only failed copies gets no reports.
        for (const OffloadCopy *copy : byBase[base])
            anyProven = anyProven || copy->proven;
        // The base folder is not created here; if it is missing, it gets no reports.
        if (!anyProven || !QFileInfo(base).isDir())
            continue;
        const auto g = generationOf.find(base);
        // The 4-character extension of the generation file is dropped and "_report" is added, so
        // x.mhl gives x_report.csv. Without a generation, a UTC-stamped offload_..._report name in
        // the base is used.
        const QString stem = g != generationOf.end()
                                 ? g->second.left(g->second.size() - 4) + QStringLiteral("_report")
                                 : base + QStringLiteral("/offload_") + now.toString(QStringLiteral("yyyy-MM-dd_HHmmss")) + QStringLiteral("Z_report");
        QString why;
        // Every base receives reports of the whole job, not only of its own copies.
        for (const auto &[ext, data] : {std::pair{QStringLiteral(".csv"), offloadCsv(job)}, std::pair{QStringLiteral(".html"), offloadHtml(job)}}) {
            if (writeWhole(stem + ext, data, &why))
                out.reports << stem + ext;
            else
                out.problems << QCoreApplication::translate("k64::CopyJob", "the report could not be written: %1").arg(why);
        }
    }
    return out;
}

} // namespace k64
