#include "core/XTRefreshGifHeader.h"

#include "core/Palette.h"
#include "platform/ui/ImageView.h"

#include <QLabel>
#include <QPainter>
#include <QVariantAnimation>

#include <cmath>

namespace {
constexpr double kFullTurn = 6.2831855;
constexpr int kTurnMs = 700;
constexpr int kTurns = 100;

const QString &refreshingImageName()
{
    static const QString name = QStringLiteral("refreshing1");
    return name;
}

// An image view whose picture can be turned about its centre, for the spin.
class RotatingImageView : public ImageView
{
public:
    explicit RotatingImageView(QWidget *parent) : ImageView(parent) {}

    qreal angle() const { return m_angle; }
    void setAngle(qreal radians)
    {
        if (radians == m_angle)
            return;
        m_angle = radians;
        update();
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        if (m_angle == 0) {
            ImageView::paintEvent(event);
            return;
        }
        const QImage picture = image();
        if (picture.isNull())
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(width() / 2.0, height() / 2.0);
        painter.rotate(qRadiansToDegrees(m_angle));
        painter.drawImage(QRectF(-width() / 2.0, -height() / 2.0, width(), height()), picture);
    }

private:
    qreal m_angle = 0;
};
} // namespace

XTRefreshGifHeader::XTRefreshGifHeader(QWidget *parent) : RefreshHeader(parent) {}

void XTRefreshGifHeader::prepare()
{
    RefreshHeader::prepare();
    setHeaderHeight(50);

    m_label = new QLabel(this);
    QPalette palette = m_label->palette();
    palette.setColor(QPalette::WindowText, Palette::secondaryText);
    m_label->setPalette(palette);
    QFont font = m_label->font();
    font.setPixelSize(Palette::smallFontSize);
    m_label->setFont(font);
    m_label->setAlignment(Qt::AlignCenter);
    m_label->show();

    auto *imageView = new RotatingImageView(this);
    imageView->show();
    m_imageView = imageView;

    m_idleImages.clear();
    // Kept in place even if one were missing, so index i is always "refreshidle<i + 1>".
    for (int i = 1; i <= kIdleFrameCount; ++i)
        m_idleImages.append(ImageView::imageNamed(QStringLiteral("refreshidle%1").arg(i), devicePixelRatioF()));

    m_spin = new QVariantAnimation(this);
    m_spin->setStartValue(0.0);
    m_spin->setEndValue(kFullTurn);
    m_spin->setDuration(kTurnMs);
    m_spin->setLoopCount(kTurns);
    connect(m_spin, &QVariantAnimation::valueChanged, this,
            [imageView](const QVariant &value) { imageView->setAngle(value.toReal()); });
}

void XTRefreshGifHeader::placeSubviews()
{
    RefreshHeader::placeSubviews();
    if (!m_label)
        return;
    const qreal w = width(), h = height();
    // Half points round to whole ones; both views move together, so their distance stays.
    m_label->setGeometry(QRectF(w / 2 - 30, 10, 85, h - 10).toRect());
    m_imageView->setGeometry(QRectF(w / 2 - 55, (h - 20 - 10) / 2 + 10, 20, 20).toRect());
    if (!m_idleImages.isEmpty())
        showFrame(0);
}

void XTRefreshGifHeader::setState(State state)
{
    if (isCurrentState(state))
        return;
    RefreshHeader::setState(state);
    switch (state) {
    case State::Refreshing:
        m_imageView->setImageNamed(refreshingImageName());
        m_frameIndex = -1;
        m_imageName = refreshingImageName();
        m_label->setText(QStringLiteral("正在加载中..."));
        addAnimation();
        break;
    case State::Pulling:
        m_label->setText(QStringLiteral("释放即可刷新..."));
        break;
    case State::Idle:
        m_label->setText(QStringLiteral("下拉即可刷新..."));
        // A refresh that ended with the header out of sight (never pulled into view, or gone
        // already) sees no further change of the percent: the spin goes now.
        if (!(pullingPercent() > 0)) {
            removeAnimations();
            m_isStar = false;
        }
        break;
    }
}

void XTRefreshGifHeader::setPullingPercent(qreal percent)
{
    RefreshHeader::setPullingPercent(percent);
    // Hidden again (also the end of a refresh): the spin goes.
    if (!(percent > 0)) {
        removeAnimations();
        m_isStar = false;
        return;
    }
    if (state() != State::Idle || m_idleImages.isEmpty() || m_isStar)
        return;
    // Compared as a real number first: a huge pull does not overflow the index.
    const qreal scaled = std::floor(m_idleImages.size() * percent);
    const int index = scaled >= m_idleImages.size() ? int(m_idleImages.size()) - 1 : int(unsigned(scaled));
    showFrame(index);
}

void XTRefreshGifHeader::addAnimation()
{
    m_spin->stop();
    m_spin->start();
    m_isStar = true;
}

void XTRefreshGifHeader::removeAnimations()
{
    m_spin->stop();
    static_cast<RotatingImageView *>(m_imageView)->setAngle(0);
}

void XTRefreshGifHeader::showFrame(int index)
{
    if (index == m_frameIndex)
        return;
    m_frameIndex = index;
    m_imageName = QStringLiteral("refreshidle%1").arg(index + 1);
    m_imageView->setImage(m_idleImages.at(index));
}

QString XTRefreshGifHeader::currentImageName() const
{
    return m_imageName;
}

qreal XTRefreshGifHeader::imageRotation() const
{
    return static_cast<RotatingImageView *>(m_imageView)->angle();
}
