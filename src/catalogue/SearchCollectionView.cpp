/*
 * Drives the search screen's grid as its own data source and flow-layout delegate, in one of two
 * modes read from SearchCollectionViewModel on every call. In suggestion mode there is one section
 * of full-width rows and no headers. Otherwise section 0 holds the hot words as chips sized to
 * their text, and, when the history is not empty, section 1 holds the history rows plus a final
 * clear item. wordAt maps an index path to its word for both the cells and the taps, and taps and
 * the clear button reach the SearchCollectionViewDelegate only when one is set. The two cell
 * classes keep the full keyword and elide it again whenever their size changes.
 */
#include "catalogue/SearchCollectionView.h"

#include "catalogue/SearchCollectionViewModel.h"
#include "core/FittedText.h"
#include "core/Palette.h"
#include "platform/ui/Background.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QPushButton>

namespace {
constexpr qreal kRowHeight = 30;
constexpr qreal kClearItemHeight = 95;
constexpr qreal kHeaderHeight = 40;
// Added to a hot word's measured text width to give the width of its chip.
constexpr int kChipPadding = 20;

QFont wordFont()
{
    return Palette::systemFont(Palette::bodyFontSize);
}

class SearchHeaderView : public CollectionReusableView
{
public:
    explicit SearchHeaderView(QWidget *parent = nullptr) : CollectionReusableView(parent)
    {
        m_label = new QLabel(this);
        m_label->setObjectName(QStringLiteral("headerLabel"));
        m_label->setProperty("tag", SearchCollectionView::headerLabelTag);
        // A 200 by 30 label at x 17.5 inside the 40-high header.
        m_label->setGeometry(QRectF(17.5, 0, 200, 30).toRect());
        m_label->setFont(wordFont());
        m_label->setStyleSheet(QStringLiteral("color: %1;").arg(Palette::styleSheetColor(Palette::secondaryText)));
    }
    void setText(const QString &text) { m_label->setText(text); }

private:
    QLabel *m_label;
};
} // namespace

HotSearchCollectionCell::HotSearchCollectionCell(QWidget *parent) : CollectionViewCell(parent)
{
    m_keywordLabel = new QLabel(contentView());
    m_keywordLabel->setFont(wordFont());
    m_keywordLabel->setAlignment(Qt::AlignCenter);
    m_keywordLabel->setStyleSheet(QStringLiteral("color: %1; border: 0.5px solid %2; border-radius: 5px;")
                                      .arg(Palette::styleSheetColor(Palette::secondaryText),
                                           Palette::styleSheetColor(Palette::hintText)));
}

void HotSearchCollectionCell::setKeyword(const QString &keyword)
{
    m_keyword = keyword;
    // Elides to the label's current width. Before the first resize that width is not yet the final
    // one, so resizeEvent elides again from the kept full keyword.
    FittedText::elide(m_keywordLabel, keyword);
}

void HotSearchCollectionCell::resizeEvent(QResizeEvent *event)
{
    CollectionViewCell::resizeEvent(event);
    // The pill is inset 5 at the sides and 2.5 at the top and bottom; a 30-high item gets a
    // 25-high pill.
    m_keywordLabel->setGeometry(QRectF(5, 2.5, width() - 10, height() - 5).toRect());
    // A word wider than the line fills its own pill and ends in "…".
    FittedText::elide(m_keywordLabel, m_keyword);
}

HistorySearchCollectionCell::HistorySearchCollectionCell(QWidget *parent) : CollectionViewCell(parent)
{
    m_keywordLabel = new QLabel(contentView());
    m_keywordLabel->setFont(wordFont());
    m_keywordLabel->setStyleSheet(QStringLiteral("color: %1;").arg(Palette::styleSheetColor(Palette::secondaryText)));
    m_separator = new QWidget(contentView());
    Background::fill(m_separator, Palette::separator);
}

void HistorySearchCollectionCell::setKeyword(const QString &keyword)
{
    m_keyword = keyword;
    FittedText::elide(m_keywordLabel, keyword);
}

