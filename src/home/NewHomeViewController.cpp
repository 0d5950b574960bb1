/*
 * Builds the home tab's top bar, its channel title strip and a paged channel area, then fills them
 * from two backend requests made in turn: the category list, then the optional activity entry.
 * After that, buildChannels makes one title and one child controller per entry. The first request
 * waits for Reachability's first answer and shows the no-network or retry views when it cannot go
 * on. Swiping the big scroll view rescales the titles at every step. settle, at the end of a swipe
 * or animation, recentres the strip, fixes the scales and lets showPage build the settled
 * channel's view once. Focus on the search bar opens the shared search overlay on first use, and
 * the bar's key releases are forwarded to it.
 */
#include "home/NewHomeViewController.h"

#include "catalogue/GoodsListViewController.h"
#include "core/NotificationNames.h"
#include "core/Palette.h"
#include "core/ScreenLoad.h"
#include "core/ScreenRoutes.h"
#include "home/HomeIndexActivityViewController.h"
#include "home/RecommendModuleModel.h"
#include "home/RecommendViewController.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Reachability.h"
#include "platform/ui/Background.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QJsonArray>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

#include <algorithm>
#include <cmath>

namespace {
// Height of the title strip; the separator line and the big scroll view start below it, at 64 + 35
// and 64 + 35 + 1.
constexpr int kStripHeight = 35;
// Colour of a title at exactly scale 0.
constexpr QColor kGrey{89, 89, 89};

// The bar's search field: a white pill with the text 10 points in. The bar's controls paint
// themselves instead of taking style sheets: each style sheet gave its widget a style of its own
// to make and polish before the first frame.
class PillField : public QLineEdit
{
public:
    explicit PillField(QWidget *parent) : QLineEdit(parent)
    {
        // The line edit's frame and base are turned off, so only the rounded white pill drawn in
        // paintEvent shows behind the text.
        setFrame(false);
        setTextMargins(10, 0, 10, 0);
        QPalette pal = palette();
        pal.setColor(QPalette::Base, Qt::transparent);
        setPalette(pal);
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        {
            // The painter is scoped so that it ends before the base class paints the text with a
            // painter of its own on the same widget.
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(Qt::white);
            // A radius of 13 on a field 30 high gives nearly round ends.
            painter.drawRoundedRect(QRectF(rect()), 13, 13);
        }
        QLineEdit::paintEvent(event);
    }
};

// A button of the bar: its text in white, no panel in any state (pressed, checked or focused).
class BarButton : public QPushButton
{
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent *) override
    {
        // A button without text draws nothing of its own; the scan button shows only its child
        // ImageView.
        if (text().isEmpty())
            return;
        QPainter painter(this);
        painter.setPen(Qt::white);
        painter.drawText(rect(), Qt::AlignCenter, text());
    }
};

// Only the recommendation and activity channels count as main. They show the scan button, and any
// other channel shows the filter button (see updateRightButtons).
bool isMainChannel(const QJsonObject &entry)
{
    const QString type = entry.value(QStringLiteral("toptype")).toString();
    return type == QStringLiteral("推荐") || type == QStringLiteral("活动");
}
} // namespace

// ---- NavTitleView

NavTitleView::NavTitleView(const QRect &frame, const QString &title, QWidget *parent) : QWidget(parent)
{
    setGeometry(frame);
    m_titleLabel = new QLabel(title, this);
    m_titleLabel->setAlignment(Qt::AlignCenter);
    m_titleLabel->setGeometry(rect());
    // A new title starts grey and small until buildChannels or settle raises its scale.
    setScale(0);
}

qreal NavTitleView::textWidth(const QString &title)
{
    // Measured at 18, the largest size a title takes, so a frame sized from this fits the text at
    // every scale.
    return QFontMetricsF(Palette::systemFont(18)).horizontalAdvance(title);
}

