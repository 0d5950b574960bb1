/*
 * Qt Test cases for four rows of the goods detail page: price, description, chosen variant and
 * warehouses. Each case builds the row's model from single-quoted JSON, fills the row, and checks
 * the labels' text, visibility, fonts, colours and frames. Text is measured with font metrics the
 * way the rows lay it out. Every layout case first sets the main screen size through
 * Screen::setMainSize, since the frames are derived from the screen width; the data tables cover
 * widths 375 and 320. Data-driven cases pair a _data slot that lists rows with a slot that fetches
 * one row and compares.
 */
#include "support/TestMain.h"

#include "goods/DetailDescriptionCell.h"
#include "goods/DetailModelCell.h"
#include "goods/DetailPriceCell.h"
#include "goods/DetailRepertoryCell.h"
#include "goods/GoodsDetailModel.h"
#include "goods/VariantRule.h"
#include "platform/ui/ImageView.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QJsonDocument>
#include <QLabel>
#include <QPushButton>

namespace {
// JSON written with single quotes, for readable tables.
QJsonObject object(const QString &text)
{
    // Every single quote becomes a double quote, so a table string cannot hold a literal
    // apostrophe inside a value.
    QByteArray body = text.toUtf8();
    body.replace('\'', '"');
    const QJsonDocument document = QJsonDocument::fromJson(body);
    // qFatal stops the whole run, so a typo in a table cannot pass silently as an empty object.
    if (!document.isObject())
        qFatal("bad JSON in the test: %s", qPrintable(text));
    return document.object();
}

GoodsDetailModel goods(const QString &text)
{
    // Parsing goes through GoodsDetailModel::fromJson, so each case also exercises that parser on
    // the table's JSON.
    return GoodsDetailModel::fromJson(object(text));
}

bool shown(const QWidget *widget)
{
    // isHidden is used rather than isVisible because most cells are never shown on screen, where
    // isVisible would be false for every label; isHidden reflects only what the cell itself hid or
    // showed.
    return !widget->isHidden();
}

QString yuan(const char *amount)
{
    // Prefixes the fullwidth yen sign U+FFE5 to the amount; the expected price texts in the tables
    // carry a trailing space, and the market prices carry none.
    return QStringLiteral("\uFFE5") + QString::fromUtf8(amount);
}

// Height of one line of the system font at a pixel size, as a label lays it out.
qreal lineHeight(int pixelSize)
{
    QFont font = QApplication::font();
    font.setPixelSize(pixelSize);
    // A single ideograph in a 1000-wide word-wrapped box gives the height of one laid-out line,
    // leading included, for the CJK text the rows hold.
    return QFontMetricsF(font).boundingRect(QRectF(0, 0, 1000, 1e6), Qt::TextWordWrap, QStringLiteral("字")).height();
}

bool textFits(const QLabel *label)
{
    const QFontMetricsF metrics(label->font());
    // Flag 0 means no wrapping, so this is the width of the text on one line; the 0.5 allows for
    // fractional metrics against the integer contents rectangle.
    return metrics.boundingRect(QRectF(0, 0, 1e6, 1e6), 0, label->text()).width() <= label->contentsRect().width() + 0.5;
}

// Builds warehouse models that carry only a name; their frames are left for frameRepertoryList to
// fill.
QList<RepertoryModel> warehouses(const QStringList &names)
{
    QList<RepertoryModel> list;
    for (const QString &name : names) {
        RepertoryModel model;
        model.setName(name);
        list.append(model);
    }
    return list;
}

// Eighteen ideographs: one line in a box 340 wide (S = 375), two in one 285 wide (S = 320).
const QString eighteenCharacters = QStringLiteral("日本进口天然有机绿茶礼盒装五百克特级");
} // namespace

// Qt Test class whose private slots are run in order by the test runner; a slot named X_data
// supplies rows for slot X.
class TestGoodsPageRows : public QObject
{
    Q_OBJECT
private slots:
    // Resetting the size both before and after each case keeps a width set by one case from
    // leaking into the next.
    void init() { Screen::setMainSize(QSize(375, 667)); }
    void cleanup() { Screen::setMainSize(QSize(375, 667)); }

    // ---- Price row

