/*
 * Checks the red-packet chooser and its rows: the wording a cell gives a packet, which row is
 * marked and how it is coloured, the note for an empty list, what a tap hands back through the
 * setSelectedBouns callback, and the slide of the panel. Each test gets its view from chooser(),
 * which parents a new view to a fresh shown host widget held in m_covered, so cleanup's reset
 * deletes both together. packets() turns fixture JSON text into the BonusModel list the view
 * takes, and row() reaches a cell through the view's own table. Cleanup switches animations off
 * after every test, so only slidesUpAndDown, which turns them on, sees the panel move.
 */
#include "support/JsonFixture.h"
#include "support/ScreenFixture.h"
#include "support/TestMain.h"

#include "cart/InvoiceRedPacketTableCell.h"
#include "cart/InvoiceRedPacketView.h"
#include "platform/foundation/Json.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ShadeView.h"

#include <QLabel>

namespace {
using TestSupport::json;

QList<BonusModel> packets(const QString &text)
{
    // The text goes through the test JSON reader first, so the fixtures can be written with single
    // quotes.
    return Json::models<BonusModel>(json(text));
}

QColor textColour(const QLabel *label)
{
    // The colour of the label's WindowText role, which is what the tests compare for marked and
    // unmarked rows.
    return label->palette().color(QPalette::WindowText);
}

// Three usable packets with minimums 0, 99 and 1.5; the third has its id as a JSON number, which
// the marked-choice test relies on.
const QString kThree = QStringLiteral("[{'id':'1','status':1,'amount':'5','minamount':'0'},"
                                      "{'id':'2','status':1,'amount':'10','minamount':'99'},"
                                      "{'id':3,'status':1,'amount':'20','minamount':'1.5'}]");
} // namespace

// The red-packet chooser of the order confirmation: its rows, the marked choice, the wording of
// a red packet's condition, and what a tap hands back.
class TestInvoiceRedPacketView : public QObject
{
    Q_OBJECT

    std::unique_ptr<QWidget> m_covered;

    // Each call replaces m_covered, so the previous host and the view parented to it are deleted.
    // The host is the screen height less 64, and the view's rect is a further 49 shorter; the view
    // needs no delete of its own because the host owns it.
    InvoiceRedPacketView *chooser()
    {
        m_covered = std::make_unique<QWidget>();
        m_covered->resize(Screen::width(), Screen::height() - 64);
        m_covered->show();
        return new InvoiceRedPacketView(QRect(0, 0, Screen::width(), Screen::height() - 64 - 49), m_covered.get());
    }

    static InvoiceRedPacketTableCell *row(InvoiceRedPacketView *view, int row)
    {
        // qobject_cast yields null when there is no cell or it is of another type, which callers
        // check with QVERIFY.
        return qobject_cast<InvoiceRedPacketTableCell *>(view->tableView()->cellForRowAtIndexPath(IndexPath(0, row)));
    }

private slots:
    void cleanup()
    {
        // Turns animations off again after every test so the one test that enables them cannot
        // leave them on for the next.
        Animations::setEnabled(false);
        // Deletes the host and, with it, the chooser parented to it.
        m_covered.reset();
    }

    // A minimum of 1.5 already reads as no condition while 1.51 gets one; a missing or unreadable
    // minimum also gives "购买立减". Otherwise the amount and minimum texts appear as received, so
    // "200.00" keeps its decimals and the number 8 shows as "8".
    void wording_data()
    {
        QTest::addColumn<QString>("packet");
        QTest::addColumn<QString>("money");
        QTest::addColumn<QString>("condition");
        QTest::newRow("minimum 1.5: no condition") << "{'amount':'3','minamount':'1.5'}" << "3元" << "购买立减3元";
        QTest::newRow("minimum 1.51") << "{'amount':'3','minamount':'1.51'}" << "3元" << "满1.51元减3元";
        QTest::newRow("minimum 99") << "{'amount':'10.50','minamount':'99'}" << "10.50元" << "满99元减10.50元";
        QTest::newRow("minimum missing") << "{'amount':'8'}" << "8元" << "购买立减8元";
        QTest::newRow("texts as received") << "{'amount':8,'minamount':'200.00'}" << "8元" << "满200.00元减8元";
        QTest::newRow("unreadable minimum: no condition") << "{'amount':'3','minamount':'abc'}" << "3元" << "购买立减3元";
        QTest::newRow("a placeholder in a text stays text") << "{'amount':'%2','minamount':'200'}" << "%2元" << "满200元减%2元";
    }
    void wording()
    {
        QFETCH(QString, packet);
        QFETCH(QString, money);
        QFETCH(QString, condition);
        InvoiceRedPacketTableCell cell;
        cell.setBonusModel(BonusModel::fromJson(json(packet).toObject()), false);
        QCOMPARE(cell.moneyLabel()->text(), money);
        QCOMPARE(cell.conditionLabel()->text(), condition);
        // The same cell is reused for "no red packet", so the test also proves that every label is
        // rewritten rather than left over from the packet before.
        cell.setBonusModel(std::nullopt, false);
        QCOMPARE(cell.moneyLabel()->text(), QStringLiteral("0元"));
        QCOMPARE(cell.conditionLabel()->text(), QStringLiteral("不使用红包"));
    }

