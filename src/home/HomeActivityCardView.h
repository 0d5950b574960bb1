#pragma once

#include <QPointer>
#include <QPushButton>
#include <QRect>
#include <QWidget>

class ImageView;

// The picture card of the home's activity pop-up: a picture filling the card and, unless the
// card is forced, a close button at its top-right corner. It grows from its centre by `scale`,
// so its pop-in can be animated without a transform.
class HomeActivityCardView : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(qreal scale READ scale WRITE setScale)
public:
    // The card at `frame` when at its natural size.
    HomeActivityCardView(const QRect &frame, bool closable, QWidget *parent);

    ImageView *imageView() const { return m_imageView; }
    // Null on a forced card.
    QPushButton *closeButton() const { return m_closeButton; }
    QRect naturalFrame() const { return m_frame; }

    qreal scale() const { return m_scale; }
    void setScale(qreal scale);

    // Shows `dimming` (when given) and the card: 0.4 s to 1.15, 0.3 s to 0.9, then 0.2 s to its
    // natural size; at its natural size at once when animations are off. While an alert waits for
    // the member's answer (the version alert at start) both stay hidden, and show once every open
    // alert has been answered.
    void popIn(QWidget *dimming = nullptr);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void alertClosed();
    void showNow();

    QRect m_frame;
    QPointer<QWidget> m_dimming;
    bool m_waitingForAlert = false;
    qreal m_scale = 1;
    ImageView *m_imageView = nullptr;
    QPushButton *m_closeButton = nullptr;
};
