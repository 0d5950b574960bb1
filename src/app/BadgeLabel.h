#pragma once

#include <QLabel>

// The round count on the cart button: white text on the accent colour, corners rounded to half
// the width. Painted by hand: a style sheet would cost more at start-up than the whole bar.
class BadgeLabel : public QLabel
{
    Q_OBJECT
public:
    explicit BadgeLabel(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
