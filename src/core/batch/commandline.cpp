/*
 * Runs the program without a window. The constructor loads the preferences, and parsecommandline
 * checks the arguments and ends the run through end on every path. end writes the text to the
 * given stream, or to standard error when none is given, records the status and emits finished.
 * info writes to standard output and warnuser to standard error, while askuser answers every
 * question No.
 */
#include "commandline.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <cstdio>

namespace k64 {

CommandLine::CommandLine(QStringList args, QTextStream *err, QObject *parent)
    : QObject(parent), m_args(std::move(args)), m_err(err)
{
    try {
        // A failing load is reported on standard output and the run goes on.
        m_prefs.loadprefs();
    } catch (const Error &e) {
        // The settings folder may be unwritable; the run goes on with defaults.
        std::fprintf(stdout, "%s\n", qPrintable(e.message()));
    }
}

QStringList CommandLine::fpslist()
{
    return {"23.976", "24", "25", "29.97", "29.97d", "30", "47.952", "48", "50", "59.94", "59.94d", "60"};
}

QString CommandLine::usageText() const
{
    QString text = QStringLiteral("Version: ") + m_prefs.str(QStringLiteral("version")) +
                   QStringLiteral(" Usage: Kestrana64 [filename] {-fps fps} {-tc timecode} {-reel reelname}\nfps can be: ");
    for (const QString &f : fpslist())
        text += f + QStringLiteral(", ");
    return text;
}

void CommandLine::end(const QString &text, int status)
{
    // m_output gathers the text of every end call, each followed by its newline.
    m_output += text + QLatin1Char('\n');
    if (m_err) {
        *m_err << text << '\n';
        m_err->flush();
    } else {
        // Without a stream the text goes to standard error in the local 8-bit encoding and is
        // flushed at once, so it shows before the process ends.
        const QByteArray b = (text + QLatin1Char('\n')).toLocal8Bit();
        std::fwrite(b.constData(), 1, size_t(b.size()), stderr);
        std::fflush(stderr);
    }
    m_ended = true;
    m_status = status;
    emit finished(status);
}

bool CommandLine::parsecommandline()
{
    if (m_args.isEmpty()) {
        end(usageText(), 0);
        return false;
    }
    const QString first = m_args.first();
    // A first argument shorter than eight characters that holds "-h" in any case, such as "-help"
    // or "--H", asks for the usage text and ends with status 0. A longer one is read as a file
    // name.
    if (first.size() < 8 && first.toLower().contains(QLatin1String("-h"))) {
        end(usageText(), 0);
        return false;
    }
    if (!QFileInfo(first).isFile()) {
        end(first + QStringLiteral(" No such file"), 1);
        return false;
    }
    // Only the first "-fps" is read. Its value must match an fpslist entry exactly, so "29.97d" is
    // taken but "29.970" is not, and it is stored as the colorsystem preference.
    for (int i = 0; i < m_args.size(); ++i) {
        if (m_args[i].compare(QLatin1String("-fps"), Qt::CaseInsensitive) != 0)
            continue;
        if (i + 1 >= m_args.size()) {
            end(QStringLiteral("no FPS entered"), 1);
            return false;
        }
        const QString value = m_args[i + 1];
        if (!fpslist().contains(value)) {
            end(value + QStringLiteral(" is not a valid framerate, use -h for a list."), 1);
            return false;
        }
        m_prefs.setStr(QStringLiteral("colorsystem"), value);
        break;
    }
    end(QStringLiteral("error, could parse: ") + first + QStringLiteral("\nanalysing this kind of file is not supported yet"), 1);
    return false;
}

void CommandLine::info(const QString &text)
{
    std::fprintf(stdout, "%s\n", qPrintable(text));
}

void CommandLine::warnuser(const QString &text, const QString &kind)
{
    const QByteArray b = (kind + QStringLiteral(": ") + text + QLatin1Char('\n')).toLocal8Bit();
    std::fwrite(b.constData(), 1, size_t(b.size()), stderr);
}

bool CommandLine::askuser(const QString &msg, const QString &kind)
{
    // Nobody can answer without a window; a question is taken as No so that a
    // script never changes more than it asked for.
    warnuser(msg + QStringLiteral(" (answered No: no window to ask in)"), kind);
    return false;
}

} // namespace k64
