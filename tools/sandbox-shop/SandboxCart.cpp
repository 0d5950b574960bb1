/*
 * Serves a signed-in member's cart and checkout requests: listing the cart by goods group, setting
 * a line's count, deleting lines, confirming a checkout and placing the order. Goods details come
 * from the shared SandboxGoods. Order numbers come from a serial counter the cart shares by
 * reference with its owner. confirm() is the one check that confirmationReply and placeOrder both
 * run, so a placed order is checked against the cart, stock and customs rule at the moment it is
 * placed. Amounts are summed as integers and turned into reply values through yuan().
 */
#include "SandboxCart.h"

#include "SandboxGoods.h"

#include <QSet>

#include <algorithm>

using namespace Sandbox;

namespace {

constexpr int maxCartCount = 50;       // the cart's count picker ends there
constexpr qint64 bondedLimit = 200000; // fen: the customs limit of one bonded order

} // namespace

// Both members are references, so the goods and the serial counter must outlive the cart.
SandboxCart::SandboxCart(SandboxGoods &goods, int &serial) : m_goods(goods), m_serial(serial) {}

bool SandboxCart::serves(const QString &path)
{
    static const QSet<QString> paths{QStringLiteral("/member/cart/indexnew"), QStringLiteral("/member/cart/update"),
                                     QStringLiteral("/member/cart/cartdel"), QStringLiteral("/member/invoice/newconfirm"),
                                     QStringLiteral("/member/invoice/newadd")};
    return paths.contains(path);
}

// Any path not matched below falls through to placeOrder, so callers must check serves() first.
QJsonObject SandboxCart::answer(const QString &path, const QMap<QString, QString> &query, Member &member, qint64 now)
{
    if (path == QLatin1String("/member/cart/indexnew"))
        return cartReply(member);
    if (path == QLatin1String("/member/cart/update"))
        return updateCart(query, member);
    if (path == QLatin1String("/member/cart/cartdel")) {
        // Empty pieces are skipped: "a,,b" gives ["a", "b"], and "," gives no ids and is refused.
        const QStringList ids = query.value(QStringLiteral("skuidstr")).split(QLatin1Char(','), Qt::SkipEmptyParts);
        if (ids.isEmpty())
            return fail(QStringLiteral("请选择要删除的商品"));
        // Removes every line whose sku is listed. Ids not in the cart are ignored, and the reply
        // is still a success.
        member.cart.removeIf([&ids](const CartLine &line) { return ids.contains(line.skuid); });
        return ok(QStringLiteral("删除成功"));
    }
    if (path == QLatin1String("/member/invoice/newconfirm"))
        return confirmationReply(query, member);
    return placeOrder(query, member, now);
}

QJsonObject SandboxCart::cartReply(const Member &member)
{
    // Bonded goods first, then duty-paid ones; each group its own checkout.
    QJsonArray groups;
    for (const auto &[key, name] : {std::pair{"bonded", "保税区发货"}, std::pair{"dutypaid", "完税商品（香港及海外直邮）"}}) {
        QJsonArray list;
        // Each group takes one pass over the cart, so lines keep cart order (newest first) within
        // their group.
        for (const CartLine &line : member.cart) {
            const std::optional<SandboxGoods::Goods> goods = m_goods.goodsOfSku(line.skuid);
            // A line whose sku no longer resolves to goods is left out of the reply but stays in
            // the cart.
            if (goods && goods->group == QLatin1String(key))
                list.append(m_goods.cartLineJson(*goods, line.num));
        }
        // An empty group is omitted, so an empty cart answers with an empty array.
        if (!list.isEmpty())
            groups.append(QJsonObject{{QStringLiteral("key"), QLatin1String(key)},
                                      {QStringLiteral("name"), QString::fromUtf8(name)},
                                      {QStringLiteral("list"), list}});
    }
    return ok(groups);
}