    void priceTexts_data()
    {
        QTest::addColumn<QString>("sku");
        QTest::addColumn<QString>("price");       // empty: hidden, with neither kind of price label
        QTest::addColumn<bool>("discount");       // the badge "折扣价:" in place of "零售价:"
        QTest::addColumn<QString>("marketPrice"); // empty: hidden; otherwise two decimals like the price

        // isdiscount 0 shows the retail badge; the market price is formatted with two decimals
        // like the price.
        QTest::newRow("retail") << "{'price':'128','marketprice':'199','isdiscount':0}" << yuan("128.00 ") << false
                                << yuan("199.00");
        QTest::newRow("discount") << "{'price':'128','marketprice':'199','isdiscount':1}" << yuan("128.00 ") << true
                                  << yuan("199.00");
        // The discount flag is accepted as the number 1 or the text "1"; the rows below show that
        // 2, a missing flag or unreadable text all count as retail.
        QTest::newRow("discount as text") << "{'price':'128','isdiscount':'1'}" << yuan("128.00 ") << true << "";
        QTest::newRow("discount missing") << "{'price':'128'}" << yuan("128.00 ") << false << "";
        QTest::newRow("discount 2") << "{'price':'128','isdiscount':2}" << yuan("128.00 ") << false << "";
        QTest::newRow("discount unreadable") << "{'price':'128','isdiscount':'yes'}" << yuan("128.00 ") << false << "";
        // Rounding is half up at two decimals: 12.345 gives 12.35 and 19.995 gives 20.00.
        QTest::newRow("half up") << "{'price':'12.345','marketprice':'19.995'}" << yuan("12.35 ") << false
                                 << yuan("20.00");
        // The carry crosses into the next whole yuan: 99.995 gives 100.00.
        QTest::newRow("half up into the next yuan") << "{'price':'99.995'}" << yuan("100.00 ") << false << "";
        QTest::newRow("prices as JSON numbers") << "{'price':12.35,'marketprice':20}" << yuan("12.35 ") << false
                                                << yuan("20.00");
        // 0.1 + 0.2 as a double: its shortest text is 0.30000000000000004, which the row once
        // showed beside a price of ￥0.30.
        QTest::newRow("market price a float-unfriendly JSON number")
            << "{'price':0.3,'marketprice':0.30000000000000004}" << yuan("0.30 ") << false << yuan("0.30");
        // Rounded once at two decimals: 20.499999 gives 20.50, not 20 or 21.
        QTest::newRow("market price long decimal text") << "{'price':'12','marketprice':'20.499999'}"
                                                        << yuan("12.00 ") << false << yuan("20.50");
        QTest::newRow("market price one decimal") << "{'price':'12','marketprice':'20.5'}" << yuan("12.00 ")
                                                  << false << yuan("20.50");
        QTest::newRow("market price equal to price") << "{'price':'50','marketprice':'50.00'}" << yuan("50.00 ")
                                                     << false << yuan("50.00");
        QTest::newRow("market price with blanks") << "{'price':'50','marketprice':' 60 '}" << yuan("50.00 ")
                                                  << false << yuan("60.00");
        // Thousands commas are accepted and dropped: "1,299.00" shows as 1299.00 and "1,599" as
        // 1599.00.
        QTest::newRow("prices grouped in thousands") << "{'price':'1,299.00','marketprice':'1,599'}"
                                                     << yuan("1299.00 ") << false << yuan("1599.00");
        QTest::newRow("market price null") << "{'price':'50','marketprice':null}" << yuan("50.00 ") << false << "";
        QTest::newRow("market price missing") << "{'price':'50'}" << yuan("50.00 ") << false << "";
        QTest::newRow("market price empty") << "{'price':'50','marketprice':''}" << yuan("50.00 ") << false << "";
        QTest::newRow("market price blanks only") << "{'price':'50','marketprice':'  '}" << yuan("50.00 ") << false
                                                  << "";
        QTest::newRow("market price words") << "{'price':'50','marketprice':'面议'}" << yuan("50.00 ") << false
                                            << "";
        // A trailing unit rejects the whole market price rather than reading its leading digits.
        QTest::newRow("market price with a unit") << "{'price':'50','marketprice':'59.9元'}" << yuan("50.00 ")
                                                  << false << "";
        QTest::newRow("market price a flag") << "{'price':'50','marketprice':true}" << yuan("50.00 ") << false
                                             << "";
        // With no price, neither badge shows, yet the market price still does.
        QTest::newRow("price missing") << "{'marketprice':'199','isdiscount':1}" << "" << false << yuan("199.00");
        QTest::newRow("price null") << "{'price':null}" << "" << false << "";
        QTest::newRow("price an object") << "{'price':{'a':1},'marketprice':[1]}" << "" << false << "";
        // A sign on either value rejects it, so both labels stay empty.
        QTest::newRow("price signed") << "{'price':'-3','marketprice':'+7'}" << "" << false << "";
        // 1e308, whether as text or as a JSON number, gives no price and no market price.
        QTest::newRow("price with an exponent") << "{'price':'1e308','marketprice':1e308}" << "" << false << "";
        // Commas must group three digits; "1,29.00" is rejected and takes the discount badge with
        // it.
        QTest::newRow("price badly grouped") << "{'price':'1,29.00','isdiscount':1}" << "" << false << "";
        QTest::newRow("price a flag") << "{'price':true}" << "" << false << "";
    }

