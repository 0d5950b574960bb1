/*
 * Builds and fills a row of the left list: a centred, single-line category name in a label the
 * size of the row, edged by two separator hairlines. The text follows the row's model, and the
 * colour follows whether the row is chosen. The name is shrunk to fit after each model change, and
 * the chosen colour lives in the label's palette.
 */
#include "catalogue/ClassCell.h"

#include "core/FittedText.h"
#include "core/MyControl.h"
#include "core/Palette.h"
#include "platform/ui/Background.h"

#include <QLabel>

ClassCell::ClassCell(QWidget *parent) : TableViewCell(Style::Default, identifier(), parent)
{
    setSelectionStyle(SelectionStyle::None);
    resize(rowWidth, rowHeight);
    m_className = MyControl::createLabelWithFrame(QRect(0, 0, rowWidth, rowHeight), Palette::bodyFontSize, QString(),
                                                  Qt::black, contentView());
    m_className->setAlignment(Qt::AlignCenter);
    m_className->setWordWrap(false);
    // Hairlines along the label's bottom and right edges part the rows from each other and the grid.
    auto *bottom = new QWidget(m_className);
    Background::fill(bottom, Palette::separator);
    bottom->setGeometry(0, rowHeight - 1, rowWidth, 1);
    auto *right = new QWidget(m_className);
    Background::fill(right, Palette::separator);
    right->setGeometry(rowWidth - 1, 0, 1, rowHeight);
}

void ClassCell::setModel(ClassModelPtr model)
{
    // The same pointer again leaves the label alone, so a reused row whose model has not changed
    // skips the text fit.
    if (model == m_model)
        return;
    m_model = std::move(model);
    m_className->setText(m_model ? m_model->name() : QString());
    FittedText::shrink(m_className, Palette::bodyFontSize);
}

void ClassCell::setChosen(bool chosen)
{
    m_chosen = chosen;
    QPalette palette = m_className->palette();
    palette.setColor(QPalette::WindowText, chosen ? Palette::accent : QColor(Qt::black));
    m_className->setPalette(palette);
}
