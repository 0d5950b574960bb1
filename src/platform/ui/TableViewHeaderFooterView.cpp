/*
 * Gives a section header or footer a content view that fills it and a text label made on first
 * use, inset 15 pixels on each side. resizeEvent keeps both in step with the view's size.
 */
#include "platform/ui/TableViewHeaderFooterView.h"

#include <QResizeEvent>

TableViewHeaderFooterView::TableViewHeaderFooterView(const QString &reuseIdentifier, QWidget *parent)
    : QWidget(parent), m_reuseIdentifier(reuseIdentifier), m_contentView(new QWidget(this))
{
}

QLabel *TableViewHeaderFooterView::textLabel()
{
    if (!m_textLabel) {
        m_textLabel = new QLabel(m_contentView);
        m_textLabel->setGeometry(15, 0, qMax(0, width() - 30), height());
        m_textLabel->show();
    }
    return m_textLabel;
}

void TableViewHeaderFooterView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_contentView->setGeometry(rect());
    if (m_textLabel)
        m_textLabel->setGeometry(15, 0, qMax(0, width() - 30), height());
}
