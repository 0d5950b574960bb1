#pragma once

#include "catalogue/CategoryModel.h"
#include "catalogue/FilterOptions.h"
#include "catalogue/FilterView.h"
#include "catalogue/GoodsListFilter.h"
#include "catalogue/GoodsItems.h"
#include "catalogue/GoodsListQuery.h"
#include "catalogue/GoodsListSearch.h"
#include "catalogue/NewGoodsDetailModel.h"
#include "catalogue/NewGoodsModel.h"
#include "catalogue/SearchViewController.h"
#include "core/BaseViewController.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/RefreshFooter.h"
#include "platform/ui/RefreshHeader.h"

#include <QJsonValue>
#include <QLineEdit>
#include <QList>
#include <QPointer>
#include <QButtonGroup>
#include <QPushButton>
#include <QString>
#include <QVariantAnimation>
#include <QVariantMap>

#include <array>
#include <optional>



// The goods list: a two-column grid of goods tiles loaded page by page, under a sort bar of four
// tabs, with pull-down refresh and load-more. What it lists is fixed by its source type and the
// inputs that go with it (GoodsListQuery::SourceType), set before it is shown.
// A list without the input its type needs asks for nothing and shows the empty result.
//
// Lists of a category, a brand or a place (all types but 0, 4 and 5) load four option lists and
// offer them in a drop-down filter panel whose confirmed choice reloads the list. The search bar
// in the title opens the search screen over the list; a keyword searched there turns the list
// into a keyword search that keeps the sort. The filter and the search are parts of their own
// (GoodsListFilter, GoodsListSearch); the list applies what they hand it to its query.
class GoodsListViewController : public BaseViewController,
                                public CollectionViewDataSource,
                                public CollectionViewDelegate,
                                public SearchViewControllerDelegate
{
    Q_OBJECT
public:
    explicit GoodsListViewController(QObject *parent = nullptr);
    ~GoodsListViewController() override;

    // ---- Inputs

    // None when the opener's number was not a source type: the list then asks for nothing.
    std::optional<GoodsListQuery::SourceType> sourceType() const { return m_sourceType; }
    void setSourceType(std::optional<GoodsListQuery::SourceType> type) { m_sourceType = type; }
    QString categoryID() const { return m_inputs.categoryID; }
    void setCategoryID(const QString &id) { m_inputs.categoryID = id; }
    QString keyword() const { return m_inputs.keyword; }
    void setKeyword(const QString &keyword) { m_inputs.keyword = keyword; }
    QString brandID() const { return m_inputs.brandID; }
    void setBrandID(const QString &id) { m_inputs.brandID = id; }
    QString placeID() const { return m_inputs.placeID; }
    void setPlaceID(const QString &id) { m_inputs.placeID = id; }
    QString areaIds() const { return m_inputs.areaIds; }
    void setAreaIds(const QString &ids) { m_inputs.areaIds = ids; }
    QString manyGoodsIds() const { return m_inputs.manyGoodsIds; }
    void setManyGoodsIds(const QString &ids) { m_inputs.manyGoodsIds = ids; }
    // Kept for the opener; the list does not read it.
    int index() const { return m_index; }
    void setIndex(int index) { m_index = index; }

    // ---- Parts of the screen

    // The grid (its view is built first); the home screen sets its frame when embedding the list.
    CollectionView *collectionView();
    // The search screen over the list, made on first use (hidden until the bar is edited) and
    // discarded when the list disappears.
    ViewController *searchViewController();
    // The search bar in the title view; it shows the list's keyword.
    QLineEdit *searchBar() const { return m_search.searchBar(); }
    // The right item "筛选" (titled "取消" while the panel is open) while it is shown: never for
    // types 0, 4 and 5, nor for a category-type list showing a keyword result.
    QPushButton *filterItem() const { return m_rightItem1; }
    // The right item "取消" while the search screen is open.
    QPushButton *searchCancelItem() const { return m_rightItem2; }
    // The filter panel and the dimming layer under it: null before the first opening and after
    // the list has disappeared.
    FilterView *filterView() const { return m_filter.panel(); }
    QWidget *coatingView() const { return m_filter.coatingView(); }
    bool isFilterOpen() const { return m_filter.isOpen(); }
    // An option list as last received; none before its first accepted reply.
    const std::optional<CategoryList> &filterOptions(FilterOptions::Kind kind) const
    {
        return m_filter.options(kind);
    }

    // The sort bar, its tabs (tags 101 to 104) and the price arrow (tag 10): the view of the sort
    // bar with that tag, or null.
    QWidget *sortBar() const { return m_tab1; }
    QWidget *viewWithTag(int tag) const;
    QPushButton *selectedTab() const;
    ImageView *priceArrow() const { return m_priceArrow; }
    QPushButton *backItem() const { return m_backItem; }
    RefreshHeader *refreshHeader() const { return m_header; }
    RefreshFooter *refreshFooter() const { return m_footer; }

    // ---- What it shows

    // The items of the pages shown, each item's model built when first read.
    const GoodsItems &goods() const { return m_data; }
    // The payload of the last page shown; none before the first and after a refused first page.
    const std::optional<NewGoodsModel> &newGoodsModel() const { return m_newGoodsModel; }
    const GoodsListQuery &query() const { return m_query; }

    // ---- Operations

    // The first load of the source type's query. A home channel that shows a page keeps it.
    void requestData();
    void noNetworkRequestAgain() override;
    void failRequestAgain() override;
    void backClick();
    // A sort tab was tapped.
    void firstTab(QPushButton *button);

    // ---- Filter

    // The filter item (and the home screen's filter button): opens the panel, or closes it.
    void shaixuan();
    void coatingViewShow();
    void coatingViewHidden();
    // A tap on the dimming layer: closes the panel, applying nothing.
    void cancelShaixuan();
    // The panel's confirmed choice (empty ids for none): the list is reloaded with it.
    void filterView(CollectionView *collectionView, const QString &typeID, const QString &brandID,
                    const QString &placeID, const QString &repertoryID);

    // ---- In-list search (the search screen answers through these)

    // The bar began editing: the right item becomes "取消".
    Q_INVOKABLE void searchViewControllerShouldBeginEditing();
    void searchViewControllerShouldBeginEditing(QLineEdit *searchBar) override;
    // The member searched for a keyword (trimmed; a blank one closes the search and sends nothing).
    Q_INVOKABLE void starSearchKeyword(const QString &keyword) override;
    // "取消": closes the search screen, the bar shows the list's keyword again.
    Q_INVOKABLE void searchBarCancel();

    // ---- Grid

    int numberOfItemsInSection(CollectionView *collectionView, int section) override;
    CollectionViewCell *cellForItemAtIndexPath(CollectionView *collectionView, const IndexPath &indexPath) override;
    void didSelectItemAtIndexPath(CollectionView *collectionView, const IndexPath &indexPath) override;
    void scrollViewWillBeginDragging(ScrollView *scrollView) override;
    void scrollViewDidScroll(ScrollView *scrollView) override;

    static constexpr int kSortBarHeight = 44;
    static constexpr int kPriceArrowTag = 10;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    // Asks for the filter panel's four option lists (type, place of origin, brand, warehouse),
    // the place list with `placeQuery`.
    virtual void loadFilterLists(const QVariantMap &placeQuery);

private:
    bool isChannel() const { return m_sourceType == GoodsListQuery::SourceType::Channel; }
    // Types 0, 4 and 5 have no filter.
    bool hasFilter() const;
    // Whether the list offers its filter now: a type with filter, but for a category-type list
    // showing a keyword result.
    bool offersFilter() const;
    // Asks for the option lists the list offers and holds not, nor waits for.
    void askFilterOptions();
    // The place list's query of the list's type; none for a type without filter.
    std::optional<QVariantMap> filterPlaceQuery() const;
    void buildNavigationItems();
    // The widget the panel covers: the home tab's for a home channel, else the list's own view.
    QWidget *filterHost();
    void filterOpenChanged(bool open);
    void discardOverlays();
    enum class RightItem { None, Filter, Cancel };
    void setRightItem(RightItem item);
    // The right item when the search screen is closed.
    void restoreRightItem();
    // Makes `next` the query and asks for its first page; false, with the offline toast and the
    // query as it was, when it would need the network and the network is down.
    bool replaceQuery(const GoodsListQuery &next);
    void buildSortBar();
    void buildGrid();
    void syncSortBar();
    void pullDown();
    void loadMore();
    // The ticket of the first page asked for; none when nothing was sent.
    std::optional<GoodsListQuery::Ticket> loadFirstPage();
    void send(GoodsListQuery::Endpoint endpoint, const GoodsListQuery::Ticket &ticket);
    // False, with the offline toast and nothing left running, when query's request checks the
    // network and it is down.
    bool mayReachServer(const GoodsListQuery &query);
    void replied(GoodsListQuery::Endpoint endpoint, const GoodsListQuery::Ticket &ticket, const QJsonValue &reply);
    void failed(const GoodsListQuery::Ticket &ticket);
    void endRefreshing();
    void updateFooter();
    void slideSortBar(qreal offset);
    void moveSortBarAndGrid(qreal offset);

    std::optional<GoodsListQuery::SourceType> m_sourceType = GoodsListQuery::SourceType::Keyword;
    GoodsListQuery::Inputs m_inputs;
    int m_index = 0;

    GoodsListQuery m_query;
    GoodsItems m_data;
    std::optional<NewGoodsModel> m_newGoodsModel;
    // The page beside which the first load asked for the option lists: its goods ask no second time.
    std::optional<GoodsListQuery::Ticket> m_optionsAskedWith;

    QPointer<QWidget> m_tab1;
    QPointer<QButtonGroup> m_tabs; // the sort tabs, one checked at a time
    QPointer<ImageView> m_priceArrow;
    QPointer<QPushButton> m_backItem;
    QPointer<CollectionView> m_collectionView;
    QPointer<RefreshHeader> m_header;
    QPointer<RefreshFooter> m_footer;

    GoodsListFilter m_filter;
    GoodsListSearch m_search{this, this};
    QPointer<QPushButton> m_rightItem1;
    QPointer<QPushButton> m_rightItem2;

    qreal m_dragOffsetY = 0;
    qreal m_barOffset = 0;       // how far the sort bar and the grid are moved, applied now
    qreal m_barOffsetTarget = 0; // where the running slide goes
    QVariantAnimation m_slide;
};
