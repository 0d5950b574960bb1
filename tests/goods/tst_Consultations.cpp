/*
 * Tests the goods page's consultations: how ConsultModel reads a question entry and measures its
 * text blocks for a screen width, how ConsultCell lays its labels around those blocks, and how
 * StarConsultViewController sends a question to the fake shop server's "/counse/add" and reacts to
 * each kind of reply. A final group checks UserEvaluateCell's built-in sample. The server and the
 * screen fixture live for the whole case; init resets the screen size, reachability, the request
 * record and the default accepting reply before every test, and cleanup closes the screens, so
 * tests that change these leave nothing behind.
 */
#include "support/TestMain.h"

#include "support/FakeShopServer.h"
#include "support/ScreenFixture.h"
#include "support/TextFit.h"

#include "core/BaseNavController.h"
#include "core/BaseViewController.h"
#include "goods/ConsultCell.h"
#include "goods/ConsultModel.h"
#include "goods/StarConsultViewController.h"
#include "goods/UserEvaluateCell.h"
#include "platform/foundation/Reachability.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/Screen.h"

#include <QFontMetricsF>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

#include <cmath>
#include <memory>
#include <time.h>

using namespace TestSupport;

namespace {
// Parses a JSON literal into an object; text that fails to parse or is not an object gives an
// empty object, so a mistyped literal shows up only as empty fields.
QJsonObject object(const char *json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

// Advance of one ideograph in the rows' font: the unit the expected line counts are made of.
qreal ideographAdvance()
{
    // The pixel size is set explicitly so the advance, and with it every expected line count,
    // follows ConsultModel's font size rather than the default application font's size.
    QFont font = QGuiApplication::font();
    font.setPixelSize(ConsultModel::fontSize);
    return QFontMetricsF(font).horizontalAdvance(QChar(u'问'));
}

// How many ideographs the first line (after the indent) and the later lines hold.
int firstLineCapacity(int screenWidth)
{
    // The indent is taken off before dividing, and floor drops a partial ideograph: with a width
    // of 340, an indent of 28 and an advance of 14, the first line holds floor(312 / 14) = 22.
    const qreal width = ConsultModel::textWidthFor(screenWidth);
    return int(std::floor((width - ConsultModel::firstLineIndent) / ideographAdvance()));
}
int lineCapacity(int screenWidth)
{
    // Later lines have no indent, so they hold at least as many ideographs as the first.
    return int(std::floor(ConsultModel::textWidthFor(screenWidth) / ideographAdvance()));
}

qreal oneLineHeight()
{
    // One ideograph always fits on one line at width 340, so this is the height of a single line;
    // expected block heights are whole multiples of it plus padding.
    return ConsultModel::textHeight(QStringLiteral("问"), 340);
}

// No "reply" key and "modify" equal to "created": the entry reads as unanswered, and 1767484800
// shows as 2026-01-04 08:00 in the zone pinned below.
const char *const kUnanswered = "{\"id\":\"13\",\"userid\":\"20091\",\"content\":\"有没有脱脂的？\","
                                "\"created\":\"1767484800\",\"modify\":\"1767484800\"}";
// Answered: "created" is 2026-01-21 08:00 in UTC+8 and "modify" is 5400 s (1.5 h) later, hence
// 09:30.
const char *const kAnswered = "{\"id\":\"11\",\"userid\":\"20077\",\"content\":\"请问成人可以喝吗？\","
                              "\"created\":\"1768953600\",\"modify\":\"1768959000\","
                              "\"reply\":\"您好，这款全脂高钙奶粉适合全家饮用。\"}";
} // namespace

// Every test uses the same fake server and screen fixture; init and cleanup put both back between
// tests.
class TestConsultations : public QObject
{
    Q_OBJECT

    FakeShopServer server;
    ScreenFixture screens;

    // The form pushed over a stand-in goods page, as the goods page opens it.
    StarConsultViewController *openForm(const QString &goodsId = QStringLiteral("1001"))
    {
        // The goods id is set before the push; it is what the submitted request carries as
        // "product_id".
        screens.open();
        auto *form = new StarConsultViewController;
        form->setGoodsId(goodsId);
        // The pushed form is returned so tests can reach its text view, button, timer and
        // indicator.
        return screens.push(form, true);
    }

    // What an input method commits into the focused text view.
    static void type(StarConsultViewController *form, const QString &text)
    {
        // Text goes in through insertPlainText with no key events, as an input method commits it;
        // focus is set first so the form sees editing begin.
        form->textView()->setFocus();
        form->textView()->insertPlainText(text);
    }

