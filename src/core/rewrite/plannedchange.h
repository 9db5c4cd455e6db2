#pragma once
// A change of one file worked out in memory before any byte is written: the
// overwrites, appends and new lengths, readable as the file will be once they
// are applied (so the new movie can be parsed and patched like a changed file),
// and applied in one FileTransaction.
#include "io/bytes.h"
#include "io/safewrite.h"

#include <QByteArray>
#include <memory>
#include <vector>

namespace k64 {

class PlannedChange : public ByteSource {
public:
    // `base` is the file as it is now; it must outlive the plan.
    explicit PlannedChange(ByteSource &base);

    void write(int64_t pos, const QByteArray &data);
    void append(const QByteArray &data) { write(m_size, data); }
    void resize(int64_t length);
    bool empty() const { return m_ops.empty(); }

    // The file as it will be.
    int64_t size() const override { return m_size; }
    QByteArray read(int64_t pos, int64_t len) override;
    const QString &name() const override { return m_base.name(); }

    // Hands every step, in order, to `tx` (which must be on the same file).
    void applyTo(FileTransaction &tx) const;

private:
    struct Op {
        int64_t pos = 0;
        QByteArray data;
        bool isResize = false;
    };
    ByteSource &m_base;
    int64_t m_size;
    std::vector<Op> m_ops;
};

} // namespace k64
