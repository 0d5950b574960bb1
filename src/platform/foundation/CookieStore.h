#pragma once

#include <QNetworkCookieJar>

// The shared cookie storage of every request the application makes.
class CookieStore : public QNetworkCookieJar
{
    Q_OBJECT
public:
    // The one store; it belongs to the application object, so a network access manager
    // given it with setCookieJar does not take it over.
    static CookieStore &shared();

    explicit CookieStore(QObject *parent = nullptr);
};
