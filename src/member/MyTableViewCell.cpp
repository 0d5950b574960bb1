/*
 * Builds one menu row of the member centre: a small icon at the left, a single-line title beside
 * it, and a right-aligned message label that ends at the content view's right edge. setDic fills
 * the icon and the title from a Row. The screen that dequeues the row writes the message, and
 * prepareForReuse clears it.
 */
#include "member/MyTableViewCell.h"

#include "core/MyControl.h"
#include "core/Palette.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/SaneGeometry.h"
#include "platform/ui/Screen.h"

MyTableViewCell::MyTableViewCell(QWidget *parent)
    : TableViewCell(Style::Default, QString::fromLatin1(reuseIdentifier), parent)
{
    setAccessoryType(AccessoryType::DisclosureIndicator);
    QWidget *content = contentView();
    m_icon = new ImageView(content);
    m_icon->setGeometry(pixelRect({17.5, 15, 20, 20}));
    m_title = MyControl::createLabelWithFrame(pixelRect({17.5 + 20 + 5, 0, 200, 50}), 15, QString(), Qt::black, content);
    m_title->setWordWrap(false);
    // Ends where the content view ends (left of the arrow), so the last digit of the hotline is not
    // cut by the content view's edge.
    const qreal right = qMin<qreal>(Screen::width() - 30.0, Screen::width() - accessoryWidth());
    m_messageLabel = MyControl::createLabelWithFrame(pixelRect({right - 120, 0, 120, 50}), 15, QString(), Qt::black,
                                                     content);
    m_messageLabel->setWordWrap(false);
    m_messageLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void MyTableViewCell::setDic(const Row &row)
{
    // An equal Row leaves the icon and the title untouched, so a reload that hands back the same
    // row does not set the picture again.
    if (row == m_dic)
        return;
    m_dic = row;
    m_icon->setImageNamed(row.image);
    m_title->setText(row.name);
}

void MyTableViewCell::prepareForReuse()
{
    TableViewCell::prepareForReuse();
    // Only the message is cleared here, because the next setDic rewrites the icon and the title,
    // or leaves them as they already are.
    m_messageLabel->clear();
}
