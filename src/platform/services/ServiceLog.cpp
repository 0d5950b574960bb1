/*
 * Defines the services' logging category and two helpers that log at info level, naming only the
 * service and whether a key was given.
 */
#include "platform/services/ServiceLog.h"

Q_LOGGING_CATEGORY(lcServices, "zov.services")

void logServiceRegistered(const char *service, bool hasKey)
{
    if (hasKey)
        qCInfo(lcServices, "registered %s", service);
    else
        qCInfo(lcServices, "registered %s without a key: it stays inactive", service);
}

bool logUnavailable(const char *what)
{
    qCInfo(lcServices, "%s asked for, but it is not available on this computer", what);
    return false;
}
