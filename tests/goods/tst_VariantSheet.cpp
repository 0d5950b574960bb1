/*
 * Drives the goods page's variant sheet, DetailModelView, through its widgets. DetailModelData
 * turns a goods model into row records and fills the sheet with them. Taps on value buttons or the
 * plus button go out through the delegate to Owner, which applies them to the same data and
 * refills the sheet. Page ties a shown window, an Owner and the sheet together, and its state()
 * reads the header's price, the chosen values, the checked buttons, the picture and what the sheet
 * reports. The remaining slots check height and placement, price text, fixed quantity, wrapping of
 * value buttons, closing, the tips timer, animation, malformed records, delegate lifetime and
 * ownership of the mask.
 */
#include "support/JsonFixture.h"
#include "support/TestMain.h"

#include "core/NotificationNames.h"
#include "goods/DetailAttrbuteCell.h"
#include "goods/DetailModelData.h"
#include "goods/DetailModelDesCell.h"
#include "goods/DetailModelView.h"
#include "goods/DetailNumCell.h"
#include "goods/DetailTipsCell.h"
#include "goods/ImageButton.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Window.h"
#include "support/FakeShopServer.h"

#include <QJsonDocument>
#include <QLabel>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace {
using TestSupport::json;

// Colour red (v1, own photo) or blue (v2, own photo); size S (v3) or L (v4); the list mixes the
// two attributes. SKUs: red+S (discounted), L+red (ids the other way round), blue+S (sold out);
// blue+L does not exist.
GoodsDetailModel fixture(const QString &isalone = "0")
{
    // With isalone "1", fixedQuantity expects the quantity buttons to be disabled. The prices mix
    // text and a JSON number: '20.005' is expected as ￥20.01 and 9.995 as ￥10.00.
    return GoodsDetailModel::fromJson(json(
        "{'id':'g1','isalone':'" + isalone + "','attrlist':["
        "{'attr_id':'s','attr_name':'尺码','attr_val_id':'v3','attr_val_name':'S','is_mul_sel':'1'},"
        "{'attr_id':'c','attr_name':'颜色','attr_val_id':'v1','attr_val_name':'红色','is_mul_sel':'1','relative_photo':'1'},"
        "{'attr_id':'s','attr_name':'尺码','attr_val_id':'v4','attr_val_name':'L','is_mul_sel':'1'},"
        "{'attr_id':'c','attr_name':'颜色','attr_val_id':'v2','attr_val_name':'蓝色','is_mul_sel':1,'relative_photo':'1'}],"
        "'skulist':[{'id':'k13','attr_id1':'v1','attr_id2':'v3','price':'12.35','stocknum':5,'isdiscount':1},"
        "{'id':'k41','attr_id1':'v4','attr_id2':'v1','price':'20.005','stocknum':2,'isdiscount':0},"
        "{'id':'k23','attr_id1':'v2','attr_id2':'v3','price':9.995,'stocknum':0}],"
        "'piclist':[{'pic':'g/p/p0.jpg'},{'pic':'g/p/r1.jpg','product_attr_id':'v1'},{'pic':'g/p/b2.jpg','product_attr_id':'v2'}],"
        "'defaultsku':{'id':'k13','attr_id1':'v1','attr_id2':'v3','price':'12.35','stocknum':5,'isdiscount':1}}"));
}

// Stands in for the goods page: applies the reports to its variant data and refills the sheet.
class Owner : public QObject, public DetailModelViewDelegate
{
public:
    // Holds the variant state that each report changes and each refill reads.
    DetailModelData data;
    // Set by whoever creates the sheet; both reports dereference it to refill the sheet.
    DetailModelView *sheet = nullptr;
    QStringList told; // "L<S": L tapped in a row that had S; "n3": quantity 3

