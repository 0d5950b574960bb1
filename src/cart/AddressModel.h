#pragma once

#include "cart/AreaModel.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// One delivery address of the member. Goods from abroad clear customs in the receiver's name, so
// an address carries the receiver's identity-card number beside name, mobile number and place.
// Text fields are the server's text (null or missing: empty; a number: its decimal text).
class AddressModel
{
public:
    static AddressModel fromJson(const QJsonObject &object);

    // Sent as "id" (delete, edit, detail) and as "addressid" with an order.
    QString ID() const { return m_ID; }
    void setID(const QString &ID) { m_ID = ID; }
    QString name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }
    QString tel() const { return m_tel; }
    QString idcard() const { return m_idcard; }
    // An identity number as it is shown on screen: the first three and the last four characters,
    // the rest starred (all starred when it is too short to hide anything otherwise).
    static QString maskIdcard(const QString &idcard);
    // The lowest area chosen: the district, or the street when one was chosen.
    QString areaid() const { return m_areaid; }
    QString detail() const { return m_detail; }
    void setDetail(const QString &detail) { m_detail = detail; }
    // The names of the area levels run together, shown in front of detail().
    QString fullname() const { return m_fullname; }
    // The area levels from the province down (three, or four with a street); none when the
    // reply carried no "full" array.
    std::optional<QList<AreaModel>> full() const { return m_full; }
    // "def" as the server sent it, read as a whole number (1 or "1"); none when missing or unreadable.
    std::optional<int> def() const { return m_def; }
    bool isDefault() const { return m_def == 1; }
    // Kept on the client only: the order's current address in the choosing list.
    std::optional<bool> isSelected() const { return m_isSelected; }
    void setIsSelected(std::optional<bool> selected) { m_isSelected = selected; }

private:
    QString m_ID;
    QString m_name;
    QString m_tel;
    QString m_idcard;
    QString m_areaid;
    QString m_detail;
    QString m_fullname;
    std::optional<QList<AreaModel>> m_full;
    std::optional<int> m_def;
    std::optional<bool> m_isSelected;
};
