/*
 * Builds flat, unfocusable navigation-bar buttons from a named picture or a title text. back
 * starts from image and then replaces its whole style sheet.
 */
#include "core/BarButtonItem.h"

#include "core/Palette.h"
#include "platform/ui/ImageView.h"

#include <QPushButton>

namespace BarButtonItem {

namespace {
constexpr int textInset = 5;
}

QPushButton *image(const QString &imageName, const QSize &size, QWidget *parent, int leftInset)
{
    auto *button = new QPushButton(parent);
    button->setFixedSize(size);
    button->setFlat(true);
    button->setFocusPolicy(Qt::NoFocus);
    const QImage picture = ImageView::imageNamed(imageName, button->devicePixelRatioF());
    button->setIcon(QIcon(QPixmap::fromImage(picture)));
    // The icon is shown at the picture's pixel size divided by its ratio.
    button->setIconSize((QSizeF(picture.size()) / picture.devicePixelRatio()).toSize());
    QString style = QStringLiteral("QPushButton { border: none; background: transparent;");
    // A negative leftInset leaves the picture centred.
    if (leftInset >= 0)
        style += QStringLiteral(" text-align: left; padding-left: %1px;").arg(leftInset);
    button->setStyleSheet(style + QStringLiteral(" }"));
    return button;
}

QPushButton *back(QWidget *parent)
{
    QPushButton *button = image(QStringLiteral("back"), QSize(30, 44), parent);
    // The picture sits left of centre, as against the screen's edge.
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; padding-right: 15px; }"));
    return button;
}

QPushButton *title(const QString &text, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setFlat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setFont(Palette::systemFont(16));
    // As wide as its words (a plain text item), never narrower than a finger's 44.
    const int textWidth = button->fontMetrics().horizontalAdvance(text) + 2 * textInset;
    button->setFixedSize(qMax(44, textWidth), 44);
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; color: white; }"));
    return button;
}

} // namespace BarButtonItem
