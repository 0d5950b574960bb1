/*
 * Drives the home channel. requestHomeRecommendData loads "/mobile/index" through m_load. showPage
 * parses it into m_recommendModel, and sectionsFor turns that into m_dataSourceArray, which every
 * table data-source method reads for counts, heights, headers and cells. Later recommended-goods
 * pages come from "/mobile/recommend" through m_moreLoad, are checked against m_paging tickets,
 * and are appended by appendPage. The web module's cell is made once and reports its page height
 * to h5HeightChanged, which rewrites its section. Taps on banners, module items, brand rows and
 * goods build screens that push sends to the navigation controller.
 */
#include "home/RecommendViewController.h"

#include "catalogue/GoodsListViewController.h"
#include "core/AppConfig.h"
#include "core/MyControl.h"
#include "core/NotificationNames.h"
#include "core/Palette.h"
#include "core/ScreenRoutes.h"
#include "core/ScreenLoad.h"
#include "core/XTRefreshGifHeader.h"
#include "core/ZOVWebViewController.h"
#include "home/RecommendCateCell.h"
#include "home/RecommendHotCell.h"
#include "home/RecommendMarketCell.h"
#include "home/RecommendQualityCell.h"
#include "home/RecommendYouCell.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/RefreshFooter.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableViewHeaderFooterView.h"

#include <QJsonObject>
#include <QLabel>

namespace {
// These are the two header reuse identifiers: a 5-point gap and a titled header.
// viewForHeaderInSection builds only these two kinds.
const QString kFiveLine = QStringLiteral("5pt_line");
const QString kTitled = QStringLiteral("titleSectionHeader");

// Section sizes are written for a 320-point width and scaled through the cell base class.
qreal scaled(qreal n) { return RecommendBaseCell::scaled(n); }
} // namespace

RecommendViewController::RecommendViewController(QObject *parent) : BaseViewController(parent)
{
}

RecommendViewController::~RecommendViewController()
{
    NotificationCenter::defaultCenter().removeObserver(this);
}

// Builds the ordered section list; a Section's rowHeights also fixes its row count. The web,
// flash-sale and activity sections appear only when their data is non-empty. Brand and recommend
// get one row per item and may have none. For example, two brands on a 320 screen give Brand_Cell
// rowHeights {180, 180}.
QList<RecommendViewController::Section> RecommendViewController::sectionsFor(const RecommendModel &model,
                                                                             std::optional<qreal> h5Height)
{
    QList<Section> sections;
    const auto one = [](const QString &type, qreal height, qreal header, const QString &headerType,
                        const QString &title = QString()) {
        return Section{type, {height}, header, headerType, title};
    };
    sections << one(QStringLiteral("FourCategory_Cell"), scaled(60), 5, kFiveLine);
    if (!model.h5().isEmpty())
        sections << one(QStringLiteral("h5_Cell"), h5Height.value_or(0), h5Height ? 5 : 0.01, kFiveLine);
    if (model.crazy() && !model.crazy()->list().isEmpty())
        sections << one(QStringLiteral("Carzy_Cell"), RecommendCarzyCell::cellHeight(), 5, kFiveLine);
    sections << one(QStringLiteral("Quality_Cell"), scaled(180), scaled(22.5), kTitled, QStringLiteral("精品推荐"));
    sections << one(QStringLiteral("Hot_Cell"), scaled(175), scaled(22.5), kTitled, QStringLiteral("热销商品"));
    if (!model.activity().isEmpty())
        sections << one(QStringLiteral("Activity_Cell"), scaled(65), 5, kFiveLine);
    sections << one(QStringLiteral("Country_Cell"), scaled(175), scaled(22.5), kTitled, QStringLiteral("国家馆"));
    Section brand{QStringLiteral("Brand_Cell"), {}, scaled(22.5), kTitled, QStringLiteral("大牌热卖")};
    // Every brand row has the same height, taken from RecommendHotCell for the screen width.
    for (int i = 0; i < model.brand().size(); ++i)
        brand.rowHeights << RecommendHotCell::cellHeight(Screen::width());
    sections << brand;
    sections << one(QStringLiteral("Market_Cell"), scaled(160), scaled(22.5), kTitled, QStringLiteral("精选市场"));
    Section you{QStringLiteral("Recommend_Cell"), {}, scaled(22.5), kTitled, QStringLiteral("为您推荐")};
    // A model without a recommend object gets an empty recommend section; its title header still
    // shows.
    if (model.recommend())
        for (int i = 0; i < model.recommend()->list().size(); ++i)
            you.rowHeights << RecommendYouCell::cellHeight(Screen::width());
    sections << you;
    return sections;
}

void RecommendViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    const int W = Screen::width();
    view()->setAutoFillBackground(true);
    QPalette pal = view()->palette();
    pal.setColor(QPalette::Window, Palette::background);
    view()->setPalette(pal);
    // m_isPullRefresh is cleared so the first payload does not count as a pull when the web row is
    // first asked for.
    m_isPullRefresh = false;

    // The table uses this controller as both data source and delegate, so every count and height
    // comes from m_dataSourceArray.
    auto *table = new TableView(TableView::Style::Grouped, view());
    table->setGeometry(view()->rect());
    table->setBackgroundColor(Palette::background);
    table->setSeparatorStyle(TableView::SeparatorStyle::None);
    table->setSectionFooterHeight(0);
    table->setDataSource(this);
    table->setDelegate(this);
    m_tableView = table;

    // The banner's height follows from the width through RecommendBannerView::heightForWidth.
    auto *banner = new RecommendBannerView(QRect(0, 0, W, int(RecommendBannerView::heightForWidth(W))));
    banner->setDelegate(this);
    m_headView = banner;
    table->setTableHeaderView(banner);
    auto *footer = new QWidget;
    footer->resize(W, 0);
    table->setTableFooterView(footer);

    // The refresh callbacks hold a QPointer, so a pull or footer trigger after the controller is
    // gone does nothing.
    QPointer<RecommendViewController> self(this);
    m_header = RefreshHeader::create<XTRefreshGifHeader>([self] {
        if (self)
            self->pullDownRefresh();
    });
    m_header->attachTo(table);
    m_footer = new RefreshFooter(
        [self] {
            if (self)
                self->requestMoreYouRecommendData();
        },
        table);
    // The footer stays hidden until showPage learns from m_paging that more pages exist.
    m_footer->setHidden(true);
    m_footer->attachTo(table);
    // Coming back to the foreground reloads the home through becomeActive.
    NotificationCenter::defaultCenter().addObserver(this, QString::fromLatin1(NotificationName::BecomeActive),
                                                    [this](const Notification &) { becomeActive(); });

    auto *top = new QPushButton(view());
    top->setObjectName(QStringLiteral("goTop"));
    // The button sits 48 points in from the right and 204 points above the bottom of the view.
    top->setGeometry(W - 48, view()->height() - 64 - 140, 40, 40);
    top->setFlat(true);
    top->setStyleSheet(QStringLiteral("border: none;"));
    // It stays hidden until scrollViewDidScroll sees the table scrolled past goTopOffset.
    top->hide();
    connect(top, &QPushButton::clicked, this, &RecommendViewController::goTop);
    m_goTop = top;

    // The load settings must be in place before the first request is sent.
    setUpLoads();
    showHUD();
    requestHomeRecommendData();
}

void RecommendViewController::setUpLoads()
{
    // The page: a failure before anything is shown is the retry view over the channel; once a
    // page is shown, a failed reload keeps it and says so.
    m_load.setPayload(ScreenLoad::Payload::Object);
    m_load.setFailureView(ScreenLoad::FailureView::RetryView, 0);
    m_load.setRefusalShowsFailureView(true);
    m_load.setChecksNetwork(true);
    // The loading picture covers the first load only; a pull shows its own header.
    m_load.setCovers(false);
    // When a load ends and no page has been shown, the footer is hidden. Either way the pull
    // header stops and the HUD goes away.
    m_load.setFinished([this] {
        if (!m_indexShown && m_footer)
            m_footer->setHidden(true);
        if (m_didRequestFinish)
            m_didRequestFinish();
        if (m_header)
            m_header->endRefreshing();
        hideHUD();
    });
    // The "为您推荐" pages: a failed one says so and is asked for again at the next scroll. A page
    // whose "list" is null or missing is an empty page, not a failure (appendPage reads it).
    m_moreLoad.setPayload(ScreenLoad::Payload::Object);
    m_moreLoad.setCovers(false);
    m_moreLoad.setFinished([this] {
        if (m_footer)
            m_footer->endRefreshing();
    });
}

