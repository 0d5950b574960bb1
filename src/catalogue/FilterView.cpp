#include "catalogue/FilterView.h"

#include "catalogue/FilterCell.h"
#include "core/Palette.h"
#include "platform/ui/Background.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

namespace {

const QString kHeaderIdentifier = QStringLiteral("FilterHeader");
const char *const kTagProperty = "tag";

// A section's title over its tiles.
class FilterHeaderView : public CollectionReusableView
{
public:
    FilterHeaderView()
    {
        m_label = new QLabel(this);
        m_label->setGeometry(QRectF(17.5, 0, 200, 30).toRect());
    }
    void setTitle(const QString &title) { m_label->setText(title); }

private:
    QLabel *m_label;
};

// Spaces, line breaks and invisible marks (zero-width spaces, joiners, byte order marks) alone
// draw nothing.
bool showsSomething(const QString &name)
{
    return std::any_of(name.cbegin(), name.cend(), [](QChar c) {
        return !c.isSpace() && c.category() != QChar::Other_Control && c.category() != QChar::Other_Format;
    });
}

} // namespace

FilterView::FilterView(const QRect &frame, QWidget *parent) : QWidget(parent)
{
    setGeometry(frame);
    const int S = Screen::width();

    CollectionViewFlowLayout layout;
    layout.setItemSize(QSizeF(100, 33));
    layout.setSectionInset(EdgeInsets{5, 5, 5, 5});
    layout.setMinimumLineSpacing(5);
    layout.setMinimumInteritemSpacing(5);
    layout.setHeaderReferenceSize(QSizeF(S, 30));
    auto *grid = new CollectionView(layout, this);
    grid->setGeometry(rect());
    grid->setBackgroundColor(Qt::white);
    grid->setProperty(kTagProperty, kGridTag);
    grid->registerClass<FilterCell>(FilterCell::identifier());
    grid->registerClassForSupplementaryViewOfKind<FilterHeaderView>(CollectionView::elementKindSectionHeader,
                                                                     kHeaderIdentifier);
    grid->setDataSource(this);
    grid->setDelegate(this);
    // The scroll bar stays in sight while the options do not all fit, so the member sees there
    // are more of them.
    grid->setKeepsScrollIndicatorsVisible(true);
    m_collectionView = grid;
    QTimer::singleShot(0, grid, [grid] { grid->flashScrollIndicators(); });

    auto *separator = new QWidget(this);
    Background::fill(separator, Palette::separator);
    separator->setGeometry(0, kGridHeight, S, 1);
    m_separator = separator;

    auto *ensure = new QPushButton(this);
    ensure->setGeometry(QRectF((S - 75) / 2.0, 315, 75, 30).toRect());
    ensure->setFlat(true);
    ensure->setFocusPolicy(Qt::NoFocus);
    ensure->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    const QImage picture = ImageView::imageNamed(QStringLiteral("ensure"), ensure->devicePixelRatioF());
    ensure->setIcon(QIcon(QPixmap::fromImage(picture)));
    ensure->setIconSize(QSize(75, 30));
    connect(ensure, &QPushButton::clicked, this, &FilterView::ensure);
    m_ensureButton = ensure;

    auto *notice = new QLabel(this);
    notice->setFont(Palette::systemFont(Palette::smallFontSize));
    notice->setStyleSheet(QStringLiteral("color: %1;").arg(Palette::styleSheetColor(Palette::hintText)));
    notice->setAlignment(Qt::AlignCenter);
    // A label takes no tap: the grid or the panel beneath does.
    notice->setAttribute(Qt::WA_TransparentForMouseEvents);
    notice->hide();
    m_notice = notice;

    Background::fill(this, Qt::white);
    // Children are drawn within the panel, so a panel of height 0 shows nothing.
    grid->show();
}

FilterView::~FilterView()
{
    // The grid asks its data source while it goes; it must not reach a half-destroyed panel.
    if (m_collectionView) {
        m_collectionView->setDataSource(nullptr);
        m_collectionView->setDelegate(nullptr);
    }
}

