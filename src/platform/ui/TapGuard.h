#pragma once

#include <QList>
#include <QObject>
#include <QPointF>
#include <QPointer>

#include <optional>

class QAbstractAnimation;
class QMouseEvent;
class QWidget;

// Keeps a tap with the screen it was aimed at. A screen revealed in a window (by a push, a pop, a
// tab switch, an overlay that opens or closes) takes no press while its slide runs, nor a press
// that could be the second of a double click whose first press came before the reveal: one within
// the desktop's double-click interval of it and near it (within the double-click distance, on
// each axis, as Qt itself tells a double click). That is the tail of a double click meant for the
// screen that went. A press after the interval, or one elsewhere (another tab tapped quickly after
// the first), works at once, whatever the reveal.
//
// Time is the events' own timestamps, the clock by which Qt itself tells a double click from two
// clicks (a test's QTest clicks are spaced beyond the interval by QTest). Only mouse events from the
// window system, or a test standing in for it, are judged: a click made by code and every key pass.
// A press that is held back takes its double-click event, moves and release with it.
//
// As on the phone, a label takes no press unless a tap is given to it (TapRecognizer): a press on
// it goes to the view beneath, not only to the label's parent. Pictures (ImageView) keep the same
// rule themselves.
class TapGuard : public QObject
{
    Q_OBJECT
public:
    // Watches the application's mouse events and labels from now on (once; screens call it when
    // made, so the press before the first reveal is known and every label they make is seen).
    static void install();
    // A screen was revealed in widget's window; slide, when given, is the animation during which
    // the window takes no press at all.
    static void screenRevealed(QWidget *widget, QAbstractAnimation *slide = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit TapGuard(QObject *parent);
    static TapGuard *shared();

    bool holdsPress(const QWidget *window, const QMouseEvent *event) const;
    bool sliding(const QWidget *window) const;
    void reveal(QWidget *window, QAbstractAnimation *slide);

    struct Slide {
        QPointer<QAbstractAnimation> animation;
        QPointer<QWidget> window;
    };

    struct Press {
        quint64 at;       // the event's timestamp
        QPointF position; // on the screen
    };

    std::optional<Press> m_lastPress;    // the last judged press
    QPointer<QWidget> m_revealedWindow;  // where the last reveal happened, until a press there passes
    std::optional<Press> m_pressBefore;  // the press before that reveal
    QList<Slide> m_slides;
    int m_heldButtons = 0; // Qt::MouseButtons whose press was held back
};
