/*
 * Tests the share sheet against fake services: WeChat, Weibo and QQ clients whose installed state
 * each test sets, plus a fake share service that records calls and lets a test finish a pending
 * share with a chosen outcome. Each test gets new fakes in init(), and cleanup() closes the
 * screens and drops them. Most tests build a sheet through shownSheet(), tap a button by its title
 * and then check three things: the captioned row of buttons, the recorded share call and content,
 * and the toast left on the root screen. The share service reports the outcome only when the test
 * calls finishShare(), so a test can check for a toast both before and after the outcome arrives.
 */
#include "support/HandMouse.h"
#include "support/ScreenFixture.h"
#include "support/TestMain.h"

#include "core/BaseNavController.h"
#include "core/ShareView.h"
#include "platform/services/FakeQQClient.h"
#include "platform/services/FakeServices.h"
#include "platform/services/FakeShareService.h"
#include "platform/services/FakeWeChatClient.h"
#include "platform/services/FakeWeiboClient.h"
#include "platform/ui/Screen.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QStyleHints>

#include <memory>

using TestSupport::ScreenFixture;
using TestSupport::toastText;

class TestShareView : public QObject
{
    Q_OBJECT

    std::unique_ptr<FakeServices> m_services;
    // Opened by shownSheet() or by a test itself, and closed in cleanup(), so every test starts
    // with no screens showing.
    ScreenFixture m_screens;

    // A sheet built with WeChat, Weibo and QQ installed as given, shown over the navigation
    // controller's view by the root screen.
    std::unique_ptr<ShareView> shownSheet(const ShareModel &model, bool weChat = true, bool weibo = true,
                                          bool qq = true)
    {
        // The installed flags are set before the sheet is made because the sheet reads them when
        // it is built to decide which buttons to offer.
        m_services->weChat().setInstalled(weChat);
        m_services->weibo().setInstalled(weibo);
        m_services->qq().setInstalled(qq);
        auto sheet = std::make_unique<ShareView>(Screen::mainBounds());
        // The screens must be open before showOnView(), which needs the navigation controller's
        // view and the root screen.
        m_screens.open();
        sheet->showOnView(m_screens.nav()->view(), m_screens.root(), model);
        return sheet;
    }

    // The fixed content that most tests share; its url is kept as a string, and the tests compare
    // it with the shared content's QUrl.
    static ShareModel goods()
    {
        return {QStringLiteral("保温杯"), QStringLiteral("一杯到底"), QUrl(QStringLiteral("http://127.0.0.1:9/p.jpg")),
                QStringLiteral("http://127.0.0.1:9/product?id=g1")};
    }

    // The caption under each button, with the button's x, from the left.
    static QStringList row(const ShareView &sheet)
    {
        // A label counts as a button's caption when it has the same x and lies below the button.
        // The captions follow the order of buttons(), so the list shows both which targets are
        // offered and where they sit.
        QStringList captions;
        const QList<QLabel *> labels = sheet.shareBoard()->findChildren<QLabel *>();
        for (QPushButton *button : sheet.buttons()) {
            for (QLabel *label : labels) {
                if (label->x() == button->x() && label->y() > button->y())
                    captions << QStringLiteral("%1@%2").arg(label->text()).arg(button->x());
            }
        }
        return captions;
    }

    static void tap(ShareView &sheet, const QString &title)
    {
        // Relies on titles() and buttons() having the same order, so a title's index is also the
        // index of its button.
        const qsizetype i = sheet.titles().indexOf(title);
        QVERIFY2(i >= 0, qPrintable(title + " is not offered"));
        QTest::mouseClick(sheet.buttons().at(i), Qt::LeftButton);
    }

private slots:
    void init()
    {
        // New fakes for each test function and for each data row, so call counts and installed
        // flags never carry over from one test to the next.
        m_services = std::make_unique<FakeServices>();
    }

    void cleanup()
    {
        // The screens are closed before the fakes are dropped, while the services they may still
        // use are there.
        m_screens.close();
        m_services.reset();
    }

