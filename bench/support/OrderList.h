#pragma once

#include <QByteArray>
#include <QPointer>
#include <QTcpServer>

#include <functional>
#include <memory>

class BaseNavController;
class OrderViewController;
class TableView;
class ViewController;
class Window;

// The order list of the benchmarks: the application's own screen in a phone-sized window, fed one
// generated page from a server on 127.0.0.1 that answers every request with the same reply.
namespace bench {

// The "/member/invoice" reply of one page of `count` unpaid orders ("待付款"), each with a long
// payment time, so every row runs its countdown for the whole run, and one or two parcels of one to
// three goods lines with their pictures.
QByteArray ordersReply(int count);

// Answers every HTTP request on 127.0.0.1 with one JSON body and closes the connection. Runs on the
// event loop of the thread that made it.
class CannedServer
{
public:
    explicit CannedServer(QByteArray body);
    ~CannedServer();
    CannedServer(const CannedServer &) = delete;
    CannedServer &operator=(const CannedServer &) = delete;

    // The base address to give the application (ZOV_API_BASE_URL); empty when it could not listen.
    QString address() const;
    int requests() const { return m_requests; }

private:
    QTcpServer m_server;
    QByteArray m_body;
    int m_requests = 0;
};

// A phone-sized window with `screen` pushed on a navigation stack, its requests going to `server`
// (the pictures still fail at once on the closed port); returns once `loaded()` has reached
// `expected` and the next turn of the event loop is done, or stops the run after 30 s, naming
// `what` was loading.
std::unique_ptr<Window> showLoaded(const CannedServer &server, ViewController *screen,
                                   const std::function<int()> &loaded, int expected, const char *what);

// An order list on its 待付款 tab, shown in a window of its own and loaded from a CannedServer.
class OrderList
{
public:
    explicit OrderList(int orders);
    ~OrderList();

    TableView *table() const;
    // Rows loaded (the list's data); the requests the server answered (one: nothing reloaded).
    int rows() const;
    int requests() const { return m_server.requests(); }
    // Row widgets that exist, on screen or pooled, and those whose countdown runs.
    int liveCells() const;
    int runningTimers() const;

private:
    CannedServer m_server;
    std::unique_ptr<Window> m_window;
    QPointer<OrderViewController> m_list;
};

} // namespace bench
