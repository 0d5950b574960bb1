/*
 * Tests VariantRule, which splits a goods item's attribute list into choosable rows and plain
 * parameters, and keeps the chosen values, the SKU they name and the photos to show in step with
 * one another. The helpers build a GoodsDetailModel from a fixed attribute table, SKU list and
 * photo list. They flatten the rule into one comparable line and replay "row:value" moves as
 * select() calls. Each *_data slot feeds rows to the slot of the same name, which reads them with
 * QFETCH and compares with QTEST.
 */
#include "support/JsonFixture.h"
#include "support/TestMain.h"

#include "goods/VariantRule.h"

#include <QJsonDocument>
#include <QMap>

namespace {
using TestSupport::json;

// A goods item with two attributes. Colour: red (photos r1, r1b), blue (photo b2), green (marked as
// having photos, none in the list). Size: S, L (L has a photo but is not marked as having any).
// SKUs: red+S, L+red (named the other way round), blue+S (sold out), green+S; blue+L and green+L
// do not exist. a9 is a plain parameter; a7 a value of a third attribute; a8 a value without id;
// a10 a colour whose flag came as a number.
const QMap<QString, QString> &attributes()
{
    // Built once on first use; the keys are the short ids that order strings name, and each value
    // is one attribute record in JSON.
    static const QMap<QString, QString> records{
        {"a1", "{'id':'a1','attr_id':'c','attr_name':'颜色','attr_val_id':'v1','attr_val_name':'红色','is_mul_sel':'1','relative_photo':'1'}"},
        {"a2", "{'id':'a2','attr_id':'c','attr_name':'颜色','attr_val_id':'v2','attr_val_name':'蓝色','is_mul_sel':'1','relative_photo':'1'}"},
        {"a5", "{'id':'a5','attr_id':'c','attr_name':'颜色','attr_val_id':'v5','attr_val_name':'绿色','is_mul_sel':'1','relative_photo':'1'}"},
        {"a3", "{'id':'a3','attr_id':'s','attr_name':'尺码','attr_val_id':'v3','attr_val_name':'S','is_mul_sel':'1','relative_photo':'0'}"},
        {"a4", "{'id':'a4','attr_id':'s','attr_name':'尺码','attr_val_id':'v4','attr_val_name':'L','is_mul_sel':'1'}"},
        {"a9", "{'id':'a9','attr_id':'o','attr_name':'产地','attr_val_id':'v9','attr_val_name':'日本','is_mul_sel':'0'}"},
        {"a7", "{'id':'a7','attr_id':'w','attr_name':'重量','attr_val_id':'v7','attr_val_name':'1kg','is_mul_sel':'1'}"},
        {"a8", "{'id':'a8','attr_id':'c','attr_name':'颜色','attr_val_id':null,'attr_val_name':'白色','is_mul_sel':'1'}"},
        {"a10", "{'id':'a10','attr_id':'c','attr_name':'颜色','attr_val_id':'v6','attr_val_name':'黑色','is_mul_sel':1}"},
    };
    return records;
}

// SKUs name values by attr_val_id in two slots, not by attribute, so k41 carries L in slot one and
// red in slot two. k53's stocknum arrives as text.
const char *const skus = "[{'id':'k13','attr_id1':'v1','attr_id2':'v3','stocknum':5},"
                         "{'id':'k41','attr_id1':'v4','attr_id2':'v1','stocknum':2},"
                         "{'id':'k23','attr_id1':'v2','attr_id2':'v3','stocknum':0},"
                         "{'id':'k53','attr_id1':'v5','attr_id2':'v3','stocknum':'1'}]";
// p0 has no product_attr_id and so belongs to no value. Red has two photos, and they appear in
// list order, r1 before r1b.
const char *const pics = "[{'pic':'p0.jpg'},{'pic':'r1.jpg','product_attr_id':'v1'},"
                         "{'pic':'b2.jpg','product_attr_id':'v2'},{'pic':'r1b.jpg','product_attr_id':'v1'},"
                         "{'pic':'l4.jpg','product_attr_id':'v4'}]";
// The expected photos when no value narrows them: all five, in piclist order.
const QString allPhotos = QStringLiteral("p0.jpg,r1.jpg,b2.jpg,r1b.jpg,l4.jpg");
// Gives a colour row (v1, v2, v5), a size row (v3, v4) and the a9 parameter.
const QString standardOrder = QStringLiteral("a1 a2 a5 a3 a4 a9");
// Red+S, so a rule built on it opens as "k13 | v1 v3 | r1.jpg,r1b.jpg".
const QString redSkuDefault = QStringLiteral("{'id':'k13','attr_id1':'v1','attr_id2':'v3','stocknum':5}");

// The goods with its attributes in the given order and the given "defaultsku" (JSON, or "" for none).
GoodsDetailModel goods(const QString &order, const QString &defaultsku)
{
    QStringList attrlist;
    // An empty order string gives an empty attrlist.
    for (const QString &id : order.split(' ', Qt::SkipEmptyParts))
        attrlist << attributes().value(id);
    // The goods object is left open so that a defaultsku can be appended before the closing brace
    // is added.
    QString msg = QStringLiteral("{'id':'g1','attrlist':[%1],'skulist':%2,'piclist':%3")
                      .arg(attrlist.join(','), QLatin1String(skus), QLatin1String(pics));
    if (!defaultsku.isEmpty())
        msg += QStringLiteral(",'defaultsku':") + defaultsku;
    return GoodsDetailModel::fromJson(json(msg + '}'));
}

// The rule's state in one line: "SKU | selected value per row | photos"; the SKU is "-" when there
// is none and ends in "!" when it is sold out; a row without selection shows "-".
QString state(const VariantRule &rule)
{
    // A rule with no SKU in force shows "-" in the first field.
    QString sku = QStringLiteral("-");
    if (const auto selected = rule.selectedSku())
        sku = selected->ID() + (rule.isSoldOut() ? "!" : "");
    QStringList chosen;
    for (const auto &row : rule.rows()) {
        const auto value = row.selectedValue();
        // Rows come in the rule's order, not the attribute list's; a row with nothing chosen
        // contributes "-".
        chosen << (value ? value->attr_val_id() : QStringLiteral("-"));
    }
    // A rule with no rows leaves the middle field empty, for example "k13 |  | " followed by every
    // photo.
    return QStringList{sku, chosen.join(' '), rule.photos().join(',')}.join(QStringLiteral(" | "));
}

// Applies moves written "row:value" separated by blanks; answers what each select() answered.
QString play(VariantRule &rule, const QString &moves)
{
    QStringList answers;
    for (const QString &move : moves.split(' ', Qt::SkipEmptyParts)) {
        const QStringList parts = move.split(':');
        // "-1:0" becomes select(-1, 0), which the bounds cases rely on.
        answers << (rule.select(parts.at(0).toInt(), parts.at(1).toInt()) ? "1" : "0");
    }
    return answers.join(' ');
}
} // namespace

