/*
 * Guards the main window's timecode and jam time fields so their text changes only as a whole
 * timecode label. Each field gets a validator, a context menu with just Copy, no drops, and this
 * object as its event filter. The filter opens the entry dialog on a double click and swallows
 * middle clicks, drags and input method events. It sends key presses to TCoffsetArrow, which lets
 * navigation and copy keys through, pastes, nudges with the arrows and swallows the rest. New
 * labels reach a field through enterLabel.
 */
#include "tcfields.h"

#include "mywindow.h"
#include "prefs/settings.h"
#include "tc_input.h"
#include "timecode/nudge.h"
#include "timecode/tcentry.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QValidator>

namespace k64 {

namespace {

const QRegularExpression &timecodePattern()
{
    // Four two-digit groups whose last separator may be ':' or ';', so "10:00:00;00" matches and
    // "1:00:00:00" does not.
    static const QRegularExpression re(QStringLiteral("^[0-9]{2}:[0-9]{2}:[0-9]{2}[:;][0-9]{2}$"));
    return re;
}

// Whatever edit path a platform offers (input methods, undo), the field takes
// a whole timecode label or nothing.
class WholeTimecodeValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString &input, int &) const override
    {
        // Invalid rather than Intermediate, so no edit may leave a partial label in the field.
        return timecodePattern().match(input).hasMatch() ? Acceptable : Invalid;
    }
};

// Keys left to the field itself: focus moves, modifiers, Copy and Select All.
bool passesThrough(QKeyEvent *ke)
{
    switch (ke->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_CapsLock:
        return true;
    default:
        return ke->matches(QKeySequence::Copy) || ke->matches(QKeySequence::SelectAll);
    }
}

std::optional<NudgeKey> nudgeKey(int key)
{
    switch (key) {
    case Qt::Key_Left:
        return NudgeKey::Left;
    case Qt::Key_Right:
        return NudgeKey::Right;
    case Qt::Key_Up:
        return NudgeKey::Up;
    case Qt::Key_Down:
        return NudgeKey::Down;
    default:
        return std::nullopt;
    }
}

} // namespace

TimecodeFields::TimecodeFields(Mywindow &window) : QObject(&window), m_window(window)
{
    guard(window.form().lineEdit_timecode);
    guard(window.form().lineEdit_jamtime);
}

void TimecodeFields::guard(QLineEdit *field)
{
    field->setAcceptDrops(false);
    field->setValidator(new WholeTimecodeValidator(field));
    // Only the added actions appear in the menu, so it offers no Cut or Paste.
    field->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto *copy = new QAction(QStringLiteral("Copy"), field);
    copy->setObjectName(QStringLiteral("actionCopy"));
    connect(copy, &QAction::triggered, field, [field] {
        QApplication::clipboard()->setText(field->hasSelectedText() ? field->selectedText() : field->text());
    });
    field->addAction(copy);
    field->installEventFilter(this);
}

QString TimecodeFields::rateFor(QLineEdit *field, bool *pickFirst) const
{
    *pickFirst = false;
    if (field == m_window.form().lineEdit_jamtime)
        return QStringLiteral("24");
    const QString cs = m_window.prefs().str(QStringLiteral("colorsystem"));
    // A colour system of "0" falls back to the first clip's rate; with no clips the caller must
    // warn instead.
    if (cs != QLatin1String("0"))
        return cs;
    const auto &todolist = m_window.batch().todolist;
    if (todolist.empty()) {
        *pickFirst = true;
        return QString();
    }
    return todolist.front()->info.rate.value_or(QString());
}

bool TimecodeFields::eventFilter(QObject *watched, QEvent *event)
{
    auto *field = qobject_cast<QLineEdit *>(watched);
    if (!field)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonDblClick:
        openEntryDialog(field);
        return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
        // The middle button pastes the selection on X11.
        return static_cast<QMouseEvent *>(event)->button() == Qt::MiddleButton;
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::InputMethod:
        return true;
    case QEvent::KeyPress:
        return TCoffsetArrow(field, static_cast<QKeyEvent *>(event));
    default:
        return false;
    }
}

bool TimecodeFields::TCoffsetArrow(QLineEdit *field, QKeyEvent *event)
{
    if (passesThrough(event))
        return false;
    bool pickFirst = false;
    const QString rate = rateFor(field, &pickFirst);
    if (pickFirst) {
        m_window.warnuser(tr("Pick a framerate first, or pick clips!"));
        return true;
    }
    if (event->matches(QKeySequence::Paste)) {
        pasteInto(field);
        return true;
    }
    const std::optional<NudgeKey> key = nudgeKey(event->key());
    // Every other key, typed digits included, is swallowed: the text changes only by nudge, paste
    // or dialog.
    if (!key || rate.isEmpty())
        return true;
    const std::optional<Nudged> n = nudgeTimecode(field->text(), field->cursorPosition(), *key, rate);
    if (!n)
        return true;
    if (n->text != field->text())
        enterLabel(field, n->text);
    // Set after any new text so the cursor stays where nudgeTimecode put it.
    field->setCursorPosition(n->cursor);
    return true;
}

void TimecodeFields::enterLabel(QLineEdit *field, const QString &label)
{
    if (field == m_window.form().lineEdit_timecode) {
        Prefs &prefs = m_window.prefs();
        const EntryValue v = labelValue(label, entryRatesOf(m_window));
        // A label that is invalid at the current rates changes nothing, neither the field nor the
        // preferences.
        if (!v.valid)
            return;
        // Stored before the label, whose binding refreshes the window.
        prefs.set(QStringLiteral("secs"), v.secs);
        prefs.set(QStringLiteral("samples"), v.samples);
    }
    field->setText(label);
}

void TimecodeFields::pasteInto(QLineEdit *field)
{
    const QString text = QApplication::clipboard()->text().trimmed();
    // The sample rate here is fixed at 48000; enterLabel computes secs and samples again at the
    // window's own rates.
    const QString rate = field == m_window.form().lineEdit_jamtime ? QStringLiteral("24") : entryRatesOf(m_window).framerate;
    const EntryValue v = labelValue(text, EntryRates{rate, 48000});
    if (!timecodePattern().match(text).hasMatch() || !v.valid) {
        m_window.info(tr("Only a timecode such as 10:00:00:00 can be pasted here"));
        return;
    }
    // The label from labelValue is entered, not the clipboard text.
    enterLabel(field, v.label);
}

void TimecodeFields::openEntryDialog(QLineEdit *field)
{
    if (!field->isEnabled())
        return;
    Prefs &prefs = m_window.prefs();
    if (field == m_window.form().lineEdit_jamtime) {
        // The JamTime target keeps the dialog from touching the new timecode; the field changes
        // only when OK left a value.
        Tc_input dialog(&m_window, QStringLiteral("Set Jam time:"), prefs.str(QStringLiteral("jamtime")),
                        Tc_input::Target::JamTime);
        dialog.exec();
        if (const auto tc = dialog.gettc())
            field->setText(*tc);
        return;
    }
    // In the AsChosen output mode the field does not open the dialog.
    if (outputModeOf(prefs.str(QStringLiteral("outputtimecode"))) == OutputMode::AsChosen)
        return;
    Tc_input dialog(&m_window, QStringLiteral("Set TC or offset:"), prefs.str(QStringLiteral("timecode")));
    // The result is not read: this dialog stored each valid value and refreshed the window while
    // the user typed.
    dialog.exec();
}

} // namespace k64
