#pragma once

#include "catalogue/CategoryModel.h"
#include "platform/foundation/DelegateRef.h"
#include "platform/ui/CollectionView.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class FilterView;
class QLabel;
class QPushButton;

// One section of the panel: its title ("分类", "品牌", "原产国" or "发货仓库") and its options.
struct FilterSection
{
    QString title;
    CategoryList options;

    bool operator==(const FilterSection &other) const { return title == other.title && options == other.options; }
};

// Learns the panel's confirmed choice: the id chosen in each section, empty for none.
class FilterViewDelegate
{
public:
    virtual ~FilterViewDelegate() = default;
    virtual void filterView(CollectionView *collectionView, const QString &typeID, const QString &brandID,
                            const QString &placeID, const QString &repertoryID) = 0;
};

// The goods list's drop-down filter panel: the option sections as a grid of tiles, at most one
// chosen per section, and a confirm button that hands the choices to the delegate. Tapping the
// chosen tile again takes the choice back. The panel asks for nothing itself; its host gives it
// the sections and its height (the last 40 points hold the separator and the button).
//
// A choice is kept as the chosen option's id under its section's title, not as a position, so
// sections that come or go when a late option list arrives never move a choice onto another
// option; a choice whose option is no longer offered is dropped.
class FilterView : public QWidget, public CollectionViewDataSource, public CollectionViewDelegate
{
    Q_OBJECT
public:
    static constexpr int kGridTag = 888888;
    static constexpr int kButtonArea = 40;
    // The open panel's grid; the separator and the confirm button lie under it.
    static constexpr int kGridHeight = 310;

    explicit FilterView(const QRect &frame = QRect(), QWidget *parent = nullptr);
    ~FilterView() override;

    FilterViewDelegate *delegate() const { return m_delegate.get(); }
    void setDelegate(FilterViewDelegate *delegate) { m_delegate = DelegateRef<FilterViewDelegate>(delegate); }

    // The same sections again change nothing; others are shown from the top.
    void setData(const QList<FilterSection> &data);
    QList<FilterSection> data() const { return m_data; }
    // A line saying that some options did not come (empty for none): in the empty grid when no
    // section shows, else beside the confirm button.
    void setNotice(const QString &notice);
    QLabel *noticeLabel() const { return m_notice; }
    CollectionView *collectionView() const { return m_collectionView; }
    QPushButton *ensureButton() const { return m_ensureButton; }

    // The chosen option's id of each section; empty when none is chosen.
    QString typeID() const { return chosenID(titleType()); }
    QString brandID() const { return chosenID(titleBrand()); }
    QString placeID() const { return chosenID(titlePlace()); }
    QString repertoryID() const { return chosenID(titleRepertory()); }
    QString chosenID(const QString &sectionTitle) const { return m_choice.value(sectionTitle); }
    bool isChosen(const IndexPath &indexPath) const;

    // A tap on the tile at indexPath: chooses its option, or takes the choice back when it is the
    // chosen one. Sections of an unknown title record nothing.
    void tapOption(const IndexPath &indexPath);
    // The confirm button: the delegate learns the four choices; the panel stays as it is.
    void ensure();

    static QString titleType() { return QStringLiteral("分类"); }
    static QString titleBrand() { return QStringLiteral("品牌"); }
    static QString titlePlace() { return QStringLiteral("原产国"); }
    static QString titleRepertory() { return QStringLiteral("发货仓库"); }

    // Grid
    int numberOfSections(CollectionView *collectionView) override;
    int numberOfItemsInSection(CollectionView *collectionView, int section) override;
    CollectionViewCell *cellForItemAtIndexPath(CollectionView *collectionView, const IndexPath &indexPath) override;
    CollectionReusableView *viewForSupplementaryElementOfKind(CollectionView *collectionView, const QString &kind,
                                                              const IndexPath &indexPath) override;
    void didSelectItemAtIndexPath(CollectionView *collectionView, const IndexPath &indexPath) override;

private:
    const CategoryModel *optionAt(const IndexPath &indexPath) const;
    void restyleVisibleTiles();
    void layoutNotice();

    DelegateRef<FilterViewDelegate> m_delegate;
    QList<FilterSection> m_data;
    QHash<QString, QString> m_choice; // section title -> chosen id
    QPointer<CollectionView> m_collectionView;
    QPointer<QWidget> m_separator;
    QPointer<QPushButton> m_ensureButton;
    QPointer<QLabel> m_notice;
};
