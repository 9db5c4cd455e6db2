#include "kinds.h"

#include <QFileInfo>

namespace k64 {

const QVector<KindInfo> &clipKinds()
{
    //                      ext       kind                     tc     reel   speed  revert frame
    static const QVector<KindInfo> table = {
        {QStringLiteral(".mp4"),  ClipKind::Movie,         true,  true,  true,  true,  false},
        {QStringLiteral(".mov"),  ClipKind::Movie,         true,  true,  true,  true,  false},
        {QStringLiteral(".braw"), ClipKind::Movie,         true,  true,  true,  true,  false},
        {QStringLiteral(".crm"),  ClipKind::Movie,         true,  true,  true,  true,  false},
        {QStringLiteral(".dng"),  ClipKind::DngSequence,   true,  true,  true,  false, true},
        {QStringLiteral(".ari"),  ClipKind::ArriSequence,  true,  true,  false, false, true},
        {QStringLiteral(".arx"),  ClipKind::ArriSequence,  true,  true,  false, false, true},
        {QStringLiteral(".nev"),  ClipKind::Movie,         true,  true,  true,  true,  false},
        {QStringLiteral(".wav"),  ClipKind::Wav,           true,  false, false, false, false},
        {QStringLiteral(".mxf"),  ClipKind::Mxf,           true,  false, false, false, false},
        {QStringLiteral(".m2ts"), ClipKind::AttributeOnly, false, false, false, false, false},
        {QStringLiteral(".mts"),  ClipKind::AttributeOnly, false, false, false, false, false},
        {QStringLiteral(".avi"),  ClipKind::AttributeOnly, false, false, false, false, false},
    };
    return table;
}

const KindInfo *kindOf(const QString &ext)
{
    const QString e = ext.toLower();
    for (const KindInfo &k : clipKinds())
        if (k.ext == e)
            return &k;
    return nullptr;
}

const KindInfo *kindOfPath(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? nullptr : kindOf(name.mid(dot));
}

namespace {

template <typename Pred>
QStringList extensionsWhere(Pred pred)
{
    QStringList out;
    for (const KindInfo &k : clipKinds())
        if (pred(k))
            out << k.ext;
    return out;
}

} // namespace

QStringList supportedExtensions()
{
    return extensionsWhere([](const KindInfo &) { return true; });
}

QStringList extensionsOf(ClipKind kind)
{
    return extensionsWhere([kind](const KindInfo &k) { return k.kind == kind; });
}

QStringList quicktimeExtensions() { return extensionsOf(ClipKind::Movie); }

QStringList speedExtensions()
{
    return extensionsWhere([](const KindInfo &k) { return k.takesSpeed; });
}

QStringList imagebasedExtensions()
{
    return extensionsWhere([](const KindInfo &k) { return k.sequenceFrame; });
}

QStringList justattExtensions() { return extensionsOf(ClipKind::AttributeOnly); }

} // namespace k64
