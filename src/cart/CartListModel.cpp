#include "cart/CartListModel.h"

#include "platform/foundation/Json.h"

#include <QRegularExpression>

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
    return line;
}

bool CartListModel::isDiscounted() const
{
    return Json::integer(QJsonValue(m_isdiscount)) == 1;
}

int CartListModel::leadingCount(const QString &text)
{
    static const QRegularExpression leading(QStringLiteral("^\\s*([+-]?)(\\d+)"));
    const QRegularExpressionMatch match = leading.match(text);
    if (!match.hasMatch() || match.captured(1) == QLatin1String("-"))
        return 0;
    const QString digits = match.captured(2);
    // Past seven digits the number is above the cap whatever it is.
    if (digits.size() > 7)
        return maxQuantity;
    return qMin(digits.toInt(), maxQuantity);
}

QString CartListModel::attributesText() const
{
    QString text = m_attr1Info.attr_val_name();
    const QString second = m_attr2Info.attr_val_name();
    if (!second.isEmpty()) {
        if (!text.isEmpty())
            text += QLatin1Char(',');
        text += second;
    }
    return text;
}
