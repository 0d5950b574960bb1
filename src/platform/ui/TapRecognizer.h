#pragma once

#include <QObject>

#include <functional>

class QWidget;

// Makes a plain widget (a label, a picture) tappable: a left press and release inside it runs the
// action. A label or picture takes no press until it is given one (see TapGuard): the widget takes
// presses from now on. It belongs to the widget and goes with it.
class TapRecognizer : public QObject
{
    Q_OBJECT
public:
    TapRecognizer(QWidget *widget, std::function<void()> action);

    // Whether a tap has been given to widget.
    static bool isGivenTo(const QWidget *widget);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::function<void()> m_action;
    bool m_pressed = false;
};
