/*
 * Builds the confirmation's order from the reply's "msg" and answers two questions about it:
 * whether its amounts can be paid, and whether the customs note shows. fromJson keeps parcels only
 * when "packageList" is an array, stores amounts as the server's text, and reads the red packets
 * and the address. isPayable and showsCustomsNote later read only the stored texts.
 */
#include "cart/ConfirmInvoiceModel.h"

#include "platform/foundation/Json.h"

ConfirmInvoiceModel ConfirmInvoiceModel::fromJson(const QJsonValue &msg)
{
    ConfirmInvoiceModel model;
    const QJsonObject object = Json::object(msg);
    const QJsonValue packages = object.value(QStringLiteral("packageList"));
    if (packages.isArray()) {
        QList<Package> list;
        // A parcel is an array of lines; a stray value in the list is no parcel.
        for (const QJsonValue &parcel : packages.toArray())
            if (parcel.isArray())
                list.append(Json::models<ConfirmInvoiceDetailModel>(parcel));
        // Set even when the array holds no parcels, so a reply with an empty list gives an empty
        // list, while a reply without "packageList" leaves it none.
        model.m_packageList = list;
    }
    // An amount the payload leaves out (missing or null) is 0; one it gives is read as written.
    const auto amount = [&object](const QString &key) {
        const QJsonValue value = object.value(key);
        return Json::isAbsent(value) ? QStringLiteral("0") : Json::string(value);
    };
    model.m_price = amount(QStringLiteral("price"));
    model.m_freight = amount(QStringLiteral("freight"));
    model.m_tax = amount(QStringLiteral("tax"));
    model.m_balance = amount(QStringLiteral("balance"));
    model.m_userinfocheckswitch = Json::string(object, QStringLiteral("userinfocheckswitch"));
    model.m_redpacket = Json::models<BonusModel>(object.value(QStringLiteral("redpacket")));
    const QJsonValue address = object.value(QStringLiteral("addressinfo"));
    if (address.isObject())
        model.m_addressinfo = AddressModel::fromJson(address.toObject());
    return model;
}

bool ConfirmInvoiceModel::isPayable() const
{
    // Tax is not checked here; any one of goods amount, freight or balance that Money::fromString
    // rejects makes the whole order unpayable.
    for (const QString &amount : {m_price, m_freight, m_balance})
        if (!Money::fromString(amount))
            return false;
    return true;
}

bool ConfirmInvoiceModel::showsCustomsNote() const
{
    // The switch is kept as text, so it is wrapped as a JSON string for Json::integer; the note
    // shows only when that reads it as exactly 1.
    return Json::integer(QJsonValue(m_userinfocheckswitch)) == 1;
}
