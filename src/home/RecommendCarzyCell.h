#pragma once

#include "core/EndTimeCountdown.h"
#include "home/CrazyRecommendModel.h"
#include "home/RecommendBaseCell.h"
#include "platform/foundation/DelegateRef.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/PageControl.h"

#include <QLabel>
#include <QPointer>
#include <optional>

#include <functional>

// Told what the member chose in the flash-sale module.
class RecommendCarzyCellDelegate
{
public:
    virtual ~RecommendCarzyCellDelegate() = default;
    virtual void clickProductToDetail(const std::shared_ptr<const NewGoodsDetailModel> &goods) = 0;
    virtual void clickLookMoreProduct(const QString &productid) = 0;
};

// The home's flash-sale module: "疯狂抢购" with the time left of the first session, and a strip
// of its goods, three to a screen, with dots. Dragging the strip past its end asks for more.
class RecommendCarzyCell : public RecommendBaseCell,
                           public CollectionViewDataSource,
                           public CollectionViewDelegateFlowLayout
{
    Q_OBJECT
public:
    explicit RecommendCarzyCell(const QString &reuseIdentifier = QStringLiteral("Carzy_Cell"),
                                QWidget *parent = nullptr);
    ~RecommendCarzyCell() override;

    static qreal cellHeight() { return scaled(200); }
    // The countdown's text for s seconds left (days shown from one day up).
    static QString countDownText(qint64 s);

    CrazyRecommendModelPtr model() const { return m_model; }
    void setModel(const CrazyRecommendModelPtr &model);
    RecommendCarzyCellDelegate *carzyDelegate() const { return m_carzyDelegate.get(); }
    void setCarzyDelegate(RecommendCarzyCellDelegate *delegate)
    {
        m_carzyDelegate = DelegateRef<RecommendCarzyCellDelegate>(delegate);
    }
    // Run once when the shown session has ended.
    void setCarzyDidEnd(std::function<void()> block) { m_carzyDidEnd = std::move(block); }

    QString starttime() const { return m_starttime; }
    QString endtime() const { return m_endtime; }

    // One tick: the time left is read from the clock, so a late or missed tick shows no wrong time.
    void countDown();
    void refreshEndTime();
    void stopCountDown();
    bool isCountingDown() const { return m_countdown.isTicking(); }

    QLabel *countDownLabel() const { return m_countDown; }
    CollectionView *collectionView() const { return m_collectionView; }
    PageControl *pageControl() const { return m_pageControl; }
    int pages() const { return m_pages; }

    // Strip.
    int numberOfItemsInSection(CollectionView *collectionView, int section) override;
    CollectionViewCell *cellForItemAtIndexPath(CollectionView *collectionView, const IndexPath &indexPath) override;
    void didSelectItemAtIndexPath(CollectionView *collectionView, const IndexPath &indexPath) override;
    void scrollViewDidScroll(ScrollView *scrollView) override;
    void scrollViewDidEndDragging(ScrollView *scrollView, bool willDecelerate) override;
    void scrollViewDidEndDecelerating(ScrollView *scrollView) override;

    void prepareForReuse() override;

private:
    void initUI();
    void startCountDown();
    void showCountDown(const QString &text);
    CrazyDetailRecommendModelPtr session() const;
    // The session's end; none when the end time is missing or unreadable.
    std::optional<double> endTime() const;
    void ended();

    CrazyRecommendModelPtr m_model;
    DelegateRef<RecommendCarzyCellDelegate> m_carzyDelegate;
    std::function<void()> m_carzyDidEnd;
    QString m_starttime;
    QString m_endtime;
    bool m_ended = false;
    EndTimeCountdown m_countdown;
    int m_pages = 0;
    QPointer<QLabel> m_countDown;
    QPointer<CollectionView> m_collectionView;
    QPointer<PageControl> m_pageControl;
};
