#pragma once

#include "platform/ui/TabBarController.h"

#include <QLabel>
#include <QPointer>
#include <QVariant>

#include "app/TabBarButton.h"
#include "home/NewHomeViewController.h"
#include "member/MyViewController.h"

// The application's root: the first-launch guide, or the four tabs (home, categories, cart,
// member centre) under the shop's own image tab bar with the cart badge; routes pushes to screens.
class MainViewController : public TabBarController, public TabBarControllerDelegate
{
    Q_OBJECT
public:
    explicit MainViewController(QObject *parent = nullptr);
    ~MainViewController() override;

    void viewDidLoad() override;

    // Builds the tabs once the guide has let the member in, then routes a push kept meanwhile.
    void updateTabbarViewController();
    void _createViewControllers();
    void _createTabbarView();

    // Shows the cart count on the cart button: 0, "0" and nothing hide it; above 99 shows "99".
    void showBadgeValue(const QVariant &value);
    // Switches tabs from code (0-3).
    void selectIndex(int index);
    // The action of the bar's buttons.
    void selectTab(TabBarButton *b);
    // Opens the screen a push names ("activity", "cate", "goods", "many", "bonus", "joinzov", "info").
    void APNSpushToViewControllerType(const QString &type, const QString &parameter);

    QWidget *tabbarView() const { return m_tabbarView; }
    TabBarButton *button() const { return m_button; }
    TabBarButton *buttonWithTag(int tag) const;
    QLabel *badgeValue();
    QString pushType() const { return m_pushType; }
    QString pushParameter() const { return m_pushParameter; }
    NewHomeViewController *home() const { return m_home; }
    MyViewController *my() const { return m_my; }

private:
    QPointer<QWidget> m_tabbarView;
    QPointer<TabBarButton> m_button;
    QPointer<QLabel> m_badgeValue;
    QString m_pushType;
    QString m_pushParameter;
    QPointer<NewHomeViewController> m_home;
    QPointer<MyViewController> m_my;
};
