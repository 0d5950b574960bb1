/*
 * Builds a fixed order-list reply, serves it from a small HTTP server on loopback, and shows the
 * application's order screen loaded from it, so benchmarks start from a full list. ordersReply
 * makes the JSON body and CannedServer returns that body for every request. showLoaded points the
 * application's API base at the server, pushes the screen into a window and spins the event loop
 * until the screen reports all rows. OrderList ties these together and counts rows, cells and
 * running countdowns by searching the table's child widgets. m_server is declared before m_window,
 * so the server is built first and destroyed after the window.
 */
#include "support/OrderList.h"

#include "core/BaseNavController.h"
#include "core/BaseViewController.h"
#include "member/OrderCell.h"
#include "member/OrderViewController.h"
#include "platform/foundation/Reachability.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>

namespace bench {

namespace {
// Five product names, picked in turn by the goods index in ordersReply.
const char *const kGoods[] = {"日本进口 果蔬酵素饮 720ml", "澳洲进口 深海鱼油软胶囊 200粒", "韩国进口 保湿面膜 10片装",
                              "德国进口 婴儿配方奶粉 900g", "新西兰进口 天然蜂蜜 500g"};
// A day: no countdown runs out while the benchmark scrolls.
constexpr int kPayTimeLeft = 86400;
} // namespace

// Every value is derived from the loop indices, so the same count always gives the same bytes.
QByteArray ordersReply(int count)
{
    QJsonArray list;
    for (int i = 0; i < count; ++i) {
        QJsonArray packageList;
        // Order i has 1 + i % 2 parcels, and parcel p has 1 + (i + p) % 3 lines, using goods (7i +
        // 3p + l) % 5. For example, order 1 has two parcels: parcel 0 has two lines with goods 2
        // and 3, and parcel 1 has three lines with goods 0, 1 and 2.
        const int parcels = 1 + i % 2;
        for (int p = 0; p < parcels; ++p) {
            QJsonArray goodsList;
            const int lines = 1 + (i + p) % 3;
            for (int l = 0; l < lines; ++l) {
                const int goods = (i * 7 + p * 3 + l) % 5;
                const QJsonObject productInfo{{QStringLiteral("id"), QString::number(100000 + goods)},
                                              {QStringLiteral("name"), QString::fromUtf8(kGoods[goods])},
                                              {QStringLiteral("pic"), QStringLiteral("goods/2026/g%1.jpg").arg(goods)}};
                goodsList.append(QJsonObject{{QStringLiteral("id"), QStringLiteral("%1-%2-%3").arg(i).arg(p).arg(l)},
                                             {QStringLiteral("skuid"), QString::number(200000 + goods)},
                                             {QStringLiteral("num"), QString::number(1 + l)},
                                             {QStringLiteral("price"), QStringLiteral("59.90")},
                                             {QStringLiteral("sku"),
                                              QJsonObject{{QStringLiteral("id"), QString::number(200000 + goods)},
                                                          {QStringLiteral("productInfo"), productInfo}}}});
            }
            packageList.append(QJsonObject{{QStringLiteral("id"), QStringLiteral("P%1-%2").arg(i).arg(p)},
                                           {QStringLiteral("invoiceid"), QString::number(500000 + i)},
                                           {QStringLiteral("status"), QStringLiteral("unpaid")},
                                           {QStringLiteral("goodsList"), goodsList}});
        }
        // The order id and its parcels' invoiceid share 500000 + i, which ties parcels to their
        // order. The balance cycles over 100.90 to 499.90 (order 401 gives "101.90"), and
        // paytimeleft drops by one per row while staying near a day.
        list.append(QJsonObject{{QStringLiteral("id"), QString::number(500000 + i)},
                                {QStringLiteral("price"), QStringLiteral("119.80")},
                                {QStringLiteral("freight"), QStringLiteral("10")},
                                {QStringLiteral("balance"), QStringLiteral("%1.90").arg(100 + i % 400)},
                                {QStringLiteral("status"), QStringLiteral("unpaid")},
                                {QStringLiteral("statusname"), QStringLiteral("待付款")},
                                {QStringLiteral("created"), QString::number(1765000000 + i * 3600)},
                                {QStringLiteral("paytimeleft"), kPayTimeLeft - i},
                                {QStringLiteral("packageList"), packageList}});
    }
    // Reports a single page holding the whole list.
    const QJsonObject msg{{QStringLiteral("list"), list}, {QStringLiteral("page"), 1}, {QStringLiteral("pages"), 1}};
    const QJsonObject reply{{QStringLiteral("status"), QStringLiteral("ok")}, {QStringLiteral("msg"), msg}};
    return QJsonDocument(reply).toJson(QJsonDocument::Compact);
}

CannedServer::CannedServer(QByteArray body) : m_body(std::move(body))
{
    // All pending connections are drained in a loop. Each socket deletes itself on disconnect, and
    // its handlers are parented to it, so they go with it.
    QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                // The request's head is all the answer needs; its body (a GET has none) is not read.
                if (!socket->peek(64 * 1024).contains("\r\n\r\n"))
                    return;
                socket->readAll();
                // Counted per answered request. Connection: close and the disconnect mean one
                // request per connection, and Content-Length tells the client where the body ends.
                ++m_requests;
                socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\n"
                              "Content-Length: "
                              + QByteArray::number(m_body.size()) + "\r\n\r\n");
                socket->write(m_body);
                socket->disconnectFromHost();
            });
        }
    });
    // Port 0 lets the system choose a free port. If listening fails, the server stays closed and
    // address() returns empty.
    m_server.listen(QHostAddress::LocalHost, 0);
}