    // The report is recorded first, then applied, then the sheet is refilled, so the next state()
    // reads the new choice. When the tapped row had no value, the record ends in "-".
    void selectedAttrbuteFrameModel(const AttrbuteFrameModel &model, const std::optional<AttributeModel> &defaultModel) override
    {
        told << model.attrModel.attr_val_name() + "<" + (defaultModel ? defaultModel->attr_val_name() : "-");
        data.selectAttrbute(model);
        data.fill(*sheet);
    }
    // Recorded as "n" plus the new quantity; the sheet is refilled the same way as for a value.
    void selectedGoodsNum(int goodsNum) override
    {
        told << "n" + QString::number(goodsNum);
        data.setGoodsNum(goodsNum);
        data.fill(*sheet);
    }
};

template <typename Cell>
QList<Cell *> cellsOf(DetailModelView *sheet)
{
    // Pairs each cell with its row, so that entry 0 is the topmost cell of that type whatever
    // order visibleCells() uses.
    QList<std::pair<int, Cell *>> found;
    for (TableViewCell *cell : sheet->tableView()->visibleCells()) {
        // qobject_cast succeeds only for cells of exactly that type or a subclass.
        if (auto *typed = qobject_cast<Cell *>(cell))
            found.append({sheet->tableView()->indexPathForCell(cell).row, typed});
    }
    std::sort(found.begin(), found.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QList<Cell *> cells;
    for (const auto &entry : found)
        cells << entry.second;
    return cells;
}

void tap(QWidget *widget)
{
    // Clicks at the widget's centre, so the press lands on the widget itself.
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

// The goods page's sheet over a window: made for the goods' rows, filled and shown.
struct Page
{
    Window window;
    Owner owner;
    std::unique_ptr<DetailModelView> sheet;

    explicit Page(const GoodsDetailModel &goods)
    {
        // The window is shown before the sheet so that showOver has a visible window to cover.
        window.resize(Screen::width(), Screen::height());
        window.show();
        owner.data = DetailModelData(goods);
        // In rowsAndHeight this comes to 335, and for goods with no choosable values it comes to
        // 235.
        const int height = DetailModelView::heightForRows(owner.data.rows());
        // The sheet starts with its top at Screen::height() - 49, which is the y that every
        // closing path is expected to return it to.
        sheet = std::make_unique<DetailModelView>(QRect(0, Screen::height() - 49, Screen::width(), height));
        owner.sheet = sheet.get();
        // The delegate is set before the first fill, so the first taps already reach Owner.
        sheet->setDelegate(&owner);
        owner.data.fill(*sheet);
        sheet->showOver(&window);
    }

    // Taps the value button of that name, "+" the plus button.
    bool press(const QString &what)
    {
        // "+" taps the add button of the topmost quantity row.
        if (what == "+") {
            tap(cellsOf<DetailNumCell>(sheet.get()).value(0)->addButton());
            return true;
        }
        // Rows are searched top to bottom, and the first button with that text is tapped.
        // Returning false lets choosing() name a press that matched nothing.
        for (DetailAttrbuteCell *row : cellsOf<DetailAttrbuteCell>(sheet.get())) {
            for (QAbstractButton *button : row->buttons()) {
                if (button->text() == what) {
                    tap(button);
                    return true;
                }
            }
        }
        return false;
    }

    // "price | chosen values | checked buttons per row | picture | what the sheet reports".
    QString state() const
    {
        DetailModelDesCell *head = cellsOf<DetailModelDesCell>(sheet.get()).value(0);
        QStringList rows;
        for (DetailAttrbuteCell *row : cellsOf<DetailAttrbuteCell>(sheet.get())) {
            QStringList checked;
            for (QAbstractButton *button : row->buttons())
                if (button->isChecked())
                    checked << button->text();
            rows << checked.join('+');
        }
        // Reports look like "k23! x1": "!" marks a variant that cannot be bought, and "none" marks
        // no SKU.
        const auto sku = sheet->selectedSku();
        const QString reported = QStringLiteral("%1%2 x%3")
                                     .arg(sku ? sku->ID() : "none", sheet->isPurchasable() ? "" : "!")
                                     .arg(sheet->goodsNum());
        // Keeps only the file name. For g/p/r1.jpg the expectations read "r1thumb378_378.jpg".
        QString picture = head->imgView()->imageURL().path().section('/', -1);
        // The discount mark appears for k13, whose isdiscount is 1, and not for k41.
        if (!head->isDiscountImageView()->isHidden())
            picture += "%";
        return QStringList{head->priceLabel()->text(), head->attrbuteLabel()->text(), rows.join(','), picture, reported}
            .join(" | ");
    }
};
} // namespace

class TestVariantSheet : public QObject
{
    Q_OBJECT
private:
    // Started once for every test; the sheet's image URLs point at it.
    FakeShopServer m_server;

private slots:
    void initTestCase()
    {
        QVERIFY(m_server.start());
        // Set before any Page exists, so every sheet builds its image URLs on this base.
        qputenv("ZOV_IMAGE_BASE_URL", m_server.baseUrl().toString().toUtf8());
    }
    // Runs after each test function, so the animations that animated() turns on do not carry into
    // the next test.
    void cleanup() { Animations::setEnabled(false); }

    // A person taps values and plus; after the taps the sheet shows and reports one variant.
    void choosing_data()
    {
        QTest::addColumn<QString>("presses");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QStringList>("told");

        QTest::newRow("opened on the default SKU")
            << "" << "￥12.35 | S 红色  x1 | S,红色 | r1thumb378_378.jpg% | k13 x1" << QStringList{};
        QTest::newRow("a SKU naming its values the other way round, price half up")
            << "L" << "￥20.01 | L 红色  x1 | L,红色 | r1thumb378_378.jpg | k41 x1" << QStringList{"L<S"};
        QTest::newRow("a sold-out SKU is shown and cannot be bought")
            << "蓝色" << "￥10.00 | S 蓝色  x1 | S,蓝色 | b2thumb378_378.jpg | k23! x1" << QStringList{"蓝色<红色"};
        QTest::newRow("a pair no SKU carries: unavailable, photos kept")
            << "L 蓝色" << "该规格暂无 | L 蓝色  x1 | L,蓝色 | r1thumb378_378.jpg | none! x1"
            << QStringList{"L<S", "蓝色<红色"};
        QTest::newRow("leaving the missing pair brings a SKU back")
            << "L 蓝色 S" << "￥10.00 | S 蓝色  x1 | S,蓝色 | b2thumb378_378.jpg | k23! x1"
            << QStringList{"L<S", "蓝色<红色", "S<L"};
        QTest::newRow("the selected value again reports nothing")
            << "红色 S" << "￥12.35 | S 红色  x1 | S,红色 | r1thumb378_378.jpg% | k13 x1" << QStringList{};
        QTest::newRow("quantity raised") << "+ +" << "￥12.35 | S 红色  x3 | S,红色 | r1thumb378_378.jpg% | k13 x3"
                                         << QStringList{"n2", "n3"};
        QTest::newRow("quantity kept across a value change")
            << "+ L" << "￥20.01 | L 红色  x2 | L,红色 | r1thumb378_378.jpg | k41 x2" << QStringList{"n2", "L<S"};
    }
    void choosing()
    {
        QFETCH(QString, presses);
        Page page(fixture());
        for (const QString &press : presses.split(' ', Qt::SkipEmptyParts))
            QVERIFY2(page.press(press), qPrintable(press));
        QTEST(page.state(), "state");
        QTEST(page.owner.told, "told");
    }

    // Rows follow the attributes, in the order each first appears, whatever the order of their
    // values in the list: size, then colour, each with its name.
    void rowsAndHeight()
    {
        Page page(fixture());
        const auto rows = cellsOf<DetailAttrbuteCell>(page.sheet.get());
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(0)->classLabel()->text(), QString("尺码:"));
        QCOMPARE(rows.at(1)->classLabel()->text(), QString("颜色:"));
        QCOMPARE(rows.at(0)->buttons().size(), 2);
        QCOMPARE(rows.at(1)->buttons().size(), 2);
        // 335 in all, which is 100 more than the 235 of goods with no choosable values: one 50 for
        // each of the two attribute rows.
        QCOMPARE(page.sheet->height(), 75 + 30 + 50 + 50 + 50 + 80);
        // Once shown, the sheet sits directly above the 49-pixel strip at the bottom.
        QCOMPARE(page.sheet->geometry(), QRect(0, Screen::height() - 49 - page.sheet->height(), Screen::width(),
                                              page.sheet->height()));
        // The mask covers the window above that strip, at 0.7 alpha.
        QCOMPARE(page.sheet->maskView()->geometry(), QRect(0, 0, Screen::width(), Screen::height() - 49));
        QCOMPARE(page.sheet->maskView()->alpha(), 0.7);
        QVERIFY(page.sheet->isShowing());
    }

    void goodsWithoutChoosableValues()
    {
        Page page(GoodsDetailModel::fromJson(json("{'id':'g2','defaultsku':{'id':'k1','price':'5','stocknum':1}}")));
        // Goods with no attributes still get three rows.
        QCOMPARE(page.sheet->dataSource().size(), 3);
        QCOMPARE(page.sheet->height(), 235);
        // The values, rows and picture fields are all empty, and k1 is buyable.
        QCOMPARE(page.state(), QString("￥5.00 |  x1 |  |  | k1 x1"));
        QVERIFY(page.sheet->tableView()->visibleCells().size() == 3);
    }

    // The summary shows a price or "--": never a blank, never a zero made up for a price that
    // did not come.
    void summaryPrice_data()
    {
        QTest::addColumn<QString>("sku");
        QTest::addColumn<QString>("price");
        // Text prices are rounded half up to two places.
        QTest::newRow("text, half up") << "{'id':'k1','price':'5.005','stocknum':1}" << "￥5.01";
        QTest::newRow("a JSON number") << "{'id':'k1','price':5,'stocknum':1}" << "￥5.00";
        // Text that is not a number shows "--" instead of a made-up zero.
        QTest::newRow("words") << "{'id':'k1','price':'面议','stocknum':1}" << "--";
        QTest::newRow("null") << "{'id':'k1','price':null,'stocknum':1}" << "--";
        QTest::newRow("missing") << "{'id':'k1','stocknum':1}" << "--";
        QTest::newRow("an object") << "{'id':'k1','price':{'a':1},'stocknum':1}" << "--";
        // A negative price is treated like a missing one.
        QTest::newRow("negative") << "{'id':'k1','price':'-3','stocknum':1}" << "--";
        QTest::newRow("goods without a SKU") << "" << "--";
    }
    void summaryPrice()
    {
        QFETCH(QString, sku);
        Page page(GoodsDetailModel::fromJson(
            json(sku.isEmpty() ? QString("{'id':'g2'}") : "{'id':'g2','defaultsku':" + sku + "}")));
        DetailModelDesCell *head = cellsOf<DetailModelDesCell>(page.sheet.get()).value(0);
        QVERIFY(head);
        QTEST(head->priceLabel()->text(), "price");
    }

    void fixedQuantity()
    {
        Page page(fixture("1"));
        DetailNumCell *num = cellsOf<DetailNumCell>(page.sheet.get()).value(0);
        // isalone "1" disables both quantity buttons, so tapping reports nothing.
        QVERIFY(!num->addButton()->isEnabled());
        QVERIFY(!num->minusButton()->isEnabled());
        tap(num->addButton());
        QVERIFY(page.owner.told.isEmpty());
    }

    // Values that wrap onto a third line react like the first; a name wider than the button
    // area gets a button exactly that wide, on a line of its own.
    void wrappedValues()
    {
        QStringList values;
        // Twelve short names fill more than two lines, and a 60-character name follows them.
        for (int i = 0; i < 12; ++i)
            values << QStringLiteral("{'attr_id':'s','attr_name':'尺码','attr_val_id':'s%1','attr_val_name':'尺码%1号','is_mul_sel':'1'}").arg(i);
        values << "{'attr_id':'s','attr_name':'尺码','attr_val_id':'w','attr_val_name':'" + QString(60, QChar(0x5bbd)) + "','is_mul_sel':'1'}";
        Page page(GoodsDetailModel::fromJson(json("{'id':'g3','attrlist':[" + values.join(',') + "],"
                                                  "'skulist':[{'id':'k0','attr_id1':'s0','stocknum':1}]}")));
        DetailAttrbuteCell *row = cellsOf<DetailAttrbuteCell>(page.sheet.get()).value(0);
        const QList<AttrbuteFrameModel> frames = row->data();
        // The button area is the screen width less 85.
        const qreal limit = Screen::width() - 85;
        QCOMPARE(frames.last().frame.width(), limit);
        QCOMPARE(frames.last().frame.x(), 0.0);
        // Lines start 12.5 in and are 35 apart, so the third line starts at 82.5.
        QVERIFY(frames.at(frames.size() - 2).frame.y() >= 12.5 + 2 * 35); // third line or later
        QCOMPARE(row->attrBgView()->width(), int(limit));
        QVERIFY(row->attrBgView()->height() >= frames.last().frame.bottom());
        // The row record at index 2 is the attribute row here. Its height is the last button's y
        // plus 37.5.
        QCOMPARE(page.sheet->rowHeight(page.sheet->dataSource().at(2)), frames.last().frame.y() + 37.5);

        QAbstractButton *third = row->buttons().at(frames.size() - 2);
        tap(third);
        // No defaultsku is given, so the row had nothing chosen, and the record ends in "-".
        QCOMPARE(page.owner.told, QStringList{third->text() + "<-"});
        // Looked up again because the refill may have replaced the cell.
        row = cellsOf<DetailAttrbuteCell>(page.sheet.get()).value(0);
        QCOMPARE(row->selectedButton()->text(), third->text());
    }

    // The close strip, the mask and the page's own close all leave the same hidden state; only
    // the strip posts the notification, and the sheet obeys it from anyone.
    void closing_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("posted");
        QTest::newRow("close strip") << "strip" << 1;
        QTest::newRow("mask") << "mask" << 0;
        QTest::newRow("the page's bottom bar") << "page" << 0;
        QTest::newRow("the notification from elsewhere") << "post" << 1;
    }
    void closing()
    {
        QFETCH(QString, how);
        Page page(fixture());
        QObject listener;
        int posted = 0;
        // The observer lives as long as listener. The check requires that the notification is
        // posted without a sender object.
        NotificationCenter::defaultCenter().addObserver(&listener, NotificationName::HideDetailModelView,
                                                        [&](const Notification &n) {
                                                            QVERIFY(n.object == nullptr);
                                                            ++posted;
                                                        });
        // While the sheet is shown, its tips timer runs.
        QVERIFY(page.sheet->timer() && page.sheet->timer()->isActive());
        QSignalSpy didHide(page.sheet.get(), &DetailModelView::didHide);
        if (how == "strip")
            tap(page.sheet->closeButton());
        else if (how == "mask")
            tap(page.sheet->maskView());
        else if (how == "page")
            page.sheet->hideDetailModelView();
        else
            NotificationCenter::defaultCenter().postNotificationName(NotificationName::HideDetailModelView);
        // Only the close strip and an outside post produce the notification.
        QTEST(posted, "posted");
        QVERIFY(!page.sheet->isShowing());
        QVERIFY(page.sheet->isHidden());
        QVERIFY(page.sheet->maskView()->isHidden());
        QCOMPARE(page.sheet->maskView()->alpha(), 0.0);
        // The sheet is back at its starting y, just above the bottom strip.
        QCOMPARE(page.sheet->y(), Screen::height() - 49);
        QVERIFY(!page.sheet->timer()->isActive());
        QCOMPARE(didHide.count(), 1);

        // Closing again does nothing more.
        page.sheet->hideDetailModelView();
        // A second hide emits no second didHide.
        QCOMPARE(didHide.count(), 1);
    }

    // The notices turn only while the sheet is shown; shown again, the next comes at once.
    void tipsTimerFollowsTheSheet()
    {
        Page page(fixture());
        // A 15 ms interval lets several turns pass quickly.
        page.sheet->setTipsInterval(15);
        DetailTipsCell *tips = page.sheet->tipsCell();
        QVERIFY(tips);
        QCOMPARE(page.sheet->timer(), tips->timer());
        // The sheet and the tips row share one timer.
        ZOV_TRY_VERIFY(tips->count() >= 2);

        page.sheet->hideDetailModelView();
        QVERIFY(!page.sheet->areTipsRunning());
        QVERIFY(!tips->timer()->isActive());
        const int hidden = tips->count();
        // Five turns of the tips' interval, each seen to pass.
        QVERIFY(TestSupport::letTimerTick(15, 5));
        // No turns happen while the sheet is hidden.
        QCOMPARE(tips->count(), hidden);

        page.sheet->showOver(&page.window);
        QVERIFY(page.sheet->areTipsRunning());
        // Showing the sheet again advances the tips by one turn at once.
        QCOMPARE(tips->count(), hidden + 1);
        QVERIFY(tips->timer()->isActive());
        QCOMPARE(tips->timer()->interval(), 15);
        // A refill keeps the same row and its timer.
        page.press("+");
        QCOMPARE(page.sheet->tipsCell(), tips);
        ZOV_TRY_VERIFY(tips->count() >= hidden + 3);
    }

    // Made and filled while hidden (before the first showing), the notices wait for the sheet.
    void tipsWaitForTheFirstShowing()
    {
        Window window;
        window.resize(Screen::width(), Screen::height());
        window.show();
        Owner owner;
        owner.data = DetailModelData(fixture());
        // The sheet is placed at y 0 inside the window and shown with show(), not showOver(), so
        // the tips do not start.
        DetailModelView sheet(QRect(0, 0, Screen::width(), DetailModelView::heightForRows(owner.data.rows())), &window);
        owner.sheet = &sheet;
        sheet.setDelegate(&owner);
        sheet.show();
        owner.data.fill(sheet);
        QVERIFY(sheet.tipsCell());
        QVERIFY(!sheet.timer()->isActive());
        sheet.showOver(&window);
        QVERIFY(sheet.timer()->isActive());
        // The first showOver starts the timer without the immediate turn that a later showing
        // gives.
        QCOMPARE(sheet.tipsCell()->count(), 0);
    }

    // With animations: up in 0.5 s, down in 0.3 s; a close on the way up turns round.
    void animated()
    {
        Animations::setEnabled(true);
        Page page(fixture());
        const int up = Screen::height() - 49 - page.sheet->height();
        const int down = Screen::height() - 49;
        QVERIFY(page.sheet->isShowing());
        // Right after creation the sheet is still on its way up.
        QVERIFY(page.sheet->y() > up);
        ZOV_TRY_COMPARE(page.sheet->y(), up);
        ZOV_TRY_COMPARE(page.sheet->maskView()->alpha(), 0.7);

        page.sheet->showOver(&page.window); // already up: stays
        ZOV_TRY_COMPARE(page.sheet->y(), up);
        page.sheet->hideDetailModelView();
        QVERIFY(!page.sheet->isShowing());
        // During the descent the sheet stays visible and the timer keeps running until the sheet
        // is hidden.
        QVERIFY(page.sheet->isVisible()); // still on its way down
        QVERIFY(page.sheet->timer()->isActive());
        ZOV_TRY_VERIFY(page.sheet->isHidden());
        QCOMPARE(page.sheet->y(), down);
        QVERIFY(!page.sheet->timer()->isActive());

        page.sheet->showOver(&page.window);
        // About 100 ms into the 0.5 s rise, the hide must reverse direction and still end fully
        // down, with the mask clear.
        QTest::qWait(100);
        page.sheet->hideDetailModelView();
        ZOV_TRY_VERIFY(page.sheet->isHidden());
        QCOMPARE(page.sheet->y(), down);
        QCOMPARE(page.sheet->maskView()->alpha(), 0.0);
    }

    // Row records are data: wrong types and missing entries give empty rows and report nothing
    // buyable.
    void malformedRows()
    {
        Window window;
        window.resize(Screen::width(), Screen::height());
        window.show();
        DetailModelView sheet(QRect(0, 0, Screen::width(), 400), &window);
        // A numeric type with a text height, a valid header, an attribute row with a negative
        // height and text data, a quantity row with list data, an unknown type with a NaN height,
        // and an empty record.
        const QList<QVariantMap> rows{
            {{"cellType", 5}, {"cellHeight", "abc"}},
            {{"cellType", "DetailModelDesCell"}, {"cellHeight", 75}},
            {{"cellType", "DetailAttrbuteCell"}, {"cellHeight", -3}, {"sourceData", "oops"}},
            {{"cellType", "DetailNumCell"}, {"cellHeight", 50}, {"sourceData", QVariantList{1, 2}}},
            {{"cellType", "Unknown"}, {"cellHeight", qQNaN()}},
            {},
        };
        sheet.setDataSource(rows);
        sheet.showOver(&window);
        sheet.reloadData();
        // Only the header's 75 and the quantity row's 50 count, plus the 80 that every height
        // check here includes.
        QCOMPARE(DetailModelView::heightForRows(rows), 75 + 50 + 80);
        QVERIFY(!sheet.selectedSku());
        QVERIFY(!sheet.isPurchasable());
        QCOMPARE(sheet.goodsNum(), 1);
        DetailModelDesCell *head = cellsOf<DetailModelDesCell>(&sheet).value(0);
        QVERIFY(head);
        // A header with no SKU shows the unavailable text.
        QCOMPARE(head->priceLabel()->text(), DetailModelDesCellModel::unavailableText());
        DetailNumCell *num = cellsOf<DetailNumCell>(&sheet).value(0);
        QVERIFY(num);
        tap(num->addButton()); // no delegate: nothing to tell, nothing breaks
        // With no delegate, the tap still raises the shown count from 1 to 2.
        QCOMPARE(num->countLabel()->text(), QString("2"));
    }

    // The sheet does not keep its owner alive: a report after the owner went reaches no one.
    void ownerGone()
    {
        Page page(fixture());
        auto owner = std::make_unique<Owner>();
        owner->data = page.owner.data;
        owner->sheet = page.sheet.get();
        // The sheet's delegate is switched to a second owner, so page.owner must hear nothing
        // afterwards.
        page.sheet->setDelegate(owner.get());
        // Destroys that owner while the sheet still names it as its delegate.
        owner.reset();
        // Both presses must still find their buttons and go through without reaching anyone.
        QVERIFY(page.press("L"));
        QVERIFY(page.press("+"));
        QVERIFY(page.owner.told.isEmpty());
    }

    void sheetTakesItsMaskWithIt()
    {
        Page page(fixture());
        // The QPointer becomes null when the mask is deleted.
        QPointer<QWidget> mask = page.sheet->maskView();
        // The mask's parent is the window, not the sheet, so only the sheet deleting it can make
        // the pointer null.
        QCOMPARE(mask->parentWidget(), &page.window);
        page.sheet.reset();
        QVERIFY(mask.isNull());
        // A post after the sheet is gone must not reach the destroyed sheet.
        NotificationCenter::defaultCenter().postNotificationName(NotificationName::HideDetailModelView);
    }
};

// As in the other file, the test class's meta-object code comes from the moc file included below.
ZOV_TEST_MAIN(TestVariantSheet)
#include "tst_VariantSheet.moc"
