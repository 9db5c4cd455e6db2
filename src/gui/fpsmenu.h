#pragma once
// The Setup menu's frame-rate items: the project rate `colorsystem` that the
// generation forces onto every clip ("Same as source" lets each clip keep its
// own), and Force Drop / Force Non Drop, which with "Same as source" make the
// new timecode of 29.97 and 59.94 clips drop-frame or non-drop.
#include <QObject>
#include <QString>

class QAction;

namespace k64 {

class Mywindow;

class FpsMenu : public QObject {
    Q_OBJECT
public:
    // Connects the menu's actions of `window`.
    explicit FpsMenu(Mywindow &window);

    // The project rate each rate action stands for ("0": same as source).
    static QString rateOf(const QString &actionName);

    void set_autoswitch();
    void force_drop();
    void force_non_drop();
    void cleanFPSmenu();
    // The menu as the preferences stand, once at start-up.
    void setcolorsys();
    // Offers to show the loaded WAV clips at the new project rate.
    void setWavespeed();

private:
    void setRate(const QString &value);
    QAction *actionFor(const QString &value) const;
    QList<QAction *> rateActions() const;

    Mywindow &m_window;
};

} // namespace k64
