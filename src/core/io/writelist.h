#pragma once
// The ordered writes of one change of one file: overwrites, appends and new
// lengths. A plan worked out in memory (PlannedChange) and the transaction that
// applies it (FileTransaction) hold the same list, so what was planned is what
// is written.
#include "common/error.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace k64 {

class WriteList {
public:
    struct Op {
        int64_t pos = 0;      // where the data goes, or the new length of a resize
        QByteArray data;
        bool isResize = false;
        bool isSync = false;  // a barrier: what came before is made durable first
    };

    WriteList() = default;
    WriteList(const QString &path, int64_t size) : m_path(path), m_origSize(size), m_size(size) {}

    // Overwrites or extends at `pos` (at most the planned length: no gaps).
    void write(int64_t pos, const QByteArray &data);
    void append(const QByteArray &data) { write(m_size, data); }
    // Sets the planned length; later writes may extend it again.
    void resize(int64_t length);
    // A barrier between writes that readers must see in order.
    void sync();

    const std::vector<Op> &ops() const { return m_ops; }
    bool empty() const { return m_ops.empty(); }
    int64_t originalSize() const { return m_origSize; }
    int64_t plannedSize() const { return m_size; }
    // The shortest and the longest the file is at any step while the list is
    // applied: a write may extend the file past both its old and its planned
    // length before a cut brings it back.
    std::pair<int64_t, int64_t> sizeRange() const;
    const QString &path() const { return m_path; }

    // `out` holds the bytes [pos, pos + out.size()) of the file as it is now;
    // lays every step over them, in order, so it holds them as they will be.
    void overlay(int64_t pos, QByteArray &out) const;

private:
    QString m_path;
    int64_t m_origSize = 0;
    int64_t m_size = 0;
    std::vector<Op> m_ops;
};

// Byte ranges [start, end) gathered in any order, merged where they overlap or
// touch, so that each byte of a file is saved or compared once.
class ByteSpans {
public:
    void add(int64_t start, int64_t end);
    std::vector<std::pair<int64_t, int64_t>> merged() const;

private:
    std::map<int64_t, int64_t> m_spans; // start -> end
};

} // namespace k64
