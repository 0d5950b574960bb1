#pragma once

#include <QHash>
#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

// The sample goods the members' requests name, read from the data folder's goods pages (kept once
// read), and the search suggestions drawn from the catalogue's names.
class SandboxGoods
{
public:
    struct Goods
    {
        QJsonObject page; // the goods page's msg
        QJsonObject sku;
        QString group;     // "bonded" or "dutypaid"
        QString warehouse; // the warehouse's id
    };

    explicit SandboxGoods(const QString &dataFolder);

    // The reply to "/goods/search/fuzzy", or nullopt for any other path.
    std::optional<QJsonObject> answer(const QString &path, const QMap<QString, QString> &query) const;

    // The goods page's msg; empty when there is no such goods.
    QJsonObject goodsPage(const QString &goodsId);
    std::optional<Goods> goodsOfSku(const QString &skuid);
    // A cart line as the cart and the orders show it.
    QJsonObject cartLineJson(const Goods &goods, int num) const;
    // The favourites' and history's entries of the goods still offered, in the order given.
    QJsonObject goodsEntries(const QStringList &ids);

    QString dataFolder() const { return m_data; }
    QJsonObject readApi(const QString &relative) const;  // DIR/api/<relative>
    QJsonObject readData(const QString &relative) const; // DIR/<relative>

private:
    QJsonObject collectEntry(const QString &goodsId);

    QString m_data;
    QHash<QString, QJsonObject> m_goodsPages; // goods id -> page (cache)
    QStringList m_catalogueNames;             // every goods name, for the suggestions
};
