/*
 * Runs kestrana64 without a window. The constructor parses the arguments, rejects a missing
 * operand, and loads the settings. parsecommandline either answers at once (help, version, revert,
 * verify) or makes one Clip per gathered file and starts the analysis. pump then drives the
 * analysis, with at most 8 probes at a time, and runs again on each displayClips call until every
 * clip is ready or the timer marks the rest timed out. finishRun reports, changes or checks the
 * clips, adds JSON if asked, and calls end. end emits finished exactly once with the exit status.
 * Every line goes through say, report or complain, which also keep a copy in m_output.
 */
#include "commandline.h"

#include "readers.h"

#include "batch/cliplist.h"
#include "batch/gather.h"
#include "batch/generate.h"
#include "batch/rowcells.h"
#include "clips/change.h"
#include "clips/kinds.h"
#include "clips/recordfactory.h"
#include "clips/reelname.h"
#include "formats/quicktime/tmcdtrack.h"
#include "formats/sequence/imagesequence.h"
#include "jobs/jobreport.h"
#include "jobs/undojob.h"
#include "mhl/verify.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#endif

namespace k64 {

namespace {

using json = nlohmann::ordered_json;

// Turns a QString into a UTF-8 std::string, the form every JSON value below is built from.
std::string s(const QString &t) { return t.toStdString(); }

// A file's modification time, to the nanosecond where the system keeps it.
struct FileTime {
    // The file whose time is put back by restoreTime.
    QString path;
#ifdef Q_OS_UNIX
    // The nanosecond time from stat, used to restore the time on Unix.
    struct timespec mtime {};
#endif
    // Qt's reading of the same time. It is the restore source where there is no utimensat, and on
    // every system it is the validity test.
    QDateTime qt;
};

// Gives nothing when stat fails or Qt sees no valid time. The caller then skips that file, and its
// time is neither kept nor reported.
std::optional<FileTime> modificationTime(const QString &path)
{
    FileTime t;
    t.path = path;
#ifdef Q_OS_UNIX
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    t.mtime = st.st_mtim;
#endif
    t.qt = QFileInfo(path).lastModified();
    if (!t.qt.isValid())
        return std::nullopt;
    return t;
}

// Puts a modification time back; the reason when it could not be.
QString restoreTime(const FileTime &t)
{
#ifdef Q_OS_UNIX
    // Index 0 is the access time and index 1 the modification time. UTIME_OMIT leaves access
    // untouched, so only the saved mtime is written back, nanoseconds included.
    struct timespec times[2];
    times[0].tv_sec = 0;
    times[0].tv_nsec = UTIME_OMIT;
    times[1] = t.mtime;
    // Flag 0 follows a symbolic link, so the file it names gets the time. An empty return means
    // success; otherwise the system's error text is returned.
    if (::utimensat(AT_FDCWD, QFile::encodeName(t.path).constData(), times, 0) != 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    return QString();
#else
    // Without utimensat the file must be opened for writing to set its time. Qt's error string
    // becomes the reason.
    QFile f(t.path);
    if (!f.open(QIODevice::ReadWrite) || !f.setFileTime(t.qt, QFileDevice::FileModificationTime))
        return f.errorString();
    return QString();
#endif
}

// The files a change of the clip may write: the clip's file, or every file of
// a sequence's folder (frames and the sound files beside them).
QStringList filesOf(const ClipRecord &clip)
{
    // An ordinary clip writes only its own file.
    if (!isSequenceFrame(clip.ext))
        return {clip.fullpath};
    // A sequence frame stands for its whole folder. The frame and sound file names are joined to
    // the sequence's folder so each one's time can be saved and restored.
    const ImageSequence seq = listImageSequence(clip.fullpath);
    QStringList out;
    for (const QString &f : seq.imagelist + seq.wavlist)
        out << QDir(seq.folder).filePath(f);
    return out;
}

// The "kind" label of the JSON output. An extension kindOf does not know gives "unknown". An
// attribute-only kind is named by its extension without the dot, upper-cased, so ".abc" gives
// "ABC".
QString kindName(const QString &ext)
{
    const KindInfo *k = kindOf(ext);
    if (!k)
        return QStringLiteral("unknown");
    switch (k->kind) {
    case ClipKind::Movie: return QStringLiteral("QuickTime");
    case ClipKind::Mxf: return QStringLiteral("MXF");
    case ClipKind::Wav: return QStringLiteral("WAV");
    case ClipKind::DngSequence: return QStringLiteral("DNG");
    case ClipKind::ArriSequence: return QStringLiteral("ARRI");
    case ClipKind::AttributeOnly: return ext.mid(1).toUpper();
    }
    return QStringLiteral("unknown");
}

// Outcome lines already start with the clip's path. So an Error about that same file, compared as
// written or as an absolute path, gives only its reason, and an Error about another file gives its
// full message. Any other exception gives its what() text.
QString reasonOf(const std::exception &e, const QString &path)
{
    if (const auto *err = dynamic_cast<const Error *>(&e)) {
        // The line names the clip already.
        if (err->file() == path || QFileInfo(err->file()).absoluteFilePath() == QFileInfo(path).absoluteFilePath())
            return err->reason();
        return err->message();
    }
    return QString::fromLocal8Bit(e.what());
}

// Each place carries either "value" or "problem", never both, and "details" only when there are
// some. The summary adds whether all starts and all reels agree, plus the clip-wide problem when
// there is one.
json placesJson(const ClipPlaces &p)
{
    json list = json::array();
    for (const TimecodePlace &pl : p.places) {
        json j = {{"where", s(pl.where)}, {"holds", pl.holds == TimecodePlace::Holds::Start ? "start" : "reel"}};
        if (pl.problem.isEmpty())
            j["value"] = s(pl.value);
        else
            j["problem"] = s(pl.problem);
        if (!pl.details.isEmpty()) {
            json d = json::array();
            for (const QString &x : pl.details)
                d.push_back(s(x));
            j["details"] = d;
        }
        list.push_back(j);
    }
    json out = {{"places", list}, {"startsAgree", p.startsAgree()}, {"reelsAgree", p.reelsAgree()}};
    if (!p.problem.isEmpty())
        out["problem"] = s(p.problem);
    return out;
}

} // namespace

// One operand's state through the whole run, kept in m_clips in path order. That order is the
// order of every output line and every JSON entry.
struct CommandLine::Clip {
    QString path;
    std::unique_ptr<ClipRecord> rec;
    // The clip's outcome line when it failed; it is then left as it was.
    QString failure;
    // Set only once changeQtTc has reported a write.
    bool changed = false;
    // Set by analysisStalled for a clip still unfinished when the timer fired.
    bool timedOut = false;
    // Each entry becomes a stderr line and makes the exit status NotWritten unless some clip
    // failed.
    QStringList notWritten; // "what: why"
    // Readings of the file's timecode places. "after" is read only for a changed clip.
    ClipPlaces before, after;
    // The shown start and reel, taken in change mode before generation. printJson reports them in
    // place of the current values.
    QString tcBefore, reelBefore;
    // --check
    OutsideReadings outside;
    // Only checkClips clears this; it stays true in the other modes.
    bool agrees = true;