// QtTest runs the private slots in declaration order and calls each data-driven slot once per row
// of its *_data slot.
class TestVariantRule : public QObject
{
    Q_OBJECT
private slots:
    // Rows follow the attributes, first come first, whatever the order of the list.
    void rows_data()
    {
        QTest::addColumn<QString>("order");
        QTest::addColumn<QString>("rows");
        QTest::addColumn<QString>("parameters");

        // a9 has is_mul_sel '0', so it becomes a parameter rather than a row.
        QTest::newRow("grouped") << standardOrder << "c 颜色 v1,v2,v5 / s 尺码 v3,v4" << "v9";
        // Values are grouped by attr_id, and rows are ordered by where each attribute first
        // appears.
        QTest::newRow("interleaved") << "a1 a3 a9 a2 a4 a5" << "c 颜色 v1,v2,v5 / s 尺码 v3,v4" << "v9";
        // a3 comes first, so size is row 0; a9 is absent, so there are no parameters.
        QTest::newRow("size first") << "a3 a1 a4 a2 a5" << "s 尺码 v3,v4 / c 颜色 v1,v2,v5" << "";
        // Within a row, values keep list order, so v2 comes before v1.
        QTest::newRow("one attribute") << "a9 a2 a1" << "c 颜色 v2,v1" << "v9";
        // a7 belongs to a third attribute (w), and it shows up neither as a row nor as a
        // parameter.
        QTest::newRow("third attribute left out") << "a1 a3 a7 a2 a4" << "c 颜色 v1,v2 / s 尺码 v3,v4" << "";
        // a8's attr_val_id is null, so it is dropped from the colour row.
        QTest::newRow("value without id skipped") << "a8 a1 a3" << "c 颜色 v1 / s 尺码 v3" << "";
        // a10 sends is_mul_sel as the number 1, and it still counts as choosable.
        QTest::newRow("flag sent as a number") << "a1 a10" << "c 颜色 v1,v6" << "";
        QTest::newRow("only parameters") << "a9" << "" << "v9";
        QTest::newRow("empty") << "" << "" << "";
    }

