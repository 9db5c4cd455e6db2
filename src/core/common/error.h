#pragma once
// Typed failures of the core. Every failure that reaches the user names the file
// it concerns and the reason, so the edge can print one clear line per clip.
#include <QString>
#include <stdexcept>

namespace k64 {

class Error : public std::runtime_error {
public:
    Error(const QString &file, const QString &reason)
        : std::runtime_error((file.isEmpty() ? reason : file + ": " + reason).toStdString()),
          m_file(file), m_reason(reason) {}
    const QString &file() const { return m_file; }
    const QString &reason() const { return m_reason; }
    QString message() const { return QString::fromStdString(what()); }

private:
    QString m_file;
    QString m_reason;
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
