#pragma once

#include "home/CarzyRushDetailModel.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

class CarzyRushModel;
// Sessions are shared between the screen and its pages and compared by identity: a page handed
// the session it already shows does nothing.
using CarzyRushModelPtr = std::shared_ptr<const CarzyRushModel>;

// One flash-sale session: its name and time as the axis shows them, its state and its goods.
// A missing or null key leaves text empty; a session without "productlist" has no list at all.
class CarzyRushModel
{
public:
    static CarzyRushModel fromJson(const QJsonObject &object);

    QString actname() const { return m_actname; }
    QString actdate() const { return m_actdate; }
    QString status() const { return m_status; } // "old", "now" or "new"
    void setStatus(const QString &status) { m_status = status; }
    QString label() const { return m_label; }
    void setLabel(const QString &label) { m_label = label; }
    // The goods in server order; none when the reply had no list. Entries that are not objects
    // are left out.
    const std::optional<QList<CarzyRushDetailModel>> &productlist() const { return m_productlist; }

    int productCount() const { return m_productlist ? int(m_productlist->size()) : 0; }

private:
    QString m_actname;
    QString m_actdate;
    QString m_status;
    QString m_label;
    std::optional<QList<CarzyRushDetailModel>> m_productlist;
};

// The sessions of the flash-sale reply, in axis order: the ended ones, then the running ones,
// then those to come, each list in server order.
struct CarzyRushSessions
{
    QList<CarzyRushModelPtr> sessions;
    int endedCount = 0;
    int runningCount = 0;

    // Reads the reply's "msg": {"old":{"list":[…]}, "now":{"list":[…]}, "new":{"list":[…]}}; a
    // null or missing msg, group or list adds nothing. None when msg, a group or a list is of
    // another kind.
    static std::optional<CarzyRushSessions> fromPayload(const QJsonValue &msg);

    // The session a shopper comes for: the first running one, else the first to come, else the
    // last that ended; -1 when there is none.
    int focusIndex() const;
};
