#pragma once

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QTimer>
#include <QWidget>

class QPropertyAnimation;

// An overlay that covers a view (its parent) and shows, in a box centred on it, either a custom
// view (an animated picture) or a text message. It follows the parent's size, can hide itself
// after a delay and can take itself out of the parent and go away once hidden. While shown it
// takes the taps on the covered area, as a loading indicator should (a toast, made transparent for
// the mouse, takes none). A window shows one toast at a time: a newer one takes the older's place.
class ProgressHUD : public QWidget
{
    Q_OBJECT
public:
    enum class Mode { CustomView, Text };
    Q_ENUM(Mode)

    // A hidden HUD covering `view`, as its top child.
    explicit ProgressHUD(QWidget *view);
    ~ProgressHUD() override;

    // A new HUD added on top of `view` and shown.
    static ProgressHUD *showHUDAddedTo(QWidget *view, bool animated);
    // A toast over `view`: the message in `font`, in a box 50 points above the centre, hidden
    // (fading) after durationMs and then removed. A message, not a lock: it takes no tap. It takes
    // the place of every other toast of the window, over whichever screen it was, so that two are
    // never drawn over one another; loading HUDs are no toasts and stay.
    static ProgressHUD *showToast(QWidget *view, const QString &message, const QFont &font, int durationMs);
    bool isToast() const { return m_toast; }

    Mode mode() const { return m_mode; }
    void setMode(Mode mode);

    // The HUD owns the custom view; setting another deletes the previous one.
    QWidget *customView() const { return m_customView; }
    void setCustomView(QWidget *view);

    // The message of text mode: plain text, broken into lines that fit the box, between words where
    // it can and inside a word too long for a line; a message too long for the view ends in "…"
    // where it is cut. The label shows the lines; detailsLabelText() is the message as given.
    QLabel *detailsLabel() const { return m_detailsLabel; }
    QString detailsLabelText() const { return m_detailsText; }
    void setDetailsLabelText(const QString &text);
    QFont detailsLabelFont() const { return m_detailsLabel->font(); }
    void setDetailsLabelFont(const QFont &font);

    // Space between the box's edge and its content.
    qreal margin() const { return m_margin; }
    void setMargin(qreal margin);
    // Moves the box down (positive) or up (negative) from the centre of the covered view.
    qreal yOffset() const { return m_yOffset; }
    void setYOffset(qreal offset);
    // The box's colour; a transparent colour shows the content alone.
    QColor color() const { return m_color; }
    void setColor(const QColor &color);

    bool removeFromSuperViewOnHide() const { return m_removeOnHide; }
    void setRemoveFromSuperViewOnHide(bool remove) { m_removeOnHide = remove; }

    // While shown, stays above the children the covered view gets later, like a layer drawn
    // above its siblings whatever their order.
    void setStaysOnTop(bool onTop);

    // Shows the HUD (fading in when animated and animations are on) and cancels a pending hide.
    void show(bool animated);
    // Hides it now (fading out when animated); a HUD set to remove itself then leaves its parent
    // and is deleted.
    void hide(bool animated);
    // Hides it after the delay; a later show or hide replaces the pending one.
    void hide(bool animated, int afterDelayMs);
    using QWidget::hide;
    using QWidget::show;

    // Whether it is shown or fading in (not hidden, not fading out).
    bool isShowing() const { return !isHidden() && !m_hiding; }
    // The delay of the pending hide in milliseconds, or -1 when none is pending.
    int pendingHideDelay() const { return m_hideTimer.isActive() ? m_hideTimer.interval() : m_heldHideDelay; }

    // Tests: while held, a timed hide is recorded (pendingHideDelay) but never runs out, so a check
    // that a busy machine makes later than a one-second toast stays up still finds the toast. A
    // show or a hide still ends it. Applies to timed hides asked for while held.
    static void setTimedHidesHeld(bool held);

    // Where the box is drawn, in the HUD's coordinates.
    QRect boxRect() const { return m_box; }

signals:
    // Emitted once the HUD is hidden (after the fade, before a self-removal).
    void wasHidden();

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void watchParent(QWidget *parent);
    void layoutBox();
    void fade(qreal to, bool thenFinishHiding);
    void stopFade();
    void finishHiding();
    void takeOtherToastsAway();

    Mode m_mode = Mode::CustomView;
    QPointer<QWidget> m_customView;
    QLabel *m_detailsLabel;
    QString m_detailsText;
    qreal m_margin = 20;
    qreal m_yOffset = 0;
    QColor m_color = QColor(0, 0, 0, 204);
    bool m_removeOnHide = false;
    bool m_staysOnTop = false;
    bool m_toast = false;
    bool m_hiding = false;
    QRect m_box;
    QTimer m_hideTimer;
    bool m_hideAnimated = false;
    int m_heldHideDelay = -1;
    QPointer<QPropertyAnimation> m_fade;
    QPointer<QWidget> m_watched;
};