    static void tapSubmit(StarConsultViewController *form)
    {
        // A real click, so a disabled button ignores it; tests that need the action itself call
        // submit() directly.
        QTest::mouseClick(form->submitButton(), Qt::LeftButton);
    }

private slots:
    void initTestCase()
    {
        // The rows show times in the device's zone; pin one without summer time.
        qputenv("TZ", "Asia/Shanghai");
        // tzset makes the C library take the new TZ before any time is formatted; UTC+8 with no
        // summer time gives every expected time string below.
        tzset();
        // The server starts once for the whole case; each test only clears its record.
        QVERIFY(TestSupport::serveShop(server));
    }

    void init()
    {
        // Some tests shrink the screen or go offline, so each test starts at 375 x 667 and on
        // Wi-Fi.
        Screen::setMainSize(QSize(375, 667));
        Reachability::shared().setStatusForTesting(Reachability::ReachableViaWiFi);
        QVERIFY(TestSupport::freshRecord(server)); // nothing of the test before arrives into this one
        // By default a question is accepted; tests that need another reply replace this one.
        server.setJson(QStringLiteral("/counse/add"), QStringLiteral("提交成功"));
    }

    void cleanup()
    {
        screens.close();
        // Restores the size after tests that set their own, before the next test's init.
        Screen::setMainSize(QSize(375, 667));
    }

    // ------------------------------------------------------------ the model

    void readsEntriesLeniently_data()
    {
        QTest::addColumn<QJsonValue>("entry");
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("createdText");
        QTest::addColumn<QString>("modifyText");

        QTest::newRow("answered") << QJsonValue(object(kAnswered)) << "请问成人可以喝吗？"
                                  << "您好，这款全脂高钙奶粉适合全家饮用。"
                                  << "2026-01-21 08:00" << "2026-01-21 09:30";
        // The server stamps "modify" when the question is asked: no answer, no answer time.
        QTest::newRow("unanswered: no reply key") << QJsonValue(object(kUnanswered)) << "有没有脱脂的？" << ""
                                                  << "2026-01-04 08:00" << "";
        // Null for every field, "created" included, leaves every text empty rather than showing a
        // zero time.
        QTest::newRow("nulls") << QJsonValue(object("{\"id\":null,\"content\":null,\"reply\":null,"
                                                    "\"created\":null,\"modify\":null}"))
                               << "" << "" << "" << "";
        // The literal texts "(null)" and "<null>" read as empty; with no reply, a given "modify"
        // is not shown either.
        QTest::newRow("null placeholders as text")
            << QJsonValue(object("{\"content\":\"(null)\",\"reply\":\"<null>\",\"created\":\"1767484800\","
                                 "\"modify\":\"1767490000\"}"))
            << "" << "" << "2026-01-04 08:00" << "";
        // A reply of only spaces is kept as it came but does not count as an answer, so there is
        // no answer time.
        QTest::newRow("blank reply is no answer")
            << QJsonValue(object("{\"content\":\"问\",\"reply\":\"  \",\"created\":\"1767484800\",\"modify\":\"1767490000\"}"))
            << "问" << "  " << "2026-01-04 08:00" << "";
        // Numbers are turned into text; a "modify" of 1767490200.9 is 5400 s after 08:00, so
        // 09:30.
        QTest::newRow("numbers where text belongs")
            << QJsonValue(object("{\"id\":13,\"content\":12345,\"reply\":678,\"created\":1767484800,\"modify\":1767490200.9}"))
            << "12345" << "678" << "2026-01-04 08:00" << "2026-01-04 09:30";
        // Spaces around a time are ignored, and a fraction is cut off, not rounded: 1767490259.99
        // is 09:30:59.99, which rounds to 09:31 but shows as 09:30.
        QTest::newRow("times with spaces and a fraction")
            << QJsonValue(object("{\"content\":\"问\",\"reply\":\"答\",\"created\":\" 1767484800 \",\"modify\":\"1767490259.99\"}"))
            << "问" << "答" << "2026-01-04 08:00" << "2026-01-04 09:30";
        // Text that is no number and an object both give no time.
        QTest::newRow("times that are not numbers")
            << QJsonValue(object("{\"content\":\"问\",\"reply\":\"答\",\"created\":\"昨天\",\"modify\":{\"t\":1}}"))
            << "问" << "答" << "" << "";
        // A time too large for a date and "nan" both give no time.
        QTest::newRow("time out of range")
            << QJsonValue(object("{\"content\":\"问\",\"reply\":\"答\",\"created\":\"1e300\",\"modify\":\"nan\"}"))
            << "问" << "答" << "" << "";
        // An array and an object give no text; a boolean "created" still gives a time, the epoch
        // read in UTC+8.
        QTest::newRow("wrong types") << QJsonValue(object("{\"content\":[1,2],\"reply\":{\"a\":1},\"created\":true}"))
                                     << "" << "" << "1970-01-01 08:00" << "";
        // Anything other than an object reads as an entry with every field empty.
        QTest::newRow("not an object") << QJsonValue(QJsonArray{1, 2}) << "" << "" << "" << "";
        QTest::newRow("null") << QJsonValue() << "" << "" << "" << "";
    }
    void readsEntriesLeniently()
    {
        QFETCH(QJsonValue, entry);
        QFETCH(QString, content);
        QFETCH(QString, reply);
        QFETCH(QString, createdText);
        QFETCH(QString, modifyText);

        ConsultModel model = ConsultModel::fromJson(entry);
        QCOMPARE(model.content(), content);
        QCOMPARE(model.reply(), reply);
        QCOMPARE(model.createdText(), createdText);
        QCOMPARE(model.modifyText(), modifyText);
        // Answered means a reply with something other than whitespace, so the blank-reply row is
        // unanswered.
        QCOMPARE(model.isAnswered(), !reply.trimmed().isEmpty());

        // Whatever came in, the row shows it without a trace of a null.
        model.measureHeights(375);
        ConsultCell cell;
        cell.setModel(model);
        // Whatever the entry held, none of the four labels shows the word "null".
        for (const QString &shown : {cell.contentLabel()->text(), cell.replyLabel()->text(),
                                     cell.createdLabel()->text(), cell.modifyLabel()->text()})
            QVERIFY2(!shown.contains(QLatin1String("null")), qPrintable(shown));
        QCOMPARE(cell.modifyLabel()->text(), modifyText);
        // The caption is fixed text, the same for answered and unanswered entries.
        QCOMPARE(cell.replyCaptionLabel()->text(), QString("悦选坊回复:"));
    }

