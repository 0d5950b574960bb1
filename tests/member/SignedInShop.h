#pragma once

// The fake shop as the member's screens meet it: started once with every screen's route, and for
// each test a fresh record, the network up and the member signed in.

#include "support/FakeShopServer.h"
#include "support/ScreenFixture.h"

#include "app/ScreenTable.h"
#include "core/Config.h"
#include "platform/foundation/Reachability.h"

namespace TestSupport {

inline bool startSignedInShop(FakeShopServer &server)
{
    if (!serveShop(server))
        return false;
    ScreenTable::defineAll();
    return true;
}

inline bool freshSignedInShop(FakeShopServer &server)
{
    if (!freshRecord(server))
        return false;
    Reachability::shared().setStatusForTesting(Reachability::ReachableViaWiFi);
    Config::currentConfig().setToken(QStringLiteral("T"));
    return true;
}

} // namespace TestSupport
