/*
 * Answers a member's order requests and moves orders between the statuses unpaid, paid, send,
 * receive, complete and cancel. answer() sends each path to one private handler, which finds
 * orders by id in member.orders and replies through ok() or fail(). The store-order path returns
 * nullopt for the data folder. Paying takes two steps: pay() marks the order and returns the data
 * folder's payment sample, and the next orderDetail() makes it paid. settle() runs before each
 * request so that expired unpaid orders are cancelled and their red packets returned; cancelling
 * on request reuses it.
 */
#include "SandboxOrders.h"

#include "SandboxGoods.h"

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QSet>
#include <QStringList>

#include <algorithm>

using namespace Sandbox;

namespace {

// Page size of the order list, also reported to the client as "paging".
constexpr int ordersPerPage = 10;

} // namespace

SandboxOrders::SandboxOrders(SandboxGoods &goods) : m_goods(goods) {}

bool SandboxOrders::serves(const QString &path)
{
    // Listing /member/dutiableinvoice here makes that path require a signed-in member, even though
    // answer() leaves its content to the data folder.
    static const QSet<QString> paths{
        QStringLiteral("/member/invoice"),         QStringLiteral("/member/invoice/detail"),
        QStringLiteral("/member/invoice/cancel"),  QStringLiteral("/member/invoice/receive"),
        QStringLiteral("/member/invoice/del"),     QStringLiteral("/member/invoice/express"),
        QStringLiteral("/member/invoice/status"),  QStringLiteral("/member/dutiableinvoice"),
        QStringLiteral("/pay")};
    return paths.contains(path);
}

std::optional<QJsonObject> SandboxOrders::answer(const QString &path, const QMap<QString, QString> &query,
                                                 Member &member, qint64 now)
{
    if (path == QLatin1String("/member/invoice"))
        return orderList(query, member, now);
    if (path == QLatin1String("/member/invoice/detail"))
        return orderDetail(query, member, now);
    // The action is the path's last segment: /member/invoice/del gives "del".
    if (path == QLatin1String("/member/invoice/cancel") || path == QLatin1String("/member/invoice/receive")
        || path == QLatin1String("/member/invoice/del"))
        return orderAction(path.section(QLatin1Char('/'), -1), query, member, now);
    if (path == QLatin1String("/member/invoice/express"))
        return express(query, member, now);
    if (path == QLatin1String("/member/invoice/status"))
        return orderCounts(member, now);
    if (path == QLatin1String("/pay"))
        return pay(query, member, now);
    // "/member/dutiableinvoice": the data folder's sample.
    return std::nullopt;
}

QJsonObject SandboxOrders::orderDetail(const QMap<QString, QString> &query, Member &member, qint64 now)
{
    Order *order = findOrder(member, query.value(QStringLiteral("id")));
    if (!order)
        return fail(QStringLiteral("订单不存在"));
    // The sandbox has no payment provider to tell it; a payment asked for is taken as made
    // when the order is next looked at one by one (the cashier does so only after a success).
    if (order->payStarted && order->status == QLatin1String("unpaid")) {
        // Every parcel is relabelled too. orderJson only forces cancel and unpaid labels onto
        // parcels, so without this they would keep the unpaid label they were made with.
        order->status = QStringLiteral("paid");
        // The QJsonValueRef writes back into order->parcels, so each object is copied, changed and
        // assigned back.
        for (QJsonValueRef parcel : order->parcels) {
            QJsonObject object = parcel.toObject();
            object.insert(QStringLiteral("status"), QStringLiteral("paid"));
            object.insert(QStringLiteral("statusname"), statusName(QStringLiteral("paid")));
            parcel = object;
        }
    }
    // The flag is cleared on every look, whatever the status. A payment started on an order that
    // was cancelled meanwhile therefore cannot turn it paid later.
    order->payStarted = false;
    return ok(orderJson(*order, now));
}

void SandboxOrders::settle(Member &member, qint64 now)
{
    for (Order &order : member.orders) {
        // Only unpaid orders whose deadline is at or before now are cancelled. A deadline equal to
        // now counts as over, and orderAction relies on that.
        if (order.status != QLatin1String("unpaid") || order.payDeadline > now)
            continue;
        order.status = QStringLiteral("cancel");
        // The order's red packet, matched by id, is set to status 1. An order with no bonusId
        // matches no packet.
        for (QJsonObject &packet : member.bonuses)
            if (!order.bonusId.isEmpty() && packet.value(QStringLiteral("id")).toString() == order.bonusId)
                packet.insert(QStringLiteral("status"), 1);
    }
}