    void measuresBlocksForTheScreenWidth_data()
    {
        QTest::addColumn<int>("screenWidth");
        // 0 means an empty question; n means the indented first line filled plus n - 1 full lines.
        QTest::addColumn<int>("characters"); // ideographs, relative to the line capacity below
        QTest::addColumn<int>("extra");      // added to the count after the capacity sum
        QTest::addColumn<int>("lines");

        for (int width : {375, 320}) {
            const QByteArray w = QByteArray::number(width);
            // No text still gives a block of 10: the padding alone, with no line.
            QTest::newRow(w + ": empty is a bare 10") << width << 0 << 0 << 0;
            QTest::newRow(w + ": one character") << width << 0 << 1 << 1;
            QTest::newRow(w + ": first line full") << width << 1 << 0 << 1;
            // Would fit one full-width line; the indent pushes the last one over.
            QTest::newRow(w + ": one past the indented first line") << width << 1 << 1 << 2;
            // Capacity of the first line plus two full lines fills exactly three lines.
            QTest::newRow(w + ": three lines exactly") << width << 3 << 0 << 3;
            QTest::newRow(w + ": one past three lines") << width << 3 << 1 << 4;
        }
    }
    void measuresBlocksForTheScreenWidth()
    {
        QFETCH(int, screenWidth);
        QFETCH(int, characters);
        QFETCH(int, extra);
        QFETCH(int, lines);

        // characters = how many lines' worth: the indented first one, then full lines.
        int count = extra;
        // For characters = 3, extra = 1: count = first + 2 × full + 1, one ideograph onto a fourth
        // line.
        if (characters >= 1)
            count += firstLineCapacity(screenWidth) + (characters - 1) * lineCapacity(screenWidth);
        // Precondition for the "one past the indented first line" rows: a first line's worth plus
        // one must fit a full unindented line, so only the indent makes it spill.
        QVERIFY(firstLineCapacity(screenWidth) + 1 <= lineCapacity(screenWidth));
        const QString text(count, QChar(u'问'));

        ConsultModel model;
        model.setContent(text);
        // A full line's worth more makes one line more, whatever the first line held.
        const int replyLines = lines == 0 ? 0 : lines + 1;
        model.setReply(lines == 0 ? QString() : text + QString(lineCapacity(screenWidth), QChar(u'答')));
        model.measureHeights(screenWidth);
        // Each block is its line count times one line's height plus 10 of padding.
        QCOMPARE(model.contentHeight(), lines * oneLineHeight() + 10);
        QCOMPARE(model.replyHeight(), replyLines * oneLineHeight() + 10);
        // The fixed parts of the row add 71 to the two blocks.
        QCOMPARE(model.rowHeight(), model.contentHeight() + model.replyHeight() + 71);
    }

