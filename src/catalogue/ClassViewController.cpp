/*
 * Runs the category tab: a narrow list of level-one categories on the left, a grid of the chosen
 * category's sub-categories, brands and places on the right, and a search field in the navigation
 * bar. Data come from a ClassDataController made in viewDidLoad. A full load (on appearance, until
 * categories are listed) and a row tap both go through it, and its callback either reloads the
 * lists or puts up a placeholder. m_classIndexPath holds the highlighted row, and it decides both
 * the row colours and which taps are ignored. A tile tap is handed to the data controller, which
 * opens the goods list.
 */
#include "catalogue/ClassViewController.h"

#include "catalogue/ClassCell.h"
#include "catalogue/ClassDataController.h"
#include "catalogue/ClassTileCells.h"
#include "core/AppConfig.h"
#include "core/BarButtonItem.h"
#include "core/Palette.h"
#include "core/ScreenLoad.h"
#include "core/ScreenRoutes.h"
#include "platform/ui/Background.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SaneGeometry.h"
#include "platform/ui/Screen.h"

#include <QLineEdit>
#include <QPushButton>

namespace {
// The grid's sections, in the order of a category's entry.
enum Section { SubCategories = 0, Brands = 1, Places = 2 };
} // namespace

ClassViewController::ClassViewController(QObject *parent) : BaseViewController(parent) {}

TableView *ClassViewController::smallTableView()
{
    // view() is called first so the screen, and with it the lists built in viewDidLoad, exists
    // before the pointer is read.
    view();
    return m_smallTableView;
}

CollectionView *ClassViewController::bigTableView()
{
    view();
    return m_bigTableView;
}

void ClassViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    Background::fill(view(), Palette::background);
    // The data controller must exist before either list asks for rows and before viewWillAppear
    // asks hasCategories().
    m_dataController = new ClassDataController(this);
    initNavigationBar();
    // The left list is built first because the grid takes its position and height from the list's
    // geometry.
    buildSmallTableView();
    buildBigTableView();
}

void ClassViewController::initNavigationBar()
{
    setLogoAndScanItems();
    // The search field comes from the search controller, which is created on its first request.
    setTitleView(searchViewController()->searchBar());
}

void ClassViewController::setLogoAndScanItems()
{
    auto *logo = new ImageView;
    logo->setImageNamed(QStringLiteral("nav_log"));
    logo->resize(logo->sizeHint());
    // m_logo and m_scanButton are what searchBarCancel checks before it builds these items again.
    m_logo = logo;
    setLeftBarButtonItem(logo);

    auto *scan = new QPushButton;
    scan->setFlat(true);
    scan->setFocusPolicy(Qt::NoFocus);
    scan->setCursor(Qt::PointingHandCursor);
    const QImage scanImage = ImageView::imageNamed(QStringLiteral("nav_saoyisao"), scan->devicePixelRatioF());
    scan->setIcon(QIcon(QPixmap::fromImage(scanImage)));
    // The icon size is the image's pixel size over its device pixel ratio, so a 2x image of 48 by
    // 48 pixels shows at 24 by 24; the button is 10 larger on each axis.
    const QSize iconSize = (QSizeF(scanImage.size()) / scanImage.devicePixelRatio()).toSize();
    scan->setIconSize(iconSize);
    scan->setFixedSize(iconSize + QSize(10, 10));
    scan->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    connect(scan, &QPushButton::clicked, this, &ClassViewController::saoyisao);
    m_scanButton = scan;
    setRightBarButtonItem(scan);
}

SearchViewController *ClassViewController::searchViewController()
{
    // Made once and reused. Its view is laid over this screen between the navigation bar and the
    // tab bar and starts hidden.
    if (!m_searchViewController) {
        auto *search = new SearchViewController(this);
        search->setSuperController(this);
        search->setDelegate(this);
        // Over the lists and above the tab bar, so that its last row scrolls into sight.
        QWidget *overlay = search->view();
        overlay->setParent(view());
        overlay->setGeometry(0, 0, Screen::width(),
                             Screen::height() - Screen::navigationBarHeight - Screen::tabBarHeight);
        overlay->hide();
        m_searchViewController = search;
    }
    return m_searchViewController;
}

QLineEdit *ClassViewController::searchBar()
{
    return searchViewController()->searchBar();
}

