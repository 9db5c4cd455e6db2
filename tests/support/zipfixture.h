#pragma once
// Zip archives built at test time with libzip, with the Unix mode of each
// member recorded as an archiver on a Unix system records it.
#include <QByteArray>
#include <QString>
#include <QVector>

namespace k64::test {

struct ZipMemberSpec {
    QString name;
    QByteArray data;
    quint32 mode = 0100755; // 0: no Unix mode recorded (as from an archiver on Windows)
};

// Writes the archive; false when libzip refused.
bool writeZip(const QString &path, const QVector<ZipMemberSpec> &members);

// A stand-in for ffmpeg or ffprobe: a script that names its version on standard
// error, as the real programs do when started without arguments.
QByteArray standInProgram(const QByteArray &name = "ffmpeg");
// Writes a script with mode 0755.
void writeScript(const QString &path, const QByteArray &text);

} // namespace k64::test
