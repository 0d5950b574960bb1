#pragma once

#include "platform/ui/ViewController.h"

#include <QPointer>
#include <QWidget>

// The application's only window: phone-sized, white, showing its root screen over its whole area.
class Window : public QWidget
{
    Q_OBJECT
public:
    explicit Window(QWidget *parent = nullptr);
    ~Window() override;

    ViewController *rootViewController() const { return m_root; }
    // Takes ownership of the screen.
    void setRootViewController(ViewController *vc);
    void makeKeyAndVisible();

    // The window made key last, or null.
    static Window *keyWindow();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QPointer<ViewController> m_root;
};
