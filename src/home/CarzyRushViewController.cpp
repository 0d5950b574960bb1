#include "home/CarzyRushViewController.h"

#include "core/AppConfig.h"
#include "core/BarButtonItem.h"
#include "core/InvoiceConfirmation.h"
#include "core/NotificationNames.h"
#include "core/Palette.h"
#include "core/ScreenLoad.h"
#include "core/ScreenRoutes.h"
#include "home/TimerShaftView.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Background.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SaneGeometry.h"
#include "platform/ui/Screen.h"

#include <QPushButton>

namespace {

const QString kBuyFailed = ScreenLoad::failureText();
const QString kCannotBuy = QStringLiteral("该商品暂时无法购买");
constexpr qreal kAxisTop = 4;

void postPullDownUpdateComplete()
{
    NotificationCenter::defaultCenter().postNotificationName(QString::fromLatin1(NotificationName::PullDownUpdateComplete));
}

// The five sessions the axis shows: from the start, unless the session a shopper comes for would
// fall past the last slot; then the window moves on so that it stands in the middle, with the
// sessions just before and after it beside it.
QList<CarzyRushModelPtr> axisWindow(const CarzyRushSessions &sessions, int *focusSlot)
{
    const int count = int(sessions.sessions.size());
    const int focus = sessions.focusIndex();
    int start = 0;
    if (focus >= CarzyRushViewController::pageCount)
        start = qBound(0, focus - CarzyRushViewController::pageCount / 2, count - CarzyRushViewController::pageCount);
    *focusSlot = focus < 0 ? CarzyRushViewController::pageCount / 2 : focus - start;
    return sessions.sessions.mid(start, CarzyRushViewController::pageCount);
}

} // namespace

CarzyRushViewController::CarzyRushViewController(QObject *parent) : BaseViewController(parent)
{
    setHidesBottomBarWhenPushed(true);
}

CarzyRushActivityViewController *CarzyRushViewController::page(int index) const
{
    return index >= 0 && index < m_pages.size() ? m_pages.at(index).data() : nullptr;
}

void CarzyRushViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    Background::fill(view(), Palette::background);
    setTitle(QStringLiteral("疯狂抢购"));
    m_currentIndex = 2;

    QPushButton *back = BarButtonItem::back();
    connect(back, &QPushButton::clicked, this, &CarzyRushViewController::backClick);
    setLeftBarButtonItem(back);

    // The pages are this screen's children and hold it without owning it, so leaving by any
    // road frees them with it.
    for (int i = 0; i < pageCount; ++i) {
        auto *page = new CarzyRushActivityViewController(this);
        page->setDelegate(this);
        m_pages.append(page);
    }
    setUpLoad();
    requestActivityData();
}

void CarzyRushViewController::setUpLoad()
{
    // Before any session is shown a failure is the retry view; once shown, a failed reload (a
    // page's pull-down) keeps them and says so. Every answer, and a load the network check
    // stopped, ends a page's pull-down.
    // "msg" is read by the sessions: a null one is no session at all.
    m_load.setPayload(ScreenLoad::Payload::Any);
    m_load.setFailureView(ScreenLoad::FailureView::RetryView, 0);
    m_load.setRefusalShowsFailureView(true);
    m_load.setChecksNetwork(true);
    m_load.setFinished(postPullDownUpdateComplete);
}

void CarzyRushViewController::requestActivityData()
{
    m_load.send(listPath, {}, [this](const QJsonValue &msg) {
        const std::optional<CarzyRushSessions> sessions = CarzyRushSessions::fromPayload(msg);
        if (!sessions)
            return false;
        handlData(*sessions);
        m_load.setFailureView(ScreenLoad::FailureView::Toast);
        m_load.setRefusalShowsFailureView(false);
        return true;
    });
}

void CarzyRushViewController::handlData(const CarzyRushSessions &sessions)
{
    int focusSlot = 2;
    m_sourceData = axisWindow(sessions, &focusSlot);
    // The first load opens on the session a shopper comes for; later loads keep the slot on show.
    if (!m_loadedOnce)
        m_currentIndex = qBound(0, focusSlot, pageCount - 1);
    m_loadedOnce = true;

    createTimerShaftView();
    m_timerShaftView->setData(m_sourceData);
    createScrollView();
    const qreal W = Screen::width();
    m_scrollView->setContentSize(QSizeF(pageCount * W, 0));
    m_scrollView->setContentOffset(QPointF(m_currentIndex * W, 0), false);
    reloadTableView();
}

void CarzyRushViewController::createTimerShaftView()
{
    if (m_timerShaftView)
        return;
    m_timerShaftView = new TimerShaftView(view());
    m_timerShaftView->move(0, qRound(kAxisTop));
    QPointer<CarzyRushViewController> self(this);
    m_timerShaftView->setClickIndex([self](int index) {
        if (!self)
            return;
        self->m_currentIndex = index;
        self->reloadTableView();
    });
    m_timerShaftView->show();
}