    void priceTexts()
    {
        QFETCH(QString, sku);
        QFETCH(QString, price);
        QFETCH(bool, discount);
        QFETCH(QString, marketPrice);

        DetailPriceCell cell;
        // setSkuModel takes an optional SKU; noSku passes std::nullopt to clear it.
        cell.setSkuModel(SkuModel::fromJson(object(sku)));

        // When a price is present exactly one badge shows, discount or retail; when it is absent,
        // neither shows.
        QCOMPARE(shown(cell.goodsPrice()), !price.isEmpty());
        QCOMPARE(cell.goodsPrice()->text(), price);
        QCOMPARE(shown(cell.discountPriceLabel()), !price.isEmpty() && discount);
        QCOMPARE(shown(cell.priceTypeLabel()), !price.isEmpty() && !discount);
        QCOMPARE(shown(cell.marketPrice()), !marketPrice.isEmpty());
        QCOMPARE(cell.marketPrice()->text(), marketPrice);
        // The strike-through is set on the market price label whether or not that label is shown.
        QVERIFY(cell.marketPrice()->font().strikeOut());
        QVERIFY(!cell.goodsPrice()->text().contains(QLatin1String("null")));
    }

    void priceLook()
    {
        DetailPriceCell cell;
        // Both prices are filled so every label has text while its look is checked.
        cell.setSkuModel(SkuModel::fromJson(object("{'price':'128','marketprice':'199','isdiscount':1}")));
        QCOMPARE(cell.goodsPrice()->font().pixelSize(), 22);
        QVERIFY(cell.goodsPrice()->font().bold());
        QCOMPARE(cell.goodsPrice()->palette().color(QPalette::WindowText), QColor(255, 51, 102));
        QCOMPARE(cell.marketPrice()->font().pixelSize(), 14);
        QCOMPARE(cell.marketPrice()->palette().color(QPalette::WindowText), QColor(89, 89, 89));
        QCOMPARE(cell.discountPriceLabel()->text(), QStringLiteral("折扣价:"));
        QCOMPARE(cell.discountPriceLabel()->palette().color(QPalette::WindowText), QColor(Qt::white));
        // The badge occupies x 18 to 68; priceLayout expects the price label to start at 68, right
        // after it.
        QCOMPARE(cell.discountPriceLabel()->geometry(), QRect(18, 15, 50, 20));
        QCOMPARE(cell.priceTypeLabel()->text(), QStringLiteral("零售价:"));
        QCOMPARE(cell.selectionStyle(), TableViewCell::SelectionStyle::None);
    }

    // No SKU in force (the chosen values name none): no price of any kind.
    void noSku()
    {
        DetailPriceCell cell;
        cell.setSkuModel(SkuModel::fromJson(object("{'price':'128','marketprice':'199','isdiscount':1}")));
        // Clearing after a filled SKU checks that every label empties, not just that a fresh cell
        // starts empty.
        cell.setSkuModel(std::nullopt);
        QVERIFY(!shown(cell.goodsPrice()));
        QVERIFY(!shown(cell.marketPrice()));
        QVERIFY(!shown(cell.discountPriceLabel()));
        QVERIFY(!shown(cell.priceTypeLabel()));
        QCOMPARE(cell.goodsPrice()->text(), QString());
    }

    void priceLayout_data()
    {
        QTest::addColumn<int>("screenWidth");
        QTest::addColumn<QString>("price");
        QTest::addColumn<bool>("capped"); // the price label stops at S - 137.5 and its text shrinks

        QTest::newRow("375 short") << 375 << "128" << false;
        QTest::newRow("320 short") << 320 << "128" << false;
        QTest::newRow("375 long") << 375 << "123456789012.5" << true;
        QTest::newRow("320 long") << 320 << "1234567890.5" << true;
    }

    void priceLayout()
    {
        QFETCH(int, screenWidth);
        QFETCH(QString, price);
        QFETCH(bool, capped);
        // Only the width matters to these frames; the screen size is reset after the case.
        Screen::setMainSize(QSize(screenWidth, 568));

        DetailPriceCell cell;
        SkuModel sku;
        // The price is set as raw text; the long rows are sized to exceed the cap at their width.
        sku.setPrice(price);
        sku.setMarketprice(QStringLiteral("99"));
        cell.setSkuModel(sku);

        const QRect label = cell.goodsPrice()->geometry();
        QCOMPARE(label.x(), 68);
        QCOMPARE(label.y(), 0);
        QCOMPARE(label.height(), 50);
        // Worked: at 375 the cap is 305 - 68 = 237 wide, at 320 it is 250 - 68 = 182.
        const int cap = qRound(screenWidth - 70.0) - 68; // right edge at S - 70
        if (capped) {
            QCOMPARE(label.width(), cap);
            // A capped price shrinks its font below 22 rather than being cut off, and textFits
            // below checks the shrunk text fits on one line.
            QVERIFY(cell.goodsPrice()->font().pixelSize() < 22);
        } else {
            QVERIFY(label.width() < cap);
            QCOMPARE(cell.goodsPrice()->font().pixelSize(), 22);
        }
        QVERIFY(textFits(cell.goodsPrice()));

        // The market price starts 2 right of the price and takes what is left, to 17.5 from the edge.
        const QRect market = cell.marketPrice()->geometry();
        // QRect::right is inclusive, so right() + 1 is the label's outer edge; one pixel is
        // allowed for rounding.
        QVERIFY(qAbs(market.x() - (label.right() + 1 + 2)) <= 1);
        QCOMPARE(market.y(), 7);
        QCOMPARE(market.height(), 43);
        // Worked: at 375, qRound(357.5) is 358; at 320, qRound(302.5) is 303.
        QCOMPARE(market.right() + 1, qRound(screenWidth - 17.5));
        QVERIFY(textFits(cell.marketPrice()));
        // The tax button and note are anchored to the right edge: at 375 the button starts at 300
        // and the note spans 200 to 365.
        QCOMPARE(cell.taxMsgBtn()->geometry(), QRect(screenWidth - 75, 17, 65, 30));
        QCOMPARE(cell.taxMsgView()->geometry(), QRect(screenWidth - 10 - 165, 44, 165, 45));
    }

