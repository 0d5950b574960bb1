/*
 * Draws one filter tile: a styled box and a centred one-line label share the same frame, and
 * setOption restyles both each time the tile is shown or its choice changes.
 */
#include "catalogue/FilterCell.h"

#include "core/FittedText.h"
#include "core/MyControl.h"
#include "core/Palette.h"

#include <QLabel>

namespace {
// Inset 5 on each side of the 100 by 33 tile the filter grid lays out, so neighbouring boxes keep
// a gap.
const QRect kBoxFrame(5, 5, 90, 23);
}

FilterCell::FilterCell(QWidget *parent) : CollectionViewCell(parent)
{
    m_box = new QWidget(contentView());
    m_box->setObjectName(QStringLiteral("filterBox"));
    m_box->setAttribute(Qt::WA_StyledBackground, true);
    m_box->setGeometry(kBoxFrame);
    m_label = MyControl::createLabelWithFrame(kBoxFrame, Palette::bodyFontSize, QString(), Palette::secondaryText,
                                              contentView());
    m_label->setWordWrap(false);
    m_label->setAlignment(Qt::AlignCenter);
    // A new tile starts in the unchosen style with no text, before any option is given.
    setOption({}, false);
}

void FilterCell::setOption(const CategoryModel &option, bool chosen)
{
    m_option = option;
    m_chosen = chosen;
    const QColor fill = chosen ? Palette::accent : QColor(Qt::white);
    // The chosen box has no border; an unchosen one has a thin hint-coloured line around its white
    // fill.
    m_box->setStyleSheet(QStringLiteral("#filterBox { background: %1; border: %2 solid %3; border-radius: 5px; }")
                             .arg(Palette::styleSheetColor(fill), chosen ? QStringLiteral("0px") : QStringLiteral("0.5px"),
                                  Palette::styleSheetColor(Palette::hintText)));
    QPalette palette = m_label->palette();
    palette.setColor(QPalette::WindowText, chosen ? QColor(Qt::white) : Palette::secondaryText);
    m_label->setPalette(palette);
    // One line: a long name takes a smaller font, and one too long even then ends in "…", whole
    // in the tool tip.
    const QString name = option.name.simplified();
    m_label->setText(name);
    FittedText::shrink(m_label, Palette::bodyFontSize);
    FittedText::elide(m_label, name);
}
