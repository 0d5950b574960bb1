#pragma once

#include "core/BaseViewController.h"
#include "core/ScreenLoad.h"
#include "home/CarzyRushActivityViewController.h"
#include "home/CarzyRushModel.h"
#include "home/TimerShaftView.h"
#include "platform/ui/ScrollView.h"

#include <QList>
#include <QPointer>

// The flash sales: every session of the shop on a time axis of five slots, over paged session
// pages, one per slot. It opens on the running session, serves its pages (goods page, reload on
// pull-down) and buys a flash-sale item at once into the order confirmation.
class CarzyRushViewController : public BaseViewController,
                                public ScrollViewDelegate,
                                public CarzyRushActivityViewControllerDelegate
{
    Q_OBJECT
public:
    static constexpr int pageCount = 5;
    static inline const QString listPath = QStringLiteral("/activity/getlist");

    explicit CarzyRushViewController(QObject *parent = nullptr);

    void viewDidLoad() override;

    // Loads every session (also the pull-down of a page).
    void requestActivityData();
    // Lays the reply's sessions out on the axis and feeds the page on show.
    void handlData(const CarzyRushSessions &sessions);
    // Shows slot currentIndex: highlights it, scrolls to its page and gives the page its session.
    void reloadTableView();
    void backClick();
    // Buys one of the item at once, into the order confirmation.
    void buyNow(const CarzyRushDetailModel &item);

    void goToGoodsDetail(const QString &goodsID) override;
    void clickButton(const CarzyRushDetailModel &item) override;
    void pullDownUpdateData() override;
    void scrollViewDidEndDecelerating(ScrollView *scrollView) override;
    void noNetworkRequestAgain() override;
    void failRequestAgain() override;

    // Parts and state, for tests.
    TimerShaftView *timerShaftView() const { return m_timerShaftView; }
    ScrollView *scrollView() const { return m_scrollView; }
    const QList<CarzyRushModelPtr> &sourceData() const { return m_sourceData; }
    int currentIndex() const { return m_currentIndex; }
    CarzyRushActivityViewController *page(int index) const;
    // A purchase's confirmation is on its way: further buy taps are ignored until it is answered.
    bool isBuying() const { return m_buying; }

private:
    void createTimerShaftView();
    void createScrollView();
    void setUpLoad();
    void buyAnswered();

    QPointer<TimerShaftView> m_timerShaftView;
    QPointer<ScrollView> m_scrollView;
    QList<CarzyRushModelPtr> m_sourceData;
    QList<QPointer<CarzyRushActivityViewController>> m_pages;
    int m_currentIndex = 2;
    bool m_loadedOnce = false;
    ScreenLoad m_load{this};
    bool m_buying = false;
};