void NavTitleView::setScale(qreal scale)
{
    // Out-of-range values from the swipe arithmetic are clamped; setScale(1.2) acts as 1, and a
    // negative value acts as 0.
    m_scale = std::clamp(scale, 0.0, 1.0);
    // Any scale above 0 is a shade of red, so only exactly 0 is grey; at 0.5 the colour is (0.5,
    // 0, 0).
    const QColor color = m_scale == 0 ? kGrey : QColor::fromRgbF(float(m_scale), 0, 0);
    // A label has no transform: the font size carries the emphasis from 0.83 to 1 of 18.
    QFont font = Palette::systemFont(18);
    // At scale 0 the size is lround(14.94) = 15 pixels, at 0.5 it is lround(16.47) = 16, and at 1
    // it is 18; the max keeps it at least 1.
    font.setPixelSize(std::max(1, int(std::lround(18 * (0.83 + 0.17 * m_scale)))));
    m_titleLabel->setFont(font);
    // The palette, not a style sheet: this runs at every step of a swipe.
    QPalette pal = m_titleLabel->palette();
    pal.setColor(QPalette::WindowText, color);
    m_titleLabel->setPalette(pal);
}

// ---- NewHomeViewController

NewHomeViewController::NewHomeViewController(QObject *parent)
    : BaseViewController(parent), m_activityPopup(new HomeActivityPopup(this))
{
}

NewHomeViewController::~NewHomeViewController()
{
    // Removes the notification lambdas, which capture this.
    NotificationCenter::defaultCenter().removeObserver(this);
    // Its forced card lives on the tab bar controller's view, which may outlive this screen.
    delete m_activityPopup;
}

SearchViewController *NewHomeViewController::searchViewController()
{
    // Built on first use, from the bar's focus event. m_searchViewController is a QPointer, so
    // while the overlay lives later calls return the same one, and a deleted one is made again.
    if (!m_searchViewController) {
        auto *search = new SearchViewController(this);
        search->setDelegate(this);
        m_searchViewController = search;
    }
    return m_searchViewController;
}

void NewHomeViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    const int W = Screen::width(), H = Screen::height();
    Background::fill(view(), Palette::background);

    m_navigationView = new QWidget(view());
    m_navigationView->setGeometry(0, 0, W, 64);
    Background::fill(m_navigationView, Palette::accent);
    m_leftLogo = new ImageView(m_navigationView);
    m_leftLogo->setGeometry(16, 28, 50, 27);
    m_leftLogo->setImageNamed(QStringLiteral("nav_log"));

    // The search bar is a plain field until the member taps it; the search overlay and its
    // collection are built then, not at start.
    auto *bar = new PillField(m_navigationView);
    bar->setObjectName(QStringLiteral("searchBar"));
    bar->setPlaceholderText(QStringLiteral("搜索商品"));
    // The logo ends at 16 + 50 = 66, so the bar sits at x 64, y 27, with width W - 121 (254 on a
    // 375-wide screen), height 30.
    bar->setGeometry(m_leftLogo->geometry().right() + 1 - 2, 28 - 1, W - 55 - (m_leftLogo->geometry().right() + 1), 30);
    // Focus comes from a tap only: as the window's first field it would otherwise take the focus
    // when the window comes up, and the search would open by itself at every launch.
    bar->setFocusPolicy(Qt::ClickFocus);
    // The home filters the bar's focus and key events to open and feed the search overlay.
    bar->installEventFilter(this);
    m_searchBar = bar;
    m_searchBarObject = bar;

    // All three right buttons share this one frame, and only one of them shows at a time; y is 28
    // - 3.5 truncated to 24.
    const QRect right(W - 60, int(28 - 3.5), 56, 33);
    m_navRightBtn1 = new BarButton(m_navigationView);
    m_navRightBtn1->setObjectName(QStringLiteral("scan"));
    m_navRightBtn1->setGeometry(right);
    m_navRightBtn2 = new BarButton(QStringLiteral("取消"), m_navigationView);
    m_navRightBtn2->setGeometry(right);
    m_navRightBtn2->hide();
    m_navRightBtn3 = new BarButton(QStringLiteral("筛选"), m_navigationView);
    m_navRightBtn3->setGeometry(right);
    // Checkable so that updateRightButtons can mirror whether the current list's filter panel is
    // open.
    m_navRightBtn3->setCheckable(true);
    m_navRightBtn3->hide();
    // The icon at its own size in the middle of the button, as a button shows its image.
    auto *scanIcon = new ImageView(m_navRightBtn1);
    scanIcon->setImageNamed(QStringLiteral("nav_saoyisao"));
    // boundedTo keeps an icon larger than 56 by 33 inside the button.
    const QSize iconSize = scanIcon->sizeHint().boundedTo(right.size());
    // Centred in the button: a 24 by 24 icon lands at (16, 4).
    scanIcon->setGeometry(QRect(QPoint((right.width() - iconSize.width()) / 2, (right.height() - iconSize.height()) / 2),
                                iconSize));
    connect(m_navRightBtn1, &QPushButton::clicked, this, &NewHomeViewController::saoyisao);
    connect(m_navRightBtn2, &QPushButton::clicked, this, &NewHomeViewController::searchBarCancel);
    connect(m_navRightBtn3, &QPushButton::clicked, this, &NewHomeViewController::shaixuan);

    m_smallScrollView = new ScrollView(view());
    m_smallScrollView->setGeometry(0, 64, W, kStripHeight);
    m_smallScrollView->setBackgroundColor(Qt::white);
    m_smallScrollView->setShowsHorizontalScrollIndicator(false);
    m_smallScrollView->setShowsVerticalScrollIndicator(false);
    auto *line = new QWidget(view());
    line->setGeometry(0, 64 + kStripHeight, W, 1);
    Background::fill(line, Palette::separator);

    m_bigScrollView = new ScrollView(view());
    // Starts at y 100; on a screen 667 high its height is 667 - 64 - 49 - 35 - 0.5 = 518.5,
    // truncated to 518.
    m_bigScrollView->setGeometry(0, 64 + kStripHeight + 1, W, int(H - 64 - 49 - kStripHeight - 0.5));
    // Paging keeps each settled offset a whole multiple of the width, which currentIndex relies
    // on.
    m_bigScrollView->setPagingEnabled(true);
    m_bigScrollView->setBounces(false);
    m_bigScrollView->setShowsHorizontalScrollIndicator(false);
    m_bigScrollView->setShowsVerticalScrollIndicator(false);
    // The home receives the swipe callbacks that drive the title scales and settle.
    m_bigScrollView->setScrollDelegate(this);

    NotificationCenter &center = NotificationCenter::defaultCenter();
    center.addObserver(this, QString::fromLatin1(NotificationName::SeletedFirstTab),
                       [this](const Notification &) { seletedFirstTabbar(); });
    // The list closed its panel by itself: the button shows the panel's real state.
    center.addObserver(this, QString::fromLatin1(NotificationName::HomeRightBtn),
                       [this](const Notification &) { updateRightButtons(); });

    // The channel list: without it the home has nothing to show, so a failure of any kind (a null
    // list included) is the retry view under the top bar.
    m_load.setPayload(ScreenLoad::Payload::List);
    // The retry view is placed at 64, below the top bar.
    m_load.setFailureView(ScreenLoad::FailureView::RetryView, 64);
    m_load.setRefusalShowsFailureView(true);
    m_load.setChecksNetwork(true);
    m_load.setCovers(false);
    // m_categoriesShown is set only in the reply handler, so when it is still false no activity
    // request follows and the loading picture must go here.
    m_load.setFinished([this] {
        // A list that came goes on to the activity channel, which hides the loading picture.
        if (!m_categoriesShown)
            hideHUD();
    });
    // The activity channel is offered or not: whatever its answer, the channels are built.
    m_activityLoad.setPayload(ScreenLoad::Payload::List);
    // No failure view of its own: a failed activity request still ends in the finished callback
    // below.
    m_activityLoad.setFailureView(ScreenLoad::FailureView::None);
    m_activityLoad.setCovers(false);
    // Builds from whatever m_topCategory and m_activityPath hold when this load finishes, with or
    // without an activity entry.
    m_activityLoad.setFinished([this] {
        hideHUD();
        buildChannels();
    });

    // The network's first answer comes after the first frame: the home waits for it behind its
    // loading picture rather than loading the backend before it has painted.
    showHUD();
    // The callback reaches the screen only through this QPointer, so it does nothing once the
    // screen is deleted.
    QPointer<NewHomeViewController> self(this);
    Reachability::shared().whenAnswered(this, [self](Reachability::Status status) {
        if (!self)
            return;
        // Any status other than NotReachable counts as online.
        if (status != Reachability::NotReachable) {
            self->requestTopCategory();
            return;
        }
        self->hideHUD();
        self->showTool(ScreenLoad::noNetworkText());
        self->showNoNetworkView(64);
    });
}

