// The cashier's and the red-packet list's replies: the payment data of "/pay" for each way of
// paying (the Alipay order string's shape with it), the placed order's amount and time left as
// the cashier reads them, and the three lists of "/member/bonus" with what a row reads of each
// red packet.
#include "FuzzReply.h"
#include "cart/CashierViewController.h"
#include "cart/RedPacketCell.h"
#include "cart/RedPacketViewController.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const Json::Parsed parsed = FuzzReply::parse(data, size);
    for (const QJsonValue &msg : FuzzReply::payloads(parsed)) {
        for (const QString &type : {CashierViewController::weChatType, CashierViewController::alipayType,
                                    CashierViewController::unionPayType, QStringLiteral("other")})
            (void)CashierViewController::readPayData(type, msg);
        const QJsonObject order = Json::object(msg);
        (void)CashierViewController::readAmount(order.value(QStringLiteral("balance")).toVariant());
        (void)CashierViewController::readRemainingTime(order.value(QStringLiteral("gettime")).toVariant());
        (void)CashierViewController::readRemainingTime(QVariant::fromValue(order.value(QStringLiteral("gettime"))));
        (void)CashierViewController::isPaidState(Json::string(Json::object(msg), QStringLiteral("status")));
        if (const auto lists = RedPacketViewController::readBonusLists(msg)) {
            for (const QList<BonusModel> *list : {&lists->unused, &lists->used, &lists->overdue})
                for (const BonusModel &bonus : *list) {
                    (void)bonus.amount();
                    (void)RedPacketCell::conditionText(bonus);
                }
        }
    }
    return 0;
}
