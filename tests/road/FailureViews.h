#pragma once

// What the roads through a failed load share: the failure views and toasts a screen (or a channel
// inside it) shows, its pull header, and the sample order the sandbox shop has no data for.

#include "support/FakeShopServer.h"
#include "support/ScreenFixture.h"

#include "core/BaseViewController.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/ViewController.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <optional>

namespace Road {

// The screen and the screens inside it (the home's channels are screens of their own).
inline QList<BaseViewController *> screensOf(ViewController *screen)
{
    QList<BaseViewController *> screens = screen->findChildren<BaseViewController *>();
    if (auto *base = qobject_cast<BaseViewController *>(screen))
        screens.prepend(base);
    return screens;
}

// The failure view (request failed or no network) that the screen, or a channel inside it,
// shows now, or null.
inline QWidget *failureView(ViewController *screen)
{
    for (BaseViewController *s : screensOf(screen)) {
        // Asking for a view not yet built would build it: a channel would load out of its place.
        if (!s->isViewLoaded())
            continue;
        QWidget *window = s->view()->window();
        if (!s->view()->isVisibleTo(window))
            continue;
        for (QWidget *view : {s->requestFailView(), s->noNetworkView()})
            if (TestSupport::shown(view) && view->isVisibleTo(window))
                return view;
    }
    return nullptr;
}

// Whether the screen, or a channel inside it, shows a toast.
inline bool toastShown(ViewController *screen)
{
    for (BaseViewController *s : screensOf(screen))
        if (!TestSupport::toastText(s).isEmpty())
            return true;
    return false;
}

// The pull header of the list the screen shows, or null.
inline RefreshHeader *pullHeader(ViewController *screen)
{
    for (RefreshHeader *header : screen->view()->findChildren<RefreshHeader *>())
        if (header->parentWidget() && header->parentWidget()->isVisibleTo(screen->view()))
            return header;
    return nullptr;
}

// An answer "ok" with msg.
inline QByteArray okEnvelope(const QJsonValue &msg)
{
    return QJsonDocument(QJsonObject{{"status", "ok"}, {"msg", msg}}).toJson(QJsonDocument::Compact);
}

// The answers the sample shop has no data for: order 9001 with its parcel "p1", and the parcel's
// tracking; nothing for another request.
inline std::optional<FakeReply> sampleOrderAnswer(const RecordedRequest &r)
{
    if (r.path == QLatin1String("/member/invoice/detail"))
        return FakeReply::text(okEnvelope(QJsonDocument::fromJson(R"({
            "id": "9001", "status": "send", "price": "10", "freight": "0", "balance": "10", "created": 1700000000,
            "address": {"id": "1", "name": "李四", "mobile": "13800000000", "fullname": "上海市", "detail": "长宁路1号"},
            "packageList": [{"id": "p1", "statusname": "已发货", "express": {"comname": "顺丰", "trackingno": "SF1"},
                             "goodsList": [{"id": "g1", "num": "1", "price": "10",
                                            "sku": {"id": "A", "productInfo": {"name": "奶粉"}}}]}]
        })").object()), "application/json");
    if (r.path == QLatin1String("/member/invoice/express"))
        return FakeReply::text(okEnvelope(QJsonDocument::fromJson(R"({
            "statusname": "运输中", "express": {"comname": "顺丰", "trackingno": "SF1"},
            "list": [{"time": "2016-05-01 10:00:00", "context": "已揽收"}]
        })").object()), "application/json");
    return std::nullopt;
}

} // namespace Road
