/*
 * Builds a flat, unfocusable picture button, sized in logical points, whose picture is centred or
 * set in from the left.
 */
#include "core/BarButton.h"

#include "platform/ui/ImageView.h"

#include <QPushButton>

namespace BarButton {

QPushButton *make(const QString &imageName, QSize size, int leftInset)
{
    auto *button = new QPushButton;
    button->setFixedSize(size);
    button->setFlat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setObjectName(imageName);
    const QImage image = ImageView::imageNamed(imageName, button->devicePixelRatioF());
    // Pixel size over the picture's ratio, taken as at least 1, so an 88 × 88 picture at ratio 2
    // shows at 44 × 44.
    const QSize shown = (QSizeF(image.size()) / qMax<qreal>(1, image.devicePixelRatio())).toSize();
    button->setIcon(QIcon(QPixmap::fromImage(image)));
    button->setIconSize(shown);
    // A style sheet's padding moves the centred picture: the left inset as left padding.
    const int padding = leftInset < 0 ? 0 : qMax(0, size.width() - 2 * leftInset - shown.width());
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; padding-right: %1px; }")
                              .arg(padding));
    return button;
}

} // namespace BarButton