// The whole model is replaced. A payload without a recommend object gets an empty one, so
// appendPage and the recommend section always have a list to extend.
bool RecommendViewController::showPage(const QJsonValue &msg, const ListPaging::Ticket &ticket)
{
    m_recommendModel = RecommendModel::fromJson(msg);
    if (!m_recommendModel->recommend())
        m_recommendModel->setRecommend(std::make_shared<GiveYouRecommendModel>());
    prepareTableViewDatasource();
    m_headView->setBannerArray(m_recommendModel->banner());
    m_tableView->reloadData();
    // The table asks only for rows with a height, and the web module's row has none until its
    // page has told it: asking for the row makes the cell, which loads it.
    const int h5 = sectionOf(QStringLiteral("h5_Cell"));
    // The call creates m_h5cell and returns a plain cell. The check keeps the kept web cell from
    // being deleted if it ever came back instead.
    if (h5 >= 0 && !m_h5cell) {
        // What comes back stands in for the row until then; no table holds it.
        TableViewCell *standIn = cellForRowAtIndexPath(m_tableView, IndexPath(h5, 0));
        if (standIn != m_h5cell)
            delete standIn;
    }
    const GiveYouRecommendModel &recommend = *m_recommendModel->recommend();
    // The ticket from requestHomeRecommendData records page and pages, from which m_paging decides
    // whether the footer shows.
    m_paging.acceptPage(ticket, recommend.page(), recommend.pages());
    m_footer->setHidden(m_paging.footerHidden());
    m_indexShown = true;
    // From now on a failed reload keeps what is shown and says so in a toast.
    m_load.setFailureView(ScreenLoad::FailureView::Toast);
    m_load.setRefusalShowsFailureView(false);
    return true;
}

void RecommendViewController::requestHomeRecommendData()
{
    // Pages asked for under the page being replaced no longer fit it.
    const ListPaging::Ticket ticket = m_paging.beginFirstPage();
    m_moreLoad.drop();
    if (m_footer)
        m_footer->endRefreshing();
    // Cleared so that if this load fails, the finished callback hides the footer.
    m_indexShown = false;
    m_load.send(QStringLiteral("/mobile/index"), {},
                [this, ticket](const QJsonValue &msg) { return showPage(msg, ticket); });
}

void RecommendViewController::requestMoreYouRecommendData()
{
    // beginNextPage gives nothing when no page is left. With a load already running the footer
    // keeps spinning; otherwise the spinner stops.
    const std::optional<ListPaging::Ticket> next = m_paging.beginNextPage();
    if (!m_recommendModel || !next || m_moreLoad.isLoading()) {
        if (m_footer && !m_moreLoad.isLoading())
            m_footer->endRefreshing();
        return;
    }
    const ListPaging::Ticket ticket = *next;
    // The page number sent is the ticket's, and appendPage later checks the reply against it.
    m_moreLoad.send(QStringLiteral("/mobile/recommend"), {{QStringLiteral("page"), QString::number(ticket.page)}},
                    [this, ticket](const QJsonValue &msg) { return appendPage(msg, ticket); });
}

