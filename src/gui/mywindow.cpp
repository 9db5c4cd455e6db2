/*
 * The main window of the program: it loads the preferences, builds the form, ties each field, list
 * and checkbox to the preference its object name names, and shows the batch's records in the clip
 * table. Every change of a preference asks for a table refresh through displayClips; refreshes
 * asked for in one turn of the event loop are made once by refreshNow, and info keeps a status
 * text that is newer than the pending refresh. Messages and questions go to the watch log while
 * watching, then to a test hook if one is set, and otherwise to a message box. The constructor's
 * order matters: the form exists before anything touches a widget, controls are bound before
 * setiface reads the preferences, and the window is sized only after its minimum size is known.
 */
#include "mywindow.h"

#include "common/logging.h"
#include "choicetexts.h"
#include "outfolderswindow.h"

#include "clips/kinds.h"
#include "batch/rowcells.h"
#include "jobs/undojob.h"
#include "mhl/verify.h"
#include "prefs/settings.h"
#include "windowpolish.h"
#include "common/numfmt.h"
#include "manualfile.h"
#include "pickffmpeg.h"
#include "tools/findffmpeg.h"
#include "fpsmenu.h"
#include "renamewindow.h"
#include "tcfields.h"

#include <cmath>
#include <QAction>
#include <QStatusBar>
#include <QBoxLayout>
#include <QGuiApplication>
#include <QTime>
#include <QScrollBar>
#include <QScrollArea>
#include <QScreen>
#include <QPlainTextEdit>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QResizeEvent>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTimer>
#include <QUrl>

