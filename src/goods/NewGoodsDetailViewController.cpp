/*
 * The goods detail screen. It asks "/goods/detail" for m_goodsID through m_load, then builds a
 * two-section table (goods rows, then a tab section) from GoodsPageSections under a picture
 * header, with a foot view holding the parameter grid, the web description and a direction image.
 * The table's data source methods read everything from m_dataSourceArray. A tap on the tab header
 * swaps the last section: details puts back m_detailData and the foot view, while consultations
 * wait for GoodsPageConsultations' signals. GoodsPageActions keeps the choice, cart and sharing,
 * and its signals reload the table and restyle the bottom bar. m_seletedIndex (0 details, 1
 * consultations) decides what late replies may change.
 */
#include "goods/NewGoodsDetailViewController.h"

#include "core/BarButtonItem.h"
#include "core/Config.h"
#include "core/FittedText.h"
#include "core/MyControl.h"
#include "core/Palette.h"
#include "core/ScreenLoad.h"
#include "core/StringExtension.h"
#include "goods/BrowsePicturesView.h"
#include "goods/ConsultCell.h"
#include "goods/ConsultCellFirst.h"
#include "goods/DetailDescriptionCell.h"
#include "goods/DetailImagesView.h"
#include "goods/DetailModelCell.h"
#include "goods/DetailPriceCell.h"
#include "goods/DetailRepertoryCell.h"
#include "goods/DetailTabHeader.h"
#include "platform/foundation/Json.h"
#include "platform/ui/Background.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/RefreshFooter.h"
#include "platform/ui/Screen.h"
#include "platform/ui/WebView.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include <algorithm>
#include <cmath>

namespace {
// The grey fill styleBarButton gives the buy button when it is not in the accent colour.
const QColor kDisabledBackground(242, 242, 242);

// The table ends above the bottom bar, itself 49 above the bottom of the screen, under the bars.
constexpr int kTableBottomInset = Screen::navigationBarHeight + NewGoodsDetailViewController::bottomBarHeight;
// Go-top button: 40 by 30, its left edge 48 from the screen's right, 40 above the table's bottom
// edge.
constexpr int kGoTopWidth = 40;
constexpr int kGoTopHeight = 30;
constexpr int kGoTopRight = 48;
constexpr int kGoTopAboveBar = 40;
// Cart badge: a 15-point circle with an 11-pixel count.
constexpr int kBadgeSide = 15;
constexpr int kBadgeFontSize = 11;
// Registered as a plain TableViewCell and used for rows whose type gives no cell.
const QString kEmptyCellIdentifier = QStringLiteral("EmptyCell");

// A flat button showing a named picture at its own size, `inset` points from the left when given.
void styleBarButton(QPushButton *button, const QColor &background, const QColor &title)
{
    // No border or rounding, so the buttons meet edge to edge in the bottom bar; the colours go in
    // as their #rrggbb names.
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; border-radius: 0; background: %1; color: %2; }")
                              .arg(background.name(), title.name()));
}

// The 10-point grey spacer under the goods rows, with a hairline along its top.
class SpacerFooter : public TableViewHeaderFooterView
{
public:
    // Registered under spacerFooterIdentifier; viewForFooterInSection dequeues it for sections
    // whose footer type is spacerFooterType.
    SpacerFooter() : TableViewHeaderFooterView(QLatin1String(GoodsPageSections::spacerFooterIdentifier)) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Palette::background);
        // The hairline is half a point high, across the full width.
        painter.fillRect(QRectF(0, 0, width(), 0.5), Palette::separator);
    }
};

// The count on the cart button: white on the accent colour, round.
class CountBadge : public QLabel
{
public:
    explicit CountBadge(QWidget *parent) : QLabel(parent)
    {
        setAlignment(Qt::AlignCenter);
        setFont(Palette::systemFont(kBadgeFontSize));
        // A colour of its own style sheet: the cart button's style sheet overrides a palette.
        setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        {
            // The circle is drawn in its own scope so this painter ends before QLabel::paintEvent
            // paints the count over it on the same widget.
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(Palette::accent);
            painter.drawEllipse(QRectF(rect()));
        }
        QLabel::paintEvent(event);
    }
};

// The stored count's own text when its whole part is at least one (a number in decimal, a text
// as it stands); empty, which hides the badge, for anything else.
QString cartBadgeText(const QVariant &stored)
{
    // The stored count may be a number or a string; anything else hides the badge.
    const QJsonValue count = QJsonValue::fromVariant(stored);
    if (!count.isDouble() && !count.isString())
        return {};
    // The whole part decides: 0.9 truncates to 0 and hides the badge, while 1.5 passes.
    if (std::trunc(Json::number(count)) < 1)
        return {};
    return count.isString() ? count.toString().trimmed() : Json::string(count);
}

} // namespace

