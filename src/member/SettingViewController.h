#pragma once

#include "core/BaseViewController.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/TableView.h"

#include <QPointer>
#include <QStringList>

class QPushButton;

// The settings: profile and password (for a signed-in member), the about and version pages, the
// picture cache with its size and clearing, and signing out.
class SettingViewController : public BaseViewController,
                              public TableViewDataSource,
                              public TableViewDelegate,
                              public AlertViewDelegate
{
    Q_OBJECT
public:
    static constexpr int logoutAlertTag = 111;
    static constexpr int cacheAlertTag = 112;

    explicit SettingViewController(QObject *parent = nullptr);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // Own operations.
    void logout();
    void sureLogou();
    void clearCache();
    // The picture cache on disk in MiB.
    static double folderSizeAtPath();
    // "%.1fM" of a size in MiB.
    static QString sizeText(double mebibytes);
    void backClick();

    void alertViewClickedButtonAtIndex(AlertView *alertView, int buttonIndex) override;

    int numberOfSections(TableView *tableView) override;
    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;
    qreal heightForHeaderInSection(TableView *tableView, int section) override;
    QWidget *viewForHeaderInSection(TableView *tableView, int section) override;
    void didSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;

    TableView *tableView() const { return m_tableView; }
    QPushButton *logoutButton() const { return m_logouBt; }

private:
    void openCacheAlert();
    void pushScreen(ViewController *screen);
    void signedOut();

    QList<QStringList> m_titles;
    QPointer<TableView> m_tableView;
    QPointer<QPushButton> m_logouBt;
    bool m_signingOut = false;
};
