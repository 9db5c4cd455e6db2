/*
 * Builds the main window's widget tree in code. setupUi creates every group box, control, the clip
 * table, the menus and the status bar, and places them in nested layouts. It then calls
 * describeControls, which sets accessible names and tooltips on the widgets already created. Small
 * helpers in the anonymous namespace give each widget its parent, object name and text in one
 * call. The options sit in a horizontally scrolling row beside the fixed-width Change! group, and
 * the table takes the remaining height below. timezoneItems and colourItems only build item lists;
 * the combo boxes they suit are left empty here.
 */
#include "mainwin.h"

#include "choicetexts.h"
#include "prefs/settings.h"

#include <QAction>
#include <tuple>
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
#include <QScrollArea>
#include <QStatusBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace k64 {

namespace {

// Creates a widget of type W owned by parent and sets its object name from the Latin-1 name. Only
// the four listed types get text. The if constexpr keeps setText out of instantiations for types
// that lack it, such as QComboBox and QTableWidget, so make<QComboBox> compiles and its text
// argument is ignored.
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

// Creates a named combo box, hands it and items to addChoices, then returns it.
QComboBox *combo(QWidget *parent, const char *name, const QStringList &items)
{
    QComboBox *c = make<QComboBox>(parent, name);
    addChoices(c, items);
    return c;
}

// A group box that is never narrower than its title, which a plain one cuts.
class TitledGroup : public QGroupBox {
public:
    using QGroupBox::QGroupBox;
    // Widens the plain minimum to fit the title. For a title 150 pixels wide in the current font
    // and contents needing 120, the width becomes max(120, 150 + 28) = 178; the height stays as
    // the base class computes it.
    QSize minimumSizeHint() const override
    {
        const QSize inner = QGroupBox::minimumSizeHint();
        return {std::max(inner.width(), fontMetrics().horizontalAdvance(title()) + 28), inner.height()};
    }
    // The preferred size grows to at least the widened minimum, so layouts that start from
    // sizeHint do not make the box narrower than its title either.
    QSize sizeHint() const override { return QGroupBox::sizeHint().expandedTo(minimumSizeHint()); }
};

// Every option group in this file is made through here, so each one gets the title-aware sizing of
// TitledGroup.
QGroupBox *group(QWidget *parent, const char *name, const QString &title)
{
    QGroupBox *g = new TitledGroup(parent);
    g->setObjectName(QString::fromLatin1(name));
    g->setTitle(title);
    return g;
}

// Installs a grid layout on g with a top margin of 14, larger than its other margins; the box
// layouts elsewhere in this file use the same top margin.
QGridLayout *grid(QGroupBox *g)
{
    auto *l = new QGridLayout(g);
    l->setContentsMargins(8, 14, 8, 8);
    l->setHorizontalSpacing(6);
    l->setVerticalSpacing(5);
    return l;
}

// Makes an action owned by the window rather than the menu, adds it to menu and returns it;
// checkable defaults to false for plain commands.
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

// Yields 23 entries from "GMT -11" to "GMT +11", so index i stands for an offset of i - 11 hours.
// Index 0 is "GMT -11" and index 11 is "GMT +0", because zero takes the plus sign.
QStringList timezoneItems()
{
    QStringList items;
    for (int h = -11; h <= 11; ++h)
        items << QStringLiteral("GMT ") + (h < 0 ? QStringLiteral("-") : QStringLiteral("+")) + QString::number(std::abs(h));
    return items;
}

// Returns the labels of the colour field whose colourKey equals key, checking primaries, transfer
// and matrix in that order; an unknown key yields an empty list.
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
    // Sets the starting window size in pixels; the layouts below decide how that space is shared.
    window->resize(1429, 753);
    window->setWindowTitle(QStringLiteral("MainWindow"));
    // The text gets a fixed pixel size: the form then looks the same whatever
    // the screen's dots per inch.
    QFont font = window->font();
    font.setPixelSize(12);
    window->setFont(font);

