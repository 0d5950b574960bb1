#include "support/FakePictureSource.h"
#include "support/FakeShopServer.h"
#include "support/JsonFixture.h"
#include "support/ScreenFixture.h"
#include "support/TestMain.h"

#include "member/BrowsePhotoViewController.h"
#include "member/EvaluateCell.h"
#include "member/EvaluateViewController.h"
#include "member/OrderModel.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

#include <QJsonObject>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

using TestSupport::FakePictures;
using TestSupport::json;

// The review form, driven directly: no screen opens it yet.
class TestEvaluateViewController : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(TestSupport::serveShop(m_server)); }
    void init() { QVERIFY(TestSupport::freshRecord(m_server)); }
    void cleanup()
    {
        for (AlertView *alert : AlertView::visibleAlerts())
            alert->dismissWithClickedButtonIndex(0, false);
        for (ActionSheet *sheet : ActionSheet::visibleSheets())
            sheet->cancelButton()->click();
        m_screens.close();
        TestSupport::settle();
    }

    void linesOfEveryParcelInOrder()
    {
        EvaluateViewController *screen = openForm();
        QCOMPARE(screen->title(), QStringLiteral("评价"));
        QCOMPARE(screen->lineCount(), 3);
        const QJsonArray data = screen->evaluateData();
        QStringList skus;
        for (const QJsonValue &line : data) {
            skus << line[QStringLiteral("skuid")].toString();
            QCOMPARE(line[QStringLiteral("star")].toString(), QStringLiteral("5"));
            QCOMPARE(line[QStringLiteral("content")].toString(), QString());
        }
        QCOMPARE(skus, QStringList({"A", "B", "C"}));
        for (int n = 1; n <= 5; ++n)
            QVERIFY(screen->cell(0)->starButton(n)->isChecked());
        // Rows follow one another without overlap.
        QCOMPARE(screen->cell(1)->y(), screen->cell(0)->height());
        QCOMPARE(screen->cell(0)->height(), 208);

        // An order without parcels gives an empty form, not a crash.
        auto *empty = new EvaluateViewController;
        empty->setType(1);
        empty->setModel(OrderModel::fromJson(json("{'id':'2','packageList':null}").toObject()));
        m_screens.push(empty);
        QCOMPARE(empty->title(), QStringLiteral("追加评价"));
        QCOMPARE(empty->lineCount(), 0);
        QVERIFY(empty->evaluateData().isEmpty());
    }

    void starsSelectUpToTheTapped_data()
    {
        QTest::addColumn<int>("tapped");
        QTest::newRow("one") << 1;
        QTest::newRow("three") << 3;
        QTest::newRow("five") << 5;
    }
    void starsSelectUpToTheTapped()
    {
        QFETCH(int, tapped);
        EvaluateViewController *screen = openForm();
        EvaluateCell *cell = screen->cell(1);
        cell->starButton(2)->click();
        cell->starButton(tapped)->click();
        for (int n = 1; n <= 5; ++n)
            QCOMPARE(cell->starButton(n)->isChecked(), n <= tapped);
        QCOMPARE(screen->evaluateData().at(1)[QStringLiteral("star")].toString(), QString::number(tapped));
        // The other lines keep their own stars.
        QCOMPARE(screen->evaluateData().at(0)[QStringLiteral("star")].toString(), QStringLiteral("5"));
    }

    void commentKeepsItsTextAndReturnEndsIt()
    {
        EvaluateViewController *screen = openForm();
        EvaluateCell *cell = screen->cell(0);
        QPlainTextEdit *text = cell->textView();
        text->setFocus();
        QFocusEvent in(QEvent::FocusIn);
        QCoreApplication::sendEvent(text, &in);
        QVERIFY(cell->tipMsg()->isHidden());
        QTest::keyClicks(text, QStringLiteral("good"));
        QTest::keyClick(text, Qt::Key_Return);
        QCOMPARE(text->toPlainText(), QStringLiteral("good"));
        QCOMPARE(screen->evaluateData().at(0)[QStringLiteral("content")].toString(), QStringLiteral("good"));

        // No length limit: a long comment is kept whole.
        const QString longText(5000, QLatin1Char('x'));
        text->setPlainText(longText);
        QCOMPARE(screen->evaluateData().at(0)[QStringLiteral("content")].toString(), longText);

        // Emptied, the hint comes back when editing ends.
        text->clear();
        QFocusEvent out(QEvent::FocusOut);
        QCoreApplication::sendEvent(text, &out);
        QVERIFY(!cell->tipMsg()->isHidden());
    }

    void photosUpToThreeFromCameraOrFile()
    {
        FakePictures pictures;
        EvaluateViewController *screen = openForm();
        EvaluateCell *cell = screen->cell(0);
        for (int k = 0; k < EvaluateCell::maxPhotos; ++k) {
            const bool camera = k == 0;
            QVERIFY(pick(cell, camera ? 0 : 1, picture(Qt::red)));
            QCOMPARE(screen->photos(0).size(), k + 1);
            QVERIFY(cell->thumbnail(k)->isVisible());
        }
        QCOMPARE(cell->height(), (Screen::width() - 51) / 3 + 216);
        QCOMPARE(screen->cell(1)->y(), cell->height());
        QVERIFY(screen->photos(1).isEmpty());

        // A fourth: the toast, no sheet.
        cell->photoButton()->click();
        QCOMPARE(TestSupport::toastText(screen), QStringLiteral("最多只能选择三张照片"));
        QVERIFY(ActionSheet::visibleSheets().isEmpty());
        QCOMPARE(screen->photos(0).size(), 3);
    }

    void pickingEndsWithoutAPhoto()
    {
        FakePictures noCamera(false);
        EvaluateViewController *screen = openForm();
        EvaluateCell *cell = screen->cell(0);

        cell->photoButton()->click();
        ActionSheet *sheet = ActionSheet::visibleSheets().value(0);
        QVERIFY(sheet);
        QCOMPARE(sheet->buttonAtIndex(0)->text(), QStringLiteral("拍照"));
        QCOMPARE(sheet->buttonAtIndex(1)->text(), QStringLiteral("相册"));
        QCOMPARE(sheet->cancelButton()->text(), QStringLiteral("取消"));
        sheet->buttonAtIndex(0)->click();
        QCOMPARE(AlertView::visibleAlerts().value(0) ? AlertView::visibleAlerts().value(0)->title() : QString(),
                 QStringLiteral("此设备没有摄像头"));
        AlertView::visibleAlerts().value(0)->dismissWithClickedButtonIndex(0, false);
        TestSupport::settle();

        // The file chooser given up, or an unreadable file: no photo, and the button works again.
        cell->photoButton()->click();
        ActionSheet::visibleSheets().value(0)->buttonAtIndex(1)->click();
        QVERIFY(noCamera.source());
        noCamera.source()->cancel();
        TestSupport::settle();
        cell->photoButton()->click();
        ActionSheet::visibleSheets().value(0)->buttonAtIndex(1)->click();
        noCamera.source()->fail(QStringLiteral("无法读取图片"));
        QCOMPARE(TestSupport::toastText(screen), QStringLiteral("无法读取图片"));
        TestSupport::settle();
        QVERIFY(screen->photos(0).isEmpty());
        QVERIFY(!cell->thumbnail(0)->isVisible());
        QCOMPARE(noCamera.made(), 3);
    }

    void browserDeletesAndHandsBack()
    {
        FakePictures pictures;
        EvaluateViewController *screen = openForm();
        EvaluateCell *cell = screen->cell(2);
        const QList<Qt::GlobalColor> colours{Qt::red, Qt::green, Qt::blue};
        for (Qt::GlobalColor colour : colours)
            QVERIFY(pick(cell, 1, picture(colour)));

        // The last photo opened and deleted: the one before it is shown.
        cell->thumbnail(2)->click();
        auto *browser = qobject_cast<BrowsePhotoViewController *>(m_screens.nav()->topViewController());
        QVERIFY(browser);
        QCOMPARE(browser->selectImage(), 2);
        // The page shown is the photo the delete button takes.
        QScrollBar *pages = browser->collectionView()->horizontalScrollBar();
        QCOMPARE(pages->value(), 2 * Screen::width());
        browser->deleteClick();
        QCOMPARE(browser->images().size(), 2);
        QCOMPARE(browser->selectImage(), 1);
        QCOMPARE(pages->value(), Screen::width());
        // Paging to the first photo makes it the one to delete.
        pages->setValue(0);
        QCOMPARE(browser->selectImage(), 0);
        pages->setValue(Screen::width());
        QCOMPARE(browser->images().at(1).pixelColor(0, 0), QColor(Qt::green));
        // The form is told only when the browser closes.
        QCOMPARE(screen->photos(2).size(), 3);
        browser->backClick();
        TestSupport::settle();
        QCOMPARE(screen->photos(2).size(), 2);
        QVERIFY(!cell->thumbnail(2)->isVisible());

        // The first deleted, then the last one left: the browser closes and the row has none.
        cell->thumbnail(0)->click();
        browser = qobject_cast<BrowsePhotoViewController *>(m_screens.nav()->topViewController());
        QVERIFY(browser);
        browser->deleteClick();
        QCOMPARE(browser->images().at(0).pixelColor(0, 0), QColor(Qt::green));
        browser->deleteClick();
        TestSupport::settle();
        QCOMPARE(m_screens.nav()->topViewController(), screen);
        QVERIFY(screen->photos(2).isEmpty());
        QCOMPARE(cell->height(), 208);

        // Browsing without deleting changes nothing.
        QVERIFY(pick(cell, 1, picture(Qt::red)));
        cell->thumbnail(0)->click();
        browser = qobject_cast<BrowsePhotoViewController *>(m_screens.nav()->topViewController());
        QVERIFY(browser && !browser->needUpdate());
        browser->backClick();
        TestSupport::settle();
        QCOMPARE(screen->photos(2).size(), 1);
    }

    void submitSendsNothing()
    {
        FakePictures pictures;
        EvaluateViewController *screen = openForm();
        QVERIFY(pick(screen->cell(0), 1, picture(Qt::red)));
        screen->cell(0)->starButton(4)->click();
        screen->submitButton()->click();
        QVERIFY(TestSupport::roundTrip(m_server));
        QCOMPARE(m_server.requestCount(), m_server.requestCount(QString::fromLatin1(TestSupport::markerPath)));
        QCOMPARE(m_screens.nav()->topViewController(), screen);
        QCOMPARE(screen->evaluateData().at(0)[QStringLiteral("pics")].toArray().size(), 0);
    }

