#pragma once
// Why something failed, in two languages at once: English for whatever other
// people and tools read (reports, hash lists, logs, the command line), and
// the user's language for the window. Without an installed translator (the
// command line installs none) both are the same English bytes.
#include <QCoreApplication>
#include <QString>

namespace k64 {

class Reason {
public:
    Reason() = default;
    // A text that is the same in every language: a path, a system's message.
    Reason(const QString &same) : m_english(same), m_shown(same) {}
    // lupdate collects the texts of these calls like QCoreApplication's.
    static Reason translate(const char *context, const char *text)
    {
        Reason r;
        r.m_english = QString::fromUtf8(text);
        r.m_shown = QCoreApplication::translate(context, text);
        return r;
    }

    const QString &english() const { return m_english; }
    const QString &shown() const { return m_shown; }
    bool isEmpty() const { return m_english.isEmpty(); }

    // QString::arg on both texts; a Reason given as an argument puts each of
    // its texts into the matching one.
    template <typename... A>
    Reason arg(const A &...a) const
    {
        Reason r;
        r.m_english = m_english.arg(englishOf(a)...);
        r.m_shown = m_shown.arg(shownOf(a)...);
        return r;
    }

    Reason &operator+=(const Reason &more)
    {
        m_english += more.m_english;
        m_shown += more.m_shown;
        return *this;
    }
    friend Reason operator+(Reason a, const Reason &b) { return a += b; }
    friend bool operator==(const Reason &a, const Reason &b) { return a.m_english == b.m_english; }
    friend bool operator!=(const Reason &a, const Reason &b) { return !(a == b); }

private:
    static const QString &englishOf(const Reason &r) { return r.m_english; }
    static const QString &shownOf(const Reason &r) { return r.m_shown; }
    template <typename T>
    static const T &englishOf(const T &t) { return t; }
    template <typename T>
    static const T &shownOf(const T &t) { return t; }

    QString m_english;
    QString m_shown;
};

} // namespace k64
