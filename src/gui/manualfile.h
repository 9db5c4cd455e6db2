#pragma once
// Where Help › "Open the manual" finds the manual: beside the program (a build
// folder), in the installed data folder, or compiled into the program, in
// which case the viewer gets a copy in a folder private to this user and this
// run, never a fixed name in the shared temporary folder that another user
// could have placed first.
#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace k64 {

class ManualFile {
public:
    explicit ManualFile(QString programFolder, QString compiledIn = QStringLiteral(":/manual.pdf"));
    ~ManualFile();

    // The manual to open; empty when there is none.
    QString path();
    // Where an installed manual belongs, for the message when there is none.
    QString installedPath() const;

private:
    QString m_programFolder;
    QString m_compiledIn;
    std::unique_ptr<QTemporaryDir> m_copyFolder;
};

} // namespace k64
