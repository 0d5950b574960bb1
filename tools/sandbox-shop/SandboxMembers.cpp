#include "SandboxMembers.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace {

constexpr int maxCartCount = 50;       // the cart's count picker ends there
constexpr int maxAddresses = 20;
constexpr int payMinutes = 30;         // an unpaid order is cancelled after this
constexpr int ordersPerPage = 10;
constexpr int historyLength = 50;
constexpr qint64 freeFreightFrom = 9900; // fen: orders from 99 yuan travel free
constexpr qint64 freight = 1000;
constexpr qint64 bondedLimit = 200000;   // fen: the customs limit of one bonded order

QJsonObject ok(const QJsonValue &msg)
{
    return {{QStringLiteral("status"), QStringLiteral("ok")}, {QStringLiteral("msg"), msg}};
}

QJsonObject fail(const QJsonValue &msg)
{
    return {{QStringLiteral("status"), QStringLiteral("fail")}, {QStringLiteral("msg"), msg}};
}

QJsonObject signedOut()
{
    return fail(QStringLiteral("请先登录"));
}

// "87.2" -> 8720; text that is no amount is 0.
qint64 fen(const QString &text)
{
    static const QRegularExpression amount(QStringLiteral("^\\s*(\\d{1,9})(?:\\.(\\d{1,2}))?"));
    const QRegularExpressionMatch match = amount.match(text);
    if (!match.hasMatch())
        return 0;
    return match.captured(1).toLongLong() * 100 + match.captured(2).leftJustified(2, QLatin1Char('0')).toLongLong();
}

qint64 fen(const QJsonValue &value)
{
    return value.isDouble() ? qRound64(value.toDouble() * 100) : fen(value.toString());
}

// 8720 -> "87.2", 8900 -> "89": the shop writes amounts without trailing zeros.
QString yuan(qint64 amount)
{
    QString text = QString::number(amount / 100);
    const qint64 cents = amount % 100;
    if (cents != 0)
        text += QLatin1Char('.') + QString::number(cents).rightJustified(2, QLatin1Char('0'));
    if (text.endsWith(QLatin1Char('0')) && text.contains(QLatin1Char('.')))
        text.chop(1);
    return text;
}

QString text(const QJsonValue &value)
{
    return value.isDouble() ? QString::number(value.toDouble(), 'g', 15) : value.toString();
}

bool isMobile(const QString &tel)
{
    static const QRegularExpression rule(QStringLiteral("^1[3-9]\\d{9}$"));
    return rule.match(tel).hasMatch();
}

QString statusName(const QString &status)
{
    static const QHash<QString, QString> names{
        {QStringLiteral("unpaid"), QStringLiteral("待付款")},  {QStringLiteral("paid"), QStringLiteral("待发货")},
        {QStringLiteral("send"), QStringLiteral("已发货")},    {QStringLiteral("receive"), QStringLiteral("已收货")},
        {QStringLiteral("complete"), QStringLiteral("已完成")}, {QStringLiteral("cancel"), QStringLiteral("已取消")}};
    return names.value(status);
}

// A code, a password and a telephone as the registration, binding and reset forms send them.
std::optional<QString> refuseForm(const QMap<QString, QString> &query)
{
    if (!isMobile(query.value(QStringLiteral("tel"))))
        return QStringLiteral("手机号格式不正确");
    if (query.value(QStringLiteral("verify")) != QLatin1String(SandboxMembers::verificationCode))
        return QStringLiteral("验证码错误");
    const int length = int(query.value(QStringLiteral("password")).size());
    if (length < 6 || length > 14)
        return QStringLiteral("密码长度为6-14位");
    return std::nullopt;
}

QJsonObject signInReply(const QString &token, const QString &nickname)
{
    return ok(QJsonObject{{QStringLiteral("token"), token},
                          {QStringLiteral("nickname"), nickname},
                          {QStringLiteral("expire"), 86400}});
}

} // namespace

SandboxMembers::SandboxMembers(const QString &dataFolder) : m_data(dataFolder)
{
    loadAreas();
    for (const QString &file : {QStringLiteral("goods/category")}) {
        QStringList files{QStringLiteral("%1.json").arg(file)};
        QDirIterator pages(m_data + QStringLiteral("/api/") + file, {QStringLiteral("page-*.json")}, QDir::Files);
        while (pages.hasNext())
            files << file + QLatin1Char('/') + QFileInfo(pages.next()).fileName();
        for (const QString &name : files) {
            const QJsonArray list = readApi(name).value(QStringLiteral("msg")).toObject().value(QStringLiteral("list")).toArray();
            for (const QJsonValue &goods : list)
                m_catalogueNames << goods.toObject().value(QStringLiteral("name")).toString();
        }
    }
    seedSampleMember(QDateTime::currentSecsSinceEpoch());
}

QString SandboxMembers::tokenOf(const QByteArray &cookieHeader, const QMap<QString, QString> &query)
{
    for (const QByteArray &pair : cookieHeader.split(';')) {
        const int equals = pair.indexOf('=');
        if (equals > 0 && pair.left(equals).trimmed() == "token")
            return QString::fromUtf8(QByteArray::fromPercentEncoding(pair.mid(equals + 1).trimmed()));
    }
    return query.value(QStringLiteral("token"));
}

QJsonObject SandboxMembers::readApi(const QString &relative) const
{
    return readData(QStringLiteral("api/") + relative);
}

QJsonObject SandboxMembers::readData(const QString &relative) const
{
    QFile file(m_data + QLatin1Char('/') + relative);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

void SandboxMembers::loadAreas()
{
    QDirIterator it(m_data + QStringLiteral("/api/area/childs"), {QStringLiteral("id-*.json")}, QDir::Files);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString parent = QFileInfo(file).completeBaseName().mid(3);
        const QJsonArray children = readApi(QStringLiteral("area/childs/") + QFileInfo(file).fileName())
                                        .value(QStringLiteral("msg"))
                                        .toArray();
        for (const QJsonValue &child : children) {
            const QString id = child.toObject().value(QStringLiteral("id")).toString();
            m_areaParent.insert(id, parent);
            m_areaName.insert(id, child.toObject().value(QStringLiteral("name")).toString());
        }
    }
}

// ---------------------------------------------------------------- members