QJsonObject SandboxCart::updateCart(const QMap<QString, QString> &query, Member &member)
{
    const QString skuid = query.value(QStringLiteral("skuid"));
    const std::optional<SandboxGoods::Goods> goods = m_goods.goodsOfSku(skuid);
    if (!goods)
        return fail(QStringLiteral("商品不存在或已下架"));
    bool isNumber = false;
    const int num = query.value(QStringLiteral("num")).toInt(&isNumber);
    // A count that is not a number, below 1, or above 50 is refused, for example "abc", "0" or
    // "51".
    if (!isNumber || num < 1 || num > maxCartCount)
        return fail(QStringLiteral("购买数量为1-%1件").arg(maxCartCount));
    if (goods->page.value(QStringLiteral("isonsale")).toString() == QLatin1String("0"))
        return fail(QStringLiteral("商品已下架"));
    if (goods->page.value(QStringLiteral("isalone")).toString() == QLatin1String("1"))
        return fail(QStringLiteral("该商品只能立即购买"));
    // Stock is checked against the new count only. It is not reserved or reduced here.
    if (num > goods->sku.value(QStringLiteral("stocknum")).toInt())
        return fail(QStringLiteral("库存不足"));
    // The count given is the line's new count: the cart's picker and the goods page both send it.
    for (CartLine &line : member.cart) {
        // For example, a line at 3 receiving num 5 becomes 5, not 8.
        if (line.skuid == skuid) {
            line.num = num;
            return ok(QStringLiteral("ok"));
        }
    }
    // New lines go to the front, which is why the cart lists newest first.
    member.cart.prepend({skuid, num});
    return ok(QStringLiteral("ok"));
}

// On every nullopt return, `refusal` holds the reply to send. On success it is left untouched.
std::optional<SandboxCart::Confirmation> SandboxCart::confirm(const QMap<QString, QString> &query, Member &member,
                                                                    QJsonObject &refusal)
{
    // 101: bind a telephone first; 102: no delivery address yet.
    if (member.tel.isEmpty()) {
        refusal = fail(101);
        return std::nullopt;
    }
    if (member.addresses.isEmpty()) {
        refusal = fail(102);
        return std::nullopt;
    }
    Confirmation confirmation;
    const QStringList ids = query.value(QStringLiteral("mobilecheck")).split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (ids.isEmpty()) {
        refusal = fail(QStringLiteral("请选择要结算的商品"));
        return std::nullopt;
    }
    // A purchase at once takes its one sku and count from the query and never reads the cart.
    // Otherwise every id must be a cart line.
    if (query.value(QStringLiteral("purchase")) == QLatin1String("1")) {
        bool isNumber = false;
        const int number = query.value(QStringLiteral("number")).toInt(&isNumber);
        // With "purchase" set, exactly one id is accepted. Several ids get the same count refusal
        // as a bad number.
        if (!isNumber || number < 1 || number > maxCartCount || ids.size() != 1) {
            refusal = fail(QStringLiteral("购买数量为1-%1件").arg(maxCartCount));
            return std::nullopt;
        }
        confirmation.lines.append({ids.first(), number});
    } else {
        for (const QString &id : ids) {
            const auto line = std::find_if(member.cart.cbegin(), member.cart.cend(),
                                           [&id](const CartLine &l) { return l.skuid == id; });
            if (line == member.cart.cend()) {
                refusal = fail(QStringLiteral("购物车已变更，请刷新后重试"));
                return std::nullopt;
            }
            // A cart checkout uses the count stored in the cart line. An id listed twice adds its
            // line twice.
            confirmation.lines.append(*line);
        }
    }
    const QString key = query.value(QStringLiteral("invoicekey"));
    // Lines are grouped by warehouse. QMap keeps its keys sorted, so packageList follows warehouse
    // order, not cart order.
    QMap<QString, QJsonArray> parcels; // by warehouse
    // This counts pieces, not lines: one line of 2 counts as 2 for the customs rule.
    qint64 pieces = 0;
    for (const CartLine &line : std::as_const(confirmation.lines)) {
        const std::optional<SandboxGoods::Goods> goods = m_goods.goodsOfSku(line.skuid);
        if (!goods) {
            refusal = fail(QStringLiteral("商品不存在或已下架"));
            return std::nullopt;
        }
        const QString name = goods->page.value(QStringLiteral("name")).toString();
        if (goods->page.value(QStringLiteral("isonsale")).toString() == QLatin1String("0")) {
            refusal = fail(QStringLiteral("%1 已下架").arg(name));
            return std::nullopt;
        }
        if (line.num > goods->sku.value(QStringLiteral("stocknum")).toInt()) {
            refusal = fail(QStringLiteral("%1 库存不足").arg(name));
            return std::nullopt;
        }
        // A cart group settles its own goods; a purchase at once names the goods page's key.
        const bool sameGroup = confirmation.group.isEmpty() || confirmation.group == goods->group;
        // When an invoice key is given, each line's group or its page's own invoice key must equal
        // it.
        if (!sameGroup || (!key.isEmpty() && key != goods->group && key != goods->page.value(QStringLiteral("invoicekey")).toString())) {
            refusal = fail(QStringLiteral("保税商品与完税商品需分开结算"));
            return std::nullopt;
        }
        confirmation.group = goods->group;
        const qint64 unit = fen(goods->sku.value(QStringLiteral("price")));
        // Only bonded goods carry tax. Duty-paid lines add 0.
        const qint64 tax = goods->group == QLatin1String("bonded") ? fen(goods->sku.value(QStringLiteral("taxprice"))) : 0;
        confirmation.price += unit * line.num;
        confirmation.tax += tax * line.num;
        // One discounted sku marks the whole checkout, and placeOrder then refuses any red packet.
        confirmation.discounted = confirmation.discounted || goods->sku.value(QStringLiteral("isdiscount")).toInt() == 1;
        pieces += line.num;
        parcels[goods->warehouse].append(QJsonObject{{QStringLiteral("skuid"), line.skuid},
                                                     {QStringLiteral("num"), QString::number(line.num)},
                                                     {QStringLiteral("price"), yuan(unit)},
                                                     {QStringLiteral("tax"), yuan(tax * line.num)},
                                                     {QStringLiteral("sku"), m_goods.cartLineJson(*goods, line.num)}});
    }
    // The customs rule: one bonded order stays within 2000 yuan unless it is a single piece.
    if (confirmation.group == QLatin1String("bonded") && confirmation.price > bondedLimit && pieces > 1) {
        // The limit uses ">" on the price before tax and freight. Exactly 200000 passes. Two
        // pieces totalling 2100 yuan are refused. One piece of 2500 yuan passes.
        refusal = fail(QStringLiteral("根据海关规定，保税商品单笔订单金额不能超过2000元，请分开下单"));
        return std::nullopt;
    }
    for (const QJsonArray &parcel : std::as_const(parcels))
        confirmation.packageList.append(parcel);
    // Freight is decided on the goods price alone, before tax and any red packet.
    confirmation.freight = confirmation.price >= freeFreightFrom ? 0 : freight;
    return confirmation;
}

