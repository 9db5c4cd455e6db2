// Which reader analyses a clip: its kind's driver (KindDriver::analyse) when
// it can decide, else ffprobe (mediaparser_probe.cpp), which fills the same
// ClipInfo through the same readProbeDocument (clips/reading.h).
#include "mediaparser.h"

#include "clips/kinddriver.h"

#include <QLoggingCategory>

namespace k64 {

namespace {

Q_LOGGING_CATEGORY(lcAnalysis, "kestrana.analysis", QtInfoMsg)

} // namespace

QString Mediaparser::ownAnalysis()
{
    QString deferral;
    readMore([&](Reading &r) {
        readerOf(ext).analyse(fullpath, r, main());
        deferral = r.deferral.value_or(QString());
    });
    return deferral;
}

void Mediaparser::analyse(bool mayProbe)
{
    if (route == Route::OwnFirst && deferral.isEmpty()) {
        QString why;
        try {
            why = ownAnalysis();
        } catch (const std::exception &e) {
            why = QStringLiteral("our own reading failed: ") + QString::fromUtf8(e.what());
        }
        if (why.isEmpty()) {
            analysedBy = QStringLiteral("own");
            deferral.clear();
            failure.clear();
            processed = true;
            isbusy = false;
            main().displayClips();
            return;
        }
        deferral = why;
        qCDebug(lcAnalysis).noquote() << QStringLiteral("%1: analysed by ffprobe: %2").arg(fullpath, why);
    }
    if (!mayProbe)
        return;
    analysedBy = QStringLiteral("ffprobe");
    ffprobe();
}

} // namespace k64
