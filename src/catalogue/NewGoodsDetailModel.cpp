/*
 * Reads one goods item from a JSON object into a new model, and turns its price and market price
 * into text: an unreadable amount becomes Money's unreadable text, and a missing one is shown as
 * zero.
 */
#include "catalogue/NewGoodsDetailModel.h"

#include "platform/foundation/Json.h"

std::shared_ptr<NewGoodsDetailModel> NewGoodsDetailModel::fromJson(const QJsonObject &object)
{
    auto model = std::make_shared<NewGoodsDetailModel>();
    model->m_ID = Json::string(object, QStringLiteral("id"));
    model->m_pic = Json::string(object, QStringLiteral("pic"));
    model->m_name = Json::string(object, QStringLiteral("name"));
    model->m_pushpic = Json::string(object, QStringLiteral("pushpic"));
    model->m_placepic = Json::string(object, QStringLiteral("placepic"));
    const QJsonValue price = object.value(QStringLiteral("price"));
    const QJsonValue marketprice = object.value(QStringLiteral("marketprice"));
    model->m_price = Money::fromJson(price);
    model->m_marketprice = Money::fromJson(marketprice);
    // An amount is marked unreadable when Money's own display of the raw value equals its
    // unreadable text. The flag lets the display path show that text instead of formatting
    // whatever Money::fromJson produced.
    model->m_priceUnreadable = Money::displayFromJson(price, 0) == Money::unreadableText();
    model->m_marketpriceUnreadable = Money::displayFromJson(marketprice, 0) == Money::unreadableText();
    model->m_premoney = Money::fromJson(object.value(QStringLiteral("premoney")));
    model->m_isdiscount = Json::integer(object, QStringLiteral("isdiscount"));
    model->m_skunum = Json::integer(object, QStringLiteral("skunum"));
    model->m_stocknum = Json::integer(object, QStringLiteral("stocknum"));
    return model;
}

QString NewGoodsDetailModel::display(const std::optional<Money> &amount, bool unreadable, int decimals)
{
    // The unreadable flag wins over the amount, so a price that came as unreadable text still
    // shows that text even if an amount is present.
    return unreadable ? Money::unreadableText() : amount.value_or(Money::zero()).format(decimals);
}
