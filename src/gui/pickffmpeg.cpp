/*
 * Gives the locator its windows. pickFile asks pickHook when it is set, else a native open dialog.
 * The first progress text creates and shows a Downloadinfo and later texts reuse it; closeProgress
 * closes and deletes it, so the next download opens a fresh one.
 */
#include "pickffmpeg.h"

#include "downloadinfo.h"

#include <QFileDialog>
#include <QLabel>

namespace k64 {

PickFFmpeg::PickFFmpeg(QWidget *parent) : m_parent(parent) {}

PickFFmpeg::~PickFFmpeg() = default;

QString PickFFmpeg::pickFile(const QString &title, const QString &startFolder, const QString &filter)
{
    if (pickHook)
        return pickHook(title, startFolder, filter);
    return QFileDialog::getOpenFileName(m_parent, title, startFolder, filter);
}

void PickFFmpeg::showpercentage(const QString &text)
{
    if (!m_info) {
        m_info = std::make_unique<Downloadinfo>(m_parent);
        m_info->show();
    }
    if (progressHook)
        progressHook(text);
    m_info->showpercentage(text);
}

void PickFFmpeg::closeProgress()
{
    if (m_info)
        m_info->close();
    m_info.reset();
}

} // namespace k64