SandboxMembers::Member &SandboxMembers::newMember(const QString &tel, const QString &password, const QString &token)
{
    Member member;
    member.id = QString::number(10086 + m_members.size());
    member.tel = tel;
    member.password = password;
    member.token = token;
    const QString nickname = tel.isEmpty() ? QStringLiteral("悦选会员%1").arg(member.id)
                                           : QStringLiteral("悦选会员%1").arg(tel.right(4));
    member.profile = {{QStringLiteral("nickname"), nickname}, {QStringLiteral("head"), QString()},
                      {QStringLiteral("sex"), QString()},     {QStringLiteral("babysex"), QString()},
                      {QStringLiteral("babybirthday"), QString()}};
    // Every new member gets a welcome packet.
    member.bonuses << QJsonObject{{QStringLiteral("id"), QStringLiteral("9%1").arg(member.id)},
                                  {QStringLiteral("status"), 1},
                                  {QStringLiteral("amount"), QStringLiteral("20")},
                                  {QStringLiteral("minamount"), QStringLiteral("199")},
                                  {QStringLiteral("catename"), QStringLiteral("新人专享")},
                                  {QStringLiteral("starttime"), QStringLiteral("2026-01-01")},
                                  {QStringLiteral("endtime"), QStringLiteral("2026-12-31")}};
    m_members.append(member);
    return m_members.last();
}

SandboxMembers::Member *SandboxMembers::memberByToken(const QString &token)
{
    if (token.isEmpty())
        return nullptr;
    for (Member &member : m_members)
        if (member.token == token)
            return &member;
    return nullptr;
}

SandboxMembers::Member *SandboxMembers::memberByTel(const QString &tel)
{
    if (tel.isEmpty())
        return nullptr;
    for (Member &member : m_members)
        if (member.tel == tel)
            return &member;
    return nullptr;
}

void SandboxMembers::seedSampleMember(qint64 now)
{
    Member &member = newMember(QLatin1String(sampleTelephone), QLatin1String(samplePassword), QLatin1String(sampleToken));
    const QJsonObject sampleUser = readData(QStringLiteral("seed/user.json")).value(QStringLiteral("msg")).toObject();
    if (sampleUser.contains(QStringLiteral("userprofile")))
        member.profile = sampleUser.value(QStringLiteral("userprofile")).toObject();
    for (const QJsonValue &address : readData(QStringLiteral("seed/address.json")).value(QStringLiteral("msg")).toArray())
        member.addresses << address.toObject();
    const QJsonObject bonus = readData(QStringLiteral("seed/bonus.json")).value(QStringLiteral("msg")).toObject();
    member.bonuses.clear();
    for (const QString &list : {QStringLiteral("unused"), QStringLiteral("used"), QStringLiteral("overdue")})
        for (const QJsonValue &packet : bonus.value(list).toArray())
            member.bonuses << packet.toObject();
    member.favourites = {QStringLiteral("1002"), QStringLiteral("1012"), QStringLiteral("1022"), QStringLiteral("1010")};
    member.history = {QStringLiteral("1001"), QStringLiteral("1007"), QStringLiteral("1036")};
    // Two bonded lines and two duty-paid ones (one of them discounted).
    member.cart = {{QStringLiteral("100201"), 1}, {QStringLiteral("103001"), 2}, {QStringLiteral("102901"), 1},
                   {QStringLiteral("100101"), 1}};

    // Sample orders in every state; the shipped one travels in two parcels.
    struct Sample
    {
        const char *status;
        qint64 age; // seconds before now
        QList<QList<CartLine>> parcels;
    };
    const QList<Sample> samples{
        {"unpaid", 5 * 60, {{{QStringLiteral("101201"), 2}, {QStringLiteral("101501"), 1}}}},
        {"paid", 3 * 3600, {{{QStringLiteral("104501"), 3}}}},
        {"send", 2 * 86400, {{{QStringLiteral("100601"), 2}}, {{QStringLiteral("103401"), 1}, {QStringLiteral("104301"), 2}}}},
        {"receive", 6 * 86400, {{{QStringLiteral("101501"), 1}}}},
        {"cancel", 8 * 86400, {{{QStringLiteral("105001"), 1}}}},
    };
    QList<Sample> all = samples;
    // Enough finished orders for a second page of "全部订单".
    for (int i = 0; i < 9; ++i)
        all.append({"complete", qint64(10 + i * 7) * 86400, {{{QStringLiteral("10%1").arg(51 + i) + QStringLiteral("01"), 1 + i % 2}}}});
    static const QStringList companies{QStringLiteral("顺丰速运"), QStringLiteral("中通快递")};
    static const QStringList travel{QStringLiteral("【郑州保税仓】已出库，包裹已交付快递"),
                                    QStringLiteral("【郑州转运中心】已发出，下一站【上海转运中心】"),
                                    QStringLiteral("【上海转运中心】已到达"),
                                    QStringLiteral("【上海市浦东新区】派件员正在派件，电话13912345678")};
    for (const Sample &sample : std::as_const(all)) {
        Order order;
        order.status = QString::fromLatin1(sample.status);
        order.created = now - sample.age;
        order.id = nextOrderId(order.created);
        order.payDeadline = order.created + payMinutes * 60;
        order.address = member.addresses.value(0);
        int parcelIndex = 0;
        for (const QList<CartLine> &lines : sample.parcels) {
            ++parcelIndex;
            QJsonArray goodsList;
            for (const CartLine &line : lines) {
                const std::optional<Goods> goods = goodsOfSku(line.skuid);
                if (!goods)
                    continue;
                const qint64 unit = fen(goods->sku.value(QStringLiteral("price")));
                order.price += unit * line.num;
                if (goods->group == QLatin1String("bonded"))
                    order.tax += fen(goods->sku.value(QStringLiteral("taxprice"))) * line.num;
                goodsList.append(QJsonObject{{QStringLiteral("id"), QStringLiteral("%1%2").arg(order.id).arg(goodsList.size() + 1)},
                                             {QStringLiteral("skuid"), line.skuid},
                                             {QStringLiteral("num"), QString::number(line.num)},
                                             {QStringLiteral("price"), yuan(unit)},
                                             {QStringLiteral("sku"), cartLineJson(*goods, line.num)}});
            }
            const bool shipped = order.status != QLatin1String("unpaid") && order.status != QLatin1String("paid")
                                 && order.status != QLatin1String("cancel");
            QJsonObject parcel{{QStringLiteral("id"), QStringLiteral("%1-%2").arg(order.id).arg(parcelIndex)},
                               {QStringLiteral("invoiceid"), order.id},
                               {QStringLiteral("status"), shipped ? QStringLiteral("send") : order.status},
                               {QStringLiteral("statusname"), shipped ? QStringLiteral("已发货") : statusName(order.status)},
                               {QStringLiteral("goodsList"), goodsList}};
            if (shipped) {
                parcel.insert(QStringLiteral("express"),
                              QJsonObject{{QStringLiteral("comname"), companies.at((parcelIndex - 1) % 2)},
                                          {QStringLiteral("trackingno"),
                                           QStringLiteral("%1%2%3").arg(parcelIndex == 1 ? "SF" : "ZT", order.id.right(6)).arg(parcelIndex)}});
                QJsonArray events;
                const int steps = order.status == QLatin1String("send") ? 4 - parcelIndex : 4;
                for (int step = steps - 1; step >= 0; --step) {
                    const QDateTime at = QDateTime::fromSecsSinceEpoch(order.created + 3 * 3600 + step * 9 * 3600);
                    events.append(QJsonObject{{QStringLiteral("sot_add_time"), at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))},
                                              {QStringLiteral("sot_description"), travel.at(step)}});
                }
                parcel.insert(QStringLiteral("expressinfo"), events);
            }
            order.parcels.append(parcel);
        }
        order.freight = order.price >= freeFreightFrom ? 0 : freight;
        if (order.status != QLatin1String("unpaid") && order.status != QLatin1String("cancel"))
            order.payType = QStringLiteral("alipay");
        member.orders.prepend(order);
    }
}