    void taxNoteToggles()
    {
        DetailPriceCell cell;
        // Both arrow images are checked as different first, so the arrow comparisons below cannot
        // pass when the two images are the same.
        const QImage closedArrow = ImageView::imageNamed("taxmsg1");
        const QImage openArrow = ImageView::imageNamed("taxmsg2");
        QCOMPARE(closedArrow.size(), QSize(6, 4));
        QVERIFY(closedArrow != openArrow);

        QVERIFY(!cell.isTaxDetailShown());
        QVERIFY(!shown(cell.taxMsgView()));
        QCOMPARE(cell.taxMsgImage()->image(), closedArrow);

        // Each click on the button toggles the note; the button's background is filled while open
        // and transparent (alpha 0) when closed.
        QTest::mouseClick(cell.taxMsgBtn(), Qt::LeftButton);
        QVERIFY(cell.isTaxDetailShown());
        QVERIFY(shown(cell.taxMsgView()));
        QCOMPARE(cell.taxMsgImage()->image(), openArrow);
        QCOMPARE(cell.taxMsgBtn()->palette().color(QPalette::Button), QColor(246, 244, 243));
        QCOMPARE(cell.taxMsgLabel()->text(), QStringLiteral("悦选坊 售价由商品价、消费税、增值税、国内费用组成"));
        // The note's text shrinks to fit its box rather than being cut off.
        const QFontMetricsF note(cell.taxMsgLabel()->font());
        // The note's text is laid out wrapped at the label's width, and its height must fit the
        // label, within half a pixel.
        QVERIFY(note.boundingRect(QRectF(0, 0, cell.taxMsgLabel()->width(), 1e6), Qt::TextWordWrap,
                                  cell.taxMsgLabel()->text()).height()
                <= cell.taxMsgLabel()->height() + 0.5);

        QTest::mouseClick(cell.taxMsgBtn(), Qt::LeftButton);
        QVERIFY(!cell.isTaxDetailShown());
        QVERIFY(!shown(cell.taxMsgView()));
        QCOMPARE(cell.taxMsgImage()->image(), closedArrow);
        QCOMPARE(cell.taxMsgBtn()->palette().color(QPalette::Button).alpha(), 0);

        // Choosing another variant refills the row and closes the note.
        cell.showTaxDetailMessage();
        QVERIFY(cell.isTaxDetailShown());
        // Setting any SKU, even one with only a price, closes an open note.
        cell.setSkuModel(SkuModel::fromJson(object("{'price':'5'}")));
        QVERIFY(!cell.isTaxDetailShown());
        QVERIFY(!shown(cell.taxMsgView()));
    }

