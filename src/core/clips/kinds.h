#pragma once
// What each kind of file is and what it can take. Gathering, the table's cells,
// the change dispatch, revert and the command line all ask this table, so a new
// extension is one row here.
#include <QString>
#include <QStringList>
#include <QVector>

namespace k64 {

class KindDriver;

enum class ClipKind {
    Movie,         // QuickTime-structured: atom tree, timecode track rewrite
    Mxf,
    Wav,           // WAV, Broadcast WAV, RF64
    DngSequence,   // a folder of DNG frames is one clip
    ArriSequence,  // a folder of ARRI frames is one clip
    AttributeOnly, // shown, renamed and given sidecars, never changed
};

struct KindInfo {
    QString ext;            // lower-case, with its dot
    ClipKind kind;
    bool takesTimecode;     // the change writes a start timecode
    bool takesReel;         // the change can write a reel name
    // The file holds a reel name that no change writes (MXF): the table
    // promises "Change not possible" where other kinds show the new reel.
    bool reelFixed;
    bool takesSpeed;        // the playback speed can change
    bool revertible;        // the change keeps a backup in the file that revert swaps back
    bool sequenceFrame;     // a frame of an image sequence (one record per folder)
    const KindDriver *driver; // how a clip of this kind is changed (clips/kinddriver.h)
};

// Every extension that is loaded as a clip, in gathering order.
const QVector<KindInfo> &clipKinds();
// The row of `ext` (any case, with its dot); nullptr for a file that is no clip.
const KindInfo *kindOf(const QString &ext);
// The kind of a file name or path by its last extension.
const KindInfo *kindOfPath(const QString &path);

// Lower-case extensions with their dot, in table order.
QStringList supportedExtensions();
QStringList extensionsOf(ClipKind kind);
QStringList quicktimeExtensions();
QStringList speedExtensions();
// Clips that are folders of frames (one record per folder): the main window's `imagebasedlist`.
QStringList imagebasedExtensions();
// Clips that are only shown, renamed and given sidecars: the main window's `justattlist`.
QStringList justattExtensions();

inline bool isKind(const QString &ext, ClipKind kind)
{
    const KindInfo *k = kindOf(ext);
    return k && k->kind == kind;
}
inline bool isSequenceFrame(const QString &ext)
{
    const KindInfo *k = kindOf(ext);
    return k && k->sequenceFrame;
}
inline bool isAttributeOnly(const QString &ext) { return isKind(ext, ClipKind::AttributeOnly); }

} // namespace k64