QString SandboxMembers::nextOrderId(qint64 now)
{
    return QDateTime::fromSecsSinceEpoch(now).toString(QStringLiteral("yyyyMMdd"))
           + QString::number(++m_serial).rightJustified(6, QLatin1Char('0'));
}

// ---------------------------------------------------------------- sample goods

QJsonObject SandboxMembers::goodsPage(const QString &goodsId)
{
    static const QRegularExpression digits(QStringLiteral("^\\d{1,9}$"));
    if (!digits.match(goodsId).hasMatch())
        return {};
    auto cached = m_goodsPages.constFind(goodsId);
    if (cached != m_goodsPages.constEnd())
        return *cached;
    const QJsonObject reply = readApi(QStringLiteral("goods/detail/id-%1.json").arg(goodsId));
    const QJsonObject page = reply.value(QStringLiteral("status")) == QLatin1String("ok")
                                 ? reply.value(QStringLiteral("msg")).toObject()
                                 : QJsonObject();
    m_goodsPages.insert(goodsId, page);
    return page;
}

// SKU ids are the goods id and the SKU's place in two digits ("106702": goods 1067).
std::optional<SandboxMembers::Goods> SandboxMembers::goodsOfSku(const QString &skuid)
{
    if (skuid.size() < 3)
        return std::nullopt;
    const QJsonObject page = goodsPage(skuid.left(skuid.size() - 2));
    for (const QJsonValue &sku : page.value(QStringLiteral("skulist")).toArray()) {
        if (sku.toObject().value(QStringLiteral("id")).toString() != skuid)
            continue;
        // Goods sent by direct mail from abroad are duty-paid; the rest leave a bonded warehouse.
        Goods goods{page, sku.toObject(), QStringLiteral("dutypaid"), QString()};
        const QJsonArray warehouses = page.value(QStringLiteral("repertory")).toArray();
        for (const QJsonValue &warehouse : warehouses)
            if (warehouse.toObject().value(QStringLiteral("name")).toString().contains(QStringLiteral("直邮")))
                goods.warehouse = warehouse.toObject().value(QStringLiteral("id")).toString();
        if (goods.warehouse.isEmpty() && !warehouses.isEmpty()) {
            goods.group = QStringLiteral("bonded");
            goods.warehouse = warehouses.at(0).toObject().value(QStringLiteral("id")).toString();
        }
        return goods;
    }
    return std::nullopt;
}

QJsonObject SandboxMembers::cartLineJson(const Goods &goods, int num) const
{
    const QString goodsId = goods.page.value(QStringLiteral("id")).toString();
    const auto attribute = [&goods](const QString &key) {
        const QString valueId = goods.sku.value(key).toString();
        for (const QJsonValue &attr : goods.page.value(QStringLiteral("attrlist")).toArray())
            if (!valueId.isEmpty() && attr.toObject().value(QStringLiteral("attr_val_id")).toString() == valueId)
                return attr.toObject();
        return QJsonObject();
    };
    const QJsonObject defaultSku = goods.page.value(QStringLiteral("defaultsku")).toObject();
    return {{QStringLiteral("id"), goods.sku.value(QStringLiteral("id"))},
            {QStringLiteral("product_id"), goodsId},
            {QStringLiteral("price"), text(goods.sku.value(QStringLiteral("price")))},
            {QStringLiteral("isdiscount"), QString::number(goods.sku.value(QStringLiteral("isdiscount")).toInt())},
            {QStringLiteral("taxprice"), text(goods.sku.value(QStringLiteral("taxprice")))},
            {QStringLiteral("num"), QString::number(num)},
            {QStringLiteral("stocknum"), goods.sku.value(QStringLiteral("stocknum"))},
            {QStringLiteral("productInfo"),
             QJsonObject{{QStringLiteral("id"), goodsId},
                         {QStringLiteral("defautsku_id"), goods.page.value(QStringLiteral("defautsku_id"))},
                         {QStringLiteral("pic"), QStringLiteral("goods/2026/g%1.jpg").arg(goodsId.toInt() - 1000)},
                         {QStringLiteral("price"), text(defaultSku.value(QStringLiteral("price")))},
                         {QStringLiteral("name"), goods.page.value(QStringLiteral("name"))}}},
            {QStringLiteral("attr1Info"), attribute(QStringLiteral("attr_id1"))},
            {QStringLiteral("attr2Info"), attribute(QStringLiteral("attr_id2"))}};
}

QJsonObject SandboxMembers::collectEntry(const QString &goodsId)
{
    const QJsonObject page = goodsPage(goodsId);
    if (page.isEmpty())
        return {};
    return {{QStringLiteral("id"), goodsId},
            {QStringLiteral("pic"), QStringLiteral("goods/2026/g%1.jpg").arg(goodsId.toInt() - 1000)},
            {QStringLiteral("price"), text(page.value(QStringLiteral("defaultsku")).toObject().value(QStringLiteral("price")))},
            {QStringLiteral("name"), page.value(QStringLiteral("name"))},
            {QStringLiteral("isonsale"), page.value(QStringLiteral("isonsale"))}};
}

QJsonObject SandboxMembers::goodsEntries(const QStringList &ids)
{
    QJsonArray list;
    for (const QString &id : ids) {
        const QJsonObject entry = collectEntry(id);
        if (!entry.isEmpty())
            list.append(entry);
    }
    return ok(list);
}

// ---------------------------------------------------------------- requests

std::optional<QJsonObject> SandboxMembers::answer(const QString &path, const QMap<QString, QString> &query,
                                                  const QString &token, qint64 now)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    Member *member = memberByToken(token);
    if (member)
        settle(*member, now);
    bool handled = true;
    QJsonObject reply = dispatch(path, query, member, now, handled);
    if (!handled)
        return std::nullopt;
    return reply;
}