Order *SandboxOrders::findOrder(Member &member, const QString &id)
{
    // An empty id never matches, not even an order with an empty id. The first match wins.
    for (Order &order : member.orders)
        if (!id.isEmpty() && order.id == id)
            return &order;
    return nullptr;
}

QJsonObject SandboxOrders::orderJson(const Order &order, qint64 now) const
{
    // Tracking is removed from list and detail replies; only express() serves it.
    QJsonArray parcels;
    for (const QJsonValue &parcel : order.parcels) {
        QJsonObject object = parcel.toObject();
        object.remove(QStringLiteral("express"));
        object.remove(QStringLiteral("expressinfo"));
        // Cancelled and unpaid orders force their own status onto every parcel, since parcels
        // otherwise keep the status they were given.
        if (order.status == QLatin1String("cancel") || order.status == QLatin1String("unpaid")) {
            object.insert(QStringLiteral("status"), order.status);
            object.insert(QStringLiteral("statusname"), statusName(order.status));
        }
        parcels.append(object);
    }
    // Amounts go out as yuan text. The balance is price + freight + tax − red packet, floored at
    // zero: 100.00 + 10.00 + 5.00 − 120.00 gives 0.00. paytimeleft is the number of seconds to the
    // deadline, for unpaid orders only, and never below 0.
    QJsonObject json{{QStringLiteral("id"), order.id},
                     {QStringLiteral("price"), yuan(order.price)},
                     {QStringLiteral("freight"), yuan(order.freight)},
                     {QStringLiteral("tax"), yuan(order.tax)},
                     {QStringLiteral("redpacket"), yuan(order.redpacket)},
                     {QStringLiteral("balance"), yuan(std::max<qint64>(0, order.price + order.freight + order.tax - order.redpacket))},
                     {QStringLiteral("status"), order.status},
                     {QStringLiteral("statusname"), statusName(order.status)},
                     {QStringLiteral("created"), QString::number(order.created)},
                     {QStringLiteral("address"), order.address},
                     {QStringLiteral("packageList"), parcels},
                     {QStringLiteral("paytimeleft"),
                      order.status == QLatin1String("unpaid") ? int(std::max<qint64>(0, order.payDeadline - now)) : 0}};
    // The pay block appears once a pay type is set, which pay() does before the payment is taken
    // as made. Its paytime is the creation time plus 120 seconds.
    if (!order.payType.isEmpty())
        json.insert(QStringLiteral("pay"), QJsonObject{{QStringLiteral("type"), order.payType},
                                                       {QStringLiteral("tradeno"), QStringLiteral("2026%1").arg(order.id)},
                                                       {QStringLiteral("paytime"), QString::number(order.created + 120)}});
    return json;
}

QJsonObject SandboxOrders::orderList(const QMap<QString, QString> &query, Member &member, qint64 now)
{
    // "status" may name several states separated by commas. Empty parts are skipped, and with no
    // state every order is listed.
    const QStringList states = query.value(QStringLiteral("status")).split(QLatin1Char(','), Qt::SkipEmptyParts);
    QList<const Order *> found;
    for (const Order &order : std::as_const(member.orders))
        if (states.isEmpty() || states.contains(order.status))
            found.append(&order);
    // Newest first. stable_sort keeps member.orders order among orders created in the same second.
    std::stable_sort(found.begin(), found.end(), [](const Order *a, const Order *b) { return a->created > b->created; });
    // Ceiling division with at least one page: 14 orders give 2 pages, and 0 orders give 1.
    const int pages = std::max(1, int((found.size() + ordersPerPage - 1) / ordersPerPage));
    bool isNumber = false;
    // A missing, non-numeric or below-1 page becomes 1. A page past the last gives an empty list
    // but is still echoed back.
    int page = query.value(QStringLiteral("page"), QStringLiteral("1")).toInt(&isNumber);
    if (!isNumber || page < 1)
        page = 1;
    QJsonArray list;
    // Page 2 of 14 orders starts at index 10 and lists 4 of them.
    for (qsizetype i = qsizetype(page - 1) * ordersPerPage; i < found.size() && list.size() < ordersPerPage; ++i)
        list.append(orderJson(*found.at(i), now));
    return ok(QJsonObject{{QStringLiteral("page"), QString::number(page)},
                          {QStringLiteral("pages"), QString::number(pages)},
                          {QStringLiteral("records"), QString::number(found.size())},
                          {QStringLiteral("paging"), QString::number(ordersPerPage)},
                          {QStringLiteral("list"), list}});
}