    void rows()
    {
        QFETCH(QString, order);
        // Built without a preselected SKU id, so the default SKU applies.
        const VariantRule rule(goods(order, redSkuDefault));
        QStringList rows;
        for (const auto &row : rule.rows()) {
            QStringList ids;
            for (const auto &value : row.values)
                ids << value.attr_val_id();
            // Each row prints as "attrID name ids", for example "c 颜色 v1,v2,v5".
            rows << row.attrID + ' ' + row.name + ' ' + ids.join(',');
        }
        QTEST(rows.join(QStringLiteral(" / ")), "rows");
        QStringList parameters;
        for (const auto &value : rule.parameters())
            parameters << value.attr_val_id();
        QTEST(parameters.join(','), "parameters");
    }

    // The SKU in force when the page opens, the values it carries selected, and their photos.
    void initialState_data()
    {
        QTest::addColumn<QString>("order");
        QTest::addColumn<QString>("defaultsku");
        QTest::addColumn<QString>("selectedSkuID");
        QTest::addColumn<QString>("state");

        // With no id given, the default SKU is in force, and red's own photos are shown.
        QTest::newRow("default SKU") << standardOrder << redSkuDefault << "" << "k13 | v1 v3 | r1.jpg,r1b.jpg";
        // The given id overrides the default SKU. k41 names L first, yet the values are listed in
        // row order, v1 then v4.
        QTest::newRow("preselected SKU") << standardOrder << redSkuDefault << "k41" << "k41 | v1 v4 | r1.jpg,r1b.jpg";
        // The size row comes first here, so the values read v3 v2.
        QTest::newRow("preselected, interleaved") << "a4 a2 a3 a1" << redSkuDefault << "k23"
                                                  << "k23! | v3 v2 | b2.jpg";
        QTest::newRow("preselected sold out") << standardOrder << redSkuDefault << "k23" << "k23! | v2 v3 | b2.jpg";
        // An id that no SKU has falls back to the default SKU.
        QTest::newRow("unknown id: default SKU") << standardOrder << redSkuDefault << "k99"
                                                 << "k13 | v1 v3 | r1.jpg,r1b.jpg";
        // Green is marked as having photos but has none in the list, so every photo is shown.
        QTest::newRow("value marked, no photo of its own: every photo")
            << standardOrder << redSkuDefault << "k53" << "k53 | v5 v3 | " + allPhotos;
        // The SKU stays in force even though no row exists to show its values.
        QTest::newRow("no choosable values: every photo") << "a9" << redSkuDefault << "" << "k13 |  | " + allPhotos;
        // With no default SKU, nothing is chosen, and every photo is shown.
        QTest::newRow("no default SKU") << standardOrder << "" << "" << "- | - - | " + allPhotos;
        QTest::newRow("no default SKU, unknown id") << standardOrder << "" << "k99" << "- | - - | " + allPhotos;
        // A default SKU without an id counts as none.
        QTest::newRow("default SKU without id") << standardOrder << "{'stocknum':3}" << ""
                                                << "- | - - | " + allPhotos;
        QTest::newRow("default SKU naming unknown values")
            << standardOrder << "{'id':'kx','attr_id1':'v8','attr_id2':'v9'}" << "" << "kx! | - - | " + allPhotos;
    }

    void initialState()
    {
        QFETCH(QString, order);
        QFETCH(QString, defaultsku);
        QFETCH(QString, selectedSkuID);
        // The second argument is the id of the SKU to open on.
        const VariantRule rule(goods(order, defaultsku), selectedSkuID);
        QTEST(state(rule), "state");
    }

