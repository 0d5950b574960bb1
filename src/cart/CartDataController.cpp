/*
 * Keeps the member's cart as the server last sent it, together with a per-group selection, exact
 * totals and per-line quantity changes. Every shop request goes through send(), which sorts each
 * reply into success, refusal or transport failure and applies a success's "msg" before the
 * caller's completion runs. Loads carry a ticket so that only the latest one is applied, and that
 * ticket also decides when a line's asked count is forgotten. Selection is held twice, as flags on
 * the lines and as id lists per group (m_selectGoods with m_selectGoodsKeys), and each selecting
 * method updates both together with m_totals.
 */
#include "cart/CartDataController.h"

#include "core/Config.h"
#include "core/InvoiceConfirmation.h"
#include "core/NetWorking.h"
#include "core/ReplyEnvelope.h"
#include "core/ScreenLoad.h"
#include "platform/foundation/Json.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSet>

#include <limits>
#include <utility>

const QString CartDataController::loadRefusedText = ScreenLoad::refusalFallbackText();
const QString CartDataController::countRefusedText = QStringLiteral("修改数量失败，请稍后再试");
const QString CartDataController::deleteRefusedText = QStringLiteral("删除失败，请稍后再试");
const QString CartDataController::settleRefusedText = QStringLiteral("结算失败，请稍后再试");

namespace {

// The groups of a cart: a list whose groups each hold a list of lines (a stray entry that is no
// group at all is skipped when read). Nothing at all is the empty cart, and a group with no list
// at all a group without lines, shown with the others.
bool carriesCart(const QJsonValue &msg)
{
    // Absent covers a missing or null "msg": the empty cart.
    if (Json::isAbsent(msg))
        return true;
    if (!msg.isArray())
        return false;
    for (const QJsonValue &group : msg.toArray()) {
        const QJsonValue lines = group.toObject().value(QLatin1String("list"));
        // A group whose "list" is missing or null passes; only a present non-list one rejects the
        // whole reply.
        if (group.isObject() && !lines.isArray() && !Json::isAbsent(lines))
            return false;
    }
    return true;
}

// A change that asks for nothing back is done on an "ok", whatever "msg" holds.
bool carriesAnything(const QJsonValue &)
{
    return true;
}

} // namespace

CartDataController::CartDataController(QObject *parent) : BaseDataController(parent) {}

void CartDataController::send(const QString &path, const QVariantMap &parameters, Carries carries,
                              const QString &refusedText, Completion completion,
                              std::function<void(const QJsonValue &)> onSuccess)
{
    // Copies the completion, so the failure path still has it after send returns; a transport
    // failure carries code 0.
    const auto failed = [completion] {
        if (completion)
            completion({Outcome::TransportFailure, ScreenLoad::failedRequestText(), 0});
    };
    NetWorking::defaultNetWorking().requestAddress(
        NetWorking::apiAddress(path), parameters, this,
        [completion, onSuccess, carries, refusedText, failed](const QJsonValue &reply) {
            // A "status" that is not text is no answer of the shop's, whatever its "msg" says;
            // nor is an "ok" without what was asked.
            const ReplyEnvelope envelope = ReplyEnvelope::read(reply);
            // The shape check comes first, so a malformed reply is a transport failure even when
            // it claims "ok".
            if (!envelope.wellFormed || (envelope.ok && !carries(envelope.msg))) {
                failed();
                return;
            }
            if (!envelope.ok) {
                if (completion)
                    completion({Outcome::Refused, envelope.message(refusedText), envelope.code()});
                return;
            }
            // The data is taken before the completion runs, so the caller's completion already
            // sees the new state; the default Outcome is Success.
            onSuccess(envelope.msg);
            if (completion)
                completion({});
        },
        failed);
}

const QString CartDataController::cartPath = QStringLiteral("/member/cart/indexnew");

void CartDataController::getShoppingCatrProductsCallback(Completion completion)
{
    const quint64 ticket = loadStarted();
    // Set for every load; only the completion of the latest load clears it.
    m_loadOut = true;
    // An older reply that comes after a newer load was asked for would put back a cart that no
    // longer is: only the latest load is heard.
    send(cartPath, {}, carriesCart, loadRefusedText,
         [this, ticket, completion](const Outcome &outcome) {
             // A replaced load returns here without clearing m_loadOut or completing, because the
             // newer load still owns both.
             if (ticket != m_loadTicket)
                 return;
             m_loadOut = false;
             if (completion)
                 completion(outcome);
         },
         [this, ticket](const QJsonValue &msg) {
             // Checked again here, since this runs before the completion and would otherwise apply
             // a stale cart.
             if (ticket == m_loadTicket)
                 takeCart(msg);
         });
}

quint64 CartDataController::loadStarted()
{
    return ++m_loadTicket;
}

bool CartDataController::takeCart(const QJsonValue &msg)
{
    // Checked again because the screen's own load hands over "msg" without passing through send().
    if (!carriesCart(msg))
        return false;
    Config::currentConfig().setCartGoodsCount(applyCart(msg));
    return true;
}