    void listReplyGivesMeasuredModels()
    {
        // The list mixes two objects with a null and a string, as a sloppy reply might.
        const QJsonObject msg{{"records", "4"},
                              {"list", QJsonArray{object(kAnswered), QJsonValue(), "text", object(kUnanswered)}}};
        const QList<ConsultModel> models = ConsultModel::listFromJson(msg, 320);
        QCOMPARE(models.size(), 2); // entries that are not objects are skipped
        QCOMPARE(models[0].ID(), QString("11"));
        QCOMPARE(models[1].ID(), QString("13"));
        // The unanswered entry's reply block is padding only.
        QCOMPARE(models[1].replyHeight(), 10.0);
        // The nine-character question fits on one line even at 320.
        QCOMPARE(models[0].contentHeight(), oneLineHeight() + 10);

        // A "list" that is not an array, a payload that is a string, and null all give no models.
        QVERIFY(ConsultModel::listFromJson(QJsonObject{{"list", "none"}}, 375).isEmpty());
        QVERIFY(ConsultModel::listFromJson(QJsonValue("暂无"), 375).isEmpty());
        QVERIFY(ConsultModel::listFromJson(QJsonValue(), 375).isEmpty());
    }

    // ------------------------------------------------------------ the row

    void rowLaysOutAroundTheMeasuredBlocks_data()
    {
        QTest::addColumn<int>("screenWidth");
        QTest::addColumn<bool>("answered");
        QTest::newRow("375, answered") << 375 << true;
        QTest::newRow("375, unanswered") << 375 << false;
        QTest::newRow("320, answered") << 320 << true;
        QTest::newRow("320, unanswered") << 320 << false;
    }
    void rowLaysOutAroundTheMeasuredBlocks()
    {
        QFETCH(int, screenWidth);
        QFETCH(bool, answered);
        // The screen width is set to match the width the model is measured for.
        Screen::setMainSize(QSize(screenWidth, 568));

        // A three-line question whose last line only the indent pushes down.
        const int count = firstLineCapacity(screenWidth) + lineCapacity(screenWidth) + 1;
        ConsultModel model;
        model.setContent(QString(count, QChar(u'问')));
        model.setCreated("1767484800");
        model.setModify("1767490200");
        if (answered)
            model.setReply(QString(lineCapacity(screenWidth) + 3, QChar(u'答')));
        model.measureHeights(screenWidth);
        QCOMPARE(model.contentHeight(), 3 * oneLineHeight() + 10);

        ConsultCell cell;
        // The row is sized to the measured height before the model is set, as a table would size
        // it.
        cell.resize(screenWidth, qRound(model.rowHeight()));
        cell.setModel(model);

        // qRound(17.5) is 18: the side margin of 17.5 rounded to whole pixels.
        const int x = qRound(17.5);
        // A 17.5 margin on each side: 340 at 375 and 285 at 320.
        const int textWidth = screenWidth - 35;
        const QRect question = cell.contentLabel()->geometry();
        // The question starts 30 down, below the time row.
        QCOMPARE(question, QRect(x, 30, textWidth, qRound(model.contentHeight())));
        QCOMPARE(cell.dashedLine()->geometry().top(), question.bottom() + 1);
        // The caption sits 11 below the dashed line's top.
        QCOMPARE(cell.replyCaptionLabel()->geometry(), QRect(x, question.bottom() + 1 + 11, 110, 20));
        // The time column is right-aligned within the margin: at 375, qRound(375 - 17.5 - 180) =
        // qRound(177.5) = 178.
        const QRect timeColumn(qRound(screenWidth - 17.5 - 180), 10, 180, 20);
        QCOMPARE(cell.createdLabel()->geometry(), timeColumn);
        // The answer time sits in the same column, moved down to the caption's y.
        QCOMPARE(cell.modifyLabel()->geometry(), timeColumn.translated(0, cell.replyCaptionLabel()->y() - 10));
        const QRect answer = cell.replyLabel()->geometry();
        // The answer starts 31 below the dashed line: 11 of offset plus the caption's 20.
        QCOMPARE(answer.top(), question.bottom() + 1 + 31);
        // An unanswered row keeps a reply block of bare padding, 10.
        QCOMPARE(answer.height(), answered ? qRound(2 * oneLineHeight() + 10) : 10);
        QCOMPARE(cell.bottomLine()->geometry().top(), answer.bottom() + 1);
        QCOMPARE(cell.gapBand()->geometry().top(), cell.bottomLine()->geometry().bottom() + 1);
        // The fixed parts and the two blocks fill the row exactly.
        QCOMPARE(cell.gapBand()->geometry().bottom() + 1, qRound(model.rowHeight()));
        QCOMPARE(cell.gapBand()->geometry().width(), screenWidth);

        // The drawn text needs no more than was measured for it.
        QCOMPARE(cell.contentLabel()->neededHeight() + 10, model.contentHeight());
        QCOMPARE(cell.replyLabel()->neededHeight() + 10, model.replyHeight());

        QCOMPARE(cell.createdLabel()->text(), QString("2026-01-04 08:00"));
        QCOMPARE(cell.modifyLabel()->text(), answered ? QString("2026-01-04 09:30") : QString());
        QCOMPARE(cell.captionLabel()->text(), QString("咨询内容:"));
        // The dashed line is drawn from an image, which must have loaded.
        QVERIFY(!cell.dashedLine()->image().isNull());
        QCOMPARE(cell.selectionStyle(), TableViewCell::SelectionStyle::None);
    }

