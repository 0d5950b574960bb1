/*
 * Parses and maintains one cart line. fromJson reads the server's text fields and the nested goods
 * and attribute objects, then readAmount caches price times count. setPrice and setNum rerun
 * readAmount, so the cached amount always matches the current text. The static helpers give rows
 * their price and count wording, with fixed forms for unreadable values.
 */
#include "cart/CartListModel.h"

#include "platform/foundation/Json.h"

CartListModel CartListModel::fromJson(const QJsonObject &object)
{
    CartListModel line;
    line.m_ID = Json::string(object, QStringLiteral("id"));
    line.m_product_id = Json::string(object, QStringLiteral("product_id"));
    line.m_price = Json::string(object, QStringLiteral("price"));
    line.m_isdiscount = Json::string(object, QStringLiteral("isdiscount"));
    line.m_taxprice = Json::string(object, QStringLiteral("taxprice"));
    line.m_num = Json::string(object, QStringLiteral("num"));
    line.m_productInfo = CartGoodsInfoModel::fromJson(Json::object(object, QStringLiteral("productInfo")));
    line.m_attr1Info = AttributeModel::fromJson(Json::object(object, QStringLiteral("attr1Info")));
    line.m_attr2Info = AttributeModel::fromJson(Json::object(object, QStringLiteral("attr2Info")));
    // This runs last, after price and num are read, so the cached amount reflects the parsed text.
    line.readAmount();
    return line;
}

bool CartListModel::isDiscounted() const
{
    // The mark is text, so it goes back through a JSON value to be read as an integer; only 1
    // counts as discounted.
    return Json::integer(QJsonValue(m_isdiscount)) == 1;
}

const QString CartListModel::unreadablePriceText = QStringLiteral("￥--");
const QString CartListModel::unreadableCountText = QStringLiteral("--");

void CartListModel::setPrice(const QString &price)
{
    m_price = price;
    readAmount();
}

void CartListModel::setNum(const QString &num)
{
    m_num = num;
    readAmount();
}

void CartListModel::readAmount()
{
    const std::optional<Money> price = unitPrice();
    const std::optional<int> count = quantity();
    // If either part is missing there is no amount. For example, price "9.9" with num "abc" gives
    // none, so the line is not readable.
    m_amount = price && count ? std::optional<Money>(*price * *count) : std::nullopt;
}

QString CartListModel::priceText(const std::optional<Money> &price, int decimals)
{
    return price ? price->yuan(decimals) : unreadablePriceText;
}

QString CartListModel::countText(const std::optional<int> &count)
{
    return count ? QString::number(*count) : unreadableCountText;
}

QString CartListModel::attributesText() const
{
    // With "red" and "XL" the result is "red,XL"; with only the second value it is "XL", with no
    // leading comma.
    QString text = m_attr1Info.attr_val_name();
    const QString second = m_attr2Info.attr_val_name();
    if (!second.isEmpty()) {
        if (!text.isEmpty())
            text += QLatin1Char(',');
        text += second;
    }
    return text;
}
