/*
 * Builds the question form for one goods item: a white box holding a text view with a hint label
 * over it, and a submit button under the box. Submit checks the text and the connection, then
 * sends the goods id and the text to "/counse/add". An accepted reply starts a single-shot timer
 * that takes the form off the navigation stack. Any other reply, or a failed request, leaves the
 * text in place for another try. The submitting flag and the running timer are the shared state
 * that stops a question from being sent twice. The text view exists only after viewDidLoad, and
 * submit does nothing before then.
 */
#include "goods/StarConsultViewController.h"

#include "core/AppConfig.h"
#include "core/MyControl.h"
#include "core/NetWorking.h"
#include "core/Palette.h"
#include "core/ScreenLoad.h"
#include "goods/GoodsPageActions.h"
#include "platform/ui/Background.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/Screen.h"

#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantMap>

namespace {
constexpr int kSubmitWidth = 75;
constexpr int kSubmitHeight = 37;

// Loads the image at the widget's device pixel ratio. When a size is asked for and the image
// loads, it writes the logical size: a 44×44 pixel image at ratio 2 gives 22×22. Otherwise the
// caller's default size stays.
QIcon iconNamed(const QString &name, const QWidget *widget, QSize *size = nullptr)
{
    const QImage image = ImageView::imageNamed(name, widget->devicePixelRatioF());
    if (size && !image.isNull())
        *size = (QSizeF(image.size()) / image.devicePixelRatio()).toSize();
    return QIcon(QPixmap::fromImage(image));
}
} // namespace

StarConsultViewController::StarConsultViewController(QObject *parent) : BaseViewController(parent)
{
    setHidesBottomBarWhenPushed(true);
    setTitle(QStringLiteral("发起咨询"));
    // Single-shot, so an accepted question closes the form once, closeDelayMs (1200 ms) after the
    // reply.
    m_closeTimer.setSingleShot(true);
    m_closeTimer.setInterval(closeDelayMs);
    connect(&m_closeTimer, &QTimer::timeout, this, [this] { close(); });
}

void StarConsultViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    QWidget *v = view();
    Background::fill(v, Palette::background);
    v->installEventFilter(this); // a tap on the background closes the keyboard

    auto *back = new QToolButton;
    back->setAutoRaise(true);
    back->setCursor(Qt::PointingHandCursor);
    QSize iconSize(22, 22);
    back->setIcon(iconNamed(QStringLiteral("back"), back, &iconSize));
    back->setIconSize(iconSize);
    back->setToolButtonStyle(Qt::ToolButtonIconOnly);
    connect(back, &QToolButton::clicked, this, [this] { close(); });
    setLeftBarButtonItem(back);

    const int w = Screen::width();
    // The box is 110 high on a 480-high screen and 190 high on any other.
    const int boxH = Screen::height() == 480 ? shortScreenBoxHeight : boxHeight;
    m_box = new QWidget(v);
    Background::fill(m_box, Qt::white);
    m_box->setGeometry(0, 10, w, boxH);
    m_box->show();

    auto *topLine = new QWidget(m_box);
    Background::fill(topLine, Palette::separator);
    topLine->setGeometry(0, 0, w, 1);
    auto *bottomLine = new QWidget(m_box);
    Background::fill(bottomLine, Palette::separator);
    // Both lines lie inside the box: one on its first row and one on its last row (boxH - 1).
    bottomLine->setGeometry(0, boxH - 1, w, 1);

    // qRound(17.5) is 18, so the hint starts 18 from the left and 10 from the top of the box.
    m_tipMsg = MyControl::createLabelWithFrame(QRect(qRound(17.5), 10, 200, 15), Palette::bodyFontSize,
                                               QStringLiteral("填写您需要咨询的问题..."),
                                               Palette::hintText, m_box);
    m_tipMsg->setAttribute(Qt::WA_TransparentForMouseEvents); // taps go through to the text view

    m_textView = new QPlainTextEdit(m_box);
    // qRound(12.5) is 13. The text view fills the box's height, so the whole white area takes taps
    // and text.
    m_textView->setGeometry(qRound(12.5), 0, w - 20, boxH);
    m_textView->setFont(Palette::systemFont(Palette::bodyFontSize));
    m_textView->setFrameShape(QFrame::NoFrame);
    // The viewport and the style sheet both drop the background, so the box's white shows through.
    m_textView->viewport()->setAutoFillBackground(false);
    m_textView->setStyleSheet(QStringLiteral("QPlainTextEdit { background: transparent; }"));
    m_textView->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_textView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_textView->installEventFilter(this);
    m_watchedTextView = m_textView.data();
    // Text can arrive without a focus change (an input method, a paste): the tip never covers it.
    connect(m_textView, &QPlainTextEdit::textChanged, this, [this] {
        if (m_tipMsg && m_textView && !m_textView->document()->isEmpty())
            m_tipMsg->hide();
    });
    m_textView->show();
    // The text view was created after the hint and would cover it, so the hint is raised back on
    // top.
    m_tipMsg->raise();
    topLine->show();
    bottomLine->show();

    m_submitButton = new QPushButton(v);
    m_submitButton->setObjectName(QStringLiteral("submitButton"));
    // The button is right-aligned with an 18 margin. Its top is the box's bottom + 1 (the box's
    // height below its top) + 10: with a 190 box at y 10, that is 210.
    m_submitButton->setGeometry(w - kSubmitWidth - qRound(17.5), m_box->geometry().bottom() + 1 + 10, kSubmitWidth,
                                kSubmitHeight);
    m_submitButton->setFlat(true);
    // Clicking the button does not move focus, so submit's takeBack still finds the text view
    // focused and closes the keyboard.
    m_submitButton->setFocusPolicy(Qt::NoFocus);
    m_submitButton->setCursor(Qt::PointingHandCursor);
    m_submitButton->setStyleSheet(
        QStringLiteral("QPushButton { border: none; padding: 0; background: transparent; }"));
    m_submitButton->setIcon(iconNamed(QStringLiteral("submit"), m_submitButton));
    m_submitButton->setIconSize(QSize(kSubmitWidth, kSubmitHeight));
    m_submitButton->setAccessibleName(QStringLiteral("提交"));
    connect(m_submitButton, &QPushButton::clicked, this, [this] { submit(); });
    m_submitButton->show();
}