int CartDataController::applyCart(const QJsonValue &msg)
{
    // Selection is carried by group and SKU id: the same goods in another group is another line.
    QSet<std::pair<QString, QString>> selectedBefore;
    // The two lists are walked only up to the shorter one, pairing each group key with its ids.
    for (int i = 0; i < m_selectGoods.size() && i < m_selectGoodsKeys.size(); ++i)
        for (const QString &id : std::as_const(m_selectGoods.at(i)))
            selectedBefore.insert({m_selectGoodsKeys.at(i), id});

    // The selection flags parsed into the new lines are replaced below.
    m_shoppingCartList = Json::models<CartGoodsModel>(msg);
    QList<QStringList> selection;
    QStringList keys;
    qint64 count = 0;
    for (CartGoodsModel &group : m_shoppingCartList) {
        QStringList ids;
        for (CartListModel &line : group.list()) {
            count += line.quantity().value_or(0);
            // On the first successful load every readable line is selected. Later, a line stays
            // selected only if its group key and SKU id were both selected: id "7" selected in
            // group "A" is clear when it comes back in group "B".
            const bool selected =
                line.isReadable() && (m_isFirst || selectedBefore.contains({group.key(), line.ID()}));
            line.setIsSelected(selected);
            if (selected)
                ids.append(line.ID());
        }
        selection.append(ids);
        keys.append(group.key());
    }
    m_selectGoods = selection;
    m_selectGoodsKeys = keys;
    m_isFirst = false;
    // Totals are recounted from the new lines and their flags.
    m_totals.recount(m_shoppingCartList);

    // A count asked for shows until a load asked after its answer tells the line's count.
    for (auto it = m_countChanges.begin(); it != m_countChanges.end();) {
        // An entry goes only once it is idle and a load started after its answer is being applied:
        // answered while the ticket was 4, it survives the load with ticket 4 and is erased by
        // load 5.
        if (!it->out && it->waiting.isEmpty() && it->answeredAtLoad < m_loadTicket)
            it = m_countChanges.erase(it);
        else
            ++it;
    }
    // Quantities are summed in 64 bits and clamped to the int range for the badge.
    return int(qMin<qint64>(count, std::numeric_limits<int>::max()));
}

void CartDataController::setShoppingCartList(const QList<CartGoodsModel> &groups)
{
    m_shoppingCartList = groups;
    m_totals.recount(m_shoppingCartList);
}

QStringList &CartDataController::selectionOf(int section)
{
    // Pads with empty lists; each padded key comes from the cart's group at that index, or is
    // empty past the cart's end.
    while (m_selectGoods.size() <= section) {
        const qsizetype next = m_selectGoods.size();
        m_selectGoods.append(QStringList());
        m_selectGoodsKeys.append(next < m_shoppingCartList.size() ? m_shoppingCartList.at(next).key() : QString());
    }
    return m_selectGoods[section];
}

void CartDataController::checkAllGoodsUpdateViewModel(bool selected)
{
    // The selection is rebuilt from the lines in cart order, so both lists again match the groups
    // one for one.
    m_selectGoods.clear();
    m_selectGoodsKeys.clear();
    for (CartGoodsModel &group : m_shoppingCartList) {
        QStringList ids;
        for (CartListModel &line : group.list()) {
            line.setIsSelected(selected && line.isReadable());
            if (line.isSelected())
                ids.append(line.ID());
        }
        m_selectGoods.append(ids);
        m_selectGoodsKeys.append(group.key());
    }
    m_totals.recount(m_shoppingCartList);
}

void CartDataController::addorDeleteSelectedProduct(int section, int row, bool selected)
{
    if (section < 0 || section >= m_shoppingCartList.size())
        return;
    QList<CartListModel> &lines = m_shoppingCartList[section].list();
    if (row < 0 || row >= lines.size())
        return;
    CartListModel &line = lines[row];
    // An unreadable line can be cleared but never selected.
    if (selected && !line.isReadable())
        return;
    m_totals.change(section, line, selected);
    line.setIsSelected(selected);
    QStringList &ids = selectionOf(section);
    // Removing before appending keeps each id once and moves a reselected one to the end, in the
    // order selected.
    ids.removeAll(line.ID());
    if (selected)
        ids.append(line.ID());
}

void CartDataController::addorDeleteSelectedWithSection(int section, bool selected)
{
    if (section < 0 || section >= m_shoppingCartList.size())
        return;
    QStringList ids;
    for (CartListModel &line : m_shoppingCartList[section].list()) {
        const bool mark = selected && line.isReadable();
        m_totals.change(section, line, mark);
        line.setIsSelected(mark);
        if (mark)
            ids.append(line.ID());
    }
    // The group's list is replaced outright, in line order.
    selectionOf(section) = ids;
}

