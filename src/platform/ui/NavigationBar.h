#pragma once

#include "platform/ui/ViewController.h"
#include "platform/ui/SystemColors.h"

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QPointer>
#include <QToolButton>
#include <QWidget>

// The 64-point bar: a 20-point status area and a 44-point title bar with the top screen's
// title (or title view) and its left and right items; a back button when nothing else is on the left.
class NavigationBar : public QWidget
{
    Q_OBJECT
public:
    // The look shared by every bar of the application.
    struct Appearance {
        QColor titleColor = Qt::black;
        QFont titleFont;
        QColor tintColor = SystemColors::tint;
    };
    static Appearance &appearance();

    explicit NavigationBar(QWidget *parent = nullptr);

    QColor barTintColor() const { return m_barTint; }
    void setBarTintColor(const QColor &color);
    bool isTranslucent() const { return m_translucent; }
    void setTranslucent(bool translucent) { m_translucent = translucent; }

    QLabel *titleLabel() const { return m_titleLabel; }
    QToolButton *backButton() const { return m_backButton; }

    void showItemsOf(ViewController *vc, bool canGoBack);

signals:
    void backRequested();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutItems();

    QColor m_barTint = SystemColors::barBackground;
    bool m_translucent = false;
    QLabel *m_titleLabel;
    QToolButton *m_backButton;
    QPointer<ViewController> m_shown;
};