void HistorySearchCollectionCell::resizeEvent(QResizeEvent *event)
{
    CollectionViewCell::resizeEvent(event);
    // The label leaves 5 on each side, and the 1-pixel separator runs along the bottom edge at the
    // same inset.
    m_keywordLabel->setGeometry(5, 0, width() - 10, height());
    m_separator->setGeometry(5, height() - 1, width() - 10, 1);
    // A keyword or suggestion wider than its row ends in "…" within it.
    FittedText::elide(m_keywordLabel, m_keyword);
}

SearchCollectionView::SearchCollectionView(QWidget *parent)
    : CollectionView(parent), m_searchViewModel(new SearchCollectionViewModel(this))
{
    CollectionViewFlowLayout layout;
    // The 15 left and right insets leave W - 30 for a row, which is why sizeForItemAtIndexPath
    // uses W - 30.
    layout.setSectionInset(EdgeInsets{0, 15, 5, 15});
    layout.setMinimumLineSpacing(5);
    layout.setMinimumInteritemSpacing(5);
    setCollectionViewLayout(layout);
    setBackgroundColor(Palette::background);
    registerClass<HotSearchCollectionCell>(HotSearchCollectionCell::identifier());
    registerClass<HistorySearchCollectionCell>(HistorySearchCollectionCell::identifier());
    // The clear item is a plain cell; its button is added the first time cellForItemAtIndexPath
    // uses it.
    registerClass<CollectionViewCell>(footIdentify());
    registerClassForSupplementaryViewOfKind<SearchHeaderView>(elementKindSectionHeader, headerIdentify());
    setDataSource(this);
    setDelegate(this);
}

SearchCollectionView::~SearchCollectionView() = default;

bool SearchCollectionView::showsHistory() const
{
    // The history section exists only when there are words, so a clear item never appears on its
    // own.
    return !m_searchViewModel->searchHistoryWords().isEmpty();
}

void SearchCollectionView::clearHistory()
{
    // Clearing is left entirely to the delegate; with none set, the tap does nothing.
    if (m_searchDelegate)
        m_searchDelegate->clearHistoryKeywords();
}

QString SearchCollectionView::wordAt(const IndexPath &indexPath) const
{
    const SearchCollectionViewModel &model = *m_searchViewModel;
    const QStringList empty;
    // In suggestion mode the suggestions serve every section. Otherwise section 0 reads the hot
    // words, which are empty until they arrive, and any other section reads the history.
    const QStringList &list = model.isAssociationalWord() ? model.associationalWordData()
                              : indexPath.section == 0   ? (model.hotwords() ? *model.hotwords() : empty)
                                                         : model.searchHistoryWords();
    // An index out of range gives a null QString. The clear item sits at index history size (item
    // 3 when there are 3 words), so it has no word.
    return indexPath.item() >= 0 && indexPath.item() < list.size() ? list.at(indexPath.item()) : QString();
}

int SearchCollectionView::numberOfSections(CollectionView *)
{
    if (m_searchViewModel->isAssociationalWord())
        return 1;
    // In suggestion mode there is one section. Otherwise there are two sections when there is
    // history, and one when there is none.
    return showsHistory() ? 2 : 1;
}

int SearchCollectionView::numberOfItemsInSection(CollectionView *, int section)
{
    const SearchCollectionViewModel &model = *m_searchViewModel;
    if (model.isAssociationalWord())
        return int(model.associationalWordData().size());
    if (section == 0)
        return model.hotwords() ? int(model.hotwords()->size()) : 0;
    // For example, 3 history words give 4 items.
    return int(model.searchHistoryWords().size()) + 1; // and the clear item
}