QJsonObject SandboxMembers::dispatch(const QString &path, const QMap<QString, QString> &query, Member *member,
                                     qint64 now, bool &handled)
{
    const auto value = [&query](const char *key) { return query.value(QLatin1String(key)); };

    // Open to everyone.
    if (path == QLatin1String("/verify"))
        return verify(query, member);
    if (path == QLatin1String("/user/reg"))
        return registerMember(query);
    if (path == QLatin1String("/user/login"))
        return signIn(query);
    if (path == QLatin1String("/user/reset"))
        return resetPassword(query, nullptr);
    if (path.startsWith(QLatin1String("/third/")) && path.endsWith(QLatin1String("/callback"))) {
        const QString provider = path.mid(7, path.size() - 7 - 9);
        if (provider == QLatin1String("weixin") || provider == QLatin1String("weibo") || provider == QLatin1String("qq"))
            return thirdParty(provider, query);
    }
    if (path == QLatin1String("/user/logout") || path == QLatin1String("/devicetoken/add"))
        return ok(QStringLiteral("ok"));
    if (path == QLatin1String("/goods/search/fuzzy")) {
        const QString keyword = value("keyword").trimmed();
        QJsonArray list;
        QSet<QString> seen;
        for (const QString &name : std::as_const(m_catalogueNames)) {
            // The suggestion is the name without its "<place>进口 " prefix.
            const QString word = name.section(QLatin1Char(' '), 1);
            if (keyword.isEmpty() || !name.contains(keyword, Qt::CaseInsensitive) || seen.contains(word))
                continue;
            seen.insert(word);
            list.append(word);
            if (list.size() == 10)
                break;
        }
        return ok(QJsonObject{{QStringLiteral("list"), list}});
    }
    if (path == QLatin1String("/goods/detail")) {
        // A goods page seen by a signed-in member goes first in the history; the page itself is
        // the data folder's.
        if (member && !goodsPage(value("id")).isEmpty()) {
            member->history.removeAll(value("id"));
            member->history.prepend(value("id"));
            while (member->history.size() > historyLength)
                member->history.removeLast();
        }
        handled = false;
        return {};
    }

    static const QSet<QString> membersOnly{
        QStringLiteral("/member/user"),           QStringLiteral("/member/user/profile"),
        QStringLiteral("/member/bind/tel"),       QStringLiteral("/member/collect/add"),
        QStringLiteral("/member/password"),       QStringLiteral("/member/profile"),
        QStringLiteral("/member/cart/indexnew"),  QStringLiteral("/member/cart/update"),
        QStringLiteral("/member/cart/cartdel"),   QStringLiteral("/member/invoice/newconfirm"),
        QStringLiteral("/member/invoice/newadd"), QStringLiteral("/member/invoice"),
        QStringLiteral("/member/invoice/detail"), QStringLiteral("/member/invoice/cancel"),
        QStringLiteral("/member/invoice/receive"), QStringLiteral("/member/invoice/del"),
        QStringLiteral("/member/invoice/express"), QStringLiteral("/member/invoice/status"),
        QStringLiteral("/member/dutiableinvoice"), QStringLiteral("/member/address"),
        QStringLiteral("/member/address/add"),    QStringLiteral("/member/address/detail"),
        QStringLiteral("/member/address/del"),    QStringLiteral("/member/bonus"),
        QStringLiteral("/member/collect/get"),    QStringLiteral("/member/collect/cancel"),
        QStringLiteral("/member/collect/clean"),  QStringLiteral("/member/browse/get"),
        QStringLiteral("/member/browse/cancel"),  QStringLiteral("/member/browse/clean"),
        QStringLiteral("/pay")};
    if (!membersOnly.contains(path)) {
        handled = false;
        return {};
    }
    if (!member)
        return signedOut();
    Member &m = *member;

    if (path == QLatin1String("/member/user"))
        return memberReply(m);
    if (path == QLatin1String("/member/user/profile"))
        return profileReply(m);
    if (path == QLatin1String("/member/bind/tel"))
        return bindTelephone(query, m);
    if (path == QLatin1String("/member/password"))
        return resetPassword(query, &m);
    if (path == QLatin1String("/member/profile"))
        return changeProfile(query, m);

    if (path == QLatin1String("/member/cart/indexnew"))
        return cartReply(m);
    if (path == QLatin1String("/member/cart/update"))
        return updateCart(query, m);
    if (path == QLatin1String("/member/cart/cartdel")) {
        const QStringList ids = value("skuidstr").split(QLatin1Char(','), Qt::SkipEmptyParts);
        if (ids.isEmpty())
            return fail(QStringLiteral("请选择要删除的商品"));
        m.cart.removeIf([&ids](const CartLine &line) { return ids.contains(line.skuid); });
        return ok(QStringLiteral("删除成功"));
    }
    if (path == QLatin1String("/member/invoice/newconfirm"))
        return confirmationReply(query, m);
    if (path == QLatin1String("/member/invoice/newadd"))
        return placeOrder(query, m, now);
    if (path == QLatin1String("/member/invoice"))
        return orderList(query, m, now);
    if (path == QLatin1String("/member/invoice/detail")) {
        Order *order = findOrder(m, value("id"));
        if (!order)
            return fail(QStringLiteral("订单不存在"));
        // The sandbox has no payment provider to tell it; a payment asked for is taken as made
        // when the order is next looked at one by one (the cashier does so only after a success).
        if (order->payStarted && order->status == QLatin1String("unpaid")) {
            order->status = QStringLiteral("paid");
            for (QJsonValueRef parcel : order->parcels) {
                QJsonObject object = parcel.toObject();
                object.insert(QStringLiteral("status"), QStringLiteral("paid"));
                object.insert(QStringLiteral("statusname"), statusName(QStringLiteral("paid")));
                parcel = object;
            }
        }
        order->payStarted = false;
        return ok(orderJson(*order, now));
    }
    if (path == QLatin1String("/member/invoice/cancel") || path == QLatin1String("/member/invoice/receive")
        || path == QLatin1String("/member/invoice/del"))
        return orderAction(path.section(QLatin1Char('/'), -1), query, m, now);
    if (path == QLatin1String("/member/invoice/express"))
        return express(query, m, now);
    if (path == QLatin1String("/member/invoice/status"))
        return orderCounts(m, now);
    if (path == QLatin1String("/member/dutiableinvoice")) {
        // The store orders are the data folder's sample, for any member.
        handled = false;
        return {};
    }
    if (path == QLatin1String("/pay"))
        return pay(query, m, now);

    if (path == QLatin1String("/member/address")) {
        QJsonArray list;
        for (const QJsonObject &address : std::as_const(m.addresses))
            list.append(address);
        return ok(list);
    }
    if (path == QLatin1String("/member/address/add"))
        return saveAddress(query, m);
    if (path == QLatin1String("/member/address/detail")) {
        for (const QJsonObject &address : std::as_const(m.addresses))
            if (address.value(QStringLiteral("id")).toString() == value("id"))
                return ok(address);
        return fail(QStringLiteral("地址不存在"));
    }
    if (path == QLatin1String("/member/address/del")) {
        const int before = int(m.addresses.size());
        bool wasDefault = false;
        m.addresses.removeIf([&](const QJsonObject &address) {
            const bool match = address.value(QStringLiteral("id")).toString() == value("id");
            wasDefault = wasDefault || (match && address.value(QStringLiteral("def")).toInt() == 1);
            return match;
        });
        if (m.addresses.size() == before)
            return fail(QStringLiteral("地址不存在"));
        if (wasDefault && !m.addresses.isEmpty())
            m.addresses.first().insert(QStringLiteral("def"), 1);
        return ok(QStringLiteral("ok"));
    }
    if (path == QLatin1String("/member/bonus"))
        return bonusReply(m);

    const bool history = path.startsWith(QLatin1String("/member/browse/"));
    QStringList &list = history ? m.history : m.favourites;
    if (path == QLatin1String("/member/collect/add")) {
        // The goods page's favourite button: newest first, once each.
        if (goodsPage(value("id")).isEmpty())
            return fail(QStringLiteral("商品不存在"));
        list.removeAll(value("id"));
        list.prepend(value("id"));
        return ok(QStringLiteral("收藏成功"));
    }
    if (path.endsWith(QLatin1String("/get")))
        return goodsEntries(list);
    if (path.endsWith(QLatin1String("/cancel"))) {
        if (list.removeAll(value("id")) == 0)
            return fail(history ? QStringLiteral("该浏览记录不存在") : QStringLiteral("该商品未收藏"));
        return ok(QStringLiteral("ok"));
    }
    list.clear();
    return ok(QStringLiteral("ok"));
}

