#include "support/FakeShopServer.h"
#include "support/ScreenFixture.h"
#include "support/JsonFixture.h"
#include "support/TestMain.h"

#include "catalogue/GoodsListViewController.h"
#include "catalogue/SearchCell.h"
#include "core/BaseNavController.h"
#include "goods/DetailAttrbuteCell.h"
#include "goods/DetailImagesView.h"
#include "goods/DetailModelCell.h"
#include "goods/DetailModelDesCell.h"
#include "goods/DetailModelView.h"
#include "goods/DetailNumCell.h"
#include "goods/DetailPriceCell.h"
#include "goods/DetailTipsCell.h"
#include "goods/ImageButton.h"
#include "goods/NewGoodsDetailViewController.h"
#include "platform/foundation/Reachability.h"

#include <QAbstractButton>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>

#include <memory>

namespace {

// The category's one page: four goods, the third of which ("g2") is the two-attribute goods.
QJsonObject categoryPage()
{
    QJsonArray list;
    for (int i = 0; i < 4; ++i)
        list.append(QJsonObject{{"id", QStringLiteral("g%1").arg(i)}, {"name", QStringLiteral("商品%1").arg(i)},
                                {"pic", QStringLiteral("goods/g%1.jpg").arg(i)}, {"price", "10.00"}});
    return QJsonObject{{"page", "1"}, {"pages", 1}, {"records", 4}, {"list", list}};
}

QJsonObject value(const QString &attrID, const QString &attrName, const QString &id, const QString &name,
                  bool ownPhotos)
{
    return QJsonObject{{"id", "a" + id},         {"attr_id", attrID},   {"attr_name", attrName},
                       {"attr_val_id", id},      {"attr_val_name", name}, {"is_mul_sel", "1"},
                       {"relative_photo", ownPhotos ? "1" : "0"}};
}

QJsonObject sku(const QString &id, const QString &first, const QString &second, int stock, const QString &price,
                const QJsonValue &marketprice)
{
    QJsonObject sku{{"id", id}, {"attr_id1", first}, {"attr_id2", second}, {"stocknum", stock}, {"price", price}};
    if (!marketprice.isUndefined())
        sku.insert("marketprice", marketprice);
    return sku;
}

// Colour: white (photos w1, w2), black (photo k1). Capacity: 350ml, 500ml (photo m5 of its own).
// White+350ml 39.90 and white+500ml 45, both with a market price; black+350ml 42 without one;
// black+500ml does not exist. White+350ml is the default.
QJsonObject thermosGoods()
{
    const QString colour = QStringLiteral("颜色"), capacity = QStringLiteral("容量");
    return QJsonObject{
        {"id", "g2"},
        {"name", "真空保温杯"},
        {"des", QJsonObject{{"des", "一杯暖一天"}}},
        {"isonsale", "1"},
        {"isalone", "0"},
        {"attrlist", QJsonArray{value("c", colour, "vw", "白色", true), value("c", colour, "vk", "黑色", true),
                                value("m", capacity, "v3", "350ml", false), value("m", capacity, "v5", "500ml", true)}},
        {"skulist", QJsonArray{sku("s-w3", "vw", "v3", 8, "39.90", "59"), sku("s-w5", "v5", "vw", 2, "45", "66.00"),
                               sku("s-k3", "vk", "v3", 5, "42", QJsonValue::Undefined)}},
        {"defaultsku", sku("s-w3", "vw", "v3", 8, "39.90", "59")},
        {"piclist", QJsonArray{QJsonObject{{"pic", "g/all.jpg"}}, QJsonObject{{"pic", "g/w1.jpg"}, {"product_attr_id", "vw"}},
                               QJsonObject{{"pic", "g/k1.jpg"}, {"product_attr_id", "vk"}},
                               QJsonObject{{"pic", "g/w2.jpg"}, {"product_attr_id", "vw"}},
                               QJsonObject{{"pic", "g/m5.jpg"}, {"product_attr_id", "v5"}}}},
        {"repertory", QJsonArray{QJsonObject{{"id", "r1"}, {"name", "宁波保税仓"}}}},
    };
}

// A goods whose attributes have many values each: `names` attributes of `count` values ("c<a>-<i>"),
// one SKU per value of the first attribute, with the first value of the second.
QJsonObject manyValuesGoods(const QString &id, const QStringList &names, int count)
{
    QJsonArray attributes, skus;
    for (int a = 0; a < names.size(); ++a)
        for (int i = 0; i < count; ++i)
            attributes.append(value(QString::number(a), names.at(a), QStringLiteral("c%1-%2").arg(a).arg(i),
                                    QStringLiteral("款%1-%2").arg(a).arg(i), false));
    for (int i = 0; i < count; ++i)
        skus.append(sku(QStringLiteral("s%1").arg(i), QStringLiteral("c0-%1").arg(i),
                        names.size() > 1 ? QStringLiteral("c1-0") : QString(), 5, "10", QJsonValue::Undefined));
    // The first value with the last of the second attribute can be bought too.
    if (names.size() > 1)
        skus.append(sku("s-last", "c0-0", QStringLiteral("c1-%1").arg(count - 1), 5, "12", QJsonValue::Undefined));
    return QJsonObject{{"id", id},           {"name", "多款商品"},       {"isonsale", "1"}, {"isalone", "0"},
                       {"attrlist", attributes}, {"skulist", skus}, {"defaultsku", skus.at(0)},
                       {"piclist", QJsonArray{QJsonObject{{"pic", "g/all.jpg"}}}}};
}

// What a person sees after each step, in one line each, for a readable comparison.
struct Seen
{
    QString price;      // the price row: price and market price ("-" when hidden)
    QString photos;     // the photo header
    QString chosen;     // the chosen-variant row
    QString bar;        // the bottom bar: buy title, enabled, cart button shown
    QString sheetHead;  // the sheet's head row: price and chosen values

