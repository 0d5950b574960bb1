#pragma once

#include "cart/AddressModel.h"
#include "core/Money.h"
#include "member/PackageModel.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// An order of the member as the order list and the order detail return it. Nothing writes it
// after it is read.
class OrderModel
{
public:
    // The six states; the list's tabs group them and the row chooses its buttons by them.
    enum class State { Unpaid, Paid, Send, Receive, Complete, Cancel, Unknown };

    static OrderModel fromJson(const QJsonObject &object);

    // Empty when the reply named no order (missing, null, or not text or a whole number).
    QString ID() const { return m_ID; }
    void setID(const QString &ID) { m_ID = ID; }
    QString price() const { return m_price; }
    void setPrice(const QString &price) { m_price = price; }
    QString freight() const { return m_freight; }
    QString tax() const { return m_tax; }
    QString balance() const { return m_balance; } // the amount to pay
    void setBalance(const QString &balance) { m_balance = balance; }
    QString status() const { return m_status; }
    void setStatus(const QString &status) { m_status = status; }
    QString statusname() const { return m_statusname; }
    void setStatusname(const QString &name) { m_statusname = name; }
    QString redpacket() const { return m_redpacket; }
    QString created() const { return m_created; } // seconds since 1970, as text
    void setCreated(const QString &created) { m_created = created; }
    std::optional<AddressModel> address() const { return m_address; }
    void setAddress(const std::optional<AddressModel> &address) { m_address = address; }
    // The payment record ("tradeno"); none when the reply has none.
    std::optional<QJsonObject> pay() const { return m_pay; }
    // Parcels in server order; none when the reply had no list.
    std::optional<QList<PackageModel>> packageList() const { return m_packageList; }
    // Whole seconds left to pay an unpaid order.
    int paytimeleft() const { return m_paytimeleft; }

    State state() const { return stateOf(m_status); }
    static State stateOf(const QString &status);
    // Goods lines over all parcels (lines, not the sum of their quantities).
    int goodsLineCount() const;
    // An amount field read exactly; none when missing or unreadable.
    static std::optional<Money> amount(const QString &text);
    // An amount field as the member's models keep it: the server's text of an amount that can be
    // read, the empty text for a missing one (absent or null) and Money::unreadableText() for one
    // that cannot be read, so that Money::displayFromText() shows what displayFromJson() would
    // (0.00 for missing, "--" for unreadable) and nothing reads an amount from it.
    static QString amountText(const QJsonValue &value);
    // An amount field kept so, shown in yuan with two decimals: "￥12.50", "￥0.00" when missing,
    // "￥--" when unreadable.
    static QString yuanText(const QString &amount);
    // created() in the local time zone as "yyyy-MM-dd HH:mm"; empty when it is not a time.
    QString createdText() const { return timeText(m_created); }
    // Seconds since 1970 given as text, shown that way; empty when the text is not a time.
    static QString timeText(const QString &seconds);

private:
    QString m_ID;
    QString m_price;
    QString m_freight;
    QString m_tax;
    QString m_balance;
    QString m_status;
    QString m_statusname;
    QString m_redpacket;
    QString m_created;
    std::optional<AddressModel> m_address;
    std::optional<QJsonObject> m_pay;
    std::optional<QList<PackageModel>> m_packageList;
    int m_paytimeleft = 0;
};
