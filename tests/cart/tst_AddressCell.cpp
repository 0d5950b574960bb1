/*
 * Checks the address row's colours, default mark, masked identity number and height against fixed
 * expectations. The looks rows pair a cell type with the model's JSON, a selection flag and the
 * expected card, name and other text colours. For each row, a model is built, optionally marked
 * selected, given to a fresh cell, and only then is the cell type set, so the checked colours are
 * those left after both calls. The masking and two-line checks call the model and the cell's
 * height function directly.
 */
#include "support/JsonFixture.h"
#include "support/TestMain.h"

#include "cart/AddressCell.h"
#include "platform/ui/ImageView.h"

namespace {
using TestSupport::json;

// Reads the text role of the label's palette, which is the colour the looks rows compare.
QColor textColour(const QLabel *label) { return label->palette().color(QPalette::WindowText); }
} // namespace

// The address row's three looks and its one- and two-line layouts.
class TestAddressCell : public QObject
{
    Q_OBJECT
private slots:
    void looks_data()
    {
        QTest::addColumn<int>("cellType");
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<QColor>("card");
        QTest::addColumn<QColor>("name");
        QTest::addColumn<QColor>("rest");
        QTest::addColumn<bool>("imageShown");
        // Unselected name and other text is drawn in this grey, not black.
        const QColor grey(89, 89, 89);
        QTest::newRow("choose, the order's") << 2 << "{'def':1}" << true << QColor(255, 209, 221) << QColor(Qt::black)
                                             << QColor(Qt::black) << true;
        // Same default address as the row above but not selected: the card turns white, the text
        // grey, and no separate default colour appears.
        QTest::newRow("choose, another (default not marked)") << 2 << "{'def':1}" << false << QColor(Qt::white) << grey
                                                               << grey << true;
        QTest::newRow("display only") << 3 << "{'def':1}" << false << QColor(Qt::white) << QColor(Qt::black) << grey
                                      << false;
        // The default flag is given here as the string '1', and it still counts as default in the
        // manage look.
        QTest::newRow("manage, default") << 1 << "{'def':'1'}" << false << QColor(220, 220, 220) << QColor(Qt::black)
                                         << QColor(Qt::black) << true;
        QTest::newRow("manage, ordinary") << 1 << "{'def':0}" << false << QColor(Qt::white) << grey << grey << false;
    }
    void looks()
    {
        QFETCH(int, cellType);
        QFETCH(QString, address);
        QFETCH(bool, selected);
        QFETCH(QColor, card);
        QFETCH(QColor, name);
        QFETCH(QColor, rest);
        QFETCH(bool, imageShown);
        AddressCell cell;
        AddressModel model = AddressModel::fromJson(json(address).toObject());
        if (selected)
            model.setIsSelected(true);
        cell.setModel(model);
        cell.setCellType(cellType);
        QCOMPARE(cell.bgView()->palette().color(QPalette::Window), card);
        QCOMPARE(textColour(cell.nameLabel()), name);
        QCOMPARE(textColour(cell.phoneLabel()), name);
        QCOMPARE(textColour(cell.addressLabel()), rest);
        QCOMPARE(textColour(cell.idLabel()), rest);
        // Compared through isHidden, since isVisible stays false for a cell that is never shown in
        // a window.
        QCOMPARE(!cell.defaultImage()->isHidden(), imageShown);
    }

    void identityNumbersAreMasked_data()
    {
        QTest::addColumn<QString>("idcard");
        QTest::addColumn<QString>("shown");
        // Eighteen characters keep the first three and the last four, leaving eleven stars.
        QTest::newRow("eighteen") << "11010119900307002X" << "110***********002X";
        QTest::newRow("eight") << "12345678" << "123*5678";
        // With seven characters the three kept in front and four behind would cover the whole
        // number, so every character becomes a star.
        QTest::newRow("seven: nothing to keep") << "1234567" << "*******";
        QTest::newRow("empty") << "" << "";
    }
    void identityNumbersAreMasked()
    {
        QFETCH(QString, idcard);
        QFETCH(QString, shown);
        QCOMPARE(AddressModel::maskIdcard(idcard), shown);
    }

    void longAddressTakesTwoLines()
    {
        AddressCell cell;
        AddressModel shortAddress = AddressModel::fromJson(
            json("{'name':'李四','tel':'13800138000','idcard':'110101199001011234','fullname':'北京市东城区','detail':'长安街1号'}")
                .toObject());
        cell.setModel(shortAddress);
        QCOMPARE(cell.addressLabel()->text(), QStringLiteral("北京市东城区长安街1号"));
        // The identity number is never shown in full.
        QCOMPARE(cell.idLabel()->text(), QStringLiteral("身份证号：110***********1234"));
        QCOMPARE(AddressCell::heightForModel(shortAddress), 80.0);
        QCOMPARE(cell.addressLabel()->height(), 15);

        AddressModel longAddress = shortAddress;
        // Forty copies of one character make the address too long for one line.
        longAddress.setDetail(QString(40, QChar(0x8def)));
        cell.setModel(longAddress);
        // The second line adds 15 to the row height (80 to 95) and doubles the address label from
        // 15 to 30.
        QCOMPARE(AddressCell::heightForModel(longAddress), 95.0);
        QCOMPARE(cell.addressLabel()->height(), 30);
        QCOMPARE(cell.bgView()->height(), 89);
        // The identity label sits one pixel below the address label's bottom, so it moves down
        // with the second line.
        QCOMPARE(cell.idLabel()->y(), cell.addressLabel()->geometry().bottom() + 1);
    }
};

ZOV_TEST_MAIN(TestAddressCell)
#include "tst_AddressCell.moc"