    void offersTheInstalledClientsAndAlwaysTheLink_data()
    {
        QTest::addColumn<bool>("weChat");
        QTest::addColumn<bool>("weibo");
        QTest::addColumn<bool>("qq");
        QTest::addColumn<QStringList>("row");
        // Each row starts at x 7 and steps to the next button. When a client is not installed, its
        // buttons drop out and the rest close up with no gap, so in "QQ only" the copy-link button
        // moves from 257 to 70. The copy-link button is offered in every row.
        QTest::newRow("all") << true << true << true
                             << QStringList{"微信朋友圈@7", "微信好友@70", "微博@132", "QQ空间@195", "复制链接@257"};
        QTest::newRow("QQ only") << false << false << true << QStringList{"QQ空间@7", "复制链接@70"};
        QTest::newRow("WeChat only") << true << false << false
                                     << QStringList{"微信朋友圈@7", "微信好友@70", "复制链接@132"};
        // The desktop: no outside application at all.
        QTest::newRow("none") << false << false << false << QStringList{"复制链接@7"};
    }

    void offersTheInstalledClientsAndAlwaysTheLink()
    {
        QFETCH(bool, weChat);
        QFETCH(bool, weibo);
        QFETCH(bool, qq);
        QFETCH(QStringList, row);
        std::unique_ptr<ShareView> sheet = shownSheet(goods(), weChat, weibo, qq);
        QCOMPARE(TestShareView::row(*sheet), row);
        for (int i = 0; i < sheet->buttons().size(); ++i) {
            // Tags run on from firstTag in row order; shareTo() takes these tags.
            QCOMPARE(sheet->buttons().at(i)->property("tag").toInt(), ShareView::firstTag + i);
            QCOMPARE(sheet->buttons().at(i)->size(), QSize(55, 55));
            QCOMPARE(sheet->buttons().at(i)->y(), 80);
        }
    }

    // With no fakes installed, the sheet sees no client at all and offers only the copy-link
    // title.
    void desktopClientsOfferOnlyTheLink()
    {
        // What the application installs outside the tests.
        m_services.reset();
        ShareView sheet(Screen::mainBounds());
        QCOMPARE(sheet.titles(), QStringList{ShareView::copyLinkTitle});
        // The fakes are restored before the sheet goes out of scope, so it is destroyed with
        // services present, as in every other test.
        m_services = std::make_unique<FakeServices>();
    }

    // The rest of the double click that opened the sheet falls on its shade: the sheet stays open,
    // and a tap after the double-click interval closes it.
    void theDoubleClickThatOpensTheSheetDoesNotCloseIt()
    {
        m_screens.open();
        QWidget *host = m_screens.nav()->view();
        auto *opener = new QPushButton(QStringLiteral("分享"), host);
        opener->setGeometry(10, 100, 80, 40);
        opener->show();
        ShareView sheet(Screen::mainBounds());
        connect(opener, &QPushButton::clicked, &sheet,
                [&] { sheet.showOnView(host, m_screens.root(), goods()); });

        TestSupport::HandMouse mouse;
        const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
        // The first click opens the sheet. The second click comes a quarter of the double-click
        // interval later, so it still belongs to the double click, and it lands on the shade
        // without closing the sheet. The third click comes well after the interval and closes the
        // sheet.
        mouse.click(opener, 0);
        QVERIFY(sheet.isShown());
        mouse.click(opener, interval / 4);
        QVERIFY(sheet.isShown());
        mouse.click(opener, 3 * interval);
        QVERIFY(!sheet.isShown());
    }

