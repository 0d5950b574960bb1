#include "goods/NewGoodsDetailViewController.h"

#include "core/AppConfig.h"
#include "core/Config.h"
#include "core/NetWorking.h"
#include "core/ReplyEnvelope.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace {
const QColor kAccent(255, 51, 102);
const QColor kBackground(245, 245, 245);
const QColor kLine(220, 220, 220);
const QColor kDisabledBackground(242, 242, 242);
const QColor kDisabledTitle(89, 89, 89);

// The table ends above the bottom bar, itself 49 above the bottom of the screen, under the bars.
constexpr int kTableBottomInset = Screen::navigationBarHeight + NewGoodsDetailViewController::bottomBarHeight;
constexpr int kGoTopWidth = 40;
constexpr int kGoTopHeight = 30;
constexpr int kGoTopRight = 48;
constexpr int kGoTopAboveBar = 40;
constexpr int kBadgeSide = 15;
constexpr int kBadgeMax = 99;

QString offlineMessage()
{
    return QStringLiteral("当前网络不可用，请检测网络设置");
}

void fill(QWidget *widget, const QColor &color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

QFont systemFont(int pixelSize)
{
    QFont font = QApplication::font();
    font.setPixelSize(pixelSize);
    return font;
}

// A flat button showing a named picture at its own size, `inset` points from the left when given.
QPushButton *imageButton(const QString &imageName, const QSize &size, QWidget *parent, int leftInset = -1)
{
    auto *button = new QPushButton(parent);
    button->setFixedSize(size);
    button->setFlat(true);
    button->setFocusPolicy(Qt::NoFocus);
    const QImage image = ImageView::imageNamed(imageName, button->devicePixelRatioF());
    button->setIcon(QIcon(QPixmap::fromImage(image)));
    button->setIconSize((QSizeF(image.size()) / image.devicePixelRatio()).toSize());
    QString style = QStringLiteral("QPushButton { border: none; background: transparent;");
    if (leftInset >= 0)
        style += QStringLiteral(" text-align: left; padding-left: %1px;").arg(leftInset);
    button->setStyleSheet(style + QStringLiteral(" }"));
    return button;
}

void styleBarButton(QPushButton *button, const QColor &background, const QColor &title)
{
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; border-radius: 0; background: %1; color: %2; }")
                              .arg(background.name(), title.name()));
}

// The 10-point grey spacer under the goods rows, with a hairline along its top.
class SpacerFooter : public TableViewHeaderFooterView
{
public:
    SpacerFooter() : TableViewHeaderFooterView(QLatin1String(GoodsPageSections::spacerFooterIdentifier)) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), kBackground);
        painter.fillRect(QRectF(0, 0, width(), 0.5), kLine);
    }
};

// The count on the cart button: white on the accent colour, round.
class CountBadge : public QLabel
{
public:
    explicit CountBadge(QWidget *parent) : QLabel(parent)
    {
        setAlignment(Qt::AlignCenter);
        setFont(systemFont(11));
        QPalette p = palette();
        p.setColor(QPalette::WindowText, Qt::white);
        setPalette(p);
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        {
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(kAccent);
            painter.drawEllipse(QRectF(rect()));
        }
        QLabel::paintEvent(event);
    }
};
} // namespace

NewGoodsDetailViewController::NewGoodsDetailViewController(QObject *parent) : BaseViewController(parent)
{
    setHidesBottomBarWhenPushed(true);
    m_bottomSlide.setDuration(slideUpMs);
    m_bottomSlide.setEasingCurve(QEasingCurve::OutQuad);
    connect(&m_bottomSlide, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { placeBottomView(value.toReal()); });
}

NewGoodsDetailViewController::~NewGoodsDetailViewController()
{
    m_bottomSlide.stop();
}

TableView *NewGoodsDetailViewController::tableView()
{
    view();
    return m_tableView;
}

// ---- Building the screen

void NewGoodsDetailViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setTitle(QStringLiteral("商品详情"));
    fill(view(), kBackground);
    buildNavigationItems();
    buildTable();
    buildGoTop();
    buildBottomBar();
    goodsDetail();
}

void NewGoodsDetailViewController::buildNavigationItems()
{
    QPushButton *back = imageButton(QStringLiteral("back"), QSize(30, 44), nullptr);
    // The picture sits left of centre, as against the screen's edge.
    back->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; padding-right: 15px; }"));
    connect(back, &QPushButton::clicked, this, &NewGoodsDetailViewController::backClick);
    m_backItem = back;
    setLeftBarButtonItem(back);

    // Share outermost, favourite inside it; shown once the goods has loaded.
    auto *items = new QWidget;
    items->setFixedSize(50, 40);
    items->setAttribute(Qt::WA_TranslucentBackground);
    m_collectButton = imageButton(QStringLiteral("collect_no"), QSize(25, 40), items, 5);
    m_collectButton->move(0, 0);
    m_collectButton->setCheckable(true);
    QIcon collectIcon;
    collectIcon.addPixmap(QPixmap::fromImage(ImageView::imageNamed(QStringLiteral("collect_no"), items->devicePixelRatioF())),
                          QIcon::Normal, QIcon::Off);
    collectIcon.addPixmap(QPixmap::fromImage(ImageView::imageNamed(QStringLiteral("collect_yes"), items->devicePixelRatioF())),
                          QIcon::Normal, QIcon::On);
    m_collectButton->setIcon(collectIcon);
    // The button's selected state follows the server's answer, not the tap.
    connect(m_collectButton, &QPushButton::clicked, this, [this](bool) {
        m_collectButton->setChecked(!m_collectButton->isChecked());
        collect(m_collectButton);
    });
    m_shareButton = imageButton(QStringLiteral("share"), QSize(25, 40), items, 5);
    m_shareButton->move(25, 0);
    connect(m_shareButton, &QPushButton::clicked, this, &NewGoodsDetailViewController::sharing);
    m_rightItems = items;
    // Owned by the screen until the bar shows it.
    items->setParent(view());
    items->hide();
}

