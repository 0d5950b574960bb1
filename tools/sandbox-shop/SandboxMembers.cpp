/*
 * Routes each API request to the member parts under one mutex, after turning the request's token
 * into a member and cancelling that member's unpaid orders whose time to pay is over. Open answers
 * are tried first: the account's open requests, then the goods. Member-only paths then need a
 * signed-in member. A path that no part serves returns nullopt, and the data folder answers it.
 * The constructor seeds one sample member from the seed files and the goods' prices, with a
 * profile, addresses, red packets, a cart, favourites, history and orders in every state. Head
 * portrait uploads are checked, numbered from the shared serial and kept in memory by path.
 */
#include "SandboxMembers.h"

#include <QDateTime>

using namespace Sandbox;

// Members are built in declaration order, so m_serial and m_goods exist before the parts that hold
// references to them. The cart and the lists number from the same counter as orders and uploads.
SandboxMembers::SandboxMembers(const QString &dataFolder)
    : m_goods(dataFolder), m_cart(m_goods, m_serial), m_orders(m_goods), m_lists(m_goods, m_serial)
{
    // Seeding uses the start time, so the sample orders' ages and pay deadlines count from when
    // the server started.
    seedSampleMember(QDateTime::currentSecsSinceEpoch());
}

QString SandboxMembers::tokenOf(const QByteArray &cookieHeader, const QMap<QString, QString> &query)
{
    // Each cookie name is trimmed, so " token=abc" matches. A pair with no '=', or with '=' first,
    // is skipped. The first token cookie wins, and its value is percent-decoded: "a%2Bb" gives
    // "a+b".
    for (const QByteArray &pair : cookieHeader.split(';')) {
        const int equals = pair.indexOf('=');
        if (equals > 0 && pair.left(equals).trimmed() == "token")
            return QString::fromUtf8(QByteArray::fromPercentEncoding(pair.mid(equals + 1).trimmed()));
    }
    // A token cookie takes precedence over the query key when both are present.
    return query.value(QStringLiteral("token"));
}

std::optional<QJsonObject> SandboxMembers::answer(const QString &path, const QMap<QString, QString> &query,
                                                  const QString &token, qint64 now)
{
    // The lock covers settle and dispatch together, so requests on the server's threads never
    // interleave their changes to members or to the serial.
    const std::lock_guard<std::mutex> lock(m_mutex);
    Member *member = m_account.memberByToken(token);
    // Settling first means an expired unpaid order is already cancelled, with its red packet
    // returned, before any handler sees it. An unknown token gives a null member, and nothing is
    // settled.
    if (member)
        SandboxOrders::settle(*member, now);
    return dispatch(path, query, member, now);
}

std::optional<QJsonObject> SandboxMembers::dispatch(const QString &path, const QMap<QString, QString> &query,
                                                    Member *member, qint64 now)
{
    // Open to everyone.
    if (std::optional<QJsonObject> reply = m_account.openAnswer(path, query, member))
        return reply;
    // Goods requests get the same answer for anyone. The account's open answers get the first look
    // at a path.
    if (std::optional<QJsonObject> reply = m_goods.answer(path, query))
        return reply;
    // The detail page still comes from the data folder (nullopt). A signed-in member's visit is
    // recorded first, and a signed-out visit records nothing.
    if (path == QLatin1String("/goods/detail")) {
        // The page itself is the data folder's.
        if (member)
            m_lists.sawGoods(*member, query.value(QStringLiteral("id")));
        return std::nullopt;
    }

    // The signed-in member's.
    const bool account = SandboxAccount::serves(path), cart = SandboxCart::serves(path),
               orders = SandboxOrders::serves(path), lists = SandboxMemberLists::serves(path);
    // Checking that some part serves the path first keeps unknown paths going to the data folder
    // rather than getting the signed-out reply.
    if (!account && !cart && !orders && !lists)
        return std::nullopt;
    // Every member path gets the signed-out reply without a member, whichever part would have
    // served it.
    if (!member)
        return signedOut();
    // The parts are tried in the order account, cart, orders, lists, so a path served by two parts
    // goes to the first.
    if (account)
        return m_account.answer(path, query, *member);
    if (cart)
        return m_cart.answer(path, query, *member, now);
    if (orders)
        return m_orders.answer(path, query, *member, now);
    return m_lists.answer(path, query, *member);
}

