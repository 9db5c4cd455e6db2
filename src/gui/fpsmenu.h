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

    void set_23976() { setRate(QStringLiteral("23.976")); }
    void set_24() { setRate(QStringLiteral("24")); }
    void set_25() { setRate(QStringLiteral("25")); }
    void set_2997df() { setRate(QStringLiteral("29.97d")); }
    void set_2997ndf() { setRate(QStringLiteral("29.97")); }
    void set_30() { setRate(QStringLiteral("30")); }
    void set_47952() { setRate(QStringLiteral("47.952")); }
    void set_48() { setRate(QStringLiteral("48")); }
    void set_50() { setRate(QStringLiteral("50")); }
    void set_5994df() { setRate(QStringLiteral("59.94d")); }
    void set_5994ndf() { setRate(QStringLiteral("59.94")); }
    void set_60() { setRate(QStringLiteral("60")); }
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
