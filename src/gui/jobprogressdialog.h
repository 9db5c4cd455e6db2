#pragma once
// The progress of "Do It", "Revert" and attribute saving in the window: a
// dialog with the clip being worked on, "k of N", the frame of a sequence and
// a Cancel button that stops the job between two clips. Events are processed
// between clips and frames, so the window keeps repainting and Cancel answers
// while the job runs; the dialog is modal to the window, so nothing else can
// be started meanwhile.
#include "ui/progress.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QProgressDialog>
#include <functional>

namespace k64 {

class JobProgressDialog : public JobProgress {
public:
    explicit JobProgressDialog(QWidget *parent) : m_parent(parent) {}
    ~JobProgressDialog() override;

    void begin(const QString &title, int total) override;
    bool nextClip(int k, const QString &name) override;
    void inside(const QString &what) override;
    void end() override;
    bool stopRequested() const override { return m_dialog && m_dialog->wasCanceled(); }

    // The dialog while a job runs, else null.
    QProgressDialog *dialog() const { return m_dialog; }
    // Tests see the dialog after each update (a clip, a frame) as the user sees it.
    std::function<void(QProgressDialog &dialog)> updateHook;

private:
    void show();
    void breathe(bool now);

    QWidget *m_parent;
    QPointer<QProgressDialog> m_dialog;
    int m_depth = 0;
    int m_total = 0;
    int m_k = 0;
    QString m_clip;
    QString m_inside;
    QElapsedTimer m_sinceEvents;
};

} // namespace k64