QJsonObject SandboxCart::confirmationReply(const QMap<QString, QString> &query, Member &member)
{
    QJsonObject refusal;
    const std::optional<Confirmation> confirmation = confirm(query, member, refusal);
    if (!confirmation)
        return refusal;
    QJsonArray packets;
    // Every packet with status 1 is offered, whatever its minimum amount. placeOrder checks that
    // amount only when a packet is used.
    for (const QJsonObject &packet : std::as_const(member.bonuses))
        if (packet.value(QStringLiteral("status")).toInt() == 1)
            packets.append(packet);
    // confirm() refuses a member with no address, so first() has an element. If several addresses
    // are marked default, the last one wins.
    QJsonObject address = member.addresses.first();
    for (const QJsonObject &candidate : std::as_const(member.addresses))
        if (candidate.value(QStringLiteral("def")).toInt() == 1)
            address = candidate;
    // This balance is before any red packet; placeOrder subtracts the packet from its own balance.
    return ok(QJsonObject{{QStringLiteral("packageList"), confirmation->packageList},
                          {QStringLiteral("price"), yuan(confirmation->price)},
                          {QStringLiteral("freight"), yuan(confirmation->freight)},
                          {QStringLiteral("tax"), yuan(confirmation->tax)},
                          {QStringLiteral("balance"), yuan(confirmation->price + confirmation->freight + confirmation->tax)},
                          {QStringLiteral("userinfocheckswitch"),
                           confirmation->group == QLatin1String("bonded") ? QStringLiteral("1") : QStringLiteral("0")},
                          {QStringLiteral("redpacket"), packets},
                          {QStringLiteral("addressinfo"), address}});
}

