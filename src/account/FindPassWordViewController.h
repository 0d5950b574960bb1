#pragma once

#include "core/BaseViewController.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

class AccountReply;
class CodeCountdown;

// Sets a new password for a telephone account once an SMS code confirms it: passWordType 0
// resets a forgotten password ("找回密码", "/user/reset"), 1 changes the signed-in member's
// ("修改密码", "/member/password"). It never signs anyone in or out; after success it closes.
class FindPassWordViewController : public BaseViewController
{
    Q_OBJECT
public:
    enum PassWordType : int { ResetPassword = 0, ChangePassword = 1 };

    explicit FindPassWordViewController(QObject *parent = nullptr);

    // The mode, set before the push; any other number is taken as 0.
    int passWordType() const { return m_passWordType; }
    void setPassWordType(int type);

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

    // Actions of the buttons: the code request, the save, "忘记密码？" (mode 1) and the back button.
    void checkCodeButton();
    void saveAction();
    void changePassword();
    void leftButton();
    // Every field gives up the keyboard.
    void takeKeyboard();

    QLineEdit *phoneField() const { return m_phoneField; }
    QLineEdit *checkCodeField() const { return m_checkCodeField; }
    QLineEdit *newPassWordField() const { return m_newPassWordFeild; }
    QPushButton *codeButton() const { return m_checkCodeButton; }
    QPushButton *saveButton() const { return m_saveButton; }
    // "忘记密码？": mode 1 only, null otherwise.
    QPushButton *forgetButton() const { return m_forgetButton; }
    CodeCountdown *countdown() const { return m_countdown; }

    // The toast for a telephone that breaks the mobile rule, or empty when it keeps it.
    static QString mobileProblem(const QString &telephone);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void initView();
    QLineEdit *addRow(int row, const QString &caption, const QString &placeholder, int fieldShortening);
    // The checks both buttons begin with, the network then the telephone; false after a toast.
    bool mayAskFor(const QString &telephone);
    // What the member is told of a request that did not go through: a refusal's text or a
    // plain refusal, the failure text for a failed request or a malformed answer.
    void showNotDone(const AccountReply &answer);

    int m_passWordType = ResetPassword;
    QPointer<QLineEdit> m_phoneField;
    QPointer<QLineEdit> m_checkCodeField;
    QPointer<QLineEdit> m_newPassWordFeild;
    QPointer<QPushButton> m_checkCodeButton;
    QPointer<QPushButton> m_saveButton;
    QPointer<QPushButton> m_forgetButton;
    CodeCountdown *m_countdown = nullptr;
    // A request of each button is on its way: another tap sends nothing more.
    bool m_requestingCode = false;
    bool m_saving = false;
};
