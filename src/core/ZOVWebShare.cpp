/*
 * Routes a web page's share either to a presenter set through definePresenter or, by default, to
 * one ShareView per screen. That ShareView is made at the first share and reused afterwards. An
 * empty presenter restores the default.
 */
#include "core/ZOVWebShare.h"

#include "core/BaseViewController.h"
#include "core/ShareView.h"
#include "platform/ui/Screen.h"

#include <QHash>
#include <QPointer>

namespace {
ZOVWebShare::Presenter &presenter()
{
    static ZOVWebShare::Presenter installed;
    return installed;
}

// The share sheet of each web page, made at its first share and gone with the page.
void showShareSheet(QWidget *over, BaseViewController *screen, const ZOVShareContent &content)
{
    if (!screen || !over)
        return;
    // Keyed by the screen's address. The destroyed handler removes that key and deletes the sheet,
    // so a later screen at the same address gets a new sheet.
    static QHash<const QObject *, QPointer<ShareView>> sheets;
    QPointer<ShareView> &sheet = sheets[screen];
    if (!sheet) {
        sheet = new ShareView(QRect(0, 0, Screen::width(), Screen::height()));
        const QPointer<ShareView> made = sheet;
        QObject::connect(screen, &QObject::destroyed, [made, screen] {
            sheets.remove(screen);
            delete made.data();
        });
    }
    sheet->showOnView(over, screen, ShareModel{content.title, content.text, content.image, content.url});
}
} // namespace

namespace ZOVWebShare {

void definePresenter(Presenter p) { presenter() = std::move(p); }

void show(QWidget *over, BaseViewController *screen, const ZOVShareContent &content)
{
    if (!presenter()) {
        showShareSheet(over, screen, content);
        return;
    }
    // The presenter is copied before the call, so a presenter that calls definePresenter while it
    // runs is not destroyed mid-call.
    const Presenter p = presenter();
    p(over, screen, content);
}

} // namespace ZOVWebShare
