/*
 * Serves the sample goods from the data folder's JSON files. The constructor gathers the
 * catalogue's names once, for the search suggestions. Goods pages are read when first asked for
 * and then kept by goods id. goodsOfSku reaches a page through the SKU id, picks the SKU and sets
 * its group and warehouse. cartLineJson and collectEntry shape a page into the entries the cart,
 * orders, favourites and history reply with, in the shared ok() form.
 */
#include "SandboxGoods.h"

#include "SandboxMemberData.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSet>

using namespace Sandbox;

SandboxGoods::SandboxGoods(const QString &dataFolder) : m_data(dataFolder)
{
    for (const QString &file : {QStringLiteral("goods/category")}) {
        QStringList files{QStringLiteral("%1.json").arg(file)};
        // Read are the folder's own file, then every page-*.json beside it, with the pages in
        // QDirIterator's order, which is unsorted.
        QDirIterator pages(m_data + QStringLiteral("/api/") + file, {QStringLiteral("page-*.json")}, QDir::Files);
        while (pages.hasNext())
            files << file + QLatin1Char('/') + QFileInfo(pages.next()).fileName();
        for (const QString &name : files) {
            // A missing or unparsable file reads as an empty object, so it adds no names and stops
            // nothing.
            const QJsonArray list = readApi(name).value(QStringLiteral("msg")).toObject().value(QStringLiteral("list")).toArray();
            for (const QJsonValue &goods : list)
                m_catalogueNames << goods.toObject().value(QStringLiteral("name")).toString();
        }
    }
}

std::optional<QJsonObject> SandboxGoods::answer(const QString &path, const QMap<QString, QString> &query) const
{
    if (path != QLatin1String("/goods/search/fuzzy"))
        return std::nullopt;
    // A blank keyword matches no name, so it gives an empty list rather than the whole catalogue.
    const QString keyword = query.value(QStringLiteral("keyword")).trimmed();
    QJsonArray list;
    QSet<QString> seen;
    for (const QString &name : std::as_const(m_catalogueNames)) {
        // The suggestion is the name without its "<place>进口 " prefix.
        const QString word = name.section(QLatin1Char(' '), 1);
        // The keyword is matched against the whole name, but duplicates are judged on the
        // suggestion, so two names with the same tail give one entry.
        if (keyword.isEmpty() || !name.contains(keyword, Qt::CaseInsensitive) || seen.contains(word))
            continue;
        seen.insert(word);
        list.append(word);
        // At most ten suggestions, in the catalogue's order.
        if (list.size() == 10)
            break;
    }
    return ok(QJsonObject{{QStringLiteral("list"), list}});
}

QJsonObject SandboxGoods::readApi(const QString &relative) const
{
    return readData(QStringLiteral("api/") + relative);
}

QJsonObject SandboxGoods::readData(const QString &relative) const
{
    QFile file(m_data + QLatin1Char('/') + relative);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Text that is not a JSON object also ends as an empty object, because fromJson then gives a
    // null document.
    return QJsonDocument::fromJson(file.readAll()).object();
}

QJsonObject SandboxGoods::goodsPage(const QString &goodsId)
{
    // One to nine digits only, so the id cannot bring slashes or dots into the file path built
    // below.
    static const QRegularExpression digits(QStringLiteral("^\\d{1,9}$"));
    if (!digits.match(goodsId).hasMatch())
        return {};
    // Failures are cached too, because an empty page is inserted as well. A missing goods is read
    // once, and a file edited later is not seen by this server.
    auto cached = m_goodsPages.constFind(goodsId);
    if (cached != m_goodsPages.constEnd())
        return *cached;
    const QJsonObject reply = readApi(QStringLiteral("goods/detail/id-%1.json").arg(goodsId));
    // A reply whose status is not "ok" counts as no goods.
    const QJsonObject page = reply.value(QStringLiteral("status")) == QLatin1String("ok")
                                 ? reply.value(QStringLiteral("msg")).toObject()
                                 : QJsonObject();
    m_goodsPages.insert(goodsId, page);
    return page;
}

