#pragma once

#include "core/BaseViewController.h"
#include "core/ScreenLoad.h"
#include "member/ExpressModel.h"
#include "member/PackageModel.h"
#include "platform/ui/TableView.h"

#include <QList>
#include <QPointer>
#include <QStringList>

#include <optional>

class QAbstractButton;

// The tracking of an order's parcels ("物流信息"): a tab per parcel, and for the chosen one its
// goods, its state, carrier and tracking number and the carrier's events as a time line, newest
// first. Only the chosen parcel's latest answer is ever shown: choosing another parcel clears its
// tracking, and an answer for a parcel no longer chosen is dropped. The goods the order gave for a
// parcel stay shown when its tracking fails.
class LogisticsViewController : public BaseViewController, public TableViewDataSource, public TableViewDelegate
{
    Q_OBJECT
public:
    static constexpr int switcherHeight = 44;
    static constexpr int firstButtonTag = 10;
    static constexpr int lineTag = 888;

    explicit LogisticsViewController(QObject *parent = nullptr);

    // Set before the screen is shown: the ids of every parcel of the order, in order, and the
    // index of the parcel shown first (an index outside the list shows the first parcel).
    QStringList ids() const { return m_ids; }
    void setIds(const QStringList &ids)
    {
        m_ids = ids;
        m_parcelGoods.clear(); // no goods known for ids alone
    }
    // The order's parcels, for openers that have them: their ids, and the goods each parcel shows
    // until its tracking arrives and when its tracking cannot be loaded.
    void setPackages(const QList<PackageModel> &parcels);
    int selectPackage() const { return m_selectPackage; }
    void setSelectPackage(int index) { m_selectPackage = index; }

    // The tracking on screen; none until the chosen parcel's answer arrives.
    const std::optional<ExpressModel> &expressModel() const { return m_expressModel; }
    void setExpressModel(const std::optional<ExpressModel> &model);

    void viewDidLoad() override;
    void backClick();
    // A tap on the tab of parcel `index`.
    void selectAction(int index);
    void failRequestAgain() override;
    void noNetworkRequestAgain() override;

    int numberOfSections(TableView *tableView) override;
    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;
    qreal heightForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;
    QWidget *viewForHeaderInSection(TableView *tableView, int section) override;

    // The chosen parcel's goods lines: those of its tracking once it has arrived with goods, else
    // those the order gave.
    QList<PackageGoodsModel> shownGoods() const;

    TableView *tableView() const { return m_tableView; }
    QWidget *switcherView() const { return m_switcher; }
    QList<QAbstractButton *> buttons() const;
    QAbstractButton *selectedButton() const { return m_selectedButton; }

private:
    void loadPackage();
    TableViewCell *summaryCell(TableView *tableView, const IndexPath &indexPath);

    QStringList m_ids;
    QList<QList<PackageGoodsModel>> m_parcelGoods;
    int m_selectPackage = 0;
    std::optional<ExpressModel> m_expressModel;
    // Only the chosen parcel's latest load is shown.
    ScreenLoad m_load{this};
    QWidget *m_switcher = nullptr;
    TableView *m_tableView = nullptr;
    QList<QPointer<QAbstractButton>> m_buttons;
    QPointer<QAbstractButton> m_selectedButton;
};
