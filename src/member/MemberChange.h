#pragma once

#include "core/ScreenLoad.h"

#include <QJsonValue>
#include <QString>
#include <QVariantMap>

#include <functional>

class BaseViewController;

// A request that changes the member's data (an order cancelled, a favourite removed, the profile
// saved), sent for a screen, and how the screen says what came of it. The screen's loading
// indicator covers it while the request is on its way. An "ok" is the change done; a refusal shows
// the server's text, or the screen's own words when it sent none that can be shown; anything else
// (a server error, a dropped connection, a time-out, an answer whose "status" is not text) says
// "网络或数据错误！", or the no-network text while the network is down. Whatever the member typed
// or chose stays with the screen: only `done` changes what it shows. The blocks never run after
// the screen is gone.
namespace MemberChange {

// What an answer to a change says: accepted ("ok", whatever "msg" holds: these changes carry
// nothing back), refused (a "status" of other text, with the server's text when it sent text; a
// number is no text for the member), or failed (no shop answer, or a "status" that is not text).
ScreenLoad::Reading read(const QJsonValue &reply);

// GET of path on the API server with parameters for screen. `done` runs with "msg" when the
// change was accepted; `ended` runs after every answer and failure, before what the screen says.
void send(BaseViewController *screen, const QString &path, const QVariantMap &parameters, const QString &refusedText,
          std::function<void(const QJsonValue &msg)> done, std::function<void()> ended = {});

} // namespace MemberChange