void NewHomeViewController::requestTopCategory()
{
    // An activity channel still asked for belongs to the list being replaced.
    m_activityLoad.drop();
    // Cleared so that a failed reload hides the loading picture in m_load's finished callback.
    m_categoriesShown = false;
    m_load.send(QStringLiteral("/attr/category"), {}, [this](const QJsonValue &msg) {
        // The recommendation entry always comes first, ahead of the server's entries. Non-object
        // entries are skipped, and a non-array reply reads as empty, giving a home with one
        // channel.
        QList<QJsonObject> list{QJsonObject{{"name", QStringLiteral("推荐")}, {"toptype", QStringLiteral("推荐")}}};
        for (const QJsonValue &v : msg.toArray())
            if (v.isObject())
                list << v.toObject();
        m_topCategory = list;
        m_categoriesShown = true;
        requestIndexActivity();
        return true;
    });
}

void NewHomeViewController::requestIndexActivity()
{
    // Cleared so that a path from an earlier list does not outlive a reply that has no entry.
    m_activityPath.clear();
    m_activityLoad.send(QStringLiteral("/mobile/indexactivity"), {}, [this](const QJsonValue &msg) {
        const QJsonArray list = msg.toArray();
        // Only the first entry is used: its params_value becomes the title (default "活动") and its
        // pic becomes the page path.
        if (!list.isEmpty() && list.first().isObject()) {
            const auto model = RecommendModuleModel::fromJson(list.first().toObject());
            QString title = model->params_value();
            if (title.isEmpty())
                title = QStringLiteral("活动");
            m_activityPath = model->pic();
            // Prepended, so an offered activity page becomes channel 0, before the recommendation.
            m_topCategory.prepend(QJsonObject{{"name", title}, {"toptype", QStringLiteral("活动")}});
        }
        return true;
    });
}

QList<NavTitleView *> NewHomeViewController::titleViews() const
{
    QList<NavTitleView *> list;
    // A title that has already been deleted gives a null entry here.
    for (const auto &t : m_titles)
        list << t.data();
    return list;
}

QList<ViewController *> NewHomeViewController::channels() const
{
    QList<ViewController *> list;
    for (const auto &c : m_channels)
        list << c.data();
    return list;
}

