/*
 * Checks ScannedCode::read, which sorts a scanned string into nothing, a barcode, plain text, or a
 * link to the shop's goods, to another shop page or to a foreign site, judged against the shop
 * domain passed as its second argument. A data table of texts and expected results drives read().
 * For each row, read() checks the kind, the goods id pulled from the link, that the text comes
 * back unchanged, and that a parsed URL exists exactly for the three link kinds. shopDomain()
 * holds the link fixed and varies the domain argument instead.
 */
#include "support/TestMain.h"

#include "catalogue/ScannedCode.h"

using Kind = ScannedCode::Kind;

// Registers the enum with the meta-type system so that QTest::addColumn<ScannedCode::Kind> and
// QFETCH can store it in the data table.
Q_DECLARE_METATYPE(ScannedCode::Kind)

// What a scanned text asks for. The text is outside input: a code anyone can print, so links are
// judged by their parsed host, and goods ids and barcodes by ASCII digits.
class TestScannedCode : public QObject
{
    Q_OBJECT

private slots:
    void read_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<ScannedCode::Kind>("kind");
        QTest::addColumn<QString>("goodsID");

        // goodsID defaults to an empty string, so every row that is not a goods link also asserts
        // that no id was extracted.
        const auto row = [](const char *name, const QString &text, Kind kind, const QString &goodsID = {}) {
            QTest::newRow(name) << text << kind << goodsID;
        };
        row("empty", QString(), Kind::Nothing);
        row("EAN-13", QStringLiteral("6901234567892"), Kind::Barcode);
        // One digit and 48 digits are still barcodes while 49 are text, so the length bound falls
        // between 48 and 49.
        row("one digit", QStringLiteral("7"), Kind::Barcode);
        row("48 digits", QString(48, QLatin1Char('9')), Kind::Barcode);
        row("49 digits", QString(49, QLatin1Char('9')), Kind::Text);
        row("letter among digits", QStringLiteral("69012A4567892"), Kind::Text);
        row("digits with space", QStringLiteral(" 6901234567892"), Kind::Text);
        // These are Unicode digits but not ASCII ones, so they fall to Text, as does a leading
        // minus sign.
        row("full-width digits", QStringLiteral("６９０１２３"), Kind::Text);
        row("Arabic-Indic digits", QStringLiteral("٦٩٠١"), Kind::Text);
        row("negative", QStringLiteral("-123"), Kind::Text);

        row("goods link", QStringLiteral("http://www.zovmarket.example/product?id=1001"), Kind::GoodsLink,
            QStringLiteral("1001"));
        row("goods link, more parameters", QStringLiteral("http://www.zovmarket.example/product?from=qr&id=1001&x=1"),
            Kind::GoodsLink, QStringLiteral("1001"));
        row("goods link, https", QStringLiteral("https://m.zovmarket.example/product/detail?id=77"), Kind::GoodsLink,
            QStringLiteral("77"));
        row("goods link, bare domain", QStringLiteral("http://zovmarket.example/product?id=5"), Kind::GoodsLink,
            QStringLiteral("5"));
        row("goods link, upper-case host", QStringLiteral("http://WWW.ZOVMARKET.EXAMPLE/product?id=5"), Kind::GoodsLink,
            QStringLiteral("5"));
        row("goods link, port", QStringLiteral("http://www.zovmarket.example:8080/product?id=5#top"), Kind::GoodsLink,
            QStringLiteral("5"));
        // Only the parameter named exactly id is read, so goodsid is ignored and the id comes from
        // id=5.
        row("id and goodsid", QStringLiteral("http://www.zovmarket.example/product?id=5&goodsid=9"), Kind::GoodsLink,
            QStringLiteral("5"));
        // On a shop host, any doubt about the id gives ShopLink rather than a guess: a repeated
        // id, anything but ASCII digits as written (including a percent-encoded value), an empty
        // value, or 21 digits.
        row("two ids", QStringLiteral("http://www.zovmarket.example/product?id=5&id=6"), Kind::ShopLink);
        row("id not digits", QStringLiteral("http://www.zovmarket.example/product?id=5;drop"), Kind::ShopLink);
        row("id encoded", QStringLiteral("http://www.zovmarket.example/product?id=%35%20"), Kind::ShopLink);
        row("id empty", QStringLiteral("http://www.zovmarket.example/product?id="), Kind::ShopLink);
        row("id far too long", QStringLiteral("http://www.zovmarket.example/product?id=") + QString(21, QLatin1Char('1')),
            Kind::ShopLink);
        row("no id", QStringLiteral("http://www.zovmarket.example/product"), Kind::ShopLink);
        // The path decides the kind: /product and /product/detail lead to goods, but /cart does
        // not, and neither does a /product that only appears inside the query.
        row("id elsewhere", QStringLiteral("http://www.zovmarket.example/cart?id=5"), Kind::ShopLink);
        row("product in the query", QStringLiteral("http://www.zovmarket.example/?next=/product&id=5"), Kind::ShopLink);
        row("shop page", QStringLiteral("http://www.zovmarket.example/about"), Kind::ShopLink);

