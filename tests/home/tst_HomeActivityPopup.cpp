#include "support/FakeShopServer.h"
#include "support/FocusWatch.h"
#include "support/HandMouse.h"
#include "support/HeldReplies.h"
#include "support/JsonFixture.h"
#include "support/ScreenFixture.h"
#include "support/TestMain.h"
#include "PopupPicture.h"

#include "app/ScreenTable.h"
#include "core/BaseNavController.h"
#include "core/NetWorking.h"
#include "core/ZOVWebViewController.h"
#include "home/HomeActivityCardView.h"
#include "home/NewHomeViewController.h"
#include "home/RecommendModuleModel.h"
#include "home/RecommendViewController.h"
#include "platform/foundation/ImageLoader.h"
#include "platform/foundation/Reachability.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"

#include <QAbstractAnimation>
#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QStyleHints>
#include <QPushButton>

#include <algorithm>
#include <memory>

namespace {
using TestSupport::json;

const QString kPicture = PopupPicture::path;

QUrl pictureAddress(const QString &path = kPicture)
{
    return NetWorking::defaultNetWorking().originalImageAddress(path);
}

// The application's root as far as the pop-up sees it: the home on the first tab of a tab bar,
// a plain screen on the second.
struct Tabs
{
    Tabs()
    {
        window = std::make_unique<Window>();
        home = new NewHomeViewController;
        homeNav = new BaseNavController(home);
        otherNav = new BaseNavController(new BaseViewController);
        auto *controller = new TabBarController;
        controller->setViewControllers({homeNav, otherNav});
        tabs = controller;
        window->setRootViewController(controller);
        window->makeKeyAndVisible();
    }
    ~Tabs()
    {
        window.reset();
        TestSupport::settle();
    }
    RecommendViewController *recommend() const
    {
        for (ViewController *channel : home->channels())
            if (auto *r = qobject_cast<RecommendViewController *>(channel))
                return r;
        return nullptr;
    }
    QList<HomeActivityCardView *> cards() const { return window->findChildren<HomeActivityCardView *>(); }
    // What a finger on the tab bar's centre touches: the bar, or what lies over it.
    bool tabBarCovered() const
    {
        TabBar *bar = tabs->tabBar();
        QWidget *top = tabs->view()->childAt(bar->geometry().center());
        return top && top != bar && !bar->isAncestorOf(top);
    }

    std::unique_ptr<Window> window;
    QPointer<TabBarController> tabs;
    QPointer<NewHomeViewController> home;
    QPointer<BaseNavController> homeNav;
    QPointer<BaseNavController> otherNav;
};
} // namespace