NewGoodsDetailViewController::NewGoodsDetailViewController(QObject *parent) : BaseViewController(parent)
{
    setHidesBottomBarWhenPushed(true);
    // The slide feeds each animated y to placeBottomView.
    m_bottomSlide.setDuration(slideUpMs);
    m_bottomSlide.setEasingCurve(QEasingCurve::OutQuad);
    connect(&m_bottomSlide, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { placeBottomView(value.toReal()); });
    // The goods is the page: without it, the no-network or the retry view (whose retries load
    // again), and a refusal's text over the retry view.
    m_load.setChecksNetwork(true);
    m_load.setFailureView(ScreenLoad::FailureView::RetryView);
    m_load.setRefusalShowsFailureView(true);
    // Runs when a goods load ends. With the placeholder up (no goods), the share and favourite
    // items, the bottom bar and the sheets are taken down so nothing acts on a goods that is not
    // shown.
    m_load.setFinished([this] {
        if (placeholderShown())
            hideGoodsControls();
    });
    connect(&m_consultations, &GoodsPageConsultations::pageShown, this,
            &NewGoodsDetailViewController::consultationsShown);
    connect(&m_consultations, &GoodsPageConsultations::noneLoaded, this,
            &NewGoodsDetailViewController::noConsultationsLoaded);
    // Stops the load-more spinner whatever came of the page.
    connect(&m_consultations, &GoodsPageConsultations::loadEnded, this, [this] {
        if (m_loadMore)
            m_loadMore->endRefreshing();
    });
    connect(&m_consultations, &GoodsPageConsultations::pagingStopped, this, [this] {
        if (m_loadMore)
            m_loadMore->setHidden(true);
    });
    connect(&m_actions, &GoodsPageActions::choiceChanged, this, &NewGoodsDetailViewController::choiceChanged);
    // The quantity appears in the chosen-variant row's text, so the table is reloaded.
    connect(&m_actions, &GoodsPageActions::quantityChanged, this, [this] { m_tableView->reloadData(); });
    connect(&m_actions, &GoodsPageActions::cartCountChanged, this, &NewGoodsDetailViewController::showCartBadge);
}

NewGoodsDetailViewController::~NewGoodsDetailViewController()
{
    // Stopped first so no further valueChanged reaches placeBottomView while the page is torn
    // down; the delete below does nothing when the browser is already gone.
    m_bottomSlide.stop();
    // It lives in the navigation controller's view, which outlives the page.
    delete m_browsePicturesView.data();
}

TableView *NewGoodsDetailViewController::tableView()
{
    // Asks for the view first so the screen is built before the table is handed out.
    view();
    return m_tableView;
}

DetailImagesView *NewGoodsDetailViewController::tableHeadView() const
{
    return m_tableHeadView;
}

BrowsePicturesView *NewGoodsDetailViewController::browsePicturesView() const
{
    return m_browsePicturesView;
}

// ---- Building the screen

void NewGoodsDetailViewController::viewDidLoad()
{
    // Order matters: buildGoTop places itself from the table's geometry, and the bottom bar and
    // its buttons must exist before goodsDetail's reply reaches loaded().
    BaseViewController::viewDidLoad();
    setTitle(QStringLiteral("商品详情"));
    Background::fill(view(), Palette::background);
    buildNavigationItems();
    buildTable();
    buildTableFootView();
    buildGoTop();
    buildBottomBar();
    goodsDetail();
}

void NewGoodsDetailViewController::buildNavigationItems()
{
    QPushButton *back = BarButtonItem::back();
    connect(back, &QPushButton::clicked, this, &NewGoodsDetailViewController::backClick);
    m_backItem = back;
    setLeftBarButtonItem(back);
}

void NewGoodsDetailViewController::buildRightItems()
{
    // Share outermost, favourite inside it; shown once the goods has loaded.
    auto *items = new QWidget;
    items->setFixedSize(50, 40);
    items->setAttribute(Qt::WA_TranslucentBackground);
    // Favourite at x 0 and share at x 25, each 25 wide, filling the 50-wide holder.
    m_collectButton = BarButtonItem::image(QStringLiteral("collect_no"), QSize(25, 40), items, 5);
    m_collectButton->move(0, 0);
    m_collectButton->setCheckable(true);
    // The Off and On pixmaps let the checked state show the "collect_yes" picture.
    QIcon collectIcon;
    collectIcon.addPixmap(QPixmap::fromImage(ImageView::imageNamed(QStringLiteral("collect_no"), items->devicePixelRatioF())),
                          QIcon::Normal, QIcon::Off);
    collectIcon.addPixmap(QPixmap::fromImage(ImageView::imageNamed(QStringLiteral("collect_yes"), items->devicePixelRatioF())),
                          QIcon::Normal, QIcon::On);
    m_collectButton->setIcon(collectIcon);
    // The button's selected state follows the server's answer, not the tap.
    connect(m_collectButton, &QPushButton::clicked, this, [this](bool) {
        // The click has already toggled the checkable button; flipping it back keeps the old look
        // until m_actions.collect, which is given the button, decides.
        m_collectButton->setChecked(!m_collectButton->isChecked());
        m_actions.collect(m_collectButton);
    });
    m_shareButton = BarButtonItem::image(QStringLiteral("share"), QSize(25, 40), items, 5);
    m_shareButton->move(25, 0);
    connect(m_shareButton, &QPushButton::clicked, &m_actions, &GoodsPageActions::sharing);
    m_rightItems = items;
    // Owned by the screen until the bar shows it.
    items->setParent(view());
    items->hide();
}