    void reusedRowKeepsNothingOfTheLastOne()
    {
        ConsultModel answered = ConsultModel::fromJson(object(kAnswered));
        answered.measureHeights(375);
        // Null content and no reply: the second model has no content, and its modify time is not
        // shown.
        ConsultModel unanswered = ConsultModel::fromJson(object("{\"content\":null,\"modify\":\"1767484800\"}"));
        unanswered.measureHeights(375);

        ConsultCell cell;
        cell.setModel(answered);
        QVERIFY(!cell.replyLabel()->text().isEmpty());
        // Setting a sparser model after a full one clears every label and shrinks the reply block
        // back to 10.
        cell.setModel(unanswered);
        QCOMPARE(cell.contentLabel()->text(), QString());
        QCOMPARE(cell.replyLabel()->text(), QString());
        QCOMPARE(cell.createdLabel()->text(), QString());
        QCOMPARE(cell.modifyLabel()->text(), QString());
        QCOMPARE(cell.replyLabel()->height(), 10);

        cell.setModel(answered);
        // prepareForReuse alone clears the answer and its time.
        cell.prepareForReuse();
        QCOMPARE(cell.replyLabel()->text(), QString());
        QCOMPARE(cell.modifyLabel()->text(), QString());
    }

    // ------------------------------------------------------------ the form

    void formLayoutFollowsTheScreen_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<int>("boxHeight");
        QTest::newRow("375 x 667") << QSize(375, 667) << 190;
        QTest::newRow("320 x 568") << QSize(320, 568) << 190;
        // On a 480-point-high screen the box shrinks to 110 to leave room above the keyboard.
        QTest::newRow("320 x 480: short box") << QSize(320, 480) << 110;
    }
    void formLayoutFollowsTheScreen()
    {
        QFETCH(QSize, screen);
        QFETCH(int, boxHeight);
        Screen::setMainSize(screen);
        StarConsultViewController *form = openForm();
        const int w = screen.width();

        QCOMPARE(form->title(), QString("发起咨询"));
        QVERIFY(form->leftBarButtonItem());
        QCOMPARE(form->whiteBox()->geometry(), QRect(0, 10, w, boxHeight));
        // The text view is inset 13 within the box and is 20 narrower than the screen.
        QCOMPARE(form->textView()->geometry(), QRect(13, 0, w - 20, boxHeight));
        QCOMPARE(form->tipMsg()->text(), QString("填写您需要咨询的问题..."));
        // The button sits 18 from the right and 10 below the box: at 375 x 667, x = 282 and y =
        // 210.
        QCOMPARE(form->submitButton()->geometry(), QRect(w - 75 - 18, 10 + boxHeight + 10, 75, 37));
        QVERIFY(!form->submitButton()->icon().isNull());
        QVERIFY(form->tipMsg()->isVisible());
        // Text that arrives without a tap (an input method, a paste) is not covered by the tip.
        form->textView()->setPlainText(QStringLiteral("问"));
        QVERIFY(!form->tipMsg()->isVisible());
    }

    void editingHidesTheTipForGoodAndReturnOnlyEndsEditing()
    {
        StarConsultViewController *form = openForm();
        // A click on the viewport is what gives the text view focus.
        QTest::mouseClick(form->textView()->viewport(), Qt::LeftButton);
        ZOV_TRY_VERIFY(form->textView()->hasFocus());
        QVERIFY(!form->tipMsg()->isVisible());

        QTest::keyClicks(form->textView(), "ab");
        // Return inserts no line break; it only ends editing.
        QTest::keyClick(form->textView(), Qt::Key_Return);
        QCOMPARE(form->textView()->toPlainText(), QString("ab"));
        QVERIFY(!form->textView()->hasFocus());
        form->textView()->setFocus();
        // Enter on the keypad also ends editing.
        QTest::keyClick(form->textView(), Qt::Key_Enter);
        QVERIFY(!form->textView()->hasFocus());

        // Emptied, the tip does not come back.
        form->textView()->clear();
        QVERIFY(!form->tipMsg()->isVisible());

        // A tap on the background ends editing too.
        form->textView()->setFocus();
        // A point near the bottom of the form's view, below the box and the button.
        QTest::mouseClick(form->view(), Qt::LeftButton, {}, QPoint(10, form->view()->height() - 10));
        QVERIFY(!form->textView()->hasFocus());
    }