    QString line() const { return QStringList{price, photos, chosen, bar, sheetHead}.join(" | "); }
};

QString shownText(const QLabel *label)
{
    return label && label->isVisible() ? label->text().trimmed() : QStringLiteral("-");
}
} // namespace

class TestGoodsPageRoad : public QObject
{
    Q_OBJECT

    FakeShopServer m_server;
    TestSupport::ScreenFixture m_screens;

    // A visible cell of the page's table; scrolled to first, as a person would.
    template <typename Cell>
    static Cell *pageCell(NewGoodsDetailViewController *page, int row)
    {
        TableView *table = page->tableView();
        const QRectF rect = table->rectForRowAtIndexPath(IndexPath(0, row));
        if (!table->visibleContentRect().contains(rect))
            table->scrollRectToVisible(rect, false);
        auto *cell = qobject_cast<Cell *>(table->cellForRowAtIndexPath(IndexPath(0, row)));
        return cell && cell->isVisible() ? cell : nullptr;
    }

    static QAbstractButton *valueButton(DetailModelView *sheet, int attributeRow, const QString &name)
    {
        int seen = 0;
        for (int i = 0; i < sheet->dataSource().size(); ++i) {
            auto *cell = qobject_cast<DetailAttrbuteCell *>(sheet->tableView()->cellForRowAtIndexPath(IndexPath(0, i)));
            if (!cell || seen++ != attributeRow)
                continue;
            for (QAbstractButton *button : cell->buttons())
                if (button->text() == name && button->isVisible())
                    return button;
        }
        return nullptr;
    }

    // A tap on the sheet's value button of that name, in the first or second attribute row.
    static bool tapValue(DetailModelView *sheet, int attributeRow, const QString &name)
    {
        QAbstractButton *button = valueButton(sheet, attributeRow, name);
        if (button)
            QTest::mouseClick(button, Qt::LeftButton);
        return button;
    }

    template <typename Cell>
    static Cell *sheetCell(DetailModelView *sheet, const QString &type)
    {
        for (int i = 0; i < sheet->dataSource().size(); ++i)
            if (sheet->dataSource().at(i).value("cellType").toString() == type)
                return qobject_cast<Cell *>(sheet->tableView()->cellForRowAtIndexPath(IndexPath(0, i)));
        return nullptr;
    }

