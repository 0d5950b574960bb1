/*
 * Exercises the review form for a finished order from end to end: rows built from every parcel's
 * goods, the star buttons, the comment box, picking photos from camera or album, browsing and
 * deleting them, their uploads to a fake host, submission and the keyboard. Each test opens a
 * fresh form through openForm on a screen fixture, drives its cells through their accessors, and
 * reads the result back from evaluateData, photos and images. The pick and deleteFirstPhoto
 * helpers chain the photo button, the action sheet, the picture source and the photo browser in
 * the order the form needs them. init and cleanup reset reachability, the upload reply and any
 * leftover sheets or alerts, and wait for the network to go quiet so request counts do not carry
 * from one test into the next.
 */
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
#include "platform/foundation/Reachability.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"

#include <QJsonObject>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

using TestSupport::FakePictures;

namespace {
// Every upload from the form arrives at this path on the fake server; init gives it a default
// success reply, single tests set or queue their own, and cleanup removes it.
const QString kUpload = QStringLiteral("/upload/headpic");
}
using TestSupport::json;

// The review form, driven directly: no screen opens it yet.
class TestEvaluateViewController : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(TestSupport::serveShop(m_server));
        // Points uploads at the fake server before any form is made; every upload check here
        // relies on those requests reaching m_server.
        qputenv("ZOV_UPLOAD_BASE_URL", m_server.baseUrl().toString().toUtf8());
    }
    void init()
    {
        // Each test starts with a fresh request record, online over Wi-Fi, and an upload reply
        // that succeeds with a path; tests that need another answer replace it.
        QVERIFY(TestSupport::freshRecord(m_server));
        Reachability::shared().setStatusForTesting(Reachability::ReachableViaWiFi);
        m_server.setReply(kUpload, FakeReply::json(QJsonObject{{"error", 0}, {"path", "upload/r.jpg"}}));
    }
    void cleanup()
    {
        // A test that failed halfway may leave an alert or a sheet open, so they are closed first
        // and cannot show up in the next test.
        for (AlertView *alert : AlertView::visibleAlerts())
            alert->dismissWithClickedButtonIndex(0, false);
        for (ActionSheet *sheet : ActionSheet::visibleSheets())
            sheet->cancelButton()->click();
        m_screens.close();
        TestSupport::settle();
        // Uploads of a closed form are over before the next test counts requests.
        QVERIFY(TestSupport::networkQuiet());
        // The reply is removed only after networkQuiet, so an upload still running for the closed
        // form was answered with this test's reply.
        m_server.removeReply(kUpload);
    }

    void linesOfEveryParcelInOrder()
    {
        EvaluateViewController *screen = openForm();
        // openForm uses type 0, which gives this title; the empty form further down shows the
        // title of type 1.
        QCOMPARE(screen->title(), QStringLiteral("评价"));
        // The order has two parcels, p1 with skus A and B and p2 with C, so three lines come out,
        // in parcel order and then goods order.
        QCOMPARE(screen->lineCount(), 3);
        const QJsonArray data = screen->evaluateData();
        QStringList skus;
        for (const QJsonValue &line : data) {
            skus << line[QStringLiteral("skuid")].toString();
            // Every line starts at five stars, kept as the text "5", with an empty comment.
            QCOMPARE(line[QStringLiteral("star")].toString(), QStringLiteral("5"));
            QCOMPARE(line[QStringLiteral("content")].toString(), QString());
        }
        QCOMPARE(skus, QStringList({"A", "B", "C"}));
        for (int n = 1; n <= 5; ++n)
            QVERIFY(screen->cell(0)->starButton(n)->isChecked());
        // Rows follow one another without overlap.
        QCOMPARE(screen->cell(1)->y(), screen->cell(0)->height());
        // A row without photos is 208 high; the photo test checks the taller height once photos
        // are added.
        QCOMPARE(screen->cell(0)->height(), 208);

        // An order without parcels gives an empty form, not a crash.
        auto *empty = new EvaluateViewController;
        // Type 1 with a null packageList: the title changes, and there are no lines and no data.
        empty->setType(1);
        empty->setModel(OrderModel::fromJson(json("{'id':'2','packageList':null}").toObject()));
        // Pushed like any other form, so the fixture closes it in cleanup.
        m_screens.push(empty);
        QCOMPARE(empty->title(), QStringLiteral("追加评价"));
        QCOMPARE(empty->lineCount(), 0);
        QVERIFY(empty->evaluateData().isEmpty());
    }

    // The tapped star number, which is both the button index and the expected count of checked
    // stars.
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
        // Star 2 is set before the tapped one, so row "one" lowers the count, "three" raises it
        // and "five" raises it to all.
        cell->starButton(2)->click();
        cell->starButton(tapped)->click();
        for (int n = 1; n <= 5; ++n)
            QCOMPARE(cell->starButton(n)->isChecked(), n <= tapped);
        // The line's star in evaluateData follows as text: tapped 3 gives "3".
        QCOMPARE(screen->evaluateData().at(1)[QStringLiteral("star")].toString(), QString::number(tapped));
        // The other lines keep their own stars.
        QCOMPARE(screen->evaluateData().at(0)[QStringLiteral("star")].toString(), QStringLiteral("5"));
    }

    void commentKeepsItsTextAndReturnEndsIt()
    {
        EvaluateViewController *screen = openForm();
        EvaluateCell *cell = screen->cell(0);
        QPlainTextEdit *text = cell->textView();
        // setFocus alone gives no focus event while the window is inactive, so the focus-in event
        // is sent by hand to make the cell hide its hint.
        text->setFocus();
        QFocusEvent in(QEvent::FocusIn);
        QCoreApplication::sendEvent(text, &in);
        QVERIFY(cell->tipMsg()->isHidden());
        QTest::keyClicks(text, QStringLiteral("good"));
        // Return ends editing instead of adding a line, so the text stays "good" with no newline.
        QTest::keyClick(text, Qt::Key_Return);
        QCOMPARE(text->toPlainText(), QStringLiteral("good"));
        // The line's content mirrors row 0's text box.
        QCOMPARE(screen->evaluateData().at(0)[QStringLiteral("content")].toString(), QStringLiteral("good"));

        // No length limit: a long comment is kept whole.
        const QString longText(5000, QLatin1Char('x'));
        // Set without typing, the text still reaches evaluateData, so the data follows every
        // change of the text however it is made.
        text->setPlainText(longText);
        QCOMPARE(screen->evaluateData().at(0)[QStringLiteral("content")].toString(), longText);

        // Emptied, the hint comes back when editing ends.
        text->clear();
        QFocusEvent out(QEvent::FocusOut);
        // Focus-out is sent by hand as well; with the text empty the cell shows its hint again.
        QCoreApplication::sendEvent(text, &out);
        QVERIFY(!cell->tipMsg()->isHidden());
    }

    void photosUpToThreeFromCameraOrFile()
    {
        // pick needs cell->source() to be a FakePictureSource, so the FakePictures object is made
        // before the form and lives for the whole test.
        FakePictures pictures;
        EvaluateViewController *screen = openForm();
        EvaluateCell *cell = screen->cell(0);
        // maxPhotos rounds: the first photo from the camera, sheet button 0, the rest from the
        // album, button 1, so both sources feed the same row.
        for (int k = 0; k < EvaluateCell::maxPhotos; ++k) {
            const bool camera = k == 0;
            QVERIFY(pick(cell, camera ? 0 : 1, picture(Qt::red)));
            QCOMPARE(screen->photos(0).size(), k + 1);
            QVERIFY(cell->thumbnail(k)->isVisible());
        }
        // Three thumbnails make the row (Screen::width() - 51) / 3 + 216 high: on a 375-wide
        // screen, 324 / 3 + 216 = 324.
        QCOMPARE(cell->height(), (Screen::width() - 51) / 3 + 216);
        // Row 1 moves down by the same amount, and its own photos stay empty.
        QCOMPARE(screen->cell(1)->y(), cell->height());
        QVERIFY(screen->photos(1).isEmpty());

        // A fourth: the toast, no sheet.
        cell->photoButton()->click();
        QCOMPARE(TestSupport::toastText(screen), QStringLiteral("最多只能选择三张照片"));
        QVERIFY(ActionSheet::visibleSheets().isEmpty());
        // The count stays at three, so nothing was added behind the toast.
        QCOMPARE(screen->photos(0).size(), 3);
    }

    void pickingEndsWithoutAPhoto()
    {
        // FakePictures(false) offers no camera, so the camera choice below ends in an alert.
        FakePictures noCamera(false);
        EvaluateViewController *screen = openForm();
        EvaluateCell *cell = screen->cell(0);

        cell->photoButton()->click();
        ActionSheet *sheet = ActionSheet::visibleSheets().value(0);
        QVERIFY(sheet);
        // Button 0 is the camera and button 1 the album, the same indexes pick uses; the cancel
        // button is separate.
        QCOMPARE(sheet->buttonAtIndex(0)->text(), QStringLiteral("拍照"));
        QCOMPARE(sheet->buttonAtIndex(1)->text(), QStringLiteral("相册"));
        QCOMPARE(sheet->cancelButton()->text(), QStringLiteral("取消"));
        sheet->buttonAtIndex(0)->click();
        // The conditional keeps a missing alert from being dereferenced, so the comparison fails
        // instead.
        QCOMPARE(AlertView::visibleAlerts().value(0) ? AlertView::visibleAlerts().value(0)->title() : QString(),
                 QStringLiteral("此设备没有摄像头"));
        // The alert is dismissed and the event loop settled before the photo button is tapped
        // again.
        AlertView::visibleAlerts().value(0)->dismissWithClickedButtonIndex(0, false);
        TestSupport::settle();

        // The file chooser given up, or an unreadable file: no photo, and the button works again.
        cell->photoButton()->click();
        ActionSheet::visibleSheets().value(0)->buttonAtIndex(1)->click();
        QVERIFY(noCamera.source());
        // cancel is the chooser given up: no photo and no message.
        noCamera.source()->cancel();
        TestSupport::settle();
        cell->photoButton()->click();
        ActionSheet::visibleSheets().value(0)->buttonAtIndex(1)->click();
        // The reason passed to fail becomes the form's toast.
        noCamera.source()->fail(QStringLiteral("无法读取图片"));
        QCOMPARE(TestSupport::toastText(screen), QStringLiteral("无法读取图片"));
        TestSupport::settle();
        // Neither ending added a photo or showed thumbnail 0.
        QVERIFY(screen->photos(0).isEmpty());
        QVERIFY(!cell->thumbnail(0)->isVisible());
        // Three sheet choices were made, camera, album and album, and each made one source, the
        // refused camera included.
        QCOMPARE(noCamera.made(), 3);
    }

    void browserDeletesAndHandsBack()
    {
        FakePictures pictures;
        EvaluateViewController *screen = openForm();
        EvaluateCell *cell = screen->cell(2);
        const QList<Qt::GlobalColor> colours{Qt::red, Qt::green, Qt::blue};
        // Three photos in row 2 from the album: red, green, blue, in that order.
        for (Qt::GlobalColor colour : colours)
            QVERIFY(pick(cell, 1, picture(colour)));

        // The last photo opened and deleted: the one before it is shown.
        cell->thumbnail(2)->click();
        auto *browser = qobject_cast<BrowsePhotoViewController *>(m_screens.nav()->topViewController());
        QVERIFY(browser);
        // The browser opens on the index of the tapped thumbnail.
        QCOMPARE(browser->selectImage(), 2);
        // The page shown is the photo the delete button takes.
        QScrollBar *pages = browser->collectionView()->horizontalScrollBar();
        // Each photo is one page a screen wide, so index 2 starts at 2 * Screen::width().
        QCOMPARE(pages->value(), 2 * Screen::width());
        // Deleting the last photo leaves two and moves to the one before it: index 1, at one page
        // width.
        browser->deleteClick();
        QCOMPARE(browser->images().size(), 2);
        QCOMPARE(browser->selectImage(), 1);
        QCOMPARE(pages->value(), Screen::width());
        // Paging to the first photo makes it the one to delete.
        pages->setValue(0);
        QCOMPARE(browser->selectImage(), 0);
        pages->setValue(Screen::width());
        // Back on page 1 the image is green: red and green remain, and blue was deleted.
        QCOMPARE(browser->images().at(1).pixelColor(0, 0), QColor(Qt::green));
        // The form is told only when the browser closes.
        QCOMPARE(screen->photos(2).size(), 3);
        browser->backClick();
        TestSupport::settle();
        // After backClick and settle the row has two photos and thumbnail 2 is hidden.
        QCOMPARE(screen->photos(2).size(), 2);
        QVERIFY(!cell->thumbnail(2)->isVisible());

        // The first deleted, then the last one left: the browser closes and the row has none.
        cell->thumbnail(0)->click();
        browser = qobject_cast<BrowsePhotoViewController *>(m_screens.nav()->topViewController());
        QVERIFY(browser);
        // Deleting index 0, the red one, leaves green first.
        browser->deleteClick();
        QCOMPARE(browser->images().at(0).pixelColor(0, 0), QColor(Qt::green));
        // Deleting the only photo left closes the browser by itself: the form is on top again with
        // no photos, and the row is back to the 208 of an empty row.
        browser->deleteClick();
        TestSupport::settle();
        QCOMPARE(m_screens.nav()->topViewController(), screen);
        QVERIFY(screen->photos(2).isEmpty());
        QCOMPARE(cell->height(), 208);

        // Browsing without deleting changes nothing.
        QVERIFY(pick(cell, 1, picture(Qt::red)));
        cell->thumbnail(0)->click();
        browser = qobject_cast<BrowsePhotoViewController *>(m_screens.nav()->topViewController());
        // needUpdate stays false when nothing was deleted, so going back leaves the row as it was.
        QVERIFY(browser && !browser->needUpdate());
        browser->backClick();
        TestSupport::settle();
        QCOMPARE(screen->photos(2).size(), 1);
    }

    // Each photo goes up once, as it is added, to the upload host; the address the host gives
    // fills the photo and the line's "pics", and the thumbnail's bar shows the upload done.
    void photosUploadOnceAndFillPics()
    {
        FakePictures pictures;
        // One queued reply per upload, in order; the second sends error as the text "0", which the
        // form still takes as success, since its path shows in pics.
        m_server.enqueueReply(kUpload, FakeReply::json(QJsonObject{{"error", 0}, {"path", "upload/r1.jpg"}}));
        m_server.enqueueReply(kUpload, FakeReply::json(QJsonObject{{"error", "0"}, {"path", "upload/g2.jpg"}}));
        m_server.enqueueReply(kUpload, FakeReply::json(QJsonObject{{"error", 0}, {"path", "upload/b3.jpg"}}));
        EvaluateViewController *screen = openForm();
        QVERIFY(pick(screen->cell(0), 1, picture(Qt::red)));
        // Each pick waits for its own answer before the next one, so replies pair with photos in
        // order: red r1, green g2, blue b3.
        QVERIFY(m_server.waitForAnswer(kUpload, 1));
        QVERIFY(pick(screen->cell(0), 0, picture(Qt::green)));
        QVERIFY(m_server.waitForAnswer(kUpload, 2));
        QVERIFY(pick(screen->cell(2), 1, picture(Qt::blue)));
        QVERIFY(m_server.waitForAnswer(kUpload, 3));
        // Row 2's pics come from the third reply.
        ZOV_TRY_COMPARE(screen->evaluateData().at(2)[QStringLiteral("pics")].toArray(), QJsonArray{"upload/b3.jpg"});

        const QList<RecordedRequest> uploads = m_server.requests(kUpload);
        QCOMPARE(uploads.size(), 3);
        const QList<QColor> colours{Qt::red, Qt::green, Qt::blue};
        // Each upload is a multipart POST with APP=1 and an imgFile part named jpeg; decoded,
        // pixel (20, 15), the middle of the 40 x 30 picture, has a hue within 10 of the colour
        // picked, which allows for JPEG loss.
        for (int k = 0; k < 3; ++k) {
            QCOMPARE(uploads.at(k).method, QStringLiteral("POST"));
            QVERIFY(uploads.at(k).part("APP") && uploads.at(k).part("APP")->data == "1");
            const RecordedPart *file = uploads.at(k).part("imgFile");
            QVERIFY(file);
            QCOMPARE(file->fileName, QStringLiteral("jpeg"));
            QImage sent;
            QVERIFY(sent.loadFromData(file->data));
            QVERIFY(qAbs(sent.pixelColor(20, 15).hue() - colours.at(k).hue()) < 10);
        }
        // Row 0 holds r1 and g2 in pick order, row 1 holds none, and the green photo's imageUrl is
        // its path.
        QCOMPARE(screen->evaluateData().at(0)[QStringLiteral("pics")].toArray(), (QJsonArray{"upload/r1.jpg", "upload/g2.jpg"}));
        QVERIFY(screen->evaluateData().at(1)[QStringLiteral("pics")].toArray().isEmpty());
        QCOMPARE(screen->images(0).at(1).imageUrl, QStringLiteral("upload/g2.jpg"));
        // A finished upload leaves its thumbnail's bar at maximum.
        for (int k = 0; k < 2; ++k)
            QCOMPARE(screen->cell(0)->progressBar(k)->value(), screen->cell(0)->progressBar(k)->maximum());

        // Browsing, deleting and the rows laid out again send nothing more; the kept photo
        // keeps its address.
        QVERIFY(deleteFirstPhoto(screen, 0));
        QCOMPARE(screen->evaluateData().at(0)[QStringLiteral("pics")].toArray(), QJsonArray{"upload/g2.jpg"});
        // With red deleted, green moves to thumbnail 0 and its bar stays full without another
        // upload.
        QCOMPARE(screen->cell(0)->progressBar(0)->value(), screen->cell(0)->progressBar(0)->maximum());
        // After a round trip to the server the count is still three: neither the delete nor the
        // new layout uploaded again.
        QVERIFY(TestSupport::roundTrip(m_server));
        QCOMPARE(m_server.requestCount(kUpload), 3);
    }

    // A refused or failed upload is not reported: the photo stays, without an address.
    void aFailedUploadLeavesNoAddress_data()
    {
        // Five ways an upload can fail: refused with error 1, success without a path, a body that
        // is not JSON, an HTTP 500 around a good body, and a dropped connection.
        QTest::addColumn<FakeReply>("reply");
        QTest::newRow("refused") << FakeReply::json(QJsonObject{{"error", 1}, {"path", "upload/r.jpg"}});
        QTest::newRow("no path") << FakeReply::json(QJsonObject{{"error", 0}});
        QTest::newRow("not json") << FakeReply::text("<html>", "text/html");
        QTest::newRow("server error") << FakeReply::json(QJsonObject{{"error", 0}, {"path", "upload/r.jpg"}}, 500);
        QTest::newRow("dropped") << FakeReply::dropped();
    }
    void aFailedUploadLeavesNoAddress()
    {
        QFETCH(FakeReply, reply);
        // Replaces init's default reply for this test's single upload.
        m_server.setReply(kUpload, reply);
        FakePictures pictures;
        EvaluateViewController *screen = openForm();
        QVERIFY(pick(screen->cell(1), 1, picture(Qt::red)));
        // Waiting for quiet first means the single request has been answered before the form is
        // checked.
        QVERIFY(TestSupport::networkQuiet());
        QCOMPARE(m_server.requestCount(kUpload), 1);
        QCOMPARE(screen->photos(1).size(), 1);
        QVERIFY(screen->images(1).at(0).imageUrl.isEmpty());
        QVERIFY(screen->evaluateData().at(1)[QStringLiteral("pics")].toArray().isEmpty());
        // No loading indicator stays up and no alert opens: the failure stays silent.
        QVERIFY(screen->tool() == nullptr || !screen->tool()->isShowing());
        QVERIFY(AlertView::visibleAlerts().isEmpty());
    }

    // A photo deleted while its upload runs gets nothing; the one that took its place keeps its own.
    void aPhotoDeletedDuringItsUpload()
    {
        // Both replies are held 300 ms, so the red photo can be deleted while its upload is still
        // unanswered.
        m_server.enqueueReply(kUpload, FakeReply::json(QJsonObject{{"error", 0}, {"path", "upload/red.jpg"}}).withDelay(300));
        m_server.enqueueReply(kUpload, FakeReply::json(QJsonObject{{"error", 0}, {"path", "upload/green.jpg"}}).withDelay(300));
        FakePictures pictures;
        EvaluateViewController *screen = openForm();
        QVERIFY(pick(screen->cell(0), 1, picture(Qt::red)));
        // The red upload has reached the server before green is picked.
        QVERIFY(m_server.waitForRequest(kUpload, TestSupport::waitMs, 1));
        QVERIFY(pick(screen->cell(0), 1, picture(Qt::green)));
        // Red is deleted while its reply is pending; green is now photo 0.
        QVERIFY(deleteFirstPhoto(screen, 0));
        QCOMPARE(screen->photos(0).size(), 1);
        QVERIFY(m_server.waitForAnswer(kUpload, 2));
        // Only green's path lands in pics and the image left is green, so the late red reply was
        // not written into the slot green took.
        ZOV_TRY_COMPARE(screen->evaluateData().at(0)[QStringLiteral("pics")].toArray(), QJsonArray{"upload/green.jpg"});
        QCOMPARE(screen->images(0).at(0).image.pixelColor(0, 0), QColor(Qt::green));
    }

    // Submitting: offline, the toast; online, the loading indicator, and no request, since the
    // shop takes no review yet.
    void submit_data()
    {
        // online chooses the reachability set just before the tap.
        QTest::addColumn<bool>("online");
        QTest::newRow("offline") << false;
        QTest::newRow("online") << true;
    }
    void submit()
    {
        QFETCH(bool, online);
        EvaluateViewController *screen = openForm();
        // Star 4 on row 0 is set first, to check that a submit either way leaves the form's data
        // as it was.
        screen->cell(0)->starButton(4)->click();
        // The status is switched after the form is open, so the network is judged at the tap, not
        // when the form was made.
        Reachability::shared().setStatusForTesting(online ? Reachability::ReachableViaWiFi : Reachability::NotReachable);
        screen->submitButton()->click();
        if (online) {
            QVERIFY(screen->HUD() && screen->HUD()->isShowing());
            QCOMPARE(TestSupport::toastText(screen), QString());
        } else {
            QCOMPARE(TestSupport::toastText(screen), QStringLiteral("当前网络不可用，请检测网络设置"));
            QVERIFY(!screen->HUD() || !screen->HUD()->isShowing());
        }
        QVERIFY(TestSupport::roundTrip(m_server));
        // Every request seen came from roundTrip's marker, so the submit sent none, online or
        // offline.
        QCOMPARE(m_server.requestCount(), m_server.requestCount(QString::fromLatin1(TestSupport::markerPath)));
        // The form stays on top in both cases.
        QCOMPARE(m_screens.nav()->topViewController(), screen);
        QCOMPARE(screen->evaluateData().at(0)[QStringLiteral("star")].toString(), QStringLiteral("4"));
    }

    // The keyboard goes away on a tap on a row or a drag of the rows by more than 5 points.
    void keyboardEndsOnTapOrDrag_data()
    {
        // -60 drags up from the top; 60 drags down after a scroll of 70, so there is room to move.
        QTest::addColumn<int>("dragBy"); // 0: a tap on a row
        QTest::newRow("a tap on another row") << 0;
        QTest::newRow("a drag up") << -60;
        QTest::newRow("a drag down after scrolling") << 60;
    }
    void keyboardEndsOnTapOrDrag()
    {
        QFETCH(int, dragBy);
        EvaluateViewController *screen = openForm();
        ScrollView *table = screen->tableView();
        if (dragBy > 0)
            table->setContentOffset(QPointF(0, 70));
        EvaluateCell *cell = screen->cell(1);
        QPlainTextEdit *text = cell->textView();
        // The window is activated so setFocus gives real focus, which the form needs to know which
        // cell is being edited.
        screen->view()->window()->activateWindow();
        text->setFocus();
        ZOV_TRY_VERIFY(text->hasFocus());
        // editCell is the row whose text has focus.
        QCOMPARE(screen->editCell(), cell);

        // The star row's empty right part of the first row: no button, no text area.
        const QPoint blank = screen->cell(0)->mapTo(table, QPoint(Screen::width() / 2, 100));
        if (dragBy == 0) {
            QTest::mouseClick(table, Qt::LeftButton, {}, blank);
        } else {
            // Four moves of dragBy / 4 each, 15 points for 60, so the drag passes the 5-point
            // threshold as a series of moves rather than one jump.
            const int steps = 4;
            QTest::mousePress(table, Qt::LeftButton, {}, blank);
            for (int i = 1; i <= steps; ++i)
                QTest::mouseMove(table, blank + QPoint(0, dragBy * i / steps));
            QTest::mouseRelease(table, Qt::LeftButton, {}, blank + QPoint(0, dragBy));
        }
        // Either gesture ends editing: focus leaves the text, and the empty text shows its hint
        // again.
        QVERIFY(!text->hasFocus());
        QVERIFY(cell->tipMsg()->isVisible());
        // A drag also moved the rows away from where they started: 0 for a drag up, 70 for a drag
        // down.
        if (dragBy != 0)
            QVERIFY(table->contentOffset().y() != (dragBy > 0 ? 70 : 0));
    }

