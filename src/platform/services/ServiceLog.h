#pragma once

#include <QLoggingCategory>

// The outside-service clients log under "zov.services". They log what happened
// ("registered WeChat"), never a key, secret, token or payload.
Q_DECLARE_LOGGING_CATEGORY(lcServices)

// Logs that `service` was registered or started, saying only whether a key was given.
void logServiceRegistered(const char *service, bool hasKey);

// Logs that `what` cannot be done on this computer; returns false, the answer of such a call.
bool logUnavailable(const char *what);
