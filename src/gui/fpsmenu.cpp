/*
 * Wires the Setup menu's frame-rate items to the preferences. kRates pairs each action's object
 * name with the value stored as colorsystem, where "0" is same as source. Choosing a rate stores
 * it and then runs cleanFPSmenu, which offers to retime WAV clips, clears every tick, disables the
 * force items, empties the table and redisplays the clips; only then is the chosen item ticked.
 * The force items flip their own flags and clear the other one.
 */
#include "fpsmenu.h"

#include "batch/framerate.h"
#include "mywindow.h"

#include <QAction>
#include <QTableWidget>

namespace k64 {

namespace {

struct RateItem {
    const char *action;
    const char *value;
};

// Both lookups go through this table; each value appears once, so actionFor finds one action per
// value.
const RateItem kRates[] = {
    {"action23_976", "23.976"},      {"action24", "24"},       {"action25", "25"},
    {"action29_97_drop", "29.97d"},  {"action29_97_non_drop", "29.97"},
    {"action30", "30"},              {"action47_952", "47.952"}, {"action48", "48"},
    {"action50", "50"},              {"action59_94drop", "59.94d"}, {"action59_94_non_drop", "59.94"},
    {"action60", "60"},              {"actionSame_as_source", "0"},
};

} // namespace

FpsMenu::FpsMenu(Mywindow &window) : QObject(&window), m_window(window)
{
    Ui_MainWindow &ui = window.form();
    for (const RateItem &item : kRates) {
        // Actions are found by object name in the window. "0" is connected to set_autoswitch,
        // which re-enables the force items; every other rate gets a lambda holding its own value.
        QAction *a = window.findChild<QAction *>(QString::fromLatin1(item.action));
        const QString value = QString::fromLatin1(item.value);
        if (value == QLatin1String("0"))
            connect(a, &QAction::triggered, this, &FpsMenu::set_autoswitch);
        else
            connect(a, &QAction::triggered, this, [this, value] { setRate(value); });
    }
    connect(ui.actionforce_drop, &QAction::triggered, this, &FpsMenu::force_drop);
    connect(ui.actionforce_non_drop, &QAction::triggered, this, &FpsMenu::force_non_drop);
}

// Returns an empty string for a name not in the table.
QString FpsMenu::rateOf(const QString &actionName)
{
    for (const RateItem &item : kRates)
        if (actionName == QLatin1String(item.action))
            return QString::fromLatin1(item.value);
    return QString();
}

QList<QAction *> FpsMenu::rateActions() const
{
    QList<QAction *> out;
    for (const RateItem &item : kRates)
        out << m_window.findChild<QAction *>(QString::fromLatin1(item.action));
    return out;
}

QAction *FpsMenu::actionFor(const QString &value) const
{
    for (const RateItem &item : kRates)
        if (value == QLatin1String(item.value))
            return m_window.findChild<QAction *>(QString::fromLatin1(item.action));
    return nullptr;
}

void FpsMenu::setRate(const QString &value)
{
    // The preference is written before cleanFPSmenu runs, because its setWavespeed reads
    // colorsystem, so WAV clips are offered the new rate.
    m_window.prefs().setStr(QStringLiteral("colorsystem"), value);
    cleanFPSmenu();
    if (QAction *a = actionFor(value))
        a->setChecked(true);
}

void FpsMenu::set_autoswitch()
{
    setRate(QStringLiteral("0"));
    // cleanFPSmenu, run inside setRate, has just disabled the force items; same as source turns
    // them back on.
    m_window.form().actionforce_drop->setEnabled(true);
    m_window.form().actionforce_non_drop->setEnabled(true);
}

void FpsMenu::force_drop()
{
    Prefs &prefs = m_window.prefs();
    // Each call flips the flag. Switching one force on clears the other, and switching it off
    // leaves the other alone, so these items never set both.
    const bool on = !prefs.flag(QStringLiteral("forcedrop"));
    prefs.setFlag(QStringLiteral("forcedrop"), on);
    m_window.form().actionforce_drop->setChecked(on);
    if (on) {
        prefs.setFlag(QStringLiteral("forcenondrop"), false);
        m_window.form().actionforce_non_drop->setChecked(false);
    }
    m_window.displayClips();
}

void FpsMenu::force_non_drop()
{
    Prefs &prefs = m_window.prefs();
    const bool on = !prefs.flag(QStringLiteral("forcenondrop"));
    prefs.setFlag(QStringLiteral("forcenondrop"), on);
    m_window.form().actionforce_non_drop->setChecked(on);
    if (on) {
        prefs.setFlag(QStringLiteral("forcedrop"), false);
        m_window.form().actionforce_drop->setChecked(false);
    }
    m_window.displayClips();
}

void FpsMenu::setWavespeed()
{
    const ClipList list = m_window.batch().clipList();
    // Nothing is asked when the batch holds no WAV clips.
    if (!hasWaveClips(list))
        return;
    const bool yes = m_window.askuser(tr("Set new FPS on Wave files?"), QStringLiteral("Warning"));
    // setWaveRate runs whichever answer was given and receives that answer. Each line it returns
    // is a failure, and all of them are shown together in one warning.
    const QStringList failed = setWaveRate(list, m_window.prefs().str(QStringLiteral("colorsystem")), yes);
    if (!failed.isEmpty())
        m_window.warnuser(failed.join(QLatin1Char('\n')));
    m_window.displayClips();
}

void FpsMenu::cleanFPSmenu()
{
    setWavespeed();
    for (QAction *a : rateActions())
        a->setChecked(false);
    m_window.form().actionforce_drop->setEnabled(false);
    m_window.form().actionforce_non_drop->setEnabled(false);
    // The table is emptied before displayClips fills in the batch again.
    m_window.form().tableWidget->setRowCount(0);
    m_window.displayClips();
}

void FpsMenu::setcolorsys()
{
    // At start-up this also passes through setWavespeed, before the stored rate is ticked.
    cleanFPSmenu();
    const Prefs &prefs = m_window.prefs();
    const QString cs = prefs.str(QStringLiteral("colorsystem"));
    if (QAction *a = actionFor(cs))
        a->setChecked(true);
    // The ticks say what the generation does: a force item shows ticked only
    // while its preference is set, enabled only with "Same as source".
    m_window.form().actionforce_drop->setChecked(prefs.flag(QStringLiteral("forcedrop")));
    m_window.form().actionforce_non_drop->setChecked(prefs.flag(QStringLiteral("forcenondrop")));
    const bool same = cs == QLatin1String("0");
    m_window.form().actionforce_drop->setEnabled(same);
    m_window.form().actionforce_non_drop->setEnabled(same);
}

} // namespace k64
