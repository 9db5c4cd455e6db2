#pragma once
// The clip record of every file that is not a WAV file: QuickTime-structured
// movies, MXF, DNG sequences, ARRI frames and the attribute-only kinds.
// Construction does the cheap part of the reading (names, size, and its
// kind's KindDriver::readHeader: dates, atom tree and tracks, MXF start places,
// a whole image sequence); the analysis fills timecode, rate, duration and reel
// name and marks the record processed: from the driver's own reading at once
// where it can decide, else from ffprobe later, on the event loop.
#include "clips/cliprecord.h"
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
    void analyse(bool mayProbe = true) override;
    // Fills the record from our own reading of the file (its kind's driver,
    // KindDriver::analyse); returns why it cannot decide (and leaves the
    // analysis to ffprobe), or "" when it did.
    QString ownAnalysis();
    Route route = Route::OwnFirst;
    // Why the own route deferred (the record's `analysedBy` says who analysed).
    QString deferral;

    // --- stream probe ---
    // Starts ffprobe (the `FFprobe` preference) on the file; returns at once.
    void ffprobe();
    // Appends probe output as it arrives.
    void readStdOutput(const QByteArray &chunk);
    // The probe ended: analyse, mark processed, refresh. Output that is not
    // the expected JSON leaves the record busy and unprocessed with `failure` set.
    void renderdone(int exitCode, QProcess::ExitStatus exitStatus);
    // Fills the record from ffprobe's JSON (readProbeDocument). FormatError
    // naming the file when a part the analysis needs is missing.
    void analyseprobe(const Json &jsondict);
    // The frame-rate text of an "N/D" rate; false when it is not one (clips/reading.h).
    static bool frameRateText(const QString &rFrameRate, QString &out) { return k64::frameRateText(rFrameRate, out); }

private:
    void probeFailed(const QString &reason);

    std::unique_ptr<AsyncTool> m_probe;
    QByteArray m_probeText;
    bool m_probeOverflow = false;
};

} // namespace k64
