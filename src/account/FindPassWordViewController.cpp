/*
 * Builds the password form: three rows (telephone, code, new password), the CodeCountdown button
 * inside the code row, a save button under the rows and, in change mode only, "忘记密码？" just above
 * it. The code and save actions both begin with mayAskFor. Each then sends one request, guarded by
 * its own flag that both the success and the failure callback clear together with the HUD. A save
 * that succeeds passes the pair to MemberSession::passwordChanged and pops the screen. Leaving the
 * screen closes the keyboard and resets the countdown.
 */
#include "account/FindPassWordViewController.h"

#include "account/AccountReply.h"
#include "account/CodeCountdown.h"
#include "core/AppConfig.h"
#include "core/MemberSession.h"
#include "core/MyControl.h"
#include "core/NetWorking.h"
#include "core/Palette.h"
#include "core/StringExtension.h"
#include "platform/ui/Background.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

#include <QEvent>
#include <QIcon>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>

namespace {
constexpr int kRowHeight = 50;
constexpr int kRowGap = 10;
constexpr int kCaptionLeft = 18;
constexpr int kCaptionWidth = 55;
// Room for the code button at the row's right end: the code field ends at w - 10 - 83 = w - 93,
// and the 70-wide button starts at w - 88, leaving a 5-point gap.
constexpr int kCodeFieldShortening = 83;

QString refusedWithoutReason()
{
    return QStringLiteral("操作失败，请稍后再试");
}
} // namespace

FindPassWordViewController::FindPassWordViewController(QObject *parent) : BaseViewController(parent) {}

void FindPassWordViewController::setPassWordType(int type)
{
    // Any value other than 1, including negative numbers, becomes ResetPassword.
    m_passWordType = type == ChangePassword ? ChangePassword : ResetPassword;
}

QString FindPassWordViewController::mobileProblem(const QString &telephone)
{
    if (StringExtension::validateMobile(telephone))
        return {};
    // A string of 11 characters that still fails the rule gets "手机号有误". Any other length, the
    // empty string included, gets the length message, so "1234" is told it must be 11 digits.
    return telephone.size() == 11 ? QStringLiteral("手机号有误") : QStringLiteral("手机号只能为11位数字");
}

void FindPassWordViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    Background::fill(view(), Qt::white);
    setTitle(m_passWordType == ChangePassword ? QStringLiteral("修改密码") : QStringLiteral("找回密码"));

    auto *back = new QPushButton;
    back->setFixedSize(30, 44);
    back->setFlat(true);
    back->setFocusPolicy(Qt::NoFocus);
    back->setCursor(Qt::PointingHandCursor);
    back->setAccessibleName(QStringLiteral("返回"));
    const QImage backImage = ImageView::imageNamed(QStringLiteral("back"), back->devicePixelRatioF());
    back->setIcon(QIcon(QPixmap::fromImage(backImage)));
    // The icon size is set in points: the image's pixel size divided by its pixel ratio, so 60 x
    // 88 pixels at ratio 2 become 30 x 44.
    back->setIconSize((QSizeF(backImage.size()) / backImage.devicePixelRatio()).toSize());
    // The right padding pushes the icon towards the left edge of the 30-point button.
    back->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; padding-right: 15px; }"));
    connect(back, &QPushButton::clicked, this, &FindPassWordViewController::leftButton);
    setLeftBarButtonItem(back);

    initView();
}

QLineEdit *FindPassWordViewController::addRow(int row, const QString &caption, const QString &placeholder,
                                              int fieldShortening)
{
    const int w = Screen::width();
    auto *box = new QWidget(view());
    Background::fill(box, Palette::background);
    // Row tops step by 60: row 0 at 10, row 1 at 70, row 2 at 130.
    box->setGeometry(0, kRowGap + row * (kRowHeight + kRowGap), w, kRowHeight);
    box->show();
    QLabel *label = MyControl::createLabelWithFrame(QRect(kCaptionLeft, 0, kCaptionWidth, kRowHeight), 17, caption,
                                                    Palette::secondaryText, box);
    label->setWordWrap(false);
    label->show();

    auto *field = new QLineEdit(box);
    const int left = kCaptionLeft + kCaptionWidth + 15;
    // The field starts at x 88. On a 375-point screen it is 277 wide in a plain row and 194 wide
    // in the code row.
    field->setGeometry(left, 0, w - 10 - left - fieldShortening, kRowHeight);
    field->setPlaceholderText(placeholder);
    field->setFont(Palette::systemFont(Palette::bodyFontSize));
    field->setFrame(false);
    field->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; }"));
    field->show();
    return field;
}

