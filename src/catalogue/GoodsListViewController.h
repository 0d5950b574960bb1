#pragma once

#include "catalogue/GoodsItems.h"
#include "catalogue/GoodsListQuery.h"
#include "catalogue/NewGoodsDetailModel.h"
#include "catalogue/NewGoodsModel.h"
#include "core/BaseViewController.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/RefreshFooter.h"
#include "platform/ui/RefreshHeader.h"

#include <QJsonValue>
#include <QList>
#include <QPointer>
#include <QButtonGroup>
#include <QPushButton>
#include <QString>
#include <QVariantAnimation>
#include <QVariantMap>

#include <optional>

// The goods list: a two-column grid of goods tiles loaded page by page, under a sort bar of four
// tabs, with pull-down refresh and load-more. What it lists is fixed by its source type and the
// inputs that go with it (GoodsListQuery::SourceType), set before it is shown.
// A list without the input its type needs asks for nothing and shows the empty result.
class GoodsListViewController : public BaseViewController,
                                public CollectionViewDataSource,
                                public CollectionViewDelegate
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
    // The in-list search screen; none yet.
    ViewController *searchViewController() const { return nullptr; }

    // The sort bar, its tabs (tags 101 to 104) and the price arrow (tag 10): the view of the sort
    // bar with that tag, or null.
    QWidget *sortBar() const { return m_tab1; }
    QWidget *viewWithTag(int tag) const;
    QPushButton *selectedTab() const;
    ImageView *priceArrow() const { return m_priceArrow; }
    QPushButton *backItem() const { return m_backItem; }
    RefreshHeader *refreshHeader() const { return m_header; }
    RefreshFooter *refreshFooter() const { return m_footer; }
    // How far the sort bar and the grid are moved from where they were laid out: 0, or the sort
    // bar's height up (other lists) or down (home channel).
    qreal sortBarOffset() const { return m_barOffset; }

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

    // The filter panel's four option lists (type, place of origin, brand, warehouse) load here,
    // the place list asked with `placeQuery`. Nothing loads them yet.
    virtual void loadFilterLists(const QVariantMap &placeQuery);

private:
    bool isChannel() const { return m_sourceType == GoodsListQuery::SourceType::Channel; }
    void buildSortBar();
    void buildGrid();
    void syncSortBar();
    void pullDown();
    void loadMore();
    void loadFirstPage();
    void send(GoodsListQuery::Endpoint endpoint, const GoodsListQuery::Ticket &ticket);
    // False, with the offline toast and nothing left running, when the current query's request
    // checks the network and it is down.
    bool mayReachServer();
    void replied(GoodsListQuery::Endpoint endpoint, const GoodsListQuery::Ticket &ticket, const QJsonValue &reply);
    void failed(GoodsListQuery::Endpoint endpoint, const GoodsListQuery::Ticket &ticket);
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

    QPointer<QWidget> m_tab1;
    QPointer<QButtonGroup> m_tabs; // the sort tabs, one checked at a time
    QPointer<ImageView> m_priceArrow;
    QPointer<QPushButton> m_backItem;
    QPointer<CollectionView> m_collectionView;
    QPointer<RefreshHeader> m_header;
    QPointer<RefreshFooter> m_footer;

    qreal m_dragOffsetY = 0;
    qreal m_barOffset = 0;       // applied now
    qreal m_barOffsetTarget = 0; // where the running slide goes
    QVariantAnimation m_slide;
};
