#pragma once
// Command-line mode: the files and folders named are gathered as the window
// gathers them, analysed, and reported or changed with the window's
// generation rules, without a window. Reports go to standard output, messages
// to standard error; the exit status tells a script what happened (0 all done
// as asked, 1 a clip failed, 2 usage error, 3 done but something asked for
// could not be written).
#include "options.h"
#include "clips/cliprecord.h"
#include "clips/places.h"
#include "prefs/prefs.h"
#include "prefs/settings.h"
#include "ui/userinterface.h"

#include <QObject>
#include <QStringList>
#include <QTextStream>
#include <QTimer>
#include <memory>
#include <vector>

namespace k64 {

namespace exitcode {
inline constexpr int Done = 0;
inline constexpr int ClipFailed = 1;
inline constexpr int Usage = 2;
inline constexpr int NotWritten = 3;
} // namespace exitcode

class CommandLine : public QObject, public UserInterface {
    Q_OBJECT
public:
    // `args` are the arguments after the program name. `err` and `out`
    // receive the texts (standard error and output when null). The
    // arguments are parsed here; the preferences are read only when they are
    // valid, so a usage error touches nothing.
    explicit CommandLine(QStringList args, QTextStream *err = nullptr, QTextStream *out = nullptr,
                         QObject *parent = nullptr);
    ~CommandLine() override;

    const ParsedArgs &parsed() const { return m_parsed; }

    // Checks the files, gathers and starts the analysis. Returns false when
    // the run already ended (see status()).
    bool parsecommandline();
    bool ended() const { return m_ended; }
    int status() const { return m_status; }
    // How long the analysis may go without any clip finishing before the
    // clips still being analysed are given up.
    int analysisTimeoutMs = 120000;

    // Everything written so far (both streams), for tests.
    const QString &output() const { return m_output; }

    Prefs &prefs() override { return m_prefs; }
    const Prefs &prefs() const override { return m_prefs; }
    void info(const QString &text) override;
    void warnuser(const QString &text, const QString &kind = QStringLiteral("Warning")) override;
    bool askuser(const QString &msg, const QString &kind) override;
    // A clip's analysis ended or progressed.
    void displayClips() override;

    // The generation settings the options ask for, on top of what the
    // preferences say a movie change writes (speed, aspect, colour, tracks).
    static Settings settingsFor(const ParsedArgs &args, Settings fromPrefs);

signals:
    void finished(int status);

private:
    struct Clip;

    void say(const QString &text);     // standard output, unless quiet
    void report(const QString &text);  // standard output, always
    void complain(const QString &text); // standard error, always
    void verbose(const QString &text); // standard error with -v
    void end(int status);
    void usageError(const QString &text);

    void revertFiles();
    // "--verify FOLDER...": each folder against its ASC MHL history.
    void verifyFolders();
    void pump();
    void analysisStalled();
    void finishRun();
    void changeClips();
    void reportClips();
    void checkClips();
    void printJson();
    int finalStatus() const;

    QStringList m_args;
    ParsedArgs m_parsed;
    QTextStream *m_err;
    QTextStream *m_out;
    Prefs m_prefs;
    bool m_ended = false;
    int m_status = 0;
    bool m_quiet = false;
    bool m_verbose = false;
    QString m_output;
    std::vector<std::unique_ptr<Clip>> m_clips;
    QTimer m_timeout;
    bool m_pumpQueued = false;
    bool m_finishing = false;
    QString m_runMode; // "report", "change" or "check"
};

} // namespace k64