void FindPassWordViewController::initView()
{
    QWidget *v = view();
    v->installEventFilter(this); // a tap on the background closes the keyboard
    const int w = Screen::width();

    m_phoneField = addRow(0, QStringLiteral("手机号"), QStringLiteral("请输入11位手机号"), 0);
    m_phoneField->setInputMethodHints(Qt::ImhDigitsOnly);
    m_phoneField->setClearButtonEnabled(true);

    m_checkCodeField = addRow(1, QStringLiteral("验证码"), QStringLiteral("请输入验证码"), kCodeFieldShortening);
    m_checkCodeField->setInputMethodHints(Qt::ImhDigitsOnly);
    // The code button's parent is the code row, so its top of 12 is measured from that row's top.
    QWidget *codeRow = m_checkCodeField->parentWidget();
    m_checkCodeButton = CodeCountdown::makeButton(codeRow);
    // The countdown belongs to this controller and takes the button over.
    m_countdown = new CodeCountdown(m_checkCodeButton, this);
    connect(m_checkCodeButton, &QPushButton::clicked, this, &FindPassWordViewController::checkCodeButton);

    m_newPassWordFeild = addRow(2, QStringLiteral("新密码"), QStringLiteral("请输入6-14位密码"), 0);
    m_newPassWordFeild->setEchoMode(QLineEdit::Password);
    m_newPassWordFeild->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    m_newPassWordFeild->setClearButtonEnabled(true);

    // The return key walks down the form and closes the keyboard on the last field.
    connect(m_phoneField, &QLineEdit::returnPressed, m_checkCodeField, [this] { m_checkCodeField->setFocus(); });
    connect(m_checkCodeField, &QLineEdit::returnPressed, m_newPassWordFeild,
            [this] { m_newPassWordFeild->setFocus(); });
    connect(m_newPassWordFeild, &QLineEdit::returnPressed, this, &FindPassWordViewController::takeKeyboard);

    // The bottom of row 2 (130 + 50 = 180), so the save button's top lands at 230.
    const int lastRowBottom = kRowGap + 3 * (kRowHeight + kRowGap) - kRowGap;
    m_saveButton = new QPushButton(QStringLiteral("保存"), v);
    m_saveButton->setGeometry(18, lastRowBottom + 50, w - 36, 44);
    m_saveButton->setCursor(Qt::PointingHandCursor);
    m_saveButton->setFocusPolicy(Qt::NoFocus);
    m_saveButton->setStyleSheet(Palette::accentButtonStyleSheet(7));
    connect(m_saveButton, &QPushButton::clicked, this, &FindPassWordViewController::saveAction);
    m_saveButton->show();

    if (m_passWordType == ChangePassword) {
        m_forgetButton = new QPushButton(QStringLiteral("忘记密码？"), v);
        // "忘记密码？" fills the 40 points right above the save button and is flush with the screen's
        // right edge.
        m_forgetButton->setGeometry(w - 90, m_saveButton->y() - 40, 90, 40);
        m_forgetButton->setFlat(true);
        m_forgetButton->setFocusPolicy(Qt::NoFocus);
        m_forgetButton->setCursor(Qt::PointingHandCursor);
        m_forgetButton->setFont(Palette::systemFont(13));
        m_forgetButton->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; color: %1; }")
                                          .arg(Palette::styleSheetColor(Palette::secondaryText)));
        connect(m_forgetButton, &QPushButton::clicked, this, &FindPassWordViewController::changePassword);
        m_forgetButton->show();
    }
}

bool FindPassWordViewController::eventFilter(QObject *watched, QEvent *event)
{
    // The filter is installed on the view only and reacts only to presses delivered to the view
    // itself. It always passes the event on, so the press is never swallowed.
    if (isViewLoaded() && watched == view() && event->type() == QEvent::MouseButtonPress)
        takeKeyboard();
    return BaseViewController::eventFilter(watched, event);
}

void FindPassWordViewController::takeKeyboard()
{
    // Each pointer may have gone null if its field was deleted, so each one is checked.
    for (QLineEdit *field : {m_phoneField.data(), m_checkCodeField.data(), m_newPassWordFeild.data()})
        if (field)
            field->clearFocus();
}

