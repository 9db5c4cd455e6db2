/*
 * Edits m_list, a working copy of the outfolderlist preference holding (folder, change flag)
 * pairs. Add, Remove, drops and double clicks change m_list and then call showfolders, which
 * rebuilds the whole table from it; only accept writes the list back. Check boxes bound to boolean
 * preferences write them at once, so Cancel does not undo those. Shortly after opening,
 * testfolders offers to create missing folders and drops the ones it cannot.
 */
#include "outfolderswindow.h"

#include "common/logging.h"

#include <QCheckBox>
#include <QDate>
#include <QDialogButtonBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QResizeEvent>
#include <QTableWidget>
#include <QTimer>
#include <QUrl>
#include <map>

namespace k64 {

namespace {

// Returns the rest of name after prefix, or an empty string when name does not start with it;
// "pushButton_addfolder" gives "addfolder", "buttonBox" gives nothing.
QString keyAfter(const QString &name, const QString &prefix)
{
    if (!name.startsWith(prefix))
        return {};
    return name.mid(prefix.size());
}

} // namespace

Outfolderswindow::Outfolderswindow(UserInterface &ui, QWidget *parent) : QDialog(parent), m_ui(ui)
{
    m_form.setupUi(this);
    setWindowTitle(tr("Select copy folders"));
    setAcceptDrops(true);
    connect(m_form.tableWidget_outputfolders, &QTableWidget::cellDoubleClicked, this, [this] { togglechange(); });

    // A button named after an operation runs it; a check box named after a
    // boolean preference shows and toggles it.
    const std::map<QString, void (Outfolderswindow::*)()> operations = {
        {QStringLiteral("addfolder"), &Outfolderswindow::addfolder},
        {QStringLiteral("removefolder"), &Outfolderswindow::removefolder},
    };
    for (QPushButton *b : findChildren<QPushButton *>()) {
        const auto op = operations.find(keyAfter(b->objectName(), QStringLiteral("pushButton_")));
        if (op != operations.end())
            connect(b, &QPushButton::clicked, this, [this, fn = op->second] { (this->*fn)(); });
    }
    for (QCheckBox *c : findChildren<QCheckBox *>()) {
        const QString key = keyAfter(c->objectName(), QStringLiteral("checkBox_"));
        if (key.isEmpty() || !m_ui.prefs().contains(key) || !m_ui.prefs().value(key).is_boolean())
            continue;
        c->setChecked(m_ui.prefs().flag(key));
        // Bound to clicked, not toggled, so the setChecked calls in showfolders do not flip the
        // preference again.
        connect(c, &QCheckBox::clicked, this, [this, key] { togglepref(key); });
    }
    connect(m_form.buttonBox, &QDialogButtonBox::accepted, this, &Outfolderswindow::accept);
    connect(m_form.buttonBox, &QDialogButtonBox::rejected, this, &Outfolderswindow::reject);

    m_list = m_ui.prefs().outfolderlist();
    showfolders();
    // Deferred so the check runs after the dialog is shown; the timer is tied to this and does
    // nothing once it is gone.
    QTimer::singleShot(600, this, &Outfolderswindow::testfolders);
}

void Outfolderswindow::showfolders()
{
    QTableWidget *t = m_form.tableWidget_outputfolders;
    t->clearContents();
    t->setRowCount(0);
    t->setColumnWidth(0, 400);
    const bool autodate = m_ui.prefs().flag(QStringLiteral("autodate"));
    const QString date = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    const bool windows = isWindowsName(m_ui.osName());
    m_form.checkBox_autodate->setChecked(autodate);
    t->setRowCount(int(m_list.size()));
    // Row r mirrors m_list[r]; with autodate, a missing folder at "/a" shows as "Missing: /a/"
    // followed by today's date in year-month-day form.
    for (int r = 0; r < m_list.size(); ++r) {
        QString text = m_list[r].first;
        if (!QFileInfo(text).isDir())
            text = tr("Missing: %1").arg(text);
        if (autodate)
            text += QLatin1Char('/') + date;
        // Display only: the stored path keeps its own separators.
        if (windows)
            text.replace(QLatin1Char('/'), QLatin1Char('\\'));
        t->setItem(r, 0, new QTableWidgetItem(text));
        t->setItem(r, 1, new QTableWidgetItem(m_list[r].second ? tr("Yes") : tr("No")));
    }
    fit();
}

void Outfolderswindow::fit()
{
    const int w = width();
    const int h = height();
    // Sizes follow the dialog by fixed margins, clamped at 0; at the opening size 654x296 the
    // table is 613x176, its first column 498 wide, the button box at (290, 246) and the hint label
    // at x 532, or 500 when isMacName holds.
    m_form.tableWidget_outputfolders->setFixedSize(std::max(0, w - 41), std::max(0, h - 120));
    m_form.tableWidget_outputfolders->setColumnWidth(0, std::max(0, w - 156));
    m_form.buttonBox->move(w - 364, h - 50);
    m_form.label_doubleclick->move(isMacName(m_ui.osName()) ? w - 154 : w - 122, 30);
}

void Outfolderswindow::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    fit();
}

