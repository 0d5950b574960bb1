#pragma once

#include "core/BaseViewController.h"

// A goods list by source type (0 keyword, 1 home channel, 2 category, 3 brand, 4 chosen goods,
// 5 places). Its inputs are set before it is pushed.
class GoodsListViewController : public BaseViewController
{
    Q_OBJECT
public:
    explicit GoodsListViewController(QObject *parent = nullptr);

    int sourceType() const { return m_sourceType; }
    void setSourceType(int type) { m_sourceType = type; }
    QString categoryID() const { return m_categoryID; }
    void setCategoryID(const QString &id) { m_categoryID = id; }
    QString manyGoodsIds() const { return m_manyGoodsIds; }
    void setManyGoodsIds(const QString &ids) { m_manyGoodsIds = ids; }

protected:
    void viewDidLoad() override;

private:
    int m_sourceType = 0;
    QString m_categoryID;
    QString m_manyGoodsIds;
};
