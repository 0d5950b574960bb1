#pragma once

// The keyboard focus in a test: put on a text field as a click puts it (the cursor in the text,
// nothing selected) or taken from everything, and watched for the widgets that take it meanwhile.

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

} // namespace TestSupport
