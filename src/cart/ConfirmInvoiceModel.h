#pragma once

#include "cart/AddressModel.h"
#include "cart/BonusModel.h"
#include "cart/ConfirmInvoiceDetailModel.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// The order that would be placed, as the order confirmation's reply describes it: its parcels,
// amounts, the red packets that may be applied, the default delivery address and whether the
// customs note must be shown. Amounts stay the server's decimal text.
class ConfirmInvoiceModel
{
public:
    using Package = QList<ConfirmInvoiceDetailModel>;

    // The "msg" object of the reply; anything that is not an object reads as an empty payload.
    static ConfirmInvoiceModel fromJson(const QJsonValue &msg);

    // Parcels in server order, each a list of goods lines; none when the reply had no list.
    std::optional<QList<Package>> packageList() const { return m_packageList; }
    QString price() const { return m_price; }
    void setPrice(const QString &price) { m_price = price; }
    QString freight() const { return m_freight; }
    QString tax() const { return m_tax; }
    // The amount to pay before a red packet.
    QString balance() const { return m_balance; }
    void setBalance(const QString &balance) { m_balance = balance; }
    QString userinfocheckswitch() const { return m_userinfocheckswitch; }
    // A goods amount, freight and balance that the shop's amount rule reads (Money::fromString;
    // one the payload leaves out is 0): without them the confirmation offers no payment.
    // (Whether a reply is such an order at all, with parcels the member sees, is decided on the
    // reply itself, before the confirmation opens: InvoiceConfirmation::isPayable.)
    bool isPayable() const;
    // The customs note must be shown ("userinfocheckswitch" of integer value 1).
    bool showsCustomsNote() const;
    // Never missing: a reply without red packets offers none.
    const QList<BonusModel> &redpacket() const { return m_redpacket; }
    // The member's default address; none when the payload has none.
    std::optional<AddressModel> addressinfo() const { return m_addressinfo; }

private:
    std::optional<QList<Package>> m_packageList;
    QString m_price;
    QString m_freight;
    QString m_tax;
    QString m_balance;
    QString m_userinfocheckswitch;
    QList<BonusModel> m_redpacket;
    std::optional<AddressModel> m_addressinfo;
};
