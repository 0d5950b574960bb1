#pragma once

#include "core/Money.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// A red packet: a voucher that takes a fixed amount off an order, possibly only above a minimum
// order amount. Amounts stay the server's decimal text; amount() and minimum() read them exactly.
class BonusModel
{
public:
    static BonusModel fromJson(const QJsonObject &object);

    // Sent with an order as "rporderid".
    QString ID() const { return m_ID; }
    void setID(const QString &ID) { m_ID = ID; }
    // The server's state, read as a whole number; none when missing or unreadable.
    std::optional<int> status() const { return m_status; }
    void setStatus(std::optional<int> status) { m_status = status; }
    // Usable on an order: status 1 (a number or the text "1").
    bool isUsable() const { return m_status == 1; }
    QString amountText() const { return m_amount; }
    QString minamountText() const { return m_minamount; }
    QString catename() const { return m_catename; }
    QString starttime() const { return m_starttime; }
    void setStarttime(const QString &starttime) { m_starttime = starttime; }
    QString endtime() const { return m_endtime; }
    void setEndtime(const QString &endtime) { m_endtime = endtime; }

    // The value in yuan; none when "amount" is not a decimal amount.
    std::optional<Money> amount() const;
    // The minimum order amount, or none when there is none: a minimum of at most 1.5 yuan (or an
    // unreadable one) counts as no minimum.
    std::optional<Money> minimum() const;
    static constexpr qint64 noMinimumUpToFen = 150;
    // Whether the packet may be taken off an order whose goods come to `goods`: usable (status
    // 1), its amount readable, and its minimum, when it states one, readable and reached. A
    // packet whose minimum cannot be read is not offered: its condition is unknown.
    bool mayApplyTo(Money goods) const;

private:
    QString m_ID;
    std::optional<int> m_status;
    QString m_amount;
    QString m_minamount;
    QString m_catename;
    QString m_starttime;
    QString m_endtime;
};
