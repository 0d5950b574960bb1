/*
 * Answers a member's address, red-packet, favourites and history requests, all kept in the Member
 * passed in. SandboxGoods checks that goods exist and builds the list entries. The area tree is
 * read once at construction into a parent map and a name map. saveAddress uses them to check
 * areaid and build the address's chain of areas. New address ids come from the serial the
 * constructor is given.
 */
#include "SandboxMemberLists.h"

#include "SandboxGoods.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <algorithm>

using namespace Sandbox;

namespace {

// Limits only new addresses; editing one is allowed at the limit.
constexpr int maxAddresses = 20;
constexpr int historyLength = 50;

} // namespace

SandboxMemberLists::SandboxMemberLists(SandboxGoods &goods, int &serial) : m_goods(goods), m_serial(serial)
{
    // Areas are read only here, so a changed area file needs a new instance.
    loadAreas();
}

bool SandboxMemberLists::serves(const QString &path)
{
    // answer() clears a list for any path it has not matched earlier, so it relies on receiving
    // only the paths listed here.
    static const QSet<QString> paths{
        QStringLiteral("/member/address"),        QStringLiteral("/member/address/add"),
        QStringLiteral("/member/address/detail"), QStringLiteral("/member/address/del"),
        QStringLiteral("/member/bonus"),          QStringLiteral("/member/collect/add"),
        QStringLiteral("/member/collect/get"),    QStringLiteral("/member/collect/cancel"),
        QStringLiteral("/member/collect/clean"),  QStringLiteral("/member/browse/get"),
        QStringLiteral("/member/browse/cancel"),  QStringLiteral("/member/browse/clean")};
    return paths.contains(path);
}

void SandboxMemberLists::sawGoods(Member &member, const QString &goodsId)
{
    // Goods without a page are not recorded.
    if (m_goods.goodsPage(goodsId).isEmpty())
        return;
    // A goods seen again moves to the front: history [A, B, C] after seeing B is [B, A, C].
    member.history.removeAll(goodsId);
    member.history.prepend(goodsId);
    while (member.history.size() > historyLength)
        member.history.removeLast();
}

QJsonObject SandboxMemberLists::answer(const QString &path, const QMap<QString, QString> &query, Member &member)
{
    if (path == QLatin1String("/member/address")) {
        QJsonArray list;
        for (const QJsonObject &address : std::as_const(member.addresses))
            list.append(address);
        return ok(list);
    }
    if (path == QLatin1String("/member/address/add"))
        return saveAddress(query, member);
    if (path == QLatin1String("/member/address/detail")) {
        for (const QJsonObject &address : std::as_const(member.addresses))
            if (address.value(QStringLiteral("id")).toString() == query.value(QStringLiteral("id")))
                return ok(address);
        return fail(QStringLiteral("地址不存在"));
    }
    if (path == QLatin1String("/member/address/del")) {
        const int before = int(member.addresses.size());
        bool wasDefault = false;
        // Every address with the id is removed, and wasDefault notes whether any of them was the
        // default.
        member.addresses.removeIf([&](const QJsonObject &address) {
            const bool match = address.value(QStringLiteral("id")).toString() == query.value(QStringLiteral("id"));
            wasDefault = wasDefault || (match && address.value(QStringLiteral("def")).toInt() == 1);
            return match;
        });
        if (member.addresses.size() == before)
            return fail(QStringLiteral("地址不存在"));
        // When the default is removed, the first address left becomes the default.
        if (wasDefault && !member.addresses.isEmpty())
            member.addresses.first().insert(QStringLiteral("def"), 1);
        return ok(QStringLiteral("ok"));
    }
    if (path == QLatin1String("/member/bonus"))
        return bonusReply(member);

    // Paths under /member/browse/ act on the history, the rest on the favourites. Only favourites
    // have an add; the history grows through sawGoods.
    const bool history = path.startsWith(QLatin1String("/member/browse/"));
    QStringList &list = history ? member.history : member.favourites;
    if (path == QLatin1String("/member/collect/add")) {
        // The goods page's favourite button: newest first, once each.
        if (m_goods.goodsPage(query.value(QStringLiteral("id"))).isEmpty())
            return fail(QStringLiteral("商品不存在"));
        list.removeAll(query.value(QStringLiteral("id")));
        list.prepend(query.value(QStringLiteral("id")));
        return ok(QStringLiteral("收藏成功"));
    }
    if (path.endsWith(QLatin1String("/get")))
        return m_goods.goodsEntries(list);
    if (path.endsWith(QLatin1String("/cancel"))) {
        // removeAll reports how many were removed, and zero means the goods was not in the list.
        if (list.removeAll(query.value(QStringLiteral("id"))) == 0)
            return fail(history ? QStringLiteral("该浏览记录不存在") : QStringLiteral("该商品未收藏"));
        return ok(QStringLiteral("ok"));
    }
    // The only path left here is a clean.
    list.clear();
    return ok(QStringLiteral("ok"));
}