void ClassViewController::buildSmallTableView()
{
    // The list spans the height between the navigation and tab bars at ClassCell's row width of
    // 75.
    const int listHeight = Screen::height() - Screen::navigationBarHeight - Screen::tabBarHeight;
    auto *list = new TableView(TableView::Style::Plain, view());
    list->setGeometry(0, 0, ClassCell::rowWidth, listHeight);
    list->setBackgroundColor(Palette::background);
    list->setProperty("tag", smallTableViewTag);
    list->setSeparatorStyle(TableView::SeparatorStyle::None);
    list->setTableFooterView(new QWidget); // no lines below the last row
    list->setRowHeight(ClassCell::rowHeight);
    list->registerClass(ClassCell::identifier(), [](const QString &) { return new ClassCell; });
    list->setDataSource(this);
    list->setDelegate(this);
    m_smallTableView = list;
    list->show();
}

void ClassViewController::buildBigTableView()
{
    const qreal W = Screen::width();
    const QRect left = m_smallTableView->geometry();
    CollectionViewFlowLayout layout;
    layout.setMinimumLineSpacing(0);
    layout.setMinimumInteritemSpacing(0);
    auto *grid = new CollectionView(layout, view());
    // The grid starts 2.5 right of the list's last pixel column, and its width leaves 5 beside the
    // list. With a screen 375 wide and the list 75 wide, it starts at x 77.5 and is 295 wide
    // before pixelRect.
    grid->setGeometry(pixelRect(QRectF(left.right() + 1 + 2.5, left.top(), W - left.width() - 5, left.height())));
    grid->setBackgroundColor(Qt::white);
    grid->registerClass<CategoryCell>(CategoryCell::identifier());
    grid->registerClass<BrandCell>(BrandCell::identifier());
    grid->registerClass<PlaceCell>(PlaceCell::identifier());
    grid->registerClassForSupplementaryViewOfKind<ClassSectionHeader>(CollectionView::elementKindSectionHeader,
                                                                      ClassSectionHeader::identifier());
    grid->setDataSource(this);
    grid->setDelegate(this);
    m_bigTableView = grid;
    grid->show();
}

void ClassViewController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    // Until a load has listed categories (an empty catalogue included), each appearance asks.
    if (!m_dataController->hasCategories())
        requestAllData();
}

void ClassViewController::requestAllData()
{
    view();
    // The placeholder alone, without the no-network toast: this load runs at each appearance of
    // the tab, and the placeholder already says it.
    if (!AppConfig::connectedToNetwork()) {
        // Offline, no request is made; the no-network placeholder stays until the next appearance
        // or its retry.
        showNoNetworkView(0);
        return;
    }
    showHUD();
    // The callback gets an invalid QVariant on success or else the text to show; the HUD goes away
    // in every case.
    m_dataController->requestClassDataWithCallback([this](const QVariant &answer) {
        hideHUD();
        if (answer.isValid()) {
            // Only the answer that the list is empty: an empty list kept from a load before says
            // nothing of this one.
            const auto &levelOne = m_dataController->levelOneClassArray();
            if (answer.toString() == ClassDataController::noDataMessage() && levelOne && levelOne->isEmpty()) {
                // An empty catalogue is no failure: it says so, and the next appearance asks again.
                hideLoadFailure();
                // The rows are reloaded so that a list this load emptied shows no old rows under
                // the no-data view.
                m_smallTableView->reloadData();
                showNoDataView();
                return;
            }
            loadFailed(answer.toString());
            return;
        }
        hideNoDataView();
        hideLoadFailure();
        // A full load always shows the first category, so the first row is chosen and the grid is
        // scrolled to its top.
        m_classIndexPath = IndexPath(0, 0);
        m_smallTableView->reloadData();
        markChosenRow();
        // The grid reloads after the rows, from the entry the data controller now holds as
        // selected.
        m_bigTableView->reloadData();
        m_bigTableView->setContentOffset(QPointF(0, 0));
    });
}

void ClassViewController::loadFailed(const QString &message)
{
    hideNoDataView();
    // Any no-data view goes first, so it never stands together with the toast and the retry
    // placeholder.
    showTool(message);
    showRequestFailView(0);
}

void ClassViewController::noNetworkRequestAgain()
{
    // While saysOffline() holds, the tap does nothing and the base handler is not called.
    if (saysOffline())
        return;
    BaseViewController::noNetworkRequestAgain();
    requestAllData();
}

void ClassViewController::failRequestAgain()
{
    BaseViewController::failRequestAgain();
    // A retry while offline swaps the failure placeholder for the no-network one instead of
    // starting a load.
    if (saysOffline())
        showNoNetworkView(0);
    else
        requestAllData();
}

