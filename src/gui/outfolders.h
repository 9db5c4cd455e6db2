#pragma once
// The fixed widget tree of the output folders dialog, at the places it has
// when the dialog opens; the dialog moves them as it is resized.
class QCheckBox;
class QDialog;
class QDialogButtonBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace k64 {

class Ui_Outfolders {
public:
    void setupUi(QDialog *dialog);

    QPushButton *pushButton_addfolder = nullptr;
    QPushButton *pushButton_removefolder = nullptr;
    QCheckBox *checkBox_autodate = nullptr;
    // Hashes each copy's ASC MHL hash list gives beside xxh64.
    QCheckBox *checkBox_mhlmd5 = nullptr;
    QCheckBox *checkBox_mhlxxh128 = nullptr;
    QLabel *label_doubleclick = nullptr;
    QTableWidget *tableWidget_outputfolders = nullptr;
    QDialogButtonBox *buttonBox = nullptr;
};

} // namespace k64