    void rowsAndTheMarkedChoice_data()
    {
        // Rows are the three packets in list order followed by the "no red packet" row at index 3.
        QTest::addColumn<QString>("chosen"); // id, or empty for none
        QTest::addColumn<int>("markedRow");
        QTest::newRow("the second") << "2" << 1;
        QTest::newRow("an id sent as a number") << "3" << 2;
        // An empty id matches no packet, so choice stays empty and the extra last row is the
        // marked one.
        QTest::newRow("none: the last row") << "" << 3;
    }
    void rowsAndTheMarkedChoice()
    {
        QFETCH(QString, chosen);
        QFETCH(int, markedRow);
        InvoiceRedPacketView *view = chooser();
        const QList<BonusModel> list = packets(kThree);
        std::optional<BonusModel> choice;
        // IDs are compared as text; "3" must match the third packet, whose id arrived as the
        // number 3.
        for (const BonusModel &bonus : list)
            if (bonus.ID() == chosen)
                choice = bonus;
        view->setRedPacketArray(list, choice, false);
        view->showRedPacketView(m_covered.get());
        QVERIFY(view->isVisible());
        QVERIFY(!view->tableView()->isHidden());
        // Three packets plus the "不使用红包" row: 4.
        QCOMPARE(view->tableView()->numberOfRowsInSection(0), 4);
        for (int i = 0; i < 4; ++i) {
            InvoiceRedPacketTableCell *cell = row(view, i);
            QVERIFY(cell);
            const bool marked = i == markedRow;
            QCOMPARE(cell->isMarked(), marked);
            // Marked rows have a pink background (255, 112, 147) with white text; unmarked rows
            // are white with grey (89, 89, 89) text.
            QCOMPARE(cell->contentView()->palette().color(QPalette::Window),
                     marked ? QColor(255, 112, 147) : QColor(Qt::white));
            QCOMPARE(textColour(cell->moneyLabel()), marked ? QColor(Qt::white) : QColor(89, 89, 89));
            QCOMPARE(textColour(cell->conditionLabel()), marked ? QColor(Qt::white) : QColor(89, 89, 89));
        }
        QCOMPARE(row(view, 3)->conditionLabel()->text(), QStringLiteral("不使用红包"));
    }

    void emptyListShowsTheNote_data()
    {
        QTest::addColumn<bool>("isDiscount");
        QTest::addColumn<QString>("note");
        QTest::newRow("none for this order") << false << "没有此订单可使用的红包";
        QTest::newRow("discounted goods") << true << "已参与折扣活动不能再使用红包";
    }
    void emptyListShowsTheNote()
    {
        QFETCH(bool, isDiscount);
        QFETCH(QString, note);
        InvoiceRedPacketView *view = chooser();
        // A full list is set first, so the empty list below must replace it rather than be
        // ignored.
        view->setRedPacketArray(packets(kThree), std::nullopt, isDiscount);
        view->setRedPacketArray({}, std::nullopt, isDiscount);
        view->showRedPacketView(m_covered.get());
        // With no packets the table is hidden and the note takes its place; its text depends only
        // on isDiscount.
        QVERIFY(view->tableView()->isHidden());
        QCOMPARE(view->tableView()->numberOfRowsInSection(0), 0);
        QCOMPARE(view->noRedPacket()->text(), note);
        // A list covers the note whatever the order holds.
        view->setRedPacketArray(packets(kThree), std::nullopt, isDiscount);
        QVERIFY(!view->tableView()->isHidden());
    }

