/*
 * Sorts a scanned code's text into one kind, checked in this order. Text that is all digits is a
 * barcode, and text that is not a whole http(s) URL with a host is plain text. A host outside the
 * shop's domain makes a foreign link, and a shop link carrying a goods id is a goods link;
 * otherwise it is a shop link.
 */
#include "catalogue/ScannedCode.h"

#include <QRegularExpression>
#include <QUrlQuery>

namespace {

bool isAsciiDigits(const QString &text, int maxLength)
{
    // Only ASCII 0 to 9 are accepted, so other Unicode digits fail; empty or overlong text fails
    // too.
    if (text.isEmpty() || text.size() > maxLength)
        return false;
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

bool isShopHost(const QString &host, QString domain)
{
    // The domain is normalised by trimming it, lowering its case and dropping leading dots, so
    // ".example.com" and "example.com" compare the same.
    domain = domain.trimmed().toLower();
    while (domain.startsWith(QLatin1Char('.')))
        domain.remove(0, 1);
    if (domain.isEmpty() || host.isEmpty())
        return false;
    // This matches the domain itself or a subdomain at a dot boundary: with domain "example.com",
    // "m.example.com" passes but "badexample.com" does not.
    return host == domain || host.endsWith(QLatin1Char('.') + domain);
}

// The goods id of a link to a goods page: a path under "/product" and exactly one "id" of digits.
QString goodsIdOf(const QUrl &url)
{
    if (!url.path().startsWith(QLatin1String("/product")))
        return {};
    // Every "id" value is fetched, so a link with two ids is refused rather than using either one.
    const QStringList ids = QUrlQuery(url).allQueryItemValues(QStringLiteral("id"), QUrl::FullyDecoded);
    if (ids.size() != 1 || !isAsciiDigits(ids.first(), ScannedCode::maxGoodsIdDigits))
        return {};
    return ids.first();
}

} // namespace

ScannedCode ScannedCode::read(const QString &text, const QString &shopDomain)
{
    ScannedCode code;
    code.text = text;
    if (text.isEmpty())
        return code;
    if (isAsciiDigits(text, maxBarcodeDigits)) {
        code.kind = Kind::Barcode;
        return code;
    }
    // The pattern requires the whole text to be one http or https URL with no whitespace. It is
    // compiled once and reused.
    static const QRegularExpression link(QStringLiteral("\\Ahttps?://\\S+\\z"),
                                         QRegularExpression::UseUnicodePropertiesOption);
    // Strict mode refuses malformed URLs, which then count as plain text.
    const QUrl url(text, QUrl::StrictMode);
    if (!link.match(text).hasMatch() || !url.isValid() || url.host().isEmpty()) {
        code.kind = Kind::Text;
        return code;
    }
    code.url = url;
    if (!isShopHost(url.host(), shopDomain)) {
        code.kind = Kind::ForeignLink;
        return code;
    }
    code.goodsID = goodsIdOf(url);
    code.kind = code.goodsID.isEmpty() ? Kind::ShopLink : Kind::GoodsLink;
    return code;
}
