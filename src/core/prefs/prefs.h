#pragma once
// The one store of user settings and remembered state, kept as
// preferences.json in the per-user settings folder. Values are read and written
// by key; the store keeps whatever keys its file held, in the file's order.
#include "common/error.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <nlohmann/json.hpp>

namespace k64 {

using Json = nlohmann::ordered_json;

inline constexpr const char *kProgramVersion = "3.4.5";

class Prefs {
public:
    explicit Prefs(QString version = QString::fromLatin1(kProgramVersion), QString os = QString());

    // Locates the settings folder, reads the file, resets when it is missing,
    // unreadable, not an object or of another version, then sets `prefpath`.
    void loadprefs();
    // Every key with a default takes it (valid program paths survive), then saves.
    void refreshprefs();
    // Writes the whole store, replacing the file; IoError on failure.
    void saveprefs() const;

    QString settingsFolder() const;
    QString filePath() const;
    const QString &os() const { return m_os; }

    // Raw access by key, for keys computed at run time.
    bool contains(const QString &key) const;
    Json value(const QString &key) const;
    void set(const QString &key, const Json &v);
    const Json &store() const { return m_store; }

    // Typed reads. A value of the wrong kind under a known key reads as that
    // key's default, so a hand-edited file can never break a caller.
    QString str(const QString &key) const;
    bool flag(const QString &key) const;
    double number(const QString &key) const;
    int64_t integer(const QString &key) const;
    // A list of whole numbers; empty when the value is not one.
    QVector<int64_t> intList(const QString &key) const;
    // The 17 track flags; any malformed value reads as the default (all true).
    QVector<bool> patchlist() const;
    // Pairs of folder path and "And Change" flag; malformed entries are skipped.
    QVector<QPair<QString, bool>> outfolderlist() const;

    void setStr(const QString &key, const QString &v) { set(key, v.toStdString()); }
    void setFlag(const QString &key, bool v) { set(key, v); }

    // The default value of a key and the keys in the order of a first reset.
    static const Json &defaults(const QString &os);
    static Json defaultFor(const QString &key, const QString &os);
    // The same text the file receives, for tests and the sidecar writer alike.
    static std::string dumpFile(const Json &j);
    // A stored "samples" of a file without "samplesorigin" counted from 1:
    // made the same position counted from 0, and the file marked. Run on load.
    static void countSamplesFromZero(Json &store);

private:
    Json m_store;
    QString m_version;
    QString m_os;
    QString m_folderCache;
};

} // namespace k64
