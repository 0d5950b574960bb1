#pragma once

#include <QJsonObject>
#include <QString>

#include <functional>
#include <optional>

class QObject;

// The member's session with the shop: what a sign-in leaves behind, the cookie that carries the
// session on every request, and the silent re-login that keeps it alive. The start-up code and
// every sign-in screen go through here, so the signed-in state is made in one place.
//
// The password is kept only in the keychain. Where no keychain answers it is not kept at all:
// the member then signs in by hand after the session runs out.
class MemberSession
{
public:
    // Config's loginType.
    enum LoginType : int {
        NoSession = -1,
        PasswordSession = 0, // also after registration and after the silent re-login
        WeChatSession = 1,
        QQSession = 2,
        WeiboSession = 3,
    };

    struct Credentials {
        QString mobile;
        QString password;
    };

    // What a sign-in reply's payload carries.
    struct SignIn {
        QString token;
        double expire = 0;  // seconds of validity
        QString nickname;
    };
    // The payload of a sign-in reply, read null-safe. None when its "token" is missing, not text or
    // empty (or "(null)", "<null>"): that is not what a sign-in answers, and an empty token would
    // sign the member out by accident.
    static std::optional<SignIn> readSignIn(const QJsonObject &payload);

    // What the silent re-login's reply (the whole envelope) says: the server refused the stored
    // pair, or gave a new session, or neither (a reply without a status, or a payload without a
    // usable token), which changes nothing.
    struct ReLoginReply {
        bool refused = false;
        std::optional<SignIn> renewed;
    };
    static ReLoginReply readReLogin(const QJsonValue &reply);

    // The keychain items of the password sign-in.
    static const QString keychainService;     // "zovmarket"
    static const QString mobileAccount;       // "zovTel"
    static const QString passwordAccount;     // "zovPassWord"

    // Above this many seconds of validity the stored session is simply used again.
    static constexpr double reuseAbove = 7200;
    // Below this a WeChat, QQ or Weibo session that cannot sign in again silently is ended.
    static constexpr double thirdPartyEndBelow = 2400;

    // Lets every cookie in and installs the session cookie "token" (path "/", no expiry: it
    // lives as long as the process), replacing an earlier one. Other cookies stay. The domain is
    // the shop's cookie domain with a leading dot, so every host of the shop receives it; an IP
    // address as it is (a dotted address matches no host); the API server's host when no cookie
    // domain is configured. Before the network stack is loaded (the start, before the first
    // frame) the cookie waits for it, ahead of any request.
    static void installSessionCookie(const QString &token);

    // The signed-in state after a sign-in reply and the member's profile have arrived: session
    // kind, validity (now + expireSeconds), token, nickname, isLogin, a fresh cookie store holding
    // only the session cookie, the profile, and for a password sign-in the keychain pair.
    // Returns false and changes nothing when the token is empty (or "(null)", "<null>").
    static bool establish(int kind, const QString &token, double expireSeconds, const QString &nickname,
                          const QJsonObject &profile, const std::optional<Credentials> &credentials = std::nullopt);
    // The same from the sign-in reply's payload ("token", "expire", "nickname"). A payload whose
    // "token" is missing or not text is malformed: false, and nothing changes.
    static bool establishFromReply(int kind, const QJsonObject &signIn, const QJsonObject &profile,
                                   const std::optional<Credentials> &credentials = std::nullopt);

    // Keychain pair of the password sign-in; a failed write is not an error the member can act on
    // and is ignored (the next silent re-login simply does not happen).
    static void storeCredentials(const Credentials &credentials);
    static void storePassword(const QString &password);
    // Both items, or nothing when either is missing or the keychain does not answer.
    static std::optional<Credentials> storedCredentials();

    // At launch: a stored session goes on carrying its cookie (session cookies do not outlive
    // the process). Installs nothing when signed out.
    static void restoreAtLaunch();

    // The silent re-login, on activation and when the network returns:
    // - more than reuseAbove seconds of validity left: the session cookie is installed again;
    // - otherwise, with the keychain pair: "/user/login" with it. The server's refusal ends the
    //   session; its new token replaces the old one (validity unchanged). A failed request or a
    //   malformed reply changes nothing, and neither does a reply that arrives after another
    //   sign-in or a sign-out;
    // - otherwise a WeChat, QQ or Weibo session with less than thirdPartyEndBelow seconds left
    //   is ended, and any other stored session gets its cookie installed again.
    // The request's handling is bound to context. Returns whether a request was sent; finished
    // (optional) runs after its reply was handled, whatever the outcome.
    static bool autoLogin(QObject *context, std::function<void()> finished = {});
};
