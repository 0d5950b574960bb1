// The bridge's reader of a page's call: the method name on the first line, the arguments (JSON, as
// the web channel hands them over) after it. Whatever a page sends, reading it never fails hard.

#include "core/ZOVJsObjCModel.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), int(size));
    const int newline = input.indexOf('\n');
    const QString name = QString::fromUtf8(newline < 0 ? input : input.left(newline));
    const QJsonDocument arguments = QJsonDocument::fromJson(newline < 0 ? QByteArray() : input.mid(newline + 1));
    if (const auto call = ZOVJsObjCModel::read(name, arguments.isArray() ? arguments.array() : QJsonArray{arguments.object()})) {
        (void)call->needsSignIn();
        (void)call->isComplete();
        for (const QString &argument : call->arguments)
            (void)argument.size();
    }
    (void)ZOVJsObjCModel::isShopPage(QUrl(name));
    return 0;
}
