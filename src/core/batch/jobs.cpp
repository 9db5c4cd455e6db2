// The jobs over the whole batch: "Do It" (the plain job), revert, and the
// attribute sidecars.
#include "batch/attributes.h"
#include "batch/batch.h"
#include "batch/generate.h"
#include "clips/change.h"

#include <QDir>
#include <QFileInfo>
#include <cstdio>

namespace k64 {

ClipList Batch::clipList() const
{
    ClipList out;
    out.reserve(todolist.size());
    for (const auto &rec : todolist)
        out.push_back(rec.get());
    return out;
}

// Runs timecode, then reel, then name generation. It returns false when the timecode or name pass
// stops early or any pass throws; the reel pass runs only after timecodes are complete, and
// exception text goes to stdout.
bool Batch::regenerate()
{
    try {
        const ClipList list = clipList();
        if (!generateNewtc(list, m_ui.prefs()).complete)
            return false;
        generateReelname(list, m_ui.prefs());
        return generateNewname(list, m_ui.prefs(), imagebasedExtensions()).complete;
    } catch (const std::exception &e) {
        std::printf("generation stopped: %s\n", e.what());
        return false;
    }
}

// Each check before generation returns with a warning and changes nothing. These are watch mode
// handing over to watchJob, Copy first, an empty batch, clips that failed analysis, and clips
// still being analysed. After that, targets are generated, the user confirms, each clip is
// changed, and the batch is cleared and optionally reloaded.
void Batch::render()
{
    Prefs &prefs = m_ui.prefs();
    if (prefs.flag(QStringLiteral("watch")) && watchJob) {
        watchJob();
        return;
    }
    if (prefs.flag(QStringLiteral("copyfirst"))) {
        m_ui.warnuser(QStringLiteral("Copying to output folders first is not available in this version yet.\n"
                                     "Switch off 'Copy first' to change the clips in place."));
        return;
    }
    if (todolist.empty()) {
        m_ui.warnuser(QStringLiteral("nothing to do yet..."));
        return;
    }
    const QStringList failed = failedClips();
    if (!failed.isEmpty()) {
        m_ui.warnuser(QStringLiteral("These clips could not be analysed and cannot be changed; "
                                     "remove them from the list first:\n") + failed.join('\n'));
        return;
    }
    for (const auto &rec : todolist) {
        if (!rec->processed) {
            m_ui.warnuser(QStringLiteral("Still analyzing some files, please wait a few seconds and try again"));
            return;
        }
    }

    // Targets are fixed now, in the order a change needs them.
    const ClipList list = clipList();
    generateReelname(list, prefs);
    // A timecode or name run that stops returns here, before any file has been touched.
    const GenerationResult tcs = generateNewtc(list, prefs);
    if (!tcs.complete) {
        m_ui.warnuser(QStringLiteral("No change was made:\n") + tcs.reason);
        return;
    }
    const GenerationResult names = generateNewname(list, prefs, imagebasedExtensions());
    if (!names.complete) {
        m_ui.warnuser(QStringLiteral("No change was made:\n") + names.reason);
        return;
    }
    // Collects the path each changed clip will have afterwards; these are the files a reload
    // opens.
    links.clear();

    const QStringList justatt = justattExtensions();
    { // the question before anything changes
        bool someAttOnly = false;
        bool someChangeable = false;
        for (const auto &rec : todolist) {
            if (justatt.contains(rec->ext))
                someAttOnly = true;
            else
                someChangeable = true;
        }
        // A batch made only of attribute-only clips gets the warning alone and no question.
        QString text;
        if (someAttOnly)
            text = QStringLiteral("The list contains clips that cannot be changed.\nYou can only save attributes, or "
                                  "rename them!\nOtherwise they will be ignored.\n\n");
        if (!someChangeable) {
            m_ui.warnuser(text);
            return;
        }
        // The count is the whole batch, attribute-only clips included.
        text += QStringLiteral("You are going to change ") + QString::number(size()) +
                QStringLiteral(" files.\nDo you know what you are doing?");
        if (!m_ui.askuser(text, QStringLiteral("Warning"))) {
            m_ui.info(QStringLiteral("aborted change"));
            return;
        }
    }

    for (const int index : std::as_const(sortedlist)) {
        ClipRecord &rec = *todolist[size_t(index)];
        // Attribute-only clips are left out of links, so a reload does not bring them back.
        if (!justatt.contains(rec.ext))
            links << QDir(QFileInfo(rec.newpath).absolutePath()).filePath(rec.newname + rec.ext);
        try {
            changeQtTc(rec, m_ui);
        } catch (const std::exception &e) {
            // The clips before this one keep their change; this one is as it
            // was and the ones after it are not touched.
            const Error *err = dynamic_cast<const Error *>(&e);
            // An Error's own reason is preferred; any other exception shows its what() text.
            const QString reason = err ? err->reason() : QString::fromLocal8Bit(e.what());
            m_ui.warnuser(QStringLiteral("Changing ") + rec.fullpath + QStringLiteral(" failed:\n") + reason +
                          QStringLiteral("\n\nThe clips before it are changed, the clips after it are untouched."));
            // On failure the records stay in the batch, so the table can show the state they are
            // in now.
            busy = false;
            m_ui.displayClips();
            return;
        }
    }

    // The records are dropped only after every clip is changed; links still holds their new paths
    // for the reload.
    clear();
    if (prefs.flag(QStringLiteral("reload")))
        getfiles(links);
    else
        m_ui.displayClips();

    QString text = QStringLiteral("Changes should be done!");
    const QString input = prefs.str(QStringLiteral("inputtimecode"));
    // The reminder is added only when reloading and the timecode source is not "Source TC".
    if (input != QLatin1String("Source TC") && prefs.flag(QStringLiteral("reload")))
        text += QStringLiteral("\n\nMind you,\n'Assume TC to be from'  is set to:\n     ") + input +
                QStringLiteral(".\nYou might want to switch that to 'Source TC'.");
    m_ui.warnuser(text);
    busy = false;
}

// k64::revert returns the paths to reload. Only Error is caught here; other exceptions reach the
// caller.
void Batch::revertAll()
{
    if (todolist.empty()) {
        m_ui.warnuser(QStringLiteral("nothing to do yet..."));
        return;
    }
    QStringList paths;
    try {
        paths = k64::revert(clipList(), m_ui);
    } catch (const Error &e) {
        // The files before this one are reverted; the list stays so the user
        // sees what was loaded.
        m_ui.warnuser(QStringLiteral("Revert stopped at ") + e.file() + QStringLiteral(":\n") + e.reason());
        m_ui.displayClips();
        return;
    }
    clear();
    if (m_ui.prefs().flag(QStringLiteral("reload")))
        getfiles(paths);
    else
        m_ui.displayClips();
}

// The sidecar jobs get a fresh list each call and do no empty-batch check of their own.
void Batch::saveatt() { k64::saveatt(clipList(), m_ui); }
void Batch::loadatt() { k64::loadatt(clipList(), m_ui); }

} // namespace k64
