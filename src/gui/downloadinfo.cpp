/*
 * A fixed-size top-level window holding one label. showpercentage replaces the label's text and
 * then runs pending events, so the new text is painted while the download goes on.
 */
#include "downloadinfo.h"

#include <QCoreApplication>
#include <QLabel>

namespace k64 {

Downloadinfo::Downloadinfo(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("downloadInfo"));
    setWindowTitle(tr("Download info"));
    setFixedSize(324, 89);
    label_info = new QLabel(tr("downloading"), this);
    label_info->setObjectName(QStringLiteral("label_info"));
    label_info->setGeometry(20, 30, 281, 21);
}

void Downloadinfo::showpercentage(const QString &text)
{
    label_info->setText(text);
    QCoreApplication::processEvents();
}

} // namespace k64