    static Seen seen(NewGoodsDetailViewController *page)
    {
        Seen s;
        if (auto *price = pageCell<DetailPriceCell>(page, 1))
            s.price = shownText(price->goodsPrice()) + " " + shownText(price->marketPrice());
        s.photos = page->tableHeadView() ? page->tableHeadView()->images().join(',') : QString();
        if (auto *chosen = pageCell<DetailModelCell>(page, 2))
            s.chosen = chosen->attrbuteNumLabel()->text();
        const QPushButton *buy = page->buyNowBt();
        s.bar = QStringLiteral("%1 %2 %3")
                    .arg(buy->text(), buy->isEnabled() ? "on" : "off", page->joinCartBt()->isVisible() ? "cart" : "-");
        if (DetailModelView *sheet = page->detailModelView()) {
            if (auto *head = sheetCell<DetailModelDesCell>(sheet, DetailModelDesCell::identifier()))
                s.sheetHead = head->priceLabel()->text() + " " + head->attrbuteLabel()->text().simplified();
        }
        return s;
    }

    // The SKU the page would put in the cart is the one the sheet shows, and the cart parameters
    // carry it (or none). Empty when so; otherwise what differs.
    static QString skuMismatch(NewGoodsDetailViewController *page, const QString &skuID)
    {
        QStringList wrong;
        const auto pageSku = page->selectedSkuModel();
        if ((pageSku ? pageSku->ID() : QString()) != skuID)
            wrong << QStringLiteral("the page's SKU is '%1'").arg(pageSku ? pageSku->ID() : QString());
        if (DetailModelView *sheet = page->detailModelView()) {
            const auto sheetSku = sheet->selectedSku();
            if ((sheetSku ? sheetSku->ID() : QString()) != skuID)
                wrong << QStringLiteral("the sheet's SKU is '%1'").arg(sheetSku ? sheetSku->ID() : QString());
            if (sheet->goodsNum() != page->selectedGoodsNum())
                wrong << QStringLiteral("the sheet's quantity is %1, the page's %2")
                             .arg(sheet->goodsNum())
                             .arg(page->selectedGoodsNum());
        }
        const QString sentSku = page->parameters().value("skuid").toString();
        if (sentSku != skuID)
            wrong << QStringLiteral("the parameters name SKU '%1'").arg(sentSku);
        const QString sentNum = page->parameters().value("num").toString();
        if (sentNum != QString::number(page->selectedGoodsNum()))
            wrong << QStringLiteral("the parameters' quantity is '%1'").arg(sentNum);
        return wrong.isEmpty() ? QString() : QStringLiteral("expected SKU '%1': ").arg(skuID) + wrong.join(QStringLiteral("; "));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(TestSupport::serveShop(m_server, true)); // pictures too
        m_server.setJson("/goods/category", categoryPage());
        m_server.setHandler("/goods/detail", [](const RecordedRequest &r) {
            if (r.query.value("id") == QLatin1String("g2"))
                return FakeReply::envelope(thermosGoods());
            if (r.query.value("id") == QLatin1String("many300"))
                return FakeReply::envelope(manyValuesGoods("many300", {"颜色"}, 300));
            if (r.query.value("id") == QLatin1String("many150x2"))
                return FakeReply::envelope(manyValuesGoods("many150x2", {"颜色", "尺码"}, 150));
            return FakeReply::envelope("没有这个商品", "fail");
        });
    }

    void cleanup()
    {
        m_screens.close();
        Screen::setMainSize(QSize(375, 667));
    }

