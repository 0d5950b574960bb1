#pragma once

#include "core/BaseViewController.h"

#include "member/UserInfoViewController.h"

#include <QLineEdit>
#include <QPointer>

// One line of text for the profile editor: the nickname when titled "修改昵称", else the
// signature. "确定" (or the return key) goes back and hands a non-empty text to the editor.
class EditInfoViewController : public BaseViewController
{
    Q_OBJECT
public:
    explicit EditInfoViewController(QObject *parent = nullptr);

    UserInfoViewController *userVC() const { return m_userVC; }
    void setUserVC(UserInfoViewController *editor) { m_userVC = editor; }
    // The profile key this screen edits, from its title.
    QString key() const;

    QLineEdit *textField() const { return m_textField; }
    void sure();

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

private:
    void backClick();

    QPointer<UserInfoViewController> m_userVC;
    QPointer<QLineEdit> m_textField;
};
