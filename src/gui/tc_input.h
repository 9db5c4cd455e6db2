#pragma once
// "New Timecode": the small modal dialog in which a start timecode or an offset
// is typed as a timecode, in seconds or in samples, with a preview of all three
// at the first loaded clip's frame and sample rate.
#include "timecode/tcentry.h"

#include <QDialog>
#include <optional>

class QComboBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;

namespace k64 {

class Mywindow;

// The rates a value typed for `window` is previewed and stored at: the first
// loaded clip's frame and sample rate, else the project rate at 48 kHz.
EntryRates entryRatesOf(Mywindow &window);

class Tc_input : public QDialog {
    Q_OBJECT
public:
    // What the dialog edits. The new timecode is stored in the preferences
    // `timecode`, `secs` and `samples` on every change; a jam time only
    // reaches its field through OK, so it never touches the new timecode.
    enum class Target { Timecode, JamTime };

    Tc_input(Mywindow *parent, const QString &function, const QString &defaultText, Target target = Target::Timecode);

    // The three previews as they stood at OK; empty after Cancel or close.
    std::optional<QString> gettc() const { return m_newtc; }
    std::optional<double> getsecs() const { return m_newSecs; }
    std::optional<int64_t> getsamples() const { return m_newSamples; }

    void accept() override;

    void filtertext(const QString &text);
    void changeformat(const QString &text);

    // The form, by the object names of the dialog.
    QLabel *label_function = nullptr;
    QLineEdit *lineEdit_tc = nullptr;
    QComboBox *comboBox_whatformat = nullptr;
    QLabel *label_previewtc = nullptr;
    QLabel *label_previewsecs = nullptr;
    QLabel *label_previewsamples = nullptr;
    QDialogButtonBox *buttonBox = nullptr;

private:
    void setupUi();
    EntryFormat format() const;
    EntryRates rates() const;

    Mywindow *_main;
    QString function;
    Target m_target;
    bool m_filtering = false;
    std::optional<QString> m_newtc;
    std::optional<double> m_newSecs;
    std::optional<int64_t> m_newSamples;
};

} // namespace k64
