#pragma once
// The main window: it owns the preferences and the batch, and is how the core
// reaches the user in window mode.
#include "prefs/prefs.h"
#include "ui/userinterface.h"

#include <QMainWindow>
#include <QStringList>
#include <functional>

namespace k64 {

class Mywindow : public QMainWindow, public UserInterface {
    Q_OBJECT
public:
    explicit Mywindow(QWidget *parent = nullptr);

    Prefs &prefs() override { return m_prefs; }
    const Prefs &prefs() const override { return m_prefs; }
    void info(const QString &text) override;
    void warnuser(const QString &text, const QString &kind = QStringLiteral("Warning")) override;
    bool askuser(const QString &msg, const QString &kind) override;
    void displayClips() override {}
    bool exiftoolpresent() const override { return m_exiftoolpresent; }

    // Tests answer message boxes through these instead of a person.
    std::function<void(const QString &text, const QString &kind)> warnHook;
    std::function<bool(const QString &msg, const QString &kind)> askHook;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void applySavedGeometry();

    Prefs m_prefs;
    bool m_exiftoolpresent = false;
};

} // namespace k64
