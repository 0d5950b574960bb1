/*
 * Builds the two sign-in forms on the screen's view and checks what they hold before the screen
 * sends anything. Each form is a white widget the size of the view, with fixed-height rows stacked
 * from the top (an icon and a borderless line edit) and an accent button under the last row. Forms
 * and rows are recorded in m_forms and fields in m_fields, so one event filter can track the field
 * being edited and put the keyboard away on a tap beside the fields. The input methods return an
 * optional that is empty after a toast on the screen, so callers send only when a value comes
 * back.
 */
#include "account/LoginForms.h"

#include "account/CodeCountdown.h"
#include "core/AppConfig.h"
#include "core/BaseViewController.h"
#include "core/Palette.h"
#include "core/ScreenLoad.h"
#include "core/StringExtension.h"
#include "platform/foundation/Keychain.h"
#include "platform/ui/Background.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"

#include <QEvent>
#include <QLineEdit>
#include <QPushButton>

namespace {
// Rows are 50 high with 10 between them and above the first: row r starts at 10 + r * 60, so rows
// 0, 1 and 2 start at 10, 70 and 130.
constexpr int kRowHeight = 50;
constexpr int kRowGap = 10;

// Dynamic property holding each field's tag; textFieldShouldReturn reads it back to choose the
// next field.
const char *const kTagProperty = "tag";

// The height of the screen's view under the navigation bar.
int viewHeight()
{
    return Screen::height() - Screen::navigationBarHeight;
}
} // namespace

LoginForms::LoginForms(BaseViewController *screen) : m_screen(screen) {}

LoginForms::~LoginForms() = default;

QWidget *LoginForms::makeForm()
{
    // Parented to the screen's view, so Qt deletes it with the view; the QPointer members then
    // read null, and the next loginView or registerView call builds the form again.
    auto *form = new QWidget(m_screen->view());
    form->setGeometry(0, 0, Screen::width(), viewHeight());
    Background::fill(form, Qt::white);
    form->installEventFilter(this); // a tap on the form closes the keyboard
    // Recorded so that eventFilter treats a press on the form as a tap beside the fields.
    m_forms.append(form);
    return form;
}

QLineEdit *LoginForms::addRow(QWidget *form, int row, const QString &icon, const QString &placeholder, int tag,
                              int shorterBy)
{
    const int w = Screen::width();
    auto *rowView = new QWidget(form);
    // Example: row 1 gets y = 10 + 1 * 60 = 70 and spans the full width.
    rowView->setGeometry(0, kRowGap + row * (kRowHeight + kRowGap), w, kRowHeight);
    Background::fill(rowView, Palette::background);
    // Rows are filtered too, so a press on the row around a field also puts the keyboard away.
    rowView->installEventFilter(this);
    m_forms.append(rowView);

    auto *image = new ImageView(rowView);
    // A 24-point icon 18 from the left, centred vertically at (50 - 24) / 2 = 13.
    image->setGeometry(18, (kRowHeight - 24) / 2, 24, 24);
    image->setImageNamed(icon);

    auto *field = new QLineEdit(rowView);
    // The field starts after the icon's margin, its width and a 15 gap, at x = 57, and leaves 10
    // plus shorterBy free on the right; on a 375-wide screen with shorterBy 83 the code field is
    // 375 - 10 - 57 - 83 = 225 wide, which leaves room for the code button.
    const int x = 18 + 24 + 15;
    field->setGeometry(x, 0, w - 10 - x - shorterBy, kRowHeight);
    field->setPlaceholderText(placeholder);
    field->setFont(Palette::systemFont(Palette::bodyFontSize));
    field->setFrame(false);
    field->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; }"));
    // The tag is kept on the widget itself, so textFieldShouldReturn reads it straight from the
    // field it is given.
    field->setProperty(kTagProperty, tag);
    // Filtered so that a focus-in records this field as the one being edited.
    field->installEventFilter(this);
    m_fields.append(field);
    // Return on any field goes through textFieldShouldReturn; the field is captured so the slot
    // knows which one sent it.
    connect(field, &QLineEdit::returnPressed, this, [this, field] { textFieldShouldReturn(field); });
    return field;
}

QPushButton *LoginForms::addActionButton(QWidget *form, int rows, const QString &title)
{
    const int w = Screen::width();
    // Bottom of the last of `rows` rows: for 2 rows it is 10 + 2 * 60 - 10 = 120, so the button
    // sits at 170 and ends at 214.
    const int lastRowBottom = kRowGap + rows * (kRowHeight + kRowGap) - kRowGap;
    auto *button = new QPushButton(title, form);
    button->setGeometry(18, lastRowBottom + 50, w - 36, 44);
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::NoFocus);
    button->setStyleSheet(QStringLiteral("QPushButton { color: white; background: %1; border: none; border-radius: 7px; }")
                              .arg(Palette::styleSheetColor(Palette::accent)));
    button->setFont(Palette::systemFont(16));
    return button;
}