// ---------------------------------------------------------------- sign-in and the account

QJsonObject SandboxMembers::verify(const QMap<QString, QString> &query, Member *member)
{
    const QString tel = query.value(QStringLiteral("tel"));
    const QString type = query.value(QStringLiteral("type"));
    if (!isMobile(tel))
        return fail(QStringLiteral("手机号格式不正确"));
    const Member *owner = memberByTel(tel);
    if (type == QLatin1String("reg") && owner)
        return fail(QStringLiteral("该手机号已注册，请直接登录"));
    if (type == QLatin1String("bind") && owner && owner != member)
        return fail(QStringLiteral("该手机号已绑定其他账号"));
    if (type == QLatin1String("reset") && !owner)
        return fail(QStringLiteral("该手机号尚未注册"));
    if (type == QLatin1String("password") && (!member || member->tel != tel))
        return fail(member ? QStringLiteral("请输入绑定的手机号") : QStringLiteral("请先登录"));
    return ok(QStringLiteral("验证码已发送"));
}

QJsonObject SandboxMembers::registerMember(const QMap<QString, QString> &query)
{
    if (const std::optional<QString> refusal = refuseForm(query))
        return fail(*refusal);
    const QString tel = query.value(QStringLiteral("tel"));
    if (memberByTel(tel))
        return fail(QStringLiteral("该手机号已注册，请直接登录"));
    newMember(tel, query.value(QStringLiteral("password")), QStringLiteral("sandbox-token-%1").arg(tel));
    return ok(QStringLiteral("注册成功"));
}

QJsonObject SandboxMembers::signIn(const QMap<QString, QString> &query)
{
    const Member *member = memberByTel(query.value(QStringLiteral("username")));
    if (!member)
        return fail(QStringLiteral("账号不存在"));
    if (member->password != query.value(QStringLiteral("password")))
        return fail(QStringLiteral("账号或密码错误"));
    return signInReply(member->token, member->profile.value(QStringLiteral("nickname")).toString());
}

QJsonObject SandboxMembers::thirdParty(const QString &provider, const QMap<QString, QString> &query)
{
    if (query.value(QStringLiteral("code")).trimmed().isEmpty())
        return fail(QStringLiteral("授权失败，请重试"));
    // One member per service: it has no telephone until it binds one.
    const QString token = QStringLiteral("sandbox-token-") + provider;
    Member *member = memberByToken(token);
    if (!member) {
        member = &newMember(QString(), QString(), token);
        static const QHash<QString, QString> names{{QStringLiteral("weixin"), QStringLiteral("微信用户")},
                                                   {QStringLiteral("weibo"), QStringLiteral("微博用户")},
                                                   {QStringLiteral("qq"), QStringLiteral("QQ用户")}};
        member->profile.insert(QStringLiteral("nickname"), names.value(provider));
    }
    return signInReply(member->token, member->profile.value(QStringLiteral("nickname")).toString());
}

QJsonObject SandboxMembers::bindTelephone(const QMap<QString, QString> &query, Member &member)
{
    if (const std::optional<QString> refusal = refuseForm(query))
        return fail(*refusal);
    const QString tel = query.value(QStringLiteral("tel"));
    const Member *owner = memberByTel(tel);
    if (owner && owner != &member)
        return fail(QStringLiteral("该手机号已绑定其他账号"));
    member.tel = tel;
    member.password = query.value(QStringLiteral("password"));
    return ok(QStringLiteral("绑定成功"));
}

QJsonObject SandboxMembers::resetPassword(const QMap<QString, QString> &query, Member *member)
{
    if (const std::optional<QString> refusal = refuseForm(query))
        return fail(*refusal);
    Member *owner = memberByTel(query.value(QStringLiteral("tel")));
    if (!owner)
        return fail(QStringLiteral("该手机号尚未注册"));
    if (member && owner != member)
        return fail(QStringLiteral("请输入绑定的手机号"));
    owner->password = query.value(QStringLiteral("password"));
    return ok(QStringLiteral("密码修改成功"));
}

QJsonObject SandboxMembers::memberReply(const Member &member) const
{
    QJsonObject msg{{QStringLiteral("id"), member.id},
                    {QStringLiteral("type"), QStringLiteral("1")},
                    {QStringLiteral("level"), member.tel == QLatin1String(sampleTelephone) ? QStringLiteral("2") : QStringLiteral("1")},
                    {QStringLiteral("levelname"),
                     member.tel == QLatin1String(sampleTelephone) ? QStringLiteral("银卡会员") : QStringLiteral("普通会员")},
                    {QStringLiteral("userprofile"), member.profile}};
    // A member without a telephone has no "usertel" at all.
    if (!member.tel.isEmpty())
        msg.insert(QStringLiteral("usertel"), QJsonObject{{QStringLiteral("tel"), member.tel}});
    return ok(msg);
}

