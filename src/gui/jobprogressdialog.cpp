/*
 * Drives a QProgressDialog through the JobProgress calls. begin creates the dialog, nextClip and
 * inside update its label and bar, and end hides it and schedules its deletion. m_depth lets
 * nested begin and end pairs share one dialog. breathe runs events at most every 40 ms unless
 * forced, and that is where a Cancel is noticed.
 */
#include "jobprogressdialog.h"

#include <QCoreApplication>
#include <QPushButton>

namespace k64 {

// m_dialog is a QPointer, and end sets it to null, so only a dialog still open is deleted here.
JobProgressDialog::~JobProgressDialog() { delete m_dialog; }

void JobProgressDialog::begin(const QString &title, int total)
{
    // A job inside a job (none today) shares the outer dialog.
    if (m_depth++ > 0)
        return;
    m_total = total;
    m_k = 0;
    m_clip.clear();
    m_inside.clear();
    m_dialog = new QProgressDialog(m_parent);
    m_dialog->setObjectName(QStringLiteral("jobProgress"));
    m_dialog->setWindowTitle(title);
    m_dialog->setWindowModality(Qt::WindowModal);
    m_dialog->setAutoClose(false);
    m_dialog->setAutoReset(false);
    m_dialog->setMinimumDuration(0);
    m_dialog->setMinimumWidth(420);
    // A range of at least 1 keeps a job of zero clips off an empty range. autoClose and autoReset
    // are off, so reaching the maximum neither hides nor resets the dialog.
    m_dialog->setRange(0, std::max(total, 1));
    m_dialog->setValue(0);
    m_dialog->setLabelText(title);
    m_dialog->show();
    m_sinceEvents.start();
    breathe(true);
}

void JobProgressDialog::show()
{
    if (!m_dialog)
        return;
    // For clip 3 of 10, the label shows the clip's name with "3 of 10" below it, plus a third line
    // when inside set one.
    QString text = m_clip + QStringLiteral("\n") + QCoreApplication::translate("k64::JobProgressDialog", "%1 of %2").arg(m_k).arg(m_total);
    if (!m_inside.isEmpty())
        text += QStringLiteral("\n") + m_inside;
    m_dialog->setLabelText(text);
}

void JobProgressDialog::breathe(bool now)
{
    // Often enough that the window never seems frozen, rarely enough that a
    // sequence of thousands of frames does not spend its time repainting.
    if (!now && m_sinceEvents.isValid() && m_sinceEvents.elapsed() < 40)
        return;
    QCoreApplication::processEvents();
    m_sinceEvents.restart();
    // Cancel hides the dialog; while the current clip is finished it says so.
    if (m_dialog && m_dialog->wasCanceled() && !m_dialog->isVisible()) {
        m_dialog->setLabelText(QCoreApplication::translate("k64::JobProgressDialog", "Stopping after %1...").arg(m_clip));
        if (QWidget *button = m_dialog->findChild<QPushButton *>())
            button->setEnabled(false);
        m_dialog->show();
    }
}

bool JobProgressDialog::nextClip(int k, const QString &name)
{
    if (!m_dialog)
        return true;
    m_k = k;
    m_clip = name;
    m_inside.clear();
    // The bar counts the clips already done, so clip 3 shows 2. Events run before wasCanceled is
    // read, so a Cancel click just made is seen.
    m_dialog->setValue(std::max(k - 1, 0));
    show();
    breathe(true);
    const bool stop = m_dialog->wasCanceled();
    if (updateHook && !stop)
        updateHook(*m_dialog);
    return !stop;
}

void JobProgressDialog::inside(const QString &what)
{
    if (!m_dialog)
        return;
    m_inside = what;
    show();
    // Frames come often, so events run only once 40 ms have passed.
    breathe(false);
    if (updateHook && m_dialog && !m_dialog->wasCanceled())
        updateHook(*m_dialog);
}

void JobProgressDialog::end()
{
    // An end without a matching begin does nothing; an inner end only counts down.
    if (m_depth == 0 || --m_depth > 0)
        return;
    if (m_dialog) {
        m_dialog->setValue(m_dialog->maximum());
        m_dialog->hide();
        m_dialog->deleteLater();
    }
    m_dialog = nullptr;
}

} // namespace k64
