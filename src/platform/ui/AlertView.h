#pragma once

#include "platform/foundation/DelegateRef.h"
#include "platform/ui/OverlayFocus.h"

#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QWidget>

class AlertView;
class QLabel;
class QScrollArea;

// Learns which button of an alert was pressed.
class AlertViewDelegate
{
public:
    virtual ~AlertViewDelegate() = default;
    // A button was pressed; the alert has already closed and is deleted once control returns to
    // the event loop, so it can still be read here (tag, titles).
    virtual void alertViewClickedButtonAtIndex(AlertView *alertView, int buttonIndex) = 0;
    // The alert has closed, by a press (after the call above) or by dismissWithClickedButtonIndex.
    virtual void alertViewDidDismissWithButtonIndex(AlertView *alertView, int buttonIndex)
    {
        Q_UNUSED(alertView) Q_UNUSED(buttonIndex)
    }
};

// A modal box over the window: a dimming mask over the whole window, the box centred in it with
// a title, an optional message and its buttons (side by side for two, stacked for more).
//
// Buttons are indexed as on the phone: the cancel button is index 0 when there is one, then the
// other buttons in order. The buttons are QPushButton children whose text is their title (with
// "&" doubled so it is not read as a shortcut mark) and whose property "alertButtonIndex" is
// their index.
//
// Ownership: until show() the creator owns the alert. Once shown it is a child of the window it
// covers and deletes itself (deleteLater) when it closes; it goes with the window too.
// An alert is shown once; show() after it has closed does nothing.
class AlertView : public QWidget
{
    Q_OBJECT
public:
    AlertView(const QString &title, const QString &message, AlertViewDelegate *delegate,
              const QString &cancelButtonTitle, const QStringList &otherButtonTitles = {});
    ~AlertView() override;

    QString title() const { return m_title; }
    QString message() const { return m_message; }

    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

    // Held without owning; a QObject delegate that is destroyed reads as null.
    AlertViewDelegate *delegate() const;
    void setDelegate(AlertViewDelegate *delegate);

    int numberOfButtons() const { return int(m_buttonTitles.size()); }
    // Empty for an index out of range.
    QString buttonTitleAtIndex(int buttonIndex) const;
    // -1 when the alert has no cancel button.
    int cancelButtonIndex() const { return m_hasCancel ? 0 : -1; }
    // Null for an index out of range.
    QPushButton *buttonAtIndex(int buttonIndex) const;

    // show() (QWidget's) opens the alert over the key window, else over the active window;
    // with neither, as a window of its own of the screen's size. isVisible() (QWidget's) is true
    // while the alert is open on a visible window.
    void setVisible(bool visible) override;

    // Closes the alert as if the button had been pressed, without telling the delegate of a
    // press (only alertViewDidDismissWithButtonIndex). Closing is immediate: a box this small
    // needs no fade on a desktop, and nothing waits for one. Does nothing unless open.
    void dismissWithClickedButtonIndex(int buttonIndex, bool animated);

    // The alerts that are open, oldest first.
    static QList<AlertView *> visibleAlerts();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    class Box;
    class Content;
    enum class State { New, Open, Closed };

    void open();
    void finish(int buttonIndex);
    void buttonPressed(int buttonIndex);
    void layoutBox();
    QList<QPushButton *> buttonsInFocusOrder() const;

    QString m_title;
    QString m_message;
    QStringList m_buttonTitles;
    bool m_hasCancel = false;
    int m_tag = 0;
    State m_state = State::New;

    DelegateRef<AlertViewDelegate> m_delegate;

    QPointer<QWidget> m_host;
    OverlayFocus m_focus;
    Box *m_box = nullptr;
    QScrollArea *m_scroll = nullptr;
    Content *m_content = nullptr;
    QLabel *m_titleLabel = nullptr;
    QLabel *m_messageLabel = nullptr;
    QList<QPushButton *> m_buttons; // by index
};
