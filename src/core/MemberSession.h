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
    // pair, or gave a new session, or neither (no answer of the shop, its "status" missing or not
    // text, or a payload without a usable token), which changes nothing.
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

    // How a sign-in's session step ended: the session was established, or the server refused the
    // profile (its message, possibly empty), or the request failed or its answer was malformed
    // (an "ok" without the profile, a "status" that is not text).
    struct Outcome {
        enum Kind { Established, Refused, Failed } kind = Failed;
        QString message;
        bool established() const { return kind == Established; }
    };
    // The session step in which every sign-in ends: "/member/user" with the sign-in's token and,
    // when it answers with the profile, establish() (with the keychain pair when credentials are
    // given), the cart badge, the member centre's "refresh_MyViewControl_head", then `done`, then
    // the device's registration for push. It runs to its end whether or not the screen that
    // started it still lives: the server has issued the token, and the session must not be lost
    // with the screen. `done` always runs once.
    static void requestUserInfo(const SignIn &signIn, int kind, const std::optional<Credentials> &credentials,
                                std::function<void(const Outcome &)> done);
    // "/devicetoken/add" with the session's token, when a device token is known; nothing waits
    // for the answer.
    static void submitDeviceToken();

    // Keychain pair of the password sign-in, written only while the session forSession (by
    // default the current one) is signed in: a pair left to a member who signed out would sign
    // them in again at the next re-login. The writes go on whatever happens meanwhile; a failed
    // write is not an error the member can act on and is ignored (the next silent re-login simply
    // does not happen).
    static void storeCredentials(const Credentials &credentials);
    static void storeCredentials(const Credentials &credentials, const QString &forSession);
    // The server took a new password for mobile (a reset or a change): when a member is signed in
    // and the keychain's telephone is mobile, the stored password becomes the new one, so the
    // re-login goes on working with it. Signed out, or for another telephone, nothing is written.
    // The keychain's answer counts only for the session it was asked in.
    static void passwordChanged(const QString &mobile, const QString &password);
    // Both items, or nothing when either is missing or the keychain does not answer; the answer
    // comes later, and only while context lives.
    static void storedCredentials(QObject *context,
                                  std::function<void(const std::optional<Credentials> &)> answer);

    // At launch: a stored session goes on carrying its cookie (session cookies do not outlive
    // the process). Installs nothing when signed out.
    static void restoreAtLaunch();

    // The silent re-login, on activation and when the network returns:
    // - signed out: nothing, whatever the keychain holds (nobody is signed in who did not sign in);
    // - more than reuseAbove seconds of validity left: the session cookie is installed again;
    // - otherwise, with the keychain pair: "/user/login" with it. The server's refusal ends the
    //   session; its new token replaces the old one (validity unchanged). A failed request or a
    //   malformed reply changes nothing, and neither does a reply that arrives after another
    //   sign-in or a sign-out;
    // - otherwise a WeChat, QQ or Weibo session with less than thirdPartyEndBelow seconds left
    //   is ended, and any other stored session gets its cookie installed again.
    // The keychain is asked without waiting for it; a session that changes before it answers is
    // left alone. Everything after the call is bound to context. finished (optional) runs once
    // the re-login is over, with whether a request was sent: at once when the keychain is not
    // needed, else after the keychain's answer or the request's reply was handled.
    static void autoLogin(QObject *context, std::function<void(bool sent)> finished = {});
};
