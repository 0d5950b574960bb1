#include "catalogue/GoodsListSearch.h"

#include "catalogue/SearchViewController.h"
#include "core/BaseViewController.h"
#include "core/ScreenRoutes.h"
#include "platform/ui/Screen.h"

#include <QEvent>
#include <QLineEdit>
#include <QPushButton>

GoodsListSearch::GoodsListSearch(BaseViewController *list, SearchViewControllerDelegate *delegate)
    : m_list(list), m_delegate(delegate)
{
}

GoodsListSearch::~GoodsListSearch() = default;

void GoodsListSearch::buildSearchBar(const QString &keyword)
{
    auto *bar = new QLineEdit;
    bar->setFixedSize(Screen::width() - 120, 30);
    bar->setPlaceholderText(QStringLiteral("搜索商品"));
    bar->setClearButtonEnabled(true);
    // Searching starts when the member taps the bar, not when the window gives it the focus.
    bar->setFocusPolicy(Qt::ClickFocus);
    m_keyword = keyword;
    bar->setText(keyword);
    bar->installEventFilter(this);
    // The search screen over the list follows the bar: its suggestions are the bar's text's, and a
    // keyword goes through it, which keeps it in the history.
    connect(bar, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (SearchViewController *screen = searchScreen()) {
            screen->setKeyword(text);
            screen->searchBarTextDidChange(text);
        }
    });
    connect(bar, &QLineEdit::returnPressed, this, [this] {
        if (!m_searchBar)
            return;
        const QString text = m_searchBar->text();
        if (SearchViewController *screen = searchScreen(); screen && !text.trimmed().isEmpty())
            screen->starSearchKeyword(text);
        else
            emit submitted(text);
    });
    m_searchBar = bar;
    m_searchBarObject = bar;
    m_list->setTitleView(bar);
}

ViewController *GoodsListSearch::searchViewController()
{
    if (!m_searchViewController) {
        // The search screen answers through the list's starSearchKeyword and
        // searchViewControllerShouldBeginEditing.
        ViewController *search = ScreenRoutes::make(
            ScreenRoutes::Search, {{QStringLiteral("superController"), QVariant::fromValue<QObject *>(m_list)},
                                   {QStringLiteral("delegate"), QVariant::fromValue<QObject *>(m_list)},
                                   {QStringLiteral("keyword"), m_keyword}});
        search->setParent(m_list);
        if (auto *screen = qobject_cast<SearchViewController *>(search))
            screen->setDelegate(m_delegate);
        QWidget *overlay = search->view();
        overlay->setParent(m_list->view());
        overlay->setGeometry(m_list->view()->rect());
        overlay->hide();
        m_searchViewController = search;
    }
    return m_searchViewController;
}

bool GoodsListSearch::eventFilter(QObject *watched, QEvent *event)
{
    // Compared as a QObject: the bar may be in its destructor, where a QLineEdit pointer is not one.
    if (watched == m_searchBarObject && event->type() == QEvent::FocusIn)
        begin();
    return QObject::eventFilter(watched, event);
}

void GoodsListSearch::begin()
{
    QWidget *overlay = searchViewController()->view();
    overlay->setGeometry(m_list->view()->rect());
    overlay->show();
    overlay->raise();
    // Shown over the list rather than pushed, the search screen is told it comes up: it reads the
    // history and asks for the hot words and the bar's suggestions.
    if (SearchViewController *screen = searchScreen()) {
        screen->setKeyword(m_searchBar ? m_searchBar->text() : QString());
        screen->searchBarShouldBeginEditing();
    }
    emit began();
}

SearchViewController *GoodsListSearch::searchScreen() const
{
    return qobject_cast<SearchViewController *>(m_searchViewController.data());
}

void GoodsListSearch::cancel(const QString &keyword)
{
    if (m_searchViewController && m_searchViewController->isViewLoaded())
        m_searchViewController->view()->hide();
    m_keyword = keyword;
    if (m_searchBar) {
        m_searchBar->setText(keyword);
        m_searchBar->clearFocus();
    }
}

void GoodsListSearch::discard()
{
    if (m_searchViewController) {
        m_searchViewController->deleteLater();
        m_searchViewController = nullptr;
    }
}

void GoodsListSearch::clearFocus()
{
    if (m_searchBar)
        m_searchBar->clearFocus();
}