    // In a table the open note reaches over the next row: it is drawn on the table, above the rows.
    void taxNoteOverTheNextRow()
    {
        // The price row sits at y 100 in a 375-wide parent, with the next row directly below it at
        // y 150.
        QWidget table;
        table.resize(375, 300);
        auto *cell = new DetailPriceCell(&table);
        cell->setGeometry(0, 100, 375, 50);
        auto *nextRow = new QWidget(&table); // made later, so stacked above the price row
        nextRow->setGeometry(0, 150, 375, 50);
        // The parent is shown so childAt and isVisible reflect real stacking and visibility.
        table.show();

        cell->showTaxDetailMessage();
        QWidget *note = cell->taxMsgView();
        // While open, the note is reparented from the cell to the cell's parent, so it can be
        // stacked above sibling rows.
        QCOMPARE(note->parentWidget(), &table);
        // The note keeps its frame inside the cell, offset by the cell's position: x = 375 - 175 =
        // 200 and y = 100 + 44 = 144.
        QCOMPARE(note->geometry(), QRect(375 - 175, 144, 165, 45));
        // Point (300, 170) lies inside both the note (200 to 365, 144 to 189) and the next row
        // (150 to 200), so getting the note here proves it is stacked on top.
        QWidget *onTop = table.childAt(300, 170); // inside the next row's frame
        QVERIFY(onTop == note || note->isAncestorOf(onTop));

        // The row moves with the table's scrolling; the note follows it.
        cell->move(0, 40);
        // Worked: after the cell moves to y 40, the note's top is 40 + 44 = 84, and x stays 200.
        QCOMPARE(note->geometry().topLeft(), QPoint(200, 84));

        // Scrolled out (the table hides the row): no note is left behind.
        cell->hide();
        // Hiding the row closes the note and returns it to the cell's contentView, so nothing
        // stays on the parent.
        QVERIFY(!cell->isTaxDetailShown());
        QVERIFY(!note->isVisible());
        QCOMPARE(note->parentWidget(), cell->contentView());

        // A row deleted while its note is open takes the note with it.
        cell->show();
        cell->showTaxDetailMessage();
        // QPointer becomes null when its widget is destroyed, which detects the deletion without
        // dereferencing a dangling pointer.
        QPointer<QWidget> open(note);
        delete cell;
        QVERIFY(open.isNull());
    }

    // ---- Description row

    void descriptionHeights_data()
    {
        QTest::addColumn<int>("screenWidth");
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("nameLines");
        // The line counts are those expected of the measurement at each width; the comment on
        // eighteenCharacters gives the name box widths.
        QTest::addColumn<int>("desLines"); // 0: no description, a row of its own for the name

        const QString one = QStringLiteral("{'name':'绿茶','des':{'des':'清香'}}");
        const QString long18 = QStringLiteral("{'name':'%1','des':{'des':'清香'}}").arg(eighteenCharacters);
        const QString noDes = QStringLiteral("{'name':'%1'}").arg(eighteenCharacters);
        // A description of blanks and a line break counts as none.
        const QString blankDes = QStringLiteral("{'name':'绿茶','des':{'des':'  \\n '}}");
        // Fifty-four ideographs with a null description; the table expects four name lines at 320.
        const QString longNoDes = QStringLiteral("{'name':'%1','des':{'des':null}}").arg(eighteenCharacters.repeated(3));

        QTest::newRow("375 one line each") << 375 << one << 1 << 1;
        QTest::newRow("320 one line each") << 320 << one << 1 << 1;
        QTest::newRow("375 long name fits") << 375 << long18 << 1 << 1;
        QTest::newRow("320 long name wraps") << 320 << long18 << 2 << 1;
        QTest::newRow("375 no description") << 375 << noDes << 1 << 0;
        QTest::newRow("320 no description, name wraps") << 320 << noDes << 2 << 0;
        QTest::newRow("blank description") << 375 << blankDes << 1 << 0;
        QTest::newRow("very long name, no description") << 320 << longNoDes << 4 << 0;
    }

    void descriptionHeights()
    {
        QFETCH(int, screenWidth);
        QFETCH(QString, item);
        QFETCH(int, nameLines);
        QFETCH(int, desLines);
        Screen::setMainSize(QSize(screenWidth, 568));
        const GoodsDetailModel model = goods(item);

        // The heights are computed statically from the model and the current screen size, before
        // any cell exists, and are then handed to the cell.
        const DetailDescriptionCell::Heights heights = DetailDescriptionCell::heightsForModel(model);
        const qreal name = lineHeight(17);
        if (desLines == 0) {
            QCOMPARE(heights.desHeight, 0.0);
            // 50 for a name of one or two lines; a longer name grows the row, never shrinks.
            QVERIFY(qAbs(heights.titleHeight - qMax<qreal>(50, nameLines * name + 20)) < nameLines);
        } else {
            // With a description, the title is lines times the 17-pixel line height plus 20, and
            // the description is lines times the 12-pixel line height plus 10.
            QVERIFY(qAbs(heights.titleHeight - (nameLines * name + 20)) < nameLines);
            QVERIFY(qAbs(heights.desHeight - (desLines * lineHeight(12) + 10)) < desLines);
        }
        QCOMPARE(heights.cellHeight(), heights.titleHeight + heights.desHeight);

        DetailDescriptionCell cell;
        // The cell does not measure itself; it lays out with the heights it is given.
        cell.setModel(model, heights.titleHeight, heights.desHeight);
        QCOMPARE(cell.nameLabel()->text(), model.name());
        // The name label is S - 35 wide: 340 at 375 and 285 at 320, the two boxes the
        // eighteenCharacters comment refers to.
        QCOMPARE(cell.nameLabel()->geometry(), QRect(18, 0, screenWidth - 35, qRound(heights.titleHeight)));
        QCOMPARE(cell.nameLabel()->font().pixelSize(), 17); // measured to fit: nothing shrinks
        QCOMPARE(shown(cell.descriptionLabel()), desLines > 0);
        if (desLines > 0) {
            QCOMPARE(cell.descriptionLabel()->text(), QStringLiteral("清香"));
            const QRect des = cell.descriptionLabel()->geometry();
            // The description starts 10 above the title's bottom, so its label is desHeight + 10
            // tall and overlaps the title's bottom padding.
            QCOMPARE(des.y(), qRound(heights.titleHeight - 10));
            QVERIFY(qAbs(des.bottom() + 1 - heights.cellHeight()) <= 1); // ends at the row's bottom
            QCOMPARE(cell.descriptionLabel()->font().pixelSize(), 12);
            QCOMPARE(cell.descriptionLabel()->palette().color(QPalette::WindowText), QColor(89, 89, 89));
        }
    }

