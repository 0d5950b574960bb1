#pragma once

#include "core/BaseViewController.h"
#include "core/EndTimeCountdown.h"
#include "home/CarzyRushModel.h"
#include "core/XTRefreshGifHeader.h"
#include "platform/foundation/DelegateRef.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TableView.h"

#include <QPointer>

class QLabel;

// What a session page reports to the screen that shows it.
class CarzyRushActivityViewControllerDelegate
{
public:
    virtual ~CarzyRushActivityViewControllerDelegate() = default;
    // The goods id of a tapped row.
    virtual void goToGoodsDetail(const QString &goodsID) = 0;
    // The item whose buy button was tapped while it could be bought.
    virtual void clickButton(const CarzyRushDetailModel &item) = 0;
    // The member pulled the list down: reload, then post "PullDownUpdate_Complete".
    virtual void pullDownUpdateData() = 0;
};

// One flash-sale session's goods, or the no-activity picture when its slot has no session. While
// the session carries its times, a line above the goods counts down to its end (or its start) from
// the clock at every tick, and the rows follow when it starts or ends.
class CarzyRushActivityViewController : public BaseViewController,
                                        public TableViewDataSource,
                                        public TableViewDelegate
{
    Q_OBJECT
public:
    static constexpr qreal countDownHeight = 30;

    explicit CarzyRushActivityViewController(QObject *parent = nullptr);
    ~CarzyRushActivityViewController() override;

    // Held without owning it: the screen owns its pages, not the other way round.
    CarzyRushActivityViewControllerDelegate *delegate() const { return m_delegate.get(); }
    void setDelegate(CarzyRushActivityViewControllerDelegate *delegate);

    CarzyRushModelPtr model() const { return m_model; }
    // A new session shows its goods; null shows the no-activity picture; the session already
    // held changes nothing.
    void setModel(const CarzyRushModelPtr &model);

    // Ends a pull-to-refresh (on "PullDownUpdate_Complete").
    void hideRefresh();
    // One tick of the countdown: the text and the rows from the session's times and the clock.
    void countDown();

    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;

    // Parts, for tests.
    TableView *tableView() const { return m_tableView; }
    ImageView *noActivityImgView() const { return m_noActivityImgView; }
    XTRefreshGifHeader *refreshHeader() const { return m_header; }
    QLabel *countDownLabel() const { return m_countDownLabel; }
    bool isCountingDown() const { return m_countdown.isTicking(); }

private:
    void createTableView();
    void showNoActivity();
    // The countdown line and the rows' state for the session held; starts or stops the ticks.
    void startCountDown();
    void stopCountDown();
    // Hands the item to the delegate when the session still runs at the moment of the tap.
    void buy(const CarzyRushDetailModel &item);

    DelegateRef<CarzyRushActivityViewControllerDelegate> m_delegate;
    CarzyRushModelPtr m_model;
    QPointer<TableView> m_tableView;
    QPointer<ImageView> m_noActivityImgView;
    QPointer<XTRefreshGifHeader> m_header;
    QPointer<QLabel> m_countDownLabel;
    EndTimeCountdown m_countdown;
    // The time the count runs to: the session's start, then its end.
    std::optional<double> m_countingTo;
    // The state the rows were last drawn in, to redraw them when the session starts or ends.
    QString m_shownStatus;
};
