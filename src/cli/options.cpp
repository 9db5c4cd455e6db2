/*
 * Defines one table of command-line options and uses it for parsing and for the help text. Each
 * row gives an option's forms, the kind of value it takes, its allowed choices and its help, and
 * flags whether it asks for files to be changed or picks an exclusive run mode. parseArguments
 * looks up each word with optionNamed, checks its value with checkValue and records it, then
 * rejects contradictory combinations. ParsedArgs::mode and ParsedArgs::changes read the same
 * flags, and usageText walks the same rows in the same order.
 */
#include "options.h"

#include <QRegularExpression>

#include <cmath>
#include <optional>

namespace k64 {

namespace {

// The `changes` flag marks options that alter files, which every mode option refuses. The `mode`
// flag marks options that pick a run mode, and at most one of those may be given.
OptionRow row(QString key, QString shortForm, QString longForm, ValueKind kind, QString valueName, QStringList choices,
              QString help, bool changes = false, bool mode = false)
{
    OptionRow r;
    r.key = std::move(key);
    r.shortForm = std::move(shortForm);
    r.longForm = std::move(longForm);
    r.kind = kind;
    r.valueName = std::move(valueName);
    r.choices = std::move(choices);
    r.help = std::move(help);
    r.changes = changes;
    r.mode = mode;
    return r;
}

// Used only in the usage text, to show a choice row's allowed words as "a|b|c".
QString joined(const QStringList &words) { return words.join(QLatin1Char('|')); }

} // namespace

// Serves both as the exact strings --fps accepts and as the RATE line of the help. Matching is by
// exact text, so "25" passes and "25.0" does not.
QStringList offeredRates()
{
    return {QStringLiteral("23.976"), QStringLiteral("24"),    QStringLiteral("25"),    QStringLiteral("29.97"),
            QStringLiteral("29.97d"), QStringLiteral("30"),    QStringLiteral("47.952"), QStringLiteral("48"),
            QStringLiteral("50"),     QStringLiteral("59.94"), QStringLiteral("59.94d"), QStringLiteral("60")};
}

const QVector<OptionRow> &optionTable()
{
    using V = ValueKind;
    // Built once, on the first call. Row order matters: mode() and the combination errors report
    // rows in this order, and the help lists them this way. Rows such as json, quiet and
    // subfolders carry neither flag, so they may go with any mode.
    static const QVector<OptionRow> table = {
        row("tc", "-tc", "--tc", V::Timecode, "TIMECODE", {},
            "new start timecode (the window's \"Fixed to:\"); with --mode recrun the start of the run, with "
            "--mode offset the amount added (a leading \"-\" takes it away)",
            true),
        row("mode", "-mode", "--mode", V::Choice, "MODE", {"fixed", "recrun", "offset", "source"},
            "how each new start is made: fixed (default with -tc), recrun (record run over the clips in path "
            "order), offset (source time plus -tc), source (the source time itself, the default without -tc)",
            true),
        row("tcsource", "-tcsource", "--tcsource", V::Choice, "SOURCE", {"source", "ctime", "mtime", "ltc"},
            "the source time of --mode offset and source: the clip's own timecode (default), its creation time, "
            "its modification time minus its duration, or the LTC recorded on its sound",
            true),
        row("tz", "-tz", "--tz", V::Number, "HOURS", {},
            "hours added to creation and modification times (\"2\", \"-5\"); default 0", true),
        row("fps", "-fps", "--fps", V::Rate, "RATE", offeredRates(),
            "count every new start at this rate instead of each clip's own", true),
        row("newhour", "-newhour", "--newhour", V::Choice, "on|off", {"on", "off"},
            "with --mode recrun, start each source folder on a new hour (default: the preferences)", true),
        row("reel", "-reel", "--reel", V::Text, "NAME", {}, "new reel name", true),
        row("reelfile", "-reelfile", "--reelfile", V::None, {}, {},
            "append the clip's file name to the reel name (the own reel when no --reel)", true),
        row("reelfolder", "-reelfolder", "--reelfolder", V::None, {}, {},
            "append the clip's source folder to the reel name", true),
        row("reelcase", "-reelcase", "--reelcase", V::Choice, "CASE", {"asis", "upper", "lower"},
            "case of the new reel name", true),
        row("essencetc", "-essence-tc", "--essence-tc", V::Choice, "on|off", {"on", "off"},
            "whether an MXF file's essence timecodes (system items, MPEG-2 GOP headers) follow the new start "
            "(default: the preferences, on)"),
        row("subfolders", "-subfolders", "--subfolders", V::Choice, "on|off", {"on", "off"},
            "search the subfolders of named folders (default: the preferences)"),
        row("keepmtime", "-keep-mtime", "--keep-mtime", V::None, {}, {},
            "keep each changed file's modification time (by default it is updated)"),
        row("json", "-json", "--json", V::None, {}, {},
            "print one JSON document: per clip every place a timecode or reel name lives"),
        row("quiet", "-q", "--quiet", V::None, {}, {}, "print errors only"),
        row("verbose", "-v", "--verbose", V::None, {}, {}, "say what is read and written"),
        row("check", "-check", "--check", V::None, {}, {},
            "read every clip with the own readers and, where installed, ffprobe, MediaInfo and exiftool; "
            "exit 0 when all agree",
            false, true),
        row("revert", "-revert", "--revert", V::None, {}, {},
            "undo the last change of each named file and its name", false, true),
        row("verify", "-verify", "--verify", V::None, {}, {},
            "check each named folder's files against its newest ASC MHL generation (missing, changed and new "
            "files by name) and add a generation where the folder is writable; exit 0 only when all match",
            false, true),
        row("window", "-window", "--window", V::None, {}, {}, "open the window with these files loaded", false, true),
        row("help", "-h", "--help", V::None, {}, {}, "print this text"),
        row("version", "-version", "--version", V::None, {}, {}, "print the version"),
    };
    return table;
}

// Linear search that matches the long form, or the short form when one exists. The pointer refers
// into the static table, so it stays valid for the whole program. Callers strip a "--name=value"
// suffix before looking a word up.
const OptionRow *optionNamed(const QString &word)
{
    for (const OptionRow &r : optionTable())
        if (word == r.longForm || (!r.shortForm.isEmpty() && word == r.shortForm))
            return &r;
    return nullptr;
}

// Returns an empty string when the value is accepted, otherwise a phrase that parseArguments
// appends to "word: ".
QString checkValue(const OptionRow &r, const QString &value)
{
    switch (r.kind) {
    case ValueKind::None:
        return QString();
    case ValueKind::Text:
        // Text values must be non-empty and free of control characters, so "--reel A\tB" is
        // refused.
        if (value.isEmpty())
            return QStringLiteral("an empty %1").arg(r.valueName);
        for (const QChar c : value)
            if (c.category() == QChar::Other_Control)
                return QStringLiteral("a %1 may not hold control characters").arg(r.valueName);
        return QString();
    case ValueKind::Timecode: {
        // Accepts an optional sign, HH:MM:SS and then ':', ';' or '.' with two or three frame
        // digits. The frame count is not checked against any rate here, and a sign passes at this
        // point because parseArguments decides later whether it is allowed.
        static const QRegularExpression re(QStringLiteral("^[+-]?(\\d{2}):(\\d{2}):(\\d{2})[:;.](\\d{2,3})$"));
        const QRegularExpressionMatch m = re.match(value);
        if (!m.hasMatch())
            return QStringLiteral("\"%1\" is no timecode (HH:MM:SS:FF)").arg(value);
        // Checks the ranges the pattern cannot express: "24:00:00:00" and "10:60:00:00" are
        // refused.
        if (m.captured(1).toInt() > 23 || m.captured(2).toInt() > 59 || m.captured(3).toInt() > 59)
            return QStringLiteral("\"%1\" is no timecode: hours 0-23, minutes and seconds 0-59").arg(value);
        return QString();
    }
    case ValueKind::Rate:
    // Rates and choices are both plain membership tests against the row's `choices`.
    case ValueKind::Choice:
        if (!r.choices.contains(value))
            return QStringLiteral("\"%1\" is not one of %2").arg(value, r.choices.join(QStringLiteral(", ")));
        return QString();
    case ValueKind::Number: {
        // Allows one or two integer digits, an optional fraction and a size of at most 14. So "-5"
        // and "+14" pass, "14.5" matches the pattern but fails the size test, and "100" fails the
        // pattern.
        static const QRegularExpression re(QStringLiteral("^[+-]?\\d{1,2}(\\.\\d+)?$"));
        if (!re.match(value).hasMatch() || std::abs(value.toDouble()) > 14)
            return QStringLiteral("\"%1\" is no number of hours from -14 to 14").arg(value);
        return QString();
    }
    }
    return QString();
}

// Returns the key of the first mode row present, or an empty string. parseArguments lets through
// at most one mode, so the table order decides nothing once parsing has succeeded.
QString ParsedArgs::mode() const
{
    for (const OptionRow &r : optionTable())
        if (r.mode && values.contains(r.key))
            return r.key;
    return QString();
}

// Presence alone counts: a change option recorded with any value makes this true.
bool ParsedArgs::changes() const
{
    for (const OptionRow &r : optionTable())
        if (r.changes && values.contains(r.key))
            return true;
    return false;
}

ParsedArgs parseArguments(const QStringList &args)
{
    ParsedArgs out;
    // Keeps only the first error, so later failures never overwrite the message the user sees.
    auto fail = [&](const QString &word, const QString &why) {
        if (out.error.isEmpty())
            out.error = word + QStringLiteral(": ") + why;
    };
    bool optionsEnded = false;
    for (int i = 0; i < args.size() && out.error.isEmpty(); ++i) {
        const QString &word = args[i];
        // Operands are words after "--", words not starting with '-', and a lone "-". For example,
        // "clip.mov -tc 01:00:00:00" gives the operand clip.mov and the value tc=01:00:00:00.
        if (optionsEnded || !word.startsWith(QLatin1Char('-')) || word == QLatin1String("-")) {
            out.operands << word;
            continue;
        }
        if (word == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        QString name = word;
        std::optional<QString> inlineValue;
        // Only long forms take "=value". "-tc=01:00:00:00" is looked up whole and fails as
        // unknown.
        if (word.startsWith(QLatin1String("--"))) {
            const int eq = word.indexOf(QLatin1Char('='));
            if (eq > 0) {
                name = word.left(eq);
                inlineValue = word.mid(eq + 1);
            }
        }
        const OptionRow *r = optionNamed(name);
        if (!r) {
            fail(word, QStringLiteral("unknown option (a file whose name starts with \"-\" goes after \"--\"; "
                                      "see --help)"));
            break;
        }
        // A repeated option is refused even when both values match.
        if (out.values.contains(r->key)) {
            fail(word, QStringLiteral("given twice"));
            break;
        }
        QString value;
        // A flag written as "--json=1" is refused rather than having its value ignored.
        if (r->kind == ValueKind::None) {
            if (inlineValue) {
                fail(word, QStringLiteral("takes no value"));
                break;
            }
        } else if (inlineValue) {
            value = *inlineValue;
        } else {
            if (i + 1 >= args.size()) {
                fail(word, QStringLiteral("needs a %1").arg(r->valueName));
                break;
            }
            value = args[++i];
            // A forgotten value must not swallow the next option; a value that
            // really looks like one is given as --name=value.
            if (optionNamed(value) || value == QLatin1String("--")) {
                fail(word, QStringLiteral("needs a %1 before %2").arg(r->valueName, value));
                break;
            }
        }
        const QString why = checkValue(*r, value);
        if (!why.isEmpty()) {
            fail(word, why);
            break;
        }
        // Flags are stored with an empty value; the key being present is what mode() and changes()
        // look for.
        out.values.insert(r->key, value);
    }
    if (!out.error.isEmpty())
        return out;
    // Help and version skip every combination check, including the operand check, so "--help"
    // alone succeeds.
    if (out.has(QStringLiteral("help")) || out.has(QStringLiteral("version")))
        return out;

    // Combinations.
    QStringList modes;
    // Modes are collected in table order, so "--verify x --check" reports "--verify: cannot be
    // combined with --check".
    for (const OptionRow &r : optionTable())
        if (r.mode && out.has(r.key))
            modes << r.longForm;
    // The comma expression records the error and then returns the partly filled result.
    if (modes.size() > 1)
        return fail(modes[1], QStringLiteral("cannot be combined with %1").arg(modes[0])), out;
    if (!modes.isEmpty()) {
        // Any mode refuses every change option, and the first one in table order is the one named.
        for (const OptionRow &r : optionTable())
            if (r.changes && out.has(r.key))
                return fail(r.longForm, QStringLiteral("cannot be combined with %1").arg(modes[0])), out;
        if (out.has(QStringLiteral("window")) && out.has(QStringLiteral("json")))
            return fail(QStringLiteral("--json"), QStringLiteral("cannot be combined with --window")), out;
    }
    if (out.has(QStringLiteral("quiet")) && out.has(QStringLiteral("verbose")))
        return fail(QStringLiteral("--quiet"), QStringLiteral("cannot be combined with --verbose")), out;
    const QString mode = out.value(QStringLiteral("mode"));
    const QString tc = out.value(QStringLiteral("tc"));
    // With --tc present, --mode source is refused. A signed --tc needs an explicit --mode offset:
    // "--tc +01:00:00:00" alone is refused, because the mode then defaults to fixed.
    if (out.has(QStringLiteral("tc"))) {
        if (mode == QLatin1String("source"))
            return fail(QStringLiteral("--tc"), QStringLiteral("has no place with --mode source")), out;
        if ((tc.startsWith('-') || tc.startsWith('+')) && mode != QLatin1String("offset"))
            return fail(tc, QStringLiteral("a signed timecode is an amount: only with --mode offset")), out;
    } else if (mode == QLatin1String("fixed") || mode == QLatin1String("recrun") || mode == QLatin1String("offset")) {
        return fail(QStringLiteral("--mode ") + mode, QStringLiteral("needs --tc")), out;
    }
    // A fixed start and a record run take no source time: a source asked for
    // beside them would silently do nothing.
    const QString effectiveMode = !mode.isEmpty() ? mode : out.has(QStringLiteral("tc")) ? QStringLiteral("fixed") : QStringLiteral("source");
    if (out.has(QStringLiteral("tcsource")) && (effectiveMode == QLatin1String("fixed") || effectiveMode == QLatin1String("recrun")))
        return fail(QStringLiteral("--tcsource"), QStringLiteral("has no place with --mode %1 (a fixed start or a record run takes no source time)")
                                                      .arg(effectiveMode)),
               out;
    // Compares against the explicit mode, which is enough because recrun is never the default.
    if (out.has(QStringLiteral("newhour")) && mode != QLatin1String("recrun"))
        return fail(QStringLiteral("--newhour"), QStringLiteral("only has a meaning with --mode recrun")), out;
    // Every run except --window needs a file or folder. The message names the last argument, so
    // "-q" alone gives "-q: no file or folder named", and the program name is used when there were
    // no arguments at all.
    if (out.operands.isEmpty() && !out.has(QStringLiteral("window")))
        return fail(args.isEmpty() ? QStringLiteral("kestrana64") : args.last(), QStringLiteral("no file or folder named")), out;
    return out;
}

QString usageText(const QString &version)
{
    QString text = QStringLiteral("Kestrana64 %1\n"
                                  "Usage: kestrana64 FILE|FOLDER... [options]\n"
                                  "       kestrana64 --check FILE|FOLDER...\n"
                                  "       kestrana64 --revert FILE...\n"
                                  "       kestrana64 --verify FOLDER...\n"
                                  "       kestrana64 --window [FILE|FOLDER...]\n"
                                  "Without options that change files, reports the start timecode and reel name of every "
                                  "clip (folders: every clip in them).\n"
                                  "Options may stand anywhere; \"--\" ends them. Values follow as the next word or, in "
                                  "the long form, after \"=\".\n\n")
                       .arg(version);
    for (const OptionRow &r : optionTable()) {
        // Shows "short, long", or just the long form when there is no short one.
        QString forms = r.shortForm.isEmpty() ? r.longForm : r.shortForm + QStringLiteral(", ") + r.longForm;
        // Choice rows list their words, so "--mode" is shown as "-mode, --mode
        // fixed|recrun|offset|source". On|off rows and rate rows show their value name instead,
        // and the rates are listed once at the end.
        if (r.kind != ValueKind::None)
            forms += QLatin1Char(' ') + (r.kind == ValueKind::Choice && r.valueName != QLatin1String("on|off")
                                             ? joined(r.choices)
                                             : r.valueName);
        text += QStringLiteral("  ") + forms + QLatin1Char('\n') + QStringLiteral("      ") + r.help + QLatin1Char('\n');
    }
    text += QStringLiteral("\nRATE: ") + offeredRates().join(QStringLiteral(", ")) + QLatin1Char('\n');
    // Uses the same numbers as the exitcode constants the command-line mode returns.
    text += QStringLiteral("Exit status: 0 all done as asked; 1 a clip failed (nothing written to it); 2 usage error; "
                           "3 done, but something asked for could not be written.\n");
    return text;
}

} // namespace k64