private:
    EvaluateViewController *openForm()
    {
        // A type-0 form on an order of two parcels: p1 with goods A, which has a count, a price
        // and a product name, and B, and p2 with goods C, which has neither count nor price; the
        // form still makes one line per goods.
        auto *screen = new EvaluateViewController;
        screen->setType(0);
        screen->setModel(OrderModel::fromJson(
            json("{'id':'9','status':'complete','packageList':["
                 "{'id':'p1','goodsList':[{'id':'g1','skuid':'A','num':'2','price':'9.90','sku':{'id':'A','productInfo':{'name':'奶粉'}}},"
                 "{'id':'g2','skuid':'B','num':'1','price':'5'}]},"
                 "{'id':'p2','goodsList':[{'id':'g3','skuid':'C'}]}]}")
                .toObject()));
        // The fixture takes the form and it is returned for the test to drive.
        return m_screens.push(screen);
    }
    static QImage picture(Qt::GlobalColor colour)
    {
        // One colour over 40 x 30; the upload and browser tests tell photos apart by pixel colour.
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(colour);
        return image;
    }
    // The browser opened on the row's first photo, which is deleted, and closed.
    bool deleteFirstPhoto(EvaluateViewController *screen, int row)
    {
        screen->cell(row)->thumbnail(0)->click();
        auto *browser = qobject_cast<BrowsePhotoViewController *>(m_screens.nav()->topViewController());
        // False when the thumbnail did not open the browser.
        if (!browser)
            return false;
        browser->deleteClick();
        browser->backClick();
        TestSupport::settle();
        // True only when the browser has closed and the form is on top again.
        return m_screens.nav()->topViewController() == screen;
    }
    // Photo button, the sheet's button, then the source hands in image.
    static bool pick(EvaluateCell *cell, int sheetButton, const QImage &image)
    {
        cell->photoButton()->click();
        ActionSheet *sheet = ActionSheet::visibleSheets().value(0);
        // No sheet means the row refused, as it does when full, so the pick fails.
        if (!sheet)
            return false;
        sheet->buttonAtIndex(sheetButton)->click();
        // The source must be the fake, chosen, and of the kind the button names: button 0 is the
        // camera, any other the album.
        auto *source = qobject_cast<TestSupport::FakePictureSource *>(cell->source());
        const auto kind = sheetButton == 0 ? PictureSource::Kind::Camera : PictureSource::Kind::Album;
        if (!source || !source->chosen || source->kind != kind)
            return false;
        source->pick(image);
        // Settling lets the form add the photo and start its upload before the caller checks.
        TestSupport::settle();
        return true;
    }

    // One fake server for the whole class, started in initTestCase; init gives each test a fresh
    // request record.
    FakeShopServer m_server;
    // Holds the forms pushed by openForm and the browsers they open; closed in cleanup.
    TestSupport::ScreenFixture m_screens;
};

ZOV_TEST_MAIN(TestEvaluateViewController)
#include "tst_EvaluateViewController.moc"