void NewGoodsDetailViewController::buildTable()
{
    const int S = Screen::width(), H = Screen::height();
    auto *table = new TableView(TableView::Style::Grouped, view());
    // The table runs from the top down to kTableBottomInset above the screen's bottom.
    table->setGeometry(0, 0, S, H - kTableBottomInset);
    table->setBackgroundColor(Palette::background);
    table->setSeparatorStyle(TableView::SeparatorStyle::None);
    table->registerClass(DetailDescriptionCell::identifier(), [](const QString &) { return new DetailDescriptionCell; });
    table->registerClass(DetailPriceCell::identifier(), [](const QString &) { return new DetailPriceCell; });
    table->registerClass(DetailModelCell::identifier(), [](const QString &) { return new DetailModelCell; });
    table->registerClass(DetailRepertoryCell::identifier(), [](const QString &) { return new DetailRepertoryCell; });
    table->registerClass(QString::fromLatin1(ConsultCell::reuseIdentifier), [](const QString &) { return new ConsultCell; });
    // The tap asks to consult on m_goodsID as it is at tap time, since the lambda reads it through
    // this.
    table->registerClass(QString::fromLatin1(ConsultCellFirst::reuseIdentifier), [this](const QString &) {
        auto *cell = new ConsultCellFirst;
        connect(cell, &ConsultCellFirst::consultTapped, this, [this] { m_actions.starConsult(m_goodsID); });
        return cell;
    });
    table->registerClass<TableViewCell>(kEmptyCellIdentifier);
    // Each tab header made for the table reports its taps to sectionHeadAction.
    table->registerHeaderFooterClass(QLatin1String(GoodsPageSections::tabHeaderType), [this](const QString &) {
        auto *header = new DetailTabHeader;
        connect(header, &DetailTabHeader::tabTapped, this, &NewGoodsDetailViewController::sectionHeadAction);
        return header;
    });
    table->registerHeaderFooterClass(QLatin1String(GoodsPageSections::spacerFooterIdentifier),
                                     [](const QString &) { return new SpacerFooter; });
    table->setDataSource(this);
    table->setDelegate(this);
    m_tableView = table;

    // Load-more of the consultations; hidden until a page of them shows.
    QPointer<NewGoodsDetailViewController> self(this);
    m_loadMore = new RefreshFooter(
        [self] {
            if (!self)
                return;
            // Load-more only asks for pages on the consultations tab; on the details tab the
            // spinner just ends.
            if (self->m_seletedIndex == 1)
                self->m_consultations.requestNextPage();
            else
                self->m_loadMore->endRefreshing();
        },
        table);
    m_loadMore->setHidden(true);
    m_loadMore->attachTo(table);
    table->show();
}

void NewGoodsDetailViewController::buildGoTop()
{
    const int S = Screen::width();
    QPushButton *goTop = BarButtonItem::image(QStringLiteral("go_top"), QSize(kGoTopWidth, kGoTopHeight), view());
    // Over the table's lower right corner, clear of the bottom bar.
    goTop->move(S - kGoTopRight, m_tableView->geometry().bottom() + 1 - kGoTopAboveBar - kGoTopHeight);
    connect(goTop, &QPushButton::clicked, this, &NewGoodsDetailViewController::tableViewGoTop);
    goTop->hide();
    m_goTop = goTop;
}