QJsonObject SandboxOrders::orderAction(const QString &action, const QMap<QString, QString> &query, Member &member,
                                        qint64 now)
{
    Order *order = findOrder(member, query.value(QStringLiteral("id")));
    if (!order)
        return fail(QStringLiteral("订单不存在"));
    if (action == QLatin1String("cancel")) {
        if (order->status != QLatin1String("unpaid"))
            return fail(QStringLiteral("订单状态已变更，无法取消"));
        // Moving the deadline to now lets settle() do the cancelling and the red-packet return, in
        // the same way as for an expired order.
        order->payDeadline = now; // settle() cancels it and gives its red packet back
        settle(member, now);
        return ok(QStringLiteral("取消成功"));
    }
    if (action == QLatin1String("receive")) {
        // Only a sent order can be marked received.
        if (order->status != QLatin1String("send"))
            return fail(QStringLiteral("订单尚未发货"));
        order->status = QStringLiteral("receive");
        return ok(QStringLiteral("确认收货成功"));
    }
    // Only finished orders can be deleted; unpaid, paid and send orders are refused.
    static const QStringList deletable{QStringLiteral("cancel"), QStringLiteral("receive"), QStringLiteral("complete")};
    if (!deletable.contains(order->status))
        return fail(QStringLiteral("该订单不能删除"));
    // Removal matches by id rather than by position.
    member.orders.removeIf([order](const Order &o) { return o.id == order->id; });
    return ok(QStringLiteral("删除成功"));
}

QJsonObject SandboxOrders::express(const QMap<QString, QString> &query, Member &member, qint64 now)
{
    // A parcel is found by its own id, such as "<order id>-2" in the seeded orders, across all the
    // member's orders.
    const QString id = query.value(QStringLiteral("id"));
    for (const Order &order : std::as_const(member.orders)) {
        for (const QJsonValue &value : order.parcels) {
            const QJsonObject parcel = value.toObject();
            if (parcel.value(QStringLiteral("id")).toString() != id)
                continue;
            Q_UNUSED(now)
            const bool shipped = parcel.contains(QStringLiteral("express"));
            return ok(QJsonObject{{QStringLiteral("id"), id},
                                  {QStringLiteral("statusname"),
                                   shipped ? parcel.value(QStringLiteral("statusname")).toString() : statusName(order.status)},
                                  {QStringLiteral("express"), shipped ? parcel.value(QStringLiteral("express")) : QJsonValue()},
                                  {QStringLiteral("goodsList"), parcel.value(QStringLiteral("goodsList"))},
                                  {QStringLiteral("expressinfo"), parcel.value(QStringLiteral("expressinfo")).toArray()}});
        }
    }
    return fail(QStringLiteral("包裹不存在"));
}

QJsonObject SandboxOrders::orderCounts(Member &member, qint64 now)
{
    Q_UNUSED(now)
    QHash<QString, int> counts;
    // Orders are counted by exact status. A status not reported below, such as cancel, is counted
    // but left out of the reply.
    for (const Order &order : std::as_const(member.orders))
        ++counts[order.status];
    // "paid" is the badge of 待收货: orders paid and orders on their way.
    return ok(QJsonObject{{QStringLiteral("unpaid"), counts.value(QStringLiteral("unpaid"))},
                          {QStringLiteral("paid"), counts.value(QStringLiteral("paid")) + counts.value(QStringLiteral("send"))},
                          {QStringLiteral("send"), counts.value(QStringLiteral("send"))},
                          {QStringLiteral("receive"), counts.value(QStringLiteral("receive"))},
                          {QStringLiteral("complete"), counts.value(QStringLiteral("complete"))}});
}

QJsonObject SandboxOrders::pay(const QMap<QString, QString> &query, Member &member, qint64 now)
{
    Q_UNUSED(now)
    const QString type = query.value(QStringLiteral("type"));
    // Only these three types are accepted. The type also names the data folder file whose content
    // is returned.
    static const QStringList types{QStringLiteral("alipay"), QStringLiteral("unionpay"), QStringLiteral("weixinapp")};
    if (!types.contains(type))
        return fail(QStringLiteral("不支持的支付方式"));
    Order *order = findOrder(member, query.value(QStringLiteral("invoiceid")));
    if (!order)
        return fail(QStringLiteral("订单不存在"));
    // A cancelled order is reported as timed out; any other status besides unpaid is reported as
    // already paid.
    if (order->status != QLatin1String("unpaid"))
        return fail(order->status == QLatin1String("cancel") ? QStringLiteral("订单已超时取消") : QStringLiteral("订单已支付"));
    // payStarted is what the next orderDetail turns into paid. payType is set now, so the order
    // shows a pay block even before that happens.
    order->payStarted = true;
    order->payType = type;
    // The payment data of the type, as the data folder holds it.
    return m_goods.readApi(QStringLiteral("pay/type-%1.json").arg(type));
}
