// The address list's reply ("/member/address"), an address's detail and the area lists of the
// address form ("/area/childs"), fed through the chain that keeps the picker's lists together.
#include "FuzzReply.h"
#include "cart/AddAddressViewController.h"
#include "cart/AddressModel.h"
#include "cart/AreaModel.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const Json::Parsed parsed = FuzzReply::parse(data, size);
    for (const QJsonValue &msg : FuzzReply::payloads(parsed)) {
        for (const AddressModel &address : Json::models<AddressModel>(msg)) {
            (void)AddressModel::maskIdcard(address.idcard());
            (void)AddAddressViewController::validateIdcard(address.idcard());
            (void)address.isDefault();
            if (const auto full = address.full())
                for (const AreaModel &area : *full)
                    (void)area.ID().toInt();
        }
        const AddressModel detail = AddressModel::fromJson(Json::object(msg));
        (void)AddressModel::maskIdcard(detail.idcard());

        // The same list as every level of a chain, each level under the first entry above it.
        const QList<AreaModel> areas = Json::models<AreaModel>(msg);
        AreaLevels levels;
        QString parent = QStringLiteral("1");
        QList<AreaLevels::Column> columns;
        for (int level = 0; level < AreaLevels::levelCount; ++level) {
            const AreaLevels::Ticket ticket = levels.begin(level, parent);
            levels.accept(ticket, areas);
            columns << levels.column(level);
            parent = areas.isEmpty() ? QString() : areas.first().ID();
        }
        const int rows = int(areas.size());
        for (int row = -1; row <= rows; ++row) {
            (void)AreaLevels::region(columns, {row, 0, rows - 1});
            (void)AreaLevels::street(columns.last(), row, parent);
        }
        (void)levels.levelsHeld();
    }
    return 0;
}
