/*
 * Builds an address from one server object and masks identity numbers for display. Each text field
 * is read through Json::string, the area levels through Json::models, and "def" through
 * Json::optionalInteger.
 */
#include "cart/AddressModel.h"

#include "platform/foundation/Json.h"

AddressModel AddressModel::fromJson(const QJsonObject &object)
{
    AddressModel address;
    address.m_ID = Json::string(object, QStringLiteral("id"));
    address.m_name = Json::string(object, QStringLiteral("name"));
    address.m_tel = Json::string(object, QStringLiteral("tel"));
    address.m_idcard = Json::string(object, QStringLiteral("idcard"));
    address.m_areaid = Json::string(object, QStringLiteral("areaid"));
    address.m_detail = Json::string(object, QStringLiteral("detail"));
    address.m_fullname = Json::string(object, QStringLiteral("fullname"));
    const QJsonValue full = object.value(QStringLiteral("full"));
    // Only a "full" that is an array sets the levels; any other value leaves full() empty, which
    // is different from an empty list.
    if (full.isArray())
        address.m_full = Json::models<AreaModel>(full);
    address.m_def = Json::optionalInteger(object, QStringLiteral("def"));
    return address;
}

QString AddressModel::maskIdcard(const QString &idcard)
{
    constexpr int head = 3;
    constexpr int tail = 4;
    // With 7 characters or fewer, showing the head and tail would reveal everything, so a
    // 7-character number becomes seven stars. An 18-character number keeps 3, stars 11 and keeps
    // 4.
    if (idcard.size() <= head + tail)
        return QString(idcard.size(), QLatin1Char('*'));
    return idcard.left(head) + QString(idcard.size() - head - tail, QLatin1Char('*')) + idcard.right(tail);
}