void Outfolderswindow::appendFolder(const QString &folder)
{
    // Paths compare as exact strings, so a folder already listed under the same text is ignored
    // without a message.
    for (const auto &e : std::as_const(m_list))
        if (e.first == folder)
            return;
    // The first folder holds unchanged copies by default, later ones changed copies.
    m_list.push_back({folder, !m_list.isEmpty()});
}

void Outfolderswindow::addfolder()
{
    const QString start = m_ui.prefs().str(QStringLiteral("lastloc"));
    const QString folder = folderPickHook ? folderPickHook()
                                          : QFileDialog::getExistingDirectory(this, tr("Select output folder:"), start,
                                                                              QFileDialog::ShowDirsOnly);
    if (folder.isEmpty())
        return;
    // Stored before the duplicate check, so even a folder already listed becomes the next start
    // folder.
    m_ui.prefs().setStr(QStringLiteral("lastloc"), folder);
    appendFolder(folder);
    showfolders();
}

void Outfolderswindow::removefolder()
{
    const QModelIndexList selected = m_form.tableWidget_outputfolders->selectionModel()->selectedIndexes();
    if (selected.isEmpty()) {
        qCDebug(lcGui) << "no selection";
        return;
    }
    // Only the topmost selected row goes: with rows 1 and 3 selected, row 1 is removed and row 3
    // stays, now as row 2.
    int top = selected.first().row();
    for (const QModelIndex &i : selected)
        top = std::min(top, i.row());
    if (top >= 0 && top < m_list.size())
        m_list.removeAt(top);
    showfolders();
    // The start folder follows the last remaining entry; an empty list leaves it as it was.
    if (!m_list.isEmpty())
        m_ui.prefs().setStr(QStringLiteral("lastloc"), m_list.last().first);
}

void Outfolderswindow::togglechange()
{
    QTableWidget *t = m_form.tableWidget_outputfolders;
    const int row = t->currentRow();
    if (t->currentColumn() == 1 && row >= 0 && row < m_list.size())
        m_list[row].second = !m_list[row].second;
    showfolders();
}

void Outfolderswindow::togglepref(const QString &key)
{
    m_ui.prefs().setFlag(key, !m_ui.prefs().flag(key));
    showfolders();
}

void Outfolderswindow::testfolders()
{
    if (!isVisible())
        return;
    QVector<int> missing;
    for (int i = 0; i < m_list.size(); ++i)
        if (!QFileInfo(m_list[i].first).isDir())
            missing << i;
    if (!missing.isEmpty()) {
        const bool create = m_ui.askuser(tr("Not all folders are found.\nShall I try to create them?"), QStringLiteral("Warning"));
        // Walks indices from last to first so each removeAt leaves the lower ones valid; with {1,
        // 3} missing, 3 goes first. Declining drops every missing folder, and accepting drops only
        // those mkpath cannot create.
        for (auto it = missing.crbegin(); it != missing.crend(); ++it)
            if (!create || !QDir().mkpath(m_list[*it].first))
                m_list.removeAt(*it);
    }
    Prefs &prefs = m_ui.prefs();
    if (!QFileInfo(prefs.str(QStringLiteral("lastloc"))).isDir() && !m_list.isEmpty())
        prefs.setStr(QStringLiteral("lastloc"), m_list.last().first);
    showfolders();
}

void Outfolderswindow::accept()
{
    Json list = Json::array();
    for (const auto &e : std::as_const(m_list))
        list.push_back(Json::array({e.first.toStdString(), e.second}));
    m_ui.prefs().set(QStringLiteral("outfolderlist"), list);
    // Ends with 0 rather than QDialog::Accepted, so exec() returns 0 for OK.
    done(0);
}

void Outfolderswindow::reject() { done(1); }

void Outfolderswindow::done(int result)
{
    QDialog::done(result);
}

void Outfolderswindow::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
    else
        event->ignore();
}

void Outfolderswindow::dropEvent(QDropEvent *event)
{
    for (const QUrl &url : event->mimeData()->urls()) {
        const QString path = url.toLocalFile();
        // Non-local URLs give an empty path and files are not directories, so both are skipped;
        // cleanPath turns "/a/b/" into "/a/b" before the duplicate check.
        if (!path.isEmpty() && QFileInfo(path).isDir())
            appendFolder(QDir::cleanPath(path));
    }
    event->acceptProposedAction();
    showfolders();
}

} // namespace k64
