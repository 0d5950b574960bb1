#include "app/TabBarButton.h"

#include "platform/ui/ImageView.h"

#include <QPainter>

TabBarButton::TabBarButton(const QString &normalImage, const QString &selectedImage, int tag, QWidget *parent)
    : QAbstractButton(parent),
      // Icons over the files draw at the size asked when first painted, not all eight up front.
      m_normal(ImageView::pathForImageNamed(normalImage)),
      m_selectedIcon(ImageView::pathForImageNamed(selectedImage)),
      m_tag(tag)
{
    setCursor(Qt::PointingHandCursor);
}

void TabBarButton::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    update();
}

void TabBarButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QIcon &icon = m_selected ? m_selectedIcon : m_normal;
    const int side = qMin(width(), height());
    icon.paint(&p, QRect((width() - side) / 2, (height() - side) / 2, side, side));
}
