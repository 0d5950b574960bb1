/*
 * Builds a group header: a white card inset 6 points on a background strip, with a select box on
 * its left and the group title beside it. setHeadViewTitle sets both from the screen's state. A
 * click on the box runs selectListGoods, which flips the mark and reports the new state through
 * the BoxSelected callback.
 */
#include "cart/CartTableHeadView.h"

#include "core/MyControl.h"
#include "core/Palette.h"
#include "goods/ImageButton.h"
#include "platform/ui/Background.h"
#include "platform/ui/SaneGeometry.h"
#include "platform/ui/Screen.h"

CartTableHeadView::CartTableHeadView(QWidget *parent) : QWidget(parent)
{
    const qreal W = Screen::mainBounds().width();
    resize(qRound(W), qRound(height));
    Background::fill(this, Palette::background);
    auto *card = new QWidget(this);
    card->setGeometry(pixelRect({6, 6, W - 12, 30}));
    Background::fill(card, Qt::white);

    m_selectBoxBtn = new ImageButton(QStringLiteral("selectbox_no"), QStringLiteral("selectbox_yes"), this);
    m_selectBoxBtn->setGeometry(pixelRect({0, 6, 44, 30}));
    m_selectBoxBtn->setImageRect(QRectF(12, 5, 20, 20));
    // The box starts checked until setHeadViewTitle gives the group's real state.
    m_selectBoxBtn->setChecked(true);
    connect(m_selectBoxBtn, &QAbstractButton::clicked, this, &CartTableHeadView::selectListGoods);

    m_titleLabel = MyControl::createLabelWithFrame(pixelRect({44, 6, W - 12 - 44, 30}), Palette::bodyFontSize, QString(),
                                                   Qt::black, this);
    m_titleLabel->setWordWrap(false);
}

void CartTableHeadView::setHeadViewTitle(const QString &title, bool isSelected)
{
    m_titleLabel->setText(title);
    m_selectBoxBtn->setChecked(isSelected);
}

void CartTableHeadView::selectListGoods()
{
    // The new state is the opposite of the box's state at the time of the call; it is set here and
    // then reported.
    const bool selected = !m_selectBoxBtn->isChecked();
    m_selectBoxBtn->setChecked(selected);
    if (m_boxSelected) {
        // The callback is copied before it runs, so a callback that replaces m_boxSelected does
        // not destroy the function being called.
        const auto report = m_boxSelected;
        report(selected);
    }
}