void ClassViewController::pushRoute(const QString &name, const QVariantMap &inputs)
{
    if (NavigationController *nav = navigationController())
        nav->pushViewController(ScreenRoutes::make(name, inputs), true);
}

void ClassViewController::saoyisao()
{
    // Pushed only when there is a navigation controller; pushRoute does nothing otherwise.
    pushRoute(ScreenRoutes::QRCode);
}

void ClassViewController::viewDidDisappear(bool animated)
{
    BaseViewController::viewDidDisappear(animated);
    // Covered by a goods list or the scanner, or another tab chosen: the search is over.
    searchBarCancel();
}

void ClassViewController::searchBarCancel()
{
    if (!m_searchViewController)
        return;
    // The overlay is hidden only if its view was ever loaded, so cancelling never builds it.
    if (m_searchViewController->isViewLoaded())
        m_searchViewController->view()->hide();
    QLineEdit *bar = m_searchViewController->searchBar();
    bar->setText(QString());
    bar->clearFocus();
    // The items are rebuilt only when either member is null; a bar that still has both is left as
    // it is.
    if (!m_logo || !m_scanButton)
        setLogoAndScanItems();
}

void ClassViewController::starSearchKeyword(const QString &keyword)
{
    SearchViewController::pushGoodsListOfKeyword(this, keyword);
}

void ClassViewController::searchViewControllerShouldBeginEditing(QLineEdit *searchBar)
{
    Q_UNUSED(searchBar)
    QPushButton *cancel = BarButtonItem::title(QStringLiteral(" 取消 "));
    // The width is held at least at the size hint so the padded title is not cut.
    cancel->setFixedWidth(qMax(cancel->width(), cancel->sizeHint().width()));
    connect(cancel, &QPushButton::clicked, this, &ClassViewController::searchBarCancel);
    m_cancelButton = cancel;
    setRightBarButtonItem(cancel);
    // While editing, the bar keeps only the search field and the cancel button; searchBarCancel
    // may put the logo and scan items back.
    setLeftBarButtonItem(nullptr);
}

// ---- Left list

int ClassViewController::numberOfRowsInSection(TableView *tableView, int section)
{
    Q_UNUSED(tableView)
    Q_UNUSED(section)
    const auto &levelOne = m_dataController->levelOneClassArray();
    // There are no rows until a level-one reply has set the list.
    return levelOne ? int(levelOne->size()) : 0;
}

TableViewCell *ClassViewController::cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    TableViewCell *cell = tableView->dequeueReusableCellWithIdentifier(ClassCell::identifier(), indexPath);
    if (auto *row = qobject_cast<ClassCell *>(cell)) {
        const auto &levelOne = m_dataController->levelOneClassArray();
        row->setModel(levelOne ? levelOne->value(indexPath.row) : nullptr);
        // The chosen colour is set on every reuse, so a recycled row never keeps the colour of the
        // row it showed before.
        row->setChosen(m_classIndexPath.isValid() && indexPath.row == m_classIndexPath.row);
    }
    return cell;
}

void ClassViewController::markChosenRow()
{
    // Only visible rows are recoloured here; rows scrolled in later take their colour from
    // cellForRowAtIndexPath.
    for (TableViewCell *cell : m_smallTableView->visibleCells())
        if (auto *row = qobject_cast<ClassCell *>(cell))
            row->setChosen(m_classIndexPath.isValid()
                           && m_smallTableView->indexPathForCell(row).row == m_classIndexPath.row);
}

void ClassViewController::didSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    Q_UNUSED(tableView)
    // Rows under a placeholder are of a load that failed: its retry loads them again.
    if (placeholderShown() || (m_classIndexPath.isValid() && indexPath.row == m_classIndexPath.row))
        return;
    // An index outside the list gives null from value(), and the tap is ignored.
    const auto &levelOne = m_dataController->levelOneClassArray();
    const ClassModelPtr node = levelOne ? levelOne->value(indexPath.row) : nullptr;
    if (!node)
        return;
    // The tapped row shows as chosen at once, before its data arrive.
    m_classIndexPath = indexPath;
    markChosenRow();
    showHUD();
    // The answer can come before this call returns, when the category's entry is already complete.
    m_dataController->clickLevelOneClassRequestBrandAndPlaceData(node->ID(), [this](const QVariant &answer) {
        hideHUD();
        if (answer.isValid()) {
            loadFailed(answer.toString()); // the grid keeps what it showed
            return;
        }
        // No retry view is up to take away: it covers the rows, so none was when this row was tapped.
        m_bigTableView->reloadData();
        // The grid scrolls back to the top for the newly shown category.
        m_bigTableView->setContentOffset(QPointF(0, 0));
    });
}

