#pragma once
// The tiny movie that ffmpeg makes of a clip to carry the wanted timecode and
// reel name: its timecode track is the one the rewrite puts into the clip.
//
// It lives as "temptrashdeleteme.mov" inside a folder made for this one run and
// readable by nobody else, so no other user can plant a link where ffmpeg
// writes, and two runs never share the file. The folder goes with the object.
#include "common/error.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

namespace k64 {

class TemplateMovie {
public:
    static constexpr const char *fileName = "temptrashdeleteme.mov";

    struct Request {
        QString ffmpeg;   // the program (preference `FFmpeg`)
        QString input;    // the clip
        QString timecode; // ";" before the frames makes it drop-frame
        QString reel;
        QString aspect;   // "" for none
        int timeoutMs = 120000;
    };

    // The arguments of the ffmpeg run, in their fixed order. `input` and
    // `output` are made absolute so that no name is taken for an option.
    static QStringList arguments(const QString &input, const QString &aspect, const QString &timecode,
                                 const QString &reel, const QString &output);

    // Makes the private folder and runs ffmpeg there, waiting for it. ffmpeg's
    // exit status is not a verdict: the caller judges the movie it left (see
    // exists()). Throws Error naming the clip when the folder cannot be made.
    explicit TemplateMovie(const Request &request);
    ~TemplateMovie();
    TemplateMovie(const TemplateMovie &) = delete;
    TemplateMovie &operator=(const TemplateMovie &) = delete;

    const QString &path() const { return m_path; }
    bool exists() const;
    // Why ffmpeg may have left no usable movie: it could not start, timed out,
    // or the last line it printed. "" when nothing is known.
    const QString &diagnostic() const { return m_diagnostic; }

    // Removes the folder now; false (after printing a line on standard output)
    // when it could not be removed. The destructor calls it too.
    bool remove();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;
    QString m_diagnostic;
};

} // namespace k64
