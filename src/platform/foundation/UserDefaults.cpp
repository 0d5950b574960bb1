/*
 * Keeps named values in an INI file through QSettings, each written as compact JSON text and
 * decoded back on read, with in-memory defaults used when a key is absent. setValue encodes and
 * writes, value decodes, and the typed getters convert what value returns, so every getter sees
 * the type a writer stored rather than raw INI text. standard() gives the single instance the
 * application uses. synchronize() forces pending writes to disk and reports whether that worked.
 */
#include "platform/foundation/UserDefaults.h"

#include "platform/foundation/Json.h"
#include "platform/foundation/SystemLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QStandardPaths>

namespace {
// A value is written as the JSON text of a one-element array without its brackets, so a scalar
// ("text", 5, true) is as readable in the file as an array or an object.
bool encode(const QVariant &value, QString *out)
{
    const QJsonValue json = QJsonValue::fromVariant(value);
    // Values that Json::isAbsent reports on are refused here, which lets setValue log the key and
    // return false instead of writing something else.
    if (Json::isAbsent(json))
        return false;
    const QByteArray text = QJsonDocument(QJsonArray{json}).toJson(QJsonDocument::Compact);
    *out = QString::fromUtf8(text.mid(1, text.size() - 2));
    return true;
}

QVariant decode(const QVariant &stored)
{
    if (!stored.isValid())
        return {};
    const QString text = stored.toString();
    QJsonParseError error{};
    // Wrapping the text in brackets again lets a bare scalar such as 5 or "x" parse, since a JSON
    // document must be an array or an object.
    const QJsonDocument doc = QJsonDocument::fromJson("[" + text.toUtf8() + "]", &error);
    // Example: hand-written text such as a,b is not valid JSON, and 1,2 would parse as two
    // elements; both are returned as plain text rather than split.
    if (error.error != QJsonParseError::NoError || !doc.isArray() || doc.array().size() != 1)
        return text; // written by hand or by an older version: keep it as text
    return doc.array().at(0).toVariant();
}
} // namespace

UserDefaults &UserDefaults::standard()
{
    // A function-local static is built on the first call and shared by every later caller in the
    // process.
    static UserDefaults defaults(defaultFilePath());
    return defaults;
}

QString UserDefaults::defaultFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
           + QStringLiteral("/UserDefaults.ini");
}

UserDefaults::UserDefaults(const QString &filePath) : m_settings(filePath, QSettings::IniFormat)
{
    // The settings hold the member's session token: the folder is the member's alone.
    const QString folder = QFileInfo(filePath).absolutePath();
    // The folder is created before its permissions are set, so the change has something to apply
    // to; afterwards only the owner can list, read or write in it.
    QDir().mkpath(folder);
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

QVariant UserDefaults::value(const QString &key) const
{
    const QVariant stored = m_settings.value(key);
    if (stored.isValid())
        return decode(stored);
    return m_defaults.value(key);
}

bool UserDefaults::setValue(const QString &key, const QVariant &value)
{
    // An invalid QVariant means "delete" and counts as success.
    if (!value.isValid()) {
        removeObject(key);
        return true;
    }
    QString text;
    if (!encode(value, &text)) {
        SystemLog::warning(QStringLiteral("UserDefaults: value of type %1 for key \"%2\" cannot be stored")
                               .arg(QString::fromLatin1(value.typeName()), key));
        return false;
    }
    // Only the encoded text reaches QSettings, which is why value() decodes whatever it finds
    // stored.
    m_settings.setValue(key, text);
    return true;
}

void UserDefaults::removeObject(const QString &key)
{
    m_settings.remove(key);
}

void UserDefaults::registerDefaults(const QVariantMap &defaults)
{
    for (auto it = defaults.begin(); it != defaults.end(); ++it)
        m_defaults.insert(it.key(), it.value());
}

QString UserDefaults::stringForKey(const QString &key) const
{
    const QVariant v = value(key);
    // Only scalars convert; a list or a map read back from JSON yields an empty string rather than
    // its text.
    switch (v.metaType().id()) {
    case QMetaType::QString:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
    case QMetaType::Bool:
        return v.toString();
    default:
        return {};
    }
}

int UserDefaults::integerForKey(const QString &key) const
{
    const QVariant v = value(key);
    // Text is parsed as a double and then truncated, so "3.7" gives 3 and "abc" gives 0; other
    // types go through toLongLong.
    if (v.metaType().id() == QMetaType::QString)
        return int(v.toString().trimmed().toDouble());
    return int(v.toLongLong());
}

double UserDefaults::doubleForKey(const QString &key) const
{
    return value(key).toDouble();
}

bool UserDefaults::boolForKey(const QString &key) const
{
    const QVariant v = value(key);
    if (v.metaType().id() == QMetaType::QString) {
        const QString s = v.toString().trimmed().toLower();
        // Example: " Yes " gives true, "no" and "0" give false, and "2.5" gives true because it
        // parses as non-zero.
        return s == QLatin1String("true") || s == QLatin1String("yes") || s.toDouble() != 0.0;
    }
    return v.toBool();
}

QVariantList UserDefaults::arrayForKey(const QString &key) const
{
    const QVariant v = value(key);
    return v.metaType().id() == QMetaType::QVariantList ? v.toList() : QVariantList{};
}

QVariantMap UserDefaults::dictionaryForKey(const QString &key) const
{
    const QVariant v = value(key);
    return v.metaType().id() == QMetaType::QVariantMap ? v.toMap() : QVariantMap{};
}

bool UserDefaults::synchronize()
{
    m_settings.sync();
    // sync() returns nothing, so success is read from status() after it.
    return m_settings.status() == QSettings::NoError;
}