void NewGoodsDetailViewController::buildBottomBar()
{
    const int S = Screen::width();
    auto *bar = new QWidget(view());
    Background::fill(bar, Qt::white);
    m_bottomView = bar;
    // Out of sight under the table's bottom edge until the goods has loaded.
    bar->setGeometry(0, bottomViewRestingTop() + bottomBarHeight, S, bottomBarHeight);

    m_cartButton = BarButtonItem::image(QStringLiteral("shopping_cart"), QSize(cartButtonWidth, bottomBarHeight), bar);
    m_cartButton->move(0, 0);
    connect(m_cartButton, &QPushButton::clicked, &m_actions, &GoodsPageActions::shoppingCart);

    auto *badge = new CountBadge(m_cartButton);
    // Sits at x 66, y 5 on the cart button, over its picture.
    badge->setGeometry(66, 5, kBadgeSide, kBadgeSide);
    badge->hide();
    m_cartGoodsCount = badge;

    // w is half of what lies right of the cart button; integer division drops an odd pixel.
    const int w = (S - cartButtonWidth) / 2;
    auto *join = new QPushButton(QStringLiteral("加入购物车"), bar);
    auto *buy = new QPushButton(QStringLiteral("立即购买"), bar);
    for (QPushButton *button : {join, buy}) {
        button->setFont(Palette::systemFont(Palette::bodyFontSize));
        button->setFocusPolicy(Qt::NoFocus);
        // Both start in the right-hand slot; updateBottomView lays them out by the offer.
        button->setGeometry(S - w, 0, w, bottomBarHeight);
    }
    connect(join, &QPushButton::clicked, &m_actions, &GoodsPageActions::joinCatrClick);
    connect(buy, &QPushButton::clicked, &m_actions, &GoodsPageActions::buyNowClick);
    m_joinCartBt = join;
    m_buyNowBt = buy;

    auto *line = new QWidget(bar);
    Background::fill(line, Palette::separator);
    line->setGeometry(0, 0, S, 1);
    line->setFixedHeight(1);
    bar->show();
}

int NewGoodsDetailViewController::bottomViewRestingTop() const
{
    return Screen::height() - kTableBottomInset;
}

void NewGoodsDetailViewController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    // Refreshed on each appearance, so a cart count changed while another screen showed is picked
    // up.
    showCartBadge();
}

void NewGoodsDetailViewController::viewWillDisappear(bool animated)
{
    BaseViewController::viewWillDisappear(animated);
    hideHUD();
    // The sheets sit over the navigation controller's view, so they would cover the next screen;
    // the variant sheet is made again, for the rows of that time, on its next opening.
    m_actions.dropDetailModelView();
    m_actions.dropShareView();
}

void NewGoodsDetailViewController::showCartBadge()
{
    if (!m_cartGoodsCount)
        return;
    FittedText::showCount(m_cartGoodsCount, kBadgeFontSize, cartBadgeText(Config::currentConfig().cartGoodsCount()));
}

// ---- Loading

void NewGoodsDetailViewController::goodsDetail()
{
    view();
    // With no goods ID no request is made and the no-data view shows.
    if (m_goodsID.isEmpty()) {
        // Nothing to ask for; a retry cannot change that.
        showNoDataView();
        return;
    }
    // Each goods the server returns goes through loaded().
    m_load.send(QStringLiteral("/goods/detail"), {{QStringLiteral("id"), m_goodsID}}, [this](const QJsonValue &msg) {
        loaded(GoodsDetailModel::fromJson(msg));
        return true;
    });
}

void NewGoodsDetailViewController::noNetworkRequestAgain()
{
    // A retry from the no-network or failure view loads the goods again.
    BaseViewController::noNetworkRequestAgain();
    goodsDetail();
}

void NewGoodsDetailViewController::failRequestAgain()
{
    BaseViewController::failRequestAgain();
    goodsDetail();
}

void NewGoodsDetailViewController::loaded(const GoodsDetailModel &goods)
{
    // The goods came, by whatever road: no placeholder stays over it.
    hideLoadFailure();
    // The right items are built on the first goods and reused for later loads.
    if (!m_rightItems)
        buildRightItems();
    setRightBarButtonItem(m_rightItems);
    // The favourite look starts unchecked for each goods loaded.
    m_collectButton->setChecked(false);
    m_goodsModel = goods;
    // The actions get the goods and the previous SKU choice before updateBottomView reads the
    // offer and before the cells read the selection.
    m_actions.setGoods(goods, m_selectedSkuID);
    updateBottomView();
    m_bottomView->show();
    slideBottomViewUp();
    prepareTableViewDatasource();
}

void NewGoodsDetailViewController::hideGoodsControls()
{
    setRightBarButtonItem(nullptr);
    m_bottomSlide.stop();
    // Put back one bar below its resting place, so the next loaded() slides it up from there
    // again.
    placeBottomView(bottomViewRestingTop() + bottomBarHeight);
    m_bottomView->hide();
    m_actions.dropDetailModelView();
    m_actions.dropShareView();
    // The photo browser lives over the navigation controller's view, so it goes with the goods.
    delete m_browsePicturesView.data();
}

QString NewGoodsDetailViewController::chosenText() const
{
    return variantRule().chosenText(selectedGoodsNum());
}

// ---- Sections

