#pragma once
// "Rename Options": the pattern of new clip names. Every widget edits the
// preference its object name holds; each change is stored at once and the
// main window's table redrawn, so the new names follow every keystroke. The
// dialog is not modal and has no cancel.
#include <QDialog>

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QLineEdit;

namespace k64 {

class Mywindow;

class Renamewindow : public QDialog {
    Q_OBJECT
public:
    explicit Renamewindow(Mywindow *parent);

    void setpref(const QString &key, const QString &text);
    void togglepref(const QString &key);
    void accept() override;
    void done(int result) override;

    QLineEdit *lineEdit_renameprefix = nullptr;
    QComboBox *comboBox_renameoption[4] = {};
    QLineEdit *lineEdit_renamesep[4] = {};
    QComboBox *comboBox_dateseperator = nullptr;
    QComboBox *comboBox_tcseperator = nullptr;
    QDialogButtonBox *buttonBox = nullptr;

private:
    void setupUi();
    void bind();

    Mywindow *_main;
};

// Connects "Name options" of `window`: each click opens a new dialog.
void connectNameOptions(Mywindow &window);

} // namespace k64
