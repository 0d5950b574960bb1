/*
 * Creates one application-owned cookie jar on the first call and returns that same jar on every
 * later call.
 */
#include "platform/foundation/CookieStore.h"

#include <QCoreApplication>

CookieStore &CookieStore::shared()
{
    static CookieStore *store = new CookieStore(QCoreApplication::instance());
    return *store;
}

CookieStore::CookieStore(QObject *parent) : QNetworkCookieJar(parent) {}