void SandboxMemberLists::loadAreas()
{
    QDirIterator it(m_goods.dataFolder() + QStringLiteral("/api/area/childs"), {QStringLiteral("id-*.json")}, QDir::Files);
    while (it.hasNext()) {
        const QString file = it.next();
        // From "id-110000.json", completeBaseName gives "id-110000" and mid(3) gives "110000", the
        // parent of every child listed in that file.
        const QString parent = QFileInfo(file).completeBaseName().mid(3);
        const QJsonArray children = m_goods.readApi(QStringLiteral("area/childs/") + QFileInfo(file).fileName())
                                        .value(QStringLiteral("msg"))
                                        .toArray();
        for (const QJsonValue &child : children) {
            const QString id = child.toObject().value(QStringLiteral("id")).toString();
            m_areaParent.insert(id, parent);
            m_areaName.insert(id, child.toObject().value(QStringLiteral("name")).toString());
        }
    }
}

QJsonObject SandboxMemberLists::saveAddress(const QMap<QString, QString> &query, Member &member)
{
    const QString id = query.value(QStringLiteral("id"));
    // When ids repeat, the last match is edited. The pointer into the list is used before anything
    // is appended to it.
    QJsonObject *edited = nullptr;
    for (QJsonObject &address : member.addresses)
        if (!id.isEmpty() && address.value(QStringLiteral("id")).toString() == id)
            edited = &address;
    // A given id must name a stored address; an empty id adds a new one.
    if (!id.isEmpty() && !edited)
        return fail(QStringLiteral("地址不存在"));
    if (!edited && member.addresses.size() >= maxAddresses)
        return fail(QStringLiteral("最多保存%1个收货地址").arg(maxAddresses));
    const QString name = query.value(QStringLiteral("name")).trimmed();
    const QString tel = query.value(QStringLiteral("tel")).trimmed();
    // The ID card number is optional. Upper-casing lets a final "x" pass the rule.
    const QString idcard = query.value(QStringLiteral("idcard")).trimmed().toUpper();
    const QString areaid = query.value(QStringLiteral("areaid"));
    const QString detail = query.value(QStringLiteral("detail")).trimmed();
    static const QRegularExpression idcardRule(QStringLiteral("^\\d{17}[\\dX]$"));
    if (name.isEmpty())
        return fail(QStringLiteral("请填写收货人姓名"));
    if (!isMobile(tel))
        return fail(QStringLiteral("手机号码格式不正确"));
    if (!idcard.isEmpty() && !idcardRule.match(idcard).hasMatch())
        return fail(QStringLiteral("身份证号码格式不正确"));
    if (!m_areaName.contains(areaid))
        return fail(QStringLiteral("请选择所在地区"));
    if (detail.isEmpty())
        return fail(QStringLiteral("请填写详细地址"));

    // The area's chain up to its province, read from the area tree.
    QJsonArray full;
    QString fullname;
    // Climbs the parents while the id names a known area, so the walk ends at an id no file lists.
    // The names are joined without separators. At nine entries the walk stops, even if the parent
    // links run in a loop.
    for (QString at = areaid; m_areaName.contains(at); at = m_areaParent.value(at)) {
        full.prepend(QJsonObject{{QStringLiteral("id"), at}, {QStringLiteral("name"), m_areaName.value(at)}});
        fullname.prepend(m_areaName.value(at));
        if (full.size() > 8)
            break;
    }
    // Default when asked for, when it is the member's first address, or when editing the only
    // address, which is already the default.
    const bool makeDefault = query.value(QStringLiteral("def")) == QLatin1String("1") || member.addresses.isEmpty()
                             || (edited && edited->value(QStringLiteral("def")).toInt() == 1 && member.addresses.size() == 1);
    // The serial is raised first: serial 3 becomes 4 and the id "604". Order ids draw on the same
    // counter, so address ids can skip numbers.
    const QString savedId = edited ? id : QString::number(600 + ++m_serial);
    QJsonObject address{{QStringLiteral("id"), savedId},       {QStringLiteral("name"), name},
                        {QStringLiteral("tel"), tel},          {QStringLiteral("idcard"), idcard},
                        {QStringLiteral("areaid"), areaid},    {QStringLiteral("detail"), detail},
                        {QStringLiteral("fullname"), fullname}, {QStringLiteral("def"), makeDefault ? 1 : 0},
                        {QStringLiteral("full"), full}};
    if (makeDefault)
        for (QJsonObject &other : member.addresses)
            other.insert(QStringLiteral("def"), 0);
    if (edited)
        *edited = address;
    else
        member.addresses.append(address);
    // The default one leads the list.
    std::stable_sort(member.addresses.begin(), member.addresses.end(), [](const QJsonObject &a, const QJsonObject &b) {
        // A stable sort keeps the others in their stored order behind the default.
        return a.value(QStringLiteral("def")).toInt() > b.value(QStringLiteral("def")).toInt();
    });
    return ok(savedId);
}

QJsonObject SandboxMemberLists::bonusReply(const Member &member) const
{
    QJsonArray lists[3];
    for (const QJsonObject &packet : member.bonuses) {
        const int status = packet.value(QStringLiteral("status")).toInt();
        // Red packets whose status is outside 1 to 3 appear in none of the lists.
        if (status >= 1 && status <= 3)
            lists[status - 1].append(packet);
    }
    return ok(QJsonObject{{QStringLiteral("unused"), lists[0]}, {QStringLiteral("used"), lists[1]}, {QStringLiteral("overdue"), lists[2]}});
}
