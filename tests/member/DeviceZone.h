#pragma once

// The device's time zone, which the order screens show their times in, set for a test.

#include <QByteArray>
#include <QString>
#include <QTest>
#include <QtGlobal>

#include <ctime>

namespace DeviceZone {
inline void set(const QByteArray &zone)
{
    qputenv("TZ", zone);
    tzset();
}
// One without summer time, as most of the shop's members have.
inline void reset()
{
    set("Asia/Shanghai");
}
// The rows of a test shown in two zones: the columns "zone" and "shown", the text expected in
// UTC and in UTC+8.
inline void addRows(const QString &inUtc, const QString &inUtcPlus8)
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QString>("shown");
    QTest::newRow("UTC") << QByteArray("UTC") << inUtc;
    QTest::newRow("UTC+8") << QByteArray("Asia/Shanghai") << inUtcPlus8;
}
} // namespace DeviceZone
