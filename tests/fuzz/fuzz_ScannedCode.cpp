// The text of a scanned code is whatever someone printed: reading it may not crash or hang, and
// what it makes of any text keeps its promises (a goods id is digits, links are http(s) links).
#include "catalogue/ScannedCode.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

bool asciiDigits(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    for (const QString &domain : {QStringLiteral("zovmarket.example"), QStringLiteral("127.0.0.1"), QString()}) {
        const ScannedCode code = ScannedCode::read(text, domain);
        switch (code.kind) {
        case ScannedCode::Kind::Nothing:
            if (!text.isEmpty())
                std::abort();
            break;
        case ScannedCode::Kind::Barcode:
            if (!asciiDigits(text) || text.size() > ScannedCode::maxBarcodeDigits)
                std::abort();
            break;
        case ScannedCode::Kind::GoodsLink:
            if (!asciiDigits(code.goodsID) || domain.isEmpty())
                std::abort();
            [[fallthrough]];
        case ScannedCode::Kind::ShopLink:
        case ScannedCode::Kind::ForeignLink:
            if (!code.url.isValid() || (code.url.scheme() != QLatin1String("http") && code.url.scheme() != QLatin1String("https")))
                std::abort();
            break;
        case ScannedCode::Kind::Text:
            break;
        }
    }
    return 0;
}
