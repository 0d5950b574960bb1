#include "catalogue/SearchViewController.h"

#include "catalogue/GoodsListViewController.h"
#include "catalogue/SearchCollectionViewModel.h"
#include "catalogue/SearchHistoryDAO.h"
#include "core/AppConfig.h"
#include "core/Palette.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

#include <QFocusEvent>
#include <QLineEdit>

SearchViewController::SearchViewController(QObject *parent) : BaseViewController(parent)
{
    setHidesBottomBarWhenPushed(true);
}

SearchViewController::~SearchViewController()
{
    // An overlay's bar belongs to the host that shows it; one never shown has no owner but this.
    if (m_searchBar && !m_searchBar->parent())
        delete m_searchBar.data();
}

void SearchViewController::setSuperController(ViewController *host)
{
    m_superController = host;
}

void SearchViewController::setKeyword(const QString &keyword)
{
    m_keyword = keyword;
    if (m_searchBar)
        m_searchBar->setText(keyword);
}

QLineEdit *SearchViewController::searchBar()
{
    if (!m_searchBar) {
        auto *bar = new QLineEdit;
        bar->setObjectName(QStringLiteral("searchBar"));
        bar->setFixedSize(Screen::width() - 122, 30);
        bar->setPlaceholderText(QStringLiteral("搜索商品"));
        bar->setText(m_keyword);
        bar->setFont(Palette::systemFont(Palette::bodyFontSize));
        bar->setStyleSheet(QStringLiteral("QLineEdit { background: white; border: none; border-radius: 13px; "
                                          "padding: 0 10px; color: %1; }")
                               .arg(Palette::styleSheetColor(Palette::secondaryText)));
        connect(bar, &QLineEdit::textEdited, this, &SearchViewController::searchBarTextDidChange);
        connect(bar, &QLineEdit::returnPressed, this, &SearchViewController::searchBarSearchButtonClicked);
        m_searchBar = bar;
        m_searchBarObject = bar;
        if (m_superController) {
            // Editing begins with a tap, not when the window hands its first field the focus.
            bar->setFocusPolicy(Qt::ClickFocus);
            bar->installEventFilter(this);
        } else {
            setTitleView(bar);
        }
    }
    return m_searchBar;
}

bool SearchViewController::eventFilter(QObject *watched, QEvent *event)
{
    // Compared as a plain object: the bar may be halfway through its destruction here.
    if (watched == m_searchBarObject.data() && event->type() == QEvent::FocusIn && m_superController) {
        // The window coming back to the front gives an open search its focus back; that begins
        // nothing new. A tap into the window while it was behind others arrives the same way.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        const bool returned = reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
        if (!returned || !isViewLoaded() || view()->isHidden())
            searchBarShouldBeginEditing();
    }
    return BaseViewController::eventFilter(watched, event);
}

SearchCollectionView *SearchViewController::searchCollentionView()
{
    view();
    return m_searchCollentionView;
}

SearchCollectionViewModel *SearchViewController::searchViewModel()
{
    SearchCollectionView *grid = searchCollentionView();
    return grid ? grid->searchViewModel() : nullptr;
}

void SearchViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    searchBar();
    auto *grid = new SearchCollectionView(view());
    grid->setGeometry(view()->rect());
    grid->setSearchDelegate(this);
    m_searchCollentionView = grid;
    grid->show();
}

void SearchViewController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    searchBarShouldBeginEditing();
    searchBar()->setFocus();
}

void SearchViewController::reload()
{
    if (m_searchCollentionView)
        m_searchCollentionView->reloadData();
}

void SearchViewController::searchBarShouldBeginEditing()
{
    SearchCollectionViewModel *model = searchViewModel();
    if (!model)
        return;
    if (m_superController) {
        QWidget *overlay = view();
        overlay->show();
        overlay->raise();
    }
    // Pushed or shown over a goods list, the grid fills the view as it is now.
    m_searchCollentionView->setGeometry(view()->rect());
    QPointer<SearchViewController> self(this);
    const auto reloadGrid = [self] {
        if (self)
            self->reload();
    };
    model->getLastestTwentyKeywords();
    reload();
    model->getAllHotSearchWords(reloadGrid);
    model->getAssociationalWord(SearchHistoryDAO::normalized(searchBar()->text()), reloadGrid);
    if (SearchViewControllerDelegate *delegate = m_delegate.get())
        delegate->searchViewControllerShouldBeginEditing(searchBar());
}

void SearchViewController::searchBarTextDidChange(const QString &text)
{
    SearchCollectionViewModel *model = searchViewModel();
    if (!model)
        return;
    // Suggestions are asked for the keyword a search would take: a text of spaces asks nothing and
    // shows the hot words and the history, as an empty one does.
    QPointer<SearchViewController> self(this);
    model->getAssociationalWord(SearchHistoryDAO::normalized(text), [self] {
        if (self)
            self->reload();
    });
}

void SearchViewController::searchBarSearchButtonClicked()
{
    const QString keyword = SearchHistoryDAO::normalized(searchBar()->text());
    if (keyword.isEmpty())
        return;
    starSearchKeyword(keyword);
}

void SearchViewController::starSearchKeyword(const QString &keyword)
{
    const QString word = SearchHistoryDAO::normalized(keyword);
    if (word.isEmpty())
        return;
    searchBar()->clearFocus();
    // A keyword search asks the network first: offline it does not start (the list says so), and
    // a word that was never searched does not belong in the history.
    if (SearchCollectionViewModel *model = searchViewModel(); model && AppConfig::connectedToNetwork())
        model->addKeywordToDB(word);
    if (SearchViewControllerDelegate *delegate = m_delegate.get()) {
        delegate->starSearchKeyword(word);
        return;
    }
    pushGoodsListOfKeyword(this, word);
}

void SearchViewController::pushGoodsListOfKeyword(ViewController *from, const QString &keyword)
{
    NavigationController *nav = from->navigationController();
    if (!nav)
        return;
    auto *list = new GoodsListViewController;
    list->setSourceType(GoodsListQuery::SourceType::Keyword);
    list->setKeyword(keyword);
    nav->pushViewController(list, true);
}

void SearchViewController::clearHistoryKeywords()
{
    if (SearchCollectionViewModel *model = searchViewModel())
        model->deleteAllSearchKeywordsFromDB();
    reload();
}