QJsonObject SandboxCart::placeOrder(const QMap<QString, QString> &query, Member &member, qint64 now)
{
    QJsonObject refusal;
    // confirm() runs again here, so a cart or stock change since the confirmation page is caught.
    const std::optional<Confirmation> confirmation = confirm(query, member, refusal);
    if (!confirmation)
        return refusal;
    const QString addressId = query.value(QStringLiteral("addressid"));
    const auto address = std::find_if(member.addresses.cbegin(), member.addresses.cend(), [&addressId](const QJsonObject &a) {
        return a.value(QStringLiteral("id")).toString() == addressId;
    });
    // The address must be named by id. Unlike the confirmation page, there is no fallback to the
    // default address.
    if (addressId.isEmpty() || address == member.addresses.cend())
        return fail(QStringLiteral("请选择收货地址"));
    if (confirmation->group == QLatin1String("bonded") && address->value(QStringLiteral("idcard")).toString().isEmpty())
        return fail(QStringLiteral("根据海关规定，购买保税商品需填写收货人身份证号码"));

    Order order;
    order.created = now;
    // The shared serial is advanced before the checks below, so ids stay distinct across all
    // members.
    order.id = orderId(now, ++m_serial);
    order.status = QStringLiteral("unpaid");
    order.payDeadline = now + payMinutes * 60;
    order.address = *address;
    order.price = confirmation->price;
    order.freight = confirmation->freight;
    order.tax = confirmation->tax;
    const QString packetId = query.value(QStringLiteral("rporderid"));
    if (!packetId.isEmpty()) {
        auto packet = std::find_if(member.bonuses.begin(), member.bonuses.end(), [&packetId](const QJsonObject &p) {
            return p.value(QStringLiteral("id")).toString() == packetId;
        });
        // Only a packet the member owns with status 1 can be used.
        if (packet == member.bonuses.end() || packet->value(QStringLiteral("status")).toInt() != 1)
            return fail(QStringLiteral("红包不可用"));
        if (confirmation->discounted)
            return fail(QStringLiteral("特价商品不能使用红包"));
        // For example, a packet whose minimum amount is 199 yuan is refused on an order whose
        // goods price is 150 yuan.
        if (confirmation->price < fen(packet->value(QStringLiteral("minamount"))))
            return fail(QStringLiteral("订单金额未达到红包使用条件"));
        order.redpacket = fen(packet->value(QStringLiteral("amount")));
        order.bonusId = packetId;
        // The packet is marked 2 only after all its checks pass, and no refusal follows, so a
        // refused order never uses up a packet.
        packet->insert(QStringLiteral("status"), 2);
    }
    int parcelIndex = 0;
    for (const QJsonValue &lines : confirmation->packageList) {
        QJsonArray goodsList;
        for (const QJsonValue &line : lines.toArray()) {
            QJsonObject entry = line.toObject();
            entry.remove(QStringLiteral("tax"));
            // Line numbers restart at 1 in each parcel and are appended to the order id: the
            // second line of order X is "X2".
            entry.insert(QStringLiteral("id"), QStringLiteral("%1%2").arg(order.id).arg(goodsList.size() + 1));
            goodsList.append(entry);
        }
        // Parcels are numbered from 1 after a dash, for example "X-1" and "X-2".
        order.parcels.append(QJsonObject{{QStringLiteral("id"), QStringLiteral("%1-%2").arg(order.id).arg(++parcelIndex)},
                                         {QStringLiteral("invoiceid"), order.id},
                                         {QStringLiteral("status"), order.status},
                                         {QStringLiteral("statusname"), statusName(order.status)},
                                         {QStringLiteral("goodsList"), goodsList}});
    }
    // A purchase at once never touched the cart, so only a cart checkout removes the lines it
    // bought.
    if (query.value(QStringLiteral("purchase")) != QLatin1String("1"))
        member.cart.removeIf([&confirmation](const CartLine &line) {
            return std::any_of(confirmation->lines.cbegin(), confirmation->lines.cend(),
                               [&line](const CartLine &bought) { return bought.skuid == line.skuid; });
        });
    member.orders.prepend(order);
    // A packet larger than the total gives a balance of 0 rather than a negative one.
    const qint64 balance = std::max<qint64>(0, order.price + order.freight + order.tax - order.redpacket);
    return ok(QJsonObject{{QStringLiteral("invoiceid"), order.id},
                          {QStringLiteral("balance"), yuan(balance)},
                          {QStringLiteral("gettime"), payMinutes * 60}});
}