    centralwidget = new QWidget(window);
    centralwidget->setObjectName(QStringLiteral("centralwidget"));
    // Two rows: the options row in upper, then the clip table, which takes every extra pixel of
    // height through its stretch factor of 1.
    auto *outer = new QVBoxLayout(centralwidget);
    outer->setContentsMargins(12, 4, 12, 6);
    outer->setSpacing(6);
    auto *upper = new QHBoxLayout;
    upper->setSpacing(5);
    outer->addLayout(upper);

    // The options scroll sideways when the window is narrower than they are;
    // the Change! group beside them, with Do It, stays on the screen.
    scrollArea_form = new QScrollArea(centralwidget);
    scrollArea_form->setObjectName(QStringLiteral("scrollArea_form"));
    scrollArea_form->setFrameShape(QFrame::NoFrame);
    scrollArea_form->setWidgetResizable(true);
    // The vertical bar is off and the vertical size policy below is Fixed, so the options row does
    // not grow taller and extra height goes to the table.
    scrollArea_form->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollArea_form->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scrollArea_form->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Created without a parent; setWidget makes the scroll area its owner. widgetResizable lets
    // the form fill the viewport when the window is wider than the options need.
    formwidget = new QWidget;
    formwidget->setObjectName(QStringLiteral("formwidget"));
    scrollArea_form->setWidget(formwidget);
    // Stretch 1 gives the scroll area all spare width in the upper row, while the Change! group
    // added later keeps a Fixed width.
    upper->addWidget(scrollArea_form, 1);
    // Short alias for the parent of the option groups. They belong to the form inside the scroll
    // area, unlike groupBox_4.
    QWidget *c = formwidget;
    auto *columns = new QGridLayout(formwidget);
    columns->setContentsMargins(0, 0, 0, 0);
    columns->setHorizontalSpacing(5);
    columns->setVerticalSpacing(4);

    // Input
    groupBox_2 = group(c, "groupBox_2", tr("Input Options:"));
    groupBox_2->setCheckable(false);
    {
        QGridLayout *l = grid(groupBox_2);
        pushButton_picksource = make<QPushButton>(groupBox_2, "pushButton_picksource", tr("&Pick source folder"));
        checkBox_sourceSub = make<QCheckBox>(groupBox_2, "checkBox_sourceSub", tr("Include su&bfolders"));
        label_2 = make<QLabel>(groupBox_2, "label_2", tr("Assume TC to be from:"));
        comboBox_inputtimecode = combo(groupBox_2, "comboBox_inputtimecode", timecodeSourceLabels());
        label_timezone = make<QLabel>(groupBox_2, "label_timezone", tr("TOD offset:"));
        // Created with no items; setupUi adds none to it.
        comboBox_timezone = make<QComboBox>(groupBox_2, "comboBox_timezone");
        checkBox_assumenondrop = make<QCheckBox>(groupBox_2, "checkBox_assumenondrop", tr("TOD is ND, jam time:"));
        lineEdit_jamtime = make<QLineEdit>(groupBox_2, "lineEdit_jamtime", QStringLiteral("00:00:00:00"));
        lineEdit_jamtime->setFixedWidth(110);
        // The box is sized for 18 characters instead of its longest item, so a long label does not
        // widen the whole column.
        comboBox_inputtimecode->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        comboBox_inputtimecode->setMinimumContentsLength(18);
        label_2->setBuddy(comboBox_inputtimecode);
        label_timezone->setBuddy(comboBox_timezone);
        l->addWidget(pushButton_picksource, 0, 0, 1, 2);
        l->addWidget(checkBox_sourceSub, 1, 0, 1, 2);
        l->addWidget(label_2, 2, 0, 1, 2);
        l->addWidget(comboBox_inputtimecode, 3, 0, 1, 2);
        l->addWidget(label_timezone, 4, 0);
        l->addWidget(comboBox_timezone, 4, 1);
        l->addWidget(checkBox_assumenondrop, 5, 0, 1, 2);
        // Indents the fixed-width jam time field 22 pixels below the check box; the trailing
        // stretch keeps it at the left instead of spreading it across the row.
        auto *indent = new QHBoxLayout;
        indent->setContentsMargins(22, 0, 0, 0);
        indent->addWidget(lineEdit_jamtime);
        indent->addStretch(1);
        l->addLayout(indent, 6, 0, 1, 2);
        // Column 1 takes the spare width and the empty row 7 takes the spare height, keeping rows
        // 0 to 6 packed at the top.
        l->setColumnStretch(1, 1);
        l->setRowStretch(7, 1);
    }

