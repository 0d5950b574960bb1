#include "platform/ui/AlertView.h"

#include "platform/ui/Screen.h"
#include "platform/ui/SystemColors.h"
#include "platform/ui/TapGuard.h"
#include "platform/ui/Window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>

namespace {
// Measures of the box, in points.
constexpr int kBoxWidth = 270;
constexpr int kScreenMargin = 20; // kept free around the box
constexpr int kPadding = 16;
constexpr int kTextGap = 4;
constexpr int kButtonHeight = 44;
constexpr qreal kCornerRadius = 12;

const QColor kDimming(0, 0, 0, 102);
const QColor kSeparator(0, 0, 0, 40);

const char *const kIndexProperty = "alertButtonIndex";

QList<QPointer<AlertView>> &openAlerts()
{
    static QList<QPointer<AlertView>> alerts;
    return alerts;
}

QLabel *makeTextLabel(const QString &text, int pixelSize, bool bold, QWidget *parent)
{
    auto *label = new QLabel(parent);
    // Messages are often the server's text: never read them as markup.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    label->setFont(font);
    label->setText(text);
    label->setVisible(!text.isEmpty());
    return label;
}

bool isUsableHost(QWidget *w)
{
    return w && !qobject_cast<AlertView *>(w);
}

QWidget *findHost()
{
    if (Window *key = Window::keyWindow())
        return key;
    if (QWidget *active = QApplication::activeWindow(); isUsableHost(active))
        return active;
    const auto tops = QApplication::topLevelWidgets();
    for (QWidget *w : tops) {
        if (w->isVisible() && isUsableHost(w))
            return w;
    }
    return nullptr;
}
} // namespace

// The white rounded box.
class AlertView::Box : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), kCornerRadius, kCornerRadius);
        p.fillPath(path, QColor(255, 255, 255, 245));
    }
};

// The texts and buttons inside the box, with the hairlines between the buttons.
class AlertView::Content : public QWidget
{
public:
    using QWidget::QWidget;
    QList<QLine> separators;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setPen(kSeparator);
        for (const QLine &line : separators)
            p.drawLine(line);
    }
};

AlertView::AlertView(const QString &title, const QString &message, AlertViewDelegate *delegate,
                     const QString &cancelButtonTitle, const QStringList &otherButtonTitles)
    : m_title(title), m_message(message)
{
    setDelegate(delegate);
    m_hasCancel = !cancelButtonTitle.isEmpty();
    if (m_hasCancel)
        m_buttonTitles << cancelButtonTitle;
    m_buttonTitles << otherButtonTitles;

    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::StrongFocus);

    m_box = new Box(this);
    m_scroll = new QScrollArea(m_box);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Scrolls by wheel or drag only when the texts are taller than the window, as on the phone.
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_content = new Content;
    m_scroll->setWidget(m_content);
    // The box paints the white; setWidget turned the content's own background on.
    m_scroll->viewport()->setAutoFillBackground(false);
    m_content->setAutoFillBackground(false);

    m_titleLabel = makeTextLabel(title, 17, true, m_content);
    m_messageLabel = makeTextLabel(message, 13, false, m_content);

    for (int i = 0; i < m_buttonTitles.size(); ++i) {
        QString text = m_buttonTitles.at(i);
        auto *button = new QPushButton(text.replace(QLatin1Char('&'), QLatin1String("&&")), m_content);
        button->setProperty(kIndexProperty, i);
        button->setFlat(true);
        button->setAutoDefault(false);
        QFont font = button->font();
        font.setPixelSize(17);
        font.setBold(i == cancelButtonIndex());
        button->setFont(font);
        button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; color: %1; }"
                                             "QPushButton:pressed { background: rgba(0, 0, 0, 20); }")
                                  .arg(SystemColors::tint.name()));
        connect(button, &QPushButton::clicked, this, [this, i] { buttonPressed(i); });
        m_buttons << button;
    }
}

AlertView::~AlertView()
{
    openAlerts().removeAll(this);
    if (m_host)
        m_host->removeEventFilter(this);
}

AlertViewDelegate *AlertView::delegate() const
{
    return m_delegate.get();
}

void AlertView::setDelegate(AlertViewDelegate *delegate)
{
    m_delegate = DelegateRef<AlertViewDelegate>(delegate);
}

QString AlertView::buttonTitleAtIndex(int buttonIndex) const
{
    return m_buttonTitles.value(buttonIndex);
}

QPushButton *AlertView::buttonAtIndex(int buttonIndex) const
{
    return m_buttons.value(buttonIndex, nullptr);
}

void AlertView::setVisible(bool visible)
{
    if (visible && m_state == State::Closed)
        return;
    if (visible && m_state == State::New) {
        open();
        return;
    }
    QWidget::setVisible(visible);
}

void AlertView::open()
{
    m_state = State::Open;
    m_focus.remember();
    m_host = findHost();
    if (m_host) {
        setParent(m_host);
        setGeometry(m_host->rect());
        m_host->installEventFilter(this);
    } else {
        // Nothing to cover: stand alone at the phone's size.
        setWindowFlag(Qt::Window);
        resize(Screen::mainBounds().size());
    }
    openAlerts().removeAll(nullptr);
    openAlerts() << this;
    layoutBox();
    QWidget::setVisible(true);
    if (m_host) {
        raise(); // above the screens and any earlier alert
        TapGuard::screenRevealed(m_host);
    }
    // The preferred button takes the keyboard: the last one of a row, else the first.
    if (QPushButton *preferred = m_buttons.size() == 2 ? m_buttons.at(1) : m_buttons.value(0))
        preferred->setFocus(Qt::OtherFocusReason);
    else
        setFocus(Qt::OtherFocusReason);
}

