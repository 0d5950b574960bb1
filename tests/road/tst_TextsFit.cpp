// The longest values each screen may have to show stay readable: they fit their frames, shrink,
// or end in "…"; none is cut through by its frame or by the view it sits in.
#include "support/ScreenFixture.h"
#include "support/TestMain.h"
#include "support/TextFit.h"

#include "cart/BonusModel.h"
#include "cart/RedPacketCell.h"
#include "catalogue/FilterView.h"
#include "catalogue/SearchCollectionView.h"
#include "member/SettingViewController.h"
#include "member/XTSegmentedControl.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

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

    // An option without a name shows no empty tile; the others keep their places.
    void filterOptionWithoutName()
    {
        QWidget host;
        host.resize(375, 667);
        FilterView panel(QRect(0, 0, 375, 350), &host);
        panel.setData({{FilterView::titleRepertory(), {{"1", "保税仓"}, {"2", ""}, {"3", "  "}, {"4", "香港仓"}}},
                       {FilterView::titleBrand(), {{"5", ""}}}});
        host.show();
        CollectionView *grid = panel.collectionView();
        QCOMPARE(grid->numberOfSections(), 1);
        QCOMPARE(grid->numberOfItemsInSection(0), 2);
    }
};

ZOV_TEST_MAIN(TestTextsFit)
#include "tst_TextsFit.moc"
