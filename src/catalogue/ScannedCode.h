#pragma once

#include <QString>
#include <QUrl>

// What the text of a scanned code asks for. The text comes from whatever code is held before the
// camera, so it is read as untrusted data: only ASCII digits make a barcode, only a whole
// http(s) address without white space makes a link, a link is the shop's only when its host is
// the shop's domain or a subdomain of it, and a goods link needs one "id" of digits.
struct ScannedCode
{
    enum class Kind {
        Nothing,     // empty text: not a code
        Barcode,     // digits: looked up as a product barcode
        GoodsLink,   // a goods page of the shop's site: goodsID
        ShopLink,    // another page of the shop's site: opened in the system browser
        ForeignLink, // a page elsewhere: opened only when the member agrees
        Text,        // anything else: shown as it is
    };

    // A product number (GS1-128 carries at most 48 digits); longer runs of digits are text.
    static constexpr int maxBarcodeDigits = 48;
    // Goods ids of the shop are numbers well within this.
    static constexpr int maxGoodsIdDigits = 20;

    // shopDomain is the shop's domain ("zovmarket.example"; a leading "." is ignored).
    static ScannedCode read(const QString &text, const QString &shopDomain);

    Kind kind = Kind::Nothing;
    QString text;
    QUrl url;        // the links'
    QString goodsID; // GoodsLink's
};
