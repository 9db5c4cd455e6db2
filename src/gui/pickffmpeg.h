#pragma once
// The windows of the FFmpeg locator: the file picker behind "Pick FFmpeg" and
// the progress window of a download.
#include "tools/findffmpeg.h"

#include <QPointer>
#include <functional>
#include <memory>

class QWidget;

namespace k64 {

class Downloadinfo;

class PickFFmpeg : public LocatorDialogs {
public:
    explicit PickFFmpeg(QWidget *parent);
    ~PickFFmpeg() override;

    QString pickFile(const QString &title, const QString &startFolder, const QString &filter) override;
    void showpercentage(const QString &text) override;
    void closeProgress() override;

    // The progress window while a download runs, else nullptr.
    Downloadinfo *progressWindow() const { return m_info.get(); }

    // Tests choose the file instead of a person.
    std::function<QString(const QString &title, const QString &startFolder, const QString &filter)> pickHook;
    // Tests see every text the progress window showed.
    std::function<void(const QString &text)> progressHook;

private:
    QWidget *m_parent;
    std::unique_ptr<Downloadinfo> m_info;
};

} // namespace k64
