#pragma once
// Command-line mode: one file named, its timecode and reel name reported or
// changed, no window. Every ending writes one text to standard error.
#include "prefs/prefs.h"
#include "ui/userinterface.h"

#include "clips/cliprecord.h"

#include <QObject>
#include <QTimer>
#include <memory>
#include <QStringList>
#include <QTextStream>

namespace k64 {

class CommandLine : public QObject, public UserInterface {
    Q_OBJECT
public:
    // `args` are the arguments after the program name; `err` receives the texts.
    explicit CommandLine(QStringList args, QTextStream *err = nullptr, QObject *parent = nullptr);

    // The frame rates accepted after "-fps".
    static QStringList fpslist();
    QString usageText() const;

    // Validates the arguments and starts the analysis. Returns false when the
    // run already ended (see status()).
    bool parsecommandline();
    bool ended() const { return m_ended; }
    int status() const { return m_status; }
    // Reports or changes once the clip is analysed; ends the run with the
    // reason when its analysis failed.
    void finishcommandline();
    // "--revert FILE": undoes the newest recorded change of the file and its
    // name, or swaps a movie's backup back, and ends with the report.
    void revertcommandline(const QString &path);
    // "--verify FOLDER": re-reads every file the folder's newest ASC MHL
    // generation lists, names what is missing, changed or new, adds a
    // generation where it can, and ends with status 0 only when all match.
    void verifycommandline(const QString &folder);
    // How long the analysis may take before the run gives up.
    int analysisTimeoutMs = 120000;

    // The texts written so far, for tests.
    const QString &output() const { return m_output; }

    Prefs &prefs() override { return m_prefs; }
    const Prefs &prefs() const override { return m_prefs; }
    void info(const QString &text) override;
    void warnuser(const QString &text, const QString &kind = QStringLiteral("Warning")) override;
    bool askuser(const QString &msg, const QString &kind) override;
    // The clip's analysis ended (or progressed): finish when it is done.
    void displayClips() override;

signals:
    void finished(int status);

protected:
    // Writes `text` and a line break on standard error and ends the run.
    void end(const QString &text, int status);

private:
    QStringList m_args;
    QTextStream *m_err;
    Prefs m_prefs;
    bool m_ended = false;
    int m_status = 0;
    QString m_output;
    std::unique_ptr<ClipRecord> m_cmditem;
    void analysisTimedOut();
    QTimer m_timeout;
    bool m_finishQueued = false;
};

} // namespace k64