    // The form filters its text view's events, and the text view sends some while it is being
    // destroyed with the form: reading them must not treat it as a text view any more.
    void closingWhileEditingIsSafe()
    {
        StarConsultViewController *form = openForm();
        QTest::mouseClick(form->textView()->viewport(), Qt::LeftButton);
        ZOV_TRY_VERIFY(form->textView()->hasFocus());
        QTest::keyClicks(form->textView(), "ok");
        QPointer<QPlainTextEdit> textView = form->textView();
        screens.close();
        // The QPointer going null shows the text view was destroyed with the form during close.
        QVERIFY(textView.isNull());
    }

    void acceptedQuestionIsSentIntactAndTheFormClosesItself_data()
    {
        QTest::addColumn<QString>("goodsId");
        QTest::addColumn<QString>("text");
        QTest::newRow("chinese") << "1001" << "请问成人可以喝吗？";
        // Characters that have a meaning in a query string must arrive exactly as typed.
        QTest::newRow("reserved characters") << "1002" << "a&b=c#d?e/f+1 100% %zz \"q\" <b>";
        // Spaces and line breaks are trimmed only for the blank check, never from what is sent.
        QTest::newRow("spaces and a pasted line break are kept") << "1003" << "  两个\n问题  ";
        // An emoji is a surrogate pair in a QString and must not be split.
        QTest::newRow("emoji") << "1004" << "好用吗😀";
    }
    void acceptedQuestionIsSentIntactAndTheFormClosesItself()
    {
        QFETCH(QString, goodsId);
        QFETCH(QString, text);
        // The 200 ms delay keeps the request open long enough to see the sending state.
        server.setReply("/counse/add", FakeReply::envelope("提交成功").withDelay(200));
        QPointer<StarConsultViewController> form = openForm(goodsId);
        type(form, text);
        tapSubmit(form);

        // On its way: the indicator is up, the button off, the keyboard closed.
        QVERIFY(form->isSubmitting());
        QVERIFY(!form->submitButton()->isEnabled());
        QVERIFY(form->submittingHUD() && form->submittingHUD()->isShowing());
        auto *label = form->submittingHUD()->findChild<QLabel *>("submittingLabel");
        QVERIFY(label);
        QCOMPARE(label->text(), QString("正在提交..."));
        // Sending takes focus away from the text view.
        QVERIFY(!form->textView()->hasFocus());

        QVERIFY(server.waitForRequest("/counse/add"));
        const RecordedRequest request = server.lastRequest("/counse/add");
        QCOMPARE(request.query.value("product_id"), goodsId);
        QCOMPARE(request.query.value("content"), text);

        ZOV_TRY_COMPARE(toastText(form), QString("提交成功,请耐心等待回复！"));
        QVERIFY(!form->submittingHUD()->isShowing());
        // Stays a moment for the message, then goes as the back button would.
        QCOMPARE(screens.nav()->topViewController(), form.data());
        QVERIFY(form->closeTimer()->isActive());
        QCOMPARE(form->closeTimer()->interval(), 1200);
        // After acceptance the button stays off, and the direct call of submit() below must not
        // send again either.
        QVERIFY2(!form->submitButton()->isEnabled(), "an accepted question is not sent twice");
        form->submit();

        form->closeTimer()->setInterval(0); // restarts it: the rest of the wait is not the test's
        // The close timer pops the form back to the root, as the back button does.
        ZOV_TRY_VERIFY(screens.nav()->topViewController() == screens.root());
        screens.nav()->finishTransition();
        settle();
        // finishTransition and settle let the popped form be deleted before its pointer is
        // checked.
        QVERIFY(form.isNull());
        QCOMPARE(screens.nav()->viewControllers().size(), 1);
        // One request in all, although submit() was called again after acceptance.
        QCOMPARE(server.requestCount("/counse/add"), 1);
    }

