#pragma once
class QApplication;
namespace k64 {
// Dark palette on the Fusion style plus the application's style sheet.
void applyTheme(QApplication &app);
}
