#include "mainwin.h"

#include "prefs/settings.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace k64 {

namespace {

template <typename W>
W *make(QWidget *parent, const char *name, const QString &text = QString())
{
    W *w = new W(parent);
    w->setObjectName(QString::fromLatin1(name));
    if constexpr (std::is_same_v<W, QLineEdit> || std::is_same_v<W, QLabel> || std::is_same_v<W, QPushButton> ||
                  std::is_same_v<W, QCheckBox>)
        w->setText(text);
    return w;
}

QComboBox *combo(QWidget *parent, const char *name, const QStringList &items)
{
    QComboBox *c = make<QComboBox>(parent, name);
    c->addItems(items);
    return c;
}

QGroupBox *group(QWidget *parent, const char *name, const QString &title, QRect where)
{
    QGroupBox *g = make<QGroupBox>(parent, name);
    g->setTitle(title);
    g->setGeometry(where);
    return g;
}

QGridLayout *grid(QGroupBox *g)
{
    auto *l = new QGridLayout(g);
    l->setContentsMargins(8, 14, 8, 8);
    l->setHorizontalSpacing(6);
    l->setVerticalSpacing(5);
    return l;
}

QAction *action(QMainWindow *w, QMenu *menu, const char *name, const QString &text, bool checkable = false)
{
    auto *a = new QAction(w);
    a->setObjectName(QString::fromLatin1(name));
    a->setText(text);
    a->setCheckable(checkable);
    menu->addAction(a);
    return a;
}

} // namespace

QStringList timezoneItems()
{
    QStringList items;
    for (int h = -11; h <= 11; ++h)
        items << QStringLiteral("GMT ") + (h < 0 ? QStringLiteral("-") : QStringLiteral("+")) + QString::number(std::abs(h));
    return items;
}

QStringList colourItems(const QString &key)
{
    for (ColourField f : {ColourField::Primaries, ColourField::Transfer, ColourField::Matrix})
        if (key == colourKey(f))
            return colourLabels(f);
    return {};
}

