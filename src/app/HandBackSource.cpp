/*
 * Maps a URL handed back from outside to the identifier of the application that sent it. Its
 * scheme is compared, ignoring case, with each outside application's return scheme in a fixed
 * order: WeChat, then QQ, then Weibo, then the shop's own. When no identifiers are passed, the
 * build's service keys supply them.
 */
#include "app/HandBackSource.h"

#include "app/ServiceKeys.h"
#include "platform/services/DesktopQQClient.h"
#include "platform/services/DesktopWeiboClient.h"

OutsideAppIds OutsideAppIds::fromBuild()
{
    return ServiceKeys::fromBuild().appIds();
}

QString HandBackSource::sourceApplication(const QUrl &url, const OutsideAppIds &ids)
{
    if (!url.isValid())
        return {};
    const QString scheme = url.scheme();
    if (scheme.isEmpty())
        return {};
    // An unset identifier gives no scheme, so it can never match.
    const auto is = [&scheme](const QString &expected) {
        return !expected.isEmpty() && scheme.compare(expected, Qt::CaseInsensitive) == 0;
    };
    if (is(ids.weChatAppId))
        return QString::fromLatin1(weChat);
    // QQ can come back on either its sign-in scheme or its share scheme, and both are derived from
    // the one QQ identifier.
    if (is(DesktopQQClient::loginScheme(ids.qqAppId)) || is(DesktopQQClient::shareScheme(ids.qqAppId)))
        return QString::fromLatin1(qq);
    if (is(DesktopWeiboClient::scheme(ids.weiboAppKey)))
        return QString::fromLatin1(weibo);
    // The own scheme alone says nothing about the sender, so only the two hosts below mark an
    // Alipay return; any other own-scheme URL gives an empty text.
    if (is(QString::fromLatin1(ownScheme))) {
        const QString host = url.host();
        if (host == QLatin1String("safepay") || host == QLatin1String("platformapi"))
            return QString::fromLatin1(alipay);
    }
    return {};
}