    void unsuccessfulReplyKeepsTheFormAndTheText_data()
    {
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<QString>("toast");
        QTest::newRow("refused with a reason")
            << FakeReply::envelope("该商品已下架，暂不接受咨询", "fail") << "该商品已下架，暂不接受咨询";
        // A numeric reason is not shown; the member gets the generic failure text.
        QTest::newRow("refused with a code") << FakeReply::envelope(101, "fail") << "网络或数据错误！";
        // Whatever went wrong, the member learns that the question did not go.
        const QString failure = QStringLiteral("网络或数据错误！");
        QTest::newRow("refused without a reason") << FakeReply::envelope(QJsonValue(), "fail") << failure;
        QTest::newRow("status missing: no envelope") << FakeReply::json(QJsonObject{{"msg", "稍后再试"}}) << failure;
        // Only a string status counts; 1 with "成功" is still a failure.
        QTest::newRow("status a number") << FakeReply::json(QJsonObject{{"status", 1}, {"msg", "成功"}}) << failure;
        QTest::newRow("not an envelope") << FakeReply::json(QJsonArray{"ok"}) << failure;
        QTest::newRow("server error") << FakeReply::text("oops", "text/html", 500) << failure;
        QTest::newRow("not JSON") << FakeReply::text("<html>", "text/html") << failure;
        QTest::newRow("connection dropped") << FakeReply::dropped() << failure;
    }
    void unsuccessfulReplyKeepsTheFormAndTheText()
    {
        QFETCH(FakeReply, reply);
        QFETCH(QString, toast);
        server.setReply("/counse/add", reply);
        StarConsultViewController *form = openForm("1010");
        const QString text = QStringLiteral("还能买到吗？");
        type(form, text);
        tapSubmit(form);

        // Waits until the failed send is over before checking what the form shows.
        ZOV_TRY_VERIFY(!form->isSubmitting());
        QCOMPARE(toastText(form), toast);
        QCOMPARE(form->textView()->toPlainText(), text);
        QCOMPARE(screens.nav()->topViewController(), form);
        QVERIFY(!form->closeTimer()->isActive());
        QVERIFY(!form->submittingHUD()->isShowing());
        QVERIFY(form->submitButton()->isEnabled());

        // The member can try again with the same text.
        const int earlier = server.requestCount("/counse/add");
        server.setJson("/counse/add", "提交成功");
        tapSubmit(form);
        ZOV_TRY_VERIFY(form->closeTimer()->isActive());
        QCOMPARE(server.requestCount("/counse/add"), earlier + 1);
        QCOMPARE(server.lastRequest("/counse/add").query.value("content"), text);
    }

