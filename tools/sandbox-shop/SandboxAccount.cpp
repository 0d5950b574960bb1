/*
 * Answers the sandbox shop's account requests from an in-memory list of members. Open requests
 * (sending a code, registering, signing in, resetting a password, third-party callbacks) go
 * through openAnswer. A signed-in member's own requests go through serves() and then answer().
 * Each handler checks the query's fields in a fixed order and returns the first refusal it meets,
 * or a success reply. Members are found by token or telephone with a linear scan of m_members, and
 * newMember appends one with a generated id, nickname and welcome packet.
 */
#include "SandboxAccount.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <QStringList>

using namespace Sandbox;

namespace {

// A code, a password and a telephone as the registration, binding and reset forms send them.
std::optional<QString> refuseForm(const QMap<QString, QString> &query)
{
    // The checks run in this order, so a form with a bad telephone and a bad code is refused for
    // the telephone.
    if (!isMobile(query.value(QStringLiteral("tel"))))
        return QStringLiteral("手机号格式不正确");
    if (query.value(QStringLiteral("verify")) != QLatin1String(verificationCode))
        return QStringLiteral("验证码错误");
    const int length = int(query.value(QStringLiteral("password")).size());
    // The length is counted in QString units: a 5-character password is refused, 6 and 14 pass,
    // and 15 is refused.
    if (length < 6 || length > 14)
        return QStringLiteral("密码长度为6-14位");
    return std::nullopt;
}

// Signing in with a telephone and through another service both answer in this one shape.
QJsonObject signInReply(const QString &token, const QString &nickname)
{
    return ok(QJsonObject{{QStringLiteral("token"), token},
                          {QStringLiteral("nickname"), nickname},
                          {QStringLiteral("expire"), 86400}});
}

} // namespace

// Checks paths one by one and returns the first handler's reply. A null `member` means nobody is
// signed in, and /user/reset is always run as if nobody were.
std::optional<QJsonObject> SandboxAccount::openAnswer(const QString &path, const QMap<QString, QString> &query,
                                                      Member *member)
{
    if (path == QLatin1String("/verify"))
        return verify(query, member);
    if (path == QLatin1String("/user/reg"))
        return registerMember(query);
    if (path == QLatin1String("/user/login"))
        return signIn(query);
    if (path == QLatin1String("/user/reset"))
        return resetPassword(query, nullptr);
    if (path.startsWith(QLatin1String("/third/")) && path.endsWith(QLatin1String("/callback"))) {
        // Strips the 7-character "/third/" prefix and the 9-character "/callback" suffix. For
        // example, "/third/qq/callback" (18 characters) gives mid(7, 2) = "qq". Unlisted providers
        // fall through to nullopt.
        const QString provider = path.mid(7, path.size() - 7 - 9);
        if (provider == QLatin1String("weixin") || provider == QLatin1String("weibo") || provider == QLatin1String("qq"))
            return thirdParty(provider, query);
    }
    // These two paths are acknowledged without changing any member.
    if (path == QLatin1String("/user/logout") || path == QLatin1String("/devicetoken/add"))
        return ok(QStringLiteral("ok"));
    return std::nullopt;
}

// The set is built once and shared by every call. It has to list every path answer() handles,
// because answer() has no refusal of its own.
bool SandboxAccount::serves(const QString &path)
{
    static const QSet<QString> paths{QStringLiteral("/member/user"), QStringLiteral("/member/user/profile"),
                                     QStringLiteral("/member/bind/tel"), QStringLiteral("/member/password"),
                                     QStringLiteral("/member/profile")};
    return paths.contains(path);
}

QJsonObject SandboxAccount::answer(const QString &path, const QMap<QString, QString> &query, Member &member)
{
    if (path == QLatin1String("/member/user"))
        return memberReply(member);
    if (path == QLatin1String("/member/user/profile"))
        return profileReply(member);
    if (path == QLatin1String("/member/bind/tel"))
        return bindTelephone(query, member);
    if (path == QLatin1String("/member/password"))
        return resetPassword(query, &member);
    // This is the fallback for any path not matched above, including "/member/profile", so callers
    // must check serves() first.
    return changeProfile(query, member);
}

Member &SandboxAccount::newMember(const QString &tel, const QString &password, const QString &token)
{
    Member member;
    // Ids grow with the list's size: the first member gets 10086 and the third gets 10088.
    member.id = QString::number(10086 + m_members.size());
    member.tel = tel;
    member.password = password;
    member.token = token;
    // A member with a telephone is named after its last four digits. A member from another service
    // has no telephone, so it is named after its id instead.
    const QString nickname = tel.isEmpty() ? QStringLiteral("悦选会员%1").arg(member.id)
                                           : QStringLiteral("悦选会员%1").arg(tel.right(4));
    member.profile = {{QStringLiteral("nickname"), nickname}, {QStringLiteral("head"), QString()},
                      {QStringLiteral("sex"), QString()},     {QStringLiteral("babysex"), QString()},
                      {QStringLiteral("babybirthday"), QString()}};
    // Every new member gets a welcome packet.
    member.bonuses << QJsonObject{{QStringLiteral("id"), QStringLiteral("9%1").arg(member.id)},
                                  {QStringLiteral("status"), 1},
                                  {QStringLiteral("amount"), QStringLiteral("20")},
                                  {QStringLiteral("minamount"), QStringLiteral("199")},
                                  {QStringLiteral("catename"), QStringLiteral("新人专享")},
                                  {QStringLiteral("starttime"), QStringLiteral("2026-01-01")},
                                  {QStringLiteral("endtime"), QStringLiteral("2026-12-31")}};
    // The returned reference points into m_members, and thirdParty edits the new member through it
    // right away.
    m_members.append(member);
    return m_members.last();
}