    void showsOverTheViewAndTheDimmedAreaClosesWithoutSharing()
    {
        std::unique_ptr<ShareView> sheet = shownSheet(goods());
        QWidget *host = m_screens.nav()->view();
        QCOMPARE(sheet->parentWidget(), host);
        // The sheet must be the host's last child so that it is drawn over the host's other
        // children.
        QCOMPARE(host->children().constLast(), sheet.get());
        // The board sits at the bottom of the screen, across its full width, with height
        // boardHeight.
        QCOMPARE(sheet->shareBoard()->geometry(),
                 QRect(0, Screen::height() - ShareView::boardHeight, Screen::width(), ShareView::boardHeight));

        // A tap at (10, 10) lands on the dimmed area above the board. It hides the sheet, takes it
        // off the host and moves the board down to the screen's height, and it never calls the
        // share service.
        QTest::mouseClick(sheet->bgView(), Qt::LeftButton, {}, QPoint(10, 10));
        QVERIFY(!sheet->isShown());
        QCOMPARE(sheet->parentWidget(), nullptr);
        QCOMPARE(sheet->shareBoard()->y(), Screen::height());
        QCOMPARE(m_services->share().callCount("share"), 0);
        // The sheet keeps its content and shows again.
        sheet->showOnView(host, m_screens.root(), sheet->shareModel());
        QCOMPARE(sheet->parentWidget(), host);
        QCOMPARE(sheet->shareModel().url, goods().url);
    }

