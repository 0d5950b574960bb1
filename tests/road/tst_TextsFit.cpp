// The longest values each screen may have to show stay readable: they fit their frames, shrink,
// or end in "…"; none is cut through by its frame or by the view it sits in.
#include "support/ScreenFixture.h"
#include "support/TestMain.h"
#include "support/FakeShopServer.h"
#include "support/ListEnd.h"
#include "support/TextFit.h"

#include "cart/BonusModel.h"
#include "cart/RedPacketCell.h"
#include "catalogue/FilterCell.h"
#include "catalogue/FilterView.h"
#include "catalogue/GoodsListViewController.h"
#include "catalogue/SearchCollectionView.h"
#include "member/SettingViewController.h"
#include "member/XTSegmentedControl.h"
#include "platform/foundation/Reachability.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

#include <QJsonArray>
#include <QJsonObject>

#define VERIFY_WHOLE(widget) \
    do { \
        const QString cut = TestSupport::textCut(widget); \
        QVERIFY2(cut.isEmpty(), qPrintable(cut)); \
    } while (false)

class TestTextsFit : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        Screen::setMainSize(QSize(375, 667));
        TestSupport::settle();
    }

    void widths_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("375") << 375;
        QTest::newRow("320") << 320;
    }

    // "门店订单" among the order list's five tabs kept its first character.
    void orderTabs_data() { widths_data(); }
    void orderTabs()
    {
        QFETCH(int, width);
        Screen::setMainSize(QSize(width, 667));
        const QStringList titles{"全部", "待付款", "待收货", "已完成", "门店订单"};
        XTSegmentedControl strip(titles, 1, nullptr);
        for (int i = 0; i < titles.size(); ++i) {
            QCOMPARE(strip.button(i)->text(), titles.at(i));
            VERIFY_WHOLE(strip.button(i));
        }
    }

    // The version and the cache size end 30 points from the window's edge, past the content
    // view that the arrow narrows: their last characters were cut there.
    void settingValues_data() { widths_data(); }
    void settingValues()
    {
        QFETCH(int, width);
        Screen::setMainSize(QSize(width, 667));
        TestSupport::ScreenFixture fixture;
        auto *settings = fixture.push(new SettingViewController);
        TableView *table = settings->tableView();
        int seen = 0;
        for (int row : {1, 2}) {
            TableViewCell *cell = table->cellForRowAtIndexPath(IndexPath(1, row));
            QVERIFY(cell);
            auto *value = cell->findChild<QLabel *>(QStringLiteral("valueLabel"));
            QVERIFY(value);
            QVERIFY(!value->text().isEmpty());
            VERIFY_WHOLE(value);
            ++seen;
        }
        QCOMPARE(seen, 2);
    }

    // An expired card shows a long amount whole, its condition after it on the card.
    void redPacketAmount_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<int>("status");
        for (int width : {375, 320}) {
            for (int status : {0, 2}) {
                QTest::addRow("%d short %d", width, status) << width << "10" << status;
                QTest::addRow("%d long %d", width, status) << width << "123456789.99" << status;
            }
        }
    }
    void redPacketAmount()
    {
        QFETCH(int, width);
        QFETCH(QString, amount);
        QFETCH(int, status);
        Screen::setMainSize(QSize(width, 667));
        RedPacketCell cell;
        cell.resize(width, RedPacketCell::rowHeight);
        cell.setRedStatus(status);
        cell.setModel(BonusModel::fromJson(QJsonObject{{"id", "1"}, {"amount", amount}, {"minamount", "100"}}));
        cell.show();
        QCoreApplication::processEvents(); // the cell lays itself out
        VERIFY_WHOLE(cell.moneyLabel());
        QVERIFY(cell.moneyLabel()->text().contains(amount));
        VERIFY_WHOLE(cell.isUsedLabel());
        QVERIFY(cell.isUsedLabel()->geometry().right() <= width - 17);
    }

    // A 500-character hot word fills its pill and ends in "…"; the word searched stays whole.
    void longHotWord()
    {
        HotSearchCollectionCell cell;
        const QString word(500, QChar(0x5976));
        cell.setKeyword(word);
        cell.resize(Screen::width() - 30, 40);
        cell.show();
        VERIFY_WHOLE(cell.keywordLabel());
        QVERIFY(cell.keywordLabel()->text().endsWith(QChar(0x2026)));
        QCOMPARE(cell.keyword(), word);
    }

    // An option whose name shows nothing is not offered: no empty tile, and a section left with
    // no option is left out; the others keep their places.
    void filterOptionWithoutName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("empty") << "";
        QTest::newRow("spaces") << "  ";
        QTest::newRow("ideographic space and a tab") << QStringLiteral("\u3000\t");
        QTest::newRow("line breaks") << "\r\n";
        QTest::newRow("zero-width space") << QStringLiteral("\u200b");
        QTest::newRow("byte order mark and joiner") << QStringLiteral("\ufeff\u200d");
    }
    void filterOptionWithoutName()
    {
        QFETCH(QString, name);
        QWidget host;
        host.resize(375, 667);
        FilterView panel(QRect(0, 0, 375, 350), &host);
        panel.setData({{FilterView::titleRepertory(), {{"1", "保税仓"}, {"2", name}, {"4", "香港仓"}}},
                       {FilterView::titleBrand(), {{"5", name}}}});
        host.show();
        CollectionView *grid = panel.collectionView();
        QCOMPARE(grid->numberOfSections(), 1);
        QCOMPARE(grid->numberOfItemsInSection(0), 2);
        QCOMPARE(panel.data().first().options.last().name, QString("香港仓"));
    }

    // The panel as a goods list opens it (below the 64-point bar, as in a home channel, its grid
    // above the separator and the confirm button): every tile of every section, the last section
    // "发货仓库" included, scrolls wholly into the grid with its name on one line, whole or ending
    // in "…", and so does each section's title.
    void filterPanelRows_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("name"); // %1 is the option's number
        for (const QSize size : {QSize(375, 667), QSize(320, 480)}) {
            QTest::addRow("%dx%d sample names", size.width(), size.height()) << size << QStringLiteral("保税仓%1");
            QTest::addRow("%dx%d long names", size.width(), size.height())
                << size << QStringLiteral("韩国首尔江南区第%1号跨境直邮保税仓库").repeated(3);
            QTest::addRow("%dx%d names over lines", size.width(), size.height())
                << size << QStringLiteral("香港\r\n%1号仓");
        }
    }
    void filterPanelRows()
    {
        QFETCH(QSize, size);
        QFETCH(QString, name);
        Screen::setMainSize(size);
        const auto options = [&name](const char *idKey, const char *nameKey) {
            QJsonArray list;
            for (int i = 1; i <= 7; ++i)
                list.append(QJsonObject{{idKey, QString::number(i)}, {nameKey, name.arg(i)}});
            return list;
        };
        FakeShopServer server;
        QVERIFY(TestSupport::serveShop(server));
        Reachability::shared().setStatusForTesting(Reachability::ReachableViaWiFi);
        server.setJson("/goods/category", QJsonObject{{"page", 1}, {"pages", 1}, {"list", QJsonArray()}});
        server.setJson("/category/type", options("id", "name"));
        server.setJson("/category/place", options("id", "name"));
        server.setJson("/category/brand", options("brand_id", "brandname"));
        server.setJson("/attr/repertory", QJsonObject{{"list", options("id", "name")}});
        TestSupport::ScreenFixture screens;
        screens.open();
        auto *list = new GoodsListViewController;
        list->setSourceType(GoodsListQuery::SourceType::Category);
        list->setCategoryID(QStringLiteral("7"));
        screens.push(list);
        QVERIFY(server.waitForAnswer("/attr/repertory"));
        QVERIFY(TestSupport::roundTrip(server));
        list->shaixuan();
        FilterView *panel = list->filterView();
        QVERIFY(panel);
        const QStringList titles{FilterView::titleType(), FilterView::titleBrand(), FilterView::titlePlace(),
                                 FilterView::titleRepertory()};
        QCOMPARE(panel->data().size(), titles.size());

        QWidget *window = panel->window();
        const auto frameOf = [window](const QWidget *view) { return QRect(view->mapTo(window, QPoint()), view->size()); };
        const auto describe = [](const QRect &r) {
            return QStringLiteral("(%1, %2) %3 x %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
        };
        // What shows of the grid, above the separator and the confirm button.
        CollectionView *grid = panel->collectionView();
        const QRect panelFrame = frameOf(panel);
        const QRect inSight = TestSupport::visibleArea(grid)
                              & panelFrame.adjusted(0, 0, 0, -FilterView::kButtonArea);
        QVERIFY2(inSight.height() > 100, qPrintable(describe(inSight)));
        // The confirm button under it is in the window too, not cut by the view the panel is in.
        QRect panelShown = panelFrame;
        for (const QWidget *w = panel->parentWidget(); w; w = w->parentWidget())
            panelShown &= frameOf(w);
        const QRect button = frameOf(panel->ensureButton());
        QVERIFY2(panelShown.contains(button), qPrintable("confirm button at " + describe(button)));
        for (int section = 0; section < titles.size(); ++section) {
            // The section's title, scrolled to the top of the grid (or as far as it goes).
            const IndexPath first = IndexPath::forItem(0, section);
            const QRectF titleFrame =
                grid->layoutAttributesForSupplementaryElementOfKind(CollectionView::elementKindSectionHeader, first).frame;
            grid->setContentOffset(QPointF(0, std::min(titleFrame.y(), grid->maximumContentOffset().y())));
            QCoreApplication::processEvents();
            CollectionReusableView *header =
                grid->supplementaryViewForElementKind(CollectionView::elementKindSectionHeader, first);
            QVERIFY(header);
            auto *title = header->findChild<QLabel *>();
            QVERIFY(title);
            QCOMPARE(title->text(), titles.at(section));
            QVERIFY2(inSight.contains(frameOf(title)), qPrintable(title->text() + " at " + describe(frameOf(title))));
            VERIFY_WHOLE(title);

            QCOMPARE(grid->numberOfItemsInSection(section), 7);
            for (int item = 0; item < 7; ++item) {
                const IndexPath path = IndexPath::forItem(item, section);
                grid->scrollToItemAtIndexPath(path, CollectionView::ScrollPosition::Bottom, false);
                QCoreApplication::processEvents();
                auto *tile = qobject_cast<FilterCell *>(grid->cellForItemAtIndexPath(path));
                QVERIFY(tile);
                const QString where =
                    QStringLiteral("%1 %2 at %3").arg(titles.at(section)).arg(item).arg(describe(frameOf(tile->box())));
                QVERIFY2(inSight.contains(frameOf(tile->box())), qPrintable(where));
                QLabel *label = tile->label();
                VERIFY_WHOLE(label);
                QVERIFY2(!label->text().contains(QLatin1Char('\n')), qPrintable(where));
                const QString shown = name.arg(item + 1).simplified();
                if (label->text() != shown) {
                    QVERIFY2(label->text().endsWith(QChar(0x2026)), qPrintable(where + ": " + label->text()));
                    QVERIFY2(shown.startsWith(label->text().chopped(1)), qPrintable(where + ": " + label->text()));
                }
            }
        }
        TestSupport::ListEnd end = TestSupport::scrollToEnd(grid);
        end.visible = inSight;
        QVERIFY2(end.fits(), qPrintable(end.describe()));
        screens.close();
    }
};

ZOV_TEST_MAIN(TestTextsFit)
#include "tst_TextsFit.moc"
