#pragma once
// The two timecode fields of the main window (`lineEdit_timecode`,
// `lineEdit_jamtime`) take no typing: a double-click opens the entry dialog,
// the arrow keys step the value (TCoffsetArrow), and nothing that is not a
// timecode gets in by paste, drop or the context menu.
#include <QObject>

class QKeyEvent;
class QLineEdit;

namespace k64 {

class Mywindow;

class TimecodeFields : public QObject {
    Q_OBJECT
public:
    // Takes over the key and mouse handling of both fields of `window`.
    explicit TimecodeFields(Mywindow &window);

    // The arrow-key handler; true when the event was consumed.
    bool TCoffsetArrow(QLineEdit *field, QKeyEvent *event);
    // Opens "New Timecode" for the field, as a double-click does.
    void openEntryDialog(QLineEdit *field);
    // Puts a label into the field as the user's own entry: for the timecode
    // field the seconds and samples follow it, as the dialog would give them.
    void enterLabel(QLineEdit *field, const QString &label);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void guard(QLineEdit *field);
    void pasteInto(QLineEdit *field);
    QString rateFor(QLineEdit *field, bool *pickFirst) const;

    Mywindow &m_window;
};

} // namespace k64
