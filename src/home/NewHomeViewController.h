#pragma once

#include "catalogue/SearchViewController.h"
#include "core/BaseViewController.h"
#include "core/ScreenLoad.h"
#include "home/HomeActivityCardView.h"
#include "home/HomeActivityPopup.h"
#include "platform/ui/ScrollView.h"

#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QPointer>
#include <QPushButton>

#include <memory>
#include <optional>

class ImageView;
class RecommendModuleModel;


// One title of the home's channel strip: grey at rest, red and full size when its channel shows.
class NavTitleView : public QWidget
{
    Q_OBJECT
public:
    NavTitleView(const QRect &frame, const QString &title, QWidget *parent = nullptr);
    QLabel *titleLabel() const { return m_titleLabel; }
    qreal scale() const { return m_scale; }
    // 0 to 1: the colour goes from grey to red and the size from 0.83 to 1.
    void setScale(qreal scale);
    static qreal textWidth(const QString &title);

private:
    QLabel *m_titleLabel;
    qreal m_scale = 0;
};

// The home tab: its own top bar (logo, search bar, scan / cancel / filter), the strip of channel
// titles and one page per channel: the activity page when the server offers one, "推荐", then a
// goods list per level-one category. Each channel loads when its page first settles.
class NewHomeViewController : public BaseViewController, public ScrollViewDelegate, public SearchViewControllerDelegate
{
    Q_OBJECT
public:
    explicit NewHomeViewController(QObject *parent = nullptr);
    ~NewHomeViewController() override;

    const QList<QJsonObject> &topCategory() const { return m_topCategory; }
    ScrollView *smallScrollView() const { return m_smallScrollView; }
    ScrollView *bigScrollView() const { return m_bigScrollView; }
    QList<NavTitleView *> titleViews() const;
    QList<ViewController *> channels() const;
    QPushButton *scanButton() const { return m_navRightBtn1; }
    QPushButton *cancelButton() const { return m_navRightBtn2; }
    QPushButton *filterButton() const { return m_navRightBtn3; }
    ImageView *leftLogo() const { return m_leftLogo; }
    QLineEdit *searchBar() const { return m_searchBar; }
    SearchViewController *searchViewController();

    int currentIndex() const;
    void requestTopCategory();
    void lblClick(int index);
    void seletedFirstTabbar();
    void saoyisao();
    void shaixuan();
    void searchBarCancel();
    void noNetworkRequestAgain() override;
    void failRequestAgain() override;

    // The activity pop-up (HomeActivityPopup): asked for after each load of the recommendation
    // channel (or at once when the activity page comes first) until an entry arrives.
    HomeActivityPopup *activityPopup() const { return m_activityPopup; }
    void isActivity() { m_activityPopup->ask(); }
    void initAcitivityUI() { m_activityPopup->build(); }
    void goAcitivity() { m_activityPopup->open(); }
    void delAcitivityWindow() { m_activityPopup->close(); }
    const std::optional<QJsonObject> &activityDic() const { return m_activityPopup->entry(); }
    QWidget *blackBgView() const { return m_activityPopup->dimming(); }
    HomeActivityCardView *activityView() const { return m_activityPopup->card(); }

    void searchViewControllerShouldBeginEditing(QLineEdit *searchBar) override;
    void starSearchKeyword(const QString &keyword) override;

    void scrollViewDidScroll(ScrollView *scrollView) override;
    void scrollViewDidEndDecelerating(ScrollView *scrollView) override;
    void scrollViewDidEndScrollingAnimation(ScrollView *scrollView) override;

protected:
    void viewDidLoad() override;
    void viewDidDisappear(bool animated) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void requestIndexActivity();
    void buildChannels();
    void settle();
    void showPage(int index);
    void updateRightButtons();

    QList<QJsonObject> m_topCategory;
    QString m_activityPath;
    QWidget *m_navigationView = nullptr;
    ImageView *m_leftLogo = nullptr;
    QPointer<QLineEdit> m_searchBar;
    QPointer<QObject> m_searchBarObject; // the same bar, for the event filter

    QPointer<SearchViewController> m_searchViewController;
    QPushButton *m_navRightBtn1 = nullptr;
    QPushButton *m_navRightBtn2 = nullptr;
    QPushButton *m_navRightBtn3 = nullptr;
    ScrollView *m_smallScrollView = nullptr;
    ScrollView *m_bigScrollView = nullptr;
    QList<QPointer<NavTitleView>> m_titles;
    QList<QPointer<ViewController>> m_channels;
    bool m_isScrolling = false;
    bool m_searching = false;
    ScreenLoad m_load{this};
    ScreenLoad m_activityLoad{this};
    bool m_categoriesShown = false;

    HomeActivityPopup *m_activityPopup;
};