bool RecommendViewController::appendPage(const QJsonValue &msg, const ListPaging::Ticket &ticket)
{
    // A stale ticket means the home was reloaded since this page was asked for.
    if (!m_paging.isCurrent(ticket) || !m_recommendModel || !m_recommendModel->recommend())
        return true; // the page it belonged to is gone: nothing to show, nothing failed
    const QJsonObject page = msg.toObject();
    // No list is an empty page, taken with its page and pages; a list of another kind is no page.
    const QJsonValue list = page.value(QLatin1String("list"));
    // A list that is null or missing reads as an empty page; an object or a string makes the page
    // fail.
    if (!list.isArray() && !list.isNull() && !list.isUndefined())
        return false;
    const auto m = GiveYouRecommendModel::fromJson(page);
    // A page other than the one asked for would repeat or skip goods.
    if (m->page() != ticket.page)
        return false;
    m_paging.acceptPage(ticket, m->page(), m->pages());
    GiveYouRecommendModel &recommend = *m_recommendModel->recommend();
    recommend.setPage(m->page());
    recommend.setPages(m->pages());
    // New goods are appended to the kept list, so rows already shown keep their index.
    recommend.setList(recommend.list() + m->list());
    m_footer->setHidden(m_paging.footerHidden());
    // sectionsFor always ends with Recommend_Cell, and later changes only replace or remove other
    // sections, so the last section is the one to grow.
    if (!m_dataSourceArray.isEmpty()) {
        Section &last = m_dataSourceArray.last();
        for (int i = 0; i < m->list().size(); ++i)
            last.rowHeights << RecommendYouCell::cellHeight(Screen::width());
    }
    m_tableView->reloadData();
    return true;
}

void RecommendViewController::pullDownRefresh()
{
    // When saysOffline reports no network, the pull ends at once and nothing is sent.
    if (saysOffline()) {
        m_header->endRefreshing();
        return;
    }
    // The flag makes cellForRowAtIndexPath reload the kept web cell with the new payload.
    m_isPullRefresh = true;
    requestHomeRecommendData();
}

void RecommendViewController::becomeActive()
{
    // Reloads only once the view exists and the device is online.
    if (isViewLoaded() && AppConfig::connectedToNetwork())
        requestHomeRecommendData();
}

void RecommendViewController::noNetworkRequestAgain()
{
    BaseViewController::noNetworkRequestAgain();
    requestHomeRecommendData();
}

void RecommendViewController::failRequestAgain()
{
    BaseViewController::failRequestAgain();
    requestHomeRecommendData();
}

void RecommendViewController::goTop()
{
    if (m_tableView)
        m_tableView->setContentOffset(QPointF(0, 0), true);
}

void RecommendViewController::prepareTableViewDatasource()
{
    // The last page height is reused only while the web cell exists; otherwise the row starts
    // hidden.
    if (m_recommendModel)
        m_dataSourceArray = sectionsFor(*m_recommendModel, m_h5cell ? m_h5Height : std::nullopt);
}

int RecommendViewController::sectionOf(const QString &cellType) const
{
    for (int i = 0; i < m_dataSourceArray.size(); ++i)
        if (m_dataSourceArray.at(i).cellType == cellType)
            return i;
    return -1;
}

void RecommendViewController::h5HeightChanged(qreal height)
{
    m_h5Height = height;
    const int section = sectionOf(QStringLiteral("h5_Cell"));
    if (section < 0)
        return;
    // The section is rebuilt with the new height and a 5-point gap header, replacing the hidden
    // one.
    m_dataSourceArray[section] = Section{QStringLiteral("h5_Cell"), {height}, 5, kFiveLine, {}};
    m_tableView->reloadSections({section});
}

void RecommendViewController::carzyDidEnd()
{
    const int section = sectionOf(QStringLiteral("Carzy_Cell"));
    if (section < 0)
        return;
    // Removing a section shifts later indices, so the whole table is reloaded.
    m_dataSourceArray.removeAt(section);
    m_tableView->reloadData();
}

// ---- Navigation

void RecommendViewController::push(ViewController *screen)
{
    // push prefers the home's navigation controller over this controller's own.
    NavigationController *nav = m_home ? m_home->navigationController() : navigationController();
    if (!nav) {
        // With nowhere to push, the new screen is deleted.
        delete screen;
        return;
    }
    nav->pushViewController(screen, true);
}

namespace {
// Makes a goods list with its source type set; callers add the ids and pass it to push.
GoodsListViewController *goodsList(GoodsListQuery::SourceType type)
{
    auto *list = new GoodsListViewController;
    list->setSourceType(type);
    return list;
}
} // namespace