    // Attributes
    groupBox_6 = group(c, "groupBox_6", tr("Attributes"));
    {
        auto *l = new QHBoxLayout(groupBox_6);
        l->setContentsMargins(10, 14, 10, 6);
        pushButton_loadatt = make<QPushButton>(groupBox_6, "pushButton_loadatt", tr("&Load attributes"));
        pushButton_saveatt = make<QPushButton>(groupBox_6, "pushButton_saveatt", tr("S&ave attributes"));
        l->addWidget(pushButton_loadatt);
        l->addWidget(pushButton_saveatt);
    }

    // Tracks
    groupBox_enable = group(c, "groupBox_enable", tr("En- / disable QT or MP4 TRACKS: (NOT channels!)"));
    {
        QGridLayout *l = grid(groupBox_enable);
        l->setVerticalSpacing(3);
        // Seventeen slots, filled by the loop with widgets named checkBox_ch_0 to checkBox_ch_16.
        checkBox_ch.resize(17);
        for (int n = 0; n <= 16; ++n) {
            // name stays in scope across the make call, so constData points at live bytes while
            // make turns it into the object name.
            const QByteArray name = "checkBox_ch_" + QByteArray::number(n);
            checkBox_ch[n] = make<QCheckBox>(groupBox_enable, name.constData(),
                                             n == 0 ? tr("Video") : tr("A %1").arg(n));
            // Sound tracks fill a four-row grid column by column. Track n goes to row (n - 1) % 4
            // and column (n - 1) / 4, so A 1 to A 4 form column 0, A 6 lands at row 1, column 1,
            // and A 16 at row 3, column 3.
            if (n > 0)
                l->addWidget(checkBox_ch[n], (n - 1) % 4, (n - 1) / 4);
        }
        comboBox_flagtracks = combo(groupBox_enable, "comboBox_flagtracks", trackFlagLabels());
        // The video box is placed after the loop, under the sound grid in row 4, with the flag
        // combo spanning the three columns beside it.
        l->addWidget(checkBox_ch[0], 4, 0);
        l->addWidget(comboBox_flagtracks, 4, 1, 1, 3);
    }

    // Status, under the input and track columns
    groupBox_3 = group(c, "groupBox_3", tr("Status"));
    {
        auto *l = new QVBoxLayout(groupBox_3);
        l->setContentsMargins(10, 14, 10, 6);
        // Word wrap and a stretch factor of 1 let long status text grow the label downward instead
        // of widening the form; the mouse can select its text.
        info = make<QLabel>(groupBox_3, "info", tr("Info:"));
        info->setWordWrap(true);
        info->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        info->setTextInteractionFlags(Qt::TextSelectableByMouse);
        info->setMinimumHeight(30);
        l->addWidget(info, 1);
    }

