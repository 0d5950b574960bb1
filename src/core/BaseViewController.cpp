#include "core/BaseViewController.h"

#include "core/AppConfig.h"
#include "core/MyControl.h"
#include "core/Palette.h"
#include "core/ScreenLoad.h"
#include "platform/ui/Background.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TapGuard.h"

#include <QEvent>
#include <QImage>
#include <QList>
#include <QStringList>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

namespace {
constexpr int kLoadingSide = 75;
constexpr int kRetryWidth = 83;
constexpr int kRetryHeight = 30;
constexpr int kLabelHeight = 45;

// Turns an image view through a fixed list of pictures, one step per tick, only while the view is
// on screen, so a hidden indicator costs no timer.
class FrameLoop : public QObject
{
public:
    // Frames are drawn from their pictures when first shown (and kept by ImageView's cache), so a
    // loading picture that is taken down at once costs one frame, not the whole cycle.
    FrameLoop(ImageView *imageView, const QStringList &frames, int cycleMs)
        : QObject(imageView), m_view(imageView), m_frames(frames)
    {
        m_timer->setInterval(frames.isEmpty() ? cycleMs : std::max(1, cycleMs / int(frames.size())));
        connect(m_timer, &QTimer::timeout, this, [this] { step(); });
        if (!m_frames.isEmpty())
            showFrame();
        imageView->installEventFilter(this);
        if (imageView->isVisible())
            m_timer->start();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_view) {
            if (event->type() == QEvent::Show && m_frames.size() > 1)
                m_timer->start();
            else if (event->type() == QEvent::Hide)
                m_timer->stop();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void step()
    {
        m_index = (m_index + 1) % int(m_frames.size());
        showFrame();
    }

    void showFrame() { m_view->setImage(ImageView::imageNamed(m_frames.at(m_index), m_view->devicePixelRatioF())); }

    ImageView *m_view;
    QStringList m_frames;
    QTimer *m_timer = new QTimer(this);
    int m_index = 0;
};
} // namespace

BaseViewController::BaseViewController(QObject *parent) : ViewController(parent) {}

BaseViewController::~BaseViewController()
{
    // A placeholder out of the view has no parent to delete it; one in the view goes with the view.
    for (QWidget *placeholder : {m_noNetworkView.data(), m_noDataView.data(), m_requestFailView.data()})
        if (placeholder && !placeholder->parentWidget())
            delete placeholder;
}

// ---------------------------------------------------------------- loading indicator

ProgressHUD *BaseViewController::createHUD(QWidget *view)
{
    auto *hud = new ProgressHUD(view);
    // The lowest child, yet drawn above the others whenever it is shown.
    hud->lower();
    hud->setStaysOnTop(true);

    auto *picture = new ImageView;
    picture->resize(kLoadingSide, kLoadingSide);
    picture->setAttribute(Qt::WA_TranslucentBackground);
    QStringList frames;
    for (int i = 1; i <= loadingFrameCount; ++i)
        frames.append(QStringLiteral("loading-%1").arg(i));
    new FrameLoop(picture, frames, loadingCycleMs);

    hud->setCustomView(picture);
    hud->setMode(ProgressHUD::Mode::CustomView);
    hud->setMargin(0);
    hud->setColor(Qt::transparent);
    return hud;
}

void BaseViewController::showHUD()
{
    if (!m_HUD)
        m_HUD = createHUD(view());
    m_HUD->show(true);
}

void BaseViewController::hideHUD()
{
    if (m_HUD)
        m_HUD->hide(true);
}

// ---------------------------------------------------------------- toasts

int BaseViewController::toastDuration(const QString &message)
{
    const double seconds = std::max(double(message.size()) / 10.0, 1.0);
    return qRound(seconds * 1000.0);
}

void BaseViewController::showTool(const QString &message)
{
    showToast(message, toastDuration(message));
}

void BaseViewController::showTool(const QString &message, int seconds)
{
    showToast(message, std::max(0, seconds) * 1000);
}

bool BaseViewController::saysOffline()
{
    if (AppConfig::connectedToNetwork())
        return false;
    showTool(ScreenLoad::noNetworkText());
    return true;
}

void BaseViewController::showToast(const QString &message, int durationMs)
{
    // It takes the place of a toast still up in the window, this screen's or another's.
    m_tool = ProgressHUD::showToast(view(), message, Palette::systemFont(Palette::bodyFontSize), durationMs);
}

// ---------------------------------------------------------------- placeholders

QWidget *BaseViewController::createPlaceholder(const QString &imageName, const QString &text, Placeholder kind)
{
    const int w = Screen::width();
    auto *placeholder = new QWidget;
    Background::fill(placeholder, Palette::background);

    // Fractions of the phone's layout, rounded to whole points here.
    const qreal side = w * 87 / 320.0;
    const qreal top = w * 122 / 320.0;
    auto *picture = new ImageView(placeholder);
    picture->setObjectName(QStringLiteral("placeholderImage"));
    picture->setGeometry(qRound((w - side) / 2), qRound(top), qRound(side), qRound(side));
    picture->setImageNamed(imageName);

    QLabel *label = MyControl::createLabelWithFrame(QRect(0, qRound(top + side), w, kLabelHeight),
                                                    Palette::bodyFontSize, text, Palette::hintText, placeholder);
    label->setObjectName(QStringLiteral("placeholderLabel"));
    label->setAlignment(Qt::AlignCenter);

    if (kind != Placeholder::NoData) {
        auto *button = new QPushButton(placeholder);
        button->setObjectName(QStringLiteral("placeholderRetryButton"));
        button->setGeometry(qRound((w - kRetryWidth) / 2.0), label->y() + kLabelHeight, kRetryWidth, kRetryHeight);
        button->setFlat(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setCursor(Qt::PointingHandCursor);
        button->setStyleSheet(QStringLiteral("QPushButton { border: none; padding: 0; background: transparent; }"));
        const QString retryImage = QStringLiteral("request_again");
        button->setIcon(QPixmap::fromImage(ImageView::imageNamed(retryImage, button->devicePixelRatioF())));
        button->setIconSize(QSize(kRetryWidth, kRetryHeight));
        connect(button, &QPushButton::clicked, this, [this, kind] {
            if (kind == Placeholder::NoNetwork)
                noNetworkRequestAgain();
            else
                failRequestAgain();
        });
    }
    return placeholder;
}

void BaseViewController::attachPlaceholder(QWidget *placeholder)
{
    // One already shown is neither added again nor brought to the front.
    if (placeholder->parentWidget())
        return;
    placeholder->setParent(view());
    placeholder->show();
}

void BaseViewController::detachPlaceholder(Placeholder kind)
{
    QWidget *placeholder = placeholderSlot(kind);
    if (!placeholder || !placeholder->parentWidget())
        return;
    // What a retry view leaves to is revealed like a pushed screen: the second click of a double
    // click on its button belongs to the button that went, not to the row that comes in its place.
    if (kind != Placeholder::NoData)
        TapGuard::screenRevealed(placeholder);
    placeholder->hide();
    placeholder->setParent(nullptr);
}

QPointer<QWidget> &BaseViewController::placeholderSlot(Placeholder kind)
{
    switch (kind) {
    case Placeholder::NoNetwork:
        return m_noNetworkView;
    case Placeholder::RequestFail:
        return m_requestFailView;
    case Placeholder::NoData:
        break;
    }
    return m_noDataView;
}

QWidget *BaseViewController::placeholder(Placeholder kind)
{
    QPointer<QWidget> &p = placeholderSlot(kind);
    if (p)
        return p;
    switch (kind) {
    case Placeholder::NoData:
        p = createPlaceholder(QStringLiteral("no_data"), QStringLiteral("暂无数据"), kind);
        p->setGeometry(view()->rect()); // the view as it is now; later changes do not move it
        break;
    case Placeholder::NoNetwork:
        p = createPlaceholder(QStringLiteral("no_network"), QStringLiteral("网络异常，请检查网络"), kind);
        break;
    case Placeholder::RequestFail:
        p = createPlaceholder(QStringLiteral("no_data"), ScreenLoad::refusalFallbackText(), kind);
        break;
    }
    return p;
}

void BaseViewController::showFromTop(Placeholder kind, qreal top)
{
    QWidget *p = placeholder(kind);
    p->setGeometry(0, qRound(top), Screen::width(), view()->height());
    attachPlaceholder(p);
}

void BaseViewController::showNoDataView()
{
    attachPlaceholder(placeholder(Placeholder::NoData));
}

void BaseViewController::hideNoDataView()
{
    detachPlaceholder(Placeholder::NoData);
}

void BaseViewController::showNoNetworkView(qreal top)
{
    showFromTop(Placeholder::NoNetwork, top);
}

void BaseViewController::hideNoNetworkView()
{
    detachPlaceholder(Placeholder::NoNetwork);
}

void BaseViewController::showRequestFailView(qreal top)
{
    showFromTop(Placeholder::RequestFail, top);
}

void BaseViewController::hideRequestFailView()
{
    detachPlaceholder(Placeholder::RequestFail);
}

void BaseViewController::showLoadFailure(qreal top)
{
    if (saysOffline())
        showNoNetworkView(top);
    else
        showRequestFailView(top);
}

void BaseViewController::hideLoadFailure()
{
    hideRequestFailView();
    hideNoNetworkView();
}

bool BaseViewController::placeholderShown() const
{
    for (const QWidget *placeholder : {m_noNetworkView.data(), m_noDataView.data(), m_requestFailView.data()})
        if (placeholder && placeholder->parentWidget())
            return true;
    return false;
}

void BaseViewController::noNetworkRequestAgain()
{
    hideNoNetworkView();
}

void BaseViewController::failRequestAgain()
{
    hideRequestFailView();
}