void RecommendViewController::selectedBannerModel(const CirclepicModelPtr &model)
{
    if (!model)
        return;
    using Type = GoodsListQuery::SourceType;
    const QString type = model->type();
    // Banner types are matched exactly; an unknown type opens nothing.
    if (type == QLatin1String("goods")) {
        if (!model->param().isEmpty())
            push(ScreenRoutes::make(ScreenRoutes::GoodsDetail, {{QStringLiteral("goodsID"), model->param()}}));
    } else if (type == QLatin1String("category")) {
        GoodsListViewController *list = goodsList(Type::Category);
        list->setCategoryID(model->param());
        push(list);
    } else if (type == QLatin1String("brand")) {
        GoodsListViewController *list = goodsList(Type::Brand);
        // A brand banner needs both the category id (cid) and the brand id (param).
        list->setCategoryID(model->cid());
        list->setBrandID(model->param());
        push(list);
    } else if (type == QLatin1String("activity")) {
        auto *page = new ZOVWebViewController(model->param(), 0);
        page->setCirclepicModel(model->shareSource());
        push(page);
    } else if (type == QLatin1String("many")) {
        GoodsListViewController *list = goodsList(Type::ChosenGoods);
        list->setManyGoodsIds(model->param());
        push(list);
    } else if (type == QLatin1String("discount")) {
        push(ScreenRoutes::make(ScreenRoutes::CarzyRush));
    }
}

void RecommendViewController::clickModel(const RecommendModuleModelPtr &model)
{
    if (!model)
        return;
    using Type = GoodsListQuery::SourceType;
    // Module items route by params_type; any other value opens nothing.
    const QString type = model->params_type();
    if (type == QLatin1String("single") || type == QLatin1String("cate")) {
        // An item without its id would open an empty page: nothing is pushed.
        const QString id = model->paramsId();
        if (id.isEmpty())
            return;
        if (type == QLatin1String("single")) {
            push(ScreenRoutes::make(ScreenRoutes::GoodsDetail, {{QStringLiteral("goodsID"), id}}));
        } else {
            GoodsListViewController *list = goodsList(Type::Category);
            list->setCategoryID(id);
            push(list);
        }
    } else if (type == QLatin1String("url")) {
        auto *page = new ZOVWebViewController(model->params_value(), 0);
        page->setRecommendModuleModel(model->shareSource());
        push(page);
    } else if (type == QLatin1String("country")) {
        GoodsListViewController *list = goodsList(Type::Country);
        // Country and many pass the whole params_value on, while single and cate use only
        // paramsId.
        list->setAreaIds(model->params_value());
        push(list);
    } else if (type == QLatin1String("many")) {
        GoodsListViewController *list = goodsList(Type::ChosenGoods);
        list->setManyGoodsIds(model->params_value());
        push(list);
    }
}

void RecommendViewController::goToWebViewUrl(const QString &url, const RecommendModuleModelPtr &model)
{
    auto *page = new ZOVWebViewController(url, 0);
    // Without a model the page opens with no share source.
    if (model)
        page->setRecommendModuleModel(model->shareSource());
    push(page);
}

void RecommendViewController::clickProductToDetail(const std::shared_ptr<const NewGoodsDetailModel> &goods)
{
    if (goods && !goods->ID().isEmpty())
        push(ScreenRoutes::make(ScreenRoutes::GoodsDetail, {{QStringLiteral("goodsID"), goods->ID()}}));
}

void RecommendViewController::clickLookMoreProduct()
{
    push(ScreenRoutes::make(ScreenRoutes::CarzyRush));
}

void RecommendViewController::clickLookMoreProduct(const QString &)
{
    // The flash-sale screen opens on the running session by itself.
    clickLookMoreProduct();
}

// ---- Table

int RecommendViewController::numberOfSections(TableView *) { return int(m_dataSourceArray.size()); }

int RecommendViewController::numberOfRowsInSection(TableView *, int section)
{
    // A section outside the array has no rows.
    return section >= 0 && section < m_dataSourceArray.size() ? int(m_dataSourceArray.at(section).rowHeights.size()) : 0;
}

qreal RecommendViewController::heightForRowAtIndexPath(TableView *, const IndexPath &indexPath)
{
    if (indexPath.section < 0 || indexPath.section >= m_dataSourceArray.size())
        return 0;
    // value() gives 0 for a row past the heights list.
    return m_dataSourceArray.at(indexPath.section).rowHeights.value(indexPath.row);
}