    // Speed
    groupBox_7 = group(c, "groupBox_7", tr("Speed change:"));
    {
        auto *l = new QHBoxLayout(groupBox_7);
        l->setContentsMargins(10, 14, 10, 6);
        label_3 = make<QLabel>(groupBox_7, "label_3", tr("FPS:"));
        comboBox_newspeed = combo(groupBox_7, "comboBox_newspeed", speedLabels());
        // The custom speed field starts at 12.50. It and the combo box both have stretch 1, so
        // they split the row's spare width evenly.
        lineEdit_customspeed = make<QLineEdit>(groupBox_7, "lineEdit_customspeed", QStringLiteral("12.50"));
        label_3->setBuddy(comboBox_newspeed);
        l->addWidget(label_3);
        l->addWidget(comboBox_newspeed, 1);
        l->addWidget(lineEdit_customspeed, 1);
    }

    // Display aspect
    groupBox_aspect = group(c, "groupBox_aspect", tr("Display Aspect:"));
    {
        auto *l = new QHBoxLayout(groupBox_aspect);
        l->setContentsMargins(10, 14, 10, 6);
        comboBox_aspect = combo(groupBox_aspect, "comboBox_aspect", aspectLabels());
        lineEdit_customaspect = make<QLineEdit>(groupBox_aspect, "lineEdit_customaspect", QStringLiteral("185:100"));
        l->addWidget(comboBox_aspect, 1);
        l->addWidget(lineEdit_customaspect, 1);
    }

    // Colour
    groupBox_8 = group(c, "groupBox_8", tr("Color Sync options:"));
    {
        QGridLayout *l = grid(groupBox_8);
        label_5 = make<QLabel>(groupBox_8, "label_5", tr("Primaries:"));
        // The three colour combo boxes are created empty; setupUi adds no items to them.
        comboBox_colourprimaries = make<QComboBox>(groupBox_8, "comboBox_colourprimaries");
        label_6 = make<QLabel>(groupBox_8, "label_6", tr("Transfer:"));
        comboBox_transferfunction = make<QComboBox>(groupBox_8, "comboBox_transferfunction");
        label_7 = make<QLabel>(groupBox_8, "label_7", tr("Matrix:"));
        comboBox_colourmatrix = make<QComboBox>(groupBox_8, "comboBox_colourmatrix");
        int row = 0;
        for (auto [label, box] : {std::pair{label_5, comboBox_colourprimaries}, std::pair{label_6, comboBox_transferfunction},
                                  std::pair{label_7, comboBox_colourmatrix}}) {
            // The item texts are long; the closed box shows what fits and
            // the list opens as wide as its longest item.
            box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
            box->setMinimumContentsLength(10);
            label->setBuddy(box);
            l->addWidget(label, row, 0);
            l->addWidget(box, row, 1);
            ++row;
        }
        l->setColumnStretch(1, 1);
        // After the three pairs, row is 3, the first empty row; stretching it keeps the three
        // label and box rows at the top.
        l->setRowStretch(row, 1);
    }

    // Timecode
    groupBox_5 = group(c, "groupBox_5", tr("Timecode options:"));
    {
        QGridLayout *l = grid(groupBox_5);
        label_arrow = make<QLabel>(groupBox_5, "label_arrow", tr("Use arrow keys, left right / up down, or doubleclick TC"));
        comboBox_outputtimecode = combo(groupBox_5, "comboBox_outputtimecode", outputModeLabels());
        lineEdit_timecode = make<QLineEdit>(groupBox_5, "lineEdit_timecode", QStringLiteral("00:00:00:00"));
        lineEdit_timecode->setFixedWidth(96);
        checkBox_newhour = make<QCheckBox>(groupBox_5, "checkBox_newhour", tr("new ho&ur per Source"));
        label_samplessecs = make<QLabel>(groupBox_5, "label_samplessecs", tr("samples:"));
        checkBox_essencetimecodes =
            make<QCheckBox>(groupBox_5, "checkBox_essencetimecodes", tr("MXF &essence timecodes follow"));
        l->addWidget(label_arrow, 0, 0, 1, 2);
        l->addWidget(comboBox_outputtimecode, 1, 0);
        l->addWidget(lineEdit_timecode, 1, 1);
        l->addWidget(checkBox_newhour, 2, 0, 1, 2);
        l->addWidget(label_samplessecs, 3, 0, 1, 2);
        l->addWidget(checkBox_essencetimecodes, 4, 0, 1, 2);
        // Column 0 holds the output mode combo and takes the spare width, while the timecode field
        // beside it keeps its fixed 96 pixels.
        l->setColumnStretch(0, 1);
        l->setRowStretch(5, 1);
    }