Member *SandboxAccount::memberByToken(const QString &token)
{
    // An empty token never matches, even though third-party members are the only ones whose token
    // is not built from a telephone.
    if (token.isEmpty())
        return nullptr;
    for (Member &member : m_members)
        if (member.token == token)
            return &member;
    return nullptr;
}

Member *SandboxAccount::memberByTel(const QString &tel)
{
    // An empty telephone never matches, so members from another service cannot be found by
    // telephone until they bind one.
    if (tel.isEmpty())
        return nullptr;
    for (Member &member : m_members)
        if (member.tel == tel)
            return &member;
    return nullptr;
}

// Validates the telephone for the purpose named in "type". This sandbox sends no code: the forms
// are checked later against the fixed verificationCode.
QJsonObject SandboxAccount::verify(const QMap<QString, QString> &query, Member *member)
{
    const QString tel = query.value(QStringLiteral("tel"));
    const QString type = query.value(QStringLiteral("type"));
    if (!isMobile(tel))
        return fail(QStringLiteral("手机号格式不正确"));
    const Member *owner = memberByTel(tel);
    if (type == QLatin1String("reg") && owner)
        return fail(QStringLiteral("该手机号已注册，请直接登录"));
    // Binding a number the signed-in member already holds is allowed. Only a number owned by
    // someone else is refused.
    if (type == QLatin1String("bind") && owner && owner != member)
        return fail(QStringLiteral("该手机号已绑定其他账号"));
    if (type == QLatin1String("reset") && !owner)
        return fail(QStringLiteral("该手机号尚未注册"));
    // A password change needs a signed-in member, and the telephone must be the one bound to that
    // member.
    if (type == QLatin1String("password") && (!member || member->tel != tel))
        return fail(member ? QStringLiteral("请输入绑定的手机号") : QStringLiteral("请先登录"));
    // An empty or unknown type passes every check above and still succeeds.
    return ok(QStringLiteral("验证码已发送"));
}

QJsonObject SandboxAccount::registerMember(const QMap<QString, QString> &query)
{
    if (const std::optional<QString> refusal = refuseForm(query))
        return fail(*refusal);
    const QString tel = query.value(QStringLiteral("tel"));
    if (memberByTel(tel))
        return fail(QStringLiteral("该手机号已注册，请直接登录"));
    // The token is derived from the telephone, so the same number always signs in with the same
    // token.
    newMember(tel, query.value(QStringLiteral("password")), QStringLiteral("sandbox-token-%1").arg(tel));
    return ok(QStringLiteral("注册成功"));
}

QJsonObject SandboxAccount::signIn(const QMap<QString, QString> &query)
{
    // The "username" field is looked up as a telephone. An empty one finds nobody and gets the "no
    // such account" refusal.
    const Member *member = memberByTel(query.value(QStringLiteral("username")));
    if (!member)
        return fail(QStringLiteral("账号不存在"));
    if (member->password != query.value(QStringLiteral("password")))
        return fail(QStringLiteral("账号或密码错误"));
    return signInReply(member->token, member->profile.value(QStringLiteral("nickname")).toString());
}

QJsonObject SandboxAccount::thirdParty(const QString &provider, const QMap<QString, QString> &query)
{
    if (query.value(QStringLiteral("code")).trimmed().isEmpty())
        return fail(QStringLiteral("授权失败，请重试"));
    // One member per service: it has no telephone until it binds one.
    const QString token = QStringLiteral("sandbox-token-") + provider;
    // The token is fixed per provider, so every callback for one provider signs in the same single
    // member.
    Member *member = memberByToken(token);
    if (!member) {
        member = &newMember(QString(), QString(), token);
        static const QHash<QString, QString> names{{QStringLiteral("weixin"), QStringLiteral("微信用户")},
                                                   {QStringLiteral("weibo"), QStringLiteral("微博用户")},
                                                   {QStringLiteral("qq"), QStringLiteral("QQ用户")}};
        // This replaces the nickname newMember built from the id with the provider's name.
        member->profile.insert(QStringLiteral("nickname"), names.value(provider));
    }
    return signInReply(member->token, member->profile.value(QStringLiteral("nickname")).toString());
}