void NewGoodsDetailViewController::prepareTableViewDatasource()
{
    // Without a goods there is nothing to build.
    if (!m_goodsModel)
        return;
    const DetailDescriptionCell::Heights heights = DetailDescriptionCell::heightsForModel(*m_goodsModel);
    m_repertory = m_goodsModel->repertory();
    const qreal repertoryHeight = DetailRepertoryCell::frameRepertoryList(m_repertory);
    // Rebuilds m_detailData, which becomes the second section, so every load starts on the details
    // tab with no consultation from an earlier goods.
    prepareTabSections();
    m_dataSourceArray.setSections(
        {GoodsPageSections::goodsSection(heights.titleHeight, heights.desHeight, repertoryHeight), m_detailData});
    fillParameterGrid();
    loadDescription();

    // The picture header is made once, a square as wide as the screen, and only gets new pictures
    // on later loads.
    if (!m_tableHeadView) {
        const int S = Screen::width();
        auto *header = new DetailImagesView(QRect(0, 0, S, S));
        header->setDelegate(this);
        m_tableHeadView = header;
        m_tableView->setTableHeaderView(header);
    }
    m_tableHeadView->setImages(topImages());
    // The foot view is set again because the consultations tab may have replaced it.
    m_tableView->setTableFooterView(m_tableFootView);
    m_tableView->reloadData();
}

// ---- Variant sheet

void NewGoodsDetailViewController::choiceChanged(bool skuChanged)
{
    // Without a SKU change only the bottom bar is restyled.
    if (skuChanged) {
        // Price, chosen values and photos follow the choice (the header keeps the same list as is).
        if (m_tableHeadView)
            m_tableHeadView->setImages(topImages());
        m_tableView->reloadData();
    }
    updateBottomView();
}

// ---- Photo browser

QWidget *NewGoodsDetailViewController::overlayHost() const
{
    NavigationController *nav = navigationController();
    // Null when the page is not in a navigation controller; the browser is not opened then.
    return nav ? nav->view() : nullptr;
}

void NewGoodsDetailViewController::clickTopImages(int index)
{
    QWidget *host = overlayHost();
    if (!host || !m_tableHeadView)
        return;
    // Only one browser at a time: an earlier one is deleted first.
    delete m_browsePicturesView.data();
    // The header's centre is passed in the host's coordinates, since the browser is a child of the
    // host.
    const QPointF center = m_tableHeadView->mapTo(host, m_tableHeadView->rect().center());
    auto *browser = new BrowsePicturesView(host->rect(), center, host);
    browser->setImages(topImages());
    browser->setSelectIndex(index);
    browser->show();
    browser->raise();
    m_browsePicturesView = browser;
}

// ---- Bottom bar

void NewGoodsDetailViewController::setPurchaseDisabled(const QString &title)
{
    const int S = Screen::width(), w = (S - cartButtonWidth) / 2;
    // The join button hides and the buy button, in the right-hand slot, turns grey and disabled
    // with the reason as its title.
    m_joinCartBt->hide();
    m_buyNowBt->setGeometry(S - w, 0, w, bottomBarHeight);
    styleBarButton(m_buyNowBt, kDisabledBackground, Palette::secondaryText);
    m_buyNowBt->setText(title);
    m_buyNowBt->setEnabled(false);
}

void NewGoodsDetailViewController::updateBottomView()
{
    if (!m_buyNowBt || !m_joinCartBt)
        return;
    const GoodsPageActions::Offer offer = m_actions.offer();
    // Each unavailable offer returns with its own title; the two purchasable ones go on below.
    switch (offer) {
    case GoodsPageActions::Offer::SoldOut: setPurchaseDisabled(QStringLiteral("已售罄")); return;
    case GoodsPageActions::Offer::OffSale: setPurchaseDisabled(QStringLiteral("已下架")); return;
    case GoodsPageActions::Offer::NoSuchVariant: setPurchaseDisabled(QStringLiteral("该规格暂无")); return;
    case GoodsPageActions::Offer::BuyNowOnly:
    case GoodsPageActions::Offer::CartAndBuyNow: break;
    }
    // For a screen 375 wide and a 100-wide cart button, w is 137 and the middle button gets the
    // remaining 138.
    const int S = Screen::width(), w = (S - cartButtonWidth) / 2;
    m_buyNowBt->setEnabled(true);
    m_buyNowBt->setText(QStringLiteral("立即购买"));
    // Buy-now alone: the join button hides and the buy button takes the right-hand slot in the
    // accent colour.
    if (offer == GoodsPageActions::Offer::BuyNowOnly) {
        m_joinCartBt->hide();
        m_buyNowBt->setGeometry(S - w, 0, w, bottomBarHeight);
        styleBarButton(m_buyNowBt, Palette::accent, Qt::white);
        return;
    }
    m_joinCartBt->setGeometry(S - w, 0, w, bottomBarHeight);
    styleBarButton(m_joinCartBt, Palette::accent, Qt::white);
    m_joinCartBt->show();
    // From the cart button to the cart button's neighbour, whatever is left by an odd width.
    m_buyNowBt->setGeometry(cartButtonWidth, 0, S - w - cartButtonWidth, bottomBarHeight);
    styleBarButton(m_buyNowBt, kDisabledBackground, Palette::secondaryText);
}