    // Reel name
    groupBox = group(c, "groupBox", tr("Reelname (QT / Mp4 only) options"));
    {
        QGridLayout *l = grid(groupBox);
        checkBox_customreelname = make<QCheckBox>(groupBox, "checkBox_customreelname", tr("&Custom Reelname"));
        lineEdit_reelname = make<QLineEdit>(groupBox, "lineEdit_reelname", QString());
        lineEdit_reelname->setPlaceholderText(tr("e.g. A001"));
        label_4 = make<QLabel>(groupBox, "label_4", tr("Source folder depth: ('card', for Reelname)"));
        // Depths 0 to 12 as text, thirteen items in all, so an item's index equals the depth it
        // shows.
        QStringList depths;
        for (int i = 0; i <= 12; ++i)
            depths << QString::number(i);
        comboBox_sourcefolderdepth = combo(groupBox, "comboBox_sourcefolderdepth", depths);
        label_4->setBuddy(comboBox_sourcefolderdepth);
        checkBox_reelfile = make<QCheckBox>(groupBox, "checkBox_reelfile", tr("+ clipname"));
        checkBox_reelfolder = make<QCheckBox>(groupBox, "checkBox_reelfolder", tr("+ foldername"));
        comboBox_case = combo(groupBox, "comboBox_case", reelCaseLabels());
        l->addWidget(checkBox_customreelname, 0, 0);
        l->addWidget(lineEdit_reelname, 0, 1, 1, 2);
        // Fixed at 64 pixels and aligned left in column 2, so the short number list does not
        // stretch across its cell.
        comboBox_sourcefolderdepth->setFixedWidth(64);
        l->addWidget(label_4, 1, 0, 1, 2);
        l->addWidget(comboBox_sourcefolderdepth, 1, 2, Qt::AlignLeft);
        l->addWidget(checkBox_reelfile, 2, 0);
        l->addWidget(checkBox_reelfolder, 2, 1);
        l->addWidget(comboBox_case, 2, 2);
        l->setColumnStretch(1, 1);
        l->setRowStretch(3, 1);
    }

    // Columns: input and attributes/tracks side by side with the status
    // under both; speed, aspect and colour; timecode above reel name.
    columns->addWidget(groupBox_2, 0, 0);
    auto *tracks = new QVBoxLayout;
    tracks->setSpacing(4);
    tracks->addWidget(groupBox_6);
    // In the middle column the track group takes whatever height the attributes group leaves.
    tracks->addWidget(groupBox_enable, 1);
    columns->addLayout(tracks, 0, 1);
    columns->addWidget(groupBox_3, 1, 0, 1, 2);
    auto *picture = new QVBoxLayout;
    picture->setSpacing(4);
    picture->addWidget(groupBox_7);
    picture->addWidget(groupBox_aspect);
    picture->addWidget(groupBox_8, 1);
    // Spans rows 0 and 1, so the speed, aspect and colour stack runs the full height beside input
    // and status; inside it, the colour group takes the spare height.
    columns->addLayout(picture, 0, 2, 2, 1);
    auto *naming = new QVBoxLayout;
    naming->setSpacing(4);
    naming->addWidget(groupBox_5);
    naming->addWidget(groupBox, 1);
    columns->addLayout(naming, 0, 3, 2, 1);
    // Only column 3, timecode above reel name, takes spare width inside the form.
    columns->setColumnStretch(3, 1);

