/*
 * Builds the output folders dialog's widgets at fixed pixel positions, each a child of the dialog
 * with a translated text under the context "k64::Outfolders". The object names are part of the
 * contract: Outfolderswindow connects each push button and check box by the text after its
 * "pushButton_" or "checkBox_" prefix. Its fit() later moves the table, button box and hint label
 * as the dialog is resized.
 */
#include "outfolders.h"

#include <QCoreApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

namespace k64 {

void Ui_Outfolders::setupUi(QDialog *dialog)
{
    dialog->resize(654, 296);

    pushButton_addfolder = new QPushButton(QCoreApplication::translate("k64::Outfolders", "Add"), dialog);
    pushButton_addfolder->setObjectName(QStringLiteral("pushButton_addfolder"));
    pushButton_addfolder->setGeometry(20, 10, 113, 32);
    // Not auto-default, so taking focus does not make it the dialog's default button, and Enter
    // does not add a folder.
    pushButton_addfolder->setAutoDefault(false);

    pushButton_removefolder = new QPushButton(QCoreApplication::translate("k64::Outfolders", "Remove"), dialog);
    pushButton_removefolder->setObjectName(QStringLiteral("pushButton_removefolder"));
    pushButton_removefolder->setGeometry(140, 10, 113, 32);
    pushButton_removefolder->setAutoDefault(false);

    checkBox_autodate = new QCheckBox(QCoreApplication::translate("k64::Outfolders", "auto add date folder"), dialog);
    checkBox_autodate->setObjectName(QStringLiteral("checkBox_autodate"));
    checkBox_autodate->setGeometry(270, 10, 151, 20);

    checkBox_mhlmd5 = new QCheckBox(QCoreApplication::translate("k64::Outfolders", "hash list: MD5"), dialog);
    checkBox_mhlmd5->setObjectName(QStringLiteral("checkBox_mhlmd5"));
    checkBox_mhlmd5->setGeometry(270, 32, 120, 20);
    checkBox_mhlxxh128 = new QCheckBox(QCoreApplication::translate("k64::Outfolders", "hash list: XXH128"), dialog);
    checkBox_mhlxxh128->setObjectName(QStringLiteral("checkBox_mhlxxh128"));
    checkBox_mhlxxh128->setGeometry(390, 32, 140, 20);

    label_doubleclick = new QLabel(QCoreApplication::translate("k64::Outfolders", "Double click to toggle"), dialog);
    label_doubleclick->setObjectName(QStringLiteral("label_doubleclick"));
    // As wide as its text in the dialog's font: a fixed box cut it off.
    label_doubleclick->move(460, 30);
    label_doubleclick->resize(label_doubleclick->sizeHint());

    tableWidget_outputfolders = new QTableWidget(dialog);
    tableWidget_outputfolders->setObjectName(QStringLiteral("tableWidget_outputfolders"));
    tableWidget_outputfolders->setGeometry(20, 60, 401, 171);
    // Column 0 shows the folder path, column 1 the Yes or No of its change flag.
    tableWidget_outputfolders->setColumnCount(2);
    tableWidget_outputfolders->setHorizontalHeaderLabels({QCoreApplication::translate("k64::Outfolders", "Target folder"), QCoreApplication::translate("k64::Outfolders", "And Change")});
    tableWidget_outputfolders->horizontalHeader()->setFixedHeight(28);
    // No cell editor opens; the window rewrites cells itself and uses a double click in column 1
    // to toggle the flag.
    tableWidget_outputfolders->setEditTriggers(QAbstractItemView::NoEditTriggers);

    buttonBox = new QDialogButtonBox(Qt::Horizontal, dialog);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));
    buttonBox->setGeometry(80, 240, 341, 32);
    // The window connects its accepted and rejected signals to its own accept and reject.
    buttonBox->setStandardButtons(QDialogButtonBox::Cancel | QDialogButtonBox::Ok);
}

} // namespace k64
