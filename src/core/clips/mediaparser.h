#pragma once
// The clip record of every file that is not a WAV file: QuickTime-structured
// movies, MXF, DNG sequences, ARRI frames and the attribute-only kinds.
// Construction does the cheap part of the analysis (names, size, dates, atom
// tree and tracks); the analysis fills timecode, rate, duration and reel name
// and marks the record processed: from the movie atom at once where our own
// reader can decide, else from ffprobe later, on the event loop.
#include "formats/quicktime/atomtree.h"
#include "clips/cliprecord.h"
#include "formats/quicktime/qtanalysis.h"
#include "formats/quicktime/qtstreams.h"
#include "prefs/settings.h"

#include <QPair>
#include <QProcess>
#include <memory>
#include <optional>

namespace k64 {

class AsyncTool;

class Mediaparser : public ClipRecord {
public:
    // Which readers the analysis may use: our own first with ffprobe where
    // they cannot decide, or ffprobe alone (the reference the own route is
    // compared with).
    enum class Route { OwnFirst, ProbeOnly };

    // Builds the record of `fullpath`; with `probe` the analysis starts at
    // once. Throws Error naming the file when it cannot be examined or a
    // QuickTime file lacks what the analysis needs.
    Mediaparser(UserInterface &owner, const QString &fullpath, bool probe = false, Route route = Route::OwnFirst);
    ~Mediaparser() override;

    Kind kind() const override { return Kind::Media; }
    // DNG frames take a reel name only where the first frame has a ReelName tag.
    bool takesReel() const override
    {
        return ClipRecord::takesReel() && (!info.sequence || info.sequence->reelnameTag);
    }

    // --- analysis (mediaparser_analysis.cpp) ---
    // Analyses the clip: with our own reader when it can decide (the record is
    // then processed on return and the owner refreshed), else by starting
    // ffprobe, when `mayProbe`. The own reader is tried once per record.
    void analyse(bool mayProbe = true);
    // Fills the record from our own reading of the file; returns why it cannot
    // decide (and leaves the analysis to ffprobe), or "" when it did.
    QString ownAnalysis();
    Route route = Route::OwnFirst;
    // "own" or "ffprobe" once an analysis started; why the own route deferred.
    QString analysedBy;
    QString deferral;

    // --- stream probe ---
    // Starts ffprobe (the `FFprobe` preference) on the file; returns at once.
    void ffprobe();
    // Appends probe output as it arrives.
    void readStdOutput(const QByteArray &chunk);
    // The probe ended: analyse, mark processed, refresh. Output that is not
    // the expected JSON leaves the record busy and unprocessed with `failure` set.
    void renderdone(int exitCode, QProcess::ExitStatus exitStatus);
    // Fills the record from ffprobe's JSON. FormatError naming the file when a
    // part the analysis needs is missing.
    void analyseprobe(const Json &jsondict);
    // The recorded creation time from exiftool, when it is present.
    void exiftool();
    // The frame-rate text of an "N/D" rate; false when it is not one.
    static bool frameRateText(const QString &rFrameRate, QString &out);

    // --- QuickTime (set at construction) ---
    AtomDict atomdict;
    QVector<int64_t> fixKestranabug;
    TrackDict trackdict;
    int64_t trackduraton = 0;
    int64_t vidtimescale = 0;
    int64_t vidduration = 0;
    // Primaries, transfer and matrix codes of the colr atom, and the gama
    // value; empty when the movie has none.
    std::optional<QStringList> colrlist;
    std::optional<QString> gama;
    // Bytes read from the file while building the tree and analysing tracks.
    int64_t headerBytesRead = 0;
    // The streams as the movie atom states them, read with the tree (the
    // file opened and its movie atom read once for the whole analysis).
    std::optional<QtStreamReport> ownStreams;

    // --- MXF (the facts are `info.mxf`) ---
    // After the probe: a clip without video takes its rate (and, when the probe
    // found none, its start) from the timecode component.
    void adoptMxfTimecodeRate();
    int64_t reelnamepos = -1;
    int64_t packagenamepos = -1;
    std::optional<QString> packagename; // empty until one is located

    // --- image sequences (DNG, ARRI; mediaparser_dng.cpp, mediaparser_arri.cpp; the facts are `info.sequence`) ---
    // Read the sequence of `path` from its first frame; mark the record processed.
    void getexif(const QString &path);
    void getArri(const QString &path);

    // --- probe results ---
    QVector<QPair<QString, int>> tracklist; // ("0:" + stream index, channels; 0 for video)
    std::optional<QString> Timed_Metadata_TC;
    QString colorsampling;
    QString codec = QStringLiteral("unknown");
    QString interlace = QStringLiteral("progressive");
    QString vidbitrate = QStringLiteral("unknown");
    QString res = QStringLiteral("unknown");

private:
    // Format readers by extension. The MXF, DNG and ARRI readers live in their
    // own files (mediaparser_mxf.cpp, mediaparser_dng.cpp, mediaparser_arri.cpp).
    void readFormat();
    void readMxf();
    void readDng();
    void readArri();
    void readQuickTime();
    void probeFailed(const QString &reason);

    std::unique_ptr<AsyncTool> m_probe;
    QByteArray m_probeText;
    bool m_probeOverflow = false;
};

} // namespace k64