    // Change
    groupBox_4 = group(centralwidget, "groupBox_4", tr("Change!"));
    {
        auto *l = new QVBoxLayout(groupBox_4);
        l->setContentsMargins(10, 14, 10, 8);
        l->setSpacing(4);
        checkBox_copyfirst = make<QCheckBox>(groupBox_4, "checkBox_copyfirst", tr("Cop&y first"));
        checkBox_retainSub = make<QCheckBox>(groupBox_4, "checkBox_retainSub", tr("Re&tain Subfolders"));
        checkBox_renameclips = make<QCheckBox>(groupBox_4, "checkBox_renameclips", tr("Re&name clips"));
        pushButton_nameoptions = make<QPushButton>(groupBox_4, "pushButton_nameoptions", tr("Name &options"));
        checkBox_reload = make<QCheckBox>(groupBox_4, "checkBox_reload", tr("Reload &when done"));
        pushButton_revert = make<QPushButton>(groupBox_4, "pushButton_revert", tr("&Revert"));
        pushButton_render = make<QPushButton>(groupBox_4, "pushButton_render", tr("&Do It"));
        pushButton_render->setMinimumHeight(40);
        l->addWidget(checkBox_copyfirst);
        l->addWidget(checkBox_retainSub);
        l->addWidget(checkBox_renameclips);
        l->addWidget(pushButton_nameoptions);
        l->addSpacing(4);
        l->addWidget(checkBox_reload);
        // The stretch pushes Revert and Do It to the bottom of the group, whatever height the row
        // has.
        l->addStretch(1);
        l->addWidget(pushButton_revert);
        l->addWidget(pushButton_render);
    }
    // Fixed horizontally, so the group keeps its hint width and the scroll area gets the rest of
    // the row; Preferred vertically, so it can follow the row height.
    groupBox_4->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    upper->addWidget(groupBox_4);

    tableWidget = make<QTableWidget>(centralwidget, "tableWidget");
    // Six columns and no rows; setupUi adds no rows.
    tableWidget->setColumnCount(6);
    tableWidget->setRowCount(0);
    tableWidget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    outer->addWidget(tableWidget, 1);

    window->setCentralWidget(centralwidget);

    menubar = new QMenuBar(window);
    menubar->setObjectName(QStringLiteral("menubar"));
    menuFile = new QMenu(tr("&File"), menubar);
    menuFile->setObjectName(QStringLiteral("menuFile"));
    menuSetup = new QMenu(tr("&Setup"), menubar);
    menuSetup->setObjectName(QStringLiteral("menuSetup"));
    menuHelp = new QMenu(tr("&Help"), menubar);
    menuHelp->setObjectName(QStringLiteral("menuHelp"));
    menubar->addMenu(menuFile);
    menubar->addMenu(menuSetup);
    menubar->addMenu(menuHelp);
    // setMenuBar makes the window the owner of the menu bar.
    window->setMenuBar(menubar);