QLineEdit *LoginForms::addTelephoneRow(QWidget *form, const QString &placeholder, int tag)
{
    // The telephone always takes row 0, with the account icon.
    QLineEdit *field = addRow(form, 0, QStringLiteral("account"), placeholder, tag);
    // Only a hint to the input method: letters can still be typed, and refuseMobile catches them.
    field->setInputMethodHints(Qt::ImhDigitsOnly);
    field->setClearButtonEnabled(true);
    return field;
}

QLineEdit *LoginForms::addPasswordRow(QWidget *form, int row, const QString &placeholder, int tag)
{
    QLineEdit *field = addRow(form, row, QStringLiteral("password"), placeholder, tag);
    // Echo mode hides the characters; the hints keep the input method from predicting or
    // remembering them.
    field->setEchoMode(QLineEdit::Password);
    field->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    field->setClearButtonEnabled(true);
    return field;
}

QWidget *LoginForms::loginView()
{
    // Built once; later calls return the same form for as long as it exists.
    if (m_loginView)
        return m_loginView;
    QWidget *form = makeForm();
    m_loginView = form;
    // Tag 1: Return moves on to the password field.
    m_userField = addTelephoneRow(form, QStringLiteral("请输入手机号"), 1);
    // The keychain answers when it can; what the member typed meanwhile stays.
    Keychain::shared().password(MemberSession::keychainService, MemberSession::mobileAccount, this,
                                [this](const Keychain::PasswordResult &kept) {
                                    // Fills in the number only if the field still exists and is
                                    // empty, so a stored number that arrives late never overwrites
                                    // what was typed.
                                    if (kept.ok() && m_userField && m_userField->text().isEmpty())
                                        m_userField->setText(kept.password);
                                });

    // Tag 2 has no successor, so Return there closes the keyboard.
    m_passwordField = addPasswordRow(form, 1, QStringLiteral("请输入密码"), 2);

    m_loginButton = addActionButton(form, 2, QStringLiteral("登录"));
    connect(m_loginButton, &QPushButton::clicked, this, &LoginForms::loginClicked);

    m_forgetButton = new QPushButton(QStringLiteral("忘记密码"), form);
    // QRect::bottom() is one above the true bottom edge, hence the + 1; the link sits 5 below the
    // button, at 219 when the button ends at 214, in a right-aligned box 95 wide.
    m_forgetButton->setGeometry(Screen::width() - 95, m_loginButton->geometry().bottom() + 1 + 5, 95, 35);
    m_forgetButton->setFlat(true);
    m_forgetButton->setFocusPolicy(Qt::NoFocus);
    m_forgetButton->setCursor(Qt::PointingHandCursor);
    m_forgetButton->setFont(Palette::systemFont(Palette::bodyFontSize));
    m_forgetButton->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; background: transparent; }")
                                      .arg(Palette::styleSheetColor(Palette::secondaryText)));
    connect(m_forgetButton, &QPushButton::clicked, this, &LoginForms::forgetClicked);
    return form;
}

QWidget *LoginForms::registerView()
{
    if (m_registerView)
        return m_registerView;
    QWidget *form = makeForm();
    m_registerView = form;
    m_phoneField = addTelephoneRow(form, QStringLiteral("请输入11位手机号"), 3);

    // Row 1 with tag 4, made 83 shorter so the countdown button fits beside it in the same row.
    m_checkCodeField = addRow(form, 1, QStringLiteral("checkcode"), QStringLiteral("请输入验证码"), 4, 83);
    m_checkCodeField->setInputMethodHints(Qt::ImhDigitsOnly);
    // Parented to the code row, so the button moves and hides with it.
    m_checkCodeButton = CodeCountdown::makeButton(m_checkCodeField->parentWidget());
    m_countdown = new CodeCountdown(m_checkCodeButton, this);
    connect(m_checkCodeButton, &QPushButton::clicked, this, &LoginForms::checkCodeClicked);

    // Tag 5, the last field: Return closes the keyboard.
    m_registerPassWordFeild = addPasswordRow(form, 2, QStringLiteral("请输入6-14位密码"), 5);

    // m_binding is read only here, so calling setBinding after the form exists does not change the
    // button's title.
    m_registerButton = addActionButton(form, 3, m_binding ? QStringLiteral("绑定") : QStringLiteral("注册"));
    connect(m_registerButton, &QPushButton::clicked, this, &LoginForms::registerClicked);
    return form;
}

// ---------------------------------------------------------------- keyboard

