#pragma once

#include <QString>
#include <QVariant>

// The member's settings, each kept in the user defaults under the property's own name.
// Nothing is cached here: every read and write goes to the defaults, which register the
// defaults below (registered, not written, so an absent key reads as its default).
class Config
{
public:
    static Config &currentConfig();

    bool isLogin() const;
    void setIsLogin(bool value);
    // -1 none, 0 mobile number and password, 1 WeChat, 2 QQ, 3 Weibo.
    int loginType() const;
    void setLoginType(int value);
    QString token() const;
    void setToken(const QString &value);
    QString userName() const;
    void setUserName(const QString &value);
    // Seconds since 1970.
    double tokenValidity() const;
    void setTokenValidity(double value);
    QString appVersion() const;
    void setAppVersion(const QString &value);
    // The stored object as it is (normally a number): the badge shows its text form.
    QVariant cartGoodsCount() const;
    void setCartGoodsCount(const QVariant &value);
    QString deviceToken() const;
    void setDeviceToken(const QString &value);
    // Seconds since 1970.
    double enterBackgroundTime() const;
    void setEnterBackgroundTime(double value);

private:
    Config();
    QVariant read(const char *key) const;
    void write(const char *key, const QVariant &value);
};