void NewGoodsDetailViewController::slideBottomViewUp()
{
    const qreal target = bottomViewRestingTop();
    m_bottomSlide.stop();
    // With animations off the bar is placed at once.
    if (!Animations::enabled()) {
        placeBottomView(target);
        return;
    }
    // The slide starts from wherever the bar is, so a slide cut short carries on from there.
    m_bottomSlide.setStartValue(qreal(m_bottomView->y()));
    m_bottomSlide.setEndValue(target);
    m_bottomSlide.start();
}

void NewGoodsDetailViewController::placeBottomView(qreal top)
{
    if (m_bottomView)
        m_bottomView->move(0, qRound(top));
}

// ---- Controls

void NewGoodsDetailViewController::tableViewGoTop()
{
    if (m_tableView)
        m_tableView->setContentOffset(QPointF(0, 0), true);
}

void NewGoodsDetailViewController::backClick()
{
    // Outside a navigation controller the back button does nothing.
    if (NavigationController *nav = navigationController())
        nav->popViewControllerAnimated(true);
}

// ---- Table

int NewGoodsDetailViewController::numberOfSections(TableView *tableView)
{
    Q_UNUSED(tableView)
    return m_dataSourceArray.numberOfSections();
}

int NewGoodsDetailViewController::numberOfRowsInSection(TableView *tableView, int section)
{
    Q_UNUSED(tableView)
    return m_dataSourceArray.numberOfRows(section);
}

TableViewCell *NewGoodsDetailViewController::cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    // The row's cell type is also its reuse identifier.
    const QString type = m_dataSourceArray.cellType(indexPath);
    TableViewCell *cell = tableView->dequeueReusableCellWithIdentifier(type, indexPath);
    // Each known cell class is filled from the page's state; the consultation rows carry their own
    // model.
    if (auto *price = qobject_cast<DetailPriceCell *>(cell)) {
        price->setSkuModel(selectedSkuModel());
    } else if (auto *description = qobject_cast<DetailDescriptionCell *>(cell)) {
        const QVariantMap row = m_dataSourceArray.row(indexPath);
        // Before a goods loads, the description cell gets a default model.
        description->setModel(m_goodsModel.value_or(GoodsDetailModel()),
                              GoodsPageSections::number(row, GoodsPageSections::titleHeightKey),
                              GoodsPageSections::number(row, GoodsPageSections::desHeightKey));
    } else if (auto *chosen = qobject_cast<DetailModelCell *>(cell)) {
        chosen->setChosenText(chosenText());
    } else if (auto *repertory = qobject_cast<DetailRepertoryCell *>(cell)) {
        repertory->setRepertoryList(m_repertory);
    } else if (auto *consult = qobject_cast<ConsultCell *>(cell)) {
        consult->setModel(GoodsPageSections::consultOf(m_dataSourceArray.row(indexPath)));
    }
    // A row whose type gives no cell, such as an empty or unregistered one, gets the empty cell.
    if (!cell) {
        // A row of a type this page does not know is left empty.
        cell = tableView->dequeueReusableCellWithIdentifier(kEmptyCellIdentifier, indexPath);
    }
    // No row highlights on selection; didSelectRowAtIndexPath also deselects at once.
    cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
    return cell;
}

qreal NewGoodsDetailViewController::heightForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    Q_UNUSED(tableView)
    return m_dataSourceArray.rowHeight(indexPath);
}

qreal NewGoodsDetailViewController::heightForHeaderInSection(TableView *tableView, int section)
{
    Q_UNUSED(tableView)
    return m_dataSourceArray.headerHeight(section);
}

qreal NewGoodsDetailViewController::heightForFooterInSection(TableView *tableView, int section)
{
    Q_UNUSED(tableView)
    return m_dataSourceArray.footerHeight(section);
}

QWidget *NewGoodsDetailViewController::viewForHeaderInSection(TableView *tableView, int section)
{
    // Only the tab section gets a header view; every other section gets none.
    if (m_dataSourceArray.headerType(section) != QLatin1String(GoodsPageSections::tabHeaderType))
        return nullptr;
    auto *header = qobject_cast<DetailTabHeader *>(tableView->dequeueReusableHeaderFooterViewWithIdentifier(
        QLatin1String(GoodsPageSections::tabHeaderType)));
    // A dequeued header is set to the current tab each time, since reloadData may hand back a
    // header showing an older choice.
    if (header)
        header->setSelectedIndex(m_seletedIndex);
    return header;
}

