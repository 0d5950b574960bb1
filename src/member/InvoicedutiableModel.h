#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// A store order's amount as the screen shows it: as the server wrote it when it can be read, 0.00
// when it is missing, "--" when it cannot be read; the amount field as OrderModel::amountText()
// keeps it.
QString shownStoreAmount(const QString &amount);

// One goods line of a store order, shown as the server wrote it.
class InvoicedutiableGoodsModel
{
public:
    static InvoicedutiableGoodsModel fromJson(const QJsonObject &object);

    QString title() const { return m_title; }
    void setTitle(const QString &title) { m_title = title; }
    QString price() const { return m_price; }
    void setPrice(const QString &price) { m_price = price; }
    QString num() const { return m_num; }
    void setNum(const QString &num) { m_num = num; }

private:
    QString m_title;
    QString m_price;
    QString m_num;
};

// The store an order was placed in.
class InvoicedutiablePartner
{
public:
    static InvoicedutiablePartner fromJson(const QJsonObject &object);

    QString name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }

private:
    QString m_name;
};

// An order placed in one of the shop's physical stores ("/member/dutiableinvoice").
class InvoicedutiableModel
{
public:
    static InvoicedutiableModel fromJson(const QJsonObject &object);

    QString balance() const { return m_balance; } // the total, shown as it came
    void setBalance(const QString &balance) { m_balance = balance; }
    const QList<InvoicedutiableGoodsModel> &goodsList() const { return m_goodsList; }
    QString orderid() const { return m_orderid; }
    QString created() const { return m_created; } // seconds since 1970, as text
    void setCreated(const QString &created) { m_created = created; }
    // None when the reply names no store.
    std::optional<InvoicedutiablePartner> partner() const { return m_partner; }

    // created() as "yyyy-MM-dd HH:mm" in the local time zone; a time that cannot be read counts as
    // 0, the start of 1970.
    QString createdText() const;

private:
    QString m_balance;
    QList<InvoicedutiableGoodsModel> m_goodsList;
    QString m_orderid;
    QString m_created;
    std::optional<InvoicedutiablePartner> m_partner;
};
