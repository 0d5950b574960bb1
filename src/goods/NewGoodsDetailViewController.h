#pragma once

#include "core/BaseViewController.h"

// The goods page of one goods item, opened with its id.
class NewGoodsDetailViewController : public BaseViewController
{
    Q_OBJECT
public:
    explicit NewGoodsDetailViewController(QObject *parent = nullptr);

    QString goodsID() const { return m_goodsID; }
    void setGoodsID(const QString &id) { m_goodsID = id; }

protected:
    void viewDidLoad() override;

private:
    QString m_goodsID;
};
