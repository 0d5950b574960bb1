/*
 * Shared helpers for the member parts: the ok/fail reply forms, and amounts kept as integer fen
 * and written back as yuan text. There are also the phone-number check, the display names of order
 * states and order ids built from the day and a serial.
 */
#include "SandboxMemberData.h"

#include <QDateTime>
#include <QHash>
#include <QRegularExpression>

namespace Sandbox {

QJsonObject ok(const QJsonValue &msg)
{
    return {{QStringLiteral("status"), QStringLiteral("ok")}, {QStringLiteral("msg"), msg}};
}

QJsonObject fail(const QJsonValue &msg)
{
    return {{QStringLiteral("status"), QStringLiteral("fail")}, {QStringLiteral("msg"), msg}};
}

QJsonObject signedOut()
{
    return fail(QStringLiteral("请先登录"));
}

qint64 fen(const QString &text)
{
    // Only a leading amount counts, up to nine whole digits and two decimals. "87.25元" gives 8725.
    // A minus sign or other leading text gives no match, hence 0.
    static const QRegularExpression amount(QStringLiteral("^\\s*(\\d{1,9})(?:\\.(\\d{1,2}))?"));
    const QRegularExpressionMatch match = amount.match(text);
    if (!match.hasMatch())
        return 0;
    // The decimals are padded on the right, so "87.2" is 87*100 + 20 = 8720.
    return match.captured(1).toLongLong() * 100 + match.captured(2).leftJustified(2, QLatin1Char('0')).toLongLong();
}

qint64 fen(const QJsonValue &value)
{
    // Numbers are rounded to the nearest fen, so 87.2 gives 8720 despite its binary form.
    return value.isDouble() ? qRound64(value.toDouble() * 100) : fen(value.toString());
}

QString yuan(qint64 amount)
{
    QString text = QString::number(amount / 100);
    const qint64 cents = amount % 100;
    // 8705 gives "87.05". 8720 first gives "87.20", and one zero is then chopped, which is enough
    // since non-zero cents end in at most one zero.
    if (cents != 0)
        text += QLatin1Char('.') + QString::number(cents).rightJustified(2, QLatin1Char('0'));
    if (text.endsWith(QLatin1Char('0')) && text.contains(QLatin1Char('.')))
        text.chop(1);
    return text;
}

QString text(const QJsonValue &value)
{
    // Fifteen significant digits print 87.2 as "87.2" rather than with its binary tail.
    return value.isDouble() ? QString::number(value.toDouble(), 'g', 15) : value.toString();
}

bool isMobile(const QString &tel)
{
    static const QRegularExpression rule(QStringLiteral("^1[3-9]\\d{9}$"));
    return rule.match(tel).hasMatch();
}

QString statusName(const QString &status)
{
    static const QHash<QString, QString> names{
        {QStringLiteral("unpaid"), QStringLiteral("待付款")},  {QStringLiteral("paid"), QStringLiteral("待发货")},
        {QStringLiteral("send"), QStringLiteral("已发货")},    {QStringLiteral("receive"), QStringLiteral("已收货")},
        {QStringLiteral("complete"), QStringLiteral("已完成")}, {QStringLiteral("cancel"), QStringLiteral("已取消")}};
    // An unknown status gives an empty name.
    return names.value(status);
}

QString orderId(qint64 now, int serial)
{
    // The day is on the local clock. Serial 1 gives "000001"; a serial beyond six digits lengthens
    // the id.
    return QDateTime::fromSecsSinceEpoch(now).toString(QStringLiteral("yyyyMMdd"))
           + QString::number(serial).rightJustified(6, QLatin1Char('0'));
}

} // namespace Sandbox
