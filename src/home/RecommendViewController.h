#pragma once

#include "core/BaseViewController.h"
#include "core/ListPaging.h"
#include "core/ScreenLoad.h"
#include "home/RecommendBannerView.h"
#include "home/RecommendBaseCell.h"
#include "home/RecommendCarzyCell.h"
#include "home/RecommendH5Cell.h"
#include "home/RecommendModel.h"
#include "platform/ui/RefreshFooter.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/TableView.h"

#include <QPointer>
#include <QPushButton>

#include <functional>
#include <optional>

// The home's "推荐" channel: one grouped table with the banner carousel as its header, the
// module sections of "/mobile/index" and the "为您推荐" goods that grow page by page from
// "/mobile/recommend". Every screen a tap opens is pushed on the home screen's stack.
class RecommendViewController : public BaseViewController,
                                public TableViewDataSource,
                                public TableViewDelegate,
                                public RecommendBannerViewDelegate,
                                public RecommendBaseCellDelegate,
                                public RecommendCarzyCellDelegate,
                                public RecommendH5CellDelegate
{
    Q_OBJECT
public:
    // One section of the table: its row type, one height per row and its header.
    struct Section
    {
        QString cellType;
        QList<qreal> rowHeights;
        qreal headerHeight = 0;
        QString headerType; // "5pt_line" or "titleSectionHeader"
        QString headerTitle;
    };

    explicit RecommendViewController(QObject *parent = nullptr);
    ~RecommendViewController() override;

    // The home screen, whose stack receives every push (held, not owned).
    ViewController *NewHomeVC() const { return m_home; }
    void setNewHomeVC(ViewController *home) { m_home = home; }
    // Run after every reply or failure of "/mobile/index".
    void setDidRequestFinish(std::function<void()> block) { m_didRequestFinish = std::move(block); }

    TableView *tableView() const { return m_tableView; }
    RecommendBannerView *headView() const { return m_headView; }
    RecommendModelPtr recommendModel() const { return m_recommendModel; }
    const QList<Section> &dataSourceArray() const { return m_dataSourceArray; }
    RecommendH5Cell *h5cell() const { return m_h5cell; }
    RefreshHeader *refreshHeader() const { return m_header; }
    RefreshFooter *refreshFooter() const { return m_footer; }
    QPushButton *goTopButton() const { return m_goTop; }

    // The section table of a payload; the web module's row is h5Height high (0 while unknown).
    static QList<Section> sectionsFor(const RecommendModel &model, std::optional<qreal> h5Height);

    // Loads. requestHomeRecommendData replaces the page (and drops any later page still coming).
    void requestHomeRecommendData();
    void requestMoreYouRecommendData();
    void pullDownRefresh();
    void becomeActive();
    void noNetworkRequestAgain() override;
    void failRequestAgain() override;
    void goTop();

    // Navigation.
    void selectedBannerModel(const CirclepicModelPtr &model) override;
    void clickModel(const RecommendModuleModelPtr &model) override;
    void goToWebViewUrl(const QString &url, const RecommendModuleModelPtr &model) override;
    // The flash-sale module's hooks (its cell calls them): a goods, its "more", its countdown's end.
    void clickProductToDetail(const std::shared_ptr<const NewGoodsDetailModel> &goods) override;
    void clickLookMoreProduct();
    void clickLookMoreProduct(const QString &productid) override;
    void carzyDidEnd();

    // Table.
    int numberOfSections(TableView *tableView) override;
    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;
    qreal heightForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;
    qreal heightForHeaderInSection(TableView *tableView, int section) override;
    qreal heightForFooterInSection(TableView *tableView, int section) override;
    QWidget *viewForHeaderInSection(TableView *tableView, int section) override;
    void didSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;
    void scrollViewDidScroll(ScrollView *scrollView) override;

    static constexpr qreal goTopOffset = 1000;

protected:
    void viewDidLoad() override;

private:
    void setUpLoads();
    // Shows an accepted "/mobile/index" (the first "为您推荐" page with it) or appends an accepted
    // "/mobile/recommend" page; false when the payload is not what was asked for (a page other
    // than the one asked for).
    bool showPage(const QJsonValue &msg, const ListPaging::Ticket &ticket);
    bool appendPage(const QJsonValue &msg, const ListPaging::Ticket &ticket);
    void push(ViewController *screen);
    void prepareTableViewDatasource();
    void h5HeightChanged(qreal height);
    int sectionOf(const QString &cellType) const;

    QPointer<ViewController> m_home;
    std::function<void()> m_didRequestFinish;
    QPointer<TableView> m_tableView;
    QPointer<RecommendBannerView> m_headView;
    RecommendModelPtr m_recommendModel;
    QList<Section> m_dataSourceArray;
    QPointer<RecommendH5Cell> m_h5cell;
    std::optional<qreal> m_h5Height;
    bool m_isPullRefresh = false;
    QPointer<RefreshHeader> m_header;
    QPointer<RefreshFooter> m_footer;
    QPointer<QPushButton> m_goTop;
    // The page and the "为您推荐" pages after it. Every load of the page starts a new first page;
    // a "为您推荐" page asked for under an earlier one belongs to a model that is gone.
    ScreenLoad m_load{this};
    ScreenLoad m_moreLoad{this};
    ListPaging m_paging;
    // Whether the last load of the page was shown (the footer goes when it was not).
    bool m_indexShown = false;
};
