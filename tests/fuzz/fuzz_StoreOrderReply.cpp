// The store orders' reply ("/member/dutiableinvoice"): the orders of its "list" with their store,
// time and goods lines.
#include "FuzzReply.h"
#include "member/InvoicedutiableModel.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const Json::Parsed parsed = FuzzReply::parse(data, size);
    for (const QJsonValue &msg : FuzzReply::payloads(parsed))
        for (const InvoicedutiableModel &order :
             Json::models<InvoicedutiableModel>(Json::object(msg).value(QStringLiteral("list")))) {
            (void)order.createdText();
            (void)(order.partner() ? order.partner()->name() : QString());
            for (const InvoicedutiableGoodsModel &line : order.goodsList())
                (void)line.title().size();
        }
    return 0;
}