    // Ready means the run needs nothing more from the clip: either it failed here, or its record
    // finished with a result or a failure. pump finishes the run only when every clip is ready.
    bool ready() const { return !failure.isEmpty() || (rec && (rec->processed || !rec->failure.isEmpty())); }
    // Only a usable clip is reported, changed or checked; every other clip has a failure line.
    bool usable() const { return failure.isEmpty() && rec && rec->processed && rec->failure.isEmpty(); }
};

CommandLine::CommandLine(QStringList args, QTextStream *err, QTextStream *out, QObject *parent)
    : QObject(parent), m_args(std::move(args)), m_err(err), m_out(out)
{
    // A parse error, help and version are kept for parsecommandline, which reports them and ends
    // the run.
    m_parsed = parseArguments(m_args);
    m_quiet = m_parsed.has(QStringLiteral("quiet"));
    m_verbose = m_parsed.has(QStringLiteral("verbose"));
    // These runs return before the operand check and before the settings are read.
    if (!m_parsed.error.isEmpty() || m_parsed.has(QStringLiteral("help")) || m_parsed.has(QStringLiteral("version")))
        return;
    // Every name must be there before anything is read, the settings included.
    const QString mode = m_parsed.mode();
    // Revert is left out because a name to revert may be one the change renamed away. revertFiles
    // looks such a name up in the undo store.
    if (mode != QLatin1String("revert") && mode != QLatin1String("window")) {
        // Matches an operand such as "01:00:00:00" or "-00:00:10;00", which was most likely meant
        // as the value of -tc.
        static const QRegularExpression looksLikeTc(QStringLiteral("^[+-]?\\d{1,2}:\\d{2}:\\d{2}[:;.]\\d{2,3}$"));
        for (const QString &op : std::as_const(m_parsed.operands)) {
            const QFileInfo fi(op);
            if (fi.isFile() || fi.isDir())
                continue;
            // A dangling link does not exist but is a link, so it is "neither a file nor a
            // folder", not "no such file".
            QString why = fi.exists() || fi.isSymLink() ? QStringLiteral("neither a file nor a folder") : QStringLiteral("no such file or folder");
            if (looksLikeTc.match(op).hasMatch())
                why += QStringLiteral(" (a new start is given as -tc %1)").arg(op);
            // Stops at the first bad operand. parsecommandline turns this into a usage error
            // before any clip is read.
            m_parsed.error = op + QStringLiteral(": ") + why;
            return;
        }
    }
    try {
        // Loaded only for runs that passed the operand check. A failure here leaves the defaults
        // and is shown only with --verbose.
        m_prefs.loadprefs();
    } catch (const Error &e) {
        // The settings folder may be unwritable; the run goes on with defaults.
        verbose(e.message());
    }
}

CommandLine::~CommandLine() = default;

// The one output that --quiet hides.
void CommandLine::say(const QString &text)
{
    if (!m_quiet)
        report(text);
}

// Printed whatever --quiet says. It is flushed at once, so that stdout and stderr lines stay in
// order when both go to one terminal.
void CommandLine::report(const QString &text)
{
    m_output += text + QLatin1Char('\n');
    if (m_out) {
        *m_out << text << '\n';
        m_out->flush();
    } else {
        const QByteArray b = (text + QLatin1Char('\n')).toLocal8Bit();
        std::fwrite(b.constData(), 1, size_t(b.size()), stdout);
        std::fflush(stdout);
    }
}

// Errors and warnings go to the error stream, or to stderr, and are also kept in m_output.
void CommandLine::complain(const QString &text)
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
}

// With --verbose, progress lines join the error stream, so stdout keeps only results.
void CommandLine::verbose(const QString &text)
{
    if (m_verbose)
        complain(text);
}

// Only the first call counts. A later call does not change the status or emit again. main connects
// finished to quitting the event loop.
void CommandLine::end(int status)
{
    if (m_ended)
        return;
    m_ended = true;
    m_status = status;
    m_timeout.stop();
    emit finished(status);
}

// A usage problem: the message on stderr and the Usage status.
void CommandLine::usageError(const QString &text)
{
    complain(QStringLiteral("kestrana64: ") + text);
    end(exitcode::Usage);
}

// Turns the options into job settings. Example: "-mode offset -tc -00:00:10:00" gives DecreaseBy
// with the timecode "00:00:10:00". -tc without -mode means fixed. Neither option means the starts
// as chosen from the source. An unknown -tcsource falls back to the source timecode. An empty -tz
// reads as 0 hours.
Settings CommandLine::settingsFor(const ParsedArgs &a, Settings st)
{
    // What a movie change writes (speed, aspect, colour, tracks) stays as the
    // preferences say; how starts and reels are made comes from the options
    // alone, so a script does the same whatever the window was last set to.
    st.rename = false;
    // Without -fps no project rate is set, so each clip keeps its own rate.
    st.projectRate = a.has(QStringLiteral("fps")) ? std::optional<QString>(a.value(QStringLiteral("fps"))) : std::nullopt;
    st.forceDrop = st.forceNonDrop = false;
    const QString src = a.value(QStringLiteral("tcsource"));
    st.source = src == QLatin1String("ctime")   ? TimecodeSource::CreationTime
                : src == QLatin1String("mtime") ? TimecodeSource::ModificationTime
                : src == QLatin1String("ltc")   ? TimecodeSource::Ltc
                                                : TimecodeSource::SourceTc;
    st.timezoneHours = a.value(QStringLiteral("tz")).toDouble();
    st.assumeNonDrop = false;
    QString tc = a.value(QStringLiteral("tc"));
    QString mode = a.value(QStringLiteral("mode"));
    if (mode.isEmpty())
        mode = a.has(QStringLiteral("tc")) ? QStringLiteral("fixed") : QStringLiteral("source");
    if (mode == QLatin1String("fixed")) {
        st.output = OutputMode::FixedTo;
    } else if (mode == QLatin1String("recrun")) {
        st.output = OutputMode::RecRun;
    } else if (mode == QLatin1String("offset")) {
        st.output = tc.startsWith('-') ? OutputMode::DecreaseBy : OutputMode::IncreaseBy;
        if (tc.startsWith('-') || tc.startsWith('+'))
            tc.remove(0, 1);
    } else {
        st.output = OutputMode::AsChosen;
    }
    st.timecode = tc;
    // No stored sample position: every WAV start follows the label.
    st.samples = -1;
    // -newhour and -essencetc override the settings only when given; otherwise the preference
    // stands.
    if (a.has(QStringLiteral("newhour")))
        st.newHour = a.value(QStringLiteral("newhour")) == QLatin1String("on");
    if (a.has(QStringLiteral("essencetc")))
        st.essenceTimecodes = a.value(QStringLiteral("essencetc")) == QLatin1String("on");
    st.customReel = a.has(QStringLiteral("reel"));
    st.reelName = a.value(QStringLiteral("reel"));
    st.reelWithFile = a.has(QStringLiteral("reelfile"));
    st.reelWithFolder = a.has(QStringLiteral("reelfolder"));
    const QString rc = a.value(QStringLiteral("reelcase"));
    // Any -reelcase other than upper or lower leaves the reel's case as it is.
    st.reelCase = rc == QLatin1String("upper") ? ReelCase::Upper : rc == QLatin1String("lower") ? ReelCase::Lower : ReelCase::AsIs;
    return st;
}

// Returns true only when the analysis is still running and main must run the event loop until
// finished. Every other path has already called end, and main returns that status at once.
bool CommandLine::parsecommandline()
{
    if (!m_parsed.error.isEmpty()) {
        usageError(m_parsed.error);
        return false;
    }
    if (m_parsed.has(QStringLiteral("help"))) {
        report(usageText(QString::fromLatin1(kProgramVersion)).trimmed());
        end(exitcode::Done);
        return false;
    }
    if (m_parsed.has(QStringLiteral("version"))) {
        report(QStringLiteral("kestrana64 ") + QString::fromLatin1(kProgramVersion));
        end(exitcode::Done);
        return false;
    }
    const QString mode = m_parsed.mode();
    if (mode == QLatin1String("window")) {
        usageError(QStringLiteral("--window: opens the window; not a command-line run"));
        return false;
    }
    if (mode == QLatin1String("revert")) {
        revertFiles();
        return false;
    }
    if (mode == QLatin1String("verify")) {
        verifyFolders();
        return false;
    }
    // A run with no change option only reports.
    m_runMode = mode == QLatin1String("check") ? QStringLiteral("check")
                : m_parsed.changes()           ? QStringLiteral("change")
                                               : QStringLiteral("report");

    // Folders are gathered as the window gathers them; a file named is taken
    // whatever its extension (it is tried as a movie).
    const bool sub = m_parsed.has(QStringLiteral("subfolders")) ? m_parsed.value(QStringLiteral("subfolders")) == QLatin1String("on")
                                                                : m_prefs.flag(QStringLiteral("sourceSub"));
    QStringList paths;
    QSet<QString> seen;
    QStringList folders;
    // Named files are taken whatever their extension and deduplicated by their clean absolute
    // path. Folders are gathered together below.
    for (const QString &op : std::as_const(m_parsed.operands)) {
        const QFileInfo fi(op);
        if (fi.isDir()) {
            folders << op;
        } else {
            const QString p = QDir::cleanPath(fi.absoluteFilePath());
            if (!seen.contains(p)) {
                seen.insert(p);
                paths << p;
            }
        }
    }
    if (!folders.isEmpty()) {
        // Files that were named and are also found in a folder appear only once.
        const Gathered g = gatherClips(folders, sub, imagebasedExtensions());
        for (const QString &p : g.files)
            if (!seen.contains(p)) {
                seen.insert(p);
                paths << p;
            }
        // A folder is named only when all folders together yield nothing.
        if (g.files.isEmpty())
            for (const QString &f : std::as_const(folders))
                complain(QStringLiteral("kestrana64: %1: no clips found%2").arg(f, sub ? QString() : QStringLiteral(" (subfolders not searched)")));
    }
    // Path order, as the window loads: a record run follows it.
    std::sort(paths.begin(), paths.end());
    // Nothing to read is a clip failure, with no line beyond the "no clips found" ones.
    if (paths.isEmpty()) {
        end(exitcode::ClipFailed);
        return false;
    }
    verbose(QStringLiteral("%1 clip(s) to %2").arg(paths.size()).arg(m_runMode));
    for (const QString &p : std::as_const(paths)) {
        auto c = std::make_unique<Clip>();
        c->path = p;
        try {
            verbose(QStringLiteral("reading ") + p);
            // The record gets this object as its host, so its warnings, questions and progress
            // calls come back to warnuser, askuser and displayClips. A clip that fails to parse
            // stays in the list so it appears in the output.
            c->rec = makeClipRecord(*this, p, false);
        } catch (const std::exception &e) {
            c->failure = QStringLiteral("error, could not parse: ") + p + QStringLiteral(": ") + reasonOf(e, p);
        }
        m_clips.push_back(std::move(c));
    }
    // One timer for the whole analysis. displayClips restarts it on every sign of progress, so it
    // fires only after analysisTimeoutMs with no progress at all.
    m_timeout.setSingleShot(true);
    m_timeout.setInterval(analysisTimeoutMs);
    connect(&m_timeout, &QTimer::timeout, this, &CommandLine::analysisStalled);
    m_timeout.start();
    // pump never finishes synchronously, because finishRun is queued. So this normally returns
    // true.
    pump();
    return !m_ended;
}

// Starts every clip not yet started or failed, then checks whether all are ready. It runs again
// after each displayClips call.
void CommandLine::pump()
{
    if (m_ended || m_finishing)
        return;
    // Clips our own reader decides need no probe slot; at most 8 probes run at once.
    constexpr int kProbes = 8;
    // Probes already running: records that are busy and not yet done or failed.
    int running = 0;
    for (const auto &c : m_clips)
        if (c->rec && c->rec->isbusy && c->rec->failure.isEmpty() && !c->rec->processed)
            ++running;
    for (const auto &c : m_clips) {
        if (!c->rec || c->rec->processed || c->rec->isbusy || !c->rec->failure.isEmpty() || !c->failure.isEmpty())
            continue;
        ClipRecord *media = c->rec.get();
        try {
            // The argument is true only while fewer than 8 probes run. With 10 idle clips, the
            // first 8 calls pass true and become busy, and the ninth and tenth pass false. A clip
            // that is not left busy is tried again on a later pump.
            media->analyse(running < kProbes);
        } catch (const std::exception &e) {
            c->failure = QStringLiteral("error, could not analyse: ") + c->path + QStringLiteral(": ") + reasonOf(e, c->path);
        }
        // A clip that went busy here takes one of the 8 slots for the calls after it.
        if (media->isbusy && !media->processed && media->failure.isEmpty())
            ++running;
    }
    for (const auto &c : m_clips)
        if (!c->ready())
            return;
    // From here neither pump nor analysisStalled starts a second finish.
    m_finishing = true;
    m_timeout.stop();
    // Finished from the event loop, never from inside a record's own call.
    QMetaObject::invokeMethod(this, [this] { finishRun(); }, Qt::QueuedConnection);
}

void CommandLine::displayClips()
{
    if (m_ended || m_pumpQueued || m_clips.empty())
        return;
    // Coalesces many calls into one queued pump. The flag is cleared when that pump runs.
    m_pumpQueued = true;
    // Progress: the analysis may run on as long as clips keep finishing.
    if (m_timeout.isActive())
        m_timeout.start();
    QMetaObject::invokeMethod(this, [this] {
        m_pumpQueued = false;
        pump();
    }, Qt::QueuedConnection);
}

// Every clip not ready when the timer fires gets a timeout failure, and the run ends with what is
// done. The message gives the limit in whole seconds, so 90000 ms reads "90 seconds".
void CommandLine::analysisStalled()
{
    if (m_ended || m_finishing)
        return;
    for (const auto &c : m_clips)
        if (!c->ready()) {
            c->timedOut = true;
            c->failure = QStringLiteral("error, could not analyse: ") + c->path +
                         QStringLiteral(": the analysis did not finish within %1 seconds").arg(analysisTimeoutMs / 1000);
        }
    m_finishing = true;
    // Called straight from the timer, never from inside a record's call, so no queue is needed.
    finishRun();
}

// Turns the analysis into the run's outcome and ends it exactly once.
void CommandLine::finishRun()
{
    if (m_ended)
        return;
    // A record's own failure becomes the clip's outcome line, so the work below tests only
    // Clip::failure.
    for (const auto &c : m_clips) {
        if (c->failure.isEmpty() && c->rec && !c->rec->failure.isEmpty())
            c->failure = QStringLiteral("error, could not analyse: ") + c->path + QStringLiteral(": ") + c->rec->failure;
        if (c->usable())
            verbose(QStringLiteral("read %1: tc %2, reel %3, %4 fps%5")
                        .arg(c->path, shownStart(c->rec->info), shownReel(c->rec->info), shownRate(*c->rec),
                             !c->rec->analysedBy.isEmpty() ? QStringLiteral(" (by ") + c->rec->analysedBy + QLatin1Char(')')
                                                           : QString()));
    }
    // An exception escaping here ends the run as a clip failure, without JSON.
    try {
        if (m_runMode == QLatin1String("check"))
            checkClips();
        else if (m_runMode == QLatin1String("change"))
            changeClips();
        else
            reportClips();
    } catch (const std::exception &e) {
        // Nothing below should throw past a clip; if it does, the run says so.
        complain(QStringLiteral("error: ") + QString::fromLocal8Bit(e.what()));
        end(exitcode::ClipFailed);
        return;
    }
    // The JSON document comes last, after any text lines or warnings of the mode.
    if (m_parsed.has(QStringLiteral("json")))
        printJson();
    end(finalStatus());
}

// Precedence: any failed clip, or in check mode any disagreement, gives ClipFailed. Otherwise any
// unwritten item gives NotWritten, and otherwise Done.
int CommandLine::finalStatus() const
{
    bool failed = false, notWritten = false;
    for (const auto &c : m_clips) {
        failed = failed || !c->failure.isEmpty() || (m_runMode == QLatin1String("check") && !c->agrees);
        notWritten = notWritten || !c->notWritten.isEmpty();
    }
    return failed ? exitcode::ClipFailed : notWritten ? exitcode::NotWritten : exitcode::Done;
}

// Failed clips are named on stderr. The places of each other clip are read for the JSON even when
// no text line is printed.
void CommandLine::reportClips()
{
    const bool json = m_parsed.has(QStringLiteral("json"));
    for (const auto &c : m_clips) {
        if (!c->failure.isEmpty()) {
            complain(c->failure);
            continue;
        }
        // Every clip without a failure here is usable: finishRun copied record failures, and
        // timeouts are failures.
        c->before = readTimecodePlaces(c->rec->fullpath, c->rec->info.rate.value_or(QString()));
        if (!json)
            say(c->path + QStringLiteral("\ttc:\t") + shownStart(c->rec->info) + QStringLiteral("\treelname:\t") + shownReel(c->rec->info));
    }
}

// Changes the usable clips. Clips are dropped one by one, with a failure, at each stage that
// cannot serve them: the label check, generation, the source's refusal, kind, a vanished file, and
// the write itself.
void CommandLine::changeClips()
{
    const bool json = m_parsed.has(QStringLiteral("json"));
    const bool keepTime = m_parsed.has(QStringLiteral("keepmtime"));
    // Any reel option counts as asking for a reel. Only then are the notices about a reel that was
    // not written or was cleaned given.
    const bool reelAsked = m_parsed.has(QStringLiteral("reel")) || m_parsed.has(QStringLiteral("reelfile")) ||
                           m_parsed.has(QStringLiteral("reelfolder")) || m_parsed.has(QStringLiteral("reelcase"));
    // Starts from the saved job settings and lets settingsFor replace the start and reel rules
    // with the options.
    const Settings settings = settingsFor(m_parsed, readJobSettings(m_prefs));
    const ChangeChoices choices = readChangeChoices(settings);

    // The targets, as the window fixes them before a job: reel, then timecode.
    // A clip the generation cannot give a start leaves the run; the others go on.
    std::vector<Clip *> todo;
    for (const auto &c : m_clips)
        if (c->usable())
            todo.push_back(c.get());
    // Taken before generation sets the new request; printJson reports these as the "before"
    // values.
    for (Clip *c : todo) {
        c->tcBefore = shownStart(c->rec->info);
        c->reelBefore = shownReel(c->rec->info);
    }
    // The label typed must name a frame at each clip's rate: generation would
    // carry 01:00:00:30 over into the next second at 25 fps.
    if (m_parsed.has(QStringLiteral("tc"))) {
        // The label is checked at the rate the clip will count at: the project rate unless the
        // clip keeps its own, else its read rate, else the shown rate.
        for (auto it = todo.begin(); it != todo.end();) {
            Clip *c = *it;
            const QString rate = settings.projectRate && !c->rec->keepownfps ? *settings.projectRate : c->rec->info.rate.value_or(QString());
            try {
                startTimecode(rate.isEmpty() ? shownRate(*c->rec) : rate, settings.timecode, c->rec->fullpath);
                ++it;
            } catch (const std::exception &e) {
                c->failure = QStringLiteral("error, could not change: ") + c->path + QStringLiteral(": ") + reasonOf(e, c->rec->fullpath);
                it = todo.erase(it);
            }
        }
    }
    // Generation reruns over the remaining clips each time it stops at one. The stopping clip
    // leaves, so every pass either completes or shortens the list. A record run thus still numbers
    // only the clips that will be written.
    for (;;) {
        ClipList list;
        for (Clip *c : todo)
            list.push_back(c->rec.get());
        generateReelname(list, settings);
        const GenerationResult r = generateNewtc(list, settings);
        if (r.complete)
            break;
        Clip *stopped = todo[size_t(r.stoppedAt)];
        // A reason "/x/a.mov: bad rate" for that clip keeps only "bad rate", because the outcome
        // line already names it.
        stopped->failure = QStringLiteral("error, could not change: ") + stopped->path + QStringLiteral(": ") +
                           (r.reason.startsWith(stopped->rec->fullpath + QStringLiteral(": ")) ? r.reason.mid(stopped->rec->fullpath.size() + 2)
                                                                                               : r.reason);
        todo.erase(todo.begin() + r.stoppedAt);
    }
    // A clip the source gives no start (no LTC on its sound) is named and left as it is.
    for (auto it = todo.begin(); it != todo.end();) {
        Clip *c = *it;
        // A refusal from the source, such as no LTC found, fails only that clip.
        if (c->rec->request.refused) {
            c->failure = QStringLiteral("error, could not change: ") + *c->rec->request.refused;
            it = todo.erase(it);
        } else {
            ++it;
        }
    }
    for (Clip *c : todo) {
        ClipRecord &rec = *c->rec;
        // A movie read with no start keeps what the program has always
        // written for it when only a reel is asked: midnight.
        if (settings.output == OutputMode::AsChosen && settings.source == TimecodeSource::SourceTc && !rec.isWave() &&
            !rec.info.hasStart())
            rec.request.setStartLabel(rec.info.rate.value_or(QString()), QStringLiteral("00:00:00:00"));
    }

    int k = 0;
    RecordedJob job(*this, QStringLiteral("Command line"), int(todo.size()));
    for (const auto &cp : m_clips) {
        Clip &c = *cp;
        if (!c.failure.isEmpty()) {
            complain(c.failure);
            continue;
        }
        if (std::find(todo.begin(), todo.end(), &c) == todo.end())
            continue;
        ClipRecord &rec = *c.rec;
        ++k;
        // The places are read before writing, so the JSON can show before and after.
        c.before = readTimecodePlaces(rec.fullpath, rec.info.rate.value_or(QString()));
        if (isAttributeOnly(rec.ext)) {
            c.failure = QStringLiteral("error, could not change: ") + c.path + QStringLiteral(": %1 files are never changed").arg(rec.ext);
            complain(c.failure);
            continue;
        }
        // The record may have been analysed under a name that no longer exists.
        if (!QFileInfo::exists(rec.newpath)) {
            c.failure = QStringLiteral("error, could not change: ") + c.path + QStringLiteral(": the file is gone");
            complain(c.failure);
            continue;
        }
        // Times are saved before the write and put back after it. A file whose time could not be
        // read is skipped.
        std::vector<FileTime> times;
        if (keepTime)
            for (const QString &f : filesOf(rec))
                if (auto t = modificationTime(f))
                    times.push_back(*t);
        verbose(QStringLiteral("writing %1: tc %2, reel %3").arg(rec.newpath, rec.request.startLabel(), rec.request.reelText()));
        job.nextClip(k, rec.newpath);
        // The rate note is for movies only and is hidden by --quiet.
        if (settings.projectRate && !rec.keepownfps && isKind(rec.ext, ClipKind::Movie) && !m_quiet)
            complain(QStringLiteral("%1: -fps %2 sets the rate the timecode counts at, not the picture rate").arg(c.path, *settings.projectRate));
        try {
            // A false return means nothing was written. The reason has already come through
            // warnuser.
            if (!changeQtTc(rec, choices, *this)) {
                c.failure = QStringLiteral("error, could not change: ") + c.path + QStringLiteral(": nothing was changed (see the warning above)");
                complain(c.failure);
                continue;
            }
            c.changed = true;
        } catch (const std::exception &e) {
            c.failure = QStringLiteral("error, could not change: ") + c.path + QStringLiteral(": ") + reasonOf(e, rec.newpath);
            complain(c.failure);
            continue;
        }
        // Any time that was not put back counts as not written, not as a failure.
        for (const FileTime &t : times) {
            const QString why = restoreTime(t);
            if (!why.isEmpty())
                c.notWritten << QStringLiteral("modification time of %1 not kept: %2").arg(t.path, why);
        }
        c.after = readTimecodePlaces(rec.fullpath, rec.info.rate.value_or(QString()));
        // The returned line starts with "path: ". Only the text after the first ": " is kept,
        // since it is printed after the path again.
        QString reel = reelNotWritten(rec);
        if (reel.isEmpty() && reelAsked && isKind(rec.ext, ClipKind::Mxf)) {
            // The generation gives an MXF clip no reel at all; the one asked for is said.
            reel = QStringLiteral("%1: the reel name \"%2\" was not written: the reel name of an MXF file is not changed")
                       .arg(c.path, askedReel(rec, settings));
        }
        if (!reel.isEmpty())
            c.notWritten << reel.mid(reel.indexOf(QStringLiteral(": ")) + 2);
        const QString reelText = rec.request.reelText();
        // The reel is shown only when one was written: not empty, not the no-reel text, and not
        // reported as unwritten.
        if (!json)
            say(QStringLiteral("ok: ") + c.path + QStringLiteral("\ttc:\t") + rec.request.startLabel() +
                (reelText.isEmpty() || reelText == noReelText() || !reel.isEmpty() ? QString() : QStringLiteral("\treelname:\t") + reelText));
        if (!json) {
            // A movie with several timecode tracks: each one's new start, as it reads back.
            QVector<const TimecodePlace *> tracks;
            for (const TimecodePlace &p : std::as_const(c.after.places))
                if (p.holds == TimecodePlace::Holds::Start && p.where.startsWith(QLatin1String("tmcd track")))
                    tracks << &p;
            if (tracks.size() > 1)
                for (const TimecodePlace *p : std::as_const(tracks))
                    say(c.path + QLatin1Char('\t') + p->where + QStringLiteral(":\t") +
                        (p->problem.isEmpty() ? p->value : QStringLiteral("unreadable: ") + p->problem));
        }
        if (!json && rec.ltc && rec.ltc->found())
            say(c.path + QStringLiteral("\tLTC:\t") + rec.ltc->summary());
        // A reel the file could not hold as asked is written cleaned, and said so.
        if (reel.isEmpty() && reelAsked && rec.takesReel()) {
            const QString asked = askedReel(rec, settings);
            const QString rule = reelNameRule(kindOf(rec.ext)->kind);
            if (asked != reelText && asked != rec.info.reel.value_or(noReelText()) && reelText.isEmpty())
                complain(QStringLiteral("%1: reel name \"%2\" not written: nothing of it is left once cleaned; %3")
                             .arg(c.path, asked, rule));
            else if (asked != reelText && asked != rec.info.reel.value_or(noReelText()))
                complain(QStringLiteral("%1: reel name \"%2\" written as \"%3\": %4").arg(c.path, asked, reelText, rule));
        }
        // Each unwritten item goes on its own line, after the clip's result.
        for (const QString &n : std::as_const(c.notWritten))
            complain(c.path + QStringLiteral(": ") + n);
    }
}

// Compares the starts and reels that our reader finds in a clip with those from the outside
// readers.
void CommandLine::checkClips()
{
    const bool json = m_parsed.has(QStringLiteral("json"));
    for (const auto &cp : m_clips) {
        Clip &c = *cp;
        if (!c.failure.isEmpty()) {
            complain(c.failure);
            continue;
        }
        ClipRecord &rec = *c.rec;
        c.before = readTimecodePlaces(rec.fullpath, rec.info.rate.value_or(QString()));
        // The outside tools are found by the paths stored in the settings.
        c.outside = readOutside(rec.fullpath, m_prefs.str(QStringLiteral("FFprobe")), m_prefs.str(QStringLiteral("exiftool")));
        QSet<QString> starts, reels;
        // Distinct values are counted per role. One start 01:00:00:00 from us and 01:00:00:01 from
        // a reader makes two starts, so the clip disagrees.
        for (const TimecodePlace &p : std::as_const(c.before.places))
            if (p.problem.isEmpty() && !p.start.isEmpty())
                (p.holds == TimecodePlace::Holds::Start ? starts : reels).insert(p.start);
        for (const OutsideReading &o : std::as_const(c.outside.readings))
            if (!o.start.isEmpty())
                (o.reel ? reels : starts).insert(o.start);
        // A place we could not read also counts as disagreement, even when every value that was
        // read matches.
        bool unreadable = !c.before.problem.isEmpty();
        for (const TimecodePlace &p : std::as_const(c.before.places))
            unreadable = unreadable || !p.problem.isEmpty();
        c.agrees = starts.size() <= 1 && reels.size() <= 1 && !unreadable;
        // With --json the findings are reported only by printJson.
        if (json)
            continue;
        say(QStringLiteral("%1: %2").arg(c.path, c.agrees ? QStringLiteral("all readers agree") : QStringLiteral("readers DISAGREE")));
        for (const TimecodePlace &p : std::as_const(c.before.places))
            say(QStringLiteral("  kestrana64\t%1\t%2").arg(p.where, p.problem.isEmpty() ? p.value : QStringLiteral("unreadable: ") + p.problem));
        if (!c.before.problem.isEmpty())
            say(QStringLiteral("  kestrana64\tunreadable: ") + c.before.problem);
        for (const OutsideReading &o : std::as_const(c.outside.readings))
            say(QStringLiteral("  %1\t%2\t%3").arg(o.reader, o.where, o.value));
        for (const QString &m : std::as_const(c.outside.missing))
            say(QStringLiteral("  %1\tnot installed").arg(m));
        for (const QString &p : std::as_const(c.outside.problems))
            say(QStringLiteral("  ") + p);
    }
}

// One object per clip, in path order, then a document that also carries the same status the run
// exits with.
void CommandLine::printJson()
{
    json clips = json::array();
    for (const auto &cp : m_clips) {
        const Clip &c = *cp;
        json j = {{"path", s(c.path)}};
        const ClipRecord *rec = c.rec.get();
        // A clip with no record is kinded by its file suffix, lower-cased with a dot, the form
        // kindOf takes.
        j["kind"] = s(kindName(rec ? rec->ext : QFileInfo(c.path).suffix().prepend('.').toLower()));
        // Rate, duration, tc, reel and LTC are given only for a clip whose record finished.
        if (rec && rec->processed) {
            j["rate"] = s(shownRate(*rec));
            if (rec->info.length)
                j["duration"] = *rec->info.length;
            else
                j["duration"] = nullptr;
            // In change mode this is the start before the change. Otherwise tcBefore is empty and
            // the current shown start is used.
            j["tc"] = s(c.tcBefore.isEmpty() ? shownStart(rec->info) : c.tcBefore);
            if (!c.reelBefore.isEmpty())
                j["reel"] = c.reelBefore == noReelText() ? json(nullptr) : json(s(c.reelBefore));
            else
                j["reel"] = rec->info.reel ? json(s(*rec->info.reel)) : json(nullptr);
            if (rec->ltc) {
                json l;
                if (rec->ltc->found()) {
                    l["start"] = s(rec->ltc->start->toString());
                    l["rate"] = s(rec->ltc->rate);
                    l["channel"] = rec->ltc->channel;
                    l["confidence"] = rec->ltc->confidence;
                    l["timeReference"] = rec->ltc->timeReference;
                } else {
                    l["error"] = s(rec->ltc->refusal(rec->fullpath));
                }
                j["ltc"] = l;
            }
        }
        if (!c.failure.isEmpty())
            j["error"] = s(c.failure);
        if (m_runMode == QLatin1String("change")) {
            j["outcome"] = c.changed ? "changed" : "failed";
            // A clip that failed before its places were read has no change block.
            if (c.changed || !c.before.places.isEmpty() || !c.before.problem.isEmpty()) {
                json change;
                change["before"] = placesJson(c.before);
                change["before"]["tc"] = s(c.tcBefore);
                if (c.changed) {
                    change["after"] = placesJson(c.after);
                    change["after"]["tc"] = s(rec->request.startLabel());
                    const QString reel = rec->request.reelText();
                    change["after"]["reel"] = reel.isEmpty() || reel == noReelText() ? json(nullptr) : json(s(reel));
                }
                json nw = json::array();
                for (const QString &n : c.notWritten)
                    nw.push_back(s(n));
                change["notWritten"] = nw;
                j["change"] = change;
            }
        } else if (m_runMode == QLatin1String("check")) {
            j["outcome"] = c.failure.isEmpty() ? (c.agrees ? "agree" : "disagree") : "failed";
            // Check mode puts the places and agreement flags at the clip's top level.
            j.update(placesJson(c.before));
            json readers = json::array();
            for (const OutsideReading &o : c.outside.readings)
                readers.push_back({{"reader", s(o.reader)}, {"where", s(o.where)}, {"holds", o.reel ? "reel" : "start"}, {"value", s(o.value)}});
            j["otherReaders"] = readers;
            json missing = json::array();
            for (const QString &m : c.outside.missing)
                missing.push_back(s(m));
            j["notInstalled"] = missing;
            json problems = json::array();
            for (const QString &p : c.outside.problems)
                problems.push_back(s(p));
            j["readerProblems"] = problems;
        } else {
            j["outcome"] = c.failure.isEmpty() ? "reported" : "failed";
            if (c.failure.isEmpty())
                j.update(placesJson(c.before));
        }
        clips.push_back(j);
    }
    const json doc = {{"program", "kestrana64"}, {"version", kProgramVersion}, {"mode", s(m_runMode)},
                      {"status", finalStatus()}, {"clips", clips}};
    report(QString::fromStdString(doc.dump(2)));
}

// Verifies each folder in turn. Each result decides its own output, and the status keeps the worst
// result.
void CommandLine::verifyFolders()
{
    int worst = exitcode::Done;
    MhlVerifyOptions options;
    options.toolVersion = QString::fromLatin1(kProgramVersion);
    for (const QString &folder : std::as_const(m_parsed.operands)) {
        const MhlVerifyResult r = verifyFolder(folder, options);
        // A folder that does not match is a report a quiet run still shows.
        if (r.allMatch()) {
            // Full agreement is hidden by --quiet; a mismatch never is.
            say(r.text());
        } else {
            report(r.text());
            worst = std::max(worst, exitcode::ClipFailed);
        }
    }
    end(worst);
}

// Reverts each named file on its own, with one report per file.
void CommandLine::revertFiles()
{
    int worst = exitcode::Done;
    for (const QString &path : std::as_const(m_parsed.operands)) {
        QString target = path;
        if (!QFileInfo::exists(path)) {
            // The file may have been renamed by the change being undone.
            target = UndoStore(undoFolder(m_prefs)).renamedFrom(path);
            if (target.isEmpty()) {
                complain(QStringLiteral("kestrana64: ") + path + QStringLiteral(": no such file, and no change recorded that renamed a file to it"));
                worst = std::max(worst, exitcode::ClipFailed);
                continue;
            }
        }
        JobReport rep;
        rep.headline = QStringLiteral("Revert finished.");
        {
            RecordedJob job(*this, QStringLiteral("Revert"), 1, RecordedJob::Kind::Revert);
            job.nextClip(1, target);
            // A movie is read again by the swap itself, which tells whether it holds a backup.
            const RevertOutcome o = revertClip(job, target, true);
            switch (o.result) {
            case RevertOutcome::Result::Reverted: rep.reverted = 1; break;
            case RevertOutcome::Result::Nothing: rep.nothingToRevert = 1; break;
            case RevertOutcome::Result::NotReverted: rep.notReverted = o.problems; break;
            }
            rep.namesBack = o.nameBack ? 1 : 0;
            // The path is added to the report only when the name was put back and it differs from
            // the name given.
            if (o.path != QFileInfo(target).absoluteFilePath() && o.nameBack)
                rep.tail = QStringLiteral("\n") + o.path;
        }
        // Only a file actually reverted is a success. "Nothing to revert" is printed even when
        // quiet and fails the run.
        const bool ok = rep.reverted == 1 && rep.notReverted.isEmpty();
        // The report goes where reports go; a quiet run still shows one that failed.
        if (ok)
            say(rep.text());
        else
            report(rep.text());
        if (!ok)
            worst = std::max(worst, exitcode::ClipFailed);
    }
    end(worst);
}

// Record progress messages show only with --verbose.
void CommandLine::info(const QString &text) { verbose(text); }

// Warnings from records go to the error stream, prefixed by their kind.
void CommandLine::warnuser(const QString &text, const QString &kind) { complain(kind + QStringLiteral(": ") + text); }

bool CommandLine::askuser(const QString &msg, const QString &kind)
{
    // Nobody can answer without a window; a question is taken as No so that a
    // script never changes more than it asked for.
    warnuser(msg + QStringLiteral(" (answered No: no window to ask in)"), kind);
    return false;
}

} // namespace k64
