#pragma once
// A change of one file worked out in memory before any byte is written,
// readable as the file will be once it is applied (so a new movie can be parsed
// and patched like a changed file). Its writes go straight into a WriteList:
// the transaction's own when the plan is made for one, so the transaction
// applies exactly what was planned.
#include "io/bytes.h"
#include "io/safewrite.h"
#include "io/writelist.h"

#include <QByteArray>

namespace k64 {

class PlannedChange : public ByteSource {
public:
    // `base` is the file as it is now; it must outlive the plan. The plan keeps
    // its own list of writes.
    explicit PlannedChange(ByteSource &base);
    // The plan writes into `tx`'s list; `tx` must be on the file of `base`.
    PlannedChange(ByteSource &base, FileTransaction &tx);

    void write(int64_t pos, const QByteArray &data) { m_list->write(pos, data); }
    void append(const QByteArray &data) { m_list->append(data); }
    void resize(int64_t length) { m_list->resize(length); }
    void sync() { m_list->sync(); }
    bool empty() const { return m_list->empty(); }
    const WriteList &writes() const { return *m_list; }

    // The file as it will be.
    int64_t size() const override { return m_list->plannedSize(); }
    QByteArray read(int64_t pos, int64_t len) override;
    const QString &name() const override { return m_base.name(); }

    // Hands a plan with its own list to `tx` (which must be on the same file).
    void applyTo(FileTransaction &tx) const;

private:
    ByteSource &m_base;
    WriteList m_own;
    WriteList *m_list;
};

} // namespace k64
