#pragma once
// Progress of a job over the clips of the batch ("Do It", "Revert", saving
// attributes). The window shows it in a dialog with a Cancel button and keeps
// answering while the job runs (a job driven by the event loop asks
// `stopRequested` now and then); the command line and tests take the default,
// which shows nothing and never stops.
#include <QString>

namespace k64 {

class JobProgress {
public:
    virtual ~JobProgress() = default;
    // A job of `total` clips starts.
    virtual void begin(const QString &title, int total) { (void)title; (void)total; }
    // Clip `k` (from 1) named `name` is next. False when the user asked to
    // stop: the job then ends before this clip, so a clip is never left half done.
    virtual bool nextClip(int k, const QString &name) { (void)k; (void)name; return true; }
    // Work inside the current clip goes on (`what`: a frame of a sequence).
    virtual void inside(const QString &what) { (void)what; }
    virtual void end() {}
    // For a job that runs from the event loop instead of a loop of its own
    // (the copy job): whether the user asked it to stop. Asking never shows
    // or processes anything.
    virtual bool stopRequested() const { return false; }
};

// Begins a job on construction and ends it however the job leaves.
class ProgressScope {
public:
    ProgressScope(JobProgress &p, const QString &title, int total) : m_p(p) { m_p.begin(title, total); }
    ~ProgressScope() { m_p.end(); }
    ProgressScope(const ProgressScope &) = delete;
    ProgressScope &operator=(const ProgressScope &) = delete;
    JobProgress &operator*() { return m_p; }
    JobProgress *operator->() { return &m_p; }

private:
    JobProgress &m_p;
};

} // namespace k64