QWidget *NewGoodsDetailViewController::viewForFooterInSection(TableView *tableView, int section)
{
    if (m_dataSourceArray.footerType(section) == QLatin1String(GoodsPageSections::spacerFooterType))
        return tableView->dequeueReusableHeaderFooterViewWithIdentifier(
            QLatin1String(GoodsPageSections::spacerFooterIdentifier));
    return nullptr;
}

void NewGoodsDetailViewController::didSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, false);
    // Only the chosen-variant row opens the variant sheet.
    if (m_dataSourceArray.cellType(indexPath) == DetailModelCell::identifier())
        m_actions.showDetailModelView();
}

void NewGoodsDetailViewController::scrollViewDidScroll(ScrollView *scrollView)
{
    if (m_goTop && scrollView == m_tableView)
        m_goTop->setVisible(scrollView->contentOffset().y() > goTopOffset);
}

// ---- Details and consultations tabs

DetailTabHeader *NewGoodsDetailViewController::tabHeader() const
{
    // The tab header is the header of the last section.
    if (!m_tableView || m_dataSourceArray.numberOfSections() == 0)
        return nullptr;
    return qobject_cast<DetailTabHeader *>(m_tableView->headerViewForSection(m_dataSourceArray.numberOfSections() - 1));
}

void NewGoodsDetailViewController::buildTableFootView()
{
    const int S = Screen::width();
    // Lent to the table while the details tab shows, given back to the page otherwise.
    auto *foot = new QWidget(view());
    // Starts at footerHeight; applyWebViewFrame resizes it once the description's height is known.
    foot->setGeometry(0, 0, S, footerHeight);
    foot->hide();
    m_tableFootView = foot;

    m_detailView = new QWidget(foot);
    // Zero height until fillParameterGrid lays out the parameters.
    m_detailView->setGeometry(0, 0, S, 0);

    m_webView = WebView::create(foot);
    // The server's description is content: none of its script runs, its links open in the browser.
    m_webView->setContentOnly(true);
    m_webView->setGeometry(0, 0, S, webViewHeight);
    connect(m_webView, &WebView::loadFinished, this, &NewGoodsDetailViewController::webViewDidFinishLoad);

    m_directionImage = new ImageView(foot);
    m_directionImage->setImageNamed(QStringLiteral("direction"));
    m_directionImage->setGeometry(0, webViewHeight, S, directionHeight);
    // Hidden until the web view reports the description's height.
    m_directionImage->hide();
}

void NewGoodsDetailViewController::prepareTabSections()
{
    // A new goods starts over: details shown, no consultation loaded, replies of before dropped.
    m_detailData = GoodsPageSections::detailSection();
    m_consultations.startOver(m_goodsID);
    m_seletedIndex = 0;
    if (m_loadMore)
        m_loadMore->setHidden(true);
}

void NewGoodsDetailViewController::fillParameterGrid()
{
    const int S = Screen::width();
    // Only the direct QLabel children, the previous goods' grid, are deleted.
    qDeleteAll(m_detailView->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly));
    const QList<AttributeModel> parameters = variantRule().parameters();
    for (int i = 0; i < parameters.size(); ++i) {
        const AttributeModel &parameter = parameters.at(i);
        // Two columns: parameter i goes in column i % 2 and row i / 2, so parameter 3 sits at the
        // right in the second row.
        QLabel *label = MyControl::createLabelWithFrame(
            QRect((i % 2) * S / 2, (i / 2) * parameterRowHeight, S / 2, parameterRowHeight), Palette::bodyFontSize,
            QStringLiteral("%1:%2").arg(parameter.attr_name(), parameter.attr_val_name()), Palette::secondaryText,
            m_detailView);
        label->show();
    }
    const int n = int(parameters.size());
    // (n + 1) / 2 rows: 5 parameters take 3 rows, and none give the grid no height.
    m_detailView->setGeometry(0, 0, S, (n + 1) / 2 * parameterRowHeight);
    // bottom() + 1 is the grid's lower edge, so the web view starts right under it and the
    // direction image right under the web view.
    m_webView->move(0, m_detailView->geometry().bottom() + 1);
    m_directionImage->move(0, m_webView->geometry().bottom() + 1);
}

void NewGoodsDetailViewController::loadDescription()
{
    const QString content = StringExtension::stringUtils(m_goodsModel->content());
    // With no description the web view is not loaded.
    if (content.isEmpty())
        return;
    // Pictures as wide as the screen, whatever size the description gives them.
    m_webView->setHtml(content + QStringLiteral("<style>img{width:100%}</style>"), QUrl());
}

