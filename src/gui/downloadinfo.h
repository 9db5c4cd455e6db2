#pragma once
// The small window that shows how far a download of FFmpeg has come. It is not
// modal: the download runs in a nested event loop and the window repaints as
// each piece arrives.
#include <QWidget>

class QLabel;

namespace k64 {

class Downloadinfo : public QWidget {
    Q_OBJECT
public:
    explicit Downloadinfo(QWidget *parent = nullptr);
    // Sets the label and lets pending window events run.
    void showpercentage(const QString &text);

    QLabel *label_info = nullptr;
};

} // namespace k64