QJsonObject SandboxAccount::bindTelephone(const QMap<QString, QString> &query, Member &member)
{
    if (const std::optional<QString> refusal = refuseForm(query))
        return fail(*refusal);
    const QString tel = query.value(QStringLiteral("tel"));
    const Member *owner = memberByTel(tel);
    // Rebinding the member's own number passes. The old telephone and password are simply
    // overwritten.
    if (owner && owner != &member)
        return fail(QStringLiteral("该手机号已绑定其他账号"));
    member.tel = tel;
    member.password = query.value(QStringLiteral("password"));
    return ok(QStringLiteral("绑定成功"));
}

QJsonObject SandboxAccount::resetPassword(const QMap<QString, QString> &query, Member *member)
{
    if (const std::optional<QString> refusal = refuseForm(query))
        return fail(*refusal);
    Member *owner = memberByTel(query.value(QStringLiteral("tel")));
    if (!owner)
        return fail(QStringLiteral("该手机号尚未注册"));
    // On the signed-in /member/password path, the telephone must belong to that member. The open
    // reset accepts any registered telephone.
    if (member && owner != member)
        return fail(QStringLiteral("请输入绑定的手机号"));
    owner->password = query.value(QStringLiteral("password"));
    return ok(QStringLiteral("密码修改成功"));
}

QJsonObject SandboxAccount::memberReply(const Member &member) const
{
    QJsonObject msg{{QStringLiteral("id"), member.id},
                    {QStringLiteral("type"), QStringLiteral("1")},
                    {QStringLiteral("level"), member.tel == QLatin1String(sampleTelephone) ? QStringLiteral("2") : QStringLiteral("1")},
                    {QStringLiteral("levelname"),
                     member.tel == QLatin1String(sampleTelephone) ? QStringLiteral("银卡会员") : QStringLiteral("普通会员")},
                    {QStringLiteral("userprofile"), member.profile}};
    // A member without a telephone has no "usertel" at all.
    if (!member.tel.isEmpty())
        msg.insert(QStringLiteral("usertel"), QJsonObject{{QStringLiteral("tel"), member.tel}});
    return ok(msg);
}

QJsonObject SandboxAccount::profileReply(const Member &member) const
{
    // The profile editor's form of the member's profile: a sex as "male", "female" or "unknow"
    // (the member centre's "男" and "女" included), no birthday as "0000-00-00".
    const auto text = [&member](const char *key) { return member.profile.value(QLatin1String(key)).toString(); };
    // Any other stored value, including the empty one newMember stores, becomes "unknow".
    const auto sex = [&text](const char *key) {
        const QString value = text(key);
        if (value == QLatin1String("male") || value == QStringLiteral("男"))
            return QStringLiteral("male");
        if (value == QLatin1String("female") || value == QStringLiteral("女"))
            return QStringLiteral("female");
        return QStringLiteral("unknow");
    };
    // A key missing from the profile, such as "signature" for a new member, reads as an empty
    // string.
    const QString birthday = text("babybirthday");
    return ok(QJsonObject{{QStringLiteral("head"), text("head")},
                          {QStringLiteral("nickname"), text("nickname")},
                          {QStringLiteral("sex"), sex("sex")},
                          {QStringLiteral("signature"), text("signature")},
                          {QStringLiteral("babysex"), sex("babysex")},
                          {QStringLiteral("babybirthday"), birthday.isEmpty() ? QStringLiteral("0000-00-00") : birthday}});
}

QJsonObject SandboxAccount::changeProfile(const QMap<QString, QString> &query, Member &member)
{
    // The "-" default only matters when the key is absent, and then the check below is skipped
    // anyway.
    const QString nickname = query.value(QStringLiteral("nickname"), QStringLiteral("-"));
    if (query.contains(QStringLiteral("nickname")) && (nickname.trimmed().isEmpty() || nickname.size() > 20))
        return fail(QStringLiteral("昵称为1-20个字"));
    // Both date keys are validated before anything is stored, so a refused request leaves the
    // profile unchanged.
    for (const char *key : {"babybirthday", "birthday"}) {
        const QString date = query.value(QLatin1String(key));
        // An empty date given explicitly fails to parse and is refused, so a birthday cannot be
        // cleared this way. "2024-02-30" is refused as well.
        if (query.contains(QLatin1String(key)) && !QDate::fromString(date, QStringLiteral("yyyy-MM-dd")).isValid())
            return fail(QStringLiteral("日期格式不正确"));
    }
    static const QStringList keys{QStringLiteral("nickname"), QStringLiteral("head"),        QStringLiteral("sex"),
                                  QStringLiteral("babysex"),  QStringLiteral("babybirthday"), QStringLiteral("birthday"),
                                  QStringLiteral("signature")};
    // Only these seven keys are stored, as strings. Other query fields are ignored.
    for (const QString &key : keys)
        if (query.contains(key))
            member.profile.insert(key, query.value(key));
    return ok(QStringLiteral("保存成功"));
}