    // Choosing values: the SKU in force is always the one the chosen values name.
    void choosing_data()
    {
        QTest::addColumn<QString>("order");
        QTest::addColumn<QString>("defaultsku");
        QTest::addColumn<QString>("moves");
        QTest::addColumn<QString>("answers");
        QTest::addColumn<QString>("state");

        // Choosing L keeps red, and the pair resolves to k41 even though k41 names its values in
        // the other order.
        QTest::newRow("pair named the other way round") << standardOrder << redSkuDefault << "1:1" << "1"
                                                        << "k41 | v1 v4 | r1.jpg,r1b.jpg";
        // Choosing blue gives blue+S. k23 is sold out but still becomes the SKU in force.
        QTest::newRow("sold-out SKU still chosen") << standardOrder << redSkuDefault << "0:1" << "1"
                                                   << "k23! | v2 v3 | b2.jpg";
        QTest::newRow("pair no SKU carries: none, photos kept")
            << standardOrder << redSkuDefault << "1:1 0:1" << "1 1" << "- | v2 v4 | r1.jpg,r1b.jpg";
        QTest::newRow("two pairs in a row without SKU keep the last photos")
            << standardOrder << redSkuDefault << "0:1 1:1 0:2" << "1 1 1" << "- | v5 v4 | b2.jpg";
        QTest::newRow("back from a missing pair") << standardOrder << redSkuDefault << "1:1 0:1 1:0" << "1 1 1"
                                                  << "k23! | v2 v3 | b2.jpg";
        QTest::newRow("chosen value without photos: every photo")
            << standardOrder << redSkuDefault << "0:2" << "1" << "k53 | v5 v3 | " + allPhotos;
        QTest::newRow("interleaved: a row's choice leaves the other row")
            << "a1 a3 a9 a2 a4 a5" << redSkuDefault << "0:1 1:1 1:0 0:0" << "1 1 1 1"
            << "k13 | v1 v3 | r1.jpg,r1b.jpg";
        QTest::newRow("size row first") << "a3 a1 a4 a2 a5" << redSkuDefault << "1:1" << "1"
                                        << "k23! | v3 v2 | b2.jpg";
        QTest::newRow("size row first, pair named the other way round")
            << "a3 a1 a4 a2 a5" << redSkuDefault << "0:1" << "1" << "k41 | v4 v1 | r1.jpg,r1b.jpg";
        // With one row unchosen, the first SKU carrying the chosen value is found and its other
        // value is shown chosen too.
        QTest::newRow("one value chosen of two rows") << standardOrder << "" << "1:1" << "1"
                                                      << "k41 | v1 v4 | r1.jpg,r1b.jpg";
        QTest::newRow("default SKU with one unknown value")
            << standardOrder << "{'id':'kx','attr_id1':'v1','attr_id2':'v8','stocknum':1}" << "0:1" << "1"
            << "k23! | v2 v3 | b2.jpg";
    }

    void choosing()
    {
        QFETCH(QString, order);
        QFETCH(QString, defaultsku);
        QFETCH(QString, moves);
        VariantRule rule(goods(order, defaultsku));
        QTEST(play(rule, moves), "answers");
        QTEST(state(rule), "state");
    }

    // Goods with one attribute: SKUs carry one value, in either slot; the first one carrying the
    // chosen value is in force.
    void oneAttribute_data()
    {
        QTest::addColumn<QString>("moves");
        QTest::addColumn<QString>("state");

        // x2 carries blue in its second slot and comes before x2b, which also carries blue.
        QTest::newRow("value in the second slot") << "0:1" << "x2 | v2 | b2.jpg";
        // No SKU carries green, so no SKU is in force, and the photos stay red's.
        QTest::newRow("value no SKU carries") << "0:2" << "- | v5 | r1.jpg,r1b.jpg";
        // Going back to red finds x1 again.
        QTest::newRow("and back") << "0:2 0:0" << "x1 | v1 | r1.jpg,r1b.jpg";
    }

