#pragma once

#include "support/Waits.h"

#include <QByteArray>

// Talks to a loopback server byte for byte, for requests a well-behaved client would rewrite
// (paths with "..") and for checking exactly what came back.
namespace RawHttp {

// Sends request to 127.0.0.1:port and returns everything received until the server closed the
// connection; "no connection" or "still open" when that did not happen in time.
QByteArray exchange(int port, const QByteArray &request, int timeoutMs = TestSupport::waitMs);

// A GET of target with "Connection: close".
QByteArray get(int port, const QByteArray &target);

// The status code of a raw answer, 0 when it has no status line.
int status(const QByteArray &answer);

} // namespace RawHttp