QJsonObject SandboxMembers::profileReply(const Member &member) const
{
    // The profile editor's form of the member's profile: a sex as "male", "female" or "unknow"
    // (the member centre's "男" and "女" included), no birthday as "0000-00-00".
    const auto text = [&member](const char *key) { return member.profile.value(QLatin1String(key)).toString(); };
    const auto sex = [&text](const char *key) {
        const QString value = text(key);
        if (value == QLatin1String("male") || value == QStringLiteral("男"))
            return QStringLiteral("male");
        if (value == QLatin1String("female") || value == QStringLiteral("女"))
            return QStringLiteral("female");
        return QStringLiteral("unknow");
    };
    const QString birthday = text("babybirthday");
    return ok(QJsonObject{{QStringLiteral("head"), text("head")},
                          {QStringLiteral("nickname"), text("nickname")},
                          {QStringLiteral("sex"), sex("sex")},
                          {QStringLiteral("signature"), text("signature")},
                          {QStringLiteral("babysex"), sex("babysex")},
                          {QStringLiteral("babybirthday"), birthday.isEmpty() ? QStringLiteral("0000-00-00") : birthday}});
}

QJsonObject SandboxMembers::changeProfile(const QMap<QString, QString> &query, Member &member)
{
    const QString nickname = query.value(QStringLiteral("nickname"), QStringLiteral("-"));
    if (query.contains(QStringLiteral("nickname")) && (nickname.trimmed().isEmpty() || nickname.size() > 20))
        return fail(QStringLiteral("昵称为1-20个字"));
    for (const char *key : {"babybirthday", "birthday"}) {
        const QString date = query.value(QLatin1String(key));
        if (query.contains(QLatin1String(key)) && !QDate::fromString(date, QStringLiteral("yyyy-MM-dd")).isValid())
            return fail(QStringLiteral("日期格式不正确"));
    }
    static const QStringList keys{QStringLiteral("nickname"), QStringLiteral("head"),        QStringLiteral("sex"),
                                  QStringLiteral("babysex"),  QStringLiteral("babybirthday"), QStringLiteral("birthday"),
                                  QStringLiteral("signature")};
    for (const QString &key : keys)
        if (query.contains(key))
            member.profile.insert(key, query.value(key));
    return ok(QStringLiteral("保存成功"));
}

// ---------------------------------------------------------------- the cart and the orders

QJsonObject SandboxMembers::cartReply(const Member &member)
{
    // Bonded goods first, then duty-paid ones; each group its own checkout.
    QJsonArray groups;
    for (const auto &[key, name] : {std::pair{"bonded", "保税区发货"}, std::pair{"dutypaid", "完税商品（香港及海外直邮）"}}) {
        QJsonArray list;
        for (const CartLine &line : member.cart) {
            const std::optional<Goods> goods = goodsOfSku(line.skuid);
            if (goods && goods->group == QLatin1String(key))
                list.append(cartLineJson(*goods, line.num));
        }
        if (!list.isEmpty())
            groups.append(QJsonObject{{QStringLiteral("key"), QLatin1String(key)},
                                      {QStringLiteral("name"), QString::fromUtf8(name)},
                                      {QStringLiteral("list"), list}});
    }
    return ok(groups);
}

QJsonObject SandboxMembers::updateCart(const QMap<QString, QString> &query, Member &member)
{
    const QString skuid = query.value(QStringLiteral("skuid"));
    const std::optional<Goods> goods = goodsOfSku(skuid);
    if (!goods)
        return fail(QStringLiteral("商品不存在或已下架"));
    bool isNumber = false;
    const int num = query.value(QStringLiteral("num")).toInt(&isNumber);
    if (!isNumber || num < 1 || num > maxCartCount)
        return fail(QStringLiteral("购买数量为1-%1件").arg(maxCartCount));
    if (goods->page.value(QStringLiteral("isonsale")).toString() == QLatin1String("0"))
        return fail(QStringLiteral("商品已下架"));
    if (goods->page.value(QStringLiteral("isalone")).toString() == QLatin1String("1"))
        return fail(QStringLiteral("该商品只能立即购买"));
    if (num > goods->sku.value(QStringLiteral("stocknum")).toInt())
        return fail(QStringLiteral("库存不足"));
    // The count given is the line's new count: the cart's picker and the goods page both send it.
    for (CartLine &line : member.cart) {
        if (line.skuid == skuid) {
            line.num = num;
            return ok(QStringLiteral("ok"));
        }
    }
    member.cart.prepend({skuid, num});
    return ok(QStringLiteral("ok"));
}

std::optional<SandboxMembers::Confirmation> SandboxMembers::confirm(const QMap<QString, QString> &query, Member &member,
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
    if (query.value(QStringLiteral("purchase")) == QLatin1String("1")) {
        bool isNumber = false;
        const int number = query.value(QStringLiteral("number")).toInt(&isNumber);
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
            confirmation.lines.append(*line);
        }
    }
    const QString key = query.value(QStringLiteral("invoicekey"));
    QMap<QString, QJsonArray> parcels; // by warehouse
    qint64 pieces = 0;
    for (const CartLine &line : std::as_const(confirmation.lines)) {
        const std::optional<Goods> goods = goodsOfSku(line.skuid);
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
        if (!sameGroup || (!key.isEmpty() && key != goods->group && key != goods->page.value(QStringLiteral("invoicekey")).toString())) {
            refusal = fail(QStringLiteral("保税商品与完税商品需分开结算"));
            return std::nullopt;
        }
        confirmation.group = goods->group;
        const qint64 unit = fen(goods->sku.value(QStringLiteral("price")));
        const qint64 tax = goods->group == QLatin1String("bonded") ? fen(goods->sku.value(QStringLiteral("taxprice"))) : 0;
        confirmation.price += unit * line.num;
        confirmation.tax += tax * line.num;
        confirmation.discounted = confirmation.discounted || goods->sku.value(QStringLiteral("isdiscount")).toInt() == 1;
        pieces += line.num;
        parcels[goods->warehouse].append(QJsonObject{{QStringLiteral("skuid"), line.skuid},
                                                     {QStringLiteral("num"), QString::number(line.num)},
                                                     {QStringLiteral("price"), yuan(unit)},
                                                     {QStringLiteral("tax"), yuan(tax * line.num)},
                                                     {QStringLiteral("sku"), cartLineJson(*goods, line.num)}});
    }
    // The customs rule: one bonded order stays within 2000 yuan unless it is a single piece.
    if (confirmation.group == QLatin1String("bonded") && confirmation.price > bondedLimit && pieces > 1) {
        refusal = fail(QStringLiteral("根据海关规定，保税商品单笔订单金额不能超过2000元，请分开下单"));
        return std::nullopt;
    }
    for (const QJsonArray &parcel : std::as_const(parcels))
        confirmation.packageList.append(parcel);
    confirmation.freight = confirmation.price >= freeFreightFrom ? 0 : freight;
    return confirmation;
}