namespace k64 {

namespace {

// Seconds worked out from a timecode carry the binary rounding of the sum
// (89.08899999999998); a person reads milliseconds.
QString secondsForDisplay(double secs) { return formatNumber(std::round(secs * 1000.0) / 1000.0); }

} // namespace

// Members are built in their declaration order before this body runs, so the batch, the watcher
// and the progress dialog are made from this window while its form is still empty.
Mywindow::Mywindow(QWidget *parent, const QString &os)
    : QMainWindow(parent), m_prefs(QString::fromLatin1(kProgramVersion), os)
{
    setAcceptDrops(true);
    // A failed load is only logged, so the window starts with whatever values Prefs holds at that
    // point.
    try {
        m_prefs.loadprefs();
    } catch (const Error &e) {
        qCDebug(lcCore).noquote() << e.message();
    }
    // Must come before any use of ui: the watch log and the bindings below reach the form's
    // widgets.
    ui.setupUi(this);
    setWindowTitle(tr("Kestrana64, version: %1").arg(m_prefs.str(QStringLiteral("version"))));
    // The log is added after the form's own widgets, so it sits at the bottom of the central
    // layout.
    addWatchLog();
    // A stored place is applied first, so fitIntoScreen can pull back a window saved on a screen
    // that is no longer there.
    applySavedGeometry();

    connectActions();
    bindControls();
    // Made only for the wiring they do; this window keeps no pointer to them.
    new TimecodeFields(*this);
    connectNameOptions(*this);
    setupTable();

    (new FpsMenu(*this))->setcolorsys();
    // Run after binding, so the enabled state of each field follows the preferences just loaded
    // into it.
    setiface();
    ui.groupBox_aspect->setEnabled(false);
    ui.pushButton_revert->setEnabled(false);
    // fitIntoScreen passes minimumSize() to placeInside, so it must be set first.
    setMinimumSize(minimumWindowSize(ui));
    fitIntoScreen();
    fitTable();

    // Watching saved as on starts again through the same checks as the menu
    // item, once the window runs.
    m_watcher.stateChanged = [this] { showWatchState(); };
    // The flag is cleared at once, so until the deferred call runs, warnings and questions are not
    // routed to the watch log; singleShot(0) makes the call once the event loop is running.
    if (m_prefs.flag(QStringLiteral("watch"))) {
        m_prefs.setFlag(QStringLiteral("watch"), false);
        QTimer::singleShot(0, this, &Mywindow::watch);
    }
}

// Out of line: the locator and the manual are only declared in the header.
Mywindow::~Mywindow() = default;

// showEvent comes again after every hide and show, for example when the window is restored, so the
// flag keeps the check to one run.
void Mywindow::showEvent(QShowEvent *event)
{
    // The outside tools are checked once, shortly after the window appears, so
    // that a question about them has a window to belong to.
    if (!m_toolCheckStarted) {
        m_toolCheckStarted = true;
        QTimer::singleShot(600, this, &Mywindow::init_ff_test);
    }
    QMainWindow::showEvent(event);
}

void Mywindow::fitIntoScreen()
{
    // The screen under the window's centre is taken, falling back to the primary screen; with
    // neither, the geometry stays as it is.
    const QScreen *screen = QGuiApplication::screenAt(geometry().center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // placeInside gets the current geometry, the screen's usable area and the minimum size, and
    // gives the rectangle the window moves and resizes to.
    const QRect placed = placeInside(geometry(), screen->availableGeometry(), minimumSize());
    resize(placed.size());
    move(placed.topLeft());
}

void Mywindow::addWatchLog()
{
    // While watching nobody may be at the screen: what would be a message box
    // is written here, and watching goes on.
    m_watchLog = new QPlainTextEdit(ui.centralwidget);
    m_watchLog->setObjectName(QStringLiteral("watchLog"));
    m_watchLog->setReadOnly(true);
    // Beyond 2000 lines the oldest lines are dropped from the top.
    m_watchLog->setMaximumBlockCount(2000);
    m_watchLog->setMaximumHeight(110);
    m_watchLog->setAccessibleName(tr("Watch log"));
    m_watchLog->setToolTip(tr("What happened while watching"));
    // Hidden until logWatch writes to it or watching is switched on.
    m_watchLog->setVisible(false);
    // Assumes the form gives the central widget a box layout.
    static_cast<QBoxLayout *>(ui.centralwidget->layout())->addWidget(m_watchLog);
}

// Relative paths are made absolute against the current directory; each missing path gets its own
// warning, and an empty or all-missing list loads nothing.
void Mywindow::loadPaths(const QStringList &paths)
{
    QStringList existing;
    for (const QString &p : paths) {
        if (QFileInfo::exists(p))
            existing << QFileInfo(p).absoluteFilePath();
        else
            warnuser(tr("%1: no such file or folder").arg(p));
    }
    if (!existing.isEmpty())
        getfiles(existing);
}

void Mywindow::applySavedGeometry()
{
    // Anything but exactly four numbers leaves the window where Qt put it.
    const QVector<int64_t> pos = m_prefs.intList(QStringLiteral("mainPos"));
    if (pos.size() != 4)
        return;
    // The bound keeps each value within int range before the casts below and refuses absurd
    // places; one bad value drops all four.
    auto fits = [](int64_t v) { return v > -100000 && v < 100000; };
    if (!fits(pos[0]) || !fits(pos[1]) || !fits(pos[2]) || !fits(pos[3]))
        return;
    // Stored as x, y, height, width.
    move(int(pos[0]), int(pos[1]));
    // For [100, 50, 700, 1200] the window moves to (100, 50) and becomes 1200 wide and 700 high.
    resize(int(pos[3]), int(pos[2]));
}

// ---------------------------------------------------------------- reporting

void Mywindow::info(const QString &text)
{
    // If displayClips was asked earlier in this turn, m_refreshPending is true, so refreshNow's
    // keepStatus comes out true and this text is not replaced by the file count; with no refresh
    // pending, the next refresh overwrites it.
    ui.info->setText(text);
    // A text set after a refresh was asked for is newer than the count the
    // refresh would show, so it stays.
    m_statusAfterRefresh = m_refreshPending;
}

namespace {

// The kinds of message the core names (in English, as the command line
// prints them), as the title of the window's message box.
[[maybe_unused]] const char *const kKinds[] = {
    QT_TRANSLATE_NOOP("k64::MessageKind", "Warning"),
    QT_TRANSLATE_NOOP("k64::MessageKind", "Verified"),
};

// A kind found in the table above gets its translated title; any other kind, such as the already
// translated About title, comes back from translate as it was given.
QString kindTitle(const QString &kind)
{
    const QByteArray source = kind.toUtf8();
    return QCoreApplication::translate("k64::MessageKind", source.constData());
}

} // namespace

// The order is watch log first, then hook, then box, so a test with watching on sees log lines
// rather than hook calls.
void Mywindow::warnuser(const QString &text, const QString &kind)
{
    if (m_prefs.flag(QStringLiteral("watch"))) {
        logWatch(text);
        return;
    }
    if (warnHook) {
        warnHook(text, kind);
        return;
    }
    QMessageBox::about(this, kindTitle(kind), text);
}

// A line reads like "14:03:07 text"; the status bar shows only the text's first line.
void Mywindow::logWatch(const QString &text)
{
    const QString stamp = QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
    m_watchLog->appendPlainText(stamp + QLatin1Char(' ') + text);
    m_watchLog->setVisible(true);
    statusBar()->showMessage(text.section(QLatin1Char('\n'), 0, 0));
}

// The default button is No (below), so Enter in the box answers No as well.
bool Mywindow::askuser(const QString &msg, const QString &kind)
{
    // A question while watching would stop the folder for as long as nobody
    // answers; the safe answer is taken and logged.
    if (m_prefs.flag(QStringLiteral("watch"))) {
        logWatch(msg + QLatin1Char('\n') + tr("(answered No while watching)"));
        return false;
    }
    if (askHook)
        return askHook(msg, kind);
    return QMessageBox::question(this, kindTitle(kind), msg, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) ==
           QMessageBox::Yes;
}

// ---------------------------------------------------------------- wiring

void Mywindow::doIt()
{
    // With "Copy first" the output folders are chosen before anything else;
    // any result but 0 cancels. While a job runs the batch refuses at once.
    if (m_prefs.flag(QStringLiteral("copyfirst")) && !m_prefs.flag(QStringLiteral("watch")) && !m_batch.runningJob()) {
        Outfolderswindow folders(*this, this);
        if (folders.exec() != 0) {
            qCDebug(lcGui) << "cancelled";
            return;
        }
    }
    // Reached with "Copy first" off, while watching, with a job running, or after the folders
    // window returned 0.
    m_batch.render();
}

void Mywindow::connectActions()
{
    connect(ui.pushButton_picksource, &QPushButton::clicked, this, &Mywindow::picksource);
    connect(ui.action_pick_source, &QAction::triggered, this, &Mywindow::picksource);
    connect(ui.action_verify_mhl, &QAction::triggered, this, &Mywindow::verifyHashList);
    connect(ui.action_quit, &QAction::triggered, this, &QWidget::close);
    connect(ui.action_doit, &QAction::triggered, this, &Mywindow::doIt);
    // The menu item checks the button, so Revert from the menu or its shortcut runs only when the
    // last refresh found a record that can be reverted.
    connect(ui.action_revert, &QAction::triggered, this, [this] {
        if (ui.pushButton_revert->isEnabled())
            m_batch.revertAll();
    });
    connect(ui.actionOpen_the_manual, &QAction::triggered, this, &Mywindow::open_the_manual);
    connect(ui.actionAbout, &QAction::triggered, this, &Mywindow::show_about);
    connect(ui.actionWatch, &QAction::triggered, this, &Mywindow::watch);
    connect(ui.actionPick_Watchfolder, &QAction::triggered, this, &Mywindow::pick_watchfolder);
    connect(ui.actionPick_Watch_outputfolder, &QAction::triggered, this, &Mywindow::pick_watch_outputfolder);
    connect(ui.actionPick_FFmpeg, &QAction::triggered, this, &Mywindow::pickFFmpeg);
    connect(ui.pushButton_render, &QPushButton::clicked, this, &Mywindow::doIt);
    connect(ui.pushButton_revert, &QPushButton::clicked, this, [this] { m_batch.revertAll(); });
    connect(ui.pushButton_saveatt, &QPushButton::clicked, this, [this] { m_batch.saveatt(); });
    connect(ui.pushButton_loadatt, &QPushButton::clicked, this, [this] { m_batch.loadatt(); });
}

namespace {

// Whole numbers within a range while typing: a digit that would leave the
// range is refused rather than left for later correction.
class WholeNumberValidator : public QValidator {
public:
    // With top 36000: "3600" is Acceptable, typing a further 1 gives "36001", which is Invalid and
    // refused; "" is Intermediate so the field can be cleared; "-5", "1.5" and non-ASCII digits
    // are Invalid, as is a digit string too long for toLongLong.
    WholeNumberValidator(int top, QObject *parent) : QValidator(parent), m_top(top) {}
    // The cursor position is not used.
    State validate(QString &input, int &) const override
    {
        if (input.isEmpty())
            return Intermediate;
        for (QChar c : input)
            if (!c.isDigit() || c.unicode() > 127)
                return Invalid;
        bool ok = false;
        const qlonglong v = input.toLongLong(&ok);
        return ok && v <= m_top ? Acceptable : Invalid;
    }

private:
    int m_top;
};

// "lineEdit_jamtime" gives "jamtime"; a name that is not prefix, underscore
// and key gives nothing.
QString keyOf(const QString &name, const QString &prefix)
{
    // "lineEdit_custom_speed" splits into three parts and "comboBox_" has an empty key, so both
    // give an empty key and their widget is left unbound.
    const QStringList parts = name.split(QLatin1Char('_'));
    if (parts.size() != 2 || parts[0] != prefix || parts[1].isEmpty())
        return {};
    return parts[1];
}

bool isTimecodeField(QObject *o)
{
    const QString name = o->objectName();
    return name == QLatin1String("lineEdit_timecode") || name == QLatin1String("lineEdit_jamtime");
}

} // namespace

// Only fields whose key is held in the preferences as a string are bound; the text is set before
// textChanged is connected, so loading it does not write it back through setpref.
void Mywindow::bindControls()
{
    for (QLineEdit *edit : ui.centralwidget->findChildren<QLineEdit *>()) {
        const QString key = keyOf(edit->objectName(), QStringLiteral("lineEdit"));
        if (key.isEmpty() || !m_prefs.contains(key) || !m_prefs.value(key).is_string())
            continue;
        edit->setText(m_prefs.str(key));
        connect(edit, &QLineEdit::textChanged, this, [this, key](const QString &text) { setpref(key, text.toStdString()); });
        if (key == QLatin1String("customspeed"))
            edit->setValidator(new WholeNumberValidator(36000, edit));
        else if (key == QLatin1String("customaspect"))
            edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[:0-9]+")), edit));
        // These fields take no drops, so a drop over them is not taken as text by the field.
        if (isTimecodeField(edit))
            edit->setAcceptDrops(false);
    }

    // Every line edit is filtered, bound or not, so each takes part in the Ctrl+Z handling in
    // eventFilter.
    for (QLineEdit *edit : ui.centralwidget->findChildren<QLineEdit *>())
        edit->installEventFilter(this);

    // The time zone items are filled before the loop, so the stored zone can be found among them.
    ui.comboBox_timezone->clear();
    ui.comboBox_timezone->addItems(timezoneItems());
    for (QComboBox *box : ui.centralwidget->findChildren<QComboBox *>()) {
        const QString key = keyOf(box->objectName(), QStringLiteral("comboBox"));
        if (key.isEmpty() || !m_prefs.contains(key))
            continue;
        // Boxes that have colour items are refilled with them before the stored label is looked
        // up.
        const QStringList colours = colourItems(key);
        if (!colours.isEmpty()) {
            box->clear();
            addChoices(box, colours);
        }
        // Items carry their stored label as data; boxes without (time zone,
        // folder depth) store their text.
        const Json v = m_prefs.value(key);
        int idx = -1;
        // The first item whose label equals the stored string wins; a stored value that is not a
        // string, or matches no item, selects item 0.
        for (int i = 0; v.is_string() && idx < 0 && i < box->count(); ++i)
            if (choiceLabel(box, i) == m_prefs.str(key))
                idx = i;
        box->setCurrentIndex(idx >= 0 ? idx : 0);
        // activated fires only on a choice by the user, so setCurrentIndex above writes nothing
        // back.
        connect(box, QOverload<int>::of(&QComboBox::activated), this,
                [this, key, box](int i) { setpref(key, choiceLabel(box, i).toStdString()); });
    }

    // Channel boxes are named like "checkBox_ch_3": section 2 is "3", so the box shows
    // patchlist[3]; a number outside the list leaves the box unbound.
    const QVector<bool> patch = m_prefs.patchlist();
    for (QCheckBox *check : ui.centralwidget->findChildren<QCheckBox *>()) {
        const QString name = check->objectName();
        if (name.contains(QLatin1String("checkBox_ch_"))) {
            bool ok = false;
            const int n = name.section(QLatin1Char('_'), 2, 2).toInt(&ok);
            if (!ok || n < 0 || n >= patch.size())
                continue;
            check->setChecked(patch[n]);
            // clicked, not toggled, so the setChecked calls here do not flip the preference.
            connect(check, &QCheckBox::clicked, this, [this, n] { setPatch(n); });
            continue;
        }
        const QString key = keyOf(name, QStringLiteral("checkBox"));
        // Only keys held as booleans are bound; other checkboxes keep the form's state.
        if (key.isEmpty() || !m_prefs.contains(key) || !m_prefs.value(key).is_boolean())
            continue;
        check->setChecked(m_prefs.flag(key));
        connect(check, &QCheckBox::clicked, this, [this, key] { togglepref(key); });
    }
}

// Each change re-evaluates the field enabling and asks for a refresh; several setpref calls in one
// turn lead to one refresh.
void Mywindow::setpref(const QString &key, const Json &value)
{
    m_prefs.set(key, value);
    setiface();
    displayClips();
}

// Unlike setpref, no setiface: a checkbox preference changes no field's enabled state here.
void Mywindow::togglepref(const QString &key)
{
    m_prefs.setFlag(key, !m_prefs.flag(key));
    displayClips();
}

// The stored value is flipped rather than read from the box, so box and list stay in step only
// because bindControls started them so; for [true, false] and n = 1 the list becomes [true, true].
// An index outside the list changes nothing.
void Mywindow::setPatch(int n)
{
    QVector<bool> patch = m_prefs.patchlist();
    if (n < 0 || n >= patch.size())
        return;
    patch[n] = !patch[n];
    Json list = Json::array();
    for (bool b : patch)
        list.push_back(b);
    m_prefs.set(QStringLiteral("patchlist"), list);
    displayClips();
}

void Mywindow::setiface()
{
    const Settings settings = readSettings(m_prefs);
    // The custom fields can be typed in only while their choice is Custom.
    ui.lineEdit_customspeed->setEnabled(settings.speed.choice == SpeedChoice::Custom);
    ui.lineEdit_customaspect->setEnabled(settings.aspect.choice == AspectChoice::Custom);

    // Time zone and jam time shape only clock times; a timecode read from the
    // clip or from its LTC is taken as it is.
    const bool sourceTc = settings.source == TimecodeSource::SourceTc || settings.source == TimecodeSource::Ltc;
    for (QWidget *w : std::initializer_list<QWidget *>{ui.comboBox_timezone, ui.label_timezone, ui.checkBox_assumenondrop,
                                                       ui.lineEdit_jamtime})
        w->setEnabled(!sourceTc);

    // The target timecode is editable for every output mode but AsChosen; the new-hour option
    // applies only to RecRun.
    const bool chosen = settings.output == OutputMode::AsChosen;
    ui.lineEdit_timecode->setEnabled(!chosen);
    ui.label_arrow->setEnabled(!chosen);
    ui.checkBox_newhour->setEnabled(settings.output == OutputMode::RecRun);

    // The timecode field is rewritten from the preferences, along with the seconds and samples
    // label.
    ui.lineEdit_timecode->setText(m_prefs.str(QStringLiteral("timecode")));
    ui.label_samplessecs->setText(tr("Tc as secs: %1, as samples: %2")
                                      .arg(secondsForDisplay(m_prefs.number(QStringLiteral("secs"))))
                                      .arg(m_prefs.integer(QStringLiteral("samples"))));

    for (const auto &rec : m_batch.todolist)
        rec->setsourcefolder();
}

// ---------------------------------------------------------------- table

void Mywindow::setupTable()
{
    QTableWidget *t = ui.tableWidget;
    // The filter gives the table Delete and Backspace for removing rows.
    t->installEventFilter(this);
    t->horizontalHeader()->setSectionsMovable(true);
    t->horizontalHeader()->setFixedHeight(28);
    t->horizontalHeader()->setHighlightSections(false);
    // Cells cannot be edited, so a double-click plays the clip instead.
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setWordWrap(false);
    t->setTextElideMode(Qt::ElideMiddle);
    t->setAlternatingRowColors(true);
    t->verticalHeader()->setDefaultSectionSize(isMacName(osName()) ? 50 : 40);
    t->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    connect(t, &QTableWidget::cellDoubleClicked, this, [this] { playclip(); });
    connect(t, &QTableWidget::cellClicked, this, [this] { showclipinfo(); });
    // A header click selects the column and sorts by it through customsiftColumn.
    connect(t->horizontalHeader(), &QHeaderView::sectionClicked, this, &Mywindow::customsiftColumn);

    const QStringList titles = clipColumnTitles();
    // Kept parallel to the titles: column i sorts by field m_headerrefs[i].
    m_headerrefs = clipColumnFields();
    t->setColumnCount(int(titles.size()));
    t->setHorizontalHeaderLabels(titles);

    const QVector<int64_t> stored = m_prefs.intList(QStringLiteral("columnwidth"));
    // Stored widths are used only when more than three were saved; a stored width outside 1 to
    // 99999 leaves that column at Qt's width, and entries beyond the column count are ignored.
    if (stored.size() > 3) {
        for (int i = 0; i < stored.size() && i < t->columnCount(); ++i)
            if (stored[i] > 0 && stored[i] < 100000)
                t->setColumnWidth(i, int(stored[i]));
    } else {
        const QVector<int> widths = defaultColumnWidths(osName());
        for (int i = 0; i < widths.size(); ++i)
            t->setColumnWidth(i, widths[i]);
    }

    // A right-click on the table offers Sort; Ctrl+E works while the table or a child has focus.
    t->setContextMenuPolicy(Qt::ActionsContextMenu);
    m_sortAction = new QAction(tr("Sort"), t);
    m_sortAction->setShortcut(QKeySequence(QStringLiteral("Ctrl+E")));
    m_sortAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(m_sortAction, &QAction::triggered, this, [this] { customsift(); });
    t->addAction(m_sortAction);
}

// Three setpref calls in one handler: the first sets the flag and queues the lambda, the next two
// return here, and one refreshNow runs.
void Mywindow::displayClips()
{
    if (m_refreshPending)
        return;
    m_refreshPending = true;
    // The lambda checks the flag because a direct refreshNow in between clears it, and the queued
    // call then does nothing.
    QTimer::singleShot(0, this, [this] {
        if (m_refreshPending)
            refreshNow();
    });
}

void Mywindow::refreshNow()
{
    // Cleared first, so any displayClips from here on queues a fresh refresh; keepStatus is used
    // up even when the refresh stops early.
    m_refreshPending = false;
    const bool keepStatus = m_statusAfterRefresh;
    m_statusAfterRefresh = false;
    // Before anything was ever loaded the table and the status are left alone.
    if (!m_batch.everLoaded())
        return;
    // A running job owns the records; the table is rebuilt once it has ended.
    if (m_batch.jobWalking()) {
        // Retried every 100 ms through displayClips, so further requests meanwhile join the same
        // retry.
        QTimer::singleShot(100, this, [this] { displayClips(); });
        return;
    }
    // Counts only refreshes that got past the checks above.
    ++m_refreshCount;
    m_batch.regenerate();
    m_amountbusy = m_batch.scheduleProbes(24);

    QTableWidget *t = ui.tableWidget;
    const QStringList justatt = justattExtensions();
    const QStringList imagebased = imagebasedExtensions();
    const Settings settings = readSettings(m_prefs);
    const int rows = int(m_batch.sortedlist.size());
    // A changed row count clears the selection, since the old row indexes would now name other
    // records.
    if (t->rowCount() != rows)
        t->clearSelection();
    // Updates are off while filling, so the table repaints once.
    t->setUpdatesEnabled(false);
    t->setRowCount(rows);
    bool anyBackup = false;
    for (int r = 0; r < rows; ++r) {
        const ClipRecord &rec = m_batch.atRow(r);
        const bool revertible = canRevert(rec, m_prefs);
        anyBackup = anyBackup || revertible;
        const RowCells cells = clipRowCells(rec, settings, justatt, imagebased, revertible);
        for (int c = 0; c < int(cells.size()); ++c) {
            // Items are reused and their text set only when it differs, sparing needless item
            // changes on each refresh.
            QTableWidgetItem *item = t->item(r, c);
            if (!item) {
                item = new QTableWidgetItem(cells[c]);
                t->setItem(r, c, item);
            } else if (item->text() != cells[c]) {
                item->setText(cells[c]);
            }
            // A narrow column shows both ends of a long name; the whole of it
            // is in the tooltip.
            if (item->toolTip() != cells[c])
                item->setToolTip(cells[c]);
        }
    }
    t->setUpdatesEnabled(true);
    // Revert is usable only when at least one row can be reverted.
    ui.pushButton_revert->setEnabled(anyBackup);
    // The arrow stays while the rows are in the order of the column last sorted by.
    const int order = m_sortColumn < 0 ? 0
                                       : displayOrderBy(m_batch, m_headerrefs.value(m_sortColumn), settings.source);
    t->horizontalHeader()->setSortIndicatorShown(order != 0);
    if (order != 0)
        t->horizontalHeader()->setSortIndicator(m_sortColumn, order > 0 ? Qt::AscendingOrder : Qt::DescendingOrder);
    // The count replaces the status unless info set a newer text while this refresh was pending.
    if (!keepStatus)
        info(m_batch.size() == 1 ? tr("1 file is loaded") : tr("%1 files are loaded").arg(m_batch.size()));
}

// With no field, the leftmost selected column is used: cells selected in columns 5 and 2 sort by
// the field of column 2.
void Mywindow::customsift(const QString &field)
{
    QString f = field;
    if (f.isEmpty()) {
        const QModelIndexList selected = ui.tableWidget->selectionModel()->selectedIndexes();
        if (selected.isEmpty()) {
            qCDebug(lcGui) << "no selection";
            return;
        }
        int column = selected.first().column();
        for (const QModelIndex &i : selected)
            column = std::min(column, i.column());
        f = m_headerrefs.value(column);
        m_sortColumn = column;
    } else {
        // A field that names no column gives -1, and the header then shows no arrow.
        m_sortColumn = int(m_headerrefs.indexOf(f));
    }
    // The selection is cleared before sorting, since the rows move.
    ui.tableWidget->clearSelection();
    m_batch.sortBy(f);
}

void Mywindow::customsiftColumn(int column)
{
    // The whole column is selected so customsift picks it as the leftmost selected column.
    ui.tableWidget->selectColumn(column);
    customsift();
}

// Each selected cell adds its row, so a fully selected row appears once per column; removeRows
// gets the list as it stands.
void Mywindow::removeSelectedRows()
{
    QVector<int> rows;
    for (const QModelIndex &i : ui.tableWidget->selectionModel()->selectedIndexes())
        rows << i.row();
    ui.tableWidget->clearSelection();
    m_batch.removeRows(rows);
}

void Mywindow::playclip()
{
    const int r = ui.tableWidget->currentRow();
    // Table rows follow the sorted list, so the row is checked against its size before atRow.
    if (r < 0 || r >= m_batch.sortedlist.size())
        return;
    open_file(m_batch.atRow(r).fullpath);
}

void Mywindow::showclipinfo()
{
    const int r = ui.tableWidget->currentRow();
    // A single click selects the whole row of the clicked cell.
    if (r >= 0)
        ui.tableWidget->selectRow(r);
}

void Mywindow::fitTable()
{
    // The options are as high as they need, with room for their scroll bar
    // only while the window is too narrow to show them whole.
    QScrollArea *area = ui.scrollArea_form;
    // Narrow means the width left of the option groups is less than the form's minimum width; then
    // the area grows by one scroll bar's height.
    const QSize form = ui.formwidget->minimumSizeHint();
    const int groupsRight = ui.groupBox_4->sizeHint().width() + ui.centralwidget->layout()->spacing();
    const int margins = ui.centralwidget->layout()->contentsMargins().left() + ui.centralwidget->layout()->contentsMargins().right();
    const bool narrow = width() - margins - groupsRight < form.width();
    area->setFixedHeight(form.height() + (narrow ? area->horizontalScrollBar()->sizeHint().height() : 0));

    // The last column takes the width the others leave.
    QTableWidget *t = ui.tableWidget;
    // With fewer than two columns there is nothing to stretch.
    const int last = t->columnCount() - 1;
    if (last < 1)
        return;
    int others = 0;
    for (int i = 0; i < last; ++i)
        others += t->columnWidth(i);
    // For a width of 1200, margins of 20, frames of 2, a row header of 30 and a scroll bar of 15,
    // inside is 1133: other columns of 1000 leave 133, but 1100 would leave 33, raised to 40.
    const int inside = width() - margins - 2 * t->frameWidth() - t->verticalHeader()->sizeHint().width() -
                       t->verticalScrollBar()->sizeHint().width();
    t->setColumnWidth(last, std::max(40, inside - others));
}

void Mywindow::resizeEvent(QResizeEvent *event)
{
    // The base class runs first, so width() already holds the new size.
    QMainWindow::resizeEvent(event);
    fitTable();
}

// ---------------------------------------------------------------- gathering

void Mywindow::picksource()
{
    // Tests answer through the hook; a cancelled dialog gives an empty string, and then neither
    // lastinputloc nor the batch changes.
    QString folder;
    if (folderPickHook)
        folder = folderPickHook();
    else
        folder = QFileDialog::getExistingDirectory(this, tr("Select a folder"),
                                                   m_prefs.str(QStringLiteral("lastinputloc")));
    if (folder.isEmpty())
        return;
    m_prefs.setStr(QStringLiteral("lastinputloc"), folder);
    getfiles({folder});
}

void Mywindow::verifyHashList()
{
    const QString folder = folderPickHook ? folderPickHook()
                                          : QFileDialog::getExistingDirectory(this, tr("Select a copied card to verify."),
                                                                              m_prefs.str(QStringLiteral("lastloc")));
    if (folder.isEmpty())
        return;
    // Cancel and begun are shared with the progress callback by reference, which is called during
    // verifyFolder.
    std::atomic<bool> cancel{false};
    bool begun = false;
    MhlVerifyOptions options;
    options.toolVersion = QString::fromLatin1(kProgramVersion);
    options.cancel = &cancel;
    options.progress = [&](const QString &path, int done, int total) {
        // The progress window opens on the first report, when the total is first known; with no
        // report it never opens, and end() is skipped.
        if (!begun) {
            progress().begin(tr("Verify copies"), total);
            begun = true;
        }
        // Cancelling the progress window sets the flag that verifyFolder is given.
        if (!progress().nextClip(done + 1, path))
            cancel = true;
    };
    const MhlVerifyResult r = verifyFolder(folder, options);
    if (begun)
        progress().end();
    // Sent through warnuser, so while watching the result is logged rather than shown.
    warnuser(r.text(), r.allMatch() ? QStringLiteral("Verified") : QStringLiteral("Warning"));
}

// ---------------------------------------------------------------- watching

void Mywindow::watch()
{
    m_watcher.watch();
    showWatchState();
}

void Mywindow::showWatchState()
{
    const bool watching = m_prefs.flag(QStringLiteral("watch"));
    ui.actionWatch->setChecked(watching);
    // The log is shown when watching but not hidden when it stops, so earlier lines stay readable.
    if (watching)
        m_watchLog->setVisible(true);
    ui.checkBox_reload->setChecked(m_prefs.flag(QStringLiteral("reload")));
}

void Mywindow::pickWatchFolder(const QString &key)
{
    const QString folder = folderPickHook ? folderPickHook()
                                          : QFileDialog::getExistingDirectory(this, tr("Select a folder"),
                                                                              m_prefs.str(key));
    if (folder.isEmpty())
        return;
    // The folder is stored under the key before the watcher checks the folders it has.
    m_prefs.setStr(key, folder);
    m_watcher.checkvalidfolders();
}

void Mywindow::dragEnterEvent(QDragEnterEvent *event)
{
    // Any drag carrying URLs is accepted, local or not.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
    else
        event->ignore();
}

void Mywindow::dropEvent(QDropEvent *event)
{
    QStringList paths;
    // Paths are passed on unchecked: unlike loadPaths, nothing is tested for existence, and a
    // non-local URL gives an empty string.
    for (const QUrl &url : event->mimeData()->urls())
        paths << url.toLocalFile();
    event->acceptProposedAction();
    getfiles(paths);
}

// ---------------------------------------------------------------- events

bool Mywindow::eventFilter(QObject *source, QEvent *event)
{
    // A text field claims Ctrl+Z whether or not it has typing to undo; with
    // none, the key goes on to Revert as it does from anywhere else.
    if (event->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent *>(event)->matches(QKeySequence::Undo)) {
        // Swallowing the override keeps the edit from claiming the key, so the window's Undo
        // shortcut fires instead.
        if (auto *edit = qobject_cast<QLineEdit *>(source); edit && (edit->isReadOnly() || !edit->isUndoAvailable()))
            return true;
    }
    if (source == ui.tableWidget) {
        // Z overrides over the table are swallowed, so Ctrl+Z there reaches the window's
        // shortcuts.
        if (event->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Z)
            return true;
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            // Delete and Backspace remove the selected rows and go no further.
            if (key == Qt::Key_Delete || key == Qt::Key_Backspace) {
                removeSelectedRows();
                return true;
            }
        }
        // Other table events pass on without the base class filter.
        return false;
    }
    return QMainWindow::eventFilter(source, event);
}

// ---------------------------------------------------------------- files and help

void Mywindow::open_file(const QString &path)
{
    // Separators and dots are normalised: "C:\\clips\\..\\a.mov" becomes "C:/a.mov".
    const QString normal = QDir::cleanPath(QDir::fromNativeSeparators(path));
    bool started = false;
    if (openHook) {
        started = openHook(normal);
    } else if (isMacName(osName())) {
        // execute waits for "open" and gives -2 when it cannot start and -1 when it crashes, so
        // any exit code, even a failing one, counts as started.
        started = QProcess::execute(QStringLiteral("open"), {normal}) >= 0;
    } else {
        started = QDesktopServices::openUrl(QUrl::fromLocalFile(normal));
    }
    if (!started)
        warnuser(tr("could not open %1").arg(path));
}

void Mywindow::open_the_manual()
{
    // Made on first use from the application's folder.
    if (!m_manual)
        m_manual = std::make_unique<ManualFile>(QCoreApplication::applicationDirPath());
    const QString path = m_manual->path();
    // With no manual found, the warning names the place the manual was looked for.
    if (path.isEmpty()) {
        warnuser(tr("could not open %1").arg(m_manual->installedPath()));
        return;
    }
    open_file(path);
}

void Mywindow::show_about()
{
    // Through warnuser, so while watching the text goes to the log; the title is already
    // translated and passes kindTitle unchanged.
    warnuser(tr("Kestrana64 version %1\nReleased under the MIT licence.").arg(QString::fromLatin1(kProgramVersion)),
             tr("About Kestrana64"));
}

void Mywindow::init_ff_test()
{
    m_exiftoolpresent = false;
    // The configured exiftool runs without arguments; 5 s to start and 10 s to finish, else it is
    // killed and reaped.
    QProcess p;
    p.start(m_prefs.str(QStringLiteral("exiftool")), QStringList{});
    if (!p.waitForStarted(5000)) {
        info(tr("Exiftool not found, but this is normally not a problem"));
    } else {
        // Closing its input lets a tool that reads standard input see the end of it.
        p.closeWriteChannel();
        if (!p.waitForFinished(10000)) {
            p.kill();
            p.waitForFinished();
        }
        // Present only if its output mentions "exiftool"; a program that merely starts does not
        // count.
        m_exiftoolpresent = QString::fromUtf8(p.readAllStandardOutput()).contains(QLatin1String("exiftool"));
    }
    // The FFmpeg check runs whether or not exiftool was found.
    findff().startupCheck();
}

PickFFmpeg &Mywindow::locatorDialogs()
{
    if (!m_locatorDialogs)
        m_locatorDialogs = std::make_unique<PickFFmpeg>(this);
    return *m_locatorDialogs;
}

FindFFmpeg &Mywindow::findff()
{
    // The dialogs are made first, since the locator is built from them.
    if (!m_findff)
        m_findff = std::make_unique<FindFFmpeg>(*this, locatorDialogs());
    return *m_findff;
}

void Mywindow::pickFFmpeg() { findff().pickFFmpeg(); }

// ---------------------------------------------------------------- closing

void Mywindow::savePos()
{
    const QPoint at = pos();
    // Same order as applySavedGeometry reads: x, y, height, width.
    m_prefs.set(QStringLiteral("mainPos"), Json::array({at.x(), at.y(), height(), width()}));
    Json widths = Json::array();
    // Every column's width is stored, the stretched last one included.
    for (int i = 0; i < ui.tableWidget->columnCount(); ++i)
        widths.push_back(ui.tableWidget->columnWidth(i));
    m_prefs.set(QStringLiteral("columnwidth"), widths);
}

void Mywindow::closeEvent(QCloseEvent *event)
{
    try {
        // Positions are put into the preferences before they are written out.
        savePos();
        m_prefs.saveprefs();
    } catch (const std::exception &) {
        // Closing must never be blocked by an unwritable settings file.
    }
    event->accept();
}

} // namespace k64
