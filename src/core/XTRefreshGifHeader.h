#pragma once

#include "platform/ui/RefreshHeader.h"

#include <QImage>
#include <QList>

class QLabel;
class QVariantAnimation;
class ImageView;

// The application's pull-to-refresh header: a small drawing that completes itself frame by
// frame as the list is pulled, a line of text per state, and a spinning picture while the
// refresh runs. Screens make it with RefreshHeader::create<XTRefreshGifHeader>(block).
class XTRefreshGifHeader : public RefreshHeader
{
    Q_OBJECT
public:
    static constexpr int kIdleFrameCount = 29;

    explicit XTRefreshGifHeader(QWidget *parent = nullptr);

    void prepare() override;
    void placeSubviews() override;
    void setState(State state) override;
    void setPullingPercent(qreal percent) override;

    // Starts the spin of the picture: one turn in 0.7 s, 100 turns at most.
    void addAnimation();

    QLabel *label() const { return m_label; }
    ImageView *imageView() const { return m_imageView; }
    const QList<QImage> &idleImages() const { return m_idleImages; }
    bool isStar() const { return m_isStar; }
    // Index into idleImages of the picture shown, or -1 when another picture is shown.
    int currentFrameIndex() const { return m_frameIndex; }
    // The name of the picture shown ("refreshidle15", "refreshing1"), empty when none.
    QString currentImageName() const;
    QVariantAnimation *spinAnimation() const { return m_spin; }
    // The picture's rotation in radians.
    qreal imageRotation() const;

private:
    void showFrame(int index);
    void removeAnimations();

    QLabel *m_label = nullptr;
    ImageView *m_imageView = nullptr;
    QList<QImage> m_idleImages;
    QVariantAnimation *m_spin = nullptr;
    bool m_isStar = false;
    int m_frameIndex = -1;
    QString m_imageName;
};
