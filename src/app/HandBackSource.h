#pragma once

#include <QString>
#include <QUrl>

// The identifiers of the outside applications this one takes answers from.
struct OutsideAppIds {
    QString weChatAppId;
    QString qqAppId;
    QString weiboAppKey;
    // The identifiers of the build.
    static OutsideAppIds fromBuild();
};

// Which outside application handed a URL back. The phone says so beside the URL; the desktop
// has no such thing, so the sender is read from the URL itself: the scheme each outside
// application returns with, and the shop's own scheme with Alipay's two hosts.
class HandBackSource
{
public:
    static constexpr char weChat[] = "com.tencent.xin";
    static constexpr char alipay[] = "com.alipay.iphoneclient";
    static constexpr char qq[] = "com.tencent.mqq";
    static constexpr char weibo[] = "com.sina.weibo";
    // The scheme this application is opened with, also the one Alipay returns to.
    static constexpr char ownScheme[] = "zovmarket";

    // The sender's identifier, or an empty text when the URL is nobody's answer.
    static QString sourceApplication(const QUrl &url, const OutsideAppIds &ids = OutsideAppIds::fromBuild());
};
