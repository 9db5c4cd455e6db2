#pragma once
// Finding the clips in a set of picked or dropped paths: which files are media,
// where the user was (the start of the next folder picker), and which folders
// are image sequences standing as one clip.
#include "clips/kinds.h"

#include <QSet>
#include <QString>
#include <QStringList>

namespace k64 {


struct Gathered {
    // False when the shallowest path is neither a file nor a folder: nothing
    // is loaded, and the location is not remembered.
    bool valid = false;
    QString location;
    // Clip files in ascending character-code order, WAV files of image
    // folders already removed.
    QStringList files;
    QSet<QString> imageFolders;
};

// `imagebased`: extensions whose clips are folders of frames.
Gathered gatherClips(const QStringList &paths, bool sourceSub, const QStringList &imagebased);

} // namespace k64