// ---- Grid

int ClassViewController::numberOfSections(CollectionView *collectionView)
{
    Q_UNUSED(collectionView)
    const ClassEntryPtr shown = m_dataController->selectedData();
    // No entry yet gives no sections; otherwise there are one, two or three, as the brands and
    // then the places arrive.
    return shown ? shown->sectionCount() : 0;
}

int ClassViewController::numberOfItemsInSection(CollectionView *collectionView, int section)
{
    Q_UNUSED(collectionView)
    const ClassEntryPtr shown = m_dataController->selectedData();
    if (!shown)
        return 0;
    switch (section) {
    case SubCategories:
        return int(shown->child.size());
    case Brands:
        return shown->brands ? int(shown->brands->size()) : 0;
    case Places:
        return shown->places ? int(shown->places->size()) : 0;
    }
    // A section beyond the three has no items.
    return 0;
}

CollectionViewCell *ClassViewController::cellForItemAtIndexPath(CollectionView *collectionView,
                                                                const IndexPath &indexPath)
{
    const ClassEntryPtr shown = m_dataController->selectedData();
    const int item = indexPath.item();
    // Each section dequeues its own tile type; every section from 2 up uses the place tile.
    switch (indexPath.section) {
    case SubCategories: {
        auto *cell = qobject_cast<CategoryCell *>(
            collectionView->dequeueReusableCellWithReuseIdentifier(CategoryCell::identifier(), indexPath));
        if (cell)
            cell->setModel(shown ? shown->child.value(item) : nullptr);
        return cell;
    }
    case Brands: {
        auto *cell = qobject_cast<BrandCell *>(
            collectionView->dequeueReusableCellWithReuseIdentifier(BrandCell::identifier(), indexPath));
        if (cell)
            cell->setModel(shown && shown->brands ? shown->brands->value(item) : nullptr);
        return cell;
    }
    default: {
        auto *cell = qobject_cast<PlaceCell *>(
            collectionView->dequeueReusableCellWithReuseIdentifier(PlaceCell::identifier(), indexPath));
        if (cell)
            cell->setModel(shown && shown->places ? shown->places->value(item) : nullptr);
        return cell;
    }
    }
}

CollectionReusableView *ClassViewController::viewForSupplementaryElementOfKind(CollectionView *collectionView,
                                                                               const QString &kind,
                                                                               const IndexPath &indexPath)
{
    if (kind != CollectionView::elementKindSectionHeader)
        return nullptr;
    auto *header = qobject_cast<ClassSectionHeader *>(
        collectionView->dequeueReusableSupplementaryViewOfKind(kind, ClassSectionHeader::identifier(), indexPath));
    if (header) {
        static const char *const titles[] = {"分类", "品牌", "原产国"};
        const int section = indexPath.section;
        // Sections outside 0 to 2 get an empty title instead of reading past the table.
        header->setTitle(section >= 0 && section < 3 ? QString::fromUtf8(titles[section]) : QString());
    }
    return header;
}

QSizeF ClassViewController::sizeForItemAtIndexPath(CollectionView *collectionView, CollectionViewFlowLayout *layout,
                                                   const IndexPath &indexPath)
{
    Q_UNUSED(layout)
    // Three tiles fill a line; the heights are those of a grid 240 points wide, scaled.
    const qreal G = collectionView->width();
    static const qreal heights[] = {90, 50, 72};
    const int section = qBound(0, indexPath.section, 2);
    // A grid 295 wide gives tiles about 98.3 wide, with heights 110.6, 61.5 and 88.5 for
    // sub-categories, brands and places. qBound gives any other section the nearest row of the
    // table.
    return QSizeF(G * 80 / 240, G * heights[section] / 240);
}

QSizeF ClassViewController::referenceSizeForHeaderInSection(CollectionView *collectionView,
                                                            CollectionViewFlowLayout *layout, int section)
{
    Q_UNUSED(collectionView)
    Q_UNUSED(layout)
    Q_UNUSED(section)
    return QSizeF(Screen::width(), ClassSectionHeader::headerHeight);
}

void ClassViewController::didSelectItemAtIndexPath(CollectionView *collectionView, const IndexPath &indexPath)
{
    // The tile is deselected at once, so its grey background only marks the touch briefly.
    collectionView->deselectItemAtIndexPath(indexPath, true);
    // Tiles under a placeholder are of a category that did not come.
    if (!placeholderShown())
        m_dataController->goToGoodsListViewController(this, indexPath);
}
