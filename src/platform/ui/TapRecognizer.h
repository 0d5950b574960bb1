#pragma once

#include <QObject>

#include <functional>

class QWidget;

// Makes a plain widget (a label) tappable: a left press and release inside it runs the action.
// It belongs to the widget and goes with it.
class TapRecognizer : public QObject
{
    Q_OBJECT
public:
    TapRecognizer(QWidget *widget, std::function<void()> action);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::function<void()> m_action;
    bool m_pressed = false;
};