void CarzyRushViewController::createScrollView()
{
    if (m_scrollView)
        return;
    const qreal W = Screen::width(), H = Screen::height();
    const qreal top = kAxisTop + TimerShaftView::axisHeight;
    m_scrollView = new ScrollView(view());
    m_scrollView->setGeometry(pixelRect(QRectF(0, top, W, saneLength(H - top - Screen::navigationBarHeight))));
    m_scrollView->setPagingEnabled(true);
    m_scrollView->setBounces(false);
    m_scrollView->setShowsHorizontalScrollIndicator(false);
    m_scrollView->setShowsVerticalScrollIndicator(false);
    m_scrollView->setBackgroundColor(Palette::background);
    m_scrollView->setScrollDelegate(this);
    m_scrollView->show();
    // Below the axis, so the pointer under the selected slot stays over the pages.
    m_scrollView->stackUnder(m_timerShaftView);
}

void CarzyRushViewController::reloadTableView()
{
    if (m_currentIndex < 0 || m_currentIndex >= pageCount || !m_timerShaftView || !m_scrollView)
        return;
    const qreal W = Screen::width();
    m_timerShaftView->selectedIndex(m_currentIndex);
    m_scrollView->setContentOffset(QPointF(m_currentIndex * W, 0), true);

    CarzyRushActivityViewController *shown = page(m_currentIndex);
    if (!shown)
        return;
    shown->setModel(m_currentIndex < m_sourceData.size() ? m_sourceData.at(m_currentIndex) : nullptr);
    // Pages enter the paged area when first shown.
    QWidget *pageView = shown->view();
    if (pageView->parentWidget() != m_scrollView->contentView()) {
        pageView->setGeometry(pixelRect(QRectF(m_currentIndex * W, 0, W, m_scrollView->height())));
        if (shown->tableView())
            shown->tableView()->setGeometry(pageView->rect());
        m_scrollView->addSubview(pageView);
        pageView->show();
    }
}

void CarzyRushViewController::scrollViewDidEndDecelerating(ScrollView *scrollView)
{
    const qreal W = Screen::width();
    if (!scrollView || W <= 0)
        return;
    const int index = qBound(0, int(scrollView->contentOffset().x() / W), pageCount - 1);
    if (index == m_currentIndex)
        return;
    m_currentIndex = index;
    reloadTableView();
}

void CarzyRushViewController::backClick()
{
    if (NavigationController *nav = navigationController())
        nav->popViewControllerAnimated(true);
}

void CarzyRushViewController::goToGoodsDetail(const QString &goodsID)
{
    // A row without a goods id has no page to open.
    if (goodsID.trimmed().isEmpty() || placeholderShown())
        return;
    if (NavigationController *nav = navigationController())
        nav->pushViewController(ScreenRoutes::make(ScreenRoutes::GoodsDetail, {{QStringLiteral("goodsID"), goodsID}}),
                                true);
}

void CarzyRushViewController::clickButton(const CarzyRushDetailModel &item)
{
    buyNow(item);
}

void CarzyRushViewController::pullDownUpdateData()
{
    requestActivityData();
}

void CarzyRushViewController::buyNow(const CarzyRushDetailModel &item)
{
    // A second tap while the first is on its way would confirm the order twice.
    if (m_buying || placeholderShown())
        return;
    if (!AppConfig::isLogin()) {
        if (NavigationController *nav = navigationController())
            nav->pushViewController(ScreenRoutes::make(ScreenRoutes::Login, {{QStringLiteral("type"), 0}}), true);
        return;
    }
    // Without its checkout key or variant the server could only refuse; say so here.
    if (item.invoicekey().trimmed().isEmpty() || item.defautsku_id().trimmed().isEmpty()) {
        showTool(kCannotBuy);
        return;
    }
    const InvoiceConfirmation::Request request{item.invoicekey(), item.defautsku_id(), QStringLiteral("1"),
                                               QStringLiteral("1")};
    m_buying = true;
    QPointer<CarzyRushViewController> self(this);
    InvoiceConfirmation::send(
        this, request, InvoiceConfirmation::TextStyle::Toast,
        [self, request](const QJsonValue &payload) {
            if (!self)
                return;
            self->buyAnswered();
            if (!payload.isObject()) {
                self->showTool(kBuyFailed);
                return;
            }
            if (NavigationController *nav = self->navigationController())
                nav->pushViewController(InvoiceConfirmation::confirmationScreen(payload, request, self), true);
        },
        [self] {
            if (!self)
                return;
            self->buyAnswered();
            self->showTool(kBuyFailed);
        },
        [self] {
            if (self)
                self->buyAnswered();
        });
}

void CarzyRushViewController::buyAnswered()
{
    m_buying = false;
}

void CarzyRushViewController::noNetworkRequestAgain()
{
    BaseViewController::noNetworkRequestAgain();
    requestActivityData();
}

void CarzyRushViewController::failRequestAgain()
{
    BaseViewController::failRequestAgain();
    requestActivityData();
}