    void tapsHandBackTheChoice_data()
    {
        QTest::addColumn<int>("tapped");
        // "nothing" is the initial value of got, so it stays only when the callback is never
        // called; "none" means it was called with no packet.
        QTest::addColumn<QString>("handedBack"); // id, "none", or "nothing"
        // Row 2 is the packet whose id arrived as the number 3, handed back as the text "3".
        QTest::newRow("a red packet") << 2 << "3";
        QTest::newRow("不使用红包") << 3 << "none";
        QTest::newRow("the backdrop") << -1 << "nothing";
    }
    void tapsHandBackTheChoice()
    {
        QFETCH(int, tapped);
        QFETCH(QString, handedBack);
        InvoiceRedPacketView *view = chooser();
        const QList<BonusModel> list = packets(kThree);
        // The first packet is preselected so that, after the tap, the test can show the view's own
        // selection did not follow the tap.
        view->setRedPacketArray(list, list.first(), false);
        view->showRedPacketView(m_covered.get());
        // With animations off, the panel is fully up as soon as it is shown and the backdrop is at
        // alpha 0.6.
        QCOMPARE(view->progress(), InvoiceRedPacketView::rise);
        QCOMPARE(view->backgroundView()->alpha(), 0.6);
        QString got = QStringLiteral("nothing");
        view->setSelectedBouns([&got](const std::optional<BonusModel> &bonus) {
            got = bonus ? bonus->ID() : QStringLiteral("none");
        });
        // Clicks land 20 points into the cell or the backdrop; -1 picks the backdrop.
        if (tapped >= 0)
            QTest::mouseClick(row(view, tapped), Qt::LeftButton, {}, QPoint(20, 20));
        else
            QTest::mouseClick(view->backgroundView(), Qt::LeftButton, {}, QPoint(20, 20));
        QCOMPARE(got, handedBack);
        QVERIFY(!view->isVisible());
        // Closing puts the progress back to 0, the down position.
        QCOMPARE(view->progress(), 0.0);
        // Hidden, it keeps its list and choice for the next opening.
        QCOMPARE(view->redPacketArray().size(), 3);
        QCOMPARE(view->selectedBounsModel()->ID(), QStringLiteral("1"));
    }

    // No callback is set here: a tap on a row must close the chooser without one.
    void aTapWithoutAHandBackStillCloses()
    {
        InvoiceRedPacketView *view = chooser();
        view->setRedPacketArray(packets(kThree), std::nullopt, false);
        view->showRedPacketView(m_covered.get());
        QTest::mouseClick(row(view, 0), Qt::LeftButton, {}, QPoint(20, 20));
        QVERIFY(!view->isVisible());
    }

    // With animations the panel slides over a third of a second, and leaves only once down.
    void slidesUpAndDown()
    {
        // Enabled before the view is made, so its construction and both slides run with
        // animations.
        Animations::setEnabled(true);
        InvoiceRedPacketView *view = chooser();
        // The panel's resting y when down: the view's height plus restBelow; rising moves it up by
        // rise.
        const int rest = view->height() + int(InvoiceRedPacketView::restBelow);
        QCOMPARE(view->bgView()->y(), rest);
        view->setRedPacketArray(packets(kThree), std::nullopt, false);
        view->showRedPacketView(m_covered.get());
        QVERIFY(view->isVisible());
        // Right after showing, the panel has not moved yet; progress must then climb to rise.
        QCOMPARE(view->progress(), 0.0);
        ZOV_TRY_COMPARE(view->progress(), InvoiceRedPacketView::rise);
        QCOMPARE(view->bgView()->y(), rest - int(InvoiceRedPacketView::rise));
        QCOMPARE(view->backgroundView()->alpha(), 0.6);
        view->hideRedPacketView();
        // Hiding starts the slide down but the view stays visible until the slide has finished.
        QVERIFY(view->isVisible());
        ZOV_TRY_VERIFY(!view->isVisible());
        // Once gone, the panel is back at its resting y and the backdrop fully transparent.
        QCOMPARE(view->bgView()->y(), rest);
        QCOMPARE(view->backgroundView()->alpha(), 0.0);
    }
};

ZOV_TEST_MAIN(TestInvoiceRedPacketView)
#include "tst_InvoiceRedPacketView.moc"