bool LoginForms::eventFilter(QObject *watched, QEvent *event)
{
    // A focus-in on a known field records that field as the one being edited.
    if (event->type() == QEvent::FocusIn && m_fields.contains(watched)) {
        m_selectedTextField = static_cast<QLineEdit *>(watched); // textFieldDidBeginEditing
    } else if (event->type() == QEvent::MouseButtonPress && m_forms.contains(watched)) {
        // A press on a form or a row, rather than on a field, closes the keyboard.
        takeKeyboard();
    }
    // The event is always passed on, so fields and buttons still get their presses.
    return QObject::eventFilter(watched, event);
}

void LoginForms::takeKeyboard()
{
    // Does nothing when no field was edited or the last-edited field is gone.
    if (m_selectedTextField)
        m_selectedTextField->clearFocus();
}

void LoginForms::textFieldShouldReturn(QLineEdit *field)
{
    QLineEdit *next = nullptr;
    // The tags chain 1 to 2 and 3 to 4 to 5; tags 2 and 5 end their forms, so Return there drops
    // focus.
    switch (field->property(kTagProperty).toInt()) {
    case 1: next = m_passwordField; break;
    case 3: next = m_checkCodeField; break;
    case 4: next = m_registerPassWordFeild; break;
    default: break;
    }
    if (next)
        next->setFocus();
    else
        field->clearFocus();
}

// ---------------------------------------------------------------- checks

bool LoginForms::refuseOffline()
{
    return m_screen->saysOffline();
}

bool LoginForms::refuseMobile(const QString &telephone)
{
    // A number that passes gives false and shows no toast.
    if (StringExtension::validateMobile(telephone))
        return false;
    // Eleven characters that still fail get the wrong-number toast; any other length gets the
    // must-be-11-digits toast.
    m_screen->showTool(telephone.size() == 11 ? QStringLiteral("手机号有误") : QStringLiteral("手机号只能为11位数字"));
    return true;
}

std::optional<MemberSession::Credentials> LoginForms::signInInput()
{
    // The network is checked first: when offline, that is all the member is told and the fields
    // are not read.
    if (refuseOffline() || !m_userField || !m_passwordField)
        return std::nullopt;
    const QString account = m_userField->text();
    const QString password = m_passwordField->text();
    // The account is checked before the password, so with both empty only the account toast shows.
    if (account.isEmpty()) {
        m_screen->showTool(QStringLiteral("请输入账号"));
        return std::nullopt;
    }
    if (password.isEmpty()) {
        m_screen->showTool(QStringLiteral("请输入密码"));
        return std::nullopt;
    }
    return MemberSession::Credentials{account, password};
}

std::optional<QString> LoginForms::codeTelephone()
{
    if (refuseOffline() || !m_phoneField)
        return std::nullopt;
    const QString telephone = m_phoneField->text();
    if (refuseMobile(telephone))
        return std::nullopt;
    return telephone;
}

std::optional<MemberSession::Credentials> LoginForms::registrationInput()
{
    // Checks run in this order: network, telephone, code, password; the first to fail shows its
    // toast and stops the rest.
    if (refuseOffline() || !m_phoneField || !m_checkCodeField || !m_registerPassWordFeild)
        return std::nullopt;
    if (refuseMobile(m_phoneField->text()))
        return std::nullopt;
    // The server would refuse an empty code or a password out of the placeholder's range; say so here.
    if (checkCode().isEmpty()) {
        m_screen->showTool(QStringLiteral("请输入验证码"));
        return std::nullopt;
    }
    // The length is counted in UTF-16 units of the untrimmed text, so spaces count.
    const int length = int(m_registerPassWordFeild->text().size());
    if (length == 0) {
        m_screen->showTool(QStringLiteral("请输入密码"));
        return std::nullopt;
    }
    // Lengths 6 to 14 inclusive pass; 5 or 15 characters are refused.
    if (length < minPasswordLength || length > maxPasswordLength) {
        m_screen->showTool(QStringLiteral("请输入6-14位密码"));
        return std::nullopt;
    }
    // The password is sent as typed; only the code is trimmed.
    return MemberSession::Credentials{m_phoneField->text(), m_registerPassWordFeild->text()};
}

QString LoginForms::checkCode() const
{
    // Empty when the code form was never built.
    return m_checkCodeField ? m_checkCodeField->text().trimmed() : QString();
}

int LoginForms::contentBottom(const QWidget *form) const
{
    const QWidget *last = nullptr;
    // The login form ends with its forgot-password link and the code form with its action button;
    // any other widget, or null, gives 0.
    if (form && form == m_loginView)
        last = m_forgetButton;
    else if (form && form == m_registerView)
        last = m_registerButton;
    // bottom() + 1 is the first line below the widget: a button at 230 with height 44 gives 274.
    return last ? last->geometry().bottom() + 1 : 0;
}

void LoginForms::offerSignIn(const QString &telephone)
{
    // Each field is touched only if it still exists.
    if (m_userField)
        m_userField->setText(telephone);
    if (m_passwordField)
        m_passwordField->clear();
}
