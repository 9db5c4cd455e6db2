#include "recordfactory.h"

#include "media/waveparser.h"

namespace k64 {

std::unique_ptr<ClipRecord> makeClipRecord(UserInterface &owner, const QString &path, bool probe)
{
    if (path.endsWith(QLatin1String(".wav"), Qt::CaseInsensitive))
        return std::make_unique<Waveparser>(owner, path);
    Q_UNUSED(owner);
    Q_UNUSED(probe);
    throw Error(path, QStringLiteral("analysing this kind of file is not supported yet"));
}

} // namespace k64
