#pragma once

// The keyboard focus in a test: put on a text field as a click puts it (the cursor in the text,
// nothing selected) or taken from everything, and watched for the widgets that take it meanwhile.

#include "platform/ui/Screen.h"

#include <QApplication>
#include <QLineEdit>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

namespace TestSupport {

// Gives `field` the focus, its cursor after the first character; with no field, no widget has it.
inline void focusOn(QLineEdit *field)
{
    if (field) {
        field->setFocus(Qt::MouseFocusReason);
        field->setCursorPosition(1);
    } else if (QWidget *focused = QApplication::focusWidget()) {
        focused->clearFocus();
    }
}

// Every widget that takes the focus while the watch lives.
class FocusWatch : public QObject
{
public:
    FocusWatch()
    {
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
            if (now)
                m_gained << now;
        });
    }

    // Empty when each widget that took the focus (and is still there) is one `allowed` names;
    // else the first other one, for a failure message.
    QString stranger(const std::function<bool(const QWidget *)> &allowed) const
    {
        for (const QPointer<QWidget> &widget : m_gained)
            if (widget && !allowed(widget))
                return QStringLiteral("%1 \"%2\" took the focus")
                    .arg(QString::fromLatin1(widget->metaObject()->className()), widget->objectName());
        return {};
    }

private:
    QList<QPointer<QWidget>> m_gained;
};

// A screen's two text fields, one under the other: the member's, with text typed, and the one
// after it in the focus chain, which a Tab-like hand-on would reach with its text selected.
struct TwoFields
{
    explicit TwoFields(QWidget *screen, int top = 80)
    {
        field = new QLineEdit(typed(), screen);
        field->setGeometry(10, top, 200, 30);
        nextField = new QLineEdit(QStringLiteral("下一个"), screen);
        nextField->setGeometry(10, top + 40, 200, 30);
        field->show();
        nextField->show();
    }
    static QString typed() { return QStringLiteral("已输入"); }

    // Empty when an overlay has closed as it should: the focus is on `before` again (nothing when
    // it was nothing), no text is selected, the typed text is whole, and no widget but `before` and
    // the ones `ofOverlay` names took the focus while `watch` looked; else what went wrong.
    QString faultAfterClosing(const QWidget *before, const FocusWatch &watch,
                              const std::function<bool(const QWidget *)> &ofOverlay) const
    {
        const QWidget *now = QApplication::focusWidget();
        if (now != before)
            return QStringLiteral("the focus is on %1")
                .arg(now ? QString::fromLatin1(now->metaObject()->className()) : QStringLiteral("nothing"));
        if (field->hasSelectedText() || nextField->hasSelectedText())
            return QStringLiteral("a field's text is selected");
        if (field->text() != typed())
            return QStringLiteral("the typed text became \"%1\"").arg(field->text());
        return watch.stranger([before, &ofOverlay](const QWidget *w) { return w == before || ofOverlay(w); });
    }

    QLineEdit *field = nullptr;
    QLineEdit *nextField = nullptr;
};

// A window of the phone's size, shown and asked to be the active one, that is a screen with the
// two fields.
struct WindowWithFields
{
    WindowWithFields()
    {
        window.resize(Screen::width(), Screen::height());
        window.show();
        window.activateWindow();
    }
    QWidget window;
    TwoFields fields{&window};
};

} // namespace TestSupport
