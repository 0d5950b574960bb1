// The order list's and the order detail's replies ("/member/invoice", "/member/invoice/detail"):
// the orders with their parcels, goods lines, addresses and amounts as the order screens read them.
#include "FuzzReply.h"
#include "core/EndTimeCountdown.h"
#include "member/OrderCell.h"
#include "member/OrderModel.h"
#include "member/OrderViewController.h"

#include <cstddef>
#include <cstdint>

namespace {
void touch(const OrderModel &order)
{
    (void)order.state();
    (void)order.goodsLineCount();
    (void)order.createdText();
    for (const QString &amount : {order.price(), order.freight(), order.redpacket(), order.balance()})
        if (const auto money = OrderModel::amount(amount))
            (void)money->format(2);
    if (const auto parcels = order.packageList())
        for (const PackageModel &parcel : *parcels)
            for (const PackageGoodsModel &line : parcel.goodsList())
                (void)line.sku().amount();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const Json::Parsed parsed = FuzzReply::parse(data, size);
    for (const QJsonValue &msg : FuzzReply::payloads(parsed)) {
        touch(OrderModel::fromJson(Json::object(msg)));
        // The list's rows, as the order list reads a page, with their payment countdowns.
        const double now = 1700000000.0;
        const auto rows = OrderViewController::rowsOf(msg, now);
        for (const OrderViewController::Row &row : rows.value_or(QList<OrderViewController::Row>())) {
            touch(row.model);
            (void)EndTimeCountdown::secondsLeft(row.payDeadline, now);
            (void)EndTimeCountdown::secondsLeft(row.payDeadline, now - 1e300);
        }
    }
    return 0;
}