private:
    EvaluateViewController *openForm()
    {
        auto *screen = new EvaluateViewController;
        screen->setType(0);
        screen->setModel(OrderModel::fromJson(
            json("{'id':'9','status':'complete','packageList':["
                 "{'id':'p1','goodsList':[{'id':'g1','skuid':'A','num':'2','price':'9.90','sku':{'id':'A','productInfo':{'name':'奶粉'}}},"
                 "{'id':'g2','skuid':'B','num':'1','price':'5'}]},"
                 "{'id':'p2','goodsList':[{'id':'g3','skuid':'C'}]}]}")
                .toObject()));
        return m_screens.push(screen);
    }
    static QImage picture(Qt::GlobalColor colour)
    {
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(colour);
        return image;
    }
    // Photo button, the sheet's button, then the source hands in image.
    static bool pick(EvaluateCell *cell, int sheetButton, const QImage &image)
    {
        cell->photoButton()->click();
        ActionSheet *sheet = ActionSheet::visibleSheets().value(0);
        if (!sheet)
            return false;
        sheet->buttonAtIndex(sheetButton)->click();
        auto *source = qobject_cast<TestSupport::FakePictureSource *>(cell->source());
        const auto kind = sheetButton == 0 ? PictureSource::Kind::Camera : PictureSource::Kind::Album;
        if (!source || !source->chosen || source->kind != kind)
            return false;
        source->pick(image);
        TestSupport::settle();
        return true;
    }

    FakeShopServer m_server;
    TestSupport::ScreenFixture m_screens;
};

ZOV_TEST_MAIN(TestEvaluateViewController)
#include "tst_EvaluateViewController.moc"