    action_pick_source = action(window, menuFile, "action_pick_source", tr("&Pick source folder…"));
    // QKeySequence::Open maps to the platform's usual open shortcut.
    action_pick_source->setShortcut(QKeySequence::Open);
    action_verify_mhl = action(window, menuFile, "action_verify_mhl", tr("&Verify copies (ASC MHL)…"));
    menuFile->addSeparator();
    action_doit = action(window, menuFile, "action_doit", tr("&Do It"));
    // Both the main Return key and the keypad's Enter key are bound, so Ctrl with either one
    // triggers Do It.
    action_doit->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)});
    action_revert = action(window, menuFile, "action_revert", tr("&Revert"));
    action_revert->setShortcut(QKeySequence::Undo);
    menuFile->addSeparator();
    action_quit = action(window, menuFile, "action_quit", tr("&Quit"));
    action_quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    // QuitRole lets Qt move this entry into the application menu on macOS; AboutRole does the same
    // for About further down.
    action_quit->setMenuRole(QAction::QuitRole);

    // The frame rate and drop mode entries are made checkable, but setupUi puts them in no action
    // group.
    action23_976 = action(window, menuSetup, "action23_976", QStringLiteral("23.976"), true);
    action24 = action(window, menuSetup, "action24", QStringLiteral("24"), true);
    action25 = action(window, menuSetup, "action25", QStringLiteral("25"), true);
    action29_97_drop = action(window, menuSetup, "action29_97_drop", tr("29.97 drop"), true);
    action29_97_non_drop = action(window, menuSetup, "action29_97_non_drop", tr("29.97 non-drop"), true);
    action30 = action(window, menuSetup, "action30", QStringLiteral("30"), true);
    action47_952 = action(window, menuSetup, "action47_952", QStringLiteral("47.952"), true);
    action48 = action(window, menuSetup, "action48", QStringLiteral("48"), true);
    action50 = action(window, menuSetup, "action50", QStringLiteral("50"), true);
    action59_94drop = action(window, menuSetup, "action59_94drop", tr("59.94 drop"), true);
    action59_94_non_drop = action(window, menuSetup, "action59_94_non_drop", tr("59.94 non-drop"), true);
    action60 = action(window, menuSetup, "action60", QStringLiteral("60"), true);
    actionSame_as_source = action(window, menuSetup, "actionSame_as_source", tr("Same as source"), true);
    actionforce_drop = action(window, menuSetup, "actionforce_drop", tr("Force Drop"), true);
    actionforce_non_drop = action(window, menuSetup, "actionforce_non_drop", tr("Force Non Drop"), true);
    menuSetup->addSeparator();
    actionPick_FFmpeg = action(window, menuSetup, "actionPick_FFmpeg", tr("Pick &FFmpeg…"));
    menuSetup->addSeparator();
    actionPick_Watchfolder = action(window, menuSetup, "actionPick_Watchfolder", tr("Pick &Watchfolder…"));
    actionPick_Watch_outputfolder =
        action(window, menuSetup, "actionPick_Watch_outputfolder", tr("Pick Watch &outputfolder…"));
    actionWatch = action(window, menuSetup, "actionWatch", tr("Wa&tch!"), true);

    actionOpen_the_manual = action(window, menuHelp, "actionOpen_the_manual", tr("Open the &manual"));
    actionOpen_the_manual->setShortcut(QKeySequence::HelpContents);
    actionAbout = action(window, menuHelp, "actionAbout", tr("&About"));
    actionAbout->setMenuRole(QAction::AboutRole);

    statusbar = new QStatusBar(window);
    statusbar->setObjectName(QStringLiteral("statusbar"));
    window->setStatusBar(statusbar);

    // Must run last: describeControls dereferences the widget pointers, which stay null until the
    // code above has created them.
    describeControls();
}

