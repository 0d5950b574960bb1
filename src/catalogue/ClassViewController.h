#pragma once

#include "catalogue/SearchViewController.h"
#include "core/BaseViewController.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/TableView.h"

#include <QPointer>
#include <QVariant>

class ClassDataController;
class QLineEdit;
class QPushButton;

// The categories tab: the level-one categories in a list on the left and, for the one chosen, a
// grid of its sub-categories, brands and places of origin on the right; a tile opens its goods
// list. The navigation bar holds the shop's logo, the search bar and the scan button. Loaded
// once, when the tab first appears with data; after that only a retry reloads.
// A tap on the search bar brings the search overlay up over the tab, with " 取消 " in place of
// the scan button and no logo; a keyword searched opens its goods list. Cancelling or leaving
// the tab closes the overlay and brings the logo and the scan button back.
class ClassViewController : public BaseViewController,
                            public TableViewDataSource,
                            public TableViewDelegate,
                            public CollectionViewDataSource,
                            public CollectionViewDelegateFlowLayout,
                            public SearchViewControllerDelegate
{
    Q_OBJECT
public:
    explicit ClassViewController(QObject *parent = nullptr);

    static constexpr int smallTableViewTag = 2015;

    // ---- Parts of the screen (the view is built first)

    TableView *smallTableView();
    CollectionView *bigTableView();
    ClassDataController *dataController() const { return m_dataController; }
    // The row of the category shown; invalid until the first full load ends well.
    IndexPath classIndexPath() const { return m_classIndexPath; }
    // The bar items shown now; null while another item stands in their place.
    QWidget *logoItem() const { return m_logo; }
    QPushButton *scanButton() const { return m_scanButton; }
    QPushButton *cancelButton() const { return m_cancelButton; }
    QLineEdit *searchBar();
    // The search overlay, its view over the tab's content.
    SearchViewController *searchViewController();

    // ---- Operations

    // The full load: the level-one list, then the first category's brands and places.
    void requestAllData();
    void noNetworkRequestAgain() override;
    void failRequestAgain() override;
    // Opens the code scanner.
    void saoyisao();
    // Closes the search overlay: its text goes, and the logo and the scan button come back.
    void searchBarCancel();

    // ---- Search overlay

    // Opens the goods list of the keyword.
    void starSearchKeyword(const QString &keyword) override;
    // The overlay has come up: " 取消 " on the right, no logo.
    void searchViewControllerShouldBeginEditing(QLineEdit *searchBar) override;

    // ---- Left list

    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;

    // ---- Grid

    using TableViewDataSource::numberOfSections; // the left list's: one section
    int numberOfSections(CollectionView *collectionView) override;
    int numberOfItemsInSection(CollectionView *collectionView, int section) override;
    CollectionViewCell *cellForItemAtIndexPath(CollectionView *collectionView, const IndexPath &indexPath) override;
    CollectionReusableView *viewForSupplementaryElementOfKind(CollectionView *collectionView, const QString &kind,
                                                              const IndexPath &indexPath) override;
    QSizeF sizeForItemAtIndexPath(CollectionView *collectionView, CollectionViewFlowLayout *layout,
                                  const IndexPath &indexPath) override;
    QSizeF referenceSizeForHeaderInSection(CollectionView *collectionView, CollectionViewFlowLayout *layout,
                                           int section) override;
    void didSelectItemAtIndexPath(CollectionView *collectionView, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

private:
    void initNavigationBar();
    // The logo on the left and the scan button on the right, as the tab shows them when no search is open.
    void setLogoAndScanItems();
    void buildSmallTableView();
    void buildBigTableView();
    // Shows which row is the category shown.
    void markChosenRow();
    // A load failed: the HUD goes, the message shows and the request-failed placeholder covers
    // the screen.
    void loadFailed(const QString &message);
    void pushRoute(const QString &name, const QVariantMap &inputs = {});

    QPointer<TableView> m_smallTableView;
    QPointer<CollectionView> m_bigTableView;
    ClassDataController *m_dataController = nullptr;
    IndexPath m_classIndexPath;
    QPointer<QWidget> m_logo;
    QPointer<QPushButton> m_scanButton;
    QPointer<QPushButton> m_cancelButton;
    QPointer<SearchViewController> m_searchViewController;
};
