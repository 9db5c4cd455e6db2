#pragma once
// The command line's options: one table, read by the parser, the usage text
// and the documentation test alike. A new option is one row here; its value
// is checked the same way whether it came as "-name value", "--name value" or
// "--name=value".
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

namespace k64 {

enum class ValueKind {
    None,      // a switch
    Text,      // any text (a reel name)
    Timecode,  // HH:MM:SS:FF, ";" or "." before the frames for drop-frame
    Rate,      // one of the offered frame rates
    Choice,    // one word of `choices`
    Number,    // a decimal number, a sign allowed
};

struct OptionRow {
    QString key;        // how the run asks for it: "tc", "reel", ...
    QString shortForm;  // "-tc"; empty for none
    QString longForm;   // "--tc"
    ValueKind kind = ValueKind::None;
    QString valueName;  // "TIMECODE" in the usage text
    QStringList choices;
    QString help;       // one line
    // What the run does with it: true for the options that change files.
    bool changes = false;
    // A mode: the files are not reported or changed but handed to it.
    bool mode = false;
};

// Every option, in the order the usage text lists them.
const QVector<OptionRow> &optionTable();
// The row of an option word ("-tc", "--tc", "--tc=..." is split before);
// nullptr when it is none.
const OptionRow *optionNamed(const QString &word);

// The frame rates "-fps" accepts.
QStringList offeredRates();

// Why `value` is no value of `row`; empty when it is one.
QString checkValue(const OptionRow &row, const QString &value);

struct ParsedArgs {
    QStringList operands;          // files and folders, in the order given
    QMap<QString, QString> values; // by key; switches hold ""
    // A usage error: one line naming the word and the reason. Empty when none.
    QString error;

    bool has(const QString &key) const { return values.contains(key); }
    QString value(const QString &key) const { return values.value(key); }
    // The mode asked for ("check", "revert", "window"), or "" for report/change.
    QString mode() const;
    // Whether an option that changes files was given.
    bool changes() const;
};

// GNU-style parsing: options anywhere, "--" ends them, a value is the next
// word (or follows "=" in the long form). Checks every value and the
// combinations; existence of the files is the caller's check.
ParsedArgs parseArguments(const QStringList &args);

// The usage text printed by "-h"/"--help", with `version`.
QString usageText(const QString &version);

} // namespace k64
