/*
 * Shows the flash-sale row: a title bar with a countdown label, a horizontal strip of goods from
 * the model's first session, and dots. setModel reads that session's end time, sets the number of
 * dots, reloads the strip and starts the countdown. Each tick rewrites the label, and the end
 * calls the carzyDidEnd block once per session. Two notifications resume and pause the countdown,
 * and the destructor removes those observers. When the total exceeds nine, dragging past the
 * strip's end asks the delegate for more.
 */
#include "home/RecommendCarzyCell.h"

#include "core/EndTimeCountdown.h"
#include "core/FittedText.h"
#include "core/NotificationNames.h"
#include "core/Palette.h"
#include "home/CarzyCollectionCell.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Background.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/SaneGeometry.h"
#include "platform/ui/Screen.h"

#include <QLabel>

#include <cmath>

namespace {
const QString tileIdentifier = QStringLiteral("CarzyCollectionCell");
// The strip is cut to this many tiles when the model's total exceeds it.
constexpr int maxTiles = 9;
// The starting font size, from which showCountDown shrinks longer texts.
constexpr int countDownPixelSize = 14;
// Seconds since 1970 beyond which an end time is not a time (and would overflow the count).
constexpr double maxEndTime = 1e12;
} // namespace

RecommendCarzyCell::RecommendCarzyCell(const QString &reuseIdentifier, QWidget *parent)
    : RecommendBaseCell(reuseIdentifier, parent)
{
    setBackgroundColor(Palette::accent);
    setSelectionStyle(SelectionStyle::None);
    initUI();
    connect(&m_countdown, &EndTimeCountdown::ticked, this, [this](qint64 left) { showCountDown(countDownText(left)); });
    connect(&m_countdown, &EndTimeCountdown::ended, this, [this] {
        showCountDown(QStringLiteral("活动已结束"));
        ended();
    });
    NotificationCenter &center = NotificationCenter::defaultCenter();
    // The handlers capture this; the destructor removes the observer before the cell goes.
    center.addObserver(this, QString::fromLatin1(NotificationName::RefreshCarzyEndTime),
                       [this](const Notification &) { refreshEndTime(); });
    center.addObserver(this, QString::fromLatin1(NotificationName::StopCarzyCountDown),
                       [this](const Notification &) { stopCountDown(); });
}

RecommendCarzyCell::~RecommendCarzyCell()
{
    NotificationCenter::defaultCenter().removeObserver(this);
}

void RecommendCarzyCell::initUI()
{
    const qreal W = Screen::width();
    QWidget *content = contentView();
    const qreal h = scaled(40);
    auto *titleView = new QWidget(content);
    titleView->setGeometry(pixelRect(QRectF(0, 0, W, h)));
    // One white bar at each edge, vertically centred; e.g. with h = 40 a bar's y is 18.75.
    for (const qreal x : {qreal(0), W - 45}) {
        auto *bar = new QWidget(titleView);
        bar->setGeometry(pixelRect(QRectF(x, (h - 2.5) / 2, 45, 2.5)));
        Background::fill(bar, Qt::white);
    }
    auto *heading = new QLabel(QStringLiteral("疯狂抢购"), titleView);
    heading->setGeometry(pixelRect(QRectF(48, 0, 68, h)));
    heading->setFont(Palette::boldSystemFont(16));
    heading->setAlignment(Qt::AlignCenter);
    heading->setStyleSheet(QStringLiteral("color:white;"));
    m_countDown = new QLabel(titleView);
    // The label runs from x 121 to 48 short of the right edge.
    m_countDown->setGeometry(pixelRect(QRectF(121, 0, W - 169, h)));
    m_countDown->setFont(Palette::boldSystemFont(countDownPixelSize));
    m_countDown->setStyleSheet(QStringLiteral("color:white;"));

    CollectionViewFlowLayout layout;
    layout.setScrollDirection(CollectionViewFlowLayout::ScrollDirection::Horizontal);
    layout.setItemSize(QSizeF(scaled(105), scaled(145)));
    layout.setSectionInset(EdgeInsets{0, scaled(5), 0, 0});
    layout.setMinimumLineSpacing(0);
    layout.setMinimumInteritemSpacing(0);
    m_collectionView = new CollectionView(layout, content);
    m_collectionView->setGeometry(pixelRect(QRectF(0, h, W, scaled(145))));
    m_collectionView->setBackgroundColor(Qt::transparent);
    m_collectionView->setShowsHorizontalScrollIndicator(false);
    m_collectionView->setShowsVerticalScrollIndicator(false);
    m_collectionView->registerClass<CarzyCollectionCell>(tileIdentifier);
    m_collectionView->setDataSource(this);
    m_collectionView->setDelegate(this);

    m_pageControl = new PageControl(content);
    m_pageControl->setCurrentPageIndicatorTintColor(QColor(252, 214, 83));
    m_pageControl->setPageIndicatorTintColor(QColor(229, 229, 229));
    const qreal stripBottom = h + scaled(145);
    // The dots sit midway between the strip's bottom and the cell's bottom; on a 320-wide screen
    // that is (185 + 200) / 2 = 192.5, so y = 183.5.
    const qreal centreY = (stripBottom + scaled(200)) / 2;
    m_pageControl->setGeometry(pixelRect(QRectF(0, centreY - 9, W, 18)));
}

