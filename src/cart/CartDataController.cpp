#include "cart/CartDataController.h"

#include "core/Config.h"
#include "core/NetWorking.h"
#include "core/ReplyEnvelope.h"
#include "platform/foundation/Json.h"

#include <QSet>

const QString CartDataController::transportFailureText = QStringLiteral("网络或数据错误！");

CartDataController::CartDataController(QObject *parent) : BaseDataController(parent) {}

void CartDataController::send(const QString &path, const QVariantMap &parameters, Completion completion,
                              std::function<void(const ReplyEnvelope &)> onSuccess)
{
    NetWorking::defaultNetWorking().requestAddress(
        NetWorking::apiAddress(path), parameters, this,
        [completion, onSuccess](const QJsonValue &reply) {
            const ReplyEnvelope envelope = ReplyEnvelope::read(reply);
            if (!envelope.ok) {
                if (completion)
                    completion({Outcome::Refused, envelope.message(), envelope.code()});
                return;
            }
            onSuccess(envelope);
            if (completion)
                completion({});
        },
        [completion] {
            if (completion)
                completion({Outcome::TransportFailure, transportFailureText, 0});
        });
}

void CartDataController::getShoppingCatrProductsCallback(Completion completion)
{
    send(QStringLiteral("/member/cart/indexnew"), {}, std::move(completion),
         [this](const ReplyEnvelope &envelope) {
             Config::currentConfig().setCartGoodsCount(applyCart(envelope.msg));
         });
}

int CartDataController::applyCart(const QJsonValue &msg)
{
    // Selection is carried by SKU id, from whichever group it was selected in.
    QSet<QString> selectedBefore;
    for (const QStringList &ids : std::as_const(m_selectGoods))
        for (const QString &id : ids)
            selectedBefore.insert(id);

    m_shoppingCartList = Json::models<CartGoodsModel>(msg);
    QList<QStringList> selection;
    qint64 count = 0;
    for (CartGoodsModel &group : m_shoppingCartList) {
        QStringList ids;
        for (CartListModel &line : group.list()) {
            count += line.quantity();
            const bool selected = m_isFirst || selectedBefore.contains(line.ID());
            line.setIsSelected(selected);
            if (selected)
                ids.append(line.ID());
        }
        selection.append(ids);
    }
    m_selectGoods = selection;
    m_isFirst = false;
    recomputeTotal();
    return int(qMin<qint64>(count, std::numeric_limits<int>::max()));
}

void CartDataController::checkAllGoodsUpdateViewModel(bool selected)
{
    m_selectGoods.clear();
    for (CartGoodsModel &group : m_shoppingCartList) {
        QStringList ids;
        for (CartListModel &line : group.list()) {
            line.setIsSelected(selected);
            if (selected)
                ids.append(line.ID());
        }
        m_selectGoods.append(ids);
    }
    recomputeTotal();
}

void CartDataController::addorDeleteSelectedProduct(int section, int row, bool selected)
{
    if (section < 0 || section >= m_shoppingCartList.size())
        return;
    QList<CartListModel> &lines = m_shoppingCartList[section].list();
    if (row < 0 || row >= lines.size())
        return;
    CartListModel &line = lines[row];
    line.setIsSelected(selected);
    while (m_selectGoods.size() <= section)
        m_selectGoods.append(QStringList());
    QStringList &ids = m_selectGoods[section];
    ids.removeAll(line.ID());
    if (selected)
        ids.append(line.ID());
    recomputeTotal();
}

void CartDataController::addorDeleteSelectedWithSection(int section, bool selected)
{
    if (section < 0 || section >= m_shoppingCartList.size())
        return;
    QStringList ids;
    for (CartListModel &line : m_shoppingCartList[section].list()) {
        line.setIsSelected(selected);
        if (selected)
            ids.append(line.ID());
    }
    while (m_selectGoods.size() <= section)
        m_selectGoods.append(QStringList());
    m_selectGoods[section] = ids;
    recomputeTotal();
}

void CartDataController::goSettleAccountsGoods(int section, Completion completion)
{
    if (section < 0 || section >= m_shoppingCartList.size())
        return;
    const CartGoodsModel &group = m_shoppingCartList.at(section);
    QStringList ids;
    for (const CartListModel &line : group.list())
        if (line.isSelected())
            ids.append(line.ID());
    m_selectedSkuids = ids.join(QLatin1Char(','));
    const QVariantMap parameters{{QStringLiteral("invoicekey"), group.key()},
                                 {QStringLiteral("mobilecheck"), m_selectedSkuids}};
    send(QStringLiteral("/member/invoice/newconfirm"), parameters, std::move(completion),
         [this](const ReplyEnvelope &envelope) {
             m_invoiceModel = ConfirmInvoiceModel::fromJson(envelope.msg);
             m_invoicePayload = envelope.msg;
         });
}

void CartDataController::deleteSelectedProductsCallback(Completion completion)
{
    QStringList ids;
    for (const QStringList &group : std::as_const(m_selectGoods))
        ids += group;
    send(QStringLiteral("/member/cart/cartdel"), {{QStringLiteral("skuidstr"), ids.join(QLatin1Char(','))}},
         std::move(completion), [](const ReplyEnvelope &) {});
}

void CartDataController::updateShoppingCartProductNum(const QString &num, const CartListModel &line,
                                                      Completion completion)
{
    const QVariantMap parameters{{QStringLiteral("skuid"), line.ID()},
                                 {QStringLiteral("num"), num},
                                 {QStringLiteral("isdiscount"), line.isdiscount()}};
    send(QStringLiteral("/member/cart/update"), parameters, std::move(completion), [](const ReplyEnvelope &) {});
}

void CartDataController::requestTipsMessageCallback(Completion completion)
{
    NetWorking::defaultNetWorking().requestAddress(
        NetWorking::apiAddress(QStringLiteral("/activity/cartmsg")), {}, this,
        [this, completion](const QJsonValue &reply) {
            const ReplyEnvelope envelope = ReplyEnvelope::read(reply);
            // Anything but a banner object leaves the banner shown as it was.
            if (!envelope.ok || !envelope.msg.isObject())
                return;
            m_tipsMessageDic = envelope.msg.toObject();
            if (completion)
                completion({});
        },
        [] {});
}

bool CartDataController::allSelected() const
{
    for (const CartGoodsModel &group : m_shoppingCartList)
        for (const CartListModel &line : group.list())
            if (!line.isSelected())
                return false;
    return true;
}

bool CartDataController::sectionSelected(int section) const
{
    if (section < 0 || section >= m_shoppingCartList.size())
        return false;
    for (const CartListModel &line : m_shoppingCartList.at(section).list())
        if (!line.isSelected())
            return false;
    return true;
}

void CartDataController::recomputeTotal()
{
    Money total;
    for (const CartGoodsModel &group : std::as_const(m_shoppingCartList))
        for (const CartListModel &line : group.list())
            if (line.isSelected())
                total += line.amount();
    m_totalPrices = total;
}