void FindPassWordViewController::viewWillDisappear(bool animated)
{
    BaseViewController::viewWillDisappear(animated);
    takeKeyboard();
    // A count cut off by leaving is not resumed: the member finds the button ready for a new code.
    if (m_countdown)
        m_countdown->reset();
}

void FindPassWordViewController::leftButton()
{
    if (NavigationController *nav = navigationController())
        nav->popViewControllerAnimated(true);
}

void FindPassWordViewController::changePassword()
{
    // The new screen is created with no parent. Without a navigation controller nothing would ever
    // show it, so it is deleted at once.
    auto *reset = new FindPassWordViewController;
    reset->setPassWordType(ResetPassword);
    if (NavigationController *nav = navigationController())
        nav->pushViewController(reset, true);
    else
        delete reset;
}

void FindPassWordViewController::showNotDone(const AccountReply &answer)
{
    showTool(answer.message(refusedWithoutReason()));
}

bool FindPassWordViewController::mayAskFor(const QString &telephone)
{
    // The network check comes first, so a member who is offline sees only that toast, not a
    // telephone complaint as well.
    if (saysOffline())
        return false;
    const QString problem = mobileProblem(telephone);
    if (!problem.isEmpty()) {
        showTool(problem);
        return false;
    }
    return true;
}

void FindPassWordViewController::checkCodeButton()
{
    // Taps are ignored while a request is out or a count runs. The button is also disabled during
    // a count, but this covers direct calls to the action.
    if (m_requestingCode || !m_phoneField || (m_countdown && m_countdown->isRunning()))
        return;
    const QString telephone = m_phoneField->text();
    if (!mayAskFor(telephone))
        return;

    // The flag is set before sending, and each of the two callbacks clears it, so exactly one
    // request is out per tap.
    m_requestingCode = true;
    showHUD();
    // The code's "type" follows the mode: "password" in change mode, "reset" otherwise.
    const QVariantMap parameters{
        {QStringLiteral("tel"), telephone},
        {QStringLiteral("type"), m_passWordType == ChangePassword ? QStringLiteral("password") : QStringLiteral("reset")},
    };
    NetWorking::defaultNetWorking().requestAddress(
        NetWorking::apiAddress(QStringLiteral("/verify")), parameters, this,
        [this](const QJsonValue &reply) {
            m_requestingCode = false;
            hideHUD();
            const AccountReply answer = AccountReply::read(reply, AccountReply::Carries::Nothing);
            // Only an accepted answer starts the count. After a refusal the button stays usable
            // for another try.
            if (answer.accepted())
                m_countdown->start();
            else
                showNotDone(answer);
        },
        [this] {
            m_requestingCode = false;
            hideHUD();
            showNotDone(AccountReply::failed());
        });
}

void FindPassWordViewController::saveAction()
{
    if (m_saving || !m_phoneField)
        return;
    const QString telephone = m_phoneField->text();
    if (!mayAskFor(telephone))
        return;
    const QString code = m_checkCodeField->text();
    // Only emptiness is checked here, for both the code and the new password; no length is tested.
    if (code.isEmpty()) {
        showTool(QStringLiteral("请输入验证码"));
        return;
    }
    const QString password = m_newPassWordFeild->text();
    if (password.isEmpty()) {
        showTool(QStringLiteral("请输入新密码"));
        return;
    }

    // The keyboard closes before the HUD shows, so no field keeps focus while the request is out.
    takeKeyboard();
    m_saving = true;
    showHUD();
    const QVariantMap parameters{
        {QStringLiteral("tel"), telephone},
        {QStringLiteral("verify"), code},
        {QStringLiteral("password"), password},
    };
    // Both modes send the same three parameters; only the address differs.
    const QString path = m_passWordType == ChangePassword ? QStringLiteral("/member/password")
                                                          : QStringLiteral("/user/reset");
    NetWorking::defaultNetWorking().requestAddress(
        NetWorking::apiAddress(path), parameters, this,
        [this, telephone, password](const QJsonValue &reply) {
            m_saving = false;
            hideHUD();
            // An "ok" is the password set, whatever it says besides.
            const AccountReply answer = AccountReply::read(reply, AccountReply::Carries::Nothing);
            if (!answer.accepted()) {
                showNotDone(answer);
                return;
            }
            // The screen never signs anybody in: the keychain follows only a signed-in member's pair.
            MemberSession::passwordChanged(telephone, password);
            // Success closes the screen the same way the back button does.
            leftButton();
        },
        [this] {
            m_saving = false;
            hideHUD();
            showNotDone(AccountReply::failed());
        });
}