void NewGoodsDetailViewController::webViewDidFinishLoad(bool ok)
{
    if (!ok || !m_webView)
        return;
    QPointer<NewGoodsDetailViewController> self(this);
    // Asks the loaded page for its content height to size the web view.
    m_webView->runJavaScript(QStringLiteral("document.body.scrollHeight"), [self](const QVariant &result) {
        if (!self || !self->m_webView)
            return;
        bool number = false;
        const double height = result.toDouble(&number);
        // A result that is not a number, or is infinite, NaN, zero or negative, leaves the frame
        // as it was.
        if (!number || !std::isfinite(height) || height <= 0)
            return;
        QRect frame = self->m_webView->geometry();
        // Rounded up and capped at maxDescriptionHeight: a height of 1234.2 becomes 1235.
        frame.setHeight(int(std::min<double>(std::ceil(height), maxDescriptionHeight)));
        self->m_webViewFrame = frame;
        self->m_directionImage->show();
        // On the consultations tab the frame is only stored, and sectionHeadAction applies it on
        // return. Here it is applied and the foot view set again so the table takes its new
        // height.
        if (self->m_seletedIndex == 0) {
            self->applyWebViewFrame();
            self->m_tableView->setTableFooterView(self->m_tableFootView);
        }
    });
}

void NewGoodsDetailViewController::applyWebViewFrame()
{
    m_webView->setGeometry(m_webViewFrame);
    m_directionImage->move(0, m_webViewFrame.bottom() + 1);
    // The foot view ends at the direction image's lower edge.
    m_tableFootView->resize(m_tableFootView->width(), m_directionImage->geometry().bottom() + 1);
}

void NewGoodsDetailViewController::sectionHeadAction(int tag)
{
    // An unknown tag, a tap on the tab already shown, or a tap before any goods has loaded changes
    // nothing.
    const int index = tag == DetailTabHeader::detailTag ? 0 : tag == DetailTabHeader::consultTag ? 1 : -1;
    if (index < 0 || index == m_seletedIndex || !m_goodsModel)
        return;
    m_seletedIndex = index;
    if (DetailTabHeader *header = tabHeader())
        header->setSelectedIndex(index);
    if (index == 0) {
        // Back to details: load-more hides, any measured description height is applied, and the
        // foot view and the detail section return.
        m_loadMore->setHidden(true);
        if (m_webViewFrame.height() > 0)
            applyWebViewFrame();
        m_tableView->setTableFooterView(m_tableFootView);
        m_dataSourceArray.setLastSection(m_detailData);
        m_tableView->reloadData();
        return;
    }
    // On the first visit the section changes only when pageShown or noneLoaded arrives.
    if (m_consultations.consults().isEmpty()) {
        // The table changes when the first page arrives.
        m_consultations.requestPage(1);
        return;
    }
    showConsultations();
}

void NewGoodsDetailViewController::showConsultations(const QString &failure)
{
    // Load-more stays hidden after a failure or when no further page can be asked for.
    m_loadMore->setHidden(!failure.isEmpty() || m_consultations.footerHidden());
    m_dataSourceArray.setLastSection(m_consultations.section());
    m_tableView->reloadData();
    // Under the "发起咨询" row: nothing; when the goods has no consultation, the words; when
    // none could be loaded, the failure.
    QWidget *footer = nullptr;
    // With no consultation, a label shows "暂无数据" or the failure; its object name tells the two
    // apart.
    if (m_consultations.consults().isEmpty()) {
        QLabel *none = MyControl::createLabelWithFrame(QRect(0, 0, Screen::width(), consultEmptyHeight),
                                                       Palette::bodyFontSize,
                                                       failure.isEmpty() ? QStringLiteral("暂无数据") : failure,
                                                       Palette::hintText, nullptr);
        none->setObjectName(failure.isEmpty() ? QStringLiteral("noConsultLabel") : QStringLiteral("consultFailedLabel"));
        none->setAlignment(Qt::AlignCenter);
        footer = none;
    } else {
        // A zero-height footer takes the foot view's place so the description does not show under
        // the consultations.
        footer = new QWidget;
        footer->resize(Screen::width(), 0);
    }
    m_tableView->setTableFooterView(footer);
}

void NewGoodsDetailViewController::consultationsShown()
{
    // Kept for the consultations tab; a member back on the details tab keeps seeing them.
    if (m_seletedIndex == 1)
        showConsultations();
}

void NewGoodsDetailViewController::noConsultationsLoaded(const QString &failure)
{
    // The tab the member chose shows, with its failure, rather than the details under a
    // highlighted consultations tab.
    if (m_seletedIndex == 1)
        showConsultations(failure);
}
