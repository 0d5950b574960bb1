// The cart's replies: the cart itself ("/member/cart/indexnew") with the selection operations a
// member can make on it, the order confirmation's payload with its addresses and red packets and
// what the confirmation screen derives from it, and the answer to placing the order.
#include "FuzzReply.h"
#include "cart/CartDataController.h"
#include "cart/ConfirmInvoiceModel.h"
#include "cart/InvoiceViewController.h"
#include "core/InvoiceConfirmation.h"

#include <cstddef>
#include <cstdint>

namespace {
// Reads the values each line derives. The same helper serves cart lines and the SKU of every
// confirmation line, so both readers reach the same accessors.
void touch(const CartListModel &line)
{
    (void)line.amount();
    (void)line.isDiscounted();
    (void)line.attr1Info().attr_val_name();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const Json::Parsed parsed = FuzzReply::parse(data, size);
    for (const QJsonValue &msg : FuzzReply::payloads(parsed)) {
        CartDataController cart;
        cart.applyCart(msg);
        cart.applyCart(msg); // a second load carries the selection over
        const int groups = int(cart.shoppingCartList().size());
        // Sections run from one below the first to one past the last. With two groups that is -1,
        // 0, 1, 2. The flag selects even sections; since -1 % 2 is -1 in C++, section -1 is
        // deselected.
        for (int section = -1; section <= groups; ++section) {
            cart.addorDeleteSelectedWithSection(section, section % 2 == 0);
            // A section outside the list counts as having one row, so rows -1, 0 and 1 are still
            // tried against it.
            const int rows = section >= 0 && section < groups ? int(cart.shoppingCartList().at(section).list().size()) : 1;
            // Odd rows are selected. Row -1 is selected too, because -1 % 2 is -1 and not 0.
            for (int row = -1; row <= rows; ++row)
                cart.addorDeleteSelectedProduct(section, row, row % 2 != 0);
            (void)cart.sectionSelected(section);
        }
        // Select-all comes after the piecemeal toggles, so the totals are read over a selection
        // built both ways.
        cart.checkAllGoodsUpdateViewModel(true);
        (void)cart.totalPrices().format(1);
        (void)cart.allSelected();
        for (const CartGoodsModel &group : cart.shoppingCartList())
            for (const CartListModel &line : group.list())
                touch(line);

        // The same payload is read a second time, now as an order confirmation, whatever shape it
        // has.
        const ConfirmInvoiceModel invoice = ConfirmInvoiceModel::fromJson(msg);
        if (const auto packages = invoice.packageList())
            for (const auto &package : *packages)
                for (const ConfirmInvoiceDetailModel &line : package)
                    touch(line.sku());
        for (const BonusModel &bonus : invoice.redpacket()) {
            (void)bonus.amount();
            (void)bonus.minimum();
            (void)bonus.isUsable();
        }
        if (const auto address = invoice.addressinfo())
            (void)address->isDefault();
        (void)invoice.showsCustomsNote();
        (void)invoice.isPayable();
        (void)InvoiceConfirmation::isPayable(msg);
        // The amount to pay is computed with the preselected red packet, which may be none, and
        // then with each usable packet in turn.
        const std::optional<BonusModel> chosen = InvoiceViewController::preselectedRedPacket(invoice);
        (void)InvoiceViewController::amountToPay(invoice, chosen);
        for (const BonusModel &bonus : InvoiceViewController::usableRedPackets(invoice))
            (void)InvoiceViewController::amountToPay(invoice, bonus);
        (void)InvoiceViewController::offeredRedPackets(invoice);

        // The balance arrives as text. It is formatted only when it parses as money.
        if (const auto order = InvoiceViewController::PlacedOrder::fromReply(msg))
            if (const auto balance = Money::fromString(order->balance))
                (void)balance->format(2);
    }
    return 0;
}
