#pragma once

#include "catalogue/SearchCollectionView.h"
#include "core/BaseViewController.h"
#include "platform/foundation/DelegateRef.h"

#include <QPointer>
#include <QString>

class QLineEdit;
class SearchCollectionViewModel;

// What a screen that hosts the search screen is told.
class SearchViewControllerDelegate
{
public:
    virtual ~SearchViewControllerDelegate() = default;
    // A keyword was chosen or submitted; it is already stored in the history.
    virtual void starSearchKeyword(const QString &keyword) = 0;
    // The search screen has opened and asked for its data.
    virtual void searchViewControllerShouldBeginEditing(QLineEdit *searchBar) = 0;
};

// The search screen: a search bar in the navigation bar over a grid of hot words and the
// member's history, which turns into suggestions while the member types. A keyword tapped or
// submitted is stored in the history and searched: handed to the delegate when there is one,
// otherwise its goods list opens on top. Opening the screen (and coming back to it) reads the
// history again and asks for what is missing.
class SearchViewController : public BaseViewController, public SearchCollectionViewDelegate
{
    Q_OBJECT
public:
    explicit SearchViewController(QObject *parent = nullptr);
    ~SearchViewController() override;

    // The text the bar starts with (an opener's keyword).
    void setKeyword(const QString &keyword);
    void setDelegate(SearchViewControllerDelegate *delegate) { m_delegate = DelegateRef(delegate); }

    QLineEdit *searchBar();
    SearchCollectionView *searchCollentionView();
    SearchCollectionViewModel *searchViewModel();

    // The bar was tapped or the screen came up: history, hot words and suggestions for the text.
    void searchBarShouldBeginEditing();
    // The member changed the bar's text.
    void searchBarTextDidChange(const QString &text);
    // The keyboard's search key: a blank text searches nothing.
    void searchBarSearchButtonClicked();

    void starSearchKeyword(const QString &keyword) override;
    void clearHistoryKeywords() override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void reload();

    DelegateRef<SearchViewControllerDelegate> m_delegate;
    QPointer<QLineEdit> m_searchBar;
    QPointer<SearchCollectionView> m_searchCollentionView;
    QString m_keyword;
};