void NewHomeViewController::buildChannels()
{
    // Earlier titles and channels are deleted before the rebuild; a channel's view is deleted
    // explicitly because showPage put it into the big scroll view.
    for (const auto &t : std::as_const(m_titles))
        delete t.data();
    for (const auto &c : std::as_const(m_channels)) {
        if (c && c->isViewLoaded())
            delete c->view();
        delete c.data();
    }
    m_titles.clear();
    m_channels.clear();
    // After a category reply the list always holds the recommendation entry; this guard also
    // protects m_titles.first() below.
    if (m_topCategory.isEmpty())
        return;
    const int W = Screen::width();
    // Titles run left to right from x = 7 with no gaps, each 5 wider than its text: texts 30 and
    // 40 wide give frames at 7 (35 wide) and at 42 (45 wide).
    qreal x = 7;
    for (int i = 0; i < m_topCategory.size(); ++i) {
        const QJsonObject &entry = m_topCategory.at(i);
        const QString name = entry.value(QStringLiteral("name")).toString();
        const int width = int(std::ceil(NavTitleView::textWidth(name) + 5));
        auto *title = new NavTitleView(QRect(int(x), 0, width, kStripHeight), name);
        m_smallScrollView->addSubview(title);
        // The home watches each title for mouse releases, which eventFilter turns into lblClick.
        title->installEventFilter(this);
        title->show();
        m_titles << title;
        x += width;

        const QString type = entry.value(QStringLiteral("toptype")).toString();
        ViewController *child = nullptr;
        if (type == QStringLiteral("推荐")) {
            auto *recommend = new RecommendViewController(this);
            recommend->setNewHomeVC(this);
            // Every load of the channel, successful or not, asks for the pop-up until one came.
            recommend->setDidRequestFinish([this] {
                m_activityPopup->ask();
            });
            child = recommend;
        } else if (type == QStringLiteral("活动")) {
            // m_activityPath is whatever the activity reply left, possibly empty, in which case
            // the channel loads nothing.
            child = new HomeIndexActivityViewController(m_activityPath, this);
        } else {
            auto *list = new GoodsListViewController(this);
            // The category id is set later, in showPage, just before the view is built.
            list->setSourceType(GoodsListQuery::SourceType::Channel);
            child = list;
        }
        m_channels << child;
    }
    // In the two-title example x ends at 87, so the strip's content is 97 wide.
    m_smallScrollView->setContentSize(QSizeF(x + 10, kStripHeight));
    // One page per channel, each the screen's width: four channels on a 375-wide screen give 1500.
    m_bigScrollView->setContentSize(QSizeF(qreal(m_topCategory.size()) * W, m_bigScrollView->height()));
    m_bigScrollView->setContentOffset(QPointF(0, 0));
    // Only channel 0 is built now; the others wait until their page settles.
    showPage(0);
    m_titles.first()->setScale(1);
    updateRightButtons();
    // The activity page loads no recommendation first: the pop-up is asked for at once.
    if (qobject_cast<HomeIndexActivityViewController *>(m_channels.first().data()))
        m_activityPopup->ask();
}

void NewHomeViewController::showPage(int index)
{
    ViewController *child = m_channels.value(index);
    // A channel whose view exists is left alone, so each channel loads at most once per
    // buildChannels.
    if (!child || child->isViewLoaded())
        return;
    const QJsonObject &entry = m_topCategory.at(index);
    // Page k sits at k times the scroll view's width, matching the division in currentIndex.
    const QRect page(index * m_bigScrollView->width(), 0, m_bigScrollView->width(), m_bigScrollView->height());
    if (auto *list = qobject_cast<GoodsListViewController *>(child))
        list->setCategoryID(entry.value(QStringLiteral("id")).toVariant().toString());
    // Building the view is what makes the channel load.
    QWidget *v = child->view();
    v->setGeometry(page);
    m_bigScrollView->addSubview(v);
    if (auto *recommend = qobject_cast<RecommendViewController *>(child))
        recommend->tableView()->setGeometry(v->rect());
    else if (auto *activity = qobject_cast<HomeIndexActivityViewController *>(child))
        activity->webView()->setGeometry(v->rect());
    else if (auto *list = qobject_cast<GoodsListViewController *>(child))
        list->collectionView()->setGeometry(0, 0, Screen::width(), Screen::height() - 30 - 64 - 49);
    v->show();
    // The appearance calls are made here because the child's view is placed directly into the
    // scroll view.
    child->beginAppearanceTransition(true, false);
    child->endAppearanceTransition();
}

int NewHomeViewController::currentIndex() const
{
    // A zero width (no scroll view, or before layout) gives index 0; otherwise the offset is
    // truncated, so 1.6 pages reads as 1.
    const int width = m_bigScrollView ? m_bigScrollView->width() : 0;
    return width > 0 ? int(m_bigScrollView->contentOffset().x() / width) : 0;
}

void NewHomeViewController::scrollViewDidScroll(ScrollView *scrollView)
{
    if (scrollView != m_bigScrollView || m_titles.isEmpty() || scrollView->width() <= 0)
        return;
    // Stays set until settle, and lblClick ignores taps meanwhile.
    m_isScrolling = true;
    // At an offset of 1.25 pages, p is 1.25 and i is 1: title 1 gets 0.75 and title 2 gets 0.25,
    // so the two cross-fade as the page moves.
    const qreal p = std::fabs(scrollView->contentOffset().x() / scrollView->width());
    const int i = int(p);
    if (NavTitleView *t = m_titles.value(i))
        t->setScale(1 - (p - i));
    if (NavTitleView *t = m_titles.value(i + 1))
        t->setScale(p - i);
}

