#pragma once

#include "platform/ui/CollectionView.h"

#include <QPointer>
#include <QString>

class QLabel;
class QPushButton;
class SearchCollectionViewModel;

// Answers of the search grid to the screen that shows it.
class SearchCollectionViewDelegate
{
public:
    virtual ~SearchCollectionViewDelegate() = default;
    // A hot word, a history keyword or a suggestion was tapped.
    virtual void starSearchKeyword(const QString &keyword) = 0;
    // "清空历史搜索" was tapped.
    virtual void clearHistoryKeywords() = 0;
};

// A hot word, shown as a chip.
class HotSearchCollectionCell : public CollectionViewCell
{
    Q_OBJECT
public:
    static QString identifier() { return QStringLiteral("HotSearchCollectionCell"); }
    explicit HotSearchCollectionCell(QWidget *parent = nullptr);
    QString keyword() const { return m_keyword; }
    void setKeyword(const QString &keyword);
    QLabel *keywordLabel() const { return m_keywordLabel; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QString m_keyword;
    QLabel *m_keywordLabel;
};

// A history keyword or a suggestion: one line over a dotted separator.
class HistorySearchCollectionCell : public CollectionViewCell
{
    Q_OBJECT
public:
    static QString identifier() { return QStringLiteral("HistorySearchCollectionCell"); }
    explicit HistorySearchCollectionCell(QWidget *parent = nullptr);
    QString keyword() const { return m_keyword; }
    void setKeyword(const QString &keyword);
    QLabel *keywordLabel() const { return m_keywordLabel; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QString m_keyword;
    QLabel *m_keywordLabel;
    QWidget *m_separator;
};

// The search grid: hot words and history ("热搜", "搜索历史" with "清空历史搜索" under it), or the
// suggestions while the member types. It is its own data source and delegate.
class SearchCollectionView : public CollectionView,
                             public CollectionViewDataSource,
                             public CollectionViewDelegateFlowLayout
{
    Q_OBJECT
public:
    static QString footIdentify() { return QStringLiteral("footIdentify"); }
    static QString headerIdentify() { return QStringLiteral("HeaderView"); }
    static constexpr int headerLabelTag = 10;

    explicit SearchCollectionView(QWidget *parent = nullptr);
    ~SearchCollectionView() override;

    SearchCollectionViewModel *searchViewModel() const { return m_searchViewModel; }
    void setSearchDelegate(SearchCollectionViewDelegate *delegate) { m_searchDelegate = delegate; }
    // The clear button's action.
    void clearHistory();
    // The clear button while the history shows; null otherwise.
    QPushButton *clearButton() const { return m_clearButton; }
    // The word of an item in the current mode; empty for the clear item.
    QString wordAt(const IndexPath &indexPath) const;

    int numberOfSections(CollectionView *collectionView) override;
    int numberOfItemsInSection(CollectionView *collectionView, int section) override;
    CollectionViewCell *cellForItemAtIndexPath(CollectionView *collectionView, const IndexPath &indexPath) override;
    CollectionReusableView *viewForSupplementaryElementOfKind(CollectionView *collectionView, const QString &kind,
                                                              const IndexPath &indexPath) override;
    void didSelectItemAtIndexPath(CollectionView *collectionView, const IndexPath &indexPath) override;
    QSizeF sizeForItemAtIndexPath(CollectionView *collectionView, CollectionViewFlowLayout *layout,
                                  const IndexPath &indexPath) override;
    QSizeF referenceSizeForHeaderInSection(CollectionView *collectionView, CollectionViewFlowLayout *layout,
                                           int section) override;

private:
    bool showsHistory() const;

    SearchCollectionViewModel *m_searchViewModel;
    SearchCollectionViewDelegate *m_searchDelegate = nullptr;
    QPointer<QPushButton> m_clearButton;
};