// Sets an accessible name on each listed widget and a tooltip where one is given, then names the
// track check boxes by index. The shortcuts quoted in tooltip texts are typed into the strings,
// not read from the actions, so they must change together with the shortcuts set in setupUi.
void Ui_MainWindow::describeControls()
{
    // What each control does, for the tooltip and for screen readers.
    const std::initializer_list<std::tuple<QWidget *, QString, QString>> described{
        {pushButton_picksource, tr("Pick source folder"), tr("Choose a folder of clips to load (Ctrl+O)")},
        {checkBox_sourceSub, tr("Include subfolders"), tr("Also load the clips in the folders below the one picked")},
        {comboBox_inputtimecode, tr("Timecode source"), tr("Where the start timecode of each clip is taken from")},
        {comboBox_timezone, tr("Time of day offset"), tr("Hours added to a time of day read from the file dates")},
        {checkBox_assumenondrop, tr("Time of day is non-drop"),
         tr("Count time of day as non-drop timecode from the jam time")},
        {lineEdit_jamtime, tr("Jam time"), tr("The time of day at which the camera's timecode was jammed")},
        {pushButton_loadatt, tr("Load attributes"), tr("Load the attributes saved beside the clips")},
        {pushButton_saveatt, tr("Save attributes"), tr("Save the clips' attributes beside them")},
        {comboBox_flagtracks, tr("Track flags"), tr("How the ticked tracks are marked in QuickTime and MP4 files")},
        {comboBox_newspeed, tr("New speed"), tr("Retime movies to this frame rate; Same keeps it")},
        {lineEdit_customspeed, tr("Custom speed"), tr("The frame rate used when the speed is Custom")},
        {comboBox_aspect, tr("Display aspect"), tr("The display aspect written to the movies")},
        {lineEdit_customaspect, tr("Custom aspect"), tr("Width and height, e.g. 240:100")},
        {comboBox_colourprimaries, tr("Colour primaries"), tr("Colour primaries written to the movies")},
        {comboBox_transferfunction, tr("Transfer function"), tr("Transfer function written to the movies")},
        {comboBox_colourmatrix, tr("Colour matrix"), tr("Colour matrix written to the movies")},
        {comboBox_outputtimecode, tr("New timecode"), tr("How the new start timecode is chosen")},
        {lineEdit_timecode, tr("Timecode"),
         tr("The new start timecode: arrow keys change it, a double click opens the entry dialog")},
        {checkBox_newhour, tr("New hour per source"), tr("Start each source folder at the next full hour")},
        {checkBox_essencetimecodes, tr("MXF essence timecodes follow"),
         tr("Move the timecodes inside an MXF file's pictures (system items, MPEG-2 GOP headers) by the same "
            "amount as its start; off changes only the header")},
        {checkBox_customreelname, tr("Custom reel name"),
         tr("Write the reel name typed beside instead of the clip's own")},
        {lineEdit_reelname, tr("Reel name"), tr("The reel name written when Custom Reelname is ticked")},
        {comboBox_sourcefolderdepth, tr("Source folder depth"),
         tr("How many folders above the clip name the card, for the reel name")},
        {checkBox_reelfile, tr("Add clip name"), tr("Add the clip's name to the reel name")},
        {checkBox_reelfolder, tr("Add folder name"), tr("Add the card folder's name to the reel name")},
        {comboBox_case, tr("Reel name case"), tr("Upper or lower case for the reel name")},
        {checkBox_copyfirst, tr("Copy first"), tr("Copy the clips to output folders and change the copies")},
        {checkBox_retainSub, tr("Retain subfolders"), tr("Keep the folders below the source folder in the copies")},
        {checkBox_renameclips, tr("Rename clips"), tr("Give the clips new names made by the name options")},
        {pushButton_nameoptions, tr("Name options"), tr("How new clip names are made")},
        {checkBox_reload, tr("Reload when done"), tr("Read the clips again after a change")},
        {pushButton_revert, tr("Revert"), tr("Bring back the loaded movies as they were before their first change (Ctrl+Z)")},
        {pushButton_render, tr("Do It"), tr("Write the changes shown in the table to the clips (Ctrl+Return)")},
        {tableWidget, tr("Clips"), tr("The loaded clips: double click plays one, Delete removes rows from the list")},
        {info, tr("Status"), QString()},
    };
    // Every entry gets its accessible name. An empty tooltip is skipped, which leaves the status
    // label with none.
    for (const auto &[w, name, tip] : described) {
        w->setAccessibleName(name);
        if (!tip.isEmpty())
            w->setToolTip(tip);
    }
    // Runs over checkBox_ch.size(), which is 17 after setupUi. Index 0 becomes "Video track" and
    // index n becomes "Sound track n", so index 3 gives "Sound track 3".
    for (int n = 0; n < checkBox_ch.size(); ++n)
        checkBox_ch[n]->setAccessibleName(n == 0 ? tr("Video track") : tr("Sound track %1").arg(n));
}

} // namespace k64
