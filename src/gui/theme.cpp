/*
 * Sets the application's look in one pass. It first registers the linked resources. If the dark
 * theme sheet opens, it switches to the Fusion style with a dark palette. It then joins that sheet
 * with the general style sheet and installs the result. A sheet that cannot be opened is left out,
 * so with neither the application gets an empty style sheet.
 */
#include "theme.h"

#include "common/logging.h"

#include <QApplication>
#include <QFile>
#include <QPalette>
#include <QStyleFactory>

// The resources live in a static library, whose initialiser the linker would
// otherwise drop.
static void initResources() { Q_INIT_RESOURCE(resources); }

namespace k64 {

void applyTheme(QApplication &app)
{
    // Must run before the ":/" paths below are opened, or those files are not found.
    initResources();
    QFile theme(QStringLiteral(":/themes/dark.qss"));
    if (!theme.open(QIODevice::ReadOnly)) {
        qCDebug(lcGui) << "the dark theme's resources are missing";
    } else {
        app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        QPalette p;
        p.setColor(QPalette::Window, QColor(45, 45, 48));
        p.setColor(QPalette::WindowText, QColor(220, 220, 220));
        p.setColor(QPalette::Base, QColor(30, 30, 32));
        p.setColor(QPalette::AlternateBase, QColor(40, 40, 43));
        p.setColor(QPalette::ToolTipBase, QColor(60, 60, 64));
        p.setColor(QPalette::ToolTipText, QColor(230, 230, 230));
        p.setColor(QPalette::Text, QColor(220, 220, 220));
        p.setColor(QPalette::Button, QColor(58, 58, 62));
        p.setColor(QPalette::ButtonText, QColor(225, 225, 225));
        p.setColor(QPalette::BrightText, QColor(255, 80, 80));
        p.setColor(QPalette::Link, QColor(90, 160, 240));
        p.setColor(QPalette::Highlight, QColor(50, 110, 190));
        p.setColor(QPalette::HighlightedText, Qt::white);
        // Only the Disabled group gets these greys; the colours above apply to every group.
        p.setColor(QPalette::Disabled, QPalette::Text, QColor(120, 120, 120));
        p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(120, 120, 120));
        p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(120, 120, 120));
        app.setPalette(p);
    }
    // The theme's rules come first and style.css is appended after them, so for rules of equal
    // weight those of style.css take precedence.
    QString sheet;
    // isOpen is false when the open above failed, so the dark sheet is only added together with
    // the dark palette.
    if (theme.isOpen())
        sheet += QString::fromUtf8(theme.readAll());
    QFile css(QStringLiteral(":/style.css"));
    if (css.open(QIODevice::ReadOnly))
        sheet += QString::fromUtf8(css.readAll());
    app.setStyleSheet(sheet);
}

} // namespace k64