void Ui_MainWindow::setupUi(QMainWindow *window)
{
    window->setObjectName(QStringLiteral("MainWindow"));
    window->resize(1429, 753);
    window->setWindowTitle(QStringLiteral("MainWindow"));
    // The groups have fixed pixel sizes, so the text gets a fixed pixel size
    // too: the form then looks the same whatever the screen's dots per inch.
    QFont font = window->font();
    font.setPixelSize(12);
    window->setFont(font);

    centralwidget = new QWidget(window);
    centralwidget->setObjectName(QStringLiteral("centralwidget"));
    QWidget *c = centralwidget;

    // Five columns across the upper part; the table fills everything below.
    const int top = 4, bottom = 282;
    const int gap = 5;
    const int x1 = 20, w1 = 210;             // input, status under the first two columns
    const int x2 = x1 + w1 + gap, w2 = 350;  // attributes above tracks
    const int x3 = x2 + w2 + gap, w3 = 206;  // speed, display aspect, colour
    const int x4 = x3 + w3 + gap, w4 = 440;  // timecode above reel name
    const int x5 = x4 + w4 + gap, w5 = 1408 - x5; // change, to the table's right edge

    // Input
    groupBox_2 = group(c, "groupBox_2", QStringLiteral("Input Options:"), QRect(x1, top, w1, 214));
    groupBox_2->setCheckable(false);
    {
        QGridLayout *l = grid(groupBox_2);
        pushButton_picksource = make<QPushButton>(groupBox_2, "pushButton_picksource", QStringLiteral("Pick source folder"));
        checkBox_sourceSub = make<QCheckBox>(groupBox_2, "checkBox_sourceSub", QStringLiteral("Include subfolders"));
        label_2 = make<QLabel>(groupBox_2, "label_2", QStringLiteral("Assume TC to be from:"));
        comboBox_inputtimecode = combo(groupBox_2, "comboBox_inputtimecode", timecodeSourceLabels());
        label_timezone = make<QLabel>(groupBox_2, "label_timezone", QStringLiteral("TOD offset:"));
        comboBox_timezone = make<QComboBox>(groupBox_2, "comboBox_timezone");
        checkBox_assumenondrop = make<QCheckBox>(groupBox_2, "checkBox_assumenondrop", QStringLiteral("TOD is ND, jam time:"));
        lineEdit_jamtime = make<QLineEdit>(groupBox_2, "lineEdit_jamtime", QStringLiteral("00:00:00:00"));
        lineEdit_jamtime->setFixedWidth(110);
        l->addWidget(pushButton_picksource, 0, 0, 1, 2);
        l->addWidget(checkBox_sourceSub, 1, 0, 1, 2);
        l->addWidget(label_2, 2, 0, 1, 2);
        l->addWidget(comboBox_inputtimecode, 3, 0, 1, 2);
        l->addWidget(label_timezone, 4, 0);
        l->addWidget(comboBox_timezone, 4, 1);
        l->addWidget(checkBox_assumenondrop, 5, 0, 1, 2);
        auto *indent = new QHBoxLayout;
        indent->setContentsMargins(22, 0, 0, 0);
        indent->addWidget(lineEdit_jamtime);
        indent->addStretch(1);
        l->addLayout(indent, 6, 0, 1, 2);
        l->setColumnStretch(1, 1);
        l->setRowStretch(7, 1);
    }

    // Status, under the input and track columns
    groupBox_3 = group(c, "groupBox_3", QStringLiteral("Status"), QRect(x1, 222, x2 + w2 - x1, bottom - 222));
    {
        auto *l = new QVBoxLayout(groupBox_3);
        l->setContentsMargins(10, 14, 10, 6);
        info = make<QLabel>(groupBox_3, "info", QStringLiteral("Info:"));
        info->setWordWrap(true);
        info->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        info->setTextInteractionFlags(Qt::TextSelectableByMouse);
        l->addWidget(info, 1);
    }

    // Attributes
    groupBox_6 = group(c, "groupBox_6", QStringLiteral("Attributes"), QRect(x2, top, w2, 60));
    {
        auto *l = new QHBoxLayout(groupBox_6);
        l->setContentsMargins(10, 14, 10, 6);
        pushButton_loadatt = make<QPushButton>(groupBox_6, "pushButton_loadatt", QStringLiteral("Load attributes"));
        pushButton_saveatt = make<QPushButton>(groupBox_6, "pushButton_saveatt", QStringLiteral("Save attributes"));
        l->addWidget(pushButton_loadatt);
        l->addWidget(pushButton_saveatt);
    }

    // Tracks
    groupBox_enable = group(c, "groupBox_enable", QStringLiteral("En- / disable QT or MP4 TRACKS: (NOT channels!)"),
                            QRect(x2, 68, w2, 150));
    {
        QGridLayout *l = grid(groupBox_enable);
        l->setVerticalSpacing(3);
        checkBox_ch.resize(17);
        for (int n = 0; n <= 16; ++n) {
            const QByteArray name = "checkBox_ch_" + QByteArray::number(n);
            checkBox_ch[n] = make<QCheckBox>(groupBox_enable, name.constData(),
                                             n == 0 ? QStringLiteral("Video") : QStringLiteral("A %1").arg(n));
            if (n > 0)
                l->addWidget(checkBox_ch[n], (n - 1) % 4, (n - 1) / 4);
        }
        comboBox_flagtracks = combo(groupBox_enable, "comboBox_flagtracks", trackFlagLabels());
        l->addWidget(checkBox_ch[0], 4, 0);
        l->addWidget(comboBox_flagtracks, 4, 1, 1, 3);
    }

    // Speed
    groupBox_7 = group(c, "groupBox_7", QStringLiteral("Speed change:"), QRect(x3, top, w3, 56));
    {
        auto *l = new QHBoxLayout(groupBox_7);
        l->setContentsMargins(10, 14, 10, 6);
        label_3 = make<QLabel>(groupBox_7, "label_3", QStringLiteral("FPS:"));
        comboBox_newspeed = combo(groupBox_7, "comboBox_newspeed", speedLabels());
        lineEdit_customspeed = make<QLineEdit>(groupBox_7, "lineEdit_customspeed", QStringLiteral("12.50"));
        l->addWidget(label_3);
        l->addWidget(comboBox_newspeed, 1);
        l->addWidget(lineEdit_customspeed, 1);
    }

    // Display aspect
    groupBox_aspect = group(c, "groupBox_aspect", QStringLiteral("Display Aspect:"), QRect(x3, 64, w3, 56));
    {
        auto *l = new QHBoxLayout(groupBox_aspect);
        l->setContentsMargins(10, 14, 10, 6);
        comboBox_aspect = combo(groupBox_aspect, "comboBox_aspect", aspectLabels());
        lineEdit_customaspect = make<QLineEdit>(groupBox_aspect, "lineEdit_customaspect", QStringLiteral("185:100"));
        l->addWidget(comboBox_aspect, 1);
        l->addWidget(lineEdit_customaspect, 1);
    }

    // Colour
    groupBox_8 = group(c, "groupBox_8", QStringLiteral("Color Sync options:"), QRect(x3, 124, w3, bottom - 124));
    {
        QGridLayout *l = grid(groupBox_8);
        label_5 = make<QLabel>(groupBox_8, "label_5", QStringLiteral("Primaries:"));
        comboBox_colourprimaries = make<QComboBox>(groupBox_8, "comboBox_colourprimaries");
        label_6 = make<QLabel>(groupBox_8, "label_6", QStringLiteral("Transfer:"));
        comboBox_transferfunction = make<QComboBox>(groupBox_8, "comboBox_transferfunction");
        label_7 = make<QLabel>(groupBox_8, "label_7", QStringLiteral("Matrix:"));
        comboBox_colourmatrix = make<QComboBox>(groupBox_8, "comboBox_colourmatrix");
        int row = 0;
        for (auto [label, box] : {std::pair{label_5, comboBox_colourprimaries}, std::pair{label_6, comboBox_transferfunction},
                                  std::pair{label_7, comboBox_colourmatrix}}) {
            // The item texts are long; the closed box shows what fits and
            // the list opens as wide as its longest item.
            box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
            box->setMinimumContentsLength(10);
            l->addWidget(label, row, 0);
            l->addWidget(box, row, 1);
            ++row;
        }
        l->setColumnStretch(1, 1);
        l->setRowStretch(row, 1);
    }

    // Timecode
    groupBox_5 = group(c, "groupBox_5", QStringLiteral("Timecode options:"), QRect(x4, top, w4, 112));
    {
        QGridLayout *l = grid(groupBox_5);
        label_arrow = make<QLabel>(groupBox_5, "label_arrow",
                                   QStringLiteral("Use arrow keys, left right / up down, or doubleclick TC"));
        comboBox_outputtimecode = combo(groupBox_5, "comboBox_outputtimecode", outputModeLabels());
        lineEdit_timecode = make<QLineEdit>(groupBox_5, "lineEdit_timecode", QStringLiteral("00:00:00:00"));
        lineEdit_timecode->setFixedWidth(96);
        checkBox_newhour = make<QCheckBox>(groupBox_5, "checkBox_newhour", QStringLiteral("new hour per Source"));
        label_samplessecs = make<QLabel>(groupBox_5, "label_samplessecs", QStringLiteral("samples:"));
        l->addWidget(label_arrow, 0, 0, 1, 3);
        l->addWidget(comboBox_outputtimecode, 1, 0);
        l->addWidget(lineEdit_timecode, 1, 1);
        l->addWidget(checkBox_newhour, 1, 2);
        l->addWidget(label_samplessecs, 2, 0, 1, 3);
        l->setColumnStretch(0, 1);
        l->setRowStretch(3, 1);
    }

    // Reel name
    groupBox = group(c, "groupBox", QStringLiteral("Reelname (QT / Mp4 only) options"), QRect(x4, 120, w4, bottom - 120));
    {
        QGridLayout *l = grid(groupBox);
        checkBox_customreelname = make<QCheckBox>(groupBox, "checkBox_customreelname", QStringLiteral("Custom Reelname"));
        lineEdit_reelname = make<QLineEdit>(groupBox, "lineEdit_reelname", QString());
        label_4 = make<QLabel>(groupBox, "label_4", QStringLiteral("Source folder depth: ('card', for Reelname)"));
        QStringList depths;
        for (int i = 0; i <= 12; ++i)
            depths << QString::number(i);
        comboBox_sourcefolderdepth = combo(groupBox, "comboBox_sourcefolderdepth", depths);
        checkBox_reelfile = make<QCheckBox>(groupBox, "checkBox_reelfile", QStringLiteral("+ clipname"));
        checkBox_reelfolder = make<QCheckBox>(groupBox, "checkBox_reelfolder", QStringLiteral("+ foldername"));
        comboBox_case = combo(groupBox, "comboBox_case", reelCaseLabels());
        l->addWidget(checkBox_customreelname, 0, 0);
        l->addWidget(lineEdit_reelname, 0, 1, 1, 2);
        comboBox_sourcefolderdepth->setFixedWidth(64);
        l->addWidget(label_4, 1, 0, 1, 2);
        l->addWidget(comboBox_sourcefolderdepth, 1, 2, Qt::AlignLeft);
        l->addWidget(checkBox_reelfile, 2, 0);
        l->addWidget(checkBox_reelfolder, 2, 1);
        l->addWidget(comboBox_case, 2, 2);
        l->setColumnStretch(1, 1);
        l->setRowStretch(3, 1);
    }

    // Change
    groupBox_4 = group(c, "groupBox_4", QStringLiteral("Change!"), QRect(x5, top, w5, bottom - top));
    {
        auto *l = new QVBoxLayout(groupBox_4);
        l->setContentsMargins(10, 14, 10, 8);
        l->setSpacing(4);
        checkBox_copyfirst = make<QCheckBox>(groupBox_4, "checkBox_copyfirst", QStringLiteral("Copy first"));
        checkBox_retainSub = make<QCheckBox>(groupBox_4, "checkBox_retainSub", QStringLiteral("Retain Subfolders"));
        checkBox_renameclips = make<QCheckBox>(groupBox_4, "checkBox_renameclips", QStringLiteral("Rename clips"));
        pushButton_nameoptions = make<QPushButton>(groupBox_4, "pushButton_nameoptions", QStringLiteral("Name options"));
        checkBox_reload = make<QCheckBox>(groupBox_4, "checkBox_reload", QStringLiteral("Reload when done"));
        pushButton_revert = make<QPushButton>(groupBox_4, "pushButton_revert", QStringLiteral("Revert"));
        pushButton_render = make<QPushButton>(groupBox_4, "pushButton_render", QStringLiteral("Do It"));
        pushButton_render->setMinimumHeight(40);
        l->addWidget(checkBox_copyfirst);
        l->addWidget(checkBox_retainSub);
        l->addWidget(checkBox_renameclips);
        l->addWidget(pushButton_nameoptions);
        l->addSpacing(4);
        l->addWidget(checkBox_reload);
        l->addStretch(1);
        l->addWidget(pushButton_revert);
        l->addWidget(pushButton_render);
    }

    tableWidget = make<QTableWidget>(c, "tableWidget");
    tableWidget->setColumnCount(6);
    tableWidget->setRowCount(0);
    tableWidget->setGeometry(20, 290, 1429 - 41, 753 - 334);

    // Buttons and the two reel-name add-ons take focus by click only, so Tab
    // walks through the fields that are typed into.
    for (QWidget *w : std::initializer_list<QWidget *>{pushButton_picksource, pushButton_loadatt, pushButton_saveatt,
                                                       pushButton_nameoptions, pushButton_revert, pushButton_render,
                                                       checkBox_reelfile, checkBox_reelfolder})
        w->setFocusPolicy(Qt::ClickFocus);

    window->setCentralWidget(centralwidget);

    menubar = new QMenuBar(window);
    menubar->setObjectName(QStringLiteral("menubar"));
    menuFile = new QMenu(QStringLiteral("File"), menubar);
    menuFile->setObjectName(QStringLiteral("menuFile"));
    menuSetup = new QMenu(QStringLiteral("Setup"), menubar);
    menuSetup->setObjectName(QStringLiteral("menuSetup"));
    menuHelp = new QMenu(QStringLiteral("Help"), menubar);
    menuHelp->setObjectName(QStringLiteral("menuHelp"));
    menubar->addMenu(menuFile);
    menubar->addMenu(menuSetup);
    menubar->addMenu(menuHelp);
    window->setMenuBar(menubar);

    action_pick_source = action(window, menuFile, "action_pick_source", QStringLiteral("Pick source clips"));
    action_verify_mhl = action(window, menuFile, "action_verify_mhl", QStringLiteral("Verify copies (ASC MHL)..."));
    menuFile->addSeparator();
    action_quit = action(window, menuFile, "action_quit", QStringLiteral("Quit"));

    action23_976 = action(window, menuSetup, "action23_976", QStringLiteral("23.976"), true);
    action24 = action(window, menuSetup, "action24", QStringLiteral("24"), true);
    action25 = action(window, menuSetup, "action25", QStringLiteral("25"), true);
    action29_97_drop = action(window, menuSetup, "action29_97_drop", QStringLiteral("29.97 drop"), true);
    action29_97_non_drop = action(window, menuSetup, "action29_97_non_drop", QStringLiteral("29.97 non-drop"), true);
    action30 = action(window, menuSetup, "action30", QStringLiteral("30"), true);
    action47_952 = action(window, menuSetup, "action47_952", QStringLiteral("47.952"), true);
    action48 = action(window, menuSetup, "action48", QStringLiteral("48"), true);
    action50 = action(window, menuSetup, "action50", QStringLiteral("50"), true);
    action59_94drop = action(window, menuSetup, "action59_94drop", QStringLiteral("59.94 drop"), true);
    action59_94_non_drop = action(window, menuSetup, "action59_94_non_drop", QStringLiteral("59.94 non-drop"), true);
    action60 = action(window, menuSetup, "action60", QStringLiteral("60"), true);
    actionSame_as_source = action(window, menuSetup, "actionSame_as_source", QStringLiteral("Same as source"), true);
    actionforce_drop = action(window, menuSetup, "actionforce_drop", QStringLiteral("Force Drop"), true);
    actionforce_non_drop = action(window, menuSetup, "actionforce_non_drop", QStringLiteral("Force Non Drop"), true);
    menuSetup->addSeparator();
    actionPick_FFmpeg = action(window, menuSetup, "actionPick_FFmpeg", QStringLiteral("Pick FFmpeg"));
    menuSetup->addSeparator();
    actionPick_Watchfolder = action(window, menuSetup, "actionPick_Watchfolder", QStringLiteral("Pick Watchfolder"));
    actionPick_Watch_outputfolder =
        action(window, menuSetup, "actionPick_Watch_outputfolder", QStringLiteral("Pick Watch outputfolder"));
    actionWatch = action(window, menuSetup, "actionWatch", QStringLiteral("Watch!"), true);

    actionOpen_the_manual = action(window, menuHelp, "actionOpen_the_manual", QStringLiteral("Open the manual"));
    actionAbout = action(window, menuHelp, "actionAbout", QStringLiteral("About"));

    statusbar = new QStatusBar(window);
    statusbar->setObjectName(QStringLiteral("statusbar"));
    window->setStatusBar(statusbar);
}

} // namespace k64