QString RecommendCarzyCell::countDownText(qint64 s)
{
    return QStringLiteral("距离本场结束:") + EndTimeCountdown::dayClockText(s);
}

void RecommendCarzyCell::showCountDown(const QString &text)
{
    // Days run to three digits and more: a longer count shrinks to stay whole in its frame.
    m_countDown->setText(text);
    // Shrinks first, and then elides whatever still does not fit.
    FittedText::shrink(m_countDown, countDownPixelSize);
    FittedText::elide(m_countDown, text);
}

CrazyDetailRecommendModelPtr RecommendCarzyCell::session() const
{
    // Null when there is no model or no session; every strip method goes through this.
    return m_model && !m_model->list().isEmpty() ? m_model->list().first() : nullptr;
}

void RecommendCarzyCell::setModel(const CrazyRecommendModelPtr &model)
{
    // The same model pointer keeps the running countdown and the strip's position.
    if (model == m_model)
        return;
    m_model = model;
    const CrazyDetailRecommendModelPtr first = session();
    m_starttime = first ? first->starttime() : QString();
    m_endtime = first ? first->endtime() : QString();
    // The new session may report its end again.
    m_ended = false;
    m_countDown->clear();

    const int goods = first ? int(first->product().size()) : 0;
    const int total = m_model ? m_model->total() : 0;
    // A total of 10 or more shows 4 dots; otherwise one dot per three goods, rounded up and capped
    // at nine goods, e.g. 7 goods give (7 + 2) / 3 = 3 dots and 0 goods give none.
    m_pages = total >= 10 ? 4 : (qMin(goods, maxTiles) + 2) / 3;
    m_pageControl->setNumberOfPages(m_pages);
    m_pageControl->setCurrentPage(0);
    m_collectionView->reloadData();
    m_collectionView->setContentOffset(QPointF(0, 0));
    startCountDown();
}

std::optional<double> RecommendCarzyCell::endTime() const
{
    bool ok = false;
    const double end = m_endtime.trimmed().toDouble(&ok);
    // An empty, non-numeric, infinite or NaN value, or one beyond ±1e12, gives none.
    if (!ok || !std::isfinite(end) || std::fabs(end) > maxEndTime)
        return std::nullopt;
    return end;
}

void RecommendCarzyCell::startCountDown()
{
    // Without an end time there is nothing to count, and nothing has ended either.
    const std::optional<double> end = endTime();
    if (!end) {
        m_countdown.stop();
        return;
    }
    m_countdown.start(*end);
}

void RecommendCarzyCell::countDown()
{
    m_countdown.tick();
}

void RecommendCarzyCell::ended()
{
    // The channel removes the module: it is told once per session shown.
    if (m_ended)
        return;
    m_ended = true;
    if (m_carzyDidEnd) {
        // Calling a copy lets the block replace or clear m_carzyDidEnd without destroying the
        // function that is still running.
        const std::function<void()> block = m_carzyDidEnd;
        block();
    }
}

