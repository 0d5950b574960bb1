#pragma once

#include "goods/AttributeModel.h"
#include "goods/PicModel.h"
#include "goods/RepertoryModel.h"
#include "goods/SkuModel.h"

#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

// One goods item as "/goods/detail" delivers it (the reply's "msg"). Read leniently: a null or
// missing key leaves a text empty and a list empty; a list that is not an array is empty; list
// elements that are not objects are skipped. Flags stay text ("0", "1") as the server sent them.
class GoodsDetailModel
{
public:
    // Anything but an object gives an empty goods item.
    static GoodsDetailModel fromJson(const QJsonValue &msg);

    QString ID() const { return m_ID; }
    void setID(const QString &ID) { m_ID = ID; }
    QString name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }
    QString des() const { return m_des; } // short description, from "des.des"
    QString content() const { return m_content; } // HTML of the details tab, from "content.content"
    void setContent(const QString &content) { m_content = content; }
    QString invoicekey() const { return m_invoicekey; } // order key sent with buy now
    QString isonsale() const { return m_isonsale; } // "0": off sale
    QString isalone() const { return m_isalone; } // "1": buy now only, no cart
    void setIsalone(const QString &isalone) { m_isalone = isalone; }

    // The SKU in force when none is preselected; none when the reply has no object under the key.
    std::optional<SkuModel> defaultsku() const { return m_defaultsku; }
    QString defautsku_id() const { return m_defautsku_id; }

    // In server order.
    QList<AttributeModel> attrlist() const { return m_attrlist; }
    QList<PicModel> piclist() const { return m_piclist; }
    QList<SkuModel> skulist() const { return m_skulist; }
    QList<RepertoryModel> repertory() const { return m_repertory; }

private:
    QString m_ID;
    QString m_name;
    QString m_des;
    QString m_content;
    QString m_invoicekey;
    QString m_isonsale;
    QString m_isalone;
    std::optional<SkuModel> m_defaultsku;
    QString m_defautsku_id;
    QList<AttributeModel> m_attrlist;
    QList<PicModel> m_piclist;
    QList<SkuModel> m_skulist;
    QList<RepertoryModel> m_repertory;
};
