#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class BaseViewController;
class QLineEdit;
class SearchViewController;
class SearchViewControllerDelegate;
class ViewController;

// The search of a goods list: the bar in the list's title and the search screen it opens over the
// list when the member taps it. The search screen's suggestions follow the bar's text; a keyword
// submitted in either goes to the list through `submitted` (through the search screen when there
// is one, which keeps it in the history). What the list makes of the keyword is the list's.
//
// A member of its list: made with it, gone with it. The search screen answers the list, its
// delegate, and is thrown away when the list disappears.
class GoodsListSearch : public QObject
{
    Q_OBJECT
public:
    GoodsListSearch(BaseViewController *list, SearchViewControllerDelegate *delegate);
    ~GoodsListSearch() override;

    // Makes the bar showing keyword and puts it in the list's title.
    void buildSearchBar(const QString &keyword);
    QLineEdit *searchBar() const { return m_searchBar; }
    // The search screen over the list, made on first use (hidden until the bar is edited).
    ViewController *searchViewController();
    // Closes the search screen; the bar shows keyword again and gives up the focus.
    void cancel(const QString &keyword);
    // Throws the search screen away.
    void discard();
    void clearFocus();

signals:
    // The member began editing the bar: the search screen is over the list.
    void began();
    // The member pressed return in the bar with no search screen to take the text, or a blank one.
    void submitted(const QString &keyword);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void begin();
    // The search screen over the list when it is the shop's own (not a stand-in), else null.
    SearchViewController *searchScreen() const;

    BaseViewController *m_list;
    SearchViewControllerDelegate *m_delegate;
    // The list's keyword, as the bar shows it when no search is open.
    QString m_keyword;
    QPointer<QLineEdit> m_searchBar;
    QPointer<QObject> m_searchBarObject; // the same, for the event filter
    QPointer<ViewController> m_searchViewController;
};
