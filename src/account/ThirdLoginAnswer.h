#pragma once

#include <QString>
#include <QVariantMap>

#include <optional>

// What a WeChat or Weibo authorisation handed back carries, read from the user info of the
// notification the application delegate posts. The values came from outside by URL: anything
// that is not text (or a number written as text) reads as empty, and an answer without the value
// the server needs is no answer.
namespace ThirdLoginAnswer {

struct WeChat {
    QString code;
    QString state;
};
// "code" (the authorisation code, required) and "state" ("" when none came back).
std::optional<WeChat> readWeChat(const QVariantMap &userInfo);

struct Weibo {
    QString accessToken;
    QString uid;
};
// "code" (the access token, required) and "uid" (the Weibo user id, "" when absent).
std::optional<Weibo> readWeibo(const QVariantMap &userInfo);

} // namespace ThirdLoginAnswer