    void fromListToChosenVariant_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::newRow("375x667") << QSize(375, 667);
        QTest::newRow("320x480") << QSize(320, 480);
    }

    void fromListToChosenVariant()
    {
        QFETCH(QSize, screen);
        Screen::setMainSize(screen);
        Reachability::shared().setStatusForTesting(Reachability::ReachableViaWiFi);
        m_server.clearRequests();

        // A category's goods list in a tab's navigation controller.
        m_screens.open();
        auto *list = new GoodsListViewController;
        list->setSourceType(GoodsListQuery::SourceType::Category);
        list->setCategoryID("7");
        m_screens.push(list);
        ZOV_TRY_COMPARE(list->goods().size(), 4);

        // A tap on the third tile opens its goods page.
        CollectionView *grid = list->collectionView();
        auto *tile = qobject_cast<SearchCell *>(grid->cellForItemAtIndexPath(IndexPath(0, 2)));
        if (tile && !tile->isVisible())
            tile = nullptr;
        if (!tile) {
            grid->scrollToItemAtIndexPath(IndexPath(0, 2), CollectionView::ScrollPosition::CenteredVertically, false);
            tile = qobject_cast<SearchCell *>(grid->cellForItemAtIndexPath(IndexPath(0, 2)));
        }
        QVERIFY(tile && tile->isVisible());
        QTest::mouseClick(tile, Qt::LeftButton, {}, QPoint(20, 20));
        m_screens.nav()->finishTransition();
        auto *page = qobject_cast<NewGoodsDetailViewController *>(m_screens.nav()->topViewController());
        QVERIFY(page);
        QCOMPARE(page->goodsID(), QString("g2"));
        ZOV_TRY_VERIFY(page->goodsModel().has_value());
        QCOMPARE(m_server.lastRequest("/goods/detail").query.value("id"), QString("g2"));
        QCOMPARE(page->bottomView()->y(), page->bottomViewRestingTop());
        QVERIFY(page->bottomView()->isVisible());

        // As loaded: the default SKU, its photos, a quantity of one.
        QCOMPARE(seen(page).line(), QString("￥39.90 ￥59.00 | g/w1.jpg,g/w2.jpg | 白色 350ml *1 | 立即购买 on cart | "));
        QVERIFY2(skuMismatch(page, "s-w3").isEmpty(), qPrintable(skuMismatch(page, "s-w3")));

        // The chosen-variant row opens the sheet, showing the same.
        auto *chosenRow = pageCell<DetailModelCell>(page, 2);
        QVERIFY(chosenRow);
        QTest::mouseClick(chosenRow, Qt::LeftButton, {}, QPoint(20, 20));
        DetailModelView *sheet = page->detailModelView();
        QVERIFY(sheet && sheet->isShowing() && sheet->isVisible());
        QCOMPARE(seen(page).sheetHead, QString("￥39.90 白色 350ml x1"));
        QVERIFY2(skuMismatch(page, "s-w3").isEmpty(), qPrintable(skuMismatch(page, "s-w3")));

        // Black: its own SKU without a market price, its own photo.
        QVERIFY(tapValue(sheet, 0, "黑色"));
        QCOMPARE(seen(page).line(),
                 QString("￥42.00 - | g/k1.jpg | 黑色 350ml *1 | 立即购买 on cart | ￥42.00 黑色 350ml x1"));
        QVERIFY2(skuMismatch(page, "s-k3").isEmpty(), qPrintable(skuMismatch(page, "s-k3")));

        // 500ml with black names no SKU: nothing to buy, no price, the photos of black stay.
        QVERIFY(tapValue(sheet, 1, "500ml"));
        QCOMPARE(seen(page).line(),
                 QString("- - | g/k1.jpg | 黑色 500ml *1 | 该规格暂无 off - | 该规格暂无 黑色 500ml x1"));
        QVERIFY2(skuMismatch(page, QString()).isEmpty(), qPrintable(skuMismatch(page, QString())));
        QVERIFY(!sheet->isPurchasable());

        // White with 500ml: in stock again, with the photos of both values.
        QVERIFY(tapValue(sheet, 0, "白色"));
        QCOMPARE(seen(page).line(),
                 QString("￥45.00 ￥66.00 | g/w1.jpg,g/w2.jpg,g/m5.jpg | 白色 500ml *1 | 立即购买 on cart | ￥45.00 白色 500ml x1"));
        QVERIFY2(skuMismatch(page, "s-w5").isEmpty(), qPrintable(skuMismatch(page, "s-w5")));

        // The quantity raised twice with the plus button.
        auto *quantity = sheetCell<DetailNumCell>(sheet, DetailNumCell::identifier());
        QVERIFY(quantity && quantity->addButton()->isEnabled());
        QTest::mouseClick(quantity->addButton(), Qt::LeftButton);
        quantity = sheetCell<DetailNumCell>(sheet, DetailNumCell::identifier());
        QTest::mouseClick(quantity->addButton(), Qt::LeftButton);
        QCOMPARE(page->selectedGoodsNum(), 3);
        QCOMPARE(seen(page).line(),
                 QString("￥45.00 ￥66.00 | g/w1.jpg,g/w2.jpg,g/m5.jpg | 白色 500ml *3 | 立即购买 on cart | ￥45.00 白色 500ml x3"));
        QCOMPARE(sheetCell<DetailNumCell>(sheet, DetailNumCell::identifier())->count(), 3);
        QVERIFY2(skuMismatch(page, "s-w5").isEmpty(), qPrintable(skuMismatch(page, "s-w5")));

        // The mask closes the sheet; what was chosen stays on the page.
        QTest::mouseClick(sheet->maskView(), Qt::LeftButton, {}, QPoint(10, 10));
        QVERIFY(!sheet->isVisible());
        QCOMPARE(seen(page).chosen, QString("白色 500ml *3"));
        QVERIFY2(skuMismatch(page, "s-w5").isEmpty(), qPrintable(skuMismatch(page, "s-w5")));

        // Back to the list: the page and its sheet are gone, the list is as it was.
        QPointer<NewGoodsDetailViewController> alive(page);
        QTest::mouseClick(page->backItem(), Qt::LeftButton);
        m_screens.nav()->finishTransition();
        TestSupport::settle();
        QVERIFY(alive.isNull());
        QCOMPARE(m_screens.nav()->topViewController(), list);
        QCOMPARE(m_screens.nav()->view()->findChildren<DetailModelView *>().size(), 0);
        QCOMPARE(m_server.requestCount("/goods/detail"), 1);
    }

    // ---- A goods with hundreds of values: the sheet fits in the window, its close strip is in
    // sight and closes it, its rows scroll (dragged as a finger would) to the last value, which
    // can be chosen, and the buttons at the bottom react.
    void aSheetOfHundredsOfValuesFitsTheWindow_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QString>("goodsID");
        QTest::addColumn<QString>("lastValue");
        for (const QSize &screen : {QSize(375, 667), QSize(320, 480)}) {
            const QByteArray size = QByteArray::number(screen.width()) + "x" + QByteArray::number(screen.height());
            QTest::newRow(size + " one attribute of 300") << screen << "many300" << "款0-299";
            QTest::newRow(size + " two attributes of 150") << screen << "many150x2" << "款1-149";
        }
    }
    void aSheetOfHundredsOfValuesFitsTheWindow()
    {
        QFETCH(QSize, screen);
        QFETCH(QString, goodsID);
        QFETCH(QString, lastValue);
        Screen::setMainSize(screen);
        Reachability::shared().setStatusForTesting(Reachability::ReachableViaWiFi);
        m_server.clearRequests();
        m_screens.open();
        auto *page = new NewGoodsDetailViewController;
        page->setGoodsID(goodsID);
        m_screens.push(page);
        QVERIFY(m_server.waitForAnswer("/goods/detail"));
        ZOV_TRY_VERIFY(page->goodsModel().has_value());

        auto *chosenRow = pageCell<DetailModelCell>(page, 2);
        QVERIFY(chosenRow);
        QTest::mouseClick(chosenRow, Qt::LeftButton, {}, QPoint(20, 20));
        DetailModelView *sheet = page->detailModelView();
        QVERIFY(sheet && sheet->isVisible());
        QWidget *window = m_screens.window();
        const int W = window->height();
        // Between the navigation bar and the page's bottom bar, which stays in sight below it.
        const QRect frame(sheet->mapTo(window, QPoint()), sheet->size());
        QCOMPARE(frame.top(), Screen::navigationBarHeight);
        QCOMPARE(frame.bottom() + 1, W - Screen::tabBarHeight);
        QCOMPARE(page->bottomView()->mapTo(window, QPoint()).y(), W - Screen::tabBarHeight);
        const QRect strip(sheet->closeButton()->mapTo(window, QPoint()), sheet->closeButton()->size());
        QVERIFY(window->rect().contains(strip));
        QVERIFY(sheet->closeButton()->isVisible());
        TableView *rows = sheet->tableView();
        QVERIFY(rows->contentSize().height() > rows->height());

        // Dragged up from a place between the value buttons until the last value shows.
        // The names are unique, so the button is looked for in whichever rows are made.
        auto lastButton = [&]() -> QAbstractButton * {
            for (TableViewCell *cell : rows->visibleCells())
                if (auto *attributes = qobject_cast<DetailAttrbuteCell *>(cell))
                    for (QAbstractButton *button : attributes->buttons())
                        if (button->text() == lastValue
                            && rows->rect().contains(QRect(button->mapTo(rows, QPoint()), button->size())))
                            return button;
            return nullptr;
        };
        for (int drag = 0; drag < 40 && !lastButton(); ++drag) {
            QPoint from;
            for (int y = rows->height() - 10; y > rows->height() / 2 && from.isNull(); --y) {
                const QPoint p(rows->width() - 4, y);
                QWidget *under = rows->childAt(p);
                if (!qobject_cast<QAbstractButton *>(under) && !(under && qobject_cast<QAbstractButton *>(under->parentWidget())))
                    from = p;
            }
            QVERIFY(!from.isNull());
            QTest::mousePress(rows, Qt::LeftButton, {}, from);
            for (int moved = 10; moved <= 150; moved += 10)
                QTest::mouseMove(rows, from - QPoint(0, moved), 16);
            QTest::mouseRelease(rows, Qt::LeftButton, {}, from - QPoint(0, 150), 200);
        }
        QAbstractButton *last = lastButton();
        QVERIFY2(last, "the last value is scrolled into sight");
        QTest::mouseClick(last, Qt::LeftButton);
        ZOV_TRY_VERIFY(lastButton() && lastButton()->isChecked());
        QVERIFY(pageCell<DetailModelCell>(page, 2)->attrbuteNumLabel()->text().contains(lastValue));

        // The quantity row at the end of the rows and its plus button.
        rows->scrollRectToVisible(rows->rectForRowAtIndexPath(IndexPath(0, int(sheet->dataSource().size()) - 1)), false);
        auto *quantity = sheetCell<DetailNumCell>(sheet, DetailNumCell::identifier());
        QVERIFY(quantity && quantity->isVisible());
        QTest::mouseClick(quantity->addButton(), Qt::LeftButton);
        QCOMPARE(page->selectedGoodsNum(), 2);

        // The close strip closes it.
        QTest::mouseClick(sheet->closeButton(), Qt::LeftButton);
        ZOV_TRY_VERIFY(!sheet->isVisible());

        // The bottom bar under the sheet takes its taps: "立即购买" opens the sheet, and a second
        // tap, on the bar beside the open sheet, closes it to act on its choice.
        QPointer<DetailModelView> shown(sheet);
        QTest::mouseClick(page->buyNowBt(), Qt::LeftButton);
        QVERIFY(shown && shown->isShowing());
        QSignalSpy buy(page->buyNowBt(), &QAbstractButton::clicked);
        const QPoint buyCentre = page->buyNowBt()->mapTo(window, page->buyNowBt()->rect().center());
        QCOMPARE(window->childAt(buyCentre), page->buyNowBt());
        QTest::mouseClick(page->buyNowBt(), Qt::LeftButton);
        QCOMPARE(buy.count(), 1);
        QVERIFY(!shown || !shown->isShowing());
        QCOMPARE(m_server.requestCount("/goods/detail"), 1);
    }
};

ZOV_TEST_MAIN(TestGoodsPageRoad)
#include "tst_GoodsPageRoad.moc"
