#pragma once
// Real small movies made by ffmpeg at test time (a fraction of a second,
// 64x36 pixels), for every test that needs a QuickTime file as cameras and
// muxers write it.
#include <QString>
#include <QVector>

namespace k64::test {

struct MovieOptions {
    QString name = QStringLiteral("clip"); // file name without extension
    QString container = QStringLiteral("mov"); // "mov" or "mp4"
    QString codec = QStringLiteral("h264");    // "h264", "mpeg4" or "prores"
    QString rate = QStringLiteral("25");       // as ffmpeg reads it: "25", "24000/1001", "30000/1001"
    // "" for no timecode; "01:00:00:00"; a ";" before the frames (with rate
    // 30000/1001) makes it drop-frame. ffmpeg writes it as a tag on the video
    // stream and, in .mov, as a timecode track.
    QString timecode;
    // reel_name of the video stream; ffmpeg keeps it only in a .mov with a timecode.
    QString reel;
    int soundTracks = 0;  // each a mono PCM (mov) or AAC (mp4) track
    // Colour tags BT.709 (1, 1, 1): a .mov gets colr "nclc" and gama, an .mp4 colr "nclx".
    bool colour = false;
    double seconds = 0.2;
    bool video = true;    // false: sound tracks only
    QString creationTime; // "2021-03-04T09:20:30Z" recorded in the movie and track headers
};

// Makes the movie in `dir` and returns its absolute path. Throws
// std::runtime_error with ffmpeg's message when ffmpeg fails.
QString makeMovie(const QString &dir, const MovieOptions &o = {});

// A movie with a video track per angle, each at its own rate and each naming
// its own timecode track, as a multi-camera recorder writes them.
struct AngleOptions {
    QString rate;     // as ffmpeg reads it: "25", "30000/1001"
    QString timecode; // "10:00:00:00"; ";" before the frames makes that track drop-frame (29.97 or 59.94 only)
    QString reel;     // "" for none
};
// ffmpeg writes one timecode label for all timecode tracks (and drop-frame for
// none when the first rate has none); each track's own start and drop-frame
// flag are then written over its sample and its entry. Throws
// std::runtime_error when ffmpeg fails or the layout is not the expected one.
QString makeAngleMovie(const QString &dir, const QString &name, const QVector<AngleOptions> &angles, double seconds = 0.3);

} // namespace k64::test
