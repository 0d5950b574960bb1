#include "core/StringExtension.h"

#include "platform/foundation/Json.h"

#include <QRegularExpression>

QString StringExtension::stringUtils(const QString &text)
{
    if (text == QLatin1String("<null>") || text == QLatin1String("(null)"))
        return {};
    return text;
}

QString StringExtension::stringUtils(const QJsonValue &value)
{
    return stringUtils(Json::string(value));
}

QString StringExtension::stringUtils(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::UnknownType:
    case QMetaType::Nullptr:
        return {};
    case QMetaType::QString:
        return stringUtils(value.toString());
    case QMetaType::QJsonValue:
        return stringUtils(value.value<QJsonValue>());
    // Whole numbers directly: through a JSON value they would pass a double and lose digits.
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
        return QString::number(value.toLongLong());
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
        return QString::number(value.toULongLong());
    default:
        // Doubles, booleans and JSON containers read as they do in a reply; other types have
        // no text form worth showing and give the empty text there.
        return stringUtils(QJsonValue::fromVariant(value));
    }
}

bool StringExtension::validateMobile(const QString &text)
{
    // Every mainland mobile range in use today: 1, then 3 to 9, then nine digits. The older rule
    // of 13x, 15x and 18x alone shut out members whose numbers start 14, 16, 17 or 19.
    // anchoredPattern gives \A...\z: "$" alone would also accept a trailing line break.
    static const QRegularExpression mobile(
        QRegularExpression::anchoredPattern(QStringLiteral("1[3-9][0-9]{9}")));
    return mobile.match(text).hasMatch();
}
