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
// Pushed, it is a screen of its own with the bar as its title. As the overlay of a host screen
// (setSuperController), the host shows the bar in its own navigation bar and this view, hidden,
// over its content; a tap on the bar brings the overlay up, and the host closes it.
class SearchViewController : public BaseViewController, public SearchCollectionViewDelegate
{
    Q_OBJECT
public:
    explicit SearchViewController(QObject *parent = nullptr);
    ~SearchViewController() override;

    // The text the bar starts with (an opener's keyword).
    void setKeyword(const QString &keyword);
    void setDelegate(SearchViewControllerDelegate *delegate) { m_delegate = DelegateRef(delegate); }
    // Makes this the overlay of host (which owns it); called before the bar is first used.
    void setSuperController(ViewController *host);
    ViewController *superController() const { return m_superController; }

    QLineEdit *searchBar();
    SearchCollectionView *searchCollentionView();
    SearchCollectionViewModel *searchViewModel();

    // The bar was tapped or the screen came up: history, hot words and suggestions for the text.
    // An overlay shows itself over its host first.
    void searchBarShouldBeginEditing();
    // The member changed the bar's text.
    void searchBarTextDidChange(const QString &text);
    // The keyboard's search key: a blank text searches nothing.
    void searchBarSearchButtonClicked();

    void starSearchKeyword(const QString &keyword) override;
    void clearHistoryKeywords() override;

    // A keyword's search: its goods list pushed over from.
    static void pushGoodsListOfKeyword(ViewController *from, const QString &keyword);

    bool eventFilter(QObject *watched, QEvent *event) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void reload();

    DelegateRef<SearchViewControllerDelegate> m_delegate;
    QPointer<ViewController> m_superController;
    QPointer<QLineEdit> m_searchBar;
    // The bar as a plain object, for the event filter (see eventFilter).
    QPointer<QObject> m_searchBarObject;
    QPointer<SearchCollectionView> m_searchCollentionView;
    QString m_keyword;
};