    // The description is measured in the same box at both widths: more lines, more height.
    void descriptionGrowsOnNarrowScreens()
    {
        // Fifty-four ideographs of description wrap onto more lines in the narrower box.
        const GoodsDetailModel model = goods(QStringLiteral("{'name':'绿茶','des':{'des':'%1'}}")
                                                 .arg(eighteenCharacters.repeated(3)));
        Screen::setMainSize(QSize(375, 667));
        const qreal wide = DetailDescriptionCell::heightsForModel(model).desHeight;
        Screen::setMainSize(QSize(320, 480));
        const qreal narrow = DetailDescriptionCell::heightsForModel(model).desHeight;
        // The failure message prints both heights, narrow first.
        QVERIFY2(narrow > wide, qPrintable(QStringLiteral("%1 vs %2").arg(narrow).arg(wide)));
    }

    // A refill with a goods item that has no description leaves none of the last one's text.
    void descriptionRefill()
    {
        DetailDescriptionCell cell;
        const GoodsDetailModel first = goods("{'name':'A','des':{'des':'old'}}");
        const auto h1 = DetailDescriptionCell::heightsForModel(first);
        cell.setModel(first, h1.titleHeight, h1.desHeight);
        QVERIFY(shown(cell.descriptionLabel()));

        const GoodsDetailModel second = goods("{'name':'B'}");
        const auto h2 = DetailDescriptionCell::heightsForModel(second);
        cell.setModel(second, h2.titleHeight, h2.desHeight);
        QVERIFY(!shown(cell.descriptionLabel()));
        QCOMPARE(cell.descriptionLabel()->text(), QString());
        // With no description, the row falls back to the plain one-line title of 50.
        QCOMPARE(cell.nameLabel()->geometry().height(), 50);

        // Heights that are no lengths give the plain row, never a crash or a negative frame.
        cell.setModel(first, qQNaN(), -5);
        QCOMPARE(cell.nameLabel()->geometry().height(), 50);
        QVERIFY(!shown(cell.descriptionLabel()));
    }

    // ---- Chosen-variant row

    void chosenVariant_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("quantity");
        QTest::addColumn<QString>("text");

