/*
 * Table-driven Qt tests for how AddressModel and BonusModel read loosely typed JSON replies. Each
 * _data slot lists replies written with single quotes, which the fixture's json() helper parses,
 * beside the values expected. The matching slot fetches one row, builds the model with fromJson
 * and compares the result. The address rows cover the default mark, the area list and text fields.
 * The bonus rows cover usability, the amount and minimum, and whether a packet may apply to a
 * goods total.
 */
#include "support/JsonFixture.h"
#include "support/TestMain.h"

#include "cart/AddressModel.h"
#include "cart/BonusModel.h"
#include "platform/foundation/Json.h"

namespace {
using TestSupport::json;

QString areaNames(const std::optional<QList<AreaModel>> &areas)
{
    if (!areas)
        return QStringLiteral("<none>");
    QStringList names;
    for (const AreaModel &area : *areas)
        names << area.ID() + QLatin1Char('=') + area.name();
    return names.join(QLatin1Char(','));
}
} // namespace

// The address and red-packet models read the server's loose types: numbers as text and text as
// numbers, nulls and missing keys, and lists with stray entries.
class TestOrderRoadModels : public QObject
{
    Q_OBJECT
private slots:
    // hasDef is whether def() holds a value, and isDefault is how that value is read. The rows
    // show def is read from numbers and numeric text, while null, a missing key and non-numeric
    // text leave it empty. Only a value of 1 counts as default: '2' is read but is not default.
    void addressDefaultMark_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<bool>("hasDef");
        QTest::addColumn<bool>("isDefault");
        QTest::newRow("missing") << "{'id':'1'}" << false << false;
        QTest::newRow("null") << "{'def':null}" << false << false;
        QTest::newRow("number 1") << "{'def':1}" << true << true;
        QTest::newRow("text 1") << "{'def':'1'}" << true << true;
        QTest::newRow("0") << "{'def':0}" << true << false;
        QTest::newRow("text 2") << "{'def':'2'}" << true << false;
        QTest::newRow("not a number") << "{'def':'yes'}" << false << false;
    }
    void addressDefaultMark()
    {
        QFETCH(QString, reply);
        const AddressModel address = AddressModel::fromJson(json(reply).toObject());
        QFETCH(bool, hasDef);
        QCOMPARE(address.def().has_value(), hasDef);
        QFETCH(bool, isDefault);
        QCOMPARE(address.isDefault(), isDefault);
    }

    // Anything but an array under 'full' leaves no list. An id given as a number comes back as
    // text (44 → "44"). Order is kept past three levels, and entries that are not objects are
    // dropped.
    void addressAreas_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("areas");
        QTest::newRow("missing") << "{}" << "<none>";
        QTest::newRow("null") << "{'full':null}" << "<none>";
        QTest::newRow("not a list") << "{'full':'广东'}" << "<none>";
        QTest::newRow("three levels")
            << "{'full':[{'id':44,'name':'广东'},{'id':'4403','name':'深圳'},{'id':'440305','name':'南山'}]}"
            << "44=广东,4403=深圳,440305=南山";
        QTest::newRow("four levels, province first")
            << "{'full':[{'id':'1','name':'a'},{'id':'2','name':'b'},{'id':'3','name':'c'},{'id':'4','name':'d'}]}"
            << "1=a,2=b,3=c,4=d";
        QTest::newRow("stray entries skipped") << "{'full':[null,{'id':'1','name':'a'},7]}" << "1=a";
    }
    void addressAreas()
    {
        QFETCH(QString, reply);
        QFETCH(QString, areas);
        QCOMPARE(areaNames(AddressModel::fromJson(json(reply).toObject()).full()), areas);
    }

    // Numbers in text fields come back as their digits: id 12 gives "12", and tel 13800138000
    // keeps all its digits. A null detail reads as an empty QString, and an absent selection flag
    // stays unset.
    void addressFieldsAsText()
    {
        const AddressModel address = AddressModel::fromJson(
            json("{'id':12,'name':'王小明','tel':13800138000,'idcard':'44030519900101123X','areaid':440305,"
                 "'detail':null,'fullname':'广东深圳南山'}")
                .toObject());
        QCOMPARE(address.ID(), QStringLiteral("12"));
        QCOMPARE(address.tel(), QStringLiteral("13800138000"));
        QCOMPARE(address.idcard(), QStringLiteral("44030519900101123X"));
        // For this 18-character id, maskIdcard keeps the first three and the last four characters
        // and stars every character between them.
        QCOMPARE(AddressModel::maskIdcard(address.idcard()), QStringLiteral("440***********123X"));
        QCOMPARE(address.areaid(), QStringLiteral("440305"));
        QCOMPARE(address.detail(), QString());
        QVERIFY(!address.isSelected().has_value());
        // Json::models keeps only the object entries of an array, two of four here. It gives an
        // empty list when the value is not an array.
        QCOMPARE(Json::models<AddressModel>(json("[{'id':'1'},null,'x',{'id':'2'}]")).size(), 2);
        QVERIFY(Json::models<AddressModel>(json("{'id':'1'}")).isEmpty());
    }

    // Status counts as usable only when it reads as 1, as a number or as text. A minimum of 0 or
    // 1.5 reads as none, while 1.51 is kept, so the cut lies between 1.5 and 1.51.
    void bonusUsableAndMinimum_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<bool>("usable");
        QTest::addColumn<QString>("amount");  // "-" when unreadable
        QTest::addColumn<QString>("minimum"); // "-" when there is none
        QTest::newRow("status 1, minimum 99") << "{'status':1,'amount':'10','minamount':'99'}" << true << "10.00" << "99.00";
        QTest::newRow("status '1'") << "{'status':'1','amount':5.5,'minamount':0}" << true << "5.50" << "-";
        QTest::newRow("status 2") << "{'status':2,'amount':'10'}" << false << "10.00" << "-";
        QTest::newRow("no status") << "{'amount':'10'}" << false << "10.00" << "-";
        QTest::newRow("minimum 1.5 is none") << "{'status':1,'amount':'1','minamount':'1.5'}" << true << "1.00" << "-";
        QTest::newRow("minimum 1.51 counts") << "{'status':1,'amount':'1','minamount':'1.51'}" << true << "1.00" << "1.51";
        QTest::newRow("unreadable amounts") << "{'status':1,'amount':'abc','minamount':'x'}" << true << "-" << "-";
    }
    void bonusUsableAndMinimum()
    {
        QFETCH(QString, reply);
        const BonusModel bonus = BonusModel::fromJson(json(reply).toObject());
        QFETCH(bool, usable);
        QCOMPARE(bonus.isUsable(), usable);
        const auto readAmount = bonus.amount();
        QFETCH(QString, amount);
        // format(2) renders with two decimals (5.5 → "5.50"), and "-" marks an absent value so
        // present and absent results fit one string column.
        QCOMPARE(readAmount ? readAmount->format(2) : QStringLiteral("-"), amount);
        const auto readMinimum = bonus.minimum();
        QFETCH(QString, minimum);
        QCOMPARE(readMinimum ? readMinimum->format(2) : QStringLiteral("-"), minimum);
    }

    // Whether a packet may be taken off an order of a goods amount: usable, readable, and its
    // minimum (when it states one) readable and reached.
    void bonusMayApplyTo_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("goods");
        QTest::addColumn<bool>("applies");
        QTest::newRow("below the minimum") << "{'status':1,'amount':'30','minamount':'299'}" << "20.00" << false;
        // 100.00 against a minimum of 100.01 fails, and 100.00 against 100 passes, so reaching the
        // minimum exactly is enough.
        QTest::newRow("a fen below") << "{'status':1,'amount':'10','minamount':'100.01'}" << "100.00" << false;
        QTest::newRow("at the minimum") << "{'status':1,'amount':'10','minamount':'100'}" << "100.00" << true;
        QTest::newRow("above the minimum") << "{'status':1,'amount':'10','minamount':99}" << "100.00" << true;
        // A packet larger than the order still applies, because minamount 0 leaves no minimum to
        // reach.
        QTest::newRow("larger than the order, no minimum") << "{'status':1,'amount':'30','minamount':'0'}" << "20" << true;
        QTest::newRow("minimum 1.5 on a smaller order") << "{'status':1,'amount':'1','minamount':'1.5'}" << "1.00" << true;
        QTest::newRow("minimum 1.51 on a smaller order") << "{'status':1,'amount':'1','minamount':'1.51'}" << "1.00" << false;
        QTest::newRow("no minimum stated") << "{'status':'1','amount':'5'}" << "0.01" << true;
        // A minimum that does not parse as money blocks the packet; it is not read as no minimum.
        QTest::newRow("unreadable minimum") << "{'status':1,'amount':'5','minamount':'50元'}" << "100" << false;
        QTest::newRow("unreadable amount") << "{'status':1,'amount':'abc','minamount':'0'}" << "100" << false;
        QTest::newRow("missing amount") << "{'status':1,'minamount':'0'}" << "100" << false;
        QTest::newRow("status 2") << "{'status':2,'amount':'5','minamount':'0'}" << "100" << false;
    }
    // Each goods entry must be text that Money::fromString accepts, since its result is
    // dereferenced directly; both "20" and "20.00" parse here.
    void bonusMayApplyTo()
    {
        QFETCH(QString, reply);
        QFETCH(QString, goods);
        QFETCH(bool, applies);
        QCOMPARE(BonusModel::fromJson(json(reply).toObject()).mayApplyTo(*Money::fromString(goods)), applies);
    }
};

ZOV_TEST_MAIN(TestOrderRoadModels)
#include "tst_OrderRoadModels.moc"