bool StarConsultViewController::eventFilter(QObject *watched, QEvent *event)
{
    // Compared as a plain object, because the text view keeps sending events while it is
    // destroyed.
    if (watched == m_watchedTextView) {
        if (event->type() == QEvent::FocusIn && m_tipMsg) {
            m_tipMsg->hide(); // for good: an emptied text does not bring it back
        } else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                takeBack(); // the return key closes the keyboard instead of breaking the line
                // Returning true swallows the key, so no line break reaches the text.
                return true;
            }
        }
    } else if (isViewLoaded() && watched == view() && event->type() == QEvent::MouseButtonPress) {
        takeBack();
    }
    // Every other event goes on to the base class unchanged.
    return BaseViewController::eventFilter(watched, event);
}

void StarConsultViewController::takeBack()
{
    // Clears focus only when the text view holds it, so calling this at any other time does
    // nothing.
    if (m_textView && m_textView->hasFocus())
        m_textView->clearFocus();
}

void StarConsultViewController::submit()
{
    // A null text view means the view has not loaded yet.
    if (m_submitting || m_closeTimer.isActive() || !m_textView)
        return; // one question per tap; an accepted one is not sent again while the form closes
    const QString text = m_textView->toPlainText();
    // A text of only spaces or line breaks counts as blank, yet a text that passes is sent
    // untrimmed.
    if (text.trimmed().isEmpty()) {
        showTool(QStringLiteral("请先编辑咨询内容"));
        return;
    }
    // When this answers true, nothing is sent and the flags stay as they were.
    if (saysOffline())
        return;
    takeBack();
    sendQuestion(text);
}

void StarConsultViewController::sendQuestion(const QString &text)
{
    // The flag and the disabled button are set before the request, so further taps during it stop
    // at submit's first check.
    m_submitting = true;
    m_submitButton->setEnabled(false);
    showSubmittingHUD();

    QVariantMap parameters;
    parameters.insert(QStringLiteral("product_id"), m_goodsId);
    parameters.insert(QStringLiteral("content"), text); // as typed: the member's own words
    NetWorking::defaultNetWorking().requestAddress(
        NetWorking::apiAddress(QStringLiteral("/counse/add")), parameters, this,
        [this](const QJsonValue &reply) {
            // This runs first on every reply, so the HUD hides and the flag clears whatever the
            // answer.
            finishSubmitting();
            const ScreenLoad::Reading reading = GoodsPageActions::readActionReply(reply);
            if (reading.kind == ScreenLoad::Reading::Accepted) {
                // finishSubmitting has just enabled the button again, so the accepted case
                // disables it once more.
                m_submitButton->setEnabled(false); // the form is closing
                showTool(QStringLiteral("提交成功,请耐心等待回复！"));
                // While the timer runs, submit refuses further taps.
                m_closeTimer.start();
                return;
            }
            // The text stays for another try.
            showTool(GoodsPageActions::failureTextOf(reading));
        },
        [this] {
            // The member must learn that the question did not go; the text stays.
            finishSubmitting();
            showTool(ScreenLoad::failedRequestText());
        });
}

// The widgets are checked because the view may already be gone when a reply arrives.
void StarConsultViewController::finishSubmitting()
{
    m_submitting = false;
    if (m_submittingHUD)
        m_submittingHUD->hide(true);
    if (m_submitButton)
        m_submitButton->setEnabled(true);
}

void StarConsultViewController::showSubmittingHUD()
{
    // The HUD is built on the first submission and reused for every later one.
    if (!m_submittingHUD) {
        m_submittingHUD = new ProgressHUD(view());
        m_submittingHUD->setStaysOnTop(true);
        auto *content = new QWidget;
        auto *layout = new QVBoxLayout(content);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(10);
        auto *busy = new QProgressBar(content);
        // A 0–0 range makes the bar a busy indicator with no progress value.
        busy->setRange(0, 0);
        busy->setTextVisible(false);
        busy->setFixedSize(100, 6);
        auto *label = MyControl::createLabelWithFrame(QRect(), Palette::bodyFontSize, QStringLiteral("正在提交..."),
                                                      Qt::white, content);
        label->setObjectName(QStringLiteral("submittingLabel"));
        label->setAlignment(Qt::AlignCenter);
        layout->addWidget(busy, 0, Qt::AlignHCenter);
        layout->addWidget(label);
        // At least 100 wide, the width of the bar.
        content->resize(content->sizeHint().expandedTo(QSize(100, 0)));
        m_submittingHUD->setCustomView(content);
        m_submittingHUD->setMode(ProgressHUD::Mode::CustomView);
    }
    m_submittingHUD->show(true);
}

void StarConsultViewController::close()
{
    // Stopped so that closing with the back button during the delay does not lead to a second
    // close when the timer fires.
    m_closeTimer.stop();
    // Only this form is taken off, never a screen that came on top of it meanwhile.
    NavigationController *nav = navigationController();
    if (nav && nav->topViewController() == this)
        nav->popViewControllerAnimated(true);
}