// A seed file that lacks "msg" or a field leaves that part empty, because missing JSON values
// convert to empty objects and arrays.
void SandboxMembers::seedSampleMember(qint64 now)
{
    Member &member = m_account.newMember(QLatin1String(sampleTelephone), QLatin1String(samplePassword), QLatin1String(sampleToken));
    const QJsonObject sampleUser = m_goods.readData(QStringLiteral("seed/user.json")).value(QStringLiteral("msg")).toObject();
    // The profile is replaced only when the seed has one; otherwise newMember's profile stays.
    if (sampleUser.contains(QStringLiteral("userprofile")))
        member.profile = sampleUser.value(QStringLiteral("userprofile")).toObject();
    for (const QJsonValue &address : m_goods.readData(QStringLiteral("seed/address.json")).value(QStringLiteral("msg")).toArray())
        member.addresses << address.toObject();
    const QJsonObject bonus = m_goods.readData(QStringLiteral("seed/bonus.json")).value(QStringLiteral("msg")).toObject();
    // Clearing first leaves the seed's unused, used and overdue packets, in that order, as the
    // member's only red packets.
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
    // Each sample has a status, an age subtracted from now to give its creation time, and one list
    // of cart lines per parcel.
    const QList<Sample> samples{
        {"unpaid", 5 * 60, {{{QStringLiteral("101201"), 2}, {QStringLiteral("101501"), 1}}}},
        {"paid", 3 * 3600, {{{QStringLiteral("104501"), 3}}}},
        {"send", 2 * 86400, {{{QStringLiteral("100601"), 2}}, {{QStringLiteral("103401"), 1}, {QStringLiteral("104301"), 2}}}},
        {"receive", 6 * 86400, {{{QStringLiteral("101501"), 1}}}},
        {"cancel", 8 * 86400, {{{QStringLiteral("105001"), 1}}}},
    };
    // The loop below adds nine complete orders, aged 10, 17, … 66 days. Their skus run from 105101
    // to 105901, and their quantities alternate 1 and 2. That makes fourteen orders, more than one
    // page of ten.
    QList<Sample> all = samples;
    // Enough finished orders for a second page of "全部订单".
    for (int i = 0; i < 9; ++i)
        all.append({"complete", qint64(10 + i * 7) * 86400, {{{QStringLiteral("10%1").arg(51 + i) + QStringLiteral("01"), 1 + i % 2}}}});
    static const QStringList companies{QStringLiteral("顺丰速运"), QStringLiteral("中通快递")};
    static const QStringList travel{QStringLiteral("【郑州保税仓】已出库，包裹已交付快递"),
                                    QStringLiteral("【郑州转运中心】已发出，下一站【上海转运中心】"),
                                    QStringLiteral("【上海转运中心】已到达"),
                                    QStringLiteral("【上海市浦东新区】派件员正在派件，电话13912345678")};
    // Each order is prepended, so member.orders ends with the unpaid sample last and the oldest
    // complete order first. The order list re-sorts by creation time anyway.
    for (const Sample &sample : std::as_const(all)) {
        Order order;
        order.status = QString::fromLatin1(sample.status);
        order.created = now - sample.age;
        // Pre-incrementing the shared serial gives each order a number of its own. orderId
        // combines it with the creation time.
        order.id = orderId(order.created, ++m_serial);
        // Every sample gets a deadline. Only the unpaid one, five minutes old, can still be paid
        // before settle cancels it.
        order.payDeadline = order.created + payMinutes * 60;
        // value(0) gives an empty address when the address seed is empty.
        order.address = member.addresses.value(0);
        int parcelIndex = 0;
        for (const QList<CartLine> &lines : sample.parcels) {
            ++parcelIndex;
            QJsonArray goodsList;
            for (const CartLine &line : lines) {
                const std::optional<SandboxGoods::Goods> goods = m_goods.goodsOfSku(line.skuid);
                // A sku the goods don't know is left out of the order and its totals, which can
                // leave a parcel with no lines.
                if (!goods)
                    continue;
                // fen() and yuan() convert between the sku's price text and the integer totals
                // kept on the order.
                const qint64 unit = fen(goods->sku.value(QStringLiteral("price")));
                order.price += unit * line.num;
                // Only bonded goods add tax: the tax price times the quantity.
                if (goods->group == QLatin1String("bonded"))
                    order.tax += fen(goods->sku.value(QStringLiteral("taxprice"))) * line.num;
                // A line's id is the order id followed by its 1-based position within its parcel.
                // Lines in different parcels can therefore share an id.
                goodsList.append(QJsonObject{{QStringLiteral("id"), QStringLiteral("%1%2").arg(order.id).arg(goodsList.size() + 1)},
                                             {QStringLiteral("skuid"), line.skuid},
                                             {QStringLiteral("num"), QString::number(line.num)},
                                             {QStringLiteral("price"), yuan(unit)},
                                             {QStringLiteral("sku"), m_goods.cartLineJson(*goods, line.num)}});
            }
            // Any status other than unpaid, paid and cancel counts as shipped. Send, receive and
            // complete parcels show as sent and carry tracking.
            const bool shipped = order.status != QLatin1String("unpaid") && order.status != QLatin1String("paid")
                                 && order.status != QLatin1String("cancel");
            QJsonObject parcel{{QStringLiteral("id"), QStringLiteral("%1-%2").arg(order.id).arg(parcelIndex)},
                               {QStringLiteral("invoiceid"), order.id},
                               {QStringLiteral("status"), shipped ? QStringLiteral("send") : order.status},
                               {QStringLiteral("statusname"), shipped ? QStringLiteral("已发货") : statusName(order.status)},
                               {QStringLiteral("goodsList"), goodsList}};
            if (shipped) {
                // Parcel 1 gets the first company and an "SF" number, parcel 2 the second and
                // "ZT". The number ends with the last six characters of the order id, then the
                // parcel index.
                parcel.insert(QStringLiteral("express"),
                              QJsonObject{{QStringLiteral("comname"), companies.at((parcelIndex - 1) % 2)},
                                          {QStringLiteral("trackingno"),
                                           QStringLiteral("%1%2%3").arg(parcelIndex == 1 ? "SF" : "ZT", order.id.right(6)).arg(parcelIndex)}});
                QJsonArray events;
                // A send order's parcels are still on their way: parcel 1 has three of the four
                // events and parcel 2 has two. Received and complete parcels have all four.
                const int steps = order.status == QLatin1String("send") ? 4 - parcelIndex : 4;
                // Events are appended latest first. Step s is dated 3 h + 9 h·s after creation, so
                // step 0 is at +3 h and step 3 at +30 h.
                for (int step = steps - 1; step >= 0; --step) {
                    const QDateTime at = QDateTime::fromSecsSinceEpoch(order.created + 3 * 3600 + step * 9 * 3600);
                    events.append(QJsonObject{{QStringLiteral("sot_add_time"), at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))},
                                              {QStringLiteral("sot_description"), travel.at(step)}});
                }
                parcel.insert(QStringLiteral("expressinfo"), events);
            }
            order.parcels.append(parcel);
        }
        // The free-freight threshold is compared with the goods price alone, without tax.
        order.freight = order.price >= freeFreightFrom ? 0 : freight;
        // Only samples past payment get a pay type, and orderJson turns it into the "pay" block.
        if (order.status != QLatin1String("unpaid") && order.status != QLatin1String("cancel"))
            order.payType = QStringLiteral("alipay");
        member.orders.prepend(order);
    }
}

