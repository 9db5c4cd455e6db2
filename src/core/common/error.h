#pragma once
// Typed failures of the core. Every failure that reaches the user names the file
// it concerns and the reason, so the edge can print one clear line per clip.
#include "common/reason.h"

#include <QString>
#include <stdexcept>

namespace k64 {

// what(), reason() and message() are English, for logs, reports and the
// command line; the window shows shownReason() and shownMessage().
class Error : public std::runtime_error {
public:
    Error(const QString &file, const Reason &reason)
        : std::runtime_error(joined(file, reason.english()).toStdString()), m_file(file), m_reason(reason) {}
    const QString &file() const { return m_file; }
    const QString &reason() const { return m_reason.english(); }
    QString message() const { return QString::fromStdString(what()); }
    const Reason &why() const { return m_reason; }
    const QString &shownReason() const { return m_reason.shown(); }
    QString shownMessage() const { return joined(m_file, m_reason.shown()); }

private:
    static QString joined(const QString &file, const QString &reason)
    {
        return file.isEmpty() ? reason : file + QStringLiteral(": ") + reason;
    }
    QString m_file;
    Reason m_reason;
};

// A file that cannot be parsed: truncated, sizes past the end, missing parts.
class FormatError : public Error {
public:
    using Error::Error;
};

// A read or write of the file system failed.
class IoError : public Error {
public:
    using Error::Error;
};

} // namespace k64