        // One attribute with a single value, and a default SKU naming that value, so the chosen
        // values resolve to SKU k1.
        const QString oneAttribute = QStringLiteral(
            "{'attrlist':[{'attr_id':'c','attr_name':'颜色','attr_val_id':'v1','attr_val_name':'红色','is_mul_sel':'1'}],"
            "'skulist':[{'id':'k1','attr_id1':'v1','price':'5'}],'defaultsku':{'id':'k1','attr_id1':'v1'}}");
        const QString twoAttributes = QStringLiteral(
            "{'attrlist':[{'attr_id':'c','attr_name':'颜色','attr_val_id':'v1','attr_val_name':'红色','is_mul_sel':'1'},"
            "{'attr_id':'s','attr_name':'尺码','attr_val_id':'v3','attr_val_name':'XL','is_mul_sel':'1'}],"
            "'skulist':[{'id':'k13','attr_id1':'v1','attr_id2':'v3'}],'defaultsku':{'id':'k13','attr_id1':'v1','attr_id2':'v3'}}");
        // A single value is joined straight to the quantity ("红色*3"); several values are joined by
        // spaces, with a space before "*".
        QTest::newRow("one value") << oneAttribute << 3 << QStringLiteral("红色*3");
        QTest::newRow("two values") << twoAttributes << 3 << QStringLiteral("红色 XL *3");
        QTest::newRow("two values, 12") << twoAttributes << 12 << QStringLiteral("红色 XL *12");
    }

    void chosenVariant()
    {
        QFETCH(QString, item);
        QFETCH(int, quantity);
        QFETCH(QString, text);
        // VariantRule builds the text from the goods item's default SKU and the quantity; the cell
        // only displays it.
        const VariantRule rule(goods(item));
        DetailModelCell cell;
        cell.setChosenText(rule.chosenText(quantity));
        QCOMPARE(cell.attrbuteNumLabel()->text(), text);
        QCOMPARE(cell.attrbuteNumLabel()->font().pixelSize(), 17);
    }

    void chosenVariantLook()
    {
        DetailModelCell cell;
        // The label's frame is a fixed 250 by 50, whatever the screen size.
        QCOMPARE(cell.attrbuteNumLabel()->geometry(), QRect(18, 0, 250, 50));
        auto *arrow = qobject_cast<ImageView *>(cell.accessoryView());
        QVERIFY(arrow);
        // The image is checked as non-null first, so the equality below cannot pass as two null
        // images.
        QVERIFY(!ImageView::imageNamed("user_arrows").isNull());
        QCOMPARE(arrow->image(), ImageView::imageNamed("user_arrows"));
        QCOMPARE(cell.selectionStyle(), TableViewCell::SelectionStyle::None);

        // A text too long for two lines shrinks rather than being cut off.
        cell.setChosenText(QStringLiteral("超大号加厚加长纯棉浴巾套装礼盒 特别定制款深海蓝色带刺绣 *99"));
        // The font shrinks below 17 until the wrapped text fits the 50-high label.
        QVERIFY(cell.attrbuteNumLabel()->font().pixelSize() < 17);
        const QFontMetricsF metrics(cell.attrbuteNumLabel()->font());
        QVERIFY(metrics.boundingRect(QRectF(0, 0, 250, 1e6), Qt::TextWordWrap, cell.attrbuteNumLabel()->text()).height()
                <= 50.5);
    }

    // ---- Warehouses row

    void warehouseFrames_data()
    {
        QTest::addColumn<int>("screenWidth");
        QTest::addColumn<int>("count");
        QTest::newRow("375 few") << 375 << 3;
        QTest::newRow("320 few") << 320 << 3;
        QTest::newRow("375 many") << 375 << 12;
        QTest::newRow("320 many") << 320 << 12;
    }

    // Tags run left to right, 5 apart, and start a new line 30 lower only when the next would
    // not fit the area (S - 110).
    void warehouseFrames()
    {
        QFETCH(int, screenWidth);
        QFETCH(int, count);
        Screen::setMainSize(QSize(screenWidth, 568));
        QStringList names;
        // Names alternate between single and doubled text, so tag widths vary and lines break at
        // different places.
        for (int i = 0; i < count; ++i)
            names << QStringLiteral("保税仓%1号").arg(i + 1).repeated(1 + i % 2);
        QList<RepertoryModel> list = warehouses(names);
        // frameRepertoryList writes each model's frame back into the list it is given and returns
        // the height the row needs.
        const qreal height = DetailRepertoryCell::frameRepertoryList(list);
        const qreal area = screenWidth - 110;

        QFont font = QApplication::font();
        font.setPixelSize(14);
        const QFontMetricsF metrics(font);
        // The first tag sits at the top-left of the area, 15 below the row's top.
        QCOMPARE(list.first().frame().topLeft(), QPointF(0, 15));
        for (int i = 0; i < list.size(); ++i) {
            const QRectF frame = list[i].frame();
            QCOMPARE(frame.height(), 20.0);
            // A tag's width is its name's advance at 14 pixels plus 8, within one pixel.
            QVERIFY(qAbs(frame.width() - (metrics.horizontalAdvance(names[i]) + 8)) < 1);
            QVERIFY(frame.right() <= area);
            if (i == 0)
                continue;
            const QRectF before = list[i - 1].frame();
            // Tags on the same line share the exact same y, so comparing the doubles exactly is
            // meant.
            if (frame.y() == before.y()) {
                QCOMPARE(frame.x(), before.right() + 5);
            } else {
                QCOMPARE(frame.y(), before.y() + 30);
                QCOMPARE(frame.x(), 0.0);
                // This proves a line break happens only when the next tag would cross the area's
                // edge.
                QVERIFY(before.right() + 5 + frame.width() > area); // it really did not fit
            }
        }
        // Height is the last line's y plus 35, that is the 20-high tag and 15 below it: one line
        // gives 15 + 35 = 50.
        QCOMPARE(height, list.last().frame().y() + 35);
        // Twelve tags always need more than one line at either width.
        if (count == 12)
            QVERIFY(height > 50);

        DetailRepertoryCell cell;
        cell.setRepertoryList(list);
        const QList<QLabel *> tags = cell.tags();
        QCOMPARE(tags.size(), count);
        for (int i = 0; i < count; ++i) {
            QCOMPARE(tags[i]->text(), names[i]);
            // Tags are placed from the float frames, so one pixel is allowed for rounding.
            QVERIFY(qAbs(tags[i]->geometry().x() - list[i].frame().x()) <= 1);
            QVERIFY(qAbs(tags[i]->geometry().y() - list[i].frame().y()) <= 1);
            QCOMPARE(tags[i]->alignment(), Qt::AlignCenter);
            QCOMPARE(tags[i]->palette().color(QPalette::WindowText), QColor(255, 51, 102));
        }
        // The tag area starts at x 98 and is S - 110 wide: 265 at 375.
        QCOMPARE(cell.repertoryBgView()->geometry(), QRect(98, 0, screenWidth - 110, qRound(height)));
        QCOMPARE(cell.titleLabel()->text(), QStringLiteral("发货仓库:"));
    }

    void warehouseEdges_data()
    {
        QTest::addColumn<int>("screenWidth");
        QTest::newRow("375") << 375;
        QTest::newRow("320") << 320;
    }

    void warehouseEdges()
    {
        QFETCH(int, screenWidth);
        Screen::setMainSize(QSize(screenWidth, 568));
        const qreal area = screenWidth - 110;

        // No warehouse: a plain 50-point row, the label and no tag.
        QList<RepertoryModel> none;
        // An empty list still reserves the plain 50-high row.
        QCOMPARE(DetailRepertoryCell::frameRepertoryList(none), 50.0);
        DetailRepertoryCell cell;
        cell.setRepertoryList(none);
        QVERIFY(cell.tags().isEmpty());
        QCOMPARE(cell.repertoryBgView()->height(), 50);

        // A name wider than the area: a tag exactly as wide as the area, text shrunk to fit; the
        // next tag starts a new line.
        QList<RepertoryModel> list = warehouses({QStringLiteral("香港"), eighteenCharacters + QStringLiteral("保税仓库"),
                                                 QStringLiteral("东京")});
        const qreal height = DetailRepertoryCell::frameRepertoryList(list);
        // The name is wider than the area, so it starts a new line at y 45 and is clamped to the
        // area's width.
        QCOMPARE(list[1].frame(), QRectF(0, 45, area, 20));
        QCOMPARE(list[2].frame().topLeft(), QPointF(0, 75));
        // Worked: the third tag is on line y 75, so the height is 75 + 35 = 110.
        QCOMPARE(height, 110.0);
        cell.setRepertoryList(list);
        QCOMPARE(cell.tags().size(), 3);
        QLabel *wide = cell.tags()[1];
        // The area is a whole number at both widths, so int() does not truncate anything here.
        QCOMPARE(wide->width(), int(area));
        QVERIFY(wide->font().pixelSize() < 14);
        QVERIFY(textFits(wide));

        // A refill with fewer warehouses keeps none of the old tags.
        QList<RepertoryModel> one = warehouses({QStringLiteral("上海")});
        QCOMPARE(DetailRepertoryCell::frameRepertoryList(one), 50.0);
        cell.setRepertoryList(one);
        // Refilling removes the old tags rather than reusing them, so no stale labels remain.
        QCOMPARE(cell.tags().size(), 1);
        QCOMPARE(cell.tags()[0]->text(), QStringLiteral("上海"));
        QCOMPARE(cell.repertoryBgView()->height(), 50);
    }

    // Names come from the server: line breaks and blanks do not make a tag of several lines,
    // a missing name makes an empty tag, frames that are no lengths are no tags' worth of room.
    void warehouseNamesAreData()
    {
        // The list mixes a name with a line break, a null name, a missing name, a non-object entry
        // and a numeric name.
        const GoodsDetailModel model = goods("{'repertory':[{'id':'1','name':'香港\\n 保税仓'},{'id':2,'name':null},"
                                             "{'id':'3'},'junk',{'id':'4','name':42}]}");
        QList<RepertoryModel> list = model.repertory();
        // At least three entries must survive parsing; how the junk and numeric entries are
        // treated is not pinned here.
        QVERIFY(list.size() >= 3);
        const qreal height = DetailRepertoryCell::frameRepertoryList(list);
        QVERIFY(height >= 50);
        DetailRepertoryCell cell;
        cell.setRepertoryList(list);
        // The line break and the blank after it collapse into a single space, so the tag stays on
        // one line.
        QCOMPARE(cell.tags().first()->text(), QStringLiteral("香港 保税仓"));
        // A null name gives empty text, so the tag is only its 8 of padding wide.
        QCOMPARE(list[1].frame().width(), 8.0);

        RepertoryModel broken;
        broken.setName(QStringLiteral("x"));
        // NaN, infinite and negative frame values are passed straight to the cell, bypassing
        // frameRepertoryList.
        broken.setFrame(QRectF(qQNaN(), qInf(), -3, qQNaN()));
        cell.setRepertoryList({broken});
        QCOMPARE(cell.tags().size(), 1);
        // Such a frame gives a zero-size tag instead of a bad geometry.
        QCOMPARE(cell.tags()[0]->geometry().size(), QSize(0, 0));
    }
};

// The moc output is included after this because the Q_OBJECT class is declared in this source
// file.
ZOV_TEST_MAIN(TestGoodsPageRows)
#include "tst_GoodsPageRows.moc"