void NewHomeViewController::scrollViewDidEndDecelerating(ScrollView *scrollView)
{
    if (scrollView == m_bigScrollView)
        settle();
}

void NewHomeViewController::scrollViewDidEndScrollingAnimation(ScrollView *scrollView)
{
    if (scrollView == m_bigScrollView)
        settle();
}

void NewHomeViewController::settle()
{
    m_isScrolling = false;
    const int k = currentIndex();
    if (k < 0 || k >= m_topCategory.size())
        return;
    updateRightButtons();
    if (NavTitleView *label = m_titles.value(k)) {
        const qreal stripWidth = m_smallScrollView->width();
        // Centres the settled title, clamped to the content: with a 375 strip and 500 of content
        // maxX is 125, and a title centred at 100 gives -87.5, clamped to 0.
        const qreal maxX = std::max<qreal>(0, m_smallScrollView->contentSize().width() - stripWidth);
        const qreal x = std::clamp(label->geometry().center().x() - stripWidth / 2, 0.0, maxX);
        m_smallScrollView->setContentOffset(QPointF(x, m_smallScrollView->contentOffset().y()), true);
    }
    // Every other title goes back to 0, since a fast swipe can pass pages whose scales were left
    // partway.
    for (int i = 0; i < m_titles.size(); ++i)
        if (i != k && m_titles.at(i))
            m_titles.at(i)->setScale(0);
    if (m_titles.value(k))
        m_titles.at(k)->setScale(1);
    // Builds the settled channel's view on its first visit.
    showPage(k);
}

void NewHomeViewController::updateRightButtons()
{
    // While searching, only the cancel button shows, and it stays that way until searchBarCancel
    // clears m_searching.
    if (m_searching)
        return;
    const int k = currentIndex();
    // With no categories yet the scan button shows; value(k) on a bad index gives an empty object,
    // which is not a main channel.
    const bool main = m_topCategory.isEmpty() || isMainChannel(m_topCategory.value(k));
    m_navRightBtn1->setVisible(main);
    m_navRightBtn3->setVisible(!main);
    m_navRightBtn2->hide();
    auto *list = qobject_cast<GoodsListViewController *>(m_channels.value(k).data());
    // The filter button's checked state and text follow the current list's panel; on a main
    // channel the button is hidden anyway.
    const bool open = list && list->isFilterOpen();
    m_navRightBtn3->setChecked(open);
    m_navRightBtn3->setText(open ? QStringLiteral("取消") : QStringLiteral("筛选"));
}

void NewHomeViewController::lblClick(int index)
{
    // Taps during a swipe and taps on the current title are ignored; the animated offset ends in
    // scrollViewDidEndScrollingAnimation, which settles and builds the page.
    if (m_isScrolling || index < 0 || index >= m_titles.size() || index == currentIndex())
        return;
    m_bigScrollView->setContentOffset(QPointF(qreal(index) * m_bigScrollView->width(), m_bigScrollView->contentOffset().y()),
                                      true);
}

void NewHomeViewController::seletedFirstTabbar()
{
    if (m_topCategory.isEmpty() || !m_bigScrollView)
        return;
    // The jump is not animated, so settle is called directly rather than through the scroll
    // callbacks.
    m_bigScrollView->setContentOffset(QPointF(0, 0));
    settle();
}

void NewHomeViewController::saoyisao()
{
    if (NavigationController *nav = navigationController())
        nav->pushViewController(ScreenRoutes::make(ScreenRoutes::QRCode), true);
}

void NewHomeViewController::shaixuan()
{
    // Does nothing on a main channel, which has no goods list.
    if (auto *list = qobject_cast<GoodsListViewController *>(m_channels.value(currentIndex()).data()))
        list->shaixuan();
    updateRightButtons();
}

