// The ways in fit the smallest window: the guide's last picture with its buttons, and the sign-in,
// registration and binding forms with the third-party panel. Every text is whole, and no text,
// field, icon or button lies over another, at 375 x 667 and at 320 x 480.
#include "support/FakeShopServer.h"
#include "support/ScreenFixture.h"
#include "support/TestMain.h"
#include "support/TextFit.h"

#include "BuildConfig.h"
#include "account/FirstComeAPPViewController.h"
#include "account/LoginViewController.h"
#include "core/Config.h"
#include "platform/foundation/InMemoryKeychain.h"
#include "platform/foundation/Reachability.h"
#include "platform/services/FakeServices.h"
#include "platform/services/FakeWeChatClient.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>

#include <memory>

using namespace TestSupport;

namespace {

// What the member reads or taps, shown now under root.
QList<QWidget *> shownParts(QWidget *root)
{
    QList<QWidget *> parts;
    for (QWidget *widget : root->findChildren<QWidget *>()) {
        if (!widget->isVisible())
            continue;
        if (qobject_cast<QLabel *>(widget) || qobject_cast<QAbstractButton *>(widget)
            || qobject_cast<QLineEdit *>(widget) || qobject_cast<ImageView *>(widget))
            parts << widget;
    }
    return parts;
}

// Maps the widget's top-left corner into its window's coordinates and keeps its size, so
// rectangles of widgets under different parents can be compared directly.
QRect inWindow(const QWidget *widget)
{
    return QRect(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size());
}

// Names a part for a failure message: label text first, then button text, then the object name,
// and the class name as the last resort.
QString describe(const QWidget *widget)
{
    if (auto *label = qobject_cast<const QLabel *>(widget); label && !label->text().isEmpty())
        return QStringLiteral("\"%1\"").arg(label->text());
    if (auto *button = qobject_cast<const QAbstractButton *>(widget); button && !button->text().isEmpty())
        return QStringLiteral("\"%1\"").arg(button->text());
    if (!widget->objectName().isEmpty())
        return widget->objectName();
    return QString::fromLatin1(widget->metaObject()->className());
}

// Empty when every text under root is whole and no two parts overlap; else the first fault.
QString layoutFault(QWidget *root)
{
    const QList<QWidget *> parts = shownParts(root);
    // An empty list counts as a fault, so a screen that shows nothing cannot pass.
    if (parts.isEmpty())
        return QStringLiteral("nothing shown");
    for (QWidget *part : parts) {
        // A non-empty result from textCut is taken as the reason the text is not whole and becomes
        // the fault message.
        const QString cut = textCut(part);
        if (!cut.isEmpty())
            return describe(part) + QStringLiteral(": ") + cut;
    }
    // Everything lies inside what holds it on the window: nothing is cut at an edge.
    const QRect area = inWindow(root) & root->window()->rect();
    for (QWidget *part : parts) {
        if (!area.contains(inWindow(part)))
            return describe(part) + QStringLiteral(" reaches out of its screen");
    }
    // Each unordered pair is checked once because j starts past i.
    for (int i = 0; i < parts.size(); ++i) {
        for (int j = i + 1; j < parts.size(); ++j) {
            QWidget *a = parts[i];
            QWidget *b = parts[j];
            // A part inside another, such as a label within a button, always overlaps its holder,
            // so such pairs are not faults.
            if (a->isAncestorOf(b) || b->isAncestorOf(a))
                continue;
            // QRect::intersects needs shared area, so parts that only touch do not fail: a 10-wide
            // part at x 0 covers x 0 to 9 and does not meet one at x 10.
            if (inWindow(a).intersects(inWindow(b)))
                return describe(a) + QStringLiteral(" lies over ") + describe(b);
        }
    }
    return {};
}

} // namespace

// Each data row opens one screen at one window size, with WeChat installed or not, and checks its
// layout.
class TestSignInScreensFit : public QObject
{
    Q_OBJECT