CannedServer::~CannedServer() = default;

QString CannedServer::address() const
{
    return m_server.isListening() ? QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()) : QString();
}

std::unique_ptr<Window> showLoaded(const CannedServer &server, ViewController *screen,
                                   const std::function<int()> &loaded, int expected, const char *what)
{
    // Stops the whole run, since nothing could load from a server that is not listening.
    if (server.address().isEmpty())
        qFatal("the %s's server cannot listen on 127.0.0.1", what);
    // Only this screen's requests go to its server.
    qputenv("ZOV_API_BASE_URL", server.address().toLatin1());
    Reachability::shared().setStatusForTesting(Reachability::ReachableViaWiFi);

    auto window = std::make_unique<Window>();
    auto *nav = new BaseNavController(new BaseViewController);
    window->setRootViewController(nav);
    window->makeKeyAndVisible();
    nav->pushViewController(screen, false);
    nav->finishTransition();

    const QDeadlineTimer deadline(30000);
    // Polls in 50 ms slices for up to 30 s. The check below uses !=, so loading more rows than
    // expected also stops the run.
    while (loaded() < expected && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    if (loaded() != expected)
        qFatal("the %s loaded %d of %d", what, loaded(), expected);
    // One more full turn of the event loop lets work queued by the last load run before the window
    // is returned.
    QCoreApplication::processEvents();
    return window;
}

OrderList::OrderList(int orders) : m_server(ordersReply(orders))
{
    // m_list is a QPointer, so if the screen is destroyed, table() and rows() return null and 0
    // instead of touching freed memory.
    m_list = new OrderViewController;
    m_list->setSelectIndex(2);
    m_window = showLoaded(m_server, m_list, [this] { return rows(); }, orders, "order list");
}

OrderList::~OrderList() = default;

TableView *OrderList::table() const
{
    return m_list ? m_list->tableView() : nullptr;
}

int OrderList::rows() const
{
    return m_list ? int(m_list->data().size()) : 0;
}

int OrderList::liveCells() const
{
    // findChildren searches recursively, so it counts every OrderCell under the table, whether
    // shown or pooled.
    return table() ? int(table()->findChildren<OrderCell *>().size()) : 0;
}

int OrderList::runningTimers() const
{
    int running = 0;
    // Counts only cells whose isCountingDown() is true; without a table the result is 0.
    if (TableView *view = table())
        for (const OrderCell *cell : view->findChildren<OrderCell *>())
            running += cell->isCountingDown() ? 1 : 0;
    return running;
}

} // namespace bench
