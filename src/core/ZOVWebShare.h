#pragma once

#include <QString>
#include <QUrl>

#include <functional>

class BaseViewController;
class QWidget;

// The share fields of a home recommendation module or a home banner, which a web page opened from
// one may be shared with.
struct ZOVShareSource {
    int isshare = 0; // 1: the page may be shared
    QString sharetitle;
    QString sharebody;
    QString sharepic; // picture path on the static image host
    QString sharelink;

    bool operator==(const ZOVShareSource &other) const
    {
        return isshare == other.isshare && sharetitle == other.sharetitle && sharebody == other.sharebody
               && sharepic == other.sharepic && sharelink == other.sharelink;
    }
    bool operator!=(const ZOVShareSource &other) const { return !(*this == other); }
};

// What the share sheet is given: its title, text, picture and link.
struct ZOVShareContent {
    QString title;
    QString text;
    QUrl image;
    QString url;
};

// Where a web page hands its share content to the share sheet: the page's own ShareView over
// `over`, with `screen` showing the result toasts, unless a presenter is defined (tests).
namespace ZOVWebShare {
using Presenter = std::function<void(QWidget *over, BaseViewController *screen, const ZOVShareContent &content)>;
void definePresenter(Presenter presenter);
void show(QWidget *over, BaseViewController *screen, const ZOVShareContent &content);
} // namespace ZOVWebShare
