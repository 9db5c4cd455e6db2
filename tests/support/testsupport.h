#pragma once
// Shared pieces for the tests: a user interface with scripted answers, a private
// settings folder, and running outside programs.
#include "prefs/prefs.h"
#include "ui/userinterface.h"

#include <QByteArray>
#include <QStringList>
#include <QTemporaryDir>
#include <QVector>
#include <deque>
#include <functional>

namespace k64::test {

// Records every message and answers questions from a script (default: No).
class ScriptedUi : public UserInterface {
public:
    explicit ScriptedUi(const QString &os = QString()) : m_prefs(QString::fromLatin1(kProgramVersion), os) {}
    ScriptedUi(const ScriptedUi &) = delete; // its progress answers to it
    ScriptedUi &operator=(const ScriptedUi &) = delete;

    Prefs &prefs() override { return m_prefs; }
    const Prefs &prefs() const override { return m_prefs; }
    void info(const QString &text) override { infos << text; }
    void warnuser(const QString &text, const QString &kind = QStringLiteral("Warning")) override
    {
        warnings << kind + ": " + text;
        if (onWarning)
            onWarning(text);
    }
    bool askuser(const QString &msg, const QString &kind) override
    {
        questions << kind + ": " + msg;
        if (answers.empty())
            return false;
        const bool a = answers.front();
        answers.pop_front();
        return a;
    }
    void displayClips() override { ++refreshes; }
    bool exiftoolpresent() const override { return exiftool; }
    JobProgress &progress() override { return m_progress; }

    QStringList infos, warnings, questions;
    std::deque<bool> answers;
    int refreshes = 0;
    bool exiftool = false;
    // The title of every job that began, in order.
    QStringList jobs;
    // Runs as clip `k` of a job comes next: where the window's progress
    // dialog lets the window handle events (timers, clicks) while a job runs.
    std::function<void(int k, const QString &name)> duringJob;
    // Runs after each warning is recorded, as a user's reaction would.
    std::function<void(const QString &text)> onWarning;

private:
    struct Progress : JobProgress {
        explicit Progress(ScriptedUi &u) : ui(u) {}
        void begin(const QString &title, int) override { ui.jobs << title; }
        bool nextClip(int k, const QString &name) override
        {
            if (ui.duringJob)
                ui.duringJob(k, name);
            return true;
        }
        ScriptedUi &ui;
    };
    Prefs m_prefs;
    Progress m_progress{*this};
};

struct ToolResult {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
    bool ok() const { return exitCode == 0; }
};

// Runs a program with arguments (no shell) and waits up to `timeoutMs`.
ToolResult runTool(const QString &program, const QStringList &args, int timeoutMs = 120000,
                   const QByteArray &input = {});
// The built kestrana64 program.
QString programPath();
// Points XDG_DATA_HOME at a fresh folder inside `dir` and returns it.
QString isolateSettings(const QTemporaryDir &dir);
QByteArray readAll(const QString &path);
void writeAll(const QString &path, const QByteArray &data);
// Writes `data` at `path`, making its folders first; the path.
QString putFile(const QString &path, const QByteArray &data);
// Bytes that differ from block to block, so a copy shifted, cut or mixed up
// with another file's never compares equal; `seed` tells files apart.
QByteArray patternBytes(int size, int seed);
// A Broadcast WAV of a 440 Hz tone, 48 kHz, 16 bit, made by ffmpeg at
// `path` (its folders made first); the path. Warns when ffmpeg failed.
QString sineWav(const QString &path, int seconds);
bool haveProgram(const QString &name);

// "Fixed to:" 10:00:00:00 as the timecode entry stores it: the label, its
// seconds, and the samples of a 48 kHz recording starting there.
void fixNewTimecode(Prefs &prefs);

} // namespace k64::test