qreal RecommendViewController::heightForHeaderInSection(TableView *, int section)
{
    return section >= 0 && section < m_dataSourceArray.size() ? m_dataSourceArray.at(section).headerHeight : 0;
}

qreal RecommendViewController::heightForFooterInSection(TableView *, int) { return 0; }

QWidget *RecommendViewController::viewForHeaderInSection(TableView *tableView, int section)
{
    if (section < 0 || section >= m_dataSourceArray.size())
        return nullptr;
    const Section &s = m_dataSourceArray.at(section);
    // Any other header type gets a blank widget.
    if (s.headerType != kFiveLine && s.headerType != kTitled)
        return new QWidget;
    TableViewHeaderFooterView *header = tableView->dequeueReusableHeaderFooterViewWithIdentifier(s.headerType);
    // A new header is built once per identifier. The titled kind gets a label named so it can be
    // found again on reuse.
    if (!header) {
        header = new TableViewHeaderFooterView(s.headerType);
        header->contentView()->setAutoFillBackground(true);
        QPalette pal = header->contentView()->palette();
        pal.setColor(QPalette::Window, Palette::background);
        header->contentView()->setPalette(pal);
        if (s.headerType == kTitled) {
            QLabel *label = MyControl::createLabelWithFrame(QRect(17, 0, 100, int(s.headerHeight)), 15, QString(),
                                                            Palette::secondaryText, header->contentView());
            label->setObjectName(QStringLiteral("sectionTitle"));
        }
    }
    // Only titled headers have the label, so 5-point headers skip the title.
    if (auto *label = header->findChild<QLabel *>(QStringLiteral("sectionTitle")))
        label->setText(s.headerTitle);
    return header;
}

TableViewCell *RecommendViewController::cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    const auto plain = [] { return new TableViewCell; };
    if (!m_recommendModel || indexPath.section < 0 || indexPath.section >= m_dataSourceArray.size())
        return plain();
    const RecommendModel &model = *m_recommendModel;
    const Section &section = m_dataSourceArray.at(indexPath.section);
    const QString &type = section.cellType;
    // A reused cell of another class fails qobject_cast and is replaced by a fresh one.
    const auto dequeue = [tableView](const QString &id, auto make) {
        TableViewCell *cell = tableView->dequeueReusableCellWithIdentifier(id);
        using Cell = std::remove_pointer_t<decltype(make())>;
        auto *typed = qobject_cast<Cell *>(cell);
        return typed ? typed : make();
    };
    if (type == QLatin1String("FourCategory_Cell")) {
        auto *cell = dequeue(type, [] { return new RecommendCateCell; });
        cell->setData(model.cate());
        cell->setDelegate(this);
        return cell;
    }
    if (type == QLatin1String("Carzy_Cell")) {
        auto *cell = dequeue(type, [] { return new RecommendCarzyCell; });
        // Removes the module that ended, not whatever module the channel shows by then: a late
        // end of an earlier payload's session leaves a new payload's module alone.
        const CrazyRecommendModelPtr crazy = model.crazy();
        QPointer<RecommendViewController> self(this);
        cell->setCarzyDidEnd([self, crazy] {
            // Later, not inside the table's request for the row that found the end.
            QMetaObject::invokeMethod(
                self.data(),
                [self, crazy] {
                    if (self && self->m_recommendModel && self->m_recommendModel->crazy() == crazy)
                        self->carzyDidEnd();
                },
                Qt::QueuedConnection);
        });
        cell->setModel(crazy);
        cell->setCarzyDelegate(this);
        return cell;
    }
    if (type == QLatin1String("h5_Cell")) {
        // The first request for this row makes the web cell, parents it to the view hidden and
        // loads it. Until a height arrives it returns a plain cell.
        if (!m_h5cell) {
            // The web module's cell is made once the row is asked for (so no page engine starts
            // before the module is in the payload) and kept for the channel's life.
            auto *cell = new RecommendH5Cell;
            cell->setParent(view());
            cell->hide();
            m_h5cell = cell;
            cell->setH5Delegate(this);
            QPointer<RecommendViewController> self(this);
            cell->setBlock([self](qreal h) {
                if (self)
                    self->h5HeightChanged(h);
            });
            cell->setData(model.h5());
            // The new cell has just loaded the current payload, so a pending pull needs no second
            // load.
            m_isPullRefresh = false;
            return plain();
        }
        // After a pull the kept cell reloads with the new payload; otherwise it keeps its page.
        if (m_isPullRefresh) {
            m_h5cell->setData(model.h5());
            m_isPullRefresh = false;
        }
        // The kept cell is handed out only once its row has a height.
        return section.rowHeights.value(0) > 0 ? static_cast<TableViewCell *>(m_h5cell.data()) : plain();
    }
    if (type == QLatin1String("Quality_Cell") || type == QLatin1String("Hot_Cell")
        || type == QLatin1String("Activity_Cell") || type == QLatin1String("Country_Cell")) {
        // The four picture modules share one reuse identifier. The type is set after the data
        // because setCellType lays out from the data.
        auto *cell = dequeue(QStringLiteral("Quality_Cell"), [] { return new RecommendQualityCell; });
        cell->setDelegate(this);
        if (type == QLatin1String("Quality_Cell")) {
            cell->setData(model.quality());
            cell->setCellType(0);
        } else if (type == QLatin1String("Hot_Cell")) {
            cell->setData(model.hot());
            cell->setCellType(1);
        } else if (type == QLatin1String("Activity_Cell")) {
            cell->setData(model.activity());
            cell->setCellType(2);
        } else {
            cell->setData(model.country());
            cell->setCellType(3);
        }
        return cell;
    }
    if (type == QLatin1String("Brand_Cell")) {
        auto *cell = dequeue(type, [] { return new RecommendHotCell; });
        // value() gives a null brand past the list, and layoutSubviews then shows the placeholder.
        cell->setModel(model.brand().value(indexPath.row));
        return cell;
    }
    if (type == QLatin1String("Market_Cell")) {
        auto *cell = dequeue(type, [] { return new RecommendMarketCell; });
        cell->setDelegate(this);
        cell->setData(model.market());
        return cell;
    }
    if (type == QLatin1String("Recommend_Cell") && model.recommend()) {
        auto *cell = dequeue(type, [] { return new RecommendYouCell; });
        // A row past the list gets a null goods model.
        cell->setModel(model.recommend()->list().value(indexPath.row));
        return cell;
    }
    return plain();
}