QJsonObject SandboxMembers::confirmationReply(const QMap<QString, QString> &query, Member &member)
{
    QJsonObject refusal;
    const std::optional<Confirmation> confirmation = confirm(query, member, refusal);
    if (!confirmation)
        return refusal;
    QJsonArray packets;
    for (const QJsonObject &packet : std::as_const(member.bonuses))
        if (packet.value(QStringLiteral("status")).toInt() == 1)
            packets.append(packet);
    QJsonObject address = member.addresses.first();
    for (const QJsonObject &candidate : std::as_const(member.addresses))
        if (candidate.value(QStringLiteral("def")).toInt() == 1)
            address = candidate;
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

QJsonObject SandboxMembers::placeOrder(const QMap<QString, QString> &query, Member &member, qint64 now)
{
    QJsonObject refusal;
    const std::optional<Confirmation> confirmation = confirm(query, member, refusal);
    if (!confirmation)
        return refusal;
    const QString addressId = query.value(QStringLiteral("addressid"));
    const auto address = std::find_if(member.addresses.cbegin(), member.addresses.cend(), [&addressId](const QJsonObject &a) {
        return a.value(QStringLiteral("id")).toString() == addressId;
    });
    if (addressId.isEmpty() || address == member.addresses.cend())
        return fail(QStringLiteral("请选择收货地址"));
    if (confirmation->group == QLatin1String("bonded") && address->value(QStringLiteral("idcard")).toString().isEmpty())
        return fail(QStringLiteral("根据海关规定，购买保税商品需填写收货人身份证号码"));

    Order order;
    order.created = now;
    order.id = nextOrderId(now);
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
        if (packet == member.bonuses.end() || packet->value(QStringLiteral("status")).toInt() != 1)
            return fail(QStringLiteral("红包不可用"));
        if (confirmation->discounted)
            return fail(QStringLiteral("特价商品不能使用红包"));
        if (confirmation->price < fen(packet->value(QStringLiteral("minamount"))))
            return fail(QStringLiteral("订单金额未达到红包使用条件"));
        order.redpacket = fen(packet->value(QStringLiteral("amount")));
        order.bonusId = packetId;
        packet->insert(QStringLiteral("status"), 2);
    }
    int parcelIndex = 0;
    for (const QJsonValue &lines : confirmation->packageList) {
        QJsonArray goodsList;
        for (const QJsonValue &line : lines.toArray()) {
            QJsonObject entry = line.toObject();
            entry.remove(QStringLiteral("tax"));
            entry.insert(QStringLiteral("id"), QStringLiteral("%1%2").arg(order.id).arg(goodsList.size() + 1));
            goodsList.append(entry);
        }
        order.parcels.append(QJsonObject{{QStringLiteral("id"), QStringLiteral("%1-%2").arg(order.id).arg(++parcelIndex)},
                                         {QStringLiteral("invoiceid"), order.id},
                                         {QStringLiteral("status"), order.status},
                                         {QStringLiteral("statusname"), statusName(order.status)},
                                         {QStringLiteral("goodsList"), goodsList}});
    }
    if (query.value(QStringLiteral("purchase")) != QLatin1String("1"))
        member.cart.removeIf([&confirmation](const CartLine &line) {
            return std::any_of(confirmation->lines.cbegin(), confirmation->lines.cend(),
                               [&line](const CartLine &bought) { return bought.skuid == line.skuid; });
        });
    member.orders.prepend(order);
    const qint64 balance = std::max<qint64>(0, order.price + order.freight + order.tax - order.redpacket);
    return ok(QJsonObject{{QStringLiteral("invoiceid"), order.id},
                          {QStringLiteral("balance"), yuan(balance)},
                          {QStringLiteral("gettime"), payMinutes * 60}});
}

void SandboxMembers::settle(Member &member, qint64 now)
{
    for (Order &order : member.orders) {
        if (order.status != QLatin1String("unpaid") || order.payDeadline > now)
            continue;
        order.status = QStringLiteral("cancel");
        for (QJsonObject &packet : member.bonuses)
            if (!order.bonusId.isEmpty() && packet.value(QStringLiteral("id")).toString() == order.bonusId)
                packet.insert(QStringLiteral("status"), 1);
    }
}

SandboxMembers::Order *SandboxMembers::findOrder(Member &member, const QString &id)
{
    for (Order &order : member.orders)
        if (!id.isEmpty() && order.id == id)
            return &order;
    return nullptr;
}

QJsonObject SandboxMembers::orderJson(const Order &order, qint64 now) const
{
    QJsonArray parcels;
    for (const QJsonValue &parcel : order.parcels) {
        QJsonObject object = parcel.toObject();
        object.remove(QStringLiteral("express"));
        object.remove(QStringLiteral("expressinfo"));
        if (order.status == QLatin1String("cancel") || order.status == QLatin1String("unpaid")) {
            object.insert(QStringLiteral("status"), order.status);
            object.insert(QStringLiteral("statusname"), statusName(order.status));
        }
        parcels.append(object);
    }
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
    if (!order.payType.isEmpty())
        json.insert(QStringLiteral("pay"), QJsonObject{{QStringLiteral("type"), order.payType},
                                                       {QStringLiteral("tradeno"), QStringLiteral("2026%1").arg(order.id)},
                                                       {QStringLiteral("paytime"), QString::number(order.created + 120)}});
    return json;
}

QJsonObject SandboxMembers::orderList(const QMap<QString, QString> &query, Member &member, qint64 now)
{
    const QStringList states = query.value(QStringLiteral("status")).split(QLatin1Char(','), Qt::SkipEmptyParts);
    QList<const Order *> found;
    for (const Order &order : std::as_const(member.orders))
        if (states.isEmpty() || states.contains(order.status))
            found.append(&order);
    std::stable_sort(found.begin(), found.end(), [](const Order *a, const Order *b) { return a->created > b->created; });
    const int pages = std::max(1, int((found.size() + ordersPerPage - 1) / ordersPerPage));
    bool isNumber = false;
    int page = query.value(QStringLiteral("page"), QStringLiteral("1")).toInt(&isNumber);
    if (!isNumber || page < 1)
        page = 1;
    QJsonArray list;
    for (qsizetype i = qsizetype(page - 1) * ordersPerPage; i < found.size() && list.size() < ordersPerPage; ++i)
        list.append(orderJson(*found.at(i), now));
    return ok(QJsonObject{{QStringLiteral("page"), QString::number(page)},
                          {QStringLiteral("pages"), QString::number(pages)},
                          {QStringLiteral("records"), QString::number(found.size())},
                          {QStringLiteral("paging"), QString::number(ordersPerPage)},
                          {QStringLiteral("list"), list}});
}

