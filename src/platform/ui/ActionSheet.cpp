/*
 * Implements a bottom action sheet that covers its host's window with a dim layer and stacks one
 * flat button per title above a separate cancel button. showIn reparents the sheet into the
 * window, lays it out, remembers focus and shows it. A choice, the cancel button, Escape or a tap
 * wholly outside the panel all go through finish, which acts once: it restores focus, hides the
 * sheet, schedules its deletion and emits clicked(index) or cancelled(). A process-wide list of
 * guarded pointers lets visibleSheets report the sheets not yet finished.
 */
#include "platform/ui/ActionSheet.h"

#include "platform/ui/Background.h"
#include "platform/ui/TapGuard.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {
constexpr int kButtonHeight = 50;
constexpr int kCancelGap = 6;
const QColor kDim(0, 0, 0, 100);
const QColor kLine(220, 220, 220);

QList<QPointer<ActionSheet>> &openSheets()
{
    static QList<QPointer<ActionSheet>> sheets;
    return sheets;
}

QPushButton *sheetButton(const QString &title, QWidget *parent)
{
    // Doubling each '&' keeps a title literal instead of turning the next letter into a keyboard
    // shortcut.
    auto *button = new QPushButton(QString(title).replace(QLatin1Char('&'), QStringLiteral("&&")), parent);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: white; color: black; font-size: 17px; }"
                                         "QPushButton:pressed { background: rgb(235, 235, 235); }"));
    return button;
}
} // namespace

ActionSheet::ActionSheet(const QStringList &buttonTitles, const QString &cancelButtonTitle, QWidget *parent)
    : QWidget(parent), m_panel(new QWidget(this))
{
    setFocusPolicy(Qt::StrongFocus);
    Background::fill(m_panel, kLine);
    for (int i = 0; i < buttonTitles.size(); ++i) {
        QPushButton *button = sheetButton(buttonTitles.at(i), m_panel);
        connect(button, &QPushButton::clicked, this, [this, i] { finish(i); });
        m_buttons.append(button);
    }
    m_cancel = sheetButton(cancelButtonTitle, m_panel);
    connect(m_cancel, &QPushButton::clicked, this, [this] { finish(-1); });
    QWidget::hide();
}

void ActionSheet::showIn(QWidget *host)
{
    // A null host is ignored, and a sheet that has finished is never shown again.
    if (!host || m_closed)
        return;
    QWidget *window = host->window();
    m_host = window;
    // Parented to the top-level window so the dim layer covers the whole window, not just the host
    // widget.
    setParent(window);
    window->installEventFilter(this);
    openSheets().append(this);
    layoutPanel();
    m_focus.remember();
    QWidget::show();
    raise();
    setFocus();
    TapGuard::screenRevealed(window);
}

QPushButton *ActionSheet::buttonAtIndex(int index) const
{
    // The index counts only the action buttons; an index out of range, and the cancel button, give
    // null.
    return index >= 0 && index < m_buttons.size() ? m_buttons.at(index) : nullptr;
}

QList<ActionSheet *> ActionSheet::visibleSheets()
{
    QList<ActionSheet *> sheets;
    for (const QPointer<ActionSheet> &sheet : openSheets())
        if (sheet && !sheet->m_closed)
            sheets.append(sheet);
    return sheets;
}

void ActionSheet::layoutPanel()
{
    if (!m_host)
        return;
    const int w = m_host->width();
    const int h = m_host->height();
    setGeometry(0, 0, w, h);
    const int count = int(m_buttons.size());
    // Three actions give 3 * 50 + 6 + 50 = 206 pixels, with the panel placed flush with the
    // window's bottom.
    const int panelHeight = count * kButtonHeight + kCancelGap + kButtonHeight;
    m_panel->setGeometry(0, h - panelHeight, w, panelHeight);
    // Half-point lines between the actions: the panel's grey shows through one-pixel gaps.
    for (int i = 0; i < count; ++i)
        m_buttons.at(i)->setGeometry(0, i * kButtonHeight, w, kButtonHeight - (i + 1 < count ? 1 : 0));
    // The cancel button sits below the 6-pixel gap, through which the panel's grey shows.
    m_cancel->setGeometry(0, count * kButtonHeight + kCancelGap, w, kButtonHeight);
}

bool ActionSheet::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_host && event->type() == QEvent::Resize)
        layoutPanel();
    return QWidget::eventFilter(watched, event);
}

void ActionSheet::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), kDim);
}

void ActionSheet::mousePressEvent(QMouseEvent *event)
{
    // Remembers whether the press began outside the panel; accepting it keeps the press from
    // reaching the window beneath.
    m_pressedOutside = !m_panel->geometry().contains(event->position().toPoint());
    event->accept();
}

void ActionSheet::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    // Cancels only when both press and release fall outside the panel, so a drag from a button
    // onto the dim area, or the reverse, does nothing.
    if (m_pressedOutside && !m_panel->geometry().contains(event->position().toPoint()))
        finish(-1);
    m_pressedOutside = false;
}

void ActionSheet::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        finish(-1);
        return;
    }
    QWidget::keyPressEvent(event);
}

void ActionSheet::finish(int index)
{
    // A second finish, such as Escape after a click, returns here, so at most one signal is ever
    // emitted.
    if (m_closed)
        return;
    m_closed = true;
    if (m_host)
        m_host->removeEventFilter(this);
    m_focus.giveBack(this);
    QWidget::hide();
    // The screen under the sheet is revealed: the tail of a double click on an action stays with it.
    if (m_host)
        TapGuard::screenRevealed(m_host);
    // Deletion is deferred, so the signal below is still emitted from a live object and its
    // receivers can use the sheet.
    deleteLater();
    // The sheet is already hidden when the signal goes out; index -1 stands for every way of
    // cancelling.
    if (index < 0)
        emit cancelled();
    else
        emit clicked(index);
}