void NewGoodsDetailViewController::buildTable()
{
    const int S = Screen::width(), H = Screen::height();
    auto *table = new TableView(TableView::Style::Grouped, view());
    table->setGeometry(0, 0, S, H - kTableBottomInset);
    table->setBackgroundColor(kBackground);
    table->setSeparatorStyle(TableView::SeparatorStyle::None);
    table->registerHeaderFooterClass(QLatin1String(GoodsPageSections::spacerFooterIdentifier),
                                     [](const QString &) { return new SpacerFooter; });
    table->setDataSource(this);
    table->setDelegate(this);
    m_tableView = table;
    table->show();
}

void NewGoodsDetailViewController::buildGoTop()
{
    const int S = Screen::width();
    QPushButton *goTop = imageButton(QStringLiteral("go_top"), QSize(kGoTopWidth, kGoTopHeight), view());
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
    fill(bar, Qt::white);
    m_bottomView = bar;
    // Out of sight under the table's bottom edge until the goods has loaded.
    bar->setGeometry(0, bottomViewRestingTop() + bottomBarHeight, S, bottomBarHeight);

    m_cartButton = imageButton(QStringLiteral("shopping_cart"), QSize(cartButtonWidth, bottomBarHeight), bar);
    m_cartButton->move(0, 0);
    connect(m_cartButton, &QPushButton::clicked, this, &NewGoodsDetailViewController::shoppingCart);

    auto *badge = new CountBadge(m_cartButton);
    badge->setGeometry(66, 5, kBadgeSide, kBadgeSide);
    badge->hide();
    m_cartGoodsCount = badge;

    const int w = (S - cartButtonWidth) / 2;
    auto *join = new QPushButton(QStringLiteral("加入购物车"), bar);
    auto *buy = new QPushButton(QStringLiteral("立即购买"), bar);
    for (QPushButton *button : {join, buy}) {
        button->setFont(systemFont(14));
        button->setFocusPolicy(Qt::NoFocus);
        button->setGeometry(S - w, 0, w, bottomBarHeight);
    }
    connect(join, &QPushButton::clicked, this, &NewGoodsDetailViewController::joinCatrClick);
    connect(buy, &QPushButton::clicked, this, &NewGoodsDetailViewController::buyNowClick);
    m_joinCartBt = join;
    m_buyNowBt = buy;

    auto *line = new QWidget(bar);
    fill(line, kLine);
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
    showCartBadge();
}

void NewGoodsDetailViewController::viewWillDisappear(bool animated)
{
    BaseViewController::viewWillDisappear(animated);
    hideHUD();
}

void NewGoodsDetailViewController::showCartBadge()
{
    if (!m_cartGoodsCount)
        return;
    const QVariant stored = Config::currentConfig().cartGoodsCount();
    bool number = false;
    const int count = stored.toString().trimmed().toInt(&number);
    if (!number || count < 1) {
        m_cartGoodsCount->hide();
        return;
    }
    // Three digits do not fit the badge; the tab bar's badge caps the same way.
    m_cartGoodsCount->setText(QString::number(qMin(count, kBadgeMax)));
    m_cartGoodsCount->show();
}

// ---- Loading

void NewGoodsDetailViewController::goodsDetail()
{
    view();
    if (m_goodsID.isEmpty()) {
        // Nothing to ask for; a retry cannot change that.
        showNoDataView();
        return;
    }
    if (!AppConfig::connectedToNetwork()) {
        showTool(offlineMessage());
        showNoNetworkView(0);
        return;
    }
    showHUD();
    const quint64 serial = ++m_requestSerial;
    NetWorking::defaultNetWorking().requestAddress(
        NetWorking::apiAddress(QStringLiteral("/goods/detail")), {{QStringLiteral("id"), m_goodsID}}, this,
        [this, serial](const QJsonValue &reply) { replied(serial, reply); }, [this, serial] { failed(serial); });
}

void NewGoodsDetailViewController::noNetworkRequestAgain()
{
    BaseViewController::noNetworkRequestAgain();
    goodsDetail();
}

void NewGoodsDetailViewController::failRequestAgain()
{
    BaseViewController::failRequestAgain();
    goodsDetail();
}