QJsonObject SandboxMembers::orderAction(const QString &action, const QMap<QString, QString> &query, Member &member,
                                        qint64 now)
{
    Order *order = findOrder(member, query.value(QStringLiteral("id")));
    if (!order)
        return fail(QStringLiteral("订单不存在"));
    if (action == QLatin1String("cancel")) {
        if (order->status != QLatin1String("unpaid"))
            return fail(QStringLiteral("订单状态已变更，无法取消"));
        order->payDeadline = now; // settle() cancels it and gives its red packet back
        settle(member, now);
        return ok(QStringLiteral("取消成功"));
    }
    if (action == QLatin1String("receive")) {
        if (order->status != QLatin1String("send"))
            return fail(QStringLiteral("订单尚未发货"));
        order->status = QStringLiteral("receive");
        return ok(QStringLiteral("确认收货成功"));
    }
    static const QStringList deletable{QStringLiteral("cancel"), QStringLiteral("receive"), QStringLiteral("complete")};
    if (!deletable.contains(order->status))
        return fail(QStringLiteral("该订单不能删除"));
    member.orders.removeIf([order](const Order &o) { return o.id == order->id; });
    return ok(QStringLiteral("删除成功"));
}

QJsonObject SandboxMembers::express(const QMap<QString, QString> &query, Member &member, qint64 now)
{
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

QJsonObject SandboxMembers::orderCounts(Member &member, qint64 now)
{
    Q_UNUSED(now)
    QHash<QString, int> counts;
    for (const Order &order : std::as_const(member.orders))
        ++counts[order.status];
    // "paid" is the badge of 待收货: orders paid and orders on their way.
    return ok(QJsonObject{{QStringLiteral("unpaid"), counts.value(QStringLiteral("unpaid"))},
                          {QStringLiteral("paid"), counts.value(QStringLiteral("paid")) + counts.value(QStringLiteral("send"))},
                          {QStringLiteral("send"), counts.value(QStringLiteral("send"))},
                          {QStringLiteral("receive"), counts.value(QStringLiteral("receive"))},
                          {QStringLiteral("complete"), counts.value(QStringLiteral("complete"))}});
}

QJsonObject SandboxMembers::pay(const QMap<QString, QString> &query, Member &member, qint64 now)
{
    Q_UNUSED(now)
    const QString type = query.value(QStringLiteral("type"));
    static const QStringList types{QStringLiteral("alipay"), QStringLiteral("unionpay"), QStringLiteral("weixinapp")};
    if (!types.contains(type))
        return fail(QStringLiteral("不支持的支付方式"));
    Order *order = findOrder(member, query.value(QStringLiteral("invoiceid")));
    if (!order)
        return fail(QStringLiteral("订单不存在"));
    if (order->status != QLatin1String("unpaid"))
        return fail(order->status == QLatin1String("cancel") ? QStringLiteral("订单已超时取消") : QStringLiteral("订单已支付"));
    order->payStarted = true;
    order->payType = type;
    // The payment data of the type, as the data folder holds it.
    return readApi(QStringLiteral("pay/type-%1.json").arg(type));
}

// ---------------------------------------------------------------- addresses and red packets

QJsonObject SandboxMembers::saveAddress(const QMap<QString, QString> &query, Member &member)
{
    const QString id = query.value(QStringLiteral("id"));
    QJsonObject *edited = nullptr;
    for (QJsonObject &address : member.addresses)
        if (!id.isEmpty() && address.value(QStringLiteral("id")).toString() == id)
            edited = &address;
    if (!id.isEmpty() && !edited)
        return fail(QStringLiteral("地址不存在"));
    if (!edited && member.addresses.size() >= maxAddresses)
        return fail(QStringLiteral("最多保存%1个收货地址").arg(maxAddresses));
    const QString name = query.value(QStringLiteral("name")).trimmed();
    const QString tel = query.value(QStringLiteral("tel")).trimmed();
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
    for (QString at = areaid; m_areaName.contains(at); at = m_areaParent.value(at)) {
        full.prepend(QJsonObject{{QStringLiteral("id"), at}, {QStringLiteral("name"), m_areaName.value(at)}});
        fullname.prepend(m_areaName.value(at));
        if (full.size() > 8)
            break;
    }
    const bool makeDefault = query.value(QStringLiteral("def")) == QLatin1String("1") || member.addresses.isEmpty()
                             || (edited && edited->value(QStringLiteral("def")).toInt() == 1 && member.addresses.size() == 1);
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
        return a.value(QStringLiteral("def")).toInt() > b.value(QStringLiteral("def")).toInt();
    });
    return ok(savedId);
}

QJsonObject SandboxMembers::bonusReply(const Member &member) const
{
    QJsonArray lists[3];
    for (const QJsonObject &packet : member.bonuses) {
        const int status = packet.value(QStringLiteral("status")).toInt();
        if (status >= 1 && status <= 3)
            lists[status - 1].append(packet);
    }
    return ok(QJsonObject{{QStringLiteral("unused"), lists[0]}, {QStringLiteral("used"), lists[1]}, {QStringLiteral("overdue"), lists[2]}});
}

// ---------------------------------------------------------------- the head portrait

QJsonObject SandboxMembers::upload(const QString &token, const QByteArray &picture)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    const Member *member = memberByToken(token);
    if (!member)
        return {{QStringLiteral("error"), 1}, {QStringLiteral("message"), QStringLiteral("请先登录")}};
    const bool jpeg = picture.startsWith("\xff\xd8\xff");
    const bool png = picture.startsWith("\x89PNG\r\n\x1a\n");
    if (!jpeg && !png)
        return {{QStringLiteral("error"), 1}, {QStringLiteral("message"), QStringLiteral("图片格式不正确")}};
    if (picture.size() > 2 * 1024 * 1024)
        return {{QStringLiteral("error"), 1}, {QStringLiteral("message"), QStringLiteral("图片不能超过2M")}};
    const QString path = QStringLiteral("head/upload/%1-%2.%3").arg(member->id).arg(++m_serial).arg(jpeg ? "jpg" : "png");
    m_uploads.insert(path, picture);
    return {{QStringLiteral("error"), 0}, {QStringLiteral("path"), path}};
}

QByteArray SandboxMembers::uploaded(const QString &path) const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_uploads.value(path);
}
