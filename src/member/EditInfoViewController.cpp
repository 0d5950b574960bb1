/*
 * Lets the member edit one profile text field on its own screen. The title chooses the key: "修改昵称"
 * gives "nickname", any other title "signature". The field is built in viewDidLoad and focused
 * once the screen has appeared. "确定" and the return key both call sure, which takes the text, pops
 * the screen and only then passes a non-empty value to the editor set by setUserVC.
 */
#include "member/EditInfoViewController.h"

#include "core/BarButtonItem.h"
#include "core/Palette.h"
#include "member/UserInfoViewController.h"
#include "platform/ui/Background.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

#include <QLineEdit>
#include <QPushButton>

EditInfoViewController::EditInfoViewController(QObject *parent) : BaseViewController(parent)
{
    setHidesBottomBarWhenPushed(true);
}

QString EditInfoViewController::key() const
{
    // Any other title gives "signature", and so does an empty one.
    return title() == QStringLiteral("修改昵称") ? QStringLiteral("nickname") : QStringLiteral("signature");
}

void EditInfoViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    QWidget *root = view();
    Background::fill(root, Palette::background);

    QPushButton *back = BarButtonItem::back();
    connect(back, &QPushButton::clicked, this, &EditInfoViewController::backClick);
    setLeftBarButtonItem(back);
    QPushButton *ensure = BarButtonItem::title(QStringLiteral("确定"));
    connect(ensure, &QPushButton::clicked, this, &EditInfoViewController::sure);
    setRightBarButtonItem(ensure);

    // The field is 30 pixels high and spans y 10 to 39, between one-pixel separators at y 9 and y
    // 40. Its 17-pixel left inset and width of W - 35 leave 18 pixels on the right.
    const int W = Screen::width();
    auto *top = new QWidget(root);
    top->setGeometry(0, 9, W, 1);
    Background::fill(top, Palette::separator);
    m_textField = new QLineEdit(root);
    m_textField->setGeometry(17, 10, W - 35, 30);
    m_textField->setFrame(false);
    m_textField->setClearButtonEnabled(true);
    m_textField->setFont(Palette::systemFont(Palette::bodyFontSize));
    m_textField->setStyleSheet(QStringLiteral("QLineEdit { background: white; }"));
    connect(m_textField, &QLineEdit::returnPressed, this, &EditInfoViewController::sure);
    auto *bottom = new QWidget(root);
    bottom->setGeometry(0, 40, W, 1);
    Background::fill(bottom, Palette::separator);
}

void EditInfoViewController::viewDidAppear(bool animated)
{
    BaseViewController::viewDidAppear(animated);
    // m_textField stays null until viewDidLoad has run, so before that no focus is set.
    if (m_textField)
        m_textField->setFocus();
}

void EditInfoViewController::sure()
{
    // The text is captured first, because the screen is popped before the value is handed on. With
    // no field the text is empty and nothing is handed on.
    const QString text = m_textField ? m_textField->text() : QString();
    if (m_textField)
        m_textField->clearFocus();
    backClick();
    // An empty text leaves the profile as it was. m_userVC is a QPointer, so it is null once the
    // editor has been destroyed.
    if (!text.isEmpty() && m_userVC)
        m_userVC->changeValue(key(), text);
}

void EditInfoViewController::backClick()
{
    // The screen is popped only while it is on top. The button and the return key both lead here,
    // and a second call does not pop the screen below this one.
    if (NavigationController *nav = navigationController())
        if (nav->topViewController() == this)
            nav->popViewControllerAnimated(true);
}
