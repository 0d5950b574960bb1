/*
 * Shared helpers for the benchmark programs. The Profile constructor points the XDG folders at a
 * temporary tree and the server addresses at a closed loopback port by changing this process's own
 * environment, so it has to run before the application object reads that environment.
 * writeSignedIn then puts a settings file under that data folder, and environment() passes the
 * changed environment on to launched children. goodsReply builds a goods page that is the same on
 * every run for a given count, and summarize, the /proc readers, monotonicNs and Table turn the
 * measurements into printed figures.
 */
#include "support/BenchSupport.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcessEnvironment>
#include <QSettings>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <numeric>

namespace bench {

namespace {
// Real sandbox-style goods: origin, product, pack size.
const char *const kOrigins[] = {"日本进口", "韩国进口", "澳洲进口", "德国进口", "美国进口", "法国进口", "新西兰进口"};
const char *const kProducts[] = {"果蔬酵素饮",   "氨糖软骨素", "原味海苔脆片", "婴儿配方奶粉", "深海鱼油软胶囊",
                                 "保湿面膜",     "手工曲奇饼干", "天然蜂蜜",     "纯棉纸尿裤",   "维生素C泡腾片",
                                 "无添加燕麦片", "橄榄油洗发水"};
const char *const kSizes[] = {"720ml", "150粒", "40g×3", "900g", "200粒", "10片装", "500g", "3罐装"};

// Amounts as the server writes them: whole yuan or with one or two decimals, sent as text.
QString amountText(int fen)
{
    // Amounts are in fen and come back as text: 1200 gives "12", 1250 gives "12.5", and 1205 gives
    // "12.05", with the last branch padding the fraction to two digits.
    if (fen % 100 == 0)
        return QString::number(fen / 100);
    if (fen % 10 == 0)
        return QStringLiteral("%1.%2").arg(fen / 100).arg((fen % 100) / 10);
    return QStringLiteral("%1.%2").arg(fen / 100).arg(fen % 100, 2, 10, QLatin1Char('0'));
}
} // namespace

Profile::Profile()
{
    // The temporary tree goes away with the Profile, so the Profile has to outlive every program
    // launched with its environment.
    m_root.setAutoRemove(true);
    const QString root = m_root.path();
    for (const char *name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
        // Each folder is named after its variable in lower case, for example
        // <root>/xdg_config_home.
        const QString folder = root + QLatin1Char('/') + QString::fromLatin1(name).toLower();
        QDir().mkpath(folder);
        // The XDG base directory rules ask for a runtime folder with owner-only mode 0700, and all
        // four folders get that mode.
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv(name, folder.toLocal8Bit());
    }
    const QByteArray closed = closedLoopbackAddress().toLatin1();
    for (const char *name : {"ZOV_API_BASE_URL", "ZOV_IMAGE_BASE_URL", "ZOV_UPLOAD_BASE_URL", "ZOV_MOBILE_WEB_BASE_URL"})
        qputenv(name, closed);
    qputenv("ZOV_COOKIE_DOMAIN", "127.0.0.1");
    qputenv("ZOV_NO_ANIMATIONS", "1");
    // A platform the caller has already chosen is kept. Only an empty or unset variable falls back
    // to offscreen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

QString Profile::dataHome() const
{
    // This reads the variable back rather than m_root, so it gives whatever XDG_DATA_HOME holds at
    // the time of the call.
    return qEnvironmentVariable("XDG_DATA_HOME");
}

QStringList Profile::environment() const
{
    // systemEnvironment reads the environment at the moment of the call, so the qputenv changes
    // from the constructor are already in it.
    return QProcessEnvironment::systemEnvironment().toStringList();
}

void Profile::writeSignedIn(const QString &appVersion, const QString &token) const
{
    // The application's settings file: each value is stored as its JSON text ("\"bench\"").
    const QString folder = dataHome() + QStringLiteral("/zovmarket");
    QDir().mkpath(folder);
    QSettings settings(folder + QStringLiteral("/UserDefaults.ini"), QSettings::IniFormat);
    settings.setValue(QStringLiteral("token"), QLatin1Char('"') + token + QLatin1Char('"'));
    settings.setValue(QStringLiteral("appVersion"), QLatin1Char('"') + appVersion + QLatin1Char('"'));
    // sync writes the file now, before any child is launched to read it. A failed write stops the
    // benchmark with qFatal.
    settings.sync();
    if (settings.status() != QSettings::NoError)
        qFatal("cannot write %s", qPrintable(settings.fileName()));
}

QString closedLoopbackAddress()
{
    return QStringLiteral("http://127.0.0.1:9");
}

QByteArray goodsReply(int count)
{
    QJsonArray list;
    for (int i = 0; i < count; ++i) {
        // For example, i = 1 gives 990 + 7919 = 8909 fen, sent as "89.09".
        const int fen = 990 + (i * 7919) % 60000;               // ￥9.90 to ￥609.89
        const bool discount = i % 4 == 1;
        // Items 1, 5, 9 and so on are discounted. Their market price is higher by 100 fen plus 50
        // fen per step of i % 37, so i = 1 gives 9059, sent as "90.59".
        const int marketFen = discount ? fen + 100 + (i % 37) * 50 : fen;
        // Items with i % 5 == 2 get two to four variants: i = 2 gets 4 and i = 7 gets 3. All other
        // items get 1.
        const int skunum = i % 5 == 2 ? 2 + i % 3 : 1;
        QJsonObject item;
        item.insert(QStringLiteral("id"), QString::number(100000 + i));
        item.insert(QStringLiteral("pic"), QStringLiteral("goods/2026/g%1.jpg").arg(i));
        item.insert(QStringLiteral("name"), QStringLiteral("%1 %2 %3")
                                                .arg(QString::fromUtf8(kOrigins[i % 7]),
                                                     QString::fromUtf8(kProducts[i % 12]),
                                                     QString::fromUtf8(kSizes[i % 8])));
        item.insert(QStringLiteral("price"), amountText(fen));
        item.insert(QStringLiteral("isdiscount"), discount ? 1 : 0);
        item.insert(QStringLiteral("marketprice"), amountText(marketFen));
        item.insert(QStringLiteral("skunum"), skunum);
        // This is a JSON number, not text. For several variants it is 80% of the price in integer
        // fen: i = 2 has 16828 fen, which gives 13462 and so 134.62.
        item.insert(QStringLiteral("premoney"), skunum > 1 ? (fen * 8 / 10) / 100.0 : fen / 100.0);
        // Items 0, 23, 46 and so on have no stock. The others have between 1 and 400.
        item.insert(QStringLiteral("stocknum"), i % 23 == 0 ? 0 : 1 + (i * 31) % 400);
        list.append(item);
    }
    // An empty page still reports a page size of 1.
    const int paging = qMax(1, count);
    QJsonObject msg{{QStringLiteral("records"), QString::number(count)},
                    {QStringLiteral("pages"), QStringLiteral("1")},
                    {QStringLiteral("page"), QStringLiteral("1")},
                    {QStringLiteral("paging"), QString::number(paging)},
                    {QStringLiteral("list"), list}};
    QJsonObject reply{{QStringLiteral("status"), QStringLiteral("ok")}, {QStringLiteral("msg"), msg}};
    return QJsonDocument(reply).toJson(QJsonDocument::Compact);
}

Summary summarize(std::vector<double> values)
{
    Summary s;
    s.count = int(values.size());
    // With no values every figure stays 0, which is why callers check that a median is above 0
    // before dividing by it.
    if (values.empty())
        return s;
    // values is taken by value, so this sorts the caller's copy and leaves the original as it was.
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    // An odd count takes the middle value. An even count averages the two middle ones, so
    // {1,2,3,4} gives 2.5.
    s.median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    s.mean = std::accumulate(values.begin(), values.end(), 0.0) / double(n);
    s.min = values.front();
    s.max = values.back();
    return s;
}

qint64 statusFieldKiB(const QByteArray &statusText, const char *field)
{
    // The colon keeps a field name from matching a longer one that starts the same way.
    const QByteArray key = QByteArray(field) + ':';
    for (const QByteArray &line : statusText.split('\n')) {
        if (!line.startsWith(key))
            continue;
        // "VmHWM:\t  123456 kB"
        const QList<QByteArray> parts = line.mid(key.size()).simplified().split(' ');
        bool ok = false;
        const qint64 value = parts.value(0).toLongLong(&ok);
        // Only the first line with the key is looked at. A number that does not parse, or a unit
        // other than kB, gives -1.
        if (!ok || parts.value(1) != "kB")
            return -1;
        return value;
    }
    return -1;
}

qint64 ownStatusKiB(const char *field)
{
    QFile file(QStringLiteral("/proc/self/status"));
    // Where /proc is not available the result is -1, the same as for a missing field.
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    return statusFieldKiB(file.readAll(), field);
}

qint64 monotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

QString Table::text() const
{
    // Each column is as wide as its widest cell in any row, the header included. Rows may have
    // different lengths.
    QList<int> widths;
    for (const QStringList &row : m_rows)
        for (int c = 0; c < row.size(); ++c) {
            if (widths.size() <= c)
                widths.append(0);
            widths[c] = qMax(widths[c], int(row[c].size()));
        }
    QString out;
    for (int r = 0; r < m_rows.size(); ++r) {
        const QStringList &row = m_rows[r];
        QStringList cells;
        for (int c = 0; c < row.size(); ++c)
            cells.append(c == 0 ? row[c].leftJustified(widths[c]) : row[c].rightJustified(widths[c]));
        out += cells.join(QStringLiteral("  ")) + QLatin1Char('\n');
        if (r == 0) {
            int total = 0;
            for (int w : widths)
                total += w;
            // The rule under the header is as long as the widths plus two spaces for each gap:
            // widths 8 and 3 give 13 dashes.
            out += QString(total + 2 * (int(widths.size()) - 1), QLatin1Char('-')) + QLatin1Char('\n');
        }
    }
    return out;
}

void Table::print() const
{
    std::fputs(text().toUtf8().constData(), stdout);
    // Flushing here keeps the table in order with messages the program writes to stderr
    // afterwards.
    std::fflush(stdout);
}

QString fixed(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

} // namespace bench
