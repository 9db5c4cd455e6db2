#pragma once
// The main window: it owns the preferences and the batch, binds every control
// to its preference by object name, shows the batch in the clip table and is
// how the core reaches the user in window mode.
#include "batch/batch.h"
#include "jobs/watch.h"
#include "jobprogressdialog.h"
#include "mainwin.h"
#include "prefs/prefs.h"
#include "ui/userinterface.h"

#include <QMainWindow>
#include <QStringList>
#include <functional>
#include <memory>

class QAction;
class QPlainTextEdit;

namespace k64 {

class FindFFmpeg;
class ManualFile;
class PickFFmpeg;

class Mywindow : public QMainWindow, public UserInterface {
    Q_OBJECT
public:
    // `os` replaces the running system's name, so tests can take the Windows
    // and macOS branches.
    explicit Mywindow(QWidget *parent = nullptr, const QString &os = QString());
    ~Mywindow() override;

    Prefs &prefs() override { return m_prefs; }
    const Prefs &prefs() const override { return m_prefs; }
    void info(const QString &text) override;
    void warnuser(const QString &text, const QString &kind = QStringLiteral("Warning")) override;
    bool askuser(const QString &msg, const QString &kind = QStringLiteral("Warning")) override;
    // Asks for a refresh; refreshes asked for in one turn of the event loop
    // are made once, at the end of that turn.
    void displayClips() override;
    bool exiftoolpresent() const override { return m_exiftoolpresent; }
    JobProgress &progress() override { return m_progress; }
    JobProgressDialog &jobProgress() { return m_progress; }

    // The refresh itself: generation, probe scheduling, every row rebuilt.
    void refreshNow();
    // How many refreshes were made, for tests of the coalescing.
    int refreshCount() const { return m_refreshCount; }

    // Preference binding
    void setpref(const QString &key, const Json &value);
    void togglepref(const QString &key);
    void setPatch(int n);
    void setiface();

    // Batch operations behind the buttons and menus
    void picksource();
    // File > "Verify copies (ASC MHL)...": a copied card against its hash list.
    void verifyHashList();
    void getfiles(const QStringList &paths) { m_batch.getfiles(paths); }
    // The files and folders a start with --window names (or "Open with"):
    // loaded as a drop of them would be; missing ones are named.
    void loadPaths(const QStringList &paths);
    // "Do It": the button, the menu item and Ctrl+Return.
    void doIt();
    // Messages while watching; shown when watching or when it holds text.
    QPlainTextEdit *watchLog() const { return m_watchLog; }
    void customsift(const QString &field = QString());
    void customsiftColumn(int column);
    void removeSelectedRows();
    void playclip();
    void showclipinfo();

    void open_file(const QString &path);
    void open_the_manual();
    void show_about();
    void savePos();
    void init_ff_test();
    // Setup › Pick FFmpeg.
    void pickFFmpeg();
    // The FFmpeg locator, made on first use, and its windows.
    FindFFmpeg &findff();
    PickFFmpeg &locatorDialogs();

    // Watch folders: "Watch!", "Pick Watchfolder", "Pick Watch outputfolder".
    void watch();
    void pick_watchfolder() { pickWatchFolder(QStringLiteral("watchfolder")); }
    void pick_watch_outputfolder() { pickWatchFolder(QStringLiteral("watchoutputfolder")); }
    Watcher &watcher() { return m_watcher; }

    Batch &batch() { return m_batch; }
    Ui_MainWindow &form() { return ui; }
    QAction *sortAction() const { return m_sortAction; }

    // Tests answer message boxes and pickers through these instead of a person.
    std::function<void(const QString &text, const QString &kind)> warnHook;
    std::function<bool(const QString &msg, const QString &kind)> askHook;
    std::function<QString()> folderPickHook;
    // Opens a file with the desktop's application; returns false when it could not be started.
    std::function<bool(const QString &path)> openHook;

protected:
    bool eventFilter(QObject *source, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void applySavedGeometry();
    void fitIntoScreen();
    void addWatchLog();
    void logWatch(const QString &text);
    void bindControls();
    void setupTable();
    void connectActions();
    void fitTable();
    void pickWatchFolder(const QString &key);
    void showWatchState();

    Ui_MainWindow ui;
    Prefs m_prefs;
    Batch m_batch{*this};
    Watcher m_watcher{m_batch, *this};
    JobProgressDialog m_progress{this};
    QStringList m_headerrefs;
    QAction *m_sortAction = nullptr;
    QPlainTextEdit *m_watchLog = nullptr;
    bool m_exiftoolpresent = false;
    bool m_refreshPending = false;
    bool m_statusAfterRefresh = false;
    int m_amountbusy = 0;
    int m_refreshCount = 0;
    std::unique_ptr<PickFFmpeg> m_locatorDialogs;
    std::unique_ptr<FindFFmpeg> m_findff;
    std::unique_ptr<ManualFile> m_manual;
    bool m_toolCheckStarted = false;
    int m_sortColumn = -1; // the column last sorted by, for the header's arrow
};

} // namespace k64