void NewGoodsDetailViewController::replied(quint64 serial, const QJsonValue &reply)
{
    if (serial != m_requestSerial)
        return;
    hideHUD();
    const ReplyEnvelope envelope = ReplyEnvelope::read(reply);
    if (!envelope.ok) {
        showTool(envelope.message());
        showRequestFailView(0);
        return;
    }
    // An "ok" without a goods object is as good as no answer.
    if (!envelope.msg.isObject()) {
        showRequestFailView(0);
        return;
    }
    loaded(GoodsDetailModel::fromJson(envelope.msg));
}

void NewGoodsDetailViewController::failed(quint64 serial)
{
    if (serial != m_requestSerial)
        return;
    hideHUD();
    showRequestFailView(0);
}

void NewGoodsDetailViewController::loaded(const GoodsDetailModel &goods)
{
    setRightBarButtonItem(m_rightItems);
    if (m_collectButton)
        m_collectButton->setChecked(false);
    m_goodsModel = goods;
    m_selectedGoodsNum = 1;
    m_rule = VariantRule(goods, m_selectedSkuID);
    updateBottomView();
    slideBottomViewUp();
    prepareTableViewDatasource();
}

QVariantMap NewGoodsDetailViewController::parameters() const
{
    QVariantMap parameters{{QStringLiteral("num"), QString::number(m_selectedGoodsNum)}};
    if (const std::optional<SkuModel> sku = m_rule.selectedSku()) {
        parameters.insert(QStringLiteral("skuid"), sku->ID());
        if (sku->hasIsdiscount())
            parameters.insert(QStringLiteral("isdiscount"), QString::number(sku->isdiscount()));
    }
    return parameters;
}

QString NewGoodsDetailViewController::chosenText() const
{
    return m_rule.chosenText(m_selectedGoodsNum);
}

// ---- Sections

void NewGoodsDetailViewController::prepareTableViewDatasource()
{
    if (!m_goodsModel)
        return;
    // Measured heights come with the rows' cells.
    m_dataSourceArray.setSections({GoodsPageSections::goodsSection(50, 0, 50)});
    m_tableView->reloadData();
}

// ---- Bottom bar

void NewGoodsDetailViewController::setPurchaseDisabled(const QString &title)
{
    const int S = Screen::width(), w = (S - cartButtonWidth) / 2;
    m_joinCartBt->hide();
    m_buyNowBt->setGeometry(S - w, 0, w, bottomBarHeight);
    styleBarButton(m_buyNowBt, kDisabledBackground, kDisabledTitle);
    m_buyNowBt->setText(title);
    m_buyNowBt->setEnabled(false);
}

void NewGoodsDetailViewController::updateBottomView()
{
    if (!m_buyNowBt || !m_joinCartBt)
        return;
    const std::optional<SkuModel> sku = m_rule.selectedSku();
    const bool offSale = m_goodsModel && m_goodsModel->isonsale() == QLatin1String("0");
    if (sku && sku->isSoldOut()) {
        setPurchaseDisabled(QStringLiteral("已售罄"));
        return;
    }
    if (offSale) {
        setPurchaseDisabled(QStringLiteral("已下架"));
        return;
    }
    if (!sku) {
        // The chosen values name no SKU: nothing to buy until another value is chosen.
        setPurchaseDisabled(QStringLiteral("该规格暂无"));
        return;
    }
    const int S = Screen::width(), w = (S - cartButtonWidth) / 2;
    m_buyNowBt->setEnabled(true);
    m_buyNowBt->setText(QStringLiteral("立即购买"));
    if (m_goodsModel && m_goodsModel->isalone() == QLatin1String("1")) {
        m_joinCartBt->hide();
        m_buyNowBt->setGeometry(S - w, 0, w, bottomBarHeight);
        styleBarButton(m_buyNowBt, kAccent, Qt::white);
        return;
    }
    m_joinCartBt->setGeometry(S - w, 0, w, bottomBarHeight);
    styleBarButton(m_joinCartBt, kAccent, Qt::white);
    m_joinCartBt->show();
    // From the cart button to the cart button's neighbour, whatever is left by an odd width.
    m_buyNowBt->setGeometry(cartButtonWidth, 0, S - w - cartButtonWidth, bottomBarHeight);
    styleBarButton(m_buyNowBt, kDisabledBackground, kDisabledTitle);
}

void NewGoodsDetailViewController::slideBottomViewUp()
{
    const qreal target = bottomViewRestingTop();
    m_bottomSlide.stop();
    if (!Animations::enabled()) {
        placeBottomView(target);
        return;
    }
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
    const QString type = m_dataSourceArray.cellType(indexPath);
    // Rows whose cells are not on this page yet are empty.
    const QString identifier = type.isEmpty() ? QStringLiteral("EmptyCell") : type;
    TableViewCell *cell = tableView->dequeueReusableCellWithIdentifier(identifier);
    if (!cell)
        cell = new TableViewCell(TableViewCell::Style::Default, identifier);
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
}

void NewGoodsDetailViewController::scrollViewDidScroll(ScrollView *scrollView)
{
    if (m_goTop && scrollView == m_tableView)
        m_goTop->setVisible(scrollView->contentOffset().y() > goTopOffset);
}