// SKU ids are the goods id and the SKU's place in two digits ("106702": goods 1067).
std::optional<SandboxGoods::Goods> SandboxGoods::goodsOfSku(const QString &skuid)
{
    // There must be at least one character before the two place digits. An id of one or two
    // characters gives nullopt.
    if (skuid.size() < 3)
        return std::nullopt;
    const QJsonObject page = goodsPage(skuid.left(skuid.size() - 2));
    // The SKU must match exactly. An empty page has no skulist, so an unknown goods also ends in
    // nullopt.
    for (const QJsonValue &sku : page.value(QStringLiteral("skulist")).toArray()) {
        if (sku.toObject().value(QStringLiteral("id")).toString() != skuid)
            continue;
        // Goods sent by direct mail from abroad are duty-paid; the rest leave a bonded warehouse.
        Goods goods{page, sku.toObject(), QStringLiteral("dutypaid"), QString()};
        const QJsonArray warehouses = page.value(QStringLiteral("repertory")).toArray();
        // There is no break, so when several warehouse names contain "直邮" the last one's id is
        // kept.
        for (const QJsonValue &warehouse : warehouses)
            if (warehouse.toObject().value(QStringLiteral("name")).toString().contains(QStringLiteral("直邮")))
                goods.warehouse = warehouse.toObject().value(QStringLiteral("id")).toString();
        // With no direct-mail warehouse the first listed one is used. With no warehouses at all
        // the goods stays "dutypaid" with an empty warehouse.
        if (goods.warehouse.isEmpty() && !warehouses.isEmpty()) {
            goods.group = QStringLiteral("bonded");
            goods.warehouse = warehouses.at(0).toObject().value(QStringLiteral("id")).toString();
        }
        return goods;
    }
    return std::nullopt;
}

QJsonObject SandboxGoods::cartLineJson(const Goods &goods, int num) const
{
    const QString goodsId = goods.page.value(QStringLiteral("id")).toString();
    // Finds the attrlist entry whose attr_val_id is the SKU's value for `key`. An SKU without that
    // value gives an empty object, so it never matches an attribute with an empty id.
    const auto attribute = [&goods](const QString &key) {
        const QString valueId = goods.sku.value(key).toString();
        for (const QJsonValue &attr : goods.page.value(QStringLiteral("attrlist")).toArray())
            if (!valueId.isEmpty() && attr.toObject().value(QStringLiteral("attr_val_id")).toString() == valueId)
                return attr.toObject();
        return QJsonObject();
    };
    const QJsonObject defaultSku = goods.page.value(QStringLiteral("defaultsku")).toObject();
    // Prices pass through text(), so numbers and strings both come out as text. productInfo's
    // price is the default SKU's, not this SKU's. The picture is numbered by the goods id less
    // 1000, e.g. goods 1067 gives "goods/2026/g67.jpg".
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

QJsonObject SandboxGoods::collectEntry(const QString &goodsId)
{
    // Unknown goods give an empty entry, which goodsEntries leaves out.
    const QJsonObject page = goodsPage(goodsId);
    if (page.isEmpty())
        return {};
    return {{QStringLiteral("id"), goodsId},
            {QStringLiteral("pic"), QStringLiteral("goods/2026/g%1.jpg").arg(goodsId.toInt() - 1000)},
            {QStringLiteral("price"), text(page.value(QStringLiteral("defaultsku")).toObject().value(QStringLiteral("price")))},
            {QStringLiteral("name"), page.value(QStringLiteral("name"))},
            {QStringLiteral("isonsale"), page.value(QStringLiteral("isonsale"))}};
}

QJsonObject SandboxGoods::goodsEntries(const QStringList &ids)
{
    // Entries keep the order of `ids`. Ids of goods that are gone stay with the caller but are not
    // shown.
    QJsonArray list;
    for (const QString &id : ids) {
        const QJsonObject entry = collectEntry(id);
        if (!entry.isEmpty())
            list.append(entry);
    }
    return ok(list);
}