    void eachTargetSharesTheContentAndReportsTheOutcome_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("platform");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("throughClient");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("toast");
        // Only Weibo gets the url appended after a space and goes through its client. The WeChat
        // and QQ targets pass the text alone and do not go through the client.
        const QString text = goods().text, url = goods().url;
        QTest::newRow("moments, shared") << ShareView::momentsTitle << int(SharePlatform::WeChatTimeline) << text
                                         << false << int(ShareState::Success) << "分享成功";
        QTest::newRow("friend, failed") << ShareView::friendTitle << int(SharePlatform::WeChatSession) << text << false
                                        << int(ShareState::Fail) << "分享失败";
        // The link rides in Weibo's text, apart from the words.
        QTest::newRow("weibo, cancelled") << ShareView::weiboTitle << int(SharePlatform::SinaWeibo)
                                          << text + " " + url << true << int(ShareState::Cancel) << "取消分享";
        // Begin is not a final outcome, so it leaves no toast.
        QTest::newRow("qzone, begun") << ShareView::qzoneTitle << int(SharePlatform::QZone) << text << false
                                      << int(ShareState::Begin) << "";
    }

    void eachTargetSharesTheContentAndReportsTheOutcome()
    {
        QFETCH(QString, target);
        QFETCH(int, platform);
        QFETCH(QString, text);
        QFETCH(bool, throughClient);
        QFETCH(int, state);
        QFETCH(QString, toast);
        std::unique_ptr<ShareView> sheet = shownSheet(goods());
        tap(*sheet, target);
        // Tapping a target closes the sheet before the share has finished.
        QVERIFY(!sheet->isShown());
        QCOMPARE(m_services->share().callCount("share"), 1);
        QCOMPARE(m_services->share().lastArguments("share").at(0).toInt(), platform);
        const ShareContent content = m_services->share().lastContent();
        QCOMPARE(content.title, goods().title);
        QCOMPARE(content.text, text);
        QCOMPARE(content.image, goods().image);
        QCOMPARE(content.url, QUrl(goods().url));
        QCOMPARE(content.throughClient, throughClient);
        // No toast may appear until the service reports the outcome; finishShare() returns true
        // while a share is pending.
        QCOMPARE(toastText(m_screens.root()), QString());
        QVERIFY(m_services->share().finishShare(ShareState(state)));
        QCOMPARE(toastText(m_screens.root()), toast);
    }

    void weiboWithoutTextSharesTheLinkAlone()
    {
        ShareModel model = goods();
        model.text.clear();
        std::unique_ptr<ShareView> sheet = shownSheet(model);
        tap(*sheet, ShareView::weiboTitle);
        // With empty text, Weibo's text is the url alone, with no leading space.
        QCOMPARE(m_services->share().lastContent().text, model.url);
    }

    void aClientRemovedSinceTheSheetWasBuiltIsNamed_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("toast");
        QTest::newRow("moments") << ShareView::momentsTitle << "未安装微信";
        QTest::newRow("friend") << ShareView::friendTitle << "未安装微信";
        QTest::newRow("weibo") << ShareView::weiboTitle << "未安装微博";
        QTest::newRow("qzone") << ShareView::qzoneTitle << "未安装QQ";
    }

    void aClientRemovedSinceTheSheetWasBuiltIsNamed()
    {
        QFETCH(QString, target);
        QFETCH(QString, toast);
        // The sheet is built with every client installed, so every target has a button. The
        // clients are uninstalled only after that, so the tap must find the missing client and
        // report it by name instead of sharing. Both WeChat targets report the same missing
        // client.
        std::unique_ptr<ShareView> sheet = shownSheet(goods());
        m_services->weChat().setInstalled(false);
        m_services->weibo().setInstalled(false);
        m_services->qq().setInstalled(false);
        tap(*sheet, target);
        QCOMPARE(toastText(m_screens.root()), toast);
        QCOMPARE(m_services->share().callCount("share"), 0);
    }

    void copiesTheLinkOnlyWhenThereIsOne_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("toast");
        QTest::newRow("link") << goods().url << goods().url << "复制成功";
        QTest::newRow("none") << "" << "before" << "复制失败";
        QTest::newRow("blank") << "  " << "before" << "复制失败";
    }

    void copiesTheLinkOnlyWhenThereIsOne()
    {
        QFETCH(QString, url);
        QFETCH(QString, clipboard);
        QFETCH(QString, toast);
        // The clipboard is seeded first so that a copy that did not happen shows up as "before".
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        ShareModel model = goods();
        model.url = url;
        // With no clients installed, only the copy-link button is offered. An empty or
        // whitespace-only url counts as no link: the clipboard keeps "before" and the toast
        // reports that the copy failed.
        std::unique_ptr<ShareView> sheet = shownSheet(model, false, false, false);
        tap(*sheet, ShareView::copyLinkTitle);
        QCOMPARE(QGuiApplication::clipboard()->text(), clipboard);
        QCOMPARE(toastText(m_screens.root()), toast);
        QCOMPARE(m_services->share().callCount("share"), 0);
    }

    void anOutcomeAfterTheScreenOrSheetIsGoneIsDropped()
    {
        // The screen that showed the sheet has gone: the outcome has no one to tell.
        std::unique_ptr<ShareView> sheet = shownSheet(goods());
        tap(*sheet, ShareView::friendTitle);
        // Closing the screens leaves the share pending. finishShare() still delivers the outcome,
        // and afterwards the sheet no longer holds its screen.
        m_screens.close();
        QVERIFY(m_services->share().finishShare(ShareState::Success));
        QCOMPARE(sheet->baseVC(), nullptr);
        // The sheet itself has gone: the service drops the outcome.
        sheet = shownSheet(goods());
        tap(*sheet, ShareView::friendTitle);
        QVERIFY(m_services->share().hasPendingShare());
        // Destroying the sheet withdraws its pending share, so a later outcome finds nothing to
        // finish and finishShare() returns false.
        sheet.reset();
        QVERIFY(!m_services->share().hasPendingShare());
        QVERIFY(!m_services->share().finishShare(ShareState::Success));
    }

    void aTagOutsideTheRowDoesNothing()
    {
        std::unique_ptr<ShareView> sheet = shownSheet(goods());
        // Valid tags run from firstTag to firstTag + count - 1. One tag past each end is rejected
        // without a share call or a toast.
        sheet->shareTo(ShareView::firstTag + int(sheet->titles().size()));
        sheet->shareTo(ShareView::firstTag - 1);
        QCOMPARE(m_services->share().callCount("share"), 0);
        QCOMPARE(toastText(m_screens.root()), QString());
    }
};

// The moc include that follows is needed because Q_OBJECT is declared in this .cpp file.
ZOV_TEST_MAIN(TestShareView)
#include "tst_ShareView.moc"
