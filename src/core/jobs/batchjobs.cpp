// The jobs over the whole batch: "Do It" (the plain job), revert, and the
// attribute sidecars.
#include "jobs/attributes.h"

#include "common/logging.h"
#include "batch/batch.h"
#include "jobs/copyjob.h"
#include "batch/generate.h"
#include "jobs/jobreport.h"
#include "jobs/undojob.h"
#include "clips/change.h"
#include "clips/kinds.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace k64 {

namespace {

// What the change of one clip adds to the report.
void tally(JobReport &report, const ClipRecord &rec, const QString &was, bool changed, bool attOnly)
{
    const QString name = QFileInfo(was).fileName();
    if (QFileInfo(rec.fullpath).absoluteFilePath() != was)
        ++report.renamed;
    if (attOnly) {
        report.unchangeable << name;
        return;
    }
    if (!rec.doChange)
        return;
    if (!changed) {
        report.skipped << name + QStringLiteral(": ") +
                              rec.request.refused.value_or(QCoreApplication::translate("k64::JobReport", "left as it was (see the warning before)"));
        return;
    }
    ++report.changed;
    const KindInfo *kind = kindOf(rec.ext);
    const QString reel = rec.request.reelText();
    const bool newReel = !reel.isEmpty() && reel != rec.info.reel.value_or(noReelText()) && reel != noReelText();
    if (kind && !kind->takesReel && newReel)
        report.noReel << name;
}

} // namespace

ClipList Batch::clipList() const
{
    ClipList out;
    out.reserve(todolist.size());
    for (const auto &rec : todolist)
        out.push_back(rec.get());
    return out;
}

bool Batch::regenerate()
{
    try {
        const ClipList list = clipList();
        const Settings settings = readSettings(m_ui.prefs());
        if (!generateNewtc(list, settings).complete)
            return false;
        generateReelname(list, settings);
        return generateNewname(list, settings, imagebasedExtensions()).complete;
    } catch (const std::exception &e) {
        qCDebug(lcCore) << "generation stopped:" << e.what();
        return false;
    }
}

// Made and destroyed here, where the copy job the batch owns is a whole type.
Batch::Batch(UserInterface &ui) : m_ui(ui) {}
Batch::~Batch() = default;

void Batch::stopCopyJob()
{
    if (m_copyjob) {
        m_copyjob->cancel();
        m_copyjob.release()->deleteLater();
    }
}