QJsonObject SandboxMembers::upload(const QString &token, const QByteArray &picture)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    const Member *member = m_account.memberByToken(token);
    if (!member)
        return {{QStringLiteral("error"), 1}, {QStringLiteral("message"), QStringLiteral("请先登录")}};
    // The type comes from the standard leading signature bytes of JPEG and PNG, not from any name
    // or header, and it sets the stored extension.
    const bool jpeg = picture.startsWith("\xff\xd8\xff");
    const bool png = picture.startsWith("\x89PNG\r\n\x1a\n");
    if (!jpeg && !png)
        return {{QStringLiteral("error"), 1}, {QStringLiteral("message"), QStringLiteral("图片格式不正确")}};
    // The limit is 2 MiB (2097152 bytes); a picture of exactly that size passes.
    if (picture.size() > 2 * 1024 * 1024)
        return {{QStringLiteral("error"), 1}, {QStringLiteral("message"), QStringLiteral("图片不能超过2M")}};
    // Paths look like head/upload/<member id>-<serial>.jpg. The serial makes every path new, so
    // earlier pictures can still be fetched.
    const QString path = QStringLiteral("head/upload/%1-%2.%3").arg(member->id).arg(++m_serial).arg(jpeg ? "jpg" : "png");
    m_uploads.insert(path, picture);
    return {{QStringLiteral("error"), 0}, {QStringLiteral("path"), path}};
}

QByteArray SandboxMembers::uploaded(const QString &path) const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    // An unknown path gives an empty array. The read takes the same mutex that upload writes
    // under.
    return m_uploads.value(path);
}
