#pragma once
// The fixed widget tree of the main window. It has no behaviour of its own; its
// object names carry meaning, since the window binds every line edit, combo box
// and check box to the preference that its name holds.
#include <QCoreApplication>
#include <QStringList>
#include <QVector>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMainWindow;
class QMenu;
class QMenuBar;
class QPushButton;
class QScrollArea;
class QStatusBar;
class QTableWidget;
class QWidget;

namespace k64 {

class Ui_MainWindow {
    Q_DECLARE_TR_FUNCTIONS(MainWindow)
public:
    // Builds every control inside `window` at its place.
    void setupUi(QMainWindow *window);

    QWidget *centralwidget = nullptr;
    QMenuBar *menubar = nullptr;
    QStatusBar *statusbar = nullptr;
    // The options, in a scroll area so a narrow window keeps them reachable;
    // the Change! group stays outside it.
    QScrollArea *scrollArea_form = nullptr;
    QWidget *formwidget = nullptr;

    // Input
    QGroupBox *groupBox_2 = nullptr;
    QPushButton *pushButton_picksource = nullptr;
    QCheckBox *checkBox_sourceSub = nullptr;
    QLabel *label_2 = nullptr;
    QComboBox *comboBox_inputtimecode = nullptr;
    QLabel *label_timezone = nullptr;
    QComboBox *comboBox_timezone = nullptr;
    QCheckBox *checkBox_assumenondrop = nullptr;
    QLineEdit *lineEdit_jamtime = nullptr;

    // Attributes
    QGroupBox *groupBox_6 = nullptr;
    QPushButton *pushButton_loadatt = nullptr;
    QPushButton *pushButton_saveatt = nullptr;

    // Tracks: element 0 is the video track, 1 to 16 the sound tracks.
    QGroupBox *groupBox_enable = nullptr;
    QVector<QCheckBox *> checkBox_ch;
    QComboBox *comboBox_flagtracks = nullptr;

    // Speed
    QGroupBox *groupBox_7 = nullptr;
    QLabel *label_3 = nullptr;
    QComboBox *comboBox_newspeed = nullptr;
    QLineEdit *lineEdit_customspeed = nullptr;

    // Display aspect
    QGroupBox *groupBox_aspect = nullptr;
    QComboBox *comboBox_aspect = nullptr;
    QLineEdit *lineEdit_customaspect = nullptr;

    // Colour
    QGroupBox *groupBox_8 = nullptr;
    QLabel *label_5 = nullptr;
    QComboBox *comboBox_colourprimaries = nullptr;
    QLabel *label_6 = nullptr;
    QComboBox *comboBox_transferfunction = nullptr;
    QLabel *label_7 = nullptr;
    QComboBox *comboBox_colourmatrix = nullptr;

    // Timecode
    QGroupBox *groupBox_5 = nullptr;
    QLabel *label_arrow = nullptr;
    QComboBox *comboBox_outputtimecode = nullptr;
    QLineEdit *lineEdit_timecode = nullptr;
    QCheckBox *checkBox_newhour = nullptr;
    QLabel *label_samplessecs = nullptr;
    QCheckBox *checkBox_essencetimecodes = nullptr;

    // Reel name
    QGroupBox *groupBox = nullptr;
    QCheckBox *checkBox_customreelname = nullptr;
    QLineEdit *lineEdit_reelname = nullptr;
    QLabel *label_4 = nullptr;
    QComboBox *comboBox_sourcefolderdepth = nullptr;
    QCheckBox *checkBox_reelfile = nullptr;
    QCheckBox *checkBox_reelfolder = nullptr;
    QComboBox *comboBox_case = nullptr;

    // Change
    QGroupBox *groupBox_4 = nullptr;
    QCheckBox *checkBox_copyfirst = nullptr;
    QCheckBox *checkBox_retainSub = nullptr;
    QCheckBox *checkBox_renameclips = nullptr;
    QPushButton *pushButton_nameoptions = nullptr;
    QCheckBox *checkBox_reload = nullptr;
    QPushButton *pushButton_revert = nullptr;
    QPushButton *pushButton_render = nullptr;

    // Status
    QGroupBox *groupBox_3 = nullptr;
    QLabel *info = nullptr;

    QTableWidget *tableWidget = nullptr;

    // Menus
    QMenu *menuFile = nullptr;
    QMenu *menuSetup = nullptr;
    QMenu *menuHelp = nullptr;
    QAction *action_pick_source = nullptr;
    QAction *action_verify_mhl = nullptr;
    QAction *action_doit = nullptr;
    QAction *action_revert = nullptr;
    QAction *action_quit = nullptr;
    QAction *action23_976 = nullptr;
    QAction *action24 = nullptr;
    QAction *action25 = nullptr;
    QAction *action29_97_drop = nullptr;
    QAction *action29_97_non_drop = nullptr;
    QAction *action30 = nullptr;
    QAction *action47_952 = nullptr;
    QAction *action48 = nullptr;
    QAction *action50 = nullptr;
    QAction *action59_94drop = nullptr;
    QAction *action59_94_non_drop = nullptr;
    QAction *action60 = nullptr;
    QAction *actionSame_as_source = nullptr;
    QAction *actionforce_drop = nullptr;
    QAction *actionforce_non_drop = nullptr;
    QAction *actionPick_FFmpeg = nullptr;
    QAction *actionPick_Watchfolder = nullptr;
    QAction *actionPick_Watch_outputfolder = nullptr;
    QAction *actionWatch = nullptr;
    QAction *actionOpen_the_manual = nullptr;
    QAction *actionAbout = nullptr;

private:
    // Tooltips and accessible names.
    void describeControls();
};

// Items that the binding step puts into the time-zone and colour combo boxes.
QStringList timezoneItems();
QStringList colourItems(const QString &key);

} // namespace k64