void RecommendViewController::didSelectRowAtIndexPath(TableView *, const IndexPath &indexPath)
{
    if (!m_recommendModel || indexPath.section < 0 || indexPath.section >= m_dataSourceArray.size())
        return;
    const QString &type = m_dataSourceArray.at(indexPath.section).cellType;
    // A brand row opens a goods list for that brand; other rows act through their cells'
    // delegates.
    if (type == QLatin1String("Brand_Cell")) {
        const BandRedModelPtr brand = m_recommendModel->brand().value(indexPath.row);
        if (!brand)
            return;
        GoodsListViewController *list = goodsList(GoodsListQuery::SourceType::Brand);
        list->setCategoryID(brand->cid());
        list->setBrandID(brand->param());
        push(list);
    } else if (type == QLatin1String("Recommend_Cell") && m_recommendModel->recommend()) {
        // clickProductToDetail ignores a null model or an empty id, so a row past the list opens
        // nothing.
        clickProductToDetail(m_recommendModel->recommend()->list().value(indexPath.row));
    }
}

void RecommendViewController::scrollViewDidScroll(ScrollView *scrollView)
{
    if (!m_goTop || scrollView != m_tableView)
        return;
    // The button shows only while the table is scrolled further than goTopOffset.
    const bool show = scrollView->contentOffset().y() > goTopOffset;
    if (show && m_goTop->icon().isNull()) {
        // Drawn when first needed: the button is hidden until the member has scrolled far.
        m_goTop->setIcon(QIcon(QPixmap::fromImage(ImageView::imageNamed(QStringLiteral("go_top")))));
        m_goTop->setIconSize(QSize(40, 40));
    }
    m_goTop->setVisible(show);
    // Raised so the table does not cover it.
    if (show)
        m_goTop->raise();
}