// The home's activity pop-up: asked for after the recommendation channel loads, shown as a card
// once its picture has arrived, on the home tab unless forced over everything.
class TestHomeActivityPopup : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(TestSupport::serveShop(m_server, true));
        ScreenTable::defineAll();
    }
    void init()
    {
        QVERIFY(TestSupport::freshRecord(m_server));
        ImageLoader::shared().clearMemory();
        ImageLoader::shared().clearDisk();
        Reachability::shared().setStatusForTesting(Reachability::ReachableViaWiFi);
        m_server.setJson("/attr/category", json("[{'id':'1','name':'母婴'}]"));
        m_server.setJson("/mobile/indexactivity", QJsonArray());
        m_server.setJson("/mobile/index", json("{}"));
        m_server.setReply(pictureAddress().path(), FakeReply::text(PopupPicture::png(), "image/png"));
    }
    void cleanup()
    {
        Animations::setEnabled(false);
        TestSupport::settle();
    }

    void entry_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("tab");
        QTest::addColumn<FakeReply>("picture");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("forced");
        const FakeReply png = FakeReply::text(PopupPicture::png(), "image/png");
        const FakeReply missing = FakeReply::text("no", "text/plain", 404);
        const FakeReply notAPicture = FakeReply::text("<html></html>", "image/png");
        const QString plain = "{'pic_url':'pop/card.png','activity_url':'/act/9'}";
        QTest::newRow("home tab") << plain << 0 << png << true << false;
        QTest::newRow("home tab, forceopen 0") << "{'pic_url':'pop/card.png','forceopen':0}" << 0 << png << true << false;
        QTest::newRow("forced on the home tab") << "{'pic_url':'pop/card.png','forceopen':1}" << 0 << png << true << true;
        QTest::newRow("another tab: dropped") << plain << 1 << png << false << false;
        QTest::newRow("another tab, forceopen 2: dropped")
            << "{'pic_url':'pop/card.png','forceopen':2}" << 1 << png << false << false;
        QTest::newRow("another tab, forced") << "{'pic_url':'pop/card.png','forceopen':1}" << 1 << png << true << true;
        QTest::newRow("another tab, forced as text")
            << "{'pic_url':'pop/card.png','forceopen':'1'}" << 1 << png << true << true;
        QTest::newRow("empty pic_url") << "{'pic_url':'','activity_url':'/act/9','forceopen':1}" << 0 << png << false
                                       << false;
        QTest::newRow("no pic_url") << "{'activity_url':'/act/9'}" << 0 << png << false << false;
        QTest::newRow("null pic_url") << "{'pic_url':null,'activity_url':'/act/9'}" << 0 << png << false << false;
        QTest::newRow("picture missing") << plain << 0 << missing << false << false;
        QTest::newRow("picture missing, forced")
            << "{'pic_url':'pop/card.png','activity_url':'/act/9','forceopen':1}" << 0 << missing << false << false;
        QTest::newRow("not a picture") << plain << 0 << notAPicture << false << false;
        QTest::newRow("picture path leaves the image host")
            << "{'pic_url':'http://elsewhere.example/a.png','activity_url':'/act/9'}" << 0 << png << false << false;
    }
    void entry()
    {
        QFETCH(QString, entry);
        QFETCH(int, tab);
        QFETCH(FakeReply, picture);
        QFETCH(bool, shown);
        QFETCH(bool, forced);
        m_server.setReply(pictureAddress().path(), picture);
        m_server.setReply("/activity", FakeReply::envelope(QJsonArray{json(entry.toUtf8())}));
        Tabs app;
        app.tabs->setSelectedIndex(tab);
        QVERIFY(m_server.waitForAnswer("/activity"));
        ZOV_TRY_VERIFY(app.home->activityDic().has_value());
        if (app.home->activityView()) {
            // The card waits for its picture, hidden.
            QVERIFY(TestSupport::waitForImage(pictureAddress()));
        }
        QVERIFY(TestSupport::roundTrip(m_server));

        QCOMPARE(app.homeNav->viewControllers().size(), 1); // nothing pushed unasked
        QCOMPARE(app.otherNav->viewControllers().size(), 1);
        QCOMPARE(app.tabs->selectedIndex(), tab);
        QCOMPARE(m_server.requestCount("/activity"), 1);
        if (!shown) {
            ZOV_TRY_VERIFY(app.cards().isEmpty());
            QVERIFY(!app.home->blackBgView());
            QVERIFY(!app.tabBarCovered());
            return;
        }
        ZOV_TRY_VERIFY(app.home->activityView() && app.home->activityView()->isVisible());
        HomeActivityCardView *card = app.home->activityView();
        QCOMPARE(app.cards().size(), 1);
        QVERIFY(app.home->blackBgView()->isVisible());
        QVERIFY(!card->imageView()->image().isNull());
        QCOMPARE(card->geometry(), QRect((Screen::width() - 250) / 2, (Screen::height() - 300) / 2, 250, 300));
        QCOMPARE(app.home->blackBgView()->size(), app.tabs->view()->size());
        // Only a forced card covers the tab bar; it has no close button.
        QCOMPARE(app.tabBarCovered(), forced);
        QCOMPARE(card->closeButton() == nullptr, forced);
        QCOMPARE(card->parentWidget(), forced ? app.tabs->view() : app.home->view());
        if (!forced) {
            QVERIFY(card->closeButton()->isVisible());
            QCOMPARE(card->closeButton()->geometry(), QRect(250 - 35, 0, 35, 35));
        }
    }

    // A tap on the picture opens the promoted page with the entry's share data and closes the card;
    // a forced card is no exception, so the member always has a way out.
    void tap_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("page");
        QTest::addColumn<bool>("sharing");
        const QString share = ",'sharetitle':'年货节','sharebody':'满199减50','sharepic':'s/1.png','sharelink':'https://m.example/s'";
        QTest::newRow("shared page") << "{'pic_url':'pop/card.png','activity_url':'/act/9?from=pop','isshare':1" + share + "}"
                                     << 0 << "/act/9?from=pop" << true;
        QTest::newRow("isshare as text") << "{'pic_url':'pop/card.png','activity_url':'/act/9','isshare':'1'" + share + "}"
                                         << 0 << "/act/9" << true;
        QTest::newRow("isshare 0") << "{'pic_url':'pop/card.png','activity_url':'/act/9','isshare':0" + share + "}" << 0
                                   << "/act/9" << false;
        QTest::newRow("isshare 2") << "{'pic_url':'pop/card.png','activity_url':'/act/9','isshare':2" + share + "}" << 0
                                   << "/act/9" << false;
        QTest::newRow("forced over another tab")
            << "{'pic_url':'pop/card.png','activity_url':'/act/9','forceopen':1,'isshare':1" + share + "}" << 1
            << "/act/9" << true;
        QTest::newRow("no page: the tap closes") << "{'pic_url':'pop/card.png','activity_url':''}" << 0 << QString()
                                                 << false;
        QTest::newRow("forced, no page: the tap closes")
            << "{'pic_url':'pop/card.png','forceopen':1}" << 1 << QString() << false;
    }
    void tap()
    {
        QFETCH(QString, entry);
        QFETCH(int, tab);
        QFETCH(QString, page);
        QFETCH(bool, sharing);
        m_server.setReply("/activity", FakeReply::envelope(QJsonArray{json(entry.toUtf8())}));
        Tabs app;
        app.tabs->setSelectedIndex(tab);
        ZOV_TRY_VERIFY(app.home->activityView() && app.home->activityView()->isVisible());
        QTest::mouseClick(app.home->activityView()->imageView(), Qt::LeftButton);
        app.homeNav->finishTransition();
        ZOV_TRY_VERIFY(app.cards().isEmpty());
        QVERIFY(!app.home->blackBgView());
        if (page.isEmpty()) {
            QVERIFY(!app.tabBarCovered());
            QCOMPARE(app.homeNav->viewControllers().size(), 1);
            QCOMPARE(app.tabs->selectedIndex(), tab);
            return;
        }
        // The page opens where the member sees it: on the home tab.
        QCOMPARE(app.tabs->selectedIndex(), 0);
        auto *web = qobject_cast<ZOVWebViewController *>(app.homeNav->topViewController());
        QVERIFY(web);
        QCOMPARE(web->requestUrl(), page);
        QCOMPARE(web->webviewType(), 0);
        QCOMPARE(web->rightBarButtonItem() != nullptr, sharing);
        if (sharing) {
            const ZOVShareContent content = web->shareContent();
            QCOMPARE(content.title, QStringLiteral("年货节"));
            QCOMPARE(content.text, QStringLiteral("满199减50"));
            QCOMPARE(content.url, QStringLiteral("https://m.example/s"));
            QCOMPARE(content.image, NetWorking::defaultNetWorking().originalImageAddress(QStringLiteral("s/1.png")));
        }
        // Back on the home, the card does not come again.
        QCOMPARE(m_server.requestCount("/activity"), 1);
    }

    // A forced card stays over the tab bar and every tab: a tap on the dimming does nothing, and a
    // tab chosen by the application (a notification) does not bring the bar over it.
    void forcedCardStaysOnTop()
    {
        m_server.setReply("/activity", FakeReply::envelope(json("[{'pic_url':'pop/card.png','forceopen':1,'activity_url':'/act/9'}]")));
        Tabs app;
        ZOV_TRY_VERIFY(app.home->activityView() && app.home->activityView()->isVisible());
        QTest::mouseClick(app.home->blackBgView(), Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseClick(app.home->blackBgView(), Qt::LeftButton, {}, app.tabs->tabBar()->geometry().center());
        QVERIFY(app.home->activityView() && app.home->activityView()->isVisible());
        QCOMPARE(app.tabs->selectedIndex(), 0);
        app.tabs->setSelectedIndex(1);
        QVERIFY(app.tabBarCovered());
        app.tabs->setSelectedIndex(0);
        QVERIFY(app.tabBarCovered());
        QCOMPARE(app.homeNav->viewControllers().size(), 1);
    }

    // A forced card lives on the tab bar controller's view: when the home goes (its tab is
    // replaced), the card and its dimming go with it and the tab bar takes taps again.
    void homeGoneTakesItsForcedCard()
    {
        m_server.setReply("/activity", FakeReply::envelope(json("[{'pic_url':'pop/card.png','forceopen':1,'activity_url':'/act/9'}]")));
        Tabs app;
        ZOV_TRY_VERIFY(app.home->activityView() && app.home->activityView()->isVisible());
        const QPointer<QWidget> card = app.home->activityView();
        const QPointer<QWidget> dimming = app.home->blackBgView();
        QVERIFY(app.tabBarCovered());
        app.tabs->setViewControllers({app.otherNav});
        ZOV_TRY_VERIFY(!app.home);
        QVERIFY(!card);
        QVERIFY(!dimming);
        QVERIFY(!app.tabBarCovered());
        QVERIFY(app.cards().isEmpty());
    }

    // The card comes unasked, seconds after the home has loaded: the tail of a double click the
    // member began on the page under it stays with the page, not the card. While the card is up,
    // nothing beneath takes a tap; nor does the card while it grows. A tap of the member's own on
    // the picture opens the page.
    void aCardThatComesTakesNoTapMeantForThePageUnderIt_data()
    {
        QTest::addColumn<bool>("animated");
        QTest::newRow("at once") << false;
        QTest::newRow("growing") << true;
    }
    void aCardThatComesTakesNoTapMeantForThePageUnderIt()
    {
        QFETCH(bool, animated);
        HeldReplies held(m_server, "/activity",
                         {FakeReply::envelope(json("[{'pic_url':'pop/card.png','activity_url':'/act/9'}]"))});
        Tabs app;
        QVERIFY(m_server.waitForRequest("/activity"));
        ZOV_TRY_COMPARE(app.home->titleViews().size(), 2);
        TestSupport::HandMouse hand;
        QWidget *window = app.window.get();
        const QRect cardFrame((Screen::width() - 250) / 2, (Screen::height() - 300) / 2, 250, 300);
        const QPoint onCard = cardFrame.center();
        hand.click(window, onCard, 0); // on the page, where the card is about to come
        Animations::setEnabled(animated);
        held.release(0);
        ZOV_TRY_VERIFY(app.home->activityView() && app.home->activityView()->isVisible());
        HomeActivityCardView *card = app.home->activityView();
        QCOMPARE(window->childAt(onCard), card->imageView());

        const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
        hand.click(window, onCard, 100);
        QVERIFY(TestSupport::roundTrip(m_server));
        QCOMPARE(app.homeNav->viewControllers().size(), 1);
        QVERIFY(app.home->activityView() && app.home->activityView()->isVisible());

        // The strip lies under the dimming: a tap there changes no channel.
        NavTitleView *second = app.home->titleViews().at(1);
        hand.click(window, second->mapTo(window, second->rect().center()), 2 * interval);
        QVERIFY(TestSupport::roundTrip(m_server));
        QCOMPARE(app.home->currentIndex(), 0);
        QVERIFY(app.home->activityView() && app.home->activityView()->isVisible());

        if (animated) {
            hand.click(window, onCard, 3 * interval); // long after the last tap, but while it grows
            QVERIFY(TestSupport::roundTrip(m_server));
            QCOMPARE(app.homeNav->viewControllers().size(), 1);
            // Grown: the card starts at its full size before the first frame of its grow, so its
            // scale alone cannot tell that the grow is over.
            const auto growing = [card] {
                const QList<QAbstractAnimation *> animations = card->findChildren<QAbstractAnimation *>();
                return std::any_of(animations.cbegin(), animations.cend(), [](const QAbstractAnimation *a) {
                    return a->state() == QAbstractAnimation::Running;
                });
            };
            ZOV_TRY_VERIFY(!growing());
            QCOMPARE(card->scale(), 1.0);
            Animations::setEnabled(false);
        }
        hand.click(window, onCard, 4 * interval);
        app.homeNav->finishTransition();
        auto *web = qobject_cast<ZOVWebViewController *>(app.homeNav->topViewController());
        QVERIFY(web);
        QCOMPARE(web->requestUrl(), QStringLiteral("/act/9"));
        ZOV_TRY_VERIFY(app.cards().isEmpty());
    }

    void closeButtonClosesForGood()
    {
        m_server.setReply("/activity", FakeReply::envelope(json("[{'pic_url':'pop/card.png','activity_url':'/act/9'}]")));
        Tabs app;
        ZOV_TRY_VERIFY(app.home->activityView() && app.home->activityView()->isVisible());
        app.home->activityView()->closeButton()->click();
        ZOV_TRY_VERIFY(app.cards().isEmpty());
        QCOMPARE(app.homeNav->viewControllers().size(), 1);
        // Closing again, or a second build, changes nothing.
        app.home->delAcitivityWindow();
        app.home->initAcitivityUI();
        QVERIFY(TestSupport::roundTrip(m_server));
        QVERIFY(app.cards().isEmpty());
        QVERIFY(!app.home->blackBgView());
    }

    // Closing the card hands the keyboard back to where it was before the card came: to the field
    // that had it, its text not selected (the member's next key would replace it), or to nothing
    // when nothing had it. No widget next in the focus chain takes it, not even for a moment.
    void closingGivesTheFocusBack_data()
    {
        QTest::addColumn<bool>("fieldFocused");
        QTest::addColumn<bool>("byCloseButton"); // else a tap on the picture of a card without a page
        for (const bool focused : {true, false})
            for (const bool closeButton : {true, false})
                QTest::addRow("%s, %s", focused ? "a field had it" : "nothing had it",
                              closeButton ? "关闭" : "picture")
                    << focused << closeButton;
    }
    void closingGivesTheFocusBack()
    {
        QFETCH(bool, fieldFocused);
        QFETCH(bool, byCloseButton);
        HeldReplies held(m_server, "/activity", {FakeReply::envelope(json("[{'pic_url':'pop/card.png'}]"))});
        Tabs app;
        app.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(app.window.get()));
        const QString typed = QStringLiteral("已输入的文字");
        auto *field = new QLineEdit(typed, app.home->view());
        field->setGeometry(10, 100, 200, 30);
        field->show();
        TestSupport::focusOn(fieldFocused ? field : nullptr);
        QWidget *const before = QApplication::focusWidget();
        QCOMPARE(before, fieldFocused ? field : nullptr);

        QVERIFY(m_server.waitForRequest("/activity"));
        held.release(0);
        ZOV_TRY_VERIFY(app.home->activityView() && app.home->activityView()->isVisible());
        HomeActivityCardView *card = app.home->activityView();
        QWidget *target = byCloseButton ? static_cast<QWidget *>(card->closeButton()) : card->imageView();
        const TestSupport::FocusWatch watch;
        TestSupport::HandMouse hand;
        hand.click(target, 0);
        ZOV_TRY_VERIFY(app.cards().isEmpty());

        QCOMPARE(QApplication::focusWidget(), before);
        QVERIFY(!field->hasSelectedText());
        QCOMPARE(field->text(), typed);
        // The close button takes it while pressed; no other widget takes it at any moment.
        QCOMPARE(watch.stranger([before, target](const QWidget *w) { return w == before || w == target; }), QString());
    }

    // The server is asked after every load of the recommendation channel until it offers an entry;
    // once one came, shown and closed or dropped, it is not asked again.
    void askingAgain_data()
    {
        QTest::addColumn<FakeReply>("first");
        QTest::addColumn<int>("asks");
        QTest::newRow("refused") << FakeReply::envelope(QStringLiteral("稍后"), "error") << 2;
        QTest::newRow("empty list") << FakeReply::envelope(QJsonArray()) << 2;
        QTest::newRow("msg not a list") << FakeReply::envelope(QStringLiteral("none")) << 2;
        QTest::newRow("element not an object") << FakeReply::envelope(json("[1]")) << 2;
        QTest::newRow("request failed") << FakeReply::dropped() << 2;
        QTest::newRow("entry, card closed") << FakeReply::envelope(json("[{'pic_url':'pop/card.png'}]")) << 1;
        QTest::newRow("entry without picture") << FakeReply::envelope(json("[{'pic_url':''}]")) << 1;
        QTest::newRow("entry on another tab") << FakeReply::envelope(json("[{'pic_url':'pop/card.png'}]")) << 1;
    }
    void askingAgain()
    {
        QFETCH(FakeReply, first);
        QFETCH(int, asks);
        m_server.enqueueReply("/activity", first);
        m_server.setReply("/activity", FakeReply::envelope(json("[{'pic_url':'pop/card.png','activity_url':'/act/9'}]")));
        Tabs app;
        if (QByteArray(QTest::currentDataTag()) == "entry on another tab")
            app.tabs->setSelectedIndex(1);
        QVERIFY(m_server.waitForAnswer("/activity"));
        if (app.home->activityView() || QByteArray(QTest::currentDataTag()) == "entry, card closed") {
            ZOV_TRY_VERIFY(app.home->activityView() && app.home->activityView()->isVisible());
            app.home->activityView()->closeButton()->click();
        }
        QVERIFY(TestSupport::roundTrip(m_server));
        app.tabs->setSelectedIndex(0);
        ZOV_TRY_VERIFY(app.recommend());
        app.recommend()->requestHomeRecommendData();
        QVERIFY(m_server.waitForAnswer("/mobile/index", 2));
        QVERIFY(TestSupport::roundTrip(m_server));
        QVERIFY(TestSupport::roundTrip(m_server));
        QCOMPARE(m_server.requestCount("/activity"), asks);
        if (asks == 2) // the entry that came at last shows
            ZOV_TRY_VERIFY(app.home->activityView() && app.home->activityView()->isVisible());
        else
            QVERIFY(!app.home->activityView());
    }

    // Two loads that ask before either answer comes (the activity page and the recommendation, or
    // two quick reloads) build one card.
    void overlappingRepliesBuildOneCard()
    {
        m_server.enqueueReply("/activity", FakeReply::envelope(QJsonArray()));
        m_server.setReply("/activity", FakeReply::envelope(json("[{'pic_url':'pop/card.png','activity_url':'/act/9'}]")));
        Tabs app;
        QVERIFY(m_server.waitForAnswer("/activity"));
        QVERIFY(TestSupport::roundTrip(m_server));
        QVERIFY(!app.home->activityDic());
        app.home->isActivity();
        app.home->isActivity();
        QVERIFY(m_server.waitForAnswer("/activity", 3));
        ZOV_TRY_VERIFY(app.home->activityView() && app.home->activityView()->isVisible());
        QVERIFY(TestSupport::roundTrip(m_server));
        QVERIFY(TestSupport::waitForImage(pictureAddress()));
        QCOMPARE(app.cards().size(), 1);
        QCOMPARE(app.home->blackBgView()->parentWidget()->findChildren<QWidget *>(QStringLiteral("activityDimming")).size(), 1);
        app.home->activityView()->closeButton()->click();
        ZOV_TRY_VERIFY(app.cards().isEmpty());
    }

    // With the activity page as the first channel the recommendation is not loaded at first: the
    // pop-up is asked for as soon as the channels are built.
    void activityPageFirstAsksAtOnce()
    {
        m_server.setReply("/mobile/indexactivity", FakeReply::envelope(json("[{'params_value':'双十二','pic':'/act/12'}]")));
        m_server.setReply("/activity", FakeReply::envelope(json("[{'pic_url':'pop/card.png'}]")));
        Tabs app;
        QVERIFY(m_server.waitForAnswer("/activity"));
        ZOV_TRY_VERIFY(app.home->activityView() && app.home->activityView()->isVisible());
        QCOMPARE(m_server.requestCount("/mobile/index"), 0);
    }

    // A card whose picture arrives while an alert waits for its answer (the version alert at
    // start) stays hidden, its dimming too; it shows once every open alert has been answered, an
    // alert opened by the answer included.
    void waitsForTheOpenAlert_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("chained"); // the answer opens another alert
        QTest::newRow("closable card") << "{'pic_url':'pop/card.png','activity_url':'/act/9'}" << false;
        QTest::newRow("forced card") << "{'pic_url':'pop/card.png','forceopen':1}" << false;
        QTest::newRow("an answer that asks again") << "{'pic_url':'pop/card.png','activity_url':'/act/9'}" << true;
    }
    void waitsForTheOpenAlert()
    {
        QFETCH(QString, entry);
        QFETCH(bool, chained);
        // Answers as the application's version alert is answered; may open one more alert.
        struct Answer : AlertViewDelegate
        {
            bool askAgain = false;
            void alertViewClickedButtonAtIndex(AlertView *, int) override
            {
                if (std::exchange(askAgain, false))
                    (new AlertView(QStringLiteral("版本更新"), QStringLiteral("再看一次"), this, QStringLiteral("取消"),
                                   {QStringLiteral("去更新")}))
                        ->show();
            }
        } answer;
        answer.askAgain = chained;
        m_server.setReply("/activity", FakeReply::envelope(QJsonArray{json(entry.toUtf8())}));
        Tabs app;
        (new AlertView(QStringLiteral("版本更新"), QStringLiteral("新版本"), &answer, QStringLiteral("取消"),
                       {QStringLiteral("去更新")}))
            ->show();
        QVERIFY(m_server.waitForAnswer("/activity"));
        ZOV_TRY_VERIFY(app.home->activityView());
        QVERIFY(TestSupport::waitForImage(pictureAddress()));
        // The picture is on the card: the card was asked to show.
        ZOV_TRY_VERIFY(!app.home->activityView()->imageView()->image().isNull());
        const auto hidden = [&app] {
            return !app.home->activityView()->isVisible() && !app.home->blackBgView()->isVisible() && !app.tabBarCovered();
        };
        QVERIFY(hidden());

        for (int answered = 0; answered < (chained ? 2 : 1); ++answered) {
            QVERIFY(hidden());
            ZOV_TRY_COMPARE(AlertView::visibleAlerts().size(), 1);
            AlertView::visibleAlerts().first()->buttonAtIndex(0)->click();
            TestSupport::settle();
        }
        ZOV_TRY_VERIFY(app.home->activityView()->isVisible());
        QVERIFY(app.home->blackBgView()->isVisible());
        QVERIFY(AlertView::visibleAlerts().isEmpty());
        QCOMPARE(app.cards().size(), 1);
    }

private:
    FakeShopServer m_server;
};

ZOV_TEST_MAIN(TestHomeActivityPopup)
#include "tst_HomeActivityPopup.moc"