    FakeShopServer server;
    ScreenFixture screens;
    std::unique_ptr<FakeServices> fakes;

private slots:
    void initTestCase() { QVERIFY(serveShop(server)); }

    // Runs before every row, so each row starts with WiFi reachable, fresh fakes, an empty
    // in-memory keychain and no token.
    void init()
    {
        Reachability::shared().setStatusForTesting(Reachability::ReachableViaWiFi);
        fakes = std::make_unique<FakeServices>();
        Keychain::setShared(std::make_unique<InMemoryKeychain>());
        Config::currentConfig().setToken(QString());
    }

    // Closes and settles the screens before the fakes and keychain are released, then puts the
    // main size back to 375 x 667.
    void cleanup()
    {
        screens.close();
        settle();
        fakes.reset();
        Keychain::setShared(nullptr);
        Screen::setMainSize(QSize(375, 667));
    }

    // Three sizes by five screens by two WeChat states give 30 rows, named like "320x480, sign-in"
    // or "320x480, sign-in, no WeChat".
    void screensFit_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<bool>("weChat");
        const QStringList screensShown{"guide's last page", "start screen", "sign-in", "registration", "binding"};
        for (const QSize &size : {QSize(375, 667), QSize(320, 568), QSize(320, 480)}) {
            for (const QString &screen : screensShown) {
                for (const bool weChat : {true, false}) {
                    const QString row = QStringLiteral("%1x%2, %3%4")
                                            .arg(size.width())
                                            .arg(size.height())
                                            .arg(screen, weChat ? QString() : QStringLiteral(", no WeChat"));
                    QTest::newRow(row.toUtf8().constData()) << size << screen << weChat;
                }
            }
        }
    }
    void screensFit()
    {
        QFETCH(QSize, size);
        QFETCH(QString, screen);
        QFETCH(bool, weChat);
        Screen::setMainSize(size);
        fakes->weChat().setInstalled(weChat);

        QWidget *shown = nullptr;
        if (screen == "guide's last page" || screen == "start screen") {
            const bool guide = screen == "guide's last page";
            // With the stored version set to "0.0.1" the controller is expected to show pageCount
            // pictures; with the build's own version, only one.
            Config::currentConfig().setAppVersion(guide ? QStringLiteral("0.0.1")
                                                        : QString::fromLatin1(BuildConfig::appVersion));
            auto *first = new FirstComeAPPViewController;
            screens.open(first);
            const QList<ImageView *> pictures = first->pictures();
            QCOMPARE(pictures.size(), guide ? int(FirstComeAPPViewController::pageCount) : 1);
            if (guide) {
                auto *pager = first->view()->findChild<ScrollView *>();
                QVERIFY(pager);
                // Scrolls one window width per page to reach the last one: with three pages at 320
                // wide the offset is 640.
                pager->setContentOffset(QPointF((FirstComeAPPViewController::pageCount - 1) * size.width(), 0));
            }
            shown = pictures.last();
        } else {
            auto *login = new LoginViewController;
            // Types 0, 1 and 2 open sign-in, registration and binding; binding is checked on the
            // registration view.
            login->setLoginType(screen == "sign-in" ? 0 : screen == "registration" ? 1 : 2);
            screens.push(login);
            shown = screen == "sign-in" ? login->loginView() : login->registerView();
            // The switch in the bar reads whole too.
            if (QButtonGroup *segment = login->segmentedControl()) {
                for (QAbstractButton *item : segment->buttons()) {
                    const QString cut = textCut(item);
                    QVERIFY2(cut.isEmpty(), qPrintable(cut));
                }
            }
        }
        // Fails here with a plain reason if the view is hidden, before layoutFault would only
        // report that nothing is shown.
        QVERIFY(shown->isVisible());
        const QString fault = layoutFault(shown);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }
};

ZOV_TEST_MAIN(TestSignInScreensFit)
#include "tst_SignInScreensFit.moc"