void Batch::render()
{
    std::optional<JobLock> lock = lockForJob(BatchJob::DoIt);
    if (!lock)
        return;
    // A message that stops the job before it began leaves the records free
    // while it is shown.
    auto refuse = [&](const QString &text) {
        lock.reset();
        m_ui.warnuser(text);
    };
    Prefs &prefs = m_ui.prefs();
    if (prefs.flag(QStringLiteral("watch")) && watchJob) {
        lock.reset(); // the watch job takes its own
        watchJob();
        return;
    }
    if (todolist.empty()) {
        refuse(QCoreApplication::translate("k64::JobReport", "nothing to do yet..."));
        return;
    }
    const QStringList failed = failedClips();
    if (!failed.isEmpty()) {
        refuse(QCoreApplication::translate("k64::JobReport", "These clips could not be analysed and cannot be changed; "
                                                     "remove them from the list first:\n%1")
                   .arg(failed.join('\n')));
        return;
    }
    for (const auto &rec : todolist) {
        if (!rec->processed) {
            refuse(QCoreApplication::translate("k64::JobReport", "Still analyzing some files, please wait a few seconds and try again"));
            return;
        }
    }

    // Targets are fixed now, in the order a change needs them.
    const ClipList list = clipList();
    const Settings settings = readJobSettings(prefs);
    generateReelname(list, settings);
    const GenerationResult tcs = generateNewtc(list, settings);
    if (!tcs.complete) {
        refuse(QCoreApplication::translate("k64::JobReport", "No change was made:\n%1").arg(tcs.reason));
        return;
    }
    const GenerationResult names = generateNewname(list, settings, imagebasedExtensions());
    if (!names.complete) {
        refuse(QCoreApplication::translate("k64::JobReport", "No change was made:\n%1").arg(names.reason));
        return;
    }
    links.clear();
    if (prefs.flag(QStringLiteral("copyfirst"))) {
        // The same question as before a change in place: the job writes to
        // the drives and changes copies.
        const OutputFolders folders = prefs.outfolderlist();
        int changing = 0;
        for (const auto &f : folders)
            changing += f.second ? 1 : 0;
        const QString text =
            QCoreApplication::translate("k64::JobReport", "You are going to copy %1 clips to %2 folders and change the copies in %3 "
                                                          "of them; the clips themselves stay as they are.\nDo you know what you are doing?")
                .arg(QString::number(size()), QString::number(folders.size()), QString::number(changing));
        if (!m_ui.askuser(text, QStringLiteral("Warning"))) {
            lock.reset();
            m_ui.info(QCoreApplication::translate("k64::JobReport", "aborted change"));
            return;
        }
        lock.reset(); // the copy job takes its own
        copyfirst(folders);
        return;
    }

    const QStringList justatt = justattExtensions();
    bool failedAt = false;
    { // the question before anything changes
        bool someAttOnly = false;
        bool someChangeable = false;
        for (const auto &rec : todolist) {
            if (justatt.contains(rec->ext))
                someAttOnly = true;
            else
                someChangeable = true;
        }
        QString text;
        if (someAttOnly)
            text = QStringLiteral("The list contains clips that cannot be changed.\nYou can only save attributes, or "
                                  "rename them!\nOtherwise they will be ignored.\n\n");
        if (!someChangeable) {
            refuse(text);
            return;
        }
        text += QCoreApplication::translate("k64::JobReport", "You are going to change %1 files in place.\nChange them now?").arg(size());
        if (!m_ui.askuser(text, QStringLiteral("Warning"))) {
            m_ui.info(QCoreApplication::translate("k64::JobReport", "aborted change"));
            return;
        }
    }

    JobReport report;
    report.headline = QCoreApplication::translate("k64::JobReport", "Do It finished.");
    report.total = size();
    const ChangeChoices choices = readChangeChoices(settings);
    {
        RecordedJob job(m_ui, QStringLiteral("Do It"), size());
        int k = 0;
        for (const int index : std::as_const(sortedlist)) {
            ++k;
            ClipRecord &rec = *todolist[size_t(index)];
            if (report.cancelled) {
                links << rec.fullpath;
                continue;
            }
            if (!job.nextClip(k, rec.newpath)) {
                report.cancelled = true;
                report.untouched = size() - k + 1;
                links << rec.fullpath;
                continue;
            }
            const bool attOnly = justatt.contains(rec.ext);
            if (!attOnly)
                links << QDir(QFileInfo(rec.newpath).absolutePath()).filePath(rec.request.newname + rec.ext);
            const QString was = QFileInfo(rec.newpath).absoluteFilePath();
            bool changed = false;
            try {
                changed = changeQtTc(rec, choices, m_ui);
            } catch (const std::exception &e) {
                // The clips before this one keep their change; this one is as it
                // was and the ones after it are not touched.
                const Error *err = dynamic_cast<const Error *>(&e);
                const QString reason = err ? err->shownReason() : QString::fromLocal8Bit(e.what());
                report.headline = QCoreApplication::translate("k64::JobReport", "Changing %1 failed:\n%2\n\nThe clips before it are changed, the clips after it are untouched.")
                                      .arg(rec.fullpath, reason);
                report.failed << QFileInfo(rec.fullpath).fileName() + QStringLiteral(": ") + reason;
                report.untouched = size() - k;
                failedAt = true;
                break;
            }
            tally(report, rec, was, changed, attOnly);
        }
    }
    lock.reset();
    if (failedAt) {
        m_ui.warnuser(report.text());
        busy = false;
        m_ui.displayClips();
        return;
    }

    clear();
    if (prefs.flag(QStringLiteral("reload")))
        reloadAfterJob(links);
    else
        m_ui.displayClips();

    if (settings.source != TimecodeSource::SourceTc && prefs.flag(QStringLiteral("reload")))
        report.tail = QCoreApplication::translate("k64::JobReport", "\n\nMind you,\n'Assume TC to be from'  is set to:\n     %1.\nYou might want to switch that to '%2'.")
                          .arg(QCoreApplication::translate("k64::Choices", label(settings.source).toUtf8().constData()),
                               QCoreApplication::translate("k64::Choices", "Source TC"));
    m_ui.warnuser(report.text());
    busy = false;
}