void FilterView::setData(const QList<FilterSection> &given)
{
    // An option whose name shows nothing would be an empty tile the member cannot read: it is
    // not offered.
    QList<FilterSection> data;
    for (FilterSection section : given) {
        section.options.erase(std::remove_if(section.options.begin(), section.options.end(),
                                             [](const CategoryModel &option) { return !showsSomething(option.name); }),
                              section.options.end());
        if (!section.options.isEmpty())
            data.append(section);
    }
    if (data == m_data)
        return;
    m_data = data;
    // A choice whose option is no longer in its section would be sent without being seen.
    for (auto it = m_choice.begin(); it != m_choice.end();) {
        bool offered = false;
        for (const FilterSection &section : m_data)
            if (section.title == it.key())
                for (const CategoryModel &option : section.options)
                    offered = offered || option.ID == it.value();
        it = offered ? std::next(it) : m_choice.erase(it);
    }
    m_collectionView->reloadData();
    layoutNotice();
}

void FilterView::setNotice(const QString &notice)
{
    m_notice->setText(notice);
    layoutNotice();
}

void FilterView::layoutNotice()
{
    const int S = Screen::width();
    if (m_data.isEmpty())
        m_notice->setGeometry(0, 0, S, kGridHeight);
    else
        // Left of the confirm button, within the strip under the grid.
        m_notice->setGeometry(5, kGridHeight + 5, m_ensureButton->x() - 10, 30);
    m_notice->setVisible(!m_notice->text().isEmpty());
    m_notice->raise();
}

const CategoryModel *FilterView::optionAt(const IndexPath &indexPath) const
{
    if (indexPath.section < 0 || indexPath.section >= m_data.size())
        return nullptr;
    const CategoryList &options = m_data[indexPath.section].options;
    if (indexPath.row < 0 || indexPath.row >= options.size())
        return nullptr;
    return &options[indexPath.row];
}

bool FilterView::isChosen(const IndexPath &indexPath) const
{
    const CategoryModel *option = optionAt(indexPath);
    if (!option)
        return false;
    const auto found = m_choice.constFind(m_data[indexPath.section].title);
    return found != m_choice.constEnd() && *found == option->ID;
}

void FilterView::tapOption(const IndexPath &indexPath)
{
    const CategoryModel *option = optionAt(indexPath);
    if (!option)
        return;
    const QString title = m_data[indexPath.section].title;
    if (title != titleType() && title != titleBrand() && title != titlePlace() && title != titleRepertory())
        return;
    if (isChosen(indexPath))
        m_choice.remove(title);
    else
        m_choice.insert(title, option->ID);
    // The tile tapped and the one it replaces; tiles out of sight are drawn when they come in.
    restyleVisibleTiles();
}

void FilterView::restyleVisibleTiles()
{
    if (!m_collectionView)
        return;
    for (CollectionViewCell *cell : m_collectionView->visibleCells()) {
        auto *tile = qobject_cast<FilterCell *>(cell);
        const IndexPath path = m_collectionView->indexPathForCell(cell);
        if (tile && optionAt(path))
            tile->setOption(*optionAt(path), isChosen(path));
    }
}

void FilterView::ensure()
{
    if (FilterViewDelegate *d = delegate())
        d->filterView(m_collectionView, typeID(), brandID(), placeID(), repertoryID());
}

int FilterView::numberOfSections(CollectionView *collectionView)
{
    Q_UNUSED(collectionView)
    return int(m_data.size());
}

int FilterView::numberOfItemsInSection(CollectionView *collectionView, int section)
{
    Q_UNUSED(collectionView)
    return section >= 0 && section < m_data.size() ? int(m_data[section].options.size()) : 0;
}

CollectionViewCell *FilterView::cellForItemAtIndexPath(CollectionView *collectionView, const IndexPath &indexPath)
{
    CollectionViewCell *cell = collectionView->dequeueReusableCellWithReuseIdentifier(FilterCell::identifier(), indexPath);
    auto *tile = qobject_cast<FilterCell *>(cell);
    if (const CategoryModel *option = optionAt(indexPath); tile && option)
        tile->setOption(*option, isChosen(indexPath));
    return cell;
}

CollectionReusableView *FilterView::viewForSupplementaryElementOfKind(CollectionView *collectionView,
                                                                      const QString &kind, const IndexPath &indexPath)
{
    CollectionReusableView *view =
        collectionView->dequeueReusableSupplementaryViewOfKind(kind, kHeaderIdentifier, indexPath);
    if (auto *header = dynamic_cast<FilterHeaderView *>(view); header && indexPath.section < m_data.size())
        header->setTitle(m_data[indexPath.section].title);
    return view;
}

void FilterView::didSelectItemAtIndexPath(CollectionView *collectionView, const IndexPath &indexPath)
{
    // The choice is drawn by the tile itself, not by the grid's selection.
    collectionView->deselectItemAtIndexPath(indexPath, false);
    tapOption(indexPath);
}
