#pragma once

#include "platform/ui/OverlayFocus.h"

#include <QColor>
#include <QWidget>

#include <functional>

// A flat shade over part of the screen behind a panel (the sheet's mask, the number wheel's
// dimmed area): one colour at a settable opacity; a tap on it runs its action. Its showing and going
// reveal a screen (the panel over it, the screen under it) to the tap guard. Its going gives the
// keyboard focus back to where its showing found it: a shade hides before its panel.
class ShadeView : public QWidget
{
    Q_OBJECT
public:
    explicit ShadeView(const QColor &colour, qreal alpha, QWidget *parent = nullptr);
    ~ShadeView() override;

    qreal alpha() const { return m_alpha; }
    void setAlpha(qreal alpha);
    QColor colour() const { return m_colour; }
    void setTapAction(std::function<void()> action) { m_tapAction = std::move(action); }
    void setVisible(bool visible) override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QColor m_colour;
    qreal m_alpha;
    bool m_pressed = false;
    std::function<void()> m_tapAction;
    OverlayFocus m_focus;
};
