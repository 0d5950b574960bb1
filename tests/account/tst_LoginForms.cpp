/*
 * Tests the sign-in forms on a bare screen. They hand over what was typed, with the check code
 * trimmed, and show the binding title. offerSignIn fills in only the telephone. Each button emits
 * one signal and sends no request to the fake server.
 */
#include "support/FakeShopServer.h"
#include "support/ScreenFixture.h"
#include "support/TestMain.h"

#include "account/LoginForms.h"
#include "core/BaseViewController.h"
#include "platform/foundation/InMemoryKeychain.h"
#include "platform/foundation/Reachability.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>

#include <memory>

using namespace TestSupport;

namespace {
// A screen with nothing but the forms.
class FormsScreen : public BaseViewController
{
public:
    // The forms take the screen as their parent, and toasts are read from that screen.
    LoginForms forms{this};
};
} // namespace

// The sign-in forms without their screen: what they hand over is what the member typed, and
// their buttons only tell: the forms send nothing themselves.
class TestLoginForms : public QObject
{
    Q_OBJECT

    FakeShopServer m_server;

private slots:
    void initTestCase() { QVERIFY(serveShop(m_server)); }
    void init()
    {
        Reachability::shared().setStatusForTesting(Reachability::ReachableViaWiFi);
        // A fresh in-memory keychain for each test; cleanup removes it after settle().
        Keychain::setShared(std::make_unique<InMemoryKeychain>());
        QVERIFY(freshRecord(m_server));
    }
    void cleanup()
    {
        settle();
        Keychain::setShared(nullptr);
    }

    void theFormsHandOverWhatWasTyped()
    {
        ScreenFixture fixture;
        fixture.open();
        auto *screen = fixture.push(new FormsScreen);
        LoginForms &forms = screen->forms;
        // In binding mode the register button reads 绑定 instead of its registration title.
        forms.setBinding(true);
        forms.loginView()->show();
        forms.registerView()->show();
        QCOMPARE(forms.registerButton()->text(), QStringLiteral("绑定"));

        forms.phoneField()->setText("13800138000");
        // The code is typed with spaces around it; checkCode() returns "4321" trimmed.
        forms.checkCodeField()->setText(" 4321 ");
        forms.registerPassWordFeild()->setText("secret12");
        const std::optional<MemberSession::Credentials> registration = forms.registrationInput();
        QVERIFY(registration);
        QCOMPARE(registration->mobile, QStringLiteral("13800138000"));
        QCOMPARE(registration->password, QStringLiteral("secret12"));
        QCOMPARE(forms.checkCode(), QStringLiteral("4321"));
        QCOMPARE(forms.codeTelephone(), std::optional<QString>(QStringLiteral("13800138000")));

        forms.userField()->setText("anyname");
        forms.passwordField()->setText("pw");
        const std::optional<MemberSession::Credentials> signIn = forms.signInInput();
        QVERIFY(signIn);
        // Whatever is in the user field is passed on as the mobile; here "anyname" is not
        // rejected.
        QCOMPARE(signIn->mobile, QStringLiteral("anyname"));
        QCOMPARE(signIn->password, QStringLiteral("pw"));
        // An empty toast shows that neither input raised a complaint.
        QCOMPARE(toastText(screen), QString());

        // After a registration whose sign-in failed: the telephone is offered, the password not.
        forms.offerSignIn("13800138000");
        QCOMPARE(forms.userField()->text(), QStringLiteral("13800138000"));
        QVERIFY(forms.passwordField()->text().isEmpty());

        QSignalSpy login(&forms, &LoginForms::loginClicked);
        QSignalSpy code(&forms, &LoginForms::checkCodeClicked);
        QSignalSpy reg(&forms, &LoginForms::registerClicked);
        QSignalSpy forget(&forms, &LoginForms::forgetClicked);
        for (QPushButton *button :
             {forms.loginButton(), forms.checkCodeButton(), forms.registerButton(), forms.forgetButton()})
            button->click();
        QVERIFY(login.size() == 1 && code.size() == 1 && reg.size() == 1 && forget.size() == 1);
        QVERIFY(roundTrip(m_server));
        // Four clicks, four signals, and none of the three sign-in paths received a request.
        QCOMPARE(m_server.requestCount("/verify") + m_server.requestCount("/user/login")
                     + m_server.requestCount("/member/bind/tel"),
                 0);
    }
};

ZOV_TEST_MAIN(TestLoginForms)
#include "tst_LoginForms.moc"
