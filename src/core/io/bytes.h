#pragma once
// The one bounds-checked way binary formats are read and encoded. Every read
// names a position and a length; a read past the end raises FormatError naming
// the file, so a malformed file can never crash, hang or drive a write.
#include "common/error.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <cstdint>
#include <memory>

namespace k64 {

enum class Endian { Big, Little };

// Random-access bytes: a file on disk (read on demand, never wholly) or a buffer.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual int64_t size() const = 0;
    // Exactly `len` bytes at `pos`, or FormatError.
    virtual QByteArray read(int64_t pos, int64_t len) = 0;
    virtual const QString &name() const = 0;
    int64_t bytesRead() const { return m_bytesRead; }

protected:
    int64_t m_bytesRead = 0;
};

class FileSource : public ByteSource {
public:
    explicit FileSource(const QString &path); // IoError when it cannot be opened
    int64_t size() const override { return m_size; }
    QByteArray read(int64_t pos, int64_t len) override;
    const QString &name() const override { return m_path; }

private:
    QString m_path;
    QFile m_file;
    int64_t m_size = 0;
};

class BufferSource : public ByteSource {
public:
    BufferSource(QByteArray data, QString name = QStringLiteral("<buffer>"))
        : m_data(std::move(data)), m_name(std::move(name)) {}
    int64_t size() const override { return m_data.size(); }
    QByteArray read(int64_t pos, int64_t len) override;
    const QString &name() const override { return m_name; }

private:
    QByteArray m_data;
    QString m_name;
};

// Typed reads over a source at absolute positions.
class ByteReader {
public:
    explicit ByteReader(ByteSource &src) : m_src(src) {}

    int64_t size() const { return m_src.size(); }
    const QString &name() const { return m_src.name(); }
    bool has(int64_t pos, int64_t len) const { return pos >= 0 && len >= 0 && pos <= size() && len <= size() - pos; }
    void require(int64_t pos, int64_t len, const char *what = "data") const;

    QByteArray bytes(int64_t pos, int64_t len) { require(pos, len); return m_src.read(pos, len); }
    uint8_t u8(int64_t pos);
    uint16_t u16(int64_t pos, Endian e);
    uint32_t u32(int64_t pos, Endian e);
    uint64_t u64(int64_t pos, Endian e);
    uint16_t u16be(int64_t pos) { return u16(pos, Endian::Big); }
    uint32_t u32be(int64_t pos) { return u32(pos, Endian::Big); }
    uint64_t u64be(int64_t pos) { return u64(pos, Endian::Big); }
    uint16_t u16le(int64_t pos) { return u16(pos, Endian::Little); }
    uint32_t u32le(int64_t pos) { return u32(pos, Endian::Little); }
    uint64_t u64le(int64_t pos) { return u64(pos, Endian::Little); }

    [[noreturn]] void fail(const Reason &reason) const { throw FormatError(name(), reason); }

private:
    ByteSource &m_src;
};

// Decoding from and encoding into an in-memory array, bounds-checked the same way.
uint16_t getU16(const QByteArray &b, int64_t pos, Endian e);
uint32_t getU32(const QByteArray &b, int64_t pos, Endian e);
uint64_t getU64(const QByteArray &b, int64_t pos, Endian e);
QByteArray encodeU16(uint16_t v, Endian e);
QByteArray encodeU32(uint32_t v, Endian e);
QByteArray encodeU64(uint64_t v, Endian e);
// Overwrites bytes of `b` in place; FormatError when the range does not fit.
void putBytes(QByteArray &b, int64_t pos, const QByteArray &data);

} // namespace k64