    void oneAttribute()
    {
        QFETCH(QString, moves);
        // The goods object has no id; its only row is colour, with v1, v2 and v5.
        const QString msg = QStringLiteral("{'attrlist':[%1,%2,%3],'piclist':%4,'defaultsku':{'id':'x1','attr_id1':'v1','stocknum':1},"
                                           "'skulist':[{'id':'x1','attr_id1':'v1','stocknum':1},"
                                           "{'id':'x2','attr_id2':'v2','stocknum':1},{'id':'x2b','attr_id1':'v2','stocknum':1}]}")
                                .arg(attributes().value("a1"), attributes().value("a2"), attributes().value("a5"),
                                     QLatin1String(pics));
        VariantRule rule(GoodsDetailModel::fromJson(json(msg)));
        // Checks that the rule opens on x1 before any move is made.
        QCOMPARE(state(rule), QStringLiteral("x1 | v1 | r1.jpg,r1b.jpg"));
        play(rule, moves);
        QTEST(state(rule), "state");
    }

    // Choices that do not exist, or the value already chosen, change nothing and are answered so.
    void choicesThatChangeNothing_data()
    {
        QTest::addColumn<QString>("order");
        QTest::addColumn<QString>("move");

        // Red is already chosen by the default SKU, so selecting it again answers 0.
        QTest::newRow("value already chosen") << standardOrder << "0:0";
        QTest::newRow("negative row") << standardOrder << "-1:0";
        // There are only two rows, 0 and 1.
        QTest::newRow("row beyond the rows") << standardOrder << "2:0";
        QTest::newRow("negative value") << standardOrder << "1:-1";
        // The size row holds two values, 0 and 1.
        QTest::newRow("value beyond the row") << standardOrder << "1:2";
        // a9 is only a parameter, so there is no row 0.
        QTest::newRow("no choosable values") << "a9" << "0:0";
        QTest::newRow("no values at all") << "" << "0:0";
    }

    void choicesThatChangeNothing()
    {
        QFETCH(QString, order);
        QFETCH(QString, move);
        VariantRule rule(goods(order, redSkuDefault));
        // Taken before the move, so that any change at all shows up.
        const QString before = state(rule);
        QCOMPARE(play(rule, move), QStringLiteral("0"));
        QCOMPARE(state(rule), before);
    }

    void emptyRule()
    {
        // A default-constructed rule has no goods, rows or SKU.
        VariantRule rule;
        QVERIFY(!rule.select(0, 0));
        QVERIFY(rule.rows().isEmpty());
        QVERIFY(!rule.isAvailable());
        QVERIFY(!rule.isSoldOut());
        QVERIFY(rule.photos().isEmpty());
        // With nothing chosen, only the asterisk and the quantity remain.
        QCOMPARE(rule.chosenText(1), QStringLiteral("*1"));
    }

    // The chosen-variant row: one value with no blank before the asterisk, two with one.
    void chosenText_data()
    {
        QTest::addColumn<QString>("order");
        QTest::addColumn<QString>("defaultsku");
        QTest::addColumn<QString>("moves");
        QTest::addColumn<int>("quantity");
        QTest::addColumn<QString>("text");

        // Two values are joined by a blank, and a blank comes before the asterisk.
        QTest::newRow("two values") << standardOrder << redSkuDefault << "" << 3 << "红色 S *3";
        QTest::newRow("pair without SKU still shown") << standardOrder << redSkuDefault << "1:1 0:1" << 1
                                                      << "蓝色 L *1";
        // a1 and a2 form a single row, so no blank comes before the asterisk.
        QTest::newRow("one attribute") << "a1 a2" << redSkuDefault << "" << 3 << "红色*3";
        // a3 comes first, so size leads the text.
        QTest::newRow("rows by attribute, not by list order") << "a3 a1" << redSkuDefault << "" << 2 << "S 红色 *2";
        // kx carries only v3, so the colour row is unchosen and left out of the text.
        QTest::newRow("second row only") << standardOrder << "{'id':'kx','attr_id1':'v3'}" << "" << 2 << "S *2";
        QTest::newRow("nothing chosen") << standardOrder << "" << "" << 1 << "*1";
    }

    void chosenText()
    {
        QFETCH(QString, order);
        QFETCH(QString, defaultsku);
        QFETCH(QString, moves);
        QFETCH(int, quantity);
        VariantRule rule(goods(order, defaultsku));
        play(rule, moves);
        QTEST(rule.chosenText(quantity), "text");
    }
};

// The test class is declared in this .cpp file with Q_OBJECT, so its meta-object code comes from
// the moc file included right after.
ZOV_TEST_MAIN(TestVariantRule)
#include "tst_VariantRule.moc"