void AlertView::finish(int buttonIndex)
{
    Q_UNUSED(buttonIndex)
    m_state = State::Closed;
    openAlerts().removeAll(this);
    if (m_host)
        m_host->removeEventFilter(this);
    m_focus.giveBack(this);
    QWidget::setVisible(false);
    // What was under the box is revealed: the tail of a double click on a button stays with it.
    if (m_host)
        TapGuard::screenRevealed(m_host);
    deleteLater();
}

void AlertView::buttonPressed(int buttonIndex)
{
    if (m_state != State::Open)
        return;
    finish(buttonIndex);
    // The delegate may show another alert or close its screen; stop if that took this one along.
    QPointer<AlertView> self(this);
    if (AlertViewDelegate *d = delegate())
        d->alertViewClickedButtonAtIndex(this, buttonIndex);
    if (!self)
        return;
    if (AlertViewDelegate *d = delegate())
        d->alertViewDidDismissWithButtonIndex(this, buttonIndex);
}

void AlertView::dismissWithClickedButtonIndex(int buttonIndex, bool animated)
{
    Q_UNUSED(animated)
    if (m_state != State::Open)
        return;
    finish(buttonIndex);
    if (AlertViewDelegate *d = delegate())
        d->alertViewDidDismissWithButtonIndex(this, buttonIndex);
}

QList<AlertView *> AlertView::visibleAlerts()
{
    QList<AlertView *> alerts;
    for (const QPointer<AlertView> &alert : std::as_const(openAlerts())) {
        if (alert)
            alerts << alert.data();
    }
    return alerts;
}

QList<QPushButton *> AlertView::buttonsInFocusOrder() const
{
    // Stacked buttons show the cancel button last, as the phone does; focus follows the eye.
    QList<QPushButton *> order = m_buttons;
    if (order.size() > 2 && m_hasCancel)
        order.move(0, order.size() - 1);
    return order;
}

void AlertView::layoutBox()
{
    const int boxWidth = qMax(0, qMin(kBoxWidth, width() - 2 * kScreenMargin));
    const int textWidth = qMax(0, boxWidth - 2 * kPadding);

    int y = kPadding + 4;
    for (QLabel *label : {m_titleLabel, m_messageLabel}) {
        if (label->text().isEmpty())
            continue;
        if (label == m_messageLabel && !m_titleLabel->text().isEmpty())
            y += kTextGap;
        const int h = label->heightForWidth(textWidth);
        label->setGeometry(kPadding, y, textWidth, h);
        y += h;
    }
    y += kPadding + 4;

    QList<QLine> separators;
    const QList<QPushButton *> order = buttonsInFocusOrder();
    if (order.size() == 2) {
        const int half = boxWidth / 2;
        order.at(0)->setGeometry(0, y, half, kButtonHeight);
        order.at(1)->setGeometry(half, y, boxWidth - half, kButtonHeight);
        separators << QLine(0, y, boxWidth, y) << QLine(half, y, half, y + kButtonHeight);
        y += kButtonHeight;
    } else {
        for (QPushButton *button : order) {
            button->setGeometry(0, y, boxWidth, kButtonHeight);
            separators << QLine(0, y, boxWidth, y);
            y += kButtonHeight;
        }
    }
    m_content->separators = separators;
    m_content->resize(boxWidth, y);

    // Taller than the window (a long message): the box keeps its margins and its content scrolls.
    const int boxHeight = qMax(0, qMin(y, height() - 2 * kScreenMargin));
    m_box->setGeometry((width() - boxWidth) / 2, (height() - boxHeight) / 2, boxWidth, boxHeight);
    m_scroll->setGeometry(m_box->rect());
    m_content->update();
}

bool AlertView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_host && event->type() == QEvent::Resize)
        setGeometry(m_host->rect());
    return QWidget::eventFilter(watched, event);
}

void AlertView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutBox();
}

void AlertView::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), kDimming);
}

void AlertView::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        if (m_hasCancel)
            buttonPressed(cancelButtonIndex());
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (auto *button = qobject_cast<QPushButton *>(focusWidget()); button && m_buttons.contains(button))
            button->click();
        break;
    default:
        break;
    }
    // Keys stop here: nothing under a modal box reacts to them.
    event->accept();
}

// The mask takes every press, so nothing under it reacts while the alert is open.
void AlertView::mousePressEvent(QMouseEvent *event)
{
    event->accept();
}

void AlertView::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
}

void AlertView::wheelEvent(QWheelEvent *event)
{
    event->accept();
}

void AlertView::closeEvent(QCloseEvent *event)
{
    // A stand-alone alert closed by the window system counts as cancelled; the widget is
    // deleted by finish().
    event->ignore();
    if (m_state == State::Open)
        dismissWithClickedButtonIndex(cancelButtonIndex(), false);
}

bool AlertView::focusNextPrevChild(bool next)
{
    // Tab cycles through the alert's buttons only, never into the screen under it.
    const QList<QPushButton *> order = buttonsInFocusOrder();
    if (order.isEmpty())
        return true;
    int at = order.indexOf(qobject_cast<QPushButton *>(focusWidget()));
    at = at < 0 ? 0 : (at + (next ? 1 : order.size() - 1)) % order.size();
    order.at(at)->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}