        // Matching uses the parsed host, which must be the domain itself or end in a dot followed
        // by the domain. The domain in the path, as the start of a longer host, glued on without a
        // dot, or in the user part therefore stays foreign.
        row("domain in the path", QStringLiteral("http://evil.example/zovmarket.example/product?id=5"), Kind::ForeignLink);
        row("domain as a prefix", QStringLiteral("http://zovmarket.example.evil.example/product?id=5"), Kind::ForeignLink);
        row("domain glued to another", QStringLiteral("http://notzovmarket.example/product?id=5"), Kind::ForeignLink);
        row("domain as user", QStringLiteral("http://zovmarket.example@evil.example/product?id=5"), Kind::ForeignLink);
        row("foreign", QStringLiteral("http://example.org/a?b=c"), Kind::ForeignLink);
        row("foreign https", QStringLiteral("https://example.org/"), Kind::ForeignLink);

        // Only a lower-case http or https scheme makes a link. Another scheme, an upper-case
        // scheme, any whitespace (including U+3000 or a trailing newline), leading words, an empty
        // host or markup leaves the whole string as Text.
        row("httpp", QStringLiteral("httpp://www.zovmarket.example/product?id=5"), Kind::Text);
        row("upper-case scheme", QStringLiteral("HTTP://example.org/"), Kind::Text);
        row("space inside", QStringLiteral("http://example.org/a b"), Kind::Text);
        row("ideographic space inside", QStringLiteral("http://example.org/a\u3000b"), Kind::Text);
        row("new line at the end", QStringLiteral("http://example.org/\n"), Kind::Text);
        row("text before", QStringLiteral("see http://example.org/"), Kind::Text);
        row("no host", QStringLiteral("http:///product?id=5"), Kind::Text);
        row("javascript", QStringLiteral("javascript:alert(1)"), Kind::Text);
        row("file", QStringLiteral("file:///etc/passwd"), Kind::Text);
        row("rich text", QStringLiteral("<img src=\"http://example.org/x.png\">"), Kind::Text);
        row("plain text", QStringLiteral("悦选坊"), Kind::Text);
    }

    void read()
    {
        QFETCH(QString, text);
        QFETCH(ScannedCode::Kind, kind);
        QFETCH(QString, goodsID);
        // read is static and returns a value whose kind, goodsID, text and url fields are compared
        // below.
        const ScannedCode code = ScannedCode::read(text, QStringLiteral("zovmarket.example"));
        QCOMPARE(code.kind, kind);
        QCOMPARE(code.goodsID, goodsID);
        // The text is kept verbatim for every kind, even Nothing.
        QCOMPARE(code.text, text);
        const bool link = kind == Kind::GoodsLink || kind == Kind::ShopLink || kind == Kind::ForeignLink;
        // url is valid for link kinds and invalid otherwise, and a link's scheme is always http or
        // https.
        QCOMPARE(code.url.isValid(), link);
        if (link)
            QVERIFY(code.url.scheme() == QLatin1String("http") || code.url.scheme() == QLatin1String("https"));
    }

    // The shop's domain as the settings may give it: with a leading dot, or not at all.
    void shopDomain()
    {
        const QString link = QStringLiteral("http://www.zovmarket.example/product?id=5");
        // A leading dot and mixed case in the configured domain both still match the www host.
        QCOMPARE(ScannedCode::read(link, QStringLiteral(".zovmarket.example")).kind, Kind::GoodsLink);
        QCOMPARE(ScannedCode::read(link, QStringLiteral("ZovMarket.Example")).kind, Kind::GoodsLink);
        // An empty domain or a lone dot matches no host, so even the shop's own link counts as
        // foreign.
        QCOMPARE(ScannedCode::read(link, QString()).kind, Kind::ForeignLink);
        QCOMPARE(ScannedCode::read(link, QStringLiteral(".")).kind, Kind::ForeignLink);
        // A numeric host matches when the domain is that same address.
        QCOMPARE(ScannedCode::read(QStringLiteral("http://127.0.0.1:8080/product?id=5"), QStringLiteral("127.0.0.1")).kind,
                 Kind::GoodsLink);
    }
};

ZOV_TEST_MAIN(TestScannedCode)
#include "tst_ScannedCode.moc"
