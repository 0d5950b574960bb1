#pragma once

#include <QSettings>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

// Small values the application keeps between launches, each under its own name, in an INI file of
// the application's data folder. Values are stored as JSON text so that numbers, booleans, arrays
// and dictionaries (nested, Unicode) read back as they were written; QSettings alone would read a
// number back as text and a one-element list as a plain string.
class UserDefaults
{
public:
    static UserDefaults &standard();

    // The file the standard instance uses: "UserDefaults.ini" in the application's data folder.
    static QString defaultFilePath();

    explicit UserDefaults(const QString &filePath);
    UserDefaults(const UserDefaults &) = delete;
    UserDefaults &operator=(const UserDefaults &) = delete;

    QString filePath() const { return m_settings.fileName(); }

    // The stored value, else the registered default, else an invalid QVariant.
    QVariant value(const QString &key) const;
    // Stores a value; an invalid QVariant removes the key. Values JSON cannot hold are refused
    // (and reported in the log by key name) instead of being stored as something else.
    bool setValue(const QString &key, const QVariant &value);
    void removeObject(const QString &key);

    // Defaults are kept in memory only: an absent key reads as its default and nothing is written.
    void registerDefaults(const QVariantMap &defaults);

    QString stringForKey(const QString &key) const;
    int integerForKey(const QString &key) const;
    double doubleForKey(const QString &key) const;
    bool boolForKey(const QString &key) const;
    QVariantList arrayForKey(const QString &key) const;
    QVariantMap dictionaryForKey(const QString &key) const;

    // Writes pending changes; false when the file cannot be written (the values stay in memory
    // and the file on disk keeps its last good contents).
    bool synchronize();

private:
    QSettings m_settings;
    QVariantMap m_defaults;
};
