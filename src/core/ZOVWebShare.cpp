#include "core/ZOVWebShare.h"

#include <QtGlobal>

namespace {
ZOVWebShare::Presenter &presenter()
{
    static ZOVWebShare::Presenter installed;
    return installed;
}
} // namespace

namespace ZOVWebShare {

void definePresenter(Presenter p) { presenter() = std::move(p); }

void show(QWidget *over, BaseViewController *screen, const ZOVShareContent &content)
{
    if (!presenter()) {
        qInfo("share: no share sheet in this build");
        return;
    }
    const Presenter p = presenter();
    p(over, screen, content);
}

} // namespace ZOVWebShare
