#pragma once
// The batch lends its records to one job at a time. A job walks them while the
// window keeps handling events (its progress dialog lets them through between
// clips, its message boxes run their own loop), so anything that arrives then
// (a watch tick, a drop, a click, a refresh) could free or reorder the records
// under the job. Whoever means to do that asks the batch first: while a job
// holds the lock, loading, clearing, removing rows, sorting and every other
// job wait or are refused.
#include <optional>

namespace k64 {

enum class BatchJob {
    DoIt,           // "Do It" in place
    Revert,
    SaveAttributes,
    LoadAttributes,
    // "Do It" with "Copy first": runs between events on targets it fixed when
    // it started, so the table may be redrawn meanwhile; clearing the batch
    // stops it instead of waiting for it.
    Copy,
    Watch,          // watch mode changing and moving the clips it gathered
};

// Held for as long as a job works on the records; given back when it goes.
class JobLock {
public:
    JobLock(JobLock &&other) noexcept : m_holder(other.m_holder), m_job(other.m_job) { other.m_holder = nullptr; }
    JobLock &operator=(JobLock &&) = delete;
    JobLock(const JobLock &) = delete;
    JobLock &operator=(const JobLock &) = delete;
    ~JobLock()
    {
        if (m_holder)
            m_holder->reset();
    }
    BatchJob job() const { return m_job; }

private:
    friend class JobSlot;
    JobLock(std::optional<BatchJob> &holder, BatchJob job) : m_holder(&holder), m_job(job) { holder = job; }
    std::optional<BatchJob> *m_holder;
    BatchJob m_job;
};

// The one place that knows whether a job holds the records. It must outlive
// every lock it gave.
class JobSlot {
public:
    JobSlot() = default;
    JobSlot(const JobSlot &) = delete;
    JobSlot &operator=(const JobSlot &) = delete;

    // Empty while another job holds the records.
    std::optional<JobLock> take(BatchJob job)
    {
        if (m_holder)
            return std::nullopt;
        return JobLock(m_holder, job);
    }
    std::optional<BatchJob> holder() const { return m_holder; }

private:
    std::optional<BatchJob> m_holder;
};

} // namespace k64
