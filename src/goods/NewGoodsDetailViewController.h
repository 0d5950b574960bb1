#pragma once

#include "core/BaseViewController.h"
#include "core/ScreenLoad.h"
#include "goods/DetailImagesViewDelegate.h"
#include "goods/DetailTabHeader.h"
#include "goods/GoodsDetailModel.h"
#include "goods/GoodsPageActions.h"
#include "goods/GoodsPageConsultations.h"
#include "goods/GoodsPageSections.h"
#include "goods/RepertoryModel.h"
#include "goods/SkuModel.h"
#include "goods/VariantRule.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/RefreshFooter.h"
#include "platform/ui/TableView.h"
#include "platform/ui/WebView.h"

#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVariantAnimation>
#include <QVariantMap>

#include <optional>

class BrowsePicturesView;
class DetailImagesView;
class ShareView;
class DetailModelView;
class QLabel;
class QPushButton;

// The goods page: one goods item loaded from "/goods/detail", its photos over a table of rows
// (description, price, chosen variant, warehouses), and a bottom bar with the cart and the two
// purchase buttons, which slides up once the goods has loaded. Opened with setGoodsID before it
// is pushed; it loads once, when its view is built, and again from its placeholders' retry.
// Tapping the chosen-variant row opens the variant sheet over the navigation controller's view
// (the bottom bar stays usable under it); tapping a photo opens the photo browser over it.
//
// What a member does on the page (the variant sheet, the cart, buy now, the favourite, sharing,
// consulting) is its GoodsPageActions; the consultations' pages are its GoodsPageConsultations.
// The page and the sheet read one variant state (DetailModelData): the SKU the purchase buttons
// act on (selectedSkuModel) is the one the sheet shows; when the chosen values name none, purchase
// is disabled and the photos of the last choice stay.
class NewGoodsDetailViewController : public BaseViewController,
                                     public TableViewDataSource,
                                     public TableViewDelegate,
                                     public DetailImagesViewDelegate
{
    Q_OBJECT
public:
    static constexpr int bottomBarHeight = 49;
    static constexpr int cartButtonWidth = 120;
    static constexpr int slideUpMs = 300;
    // The go-to-top button shows while the table is scrolled further than this.
    static constexpr qreal goTopOffset = 400;
    // The table footer as built: the parameter grid, the description and the picture under it.
    static constexpr int footerHeight = 320;
    static constexpr int webViewHeight = 300;
    static constexpr int directionHeight = 143;
    static constexpr int parameterRowHeight = 25;
    // The footer that says a goods has no consultation yet.
    static constexpr int consultEmptyHeight = 60;
    // A description is never made taller than this: a window cannot be, and a page that claims
    // more is broken or hostile.
    static constexpr int maxDescriptionHeight = 30000;

    explicit NewGoodsDetailViewController(QObject *parent = nullptr);
    ~NewGoodsDetailViewController() override;

    // ---- Inputs, set before the push

    QString goodsID() const { return m_goodsID; }
    void setGoodsID(const QString &id) { m_goodsID = id; }
    // A SKU to preselect; when the goods has none of that id, its default SKU is.
    QString selectedSkuID() const { return m_selectedSkuID; }
    void setSelectedSkuID(const QString &id) { m_selectedSkuID = id; }

    // ---- What it shows

    // None before a load has succeeded.
    const std::optional<GoodsDetailModel> &goodsModel() const { return m_goodsModel; }
    const VariantRule &variantRule() const { return m_actions.modelData().rule(); }
    // The SKU the cart and buy now act on; none while the chosen values name none.
    std::optional<SkuModel> selectedSkuModel() const { return m_actions.selectedSku(); }
    int selectedGoodsNum() const { return m_actions.goodsNum(); }
    // The cart request's parameters (GoodsPageActions::cartParameters).
    QVariantMap parameters() const { return m_actions.cartParameters(); }
    QStringList topImages() const { return variantRule().photos(); }
    const GoodsPageSections &dataSourceArray() const { return m_dataSourceArray; }
    // The rows of the variant sheet for the current choice and quantity.
    QList<QVariantMap> detailModelData() const { return m_actions.modelData().rows(); }
    // The warehouses with the frames of their tags.
    const QList<RepertoryModel> &repertory() const { return m_repertory; }
    // The text of the chosen-variant row.
    QString chosenText() const;

    // ---- Details and consultations tabs

    // The shown tab: 0 details, 1 consultations.
    int seletedIndex() const { return m_seletedIndex; }
    // The consultations the tab lists and their paging.
    GoodsPageConsultations &consultations() { return m_consultations; }
    // The description's frame at the height of its content; zero height until it has loaded.
    QRect webViewFrame() const { return m_webViewFrame; }
    QWidget *tableFootView() const { return m_tableFootView; }
    QWidget *detailView() const { return m_detailView; }
    WebView *webView() const { return m_webView; }
    ImageView *directionImage() const { return m_directionImage; }
    RefreshFooter *loadMoreFooter() const { return m_loadMore; }
    // The tab header while the table shows it.
    DetailTabHeader *tabHeader() const;

    // ---- Parts of the screen (built with the view)

    TableView *tableView();
    QWidget *bottomView() const { return m_bottomView; }
    QPushButton *cartButton() const { return m_cartButton; }
    QLabel *cartGoodsCount() const { return m_cartGoodsCount; }
    QPushButton *joinCartBt() const { return m_joinCartBt; }
    QPushButton *buyNowBt() const { return m_buyNowBt; }
    QPushButton *goTop() const { return m_goTop; }
    QPushButton *backItem() const { return m_backItem; }
    // The share and favourite buttons, in the navigation bar once the goods has loaded.
    QWidget *rightItems() const { return m_rightItems; }
    QPushButton *shareButton() const { return m_shareButton; }
    QPushButton *collectButton() const { return m_collectButton; }
    // Where the bottom bar rests once slid up.
    int bottomViewRestingTop() const;
    // The photo header, once the goods has loaded.
    DetailImagesView *tableHeadView() const;
    // The variant sheet (with its mask), from its first opening until the page disappears.
    DetailModelView *detailModelView() const { return m_actions.detailModelView(); }
    // The photo browser while it is open.
    BrowsePicturesView *browsePicturesView() const;

    // ---- Operations

    void goodsDetail();
    void prepareTableViewDatasource();
    void updateBottomView();
    void tableViewGoTop();
    void backClick();
    // A tab button was tapped (tag 11 details, 12 consultations).
    void sectionHeadAction(int tag);
    // The description has loaded: the footer takes its height.
    void webViewDidFinishLoad(bool ok);
    void noNetworkRequestAgain() override;
    void failRequestAgain() override;

    // ---- What a member does on the page

    GoodsPageActions &actions() { return m_actions; }
    void joinCart() { m_actions.joinCart(); }
    void buyNow() { m_actions.buyNow(); }
    // As the sheet's quantity row reports a count.
    void selectedGoodsNum(int goodsNum) { m_actions.selectedGoodsNum(goodsNum); }
    // The share sheet from its first opening until the page disappears.
    ShareView *shareView() const { return m_actions.shareView(); }

    // ---- Table

    int numberOfSections(TableView *tableView) override;
    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;
    qreal heightForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;
    qreal heightForHeaderInSection(TableView *tableView, int section) override;
    qreal heightForFooterInSection(TableView *tableView, int section) override;
    QWidget *viewForHeaderInSection(TableView *tableView, int section) override;
    QWidget *viewForFooterInSection(TableView *tableView, int section) override;
    void didSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;
    void scrollViewDidScroll(ScrollView *scrollView) override;

    // ---- Photo header

    void clickTopImages(int index) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void buildNavigationItems();
    // The share and favourite items, made for each goods shown: the bar deletes them when a
    // placeholder covers the goods.
    void buildRightItems();
    // A placeholder covers the goods: the bar items, the bottom bar and the sheets acting on it go
    // until a goods loads again.
    void hideGoodsControls();
    void buildTable();
    void buildBottomBar();
    void buildGoTop();
    void buildTableFootView();
    void prepareTabSections();
    void fillParameterGrid();
    void loadDescription();
    void applyWebViewFrame();
    // The consultations tab; `failure` says why none could be loaded.
    void showConsultations(const QString &failure = QString());
    // A page of consultations has come, or none could be loaded: shown while their tab is.
    void consultationsShown();
    void noConsultationsLoaded(const QString &failure);
    void showCartBadge();
    void loaded(const GoodsDetailModel &goods);
    void slideBottomViewUp();
    void placeBottomView(qreal top);
    void setPurchaseDisabled(const QString &title);
    // The choice in the variant sheet has changed.
    void choiceChanged(bool skuChanged);
    QWidget *overlayHost() const;

    QString m_goodsID;
    QString m_selectedSkuID;

    std::optional<GoodsDetailModel> m_goodsModel;
    GoodsPageActions m_actions{this};
    QList<RepertoryModel> m_repertory;
    GoodsPageSections m_dataSourceArray;
    ScreenLoad m_load{this};

    QPointer<TableView> m_tableView;
    QPointer<QWidget> m_bottomView;
    QPointer<QPushButton> m_cartButton;
    QPointer<QLabel> m_cartGoodsCount;
    QPointer<QPushButton> m_joinCartBt;
    QPointer<QPushButton> m_buyNowBt;
    QPointer<QPushButton> m_goTop;
    QPointer<QPushButton> m_backItem;
    QPointer<QWidget> m_rightItems;
    QPointer<QPushButton> m_shareButton;
    QPointer<QPushButton> m_collectButton;
    QPointer<DetailImagesView> m_tableHeadView;
    QPointer<BrowsePicturesView> m_browsePicturesView;
    QVariantAnimation m_bottomSlide;

    // Tabs.
    QVariantMap m_detailData;
    GoodsPageConsultations m_consultations{this};
    int m_seletedIndex = 0;
    QRect m_webViewFrame;
    QPointer<QWidget> m_tableFootView;
    QPointer<QWidget> m_detailView;
    QPointer<WebView> m_webView;
    QPointer<ImageView> m_directionImage;
    QPointer<RefreshFooter> m_loadMore;
};
