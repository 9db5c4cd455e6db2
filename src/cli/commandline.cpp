#include "commandline.h"

#include "clips/recordfactory.h"
#include "jobs/jobreport.h"
#include "jobs/undojob.h"
#include "clips/change.h"
#include "batch/generate.h"
#include "prefs/settings.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <cstdio>

namespace k64 {

CommandLine::CommandLine(QStringList args, QTextStream *err, QObject *parent)
    : QObject(parent), m_args(std::move(args)), m_err(err)
{
    try {
        m_prefs.loadprefs();
    } catch (const Error &e) {
        // The settings folder may be unwritable; the run goes on with defaults.
        info(e.message());
    }
}

QStringList CommandLine::fpslist()
{
    return {"23.976", "24", "25", "29.97", "29.97d", "30", "47.952", "48", "50", "59.94", "59.94d", "60"};
}

QString CommandLine::usageText() const
{
    QString text = QStringLiteral("Version: ") + m_prefs.str(QStringLiteral("version")) +
                   QStringLiteral(" Usage: Kestrana64 [filename] {-fps fps} {-tc timecode} {-reel reelname}\nfps can be: ");
    for (const QString &f : fpslist())
        text += f + QStringLiteral(", ");
    return text + QStringLiteral("\nKestrana64 --revert filename undoes the last change of the file and its name");
}

void CommandLine::end(const QString &text, int status)
{
    m_output += text + QLatin1Char('\n');
    if (m_err) {
        *m_err << text << '\n';
        m_err->flush();
    } else {
        const QByteArray b = (text + QLatin1Char('\n')).toLocal8Bit();
        std::fwrite(b.constData(), 1, size_t(b.size()), stderr);
        std::fflush(stderr);
    }
    m_ended = true;
    m_status = status;
    m_timeout.stop();
    emit finished(status);
}

bool CommandLine::parsecommandline()
{
    if (m_args.isEmpty()) {
        end(usageText(), 0);
        return false;
    }
    // "--revert FILE", unless a file of that very name is meant.
    if (m_args.first() == QLatin1String("--revert") && !QFileInfo(m_args.first()).isFile()) {
        if (m_args.size() != 2)
            end(QStringLiteral("Usage: Kestrana64 --revert filename"), 1);
        else
            revertcommandline(m_args[1]);
        return false;
    }
    const QString first = m_args.first();
    if (first.size() < 8 && first.toLower().contains(QLatin1String("-h"))) {
        end(usageText(), 0);
        return false;
    }
    if (!QFileInfo(first).isFile()) {
        end(first + QStringLiteral(" No such file"), 1);
        return false;
    }
    // The first argument is always the file, whatever its name looks like.
    for (int i = 1; i < m_args.size(); ++i) {
        if (m_args[i].compare(QLatin1String("-fps"), Qt::CaseInsensitive) != 0)
            continue;
        if (i + 1 >= m_args.size()) {
            end(QStringLiteral("no FPS entered"), 1);
            return false;
        }
        const QString value = m_args[i + 1];
        if (!fpslist().contains(value)) {
            end(value + QStringLiteral(" is not a valid framerate, use -h for a list."), 1);
            return false;
        }
        m_prefs.setStr(QStringLiteral("colorsystem"), value);
        break;
    }
    try {
        m_cmditem = makeClipRecord(*this, first, true);
    } catch (const std::exception &e) {
        end(QStringLiteral("error, could parse: ") + first + QLatin1Char('\n') + QString::fromStdString(e.what()), 1);
        return false;
    }
    // The record says when its analysis ends (done or failed) through
    // displayClips(); a clip our own reader decided is done already. The
    // timer only bounds a probe that never ends.
    m_timeout.setSingleShot(true);
    m_timeout.setInterval(analysisTimeoutMs);
    connect(&m_timeout, &QTimer::timeout, this, &CommandLine::analysisTimedOut);
    m_timeout.start();
    displayClips();
    return true;
}

void CommandLine::displayClips()
{
    if (m_ended || !m_cmditem || m_finishQueued)
        return;
    if (!m_cmditem->processed && m_cmditem->failure.isEmpty())
        return;
    // Finished from the event loop, never from inside the record's own call.
    m_finishQueued = true;
    QMetaObject::invokeMethod(this, [this] {
        m_finishQueued = false;
        finishcommandline();
    }, Qt::QueuedConnection);
}

void CommandLine::analysisTimedOut()
{
    if (m_ended || !m_cmditem || m_cmditem->processed || !m_cmditem->failure.isEmpty())
        return;
    end(QStringLiteral("error, could not analyse: ") + m_args.first() +
            QStringLiteral("\nthe analysis did not finish within %1 seconds").arg(analysisTimeoutMs / 1000),
        1);
}

void CommandLine::finishcommandline()
{
    if (m_ended)
        return;
    ClipRecord &clip = *m_cmditem;
    if (!clip.processed) {
        // A probe that cannot start or prints nothing usable must still end the run.
        if (!clip.failure.isEmpty())
            end(QStringLiteral("error, could not analyse: ") + m_args.first() + QLatin1Char('\n') + clip.failure, 1);
        return;
    }
    m_timeout.stop();
    if (m_args.size() == 1) {
        end(QStringLiteral("tc:\t") + clip.tc + QLatin1Char('\n') + QStringLiteral("reelname:\t") + clip.reelname, 0);
        return;
    }
    // Without -tc the start stays the one shown (none read: midnight), without
    // -reel the reel stays the one read; each as given, for the formats to count.
    QString newTC = clip.hasTimecode() ? clip.tc : QStringLiteral("00:00:00:00");
    QString newReel = clip.reelname;
    bool tcGiven = false;
    std::optional<TimecodeSource> tcSource;
    // The file name (first) and the value after an option are never options,
    // so a file called "-reel.mov" or a reel called "-B" stays what it is.
    for (int i = 1; i < m_args.size(); ++i) {
        const QString a = m_args[i];
        if (!a.startsWith('-'))
            continue;
        const QString low = a.toLower();
        const bool hasNext = i + 1 < m_args.size();
        // Before "-tc", which it contains.
        if (low == QLatin1String("-tcsource")) {
            if (!hasNext)
                return end(QStringLiteral("no TC source entered: use source, ctime, mtime or ltc"), 1);
            const QString v = m_args[++i].toLower();
            if (v == QLatin1String("source"))
                tcSource = TimecodeSource::SourceTc;
            else if (v == QLatin1String("ctime"))
                tcSource = TimecodeSource::CreationTime;
            else if (v == QLatin1String("mtime"))
                tcSource = TimecodeSource::ModificationTime;
            else if (v == QLatin1String("ltc"))
                tcSource = TimecodeSource::Ltc;
            else
                return end(m_args[i] + QStringLiteral(" is not a TC source: use source, ctime, mtime or ltc"), 1);
            continue;
        }
        if (low.contains(QLatin1String("tc")) || low.contains(QLatin1String("timecode"))) {
            if (!hasNext)
                return end(QStringLiteral("no TC entered"), 1);
            newTC = m_args[i + 1];
            tcGiven = true;
        }
        if (low.contains(QLatin1String("fps"))) {
            if (!hasNext)
                return end(QStringLiteral("no FPS entered"), 1);
            clip.fps = m_args[i + 1];
        }
        if (low.contains(QLatin1String("reel"))) {
            if (!hasNext)
                return end(QStringLiteral("no Reelname entered"), 1);
            newReel = m_args[i + 1];
        }
        if (low.contains(QLatin1String("tc")) || low.contains(QLatin1String("timecode")) || low.contains(QLatin1String("fps")) ||
            low.contains(QLatin1String("reel")))
            ++i;
    }
    if (m_args.size() == 2 && m_args[1].contains(':'))
        newTC = m_args[1];
    if (tcSource) {
        if (tcGiven)
            return end(QStringLiteral("-tc and -tcsource cannot be used together"), 1);
        // The start as the window's "Assume TC to be from" gives it, taken as it is.
        Settings settings = readJobSettings(m_prefs);
        settings.source = *tcSource;
        settings.output = OutputMode::AsChosen;
        const GenerationResult generated = generateNewtc(ClipList{&clip}, settings);
        if (!generated.complete)
            return end(QStringLiteral("error\n") + generated.reason, 1);
        if (!generated.refused.isEmpty())
            return end(QStringLiteral("error\n") + generated.refused.join(QLatin1Char('\n')) +
                           QStringLiteral("\nnothing was changed"),
                       1);
        if (clip.ltc && clip.ltc->found())
            info(QStringLiteral("LTC: ") + clip.ltc->summary());
    } else {
        clip.request.setStartLabel(clip.fps, newTC);
    }
    clip.request.setReel(newReel);
    try {
        // Recorded like a job of the window, so "--revert" can undo it.
        RecordedJob job(*this, QStringLiteral("Command line"), 1);
        job.nextClip(1, clip.newpath);
        // A change skipped after a warning (a malformed custom aspect) is no success.
        if (!changeQtTc(clip, readJobSettings(m_prefs), *this)) {
            end(QStringLiteral("error\n") + clip.newpath + QStringLiteral(": nothing was changed (see the warning above)"), 1);
            return;
        }
    } catch (const std::exception &e) {
        end(QStringLiteral("error\n") + QString::fromStdString(e.what()), 1);
        return;
    }
    // A reel name the file cannot take is said, not passed over in an "ok".
    const QString reel = reelNotWritten(clip);
    end(reel.isEmpty() ? QStringLiteral("ok") : QStringLiteral("ok\n") + reel, 0);
}

void CommandLine::revertcommandline(const QString &path)
{
    QString target = path;
    if (!QFileInfo::exists(path)) {
        // The file may have been renamed by the change being undone.
        target = UndoStore(undoFolder(m_prefs)).renamedFrom(path);
        if (target.isEmpty()) {
            end(path + QStringLiteral(" No such file"), 1);
            return;
        }
    }
    JobReport report;
    report.headline = QStringLiteral("Revert should be done!");
    {
        RecordedJob job(*this, QStringLiteral("Revert"), 1);
        job.nextClip(1, target);
        // A movie is read again by the swap itself, which tells whether it holds a backup.
        const RevertOutcome o = revertClip(job, target, true);
        switch (o.result) {
        case RevertOutcome::Result::Reverted: report.reverted = 1; break;
        case RevertOutcome::Result::Nothing: report.nothingToRevert = 1; break;
        case RevertOutcome::Result::NotReverted: report.notReverted = o.problems; break;
        }
        report.namesBack = o.nameBack ? 1 : 0;
        if (o.path != QFileInfo(target).absoluteFilePath() && o.nameBack)
            report.tail = QStringLiteral("\n") + o.path;
    }
    end(report.text(), report.reverted == 1 && report.notReverted.isEmpty() ? 0 : 1);
}

void CommandLine::info(const QString &text)
{
    std::fprintf(stdout, "%s\n", qPrintable(text));
}

void CommandLine::warnuser(const QString &text, const QString &kind)
{
    const QByteArray b = (kind + QStringLiteral(": ") + text + QLatin1Char('\n')).toLocal8Bit();
    std::fwrite(b.constData(), 1, size_t(b.size()), stderr);
}

bool CommandLine::askuser(const QString &msg, const QString &kind)
{
    // Nobody can answer without a window; a question is taken as No so that a
    // script never changes more than it asked for.
    warnuser(msg + QStringLiteral(" (answered No: no window to ask in)"), kind);
    return false;
}

} // namespace k64
