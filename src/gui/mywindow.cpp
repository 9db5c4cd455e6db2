#include "mywindow.h"

#include <QCloseEvent>
#include <QMessageBox>
#include <QStatusBar>
#include <cstdio>

namespace k64 {

Mywindow::Mywindow(QWidget *parent) : QMainWindow(parent)
{
    setAcceptDrops(true);
    try {
        m_prefs.loadprefs();
    } catch (const Error &e) {
        std::fprintf(stdout, "%s\n", qPrintable(e.message()));
    }
    setWindowTitle(QStringLiteral("Kestrana64, version: ") + m_prefs.str(QStringLiteral("version")));
    resize(1429, 753);
    applySavedGeometry();
    statusBar();
}

void Mywindow::applySavedGeometry()
{
    const QVector<int64_t> pos = m_prefs.intList(QStringLiteral("mainPos"));
    if (pos.size() != 4)
        return;
    auto fits = [](int64_t v) { return v > -100000 && v < 100000; };
    if (!fits(pos[0]) || !fits(pos[1]) || !fits(pos[2]) || !fits(pos[3]))
        return;
    // Stored as x, y, height, width.
    move(int(pos[0]), int(pos[1]));
    resize(int(pos[3]), int(pos[2]));
}

void Mywindow::info(const QString &text) { statusBar()->showMessage(text); }

void Mywindow::warnuser(const QString &text, const QString &kind)
{
    if (warnHook) {
        warnHook(text, kind);
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, kind, text, QMessageBox::Ok, this);
    box.exec();
}

bool Mywindow::askuser(const QString &msg, const QString &kind)
{
    if (askHook)
        return askHook(msg, kind);
    return QMessageBox::question(this, kind, msg, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

void Mywindow::closeEvent(QCloseEvent *event)
{
    const QRect g = geometry();
    Json pos = Json::array({g.x(), g.y(), g.height(), g.width()});
    m_prefs.set(QStringLiteral("mainPos"), pos);
    try {
        m_prefs.saveprefs();
    } catch (const Error &) {
        // Closing must never be blocked by an unwritable settings file.
    }
    event->accept();
}

} // namespace k64
