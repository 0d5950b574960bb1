/*
 * Gives one shared settings object whose accessors read and write the user defaults, one key at a
 * time. Building it registers the defaults once, so a getter called before its setter returns the
 * registered value.
 */
#include "core/Config.h"

#include "platform/foundation/UserDefaults.h"

Config &Config::currentConfig()
{
    // As a function-local static, the object is made on the first call and only once, even when
    // several threads call at the same time.
    static Config config;
    return config;
}

Config::Config()
{
    // Registering does not write the keys. A value set later takes over, and a key absent from the
    // store reads as the value given here.
    UserDefaults::standard().registerDefaults({
        {"isLogin", false},
        {"loginType", -1},
        {"token", QString()},
        {"userName", QString()},
        {"tokenValidity", 0.0},
        {"appVersion", QString()},
        {"cartGoodsCount", 0},
        {"deviceToken", QString()},
        {"enterBackgroundTime", 0.0},
    });
}

QVariant Config::read(const char *key) const
{
    return UserDefaults::standard().value(QString::fromLatin1(key));
}

void Config::write(const char *key, const QVariant &value)
{
    UserDefaults::standard().setValue(QString::fromLatin1(key), value);
}

bool Config::isLogin() const { return read("isLogin").toBool(); }
void Config::setIsLogin(bool value) { write("isLogin", value); }

int Config::loginType() const
{
    // A stored value that does not convert to an integer, such as the text "abc", reads as -1
    // (none) rather than 0.
    bool ok = false;
    const int v = read("loginType").toInt(&ok);
    return ok ? v : -1;
}
void Config::setLoginType(int value) { write("loginType", value); }

QString Config::token() const { return read("token").toString(); }
void Config::setToken(const QString &value) { write("token", value); }

QString Config::userName() const { return read("userName").toString(); }
void Config::setUserName(const QString &value) { write("userName", value); }

double Config::tokenValidity() const { return read("tokenValidity").toDouble(); }
void Config::setTokenValidity(double value) { write("tokenValidity", value); }

QString Config::appVersion() const { return read("appVersion").toString(); }
void Config::setAppVersion(const QString &value) { write("appVersion", value); }

// The stored value is passed through untouched, so whatever type was stored comes back as stored.
QVariant Config::cartGoodsCount() const { return read("cartGoodsCount"); }
void Config::setCartGoodsCount(const QVariant &value) { write("cartGoodsCount", value); }

QString Config::deviceToken() const { return read("deviceToken").toString(); }
void Config::setDeviceToken(const QString &value) { write("deviceToken", value); }

double Config::enterBackgroundTime() const { return read("enterBackgroundTime").toDouble(); }
void Config::setEnterBackgroundTime(double value) { write("enterBackgroundTime", value); }
