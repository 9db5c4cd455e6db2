#pragma once
// Who else must know before a file is changed in place or renamed. A job that
// keeps undo records installs an observer; the write layer and the rename step
// tell it what they are about to do, before the first byte or the name moves,
// and whether it happened. An observer that throws stops the change with
// nothing written.
#include "io/writelist.h"

#include <QString>
#include <vector>

namespace k64 {

class WriteObserver {
public:
    virtual ~WriteObserver() = default;
    // Before the first byte of any of `changes` is written: one call for the
    // files of one all-or-nothing change. Each list still names the file as it
    // is, with its original length.
    virtual void aboutToChange(const std::vector<const WriteList *> &changes) = 0;
    // The change announced last is durable (`done`) or did not happen. Never throws.
    virtual void changeFinished(bool done) = 0;
    virtual void aboutToRename(const QString &from, const QString &to) = 0;
    virtual void renameFinished(bool done) = 0;

    // The observer of this thread, or null.
    static WriteObserver *current();
};

// Makes `observer` the observer of this thread while it lives (null: none).
class WriteObserverScope {
public:
    explicit WriteObserverScope(WriteObserver *observer);
    ~WriteObserverScope();
    WriteObserverScope(const WriteObserverScope &) = delete;
    WriteObserverScope &operator=(const WriteObserverScope &) = delete;

private:
    WriteObserver *m_previous;
};

// Tells the observer (if any) about a change for as long as this lives:
// announced at construction, finished as done by done(), as not done if it
// goes out of scope first (an exception on the way).
class ObservedChange {
public:
    explicit ObservedChange(const std::vector<const WriteList *> &changes);
    ~ObservedChange();
    void done();
    ObservedChange(const ObservedChange &) = delete;
    ObservedChange &operator=(const ObservedChange &) = delete;

private:
    WriteObserver *m_observer;
};

class ObservedRename {
public:
    ObservedRename(const QString &from, const QString &to);
    ~ObservedRename();
    void done();
    ObservedRename(const ObservedRename &) = delete;
    ObservedRename &operator=(const ObservedRename &) = delete;

private:
    WriteObserver *m_observer;
};

} // namespace k64