void CartDataController::goSettleAccountsGoods(int section, Completion completion)
{
    // Returns before send, so the completion is never called.
    if (section < 0 || section >= m_shoppingCartList.size())
        return;
    const CartGoodsModel &group = m_shoppingCartList.at(section);
    QStringList ids;
    for (const CartListModel &line : group.list())
        if (line.isSelected())
            ids.append(line.ID());
    // The ids come from the lines' flags in this group, not from m_selectGoods, and are kept for
    // the confirmation screen.
    m_selectedSkuids = ids.join(QLatin1Char(','));
    const QVariantMap parameters{{QStringLiteral("invoicekey"), group.key()},
                                 {QStringLiteral("mobilecheck"), m_selectedSkuids}};
    // An "ok" without an order that can be paid is no confirmation.
    send(QStringLiteral("/member/invoice/newconfirm"), parameters, InvoiceConfirmation::isPayable, settleRefusedText,
         std::move(completion), [this](const QJsonValue &msg) {
             m_invoiceModel = ConfirmInvoiceModel::fromJson(msg);
             m_invoicePayload = msg;
         });
}

int CartDataController::sectionOfGroup(const QString &key, int section) const
{
    // The hint is tried first; otherwise a linear search finds the first group carrying the key.
    if (section >= 0 && section < m_shoppingCartList.size() && m_shoppingCartList.at(section).key() == key)
        return section;
    for (int i = 0; i < m_shoppingCartList.size(); ++i)
        if (m_shoppingCartList.at(i).key() == key)
            return i;
    return -1;
}

bool CartDataController::deleteSelectedProductsCallback(Completion completion)
{
    QStringList ids;
    for (const QStringList &group : std::as_const(m_selectGoods))
        ids += group;
    // An empty "skuidstr" asks the server to delete nothing in particular: never sent.
    if (ids.isEmpty())
        return false;
    // Every group's selected ids go into one comma-joined list; nothing is kept from the reply.
    send(QStringLiteral("/member/cart/cartdel"), {{QStringLiteral("skuidstr"), ids.join(QLatin1Char(','))}},
         carriesAnything, deleteRefusedText, std::move(completion), [](const QJsonValue &) {});
    return true;
}

void CartDataController::updateShoppingCartProductNum(const QString &num, const CartListModel &line,
                                                      Completion completion)
{
    CountChanges &changes = m_countChanges[line.ID()];
    // Recorded before any queuing, so askedQuantity shows the newest count even while earlier ones
    // are still out.
    changes.asked = num;
    // Counts are absolute: sent out of order, an earlier one arriving last would win.
    if (changes.out) {
        changes.waiting.append({num, line, std::move(completion)});
        return;
    }
    sendCount(num, line, std::move(completion));
}

void CartDataController::sendCount(const QString &num, const CartListModel &line, Completion completion)
{
    const QString sku = line.ID();
    // The entry is marked out before the request leaves; the pruning in applyCart never erases an
    // entry that is out.
    m_countChanges[sku].out = true;
    const QVariantMap parameters{{QStringLiteral("skuid"), sku},
                                 {QStringLiteral("num"), num},
                                 {QStringLiteral("isdiscount"), line.isdiscount()}};
    send(QStringLiteral("/member/cart/update"), parameters, carriesAnything, countRefusedText,
         [this, sku, completion](const Outcome &outcome) {
             const auto it = m_countChanges.find(sku);
             if (it != m_countChanges.end()) {
                 it->out = false;
                 // Records which load was latest at answer time, for the pruning in applyCart.
                 it->answeredAtLoad = m_loadTicket;
                 if (!outcome.ok()) {
                     // The member is told; the row shows the cart's count again.
                     m_countChanges.erase(it);
                 } else if (!it->waiting.isEmpty()) {
                     PendingCount next = it->waiting.takeFirst();
                     // The next queued count is sent before this change's completion runs, so the
                     // line still reads as changing there.
                     sendCount(next.num, next.line, std::move(next.completion));
                 }
             }
             if (completion)
                 completion(outcome);
         },
         [](const QJsonValue &) {});
}

bool CartDataController::isChangingCount(const QString &skuId) const
{
    const auto it = m_countChanges.constFind(skuId);
    // An entry kept only so its asked count shows until a later load does not count as changing.
    return it != m_countChanges.constEnd() && (it->out || !it->waiting.isEmpty());
}

bool CartDataController::isChangingCounts() const
{
    for (const CountChanges &changes : m_countChanges)
        if (changes.out || !changes.waiting.isEmpty())
            return true;
    return false;
}

std::optional<QString> CartDataController::askedQuantity(const QString &skuId) const
{
    const auto it = m_countChanges.constFind(skuId);
    if (it == m_countChanges.constEnd())
        return std::nullopt;
    // Stays set after a successful answer until a later load prunes the entry.
    return it->asked;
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

bool CartDataController::hasSelection() const
{
    for (const QStringList &ids : m_selectGoods)
        if (!ids.isEmpty())
            return true;
    return false;
}

bool CartDataController::allSelected() const
{
    return m_totals.allSelected();
}

bool CartDataController::sectionSelected(int section) const
{
    return m_totals.groupSelected(section);
}