bool Batch::copyfirst(const OutputFolders &folders)
{
    std::optional<JobLock> lock = lockForJob(BatchJob::Copy);
    if (!lock)
        return false;
    // Only the display is sorted; the job takes the clips in load order.
    sortRecords(QStringLiteral("fullpath"));
    m_ui.displayClips();
    m_copyjob = std::make_unique<CopyJob>(m_ui);
    CopyJob *job = m_copyjob.get();
    job->onFinished = [this](const CopyJobResult &result) { copyJobEnded(result); };
    job->withProgress = true;
    // Held until the job has ended, which may be within start().
    m_copyLock.emplace(std::move(*lock));
    if (job->start(clipList(), folders, CopySettings::fromPrefs(m_ui)))
        return true;
    if (m_copyjob.get() == job) {
        m_copyjob.reset();
        m_copyLock.reset();
    }
    return false;
}

void Batch::copyJobEnded(const CopyJobResult &result)
{
    // Called from the job's own step: it goes once that step has returned.
    if (m_copyjob)
        m_copyjob.release()->deleteLater();
    m_copyLock.reset();
    links = result.links;
    // The table keeps showing the card: the copies are on their drives, and
    // a second "Do It" must not copy copies. The card itself is unchanged,
    // so its records still stand.
    m_ui.displayClips();
    m_ui.warnuser(result.message());
    m_ui.info(result.status());
}

void Batch::revertAll()
{
    std::optional<JobLock> lock = lockForJob(BatchJob::Revert);
    if (!lock)
        return;
    if (todolist.empty()) {
        lock.reset();
        m_ui.warnuser(QCoreApplication::translate("k64::JobReport", "nothing to do yet..."));
        return;
    }
    JobReport report;
    report.headline = QCoreApplication::translate("k64::JobReport", "Revert finished.");
    report.total = size();
    {
        RecordedJob job(m_ui, QStringLiteral("Revert"), size(), RecordedJob::Kind::Revert);
        QSet<QString> done;
        int k = 0;
        for (const int index : std::as_const(sortedlist)) {
            ++k;
            ClipRecord &rec = *todolist[size_t(index)];
            if (report.cancelled)
                continue;
            if (!job.nextClip(k, rec.fullpath)) {
                report.cancelled = true;
                report.untouched = size() - k + 1;
                continue;
            }
            // Two records of one file (or of one sequence folder) are one revert.
            const QFileInfo fi(rec.fullpath);
            const KindInfo *kind = kindOf(rec.ext);
            const QString key = kind && kind->sequenceFrame ? fi.absolutePath() : fi.absoluteFilePath();
            if (done.contains(key))
                continue;
            done.insert(key);
            const RevertOutcome o = revertClip(job, rec.fullpath, rec.info.backup.has_value());
            switch (o.result) {
            case RevertOutcome::Result::Reverted: ++report.reverted; break;
            case RevertOutcome::Result::Nothing: ++report.nothingToRevert; break;
            case RevertOutcome::Result::NotReverted: report.notReverted << o.problems; break;
            }
            if (o.nameBack)
                ++report.namesBack;
            rec.fullpath = o.path;
        }
    }
    QStringList paths;
    for (const auto &rec : todolist)
        paths << rec->fullpath;
    lock.reset();
    clear();
    if (m_ui.prefs().flag(QStringLiteral("reload")))
        reloadAfterJob(paths);
    else
        m_ui.displayClips();
    m_ui.warnuser(report.text());
}

void Batch::reloadAfterJob(const QStringList &paths)
{
    // The clips are loaded again from where they now stand; the folder picker
    // keeps starting where the user loaded them from.
    Prefs &prefs = m_ui.prefs();
    const QString root = prefs.str(QStringLiteral("lastinputloc"));
    getfiles(paths);
    prefs.setStr(QStringLiteral("lastinputloc"), root);
}

void Batch::saveatt()
{
    // Held through the closing message as well: the progress dialog stays
    // until it has been read.
    const std::optional<JobLock> lock = lockForJob(BatchJob::SaveAttributes);
    if (lock)
        k64::saveatt(clipList(), m_ui);
}

void Batch::loadatt()
{
    int failed = 0;
    {
        const std::optional<JobLock> lock = lockForJob(BatchJob::LoadAttributes);
        if (!lock)
            return;
        failed = readAttributes(clipList());
    }
    attributesLoaded(failed, m_ui);
}

} // namespace k64
