#pragma once

// What the roads walked against the sample shop share: the fake server answering from the
// sandbox's data (after whatever a test sets itself), the image host and the mobile web site on
// the same server, and the reading of which lists a screen shows with rows in them.

#include "support/FakeShopServer.h"
#include "support/ScreenFixture.h"

#include "SandboxShop.h"

#include "core/DAO.h"
#include "platform/foundation/InMemoryKeychain.h"
#include "platform/foundation/Keychain.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

#include <QDateTime>

#include <memory>

namespace Road {

// The sandbox's answer to a request as the fake server received it, an uploaded picture included.
inline FakeReply sandboxAnswer(SandboxShop &shop, const RecordedRequest &r)
{
    SandboxRequest request{r.path, r.query, r.header("cookie"), std::nullopt};
    if (const RecordedPart *picture = r.part(QStringLiteral("imgFile")))
        request.uploadedPicture = picture->data;
    const SandboxReply reply = shop.answer(request, QDateTime::currentSecsSinceEpoch());
    return FakeReply::text(reply.body, reply.contentType, reply.status);
}

// Starts server answering what no test set from fallback, or from shop when there is none; the
// application's hosts point at it, with an in-memory keychain and the database made as the launch
// makes it. False when the server could not start or the database could not be made.
inline bool serveSandbox(FakeShopServer &server, SandboxShop &shop, FakeShopServer::Handler fallback = {})
{
    if (!fallback)
        fallback = [&shop](const RecordedRequest &r) { return sandboxAnswer(shop, r); };
    server.setFallback(std::move(fallback));
    if (!TestSupport::serveShop(server))
        return false;
    qputenv("ZOV_IMAGE_BASE_URL", server.url(QStringLiteral("/images")).toString().toUtf8());
    qputenv("ZOV_MOBILE_WEB_BASE_URL", server.url(QStringLiteral("/m")).toString().toUtf8());
    Keychain::setShared(std::make_unique<InMemoryKeychain>());
    return DAO::createTablesNeeded();
}

// The lists a screen shows that scroll on their own (not those inside another list's rows).
inline QList<ScrollView *> listsOf(ViewController *screen)
{
    QList<ScrollView *> lists;
    for (ScrollView *list : screen->view()->findChildren<ScrollView *>()) {
        if (!list->isVisible() || (!qobject_cast<TableView *>(list) && !qobject_cast<CollectionView *>(list)))
            continue;
        bool nested = false;
        for (QWidget *w = list->parentWidget(); w && w != screen->view(); w = w->parentWidget())
            nested = nested || qobject_cast<TableView *>(w) || qobject_cast<CollectionView *>(w);
        if (!nested)
            lists << list;
    }
    return lists;
}

inline bool hasRows(ScrollView *list)
{
    if (auto *table = qobject_cast<TableView *>(list)) {
        for (int section = 0; section < table->numberOfSections(); ++section)
            if (table->numberOfRowsInSection(section) > 0)
                return true;
        return false;
    }
    auto *grid = qobject_cast<CollectionView *>(list);
    for (int section = 0; section < grid->numberOfSections(); ++section)
        if (grid->numberOfItemsInSection(section) > 0)
            return true;
    return false;
}

} // namespace Road