CollectionViewCell *SearchCollectionView::cellForItemAtIndexPath(CollectionView *, const IndexPath &indexPath)
{
    const bool suggestion = m_searchViewModel->isAssociationalWord();
    // Order of choice: hot-word chips first, then rows for suggestions and history, and whatever
    // index remains in section 1 is the clear item.
    if (!suggestion && indexPath.section == 0) {
        auto *cell = static_cast<HotSearchCollectionCell *>(
            dequeueReusableCellWithReuseIdentifier(HotSearchCollectionCell::identifier(), indexPath));
        cell->setKeyword(wordAt(indexPath));
        return cell;
    }
    if (suggestion || indexPath.item() < m_searchViewModel->searchHistoryWords().size()) {
        auto *cell = static_cast<HistorySearchCollectionCell *>(
            dequeueReusableCellWithReuseIdentifier(HistorySearchCollectionCell::identifier(), indexPath));
        cell->setKeyword(wordAt(indexPath));
        return cell;
    }
    CollectionViewCell *clearItem = dequeueReusableCellWithReuseIdentifier(footIdentify(), indexPath);
    // Cells are reused, so the button is built only when this cell has none; without the check
    // each reuse would add another button and another connection.
    if (!clearItem->findChild<QPushButton *>()) {
        auto *button = new QPushButton(QStringLiteral("清空历史搜索"), clearItem->contentView());
        button->setObjectName(QStringLiteral("clearHistoryButton"));
        // The x centres a 100-wide button on the screen width (110 on a 320-wide screen); the y of
        // 35 falls inside the 95-high item.
        button->setGeometry((Screen::width() - 100) / 2, 35, 100, 25);
        button->setFont(wordFont());
        button->setCursor(Qt::PointingHandCursor);
        button->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: 0.5px solid %1; border-radius: 5px; "
                                             "background: transparent; }")
                                  .arg(Palette::styleSheetColor(Palette::accent)));
        connect(button, &QPushButton::clicked, this, &SearchCollectionView::clearHistory);
        button->show();
    }
    // Held in a QPointer, so clearButton() turns null once the cell and its button are destroyed.
    m_clearButton = clearItem->findChild<QPushButton *>();
    return clearItem;
}

CollectionReusableView *SearchCollectionView::viewForSupplementaryElementOfKind(CollectionView *, const QString &kind,
                                                                                const IndexPath &indexPath)
{
    // Suggestion mode has no headers, which matches the empty size from
    // referenceSizeForHeaderInSection.
    if (kind != elementKindSectionHeader || m_searchViewModel->isAssociationalWord())
        return nullptr;
    auto *header = static_cast<SearchHeaderView *>(
        dequeueReusableSupplementaryViewOfKind(kind, headerIdentify(), indexPath));
    header->setText(indexPath.section == 0 ? QStringLiteral("热搜") : QStringLiteral("搜索历史"));
    return header;
}

void SearchCollectionView::didSelectItemAtIndexPath(CollectionView *, const IndexPath &indexPath)
{
    const QString word = wordAt(indexPath);
    // The clear item has no word: a tap beside its button does nothing.
    if (word.isNull() || !m_searchDelegate)
        return;
    m_searchDelegate->starSearchKeyword(word);
}

QSizeF SearchCollectionView::sizeForItemAtIndexPath(CollectionView *, CollectionViewFlowLayout *,
                                                    const IndexPath &indexPath)
{
    const qreal W = Screen::width();
    const SearchCollectionViewModel &model = *m_searchViewModel;
    if (model.isAssociationalWord())
        return QSizeF(W - 30, kRowHeight);
    if (indexPath.section == 0) {
        // Flags of 0 inside a 2000-wide rect measure the text on a single line.
        const QRectF box = QFontMetricsF(wordFont()).boundingRect(QRectF(0, 0, 2000, 100), 0, wordAt(indexPath));
        // A word longer than the line wraps to a line of its own and is cut there.
        return QSizeF(std::min(box.width() + kChipPadding, W - 30), kRowHeight);
    }
    if (indexPath.item() < model.searchHistoryWords().size())
        return QSizeF(W - 30, kRowHeight);
    // The clear item is 95 high, which leaves room for its button at y 35.
    return QSizeF(W - 30, kClearItemHeight);
}

QSizeF SearchCollectionView::referenceSizeForHeaderInSection(CollectionView *, CollectionViewFlowLayout *, int)
{
    // An empty size reserves no header space in suggestion mode.
    if (m_searchViewModel->isAssociationalWord())
        return QSizeF();
    return QSizeF(Screen::width(), kHeaderHeight);
}
