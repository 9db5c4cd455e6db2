#pragma once
// "Select copy folders": the list of output folders of a copy job, each with
// its "And Change" flag, edited in a working copy that is stored only on OK.
// Its result is 0 when the job may go on (OK) and 1 when it is cancelled
// (Cancel, Escape or the window's close button).
#include "outfolders.h"
#include "ui/userinterface.h"

#include <QDialog>
#include <QPair>
#include <QVector>
#include <functional>

namespace k64 {

class Outfolderswindow : public QDialog {
    Q_OBJECT
public:
    // `ui` gives the preferences and asks the user; `parent` owns the dialog.
    Outfolderswindow(UserInterface &ui, QWidget *parent = nullptr);

    void addfolder();
    void removefolder();
    void togglechange();
    void showfolders();
    void testfolders();
    void togglepref(const QString &key);
    void accept() override;
    void reject() override;
    void done(int result) override;

    // The list as edited so far.
    const QVector<QPair<QString, bool>> &workingList() const { return m_list; }
    Ui_Outfolders &form() { return m_form; }
    // Tests choose a folder through this instead of a picker.
    std::function<QString()> folderPickHook;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void appendFolder(const QString &folder);
    void fit();

    UserInterface &m_ui;
    Ui_Outfolders m_form;
    QVector<QPair<QString, bool>> m_list;
};

} // namespace k64