bool NewHomeViewController::eventFilter(QObject *watched, QEvent *event)
{
    // Compared as a plain object: the bar may be halfway through its destruction here.
    const bool fromBar = watched == static_cast<const QObject *>(m_searchBarObject);
    // Only a focus gained while not searching opens the overlay, which is reparented into the
    // home's view below the top bar at 64.
    if (fromBar && event->type() == QEvent::FocusIn && !m_searching) {
        SearchViewController *search = searchViewController();
        QWidget *overlay = search->view();
        overlay->setParent(view());
        overlay->setGeometry(0, 64, Screen::width(), Screen::height() - 64);
        if (search->searchCollentionView())
            search->searchCollentionView()->setGeometry(overlay->rect());
        overlay->show();
        overlay->raise();
        // The overlay's own bar carries what the member types into the shared search.
        search->searchBar()->setText(m_searchBar->text());
        search->searchBarShouldBeginEditing();
    }
    // Each key release copies the text across and reports a change, but only once the overlay
    // exists; Return or Enter also runs the search.
    if (fromBar && event->type() == QEvent::KeyRelease && m_searchViewController) {
        m_searchViewController->searchBar()->setText(m_searchBar->text());
        m_searchViewController->searchBarTextDidChange(m_searchBar->text());
        if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Return
            || static_cast<QKeyEvent *>(event)->key() == Qt::Key_Enter)
            m_searchViewController->searchBarSearchButtonClicked();
    }
    // A release on any title selects that title's channel; comparing with every title means a
    // deleted one never matches.
    if (event->type() == QEvent::MouseButtonRelease) {
        for (int i = 0; i < m_titles.size(); ++i)
            if (watched == m_titles.at(i).data())
                lblClick(i);
    }
    // Nothing is consumed here: every event still goes on to the base filter.
    return BaseViewController::eventFilter(watched, event);
}

void NewHomeViewController::searchViewControllerShouldBeginEditing(QLineEdit *)
{
    m_searching = true;
    const QRect frame = m_searchBar->geometry();
    // The bar starts at 10 and leaves 60 on the right for the cancel button, so it is 305 wide on
    // a 375-wide screen.
    m_searchBar->setGeometry(10, frame.y(), Screen::width() - 60, frame.height());
    m_leftLogo->hide();
    m_navRightBtn1->hide();
    m_navRightBtn3->hide();
    m_navRightBtn2->show();
}

void NewHomeViewController::starSearchKeyword(const QString &keyword)
{
    // Made without a parent; when there is no navigation controller to push it onto, it is deleted
    // here.
    auto *list = new GoodsListViewController;
    list->setSourceType(GoodsListQuery::SourceType::Keyword);
    list->setKeyword(keyword);
    if (NavigationController *nav = navigationController())
        nav->pushViewController(list, true);
    else
        delete list;
}

void NewHomeViewController::searchBarCancel()
{
    // Only hidden, so the overlay and its state are reused on the next focus.
    if (m_searchViewController && m_searchViewController->isViewLoaded())
        m_searchViewController->view()->hide();
    // m_searchBar is a QPointer: once the bar is gone the rest is skipped.
    if (!m_searchBar)
        return;
    m_searchBar->setText(QString());
    m_searchBar->clearFocus();
    const int logoRight = m_leftLogo->geometry().right() + 1;
    // Puts the bar back in its viewDidLoad frame: x 64, y 27, width W - 121.
    m_searchBar->setGeometry(logoRight - 2, 27, Screen::width() - 55 - logoRight, 30);
    m_leftLogo->show();
    // Cleared before updateRightButtons, which does nothing while m_searching is set.
    m_searching = false;
    updateRightButtons();
}

void NewHomeViewController::viewDidDisappear(bool animated)
{
    BaseViewController::viewDidDisappear(animated);
    // Leaving the home closes any open search.
    searchBarCancel();
}

void NewHomeViewController::noNetworkRequestAgain()
{
    BaseViewController::noNetworkRequestAgain();
    showHUD();
    // A retry runs the whole chain again: categories, then the activity entry, then the channels
    // rebuilt.
    requestTopCategory();
}

void NewHomeViewController::failRequestAgain()
{
    BaseViewController::failRequestAgain();
    showHUD();
    requestTopCategory();
}
