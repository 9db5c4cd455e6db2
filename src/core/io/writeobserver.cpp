/*
 * Keeps one observer per thread, plus guards that report a change or a rename to it. Each guard
 * captures the thread's observer when it is made, so that same observer gets both the announcement
 * and the outcome.
 */
#include "writeobserver.h"

namespace k64 {

namespace {
thread_local WriteObserver *t_observer = nullptr;
}

WriteObserver *WriteObserver::current() { return t_observer; }

// Scopes nest: each destructor restores the observer that was current before it, so scopes must
// end in reverse order.
WriteObserverScope::WriteObserverScope(WriteObserver *observer) : m_previous(t_observer) { t_observer = observer; }
WriteObserverScope::~WriteObserverScope() { t_observer = m_previous; }

ObservedChange::ObservedChange(const std::vector<const WriteList *> &changes) : m_observer(t_observer)
{
    if (m_observer)
        m_observer->aboutToChange(changes);
}

ObservedChange::~ObservedChange()
{
    if (m_observer)
        m_observer->changeFinished(false);
}

void ObservedChange::done()
{
    WriteObserver *o = m_observer;
    // Cleared before the call, so the destructor reports nothing more and a second done() does
    // nothing.
    m_observer = nullptr;
    if (o)
        o->changeFinished(true);
}

ObservedRename::ObservedRename(const QString &from, const QString &to) : m_observer(t_observer)
{
    if (m_observer)
        m_observer->aboutToRename(from, to);
}

ObservedRename::~ObservedRename()
{
    if (m_observer)
        m_observer->renameFinished(false);
}

void ObservedRename::done()
{
    WriteObserver *o = m_observer;
    m_observer = nullptr;
    if (o)
        o->renameFinished(true);
}

} // namespace k64