    void blankOrOfflineQuestionSendsNothing_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("online");
        QTest::addColumn<QString>("toast");
        QTest::newRow("empty") << "" << true << "请先编辑咨询内容";
        QTest::newRow("spaces") << "    " << true << "请先编辑咨询内容";
        QTest::newRow("line breaks and a tab") << "\n \t\n" << true << "请先编辑咨询内容";
        // U+3000, the ideographic space, counts as blank too.
        QTest::newRow("ideographic space") << QString(QChar(0x3000)) << true << "请先编辑咨询内容";
        // When the text is blank and the device offline, the blank check wins.
        QTest::newRow("blank and offline: blank first") << "  " << false << "请先编辑咨询内容";
        QTest::newRow("offline") << "请问有货吗" << false << "当前网络不可用，请检测网络设置";
    }
    void blankOrOfflineQuestionSendsNothing()
    {
        QFETCH(QString, text);
        QFETCH(bool, online);
        QFETCH(QString, toast);
        if (!online)
            Reachability::shared().setStatusForTesting(Reachability::NotReachable);
        StarConsultViewController *form = openForm();
        type(form, text);
        tapSubmit(form);

        QCOMPARE(toastText(form), toast);
        QVERIFY(!form->isSubmitting());
        // No indicator was ever created, not just hidden.
        QVERIFY(!form->submittingHUD());
        QVERIFY(form->submitButton()->isEnabled());
        QCOMPARE(form->textView()->toPlainText(), text);

        // The next question that can go is the first request the server sees.
        Reachability::shared().setStatusForTesting(Reachability::ReachableViaWiFi);
        form->textView()->setPlainText(QStringLiteral("下一个问题"));
        tapSubmit(form);
        QVERIFY(server.waitForRequest("/counse/add"));
        // requestCount() with no path counts every request since init, so the blank and offline
        // tries reached the server with nothing.
        QCOMPARE(server.requestCount(), 1);
        QCOMPARE(server.lastRequest("/counse/add").query.value("content"), QString("下一个问题"));
    }

    void tapsWhileSendingSendNothingMore()
    {
        server.setReply("/counse/add", FakeReply::envelope("稍后再试", "fail").withDelay(200));
        StarConsultViewController *form = openForm();
        type(form, "有现货吗");
        tapSubmit(form);
        // A second tap while sending, then submit() called directly, must add no request.
        tapSubmit(form);
        form->submit(); // the action itself, not only the disabled button
        QVERIFY(server.waitForRequest("/counse/add"));
        ZOV_TRY_VERIFY(!form->isSubmitting());
        QCOMPARE(server.requestCount("/counse/add"), 1);

        // After the reply the button works again: one more tap, one more question.
        tapSubmit(form);
        // Waits for the second request to reach the server.
        QVERIFY(server.waitForRequest("/counse/add", TestSupport::waitMs, 2));
        ZOV_TRY_VERIFY(!form->isSubmitting());
        QCOMPARE(server.requestCount("/counse/add"), 2);
    }

    void leavingBeforeTheReplyIsSafe_data()
    {
        QTest::addColumn<FakeReply>("reply");
        QTest::newRow("accepted") << FakeReply::envelope("提交成功").withDelay(200);
        QTest::newRow("refused") << FakeReply::envelope("不行", "fail").withDelay(200);
        // The connection drops after 200 ms, long enough to leave first.
        QTest::newRow("failed") << FakeReply::dropped(200);
    }
    void leavingBeforeTheReplyIsSafe()
    {
        QFETCH(FakeReply, reply);
        server.setReply("/counse/add", reply);
        QPointer<StarConsultViewController> form = openForm();
        type(form, "还有吗");
        tapSubmit(form);
        QVERIFY(server.waitForRequest("/counse/add"));

        // The form's back item is a button that can be clicked like the member's tap.
        auto *back = qobject_cast<QAbstractButton *>(form->leftBarButtonItem());
        QVERIFY(back);
        QTest::mouseClick(back, Qt::LeftButton);
        screens.nav()->finishTransition();
        settle();
        QVERIFY(form.isNull());
        QCOMPARE(screens.nav()->topViewController(), screens.root());

        // The late reply neither shows anything nor pops the goods page.
        QVERIFY(server.waitForAnswer("/counse/add"));
        QVERIFY(roundTrip(server));
        QCOMPARE(screens.nav()->viewControllers().size(), 1);
        // No toast was shown on the goods page left underneath.
        QCOMPARE(toastText(screens.root()), QString());
        QCOMPARE(server.requestCount("/counse/add"), 1);
    }

    // ------------------------------------------------------------ the review row

    void reviewRowDrawsItsSample_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("375") << 375;
        QTest::newRow("320") << 320;
    }
    // It takes no data: what it draws is its own sample, whole, within the screen's width.
    void reviewRowDrawsItsSample()
    {
        QFETCH(int, width);
        Screen::setMainSize(QSize(width, 480));
        UserEvaluateCell cell;
        // The row is sized to its fixed height; it reads the screen width set above.
        cell.resize(width, UserEvaluateCell::cellHeight);
        cell.show();
        QCOMPARE(cell.nameLabel()->text(), QStringLiteral("奶瓶"));
        QCOMPARE(cell.nameLabel()->font().pixelSize(), 14);
        QCOMPARE(cell.sourceLabel()->text(), QStringLiteral("来自：云港悦选坊"));
        QCOMPARE(cell.sourceLabel()->font().pixelSize(), 11);
        QCOMPARE(cell.evaluateLabel()->font().pixelSize(), 12);
        QCOMPARE(cell.evaluateLabel()->height(), UserEvaluateCell::textHeight);
        QVERIFY(!cell.evaluateLabel()->text().isEmpty());
        QCOMPARE(cell.stars().size(), 5);
        for (int i = 0; i < cell.stars().size(); ++i) {
            const ImageView *star = cell.stars().at(i);
            QVERIFY(!star->image().isNull());
            QCOMPARE(star->size(), QSize(12, 12));
            // Stars are 12 wide and start 17 apart, so a gap of 5 lies between them.
            QCOMPARE(star->x() - cell.stars().first()->x(), i * 17);
        }
        // The source line beside the last star, the text under them, the hairline under the text.
        QVERIFY(cell.sourceLabel()->x() > cell.stars().last()->geometry().right());
        QVERIFY(cell.evaluateLabel()->y() > cell.stars().last()->geometry().bottom());
        QVERIFY(cell.line()->y() > cell.evaluateLabel()->geometry().bottom());
        QVERIFY(cell.line()->geometry().bottom() < UserEvaluateCell::cellHeight);
        // textCut returns a description when a label's text does not fit, so an empty result means
        // all of it is shown.
        for (const QWidget *label : {static_cast<QWidget *>(cell.nameLabel()), static_cast<QWidget *>(cell.sourceLabel()),
                                     static_cast<QWidget *>(cell.evaluateLabel())})
            QVERIFY2(textCut(label).isEmpty(), qPrintable(textCut(label)));
    }
};

// The test harness's main macro, which runs every test slot of TestConsultations.
ZOV_TEST_MAIN(TestConsultations)
#include "tst_Consultations.moc"