void RecommendCarzyCell::refreshEndTime()
{
    // Resumes the count when the notification arrives; pausing is the StopCarzyCountDown
    // notification's part.
    m_countdown.resume();
}

void RecommendCarzyCell::stopCountDown() { m_countdown.pause(); }

void RecommendCarzyCell::prepareForReuse()
{
    RecommendBaseCell::prepareForReuse();
    // A reused row counts nothing of the module it showed until it is given one again.
    m_countdown.stop();
    m_model.reset();
    m_carzyDidEnd = nullptr;
    m_starttime.clear();
    m_endtime.clear();
    m_countDown->clear();
}

// ---- Strip

int RecommendCarzyCell::numberOfItemsInSection(CollectionView *, int)
{
    const CrazyDetailRecommendModelPtr first = session();
    if (!first)
        return 0;
    const int goods = int(first->product().size());
    // E.g. a total of 12 with 12 goods shows 9 tiles, and a total of 9 with 9 goods shows all 9.
    return m_model->total() > maxTiles ? qMin(goods, maxTiles) : goods;
}

CollectionViewCell *RecommendCarzyCell::cellForItemAtIndexPath(CollectionView *collectionView,
                                                               const IndexPath &indexPath)
{
    auto *tile = qobject_cast<CarzyCollectionCell *>(
        collectionView->dequeueReusableCellWithReuseIdentifier(tileIdentifier, indexPath));
    // Falls back to a fresh tile when the dequeued cell is not a CarzyCollectionCell.
    if (!tile)
        tile = new CarzyCollectionCell;
    const CrazyDetailRecommendModelPtr first = session();
    if (first) {
        tile->setLabelName(first->label());
        // An index past the goods gives a null model.
        tile->setModel(first->product().value(indexPath.item()));
    }
    return tile;
}

void RecommendCarzyCell::didSelectItemAtIndexPath(CollectionView *, const IndexPath &indexPath)
{
    const CrazyDetailRecommendModelPtr first = session();
    RecommendCarzyCellDelegate *delegate = m_carzyDelegate.get();
    if (!first || !delegate || indexPath.item() < 0 || indexPath.item() >= first->product().size())
        return;
    delegate->clickProductToDetail(first->product().at(indexPath.item()));
}

void RecommendCarzyCell::scrollViewDidScroll(ScrollView *scrollView)
{
    // The dot moves to the next page as soon as the strip has moved by one tile.
    const int d = qMax(0, int(scrollView->contentOffset().x() / scaled(105)));
    const int page = d / 3 + (d % 3 ? 1 : 0);
    if (page != m_pageControl->currentPage())
        m_pageControl->setCurrentPage(page);
}

void RecommendCarzyCell::scrollViewDidEndDragging(ScrollView *scrollView, bool)
{
    const CrazyDetailRecommendModelPtr first = session();
    RecommendCarzyCellDelegate *delegate = m_carzyDelegate.get();
    const qreal width = scrollView->width();
    // Negative means dragged past the end; e.g. content 945 wide, view 320 and offset 640 give
    // -15, which triggers, while offset 630 gives -5, which does not.
    const qreal beyond = scrollView->contentSize().width() - scrollView->contentOffset().x() - width;
    if (!first || !delegate || beyond >= -5 || m_model->total() <= maxTiles)
        return;
    // Pulls the strip back to one point short of its end before the delegate is asked for more.
    scrollView->setContentOffset(QPointF(scrollView->contentSize().width() - width - 1, 0));
    delegate->clickLookMoreProduct(first->productid());
}

void RecommendCarzyCell::scrollViewDidEndDecelerating(ScrollView *scrollView)
{
    const qreal width = scrollView->width();
    const qreal rest = scrollView->contentSize().width() - scrollView->contentOffset().x() - width;
    // With more than nine goods, a strip resting within half a point of its end is moved back one
    // point.
    if (m_model && rest < 0.5 && m_model->total() > maxTiles)
        scrollView->setContentOffset(QPointF(scrollView->contentOffset().x() - 1, 0));
}
