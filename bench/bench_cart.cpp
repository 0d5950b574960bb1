// The cart with many lines: what loading a cart reply costs (reading it, the models, the selection
// carried over and the exact total), laying it out on the shown cart screen, and a tap on one
// line's box (the selection, the totals adjusted, the bottom bar and the table). A cart of 50
// lines and one of 5,000, both in 20 groups, take their turns, so load on the machine falls on
// both alike; the load should grow no faster than the lines, and the tap should cost the same at
// 5,000 lines as at 50 (within a quarter) and fit in one frame at 60 Hz (16.7 ms).
#include "support/BenchSupport.h"

#include "cart/CartFootView.h"
#include "cart/CartTableViewCell.h"
#include "cart/CartViewController.h"
#include "core/BaseNavController.h"
#include "platform/foundation/Reachability.h"
#include "platform/ui/Window.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kGroups = 20;
const int kSizes[] = {50, 5000};

// A cart reply of `lines` lines spread over `groups` groups (bonded and duty-paid alternating), each
// line with a product, two attribute values, a price as decimal text and a count of 1 to 5.
QByteArray cartReply(int lines, int groups)
{
    QJsonArray list;
    for (int g = 0; g < groups; ++g) {
        QJsonArray groupLines;
        for (int i = g; i < lines; i += groups) {
            const QString id = QStringLiteral("sku%1").arg(i);
            groupLines.append(QJsonObject{
                {"id", id},
                {"product_id", QStringLiteral("p%1").arg(i)},
                {"price", QStringLiteral("%1.%2").arg(10 + i % 400).arg(i % 100, 2, 10, QLatin1Char('0'))},
                {"isdiscount", i % 7 == 0 ? "1" : "0"},
                {"num", QString::number(1 + i % 5)},
                {"productInfo", QJsonObject{{"id", QStringLiteral("p%1").arg(i)},
                                            {"name", QStringLiteral("进口奶粉 第%1号 900克").arg(i)},
                                            {"pic", QStringLiteral("goods/%1.jpg").arg(i)}}},
                {"attr1Info", QJsonObject{{"attr_name", "规格"}, {"attr_val_name", "900g"}}},
                {"attr2Info", QJsonObject{{"attr_name", "段数"}, {"attr_val_name", QString::number(1 + i % 3)}}},
            });
        }
        list.append(QJsonObject{{"key", QStringLiteral("group%1").arg(g)},
                                {"name", g % 2 ? QStringLiteral("完税仓%1").arg(g) : QStringLiteral("保税仓%1").arg(g)},
                                {"list", groupLines}});
    }
    return QJsonDocument(QJsonObject{{"status", "ok"}, {"msg", list}}).toJson(QJsonDocument::Compact);
}

struct Samples
{
    std::vector<double> parse, models, layout, freed, toggle, afterLoad, retotal;
};

// One shown cart screen (as the cart tab shows it) fed with one size of cart.
class ShownCart
{
public:
    explicit ShownCart(int lines) : m_lines(lines), m_reply(cartReply(lines, kGroups))
    {
        m_cart = new CartViewController;
        m_window.setRootViewController(new BaseNavController(m_cart));
        m_window.makeKeyAndVisible();
        QCoreApplication::processEvents();
    }

    // Reads the reply, builds the cart with its selection and total, and lays the screen out as a
    // successful load does.
    void load(Samples &samples)
    {
        QElapsedTimer timer;
        timer.start();
        qint64 parsed = 0, modelled = 0, reloaded = 0;
        {
            const QJsonDocument doc = QJsonDocument::fromJson(m_reply);
            const QJsonValue msg = doc.object().value(QStringLiteral("msg"));
            parsed = timer.nsecsElapsed();
            m_cart->dataController()->applyCart(msg);
            modelled = timer.nsecsElapsed();
            TableView *table = m_cart->tableView();
            table->setTableFooterView(nullptr);
            m_cart->footView()->show();
            m_cart->layoutBottomUI();
            table->reloadData();
            reloaded = timer.nsecsElapsed();
        } // the reply goes once the screen has the cart, as the application's does, not in the next tap
        const qint64 freed = timer.nsecsElapsed();
        QCoreApplication::processEvents();
        const qint64 laidOut = timer.nsecsElapsed();
        samples.parse.push_back(parsed / 1e6);
        samples.models.push_back((modelled - parsed) / 1e6);
        samples.layout.push_back((reloaded - modelled + laidOut - freed) / 1e6);
        samples.freed.push_back((freed - reloaded) / 1e6);
    }

    // A tap on the first line's box: it clears, or selects again.
    void toggle(std::vector<double> &samples)
    {
        auto *cell = qobject_cast<CartTableViewCell *>(m_cart->tableView()->cellForRowAtIndexPath({0, 0}));
        if (!cell)
            qFatal("bench_cart: the first line is not shown");
        QElapsedTimer timer;
        timer.start();
        cell->selectBoxBtn()->click();
        QCoreApplication::processEvents();
        samples.push_back(timer.nsecsElapsed() / 1e6);
    }

    // The same line's selection changed in the cart's copy alone: the totals adjusted, without the
    // screen.
    void retotal(Samples &samples)
    {
        CartDataController *cart = m_cart->dataController();
        const bool selected = cart->shoppingCartList().value(0).list().value(0).isSelected();
        QElapsedTimer timer;
        timer.start();
        cart->addorDeleteSelectedProduct(0, 0, !selected);
        samples.retotal.push_back(timer.nsecsElapsed() / 1e6);
        cart->addorDeleteSelectedProduct(0, 0, selected);
    }

    int lines() const { return m_lines; }
    int replyBytes() const { return int(m_reply.size()); }
    QString total() const { return m_cart->footView()->priceLabel()->text(); }
    int liveRows() const { return int(m_cart->tableView()->findChildren<CartTableViewCell *>().size()); }

private:
    int m_lines;
    QByteArray m_reply;
    Window m_window;
    CartViewController *m_cart = nullptr;
};

QString ms(const std::vector<double> &values)
{
    return bench::fixed(bench::summarize(values).median, 3);
}

} // namespace

int main(int argc, char *argv[])
{
    bench::Profile profile;
    qputenv("ZOV_NO_ANIMATIONS", "1");
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("zovmarket-bench"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Loading, laying out and re-totalling carts of 50 and 5,000 lines."));
    parser.addHelpOption();
    QCommandLineOption runsOption(QStringLiteral("runs"), QStringLiteral("Measured loads and toggles per cart (100)."),
                                  QStringLiteral("n"), QStringLiteral("100"));
    parser.addOption(runsOption);
    parser.process(app);
    const int runs = qMax(1, parser.value(runsOption).toInt());
    constexpr int warmups = 5;

    // The screens' network calls fail at once (closed port); online, so the cart shows its table.
    Reachability::shared().setStatusForTesting(Reachability::ReachableViaWiFi);

    std::vector<std::unique_ptr<ShownCart>> carts;
    for (int size : kSizes)
        carts.push_back(std::make_unique<ShownCart>(size));
    std::vector<Samples> samples(carts.size());

    // The carts take turns at every step; the first runs are warm-ups. Loads first, each followed
    // by a tap: the first sizeable allocation after a load pays the allocator for what the load
    // freed (the cart before, consolidated then), so that tap is counted apart.
    for (int run = 0; run < warmups + runs; ++run) {
        for (size_t i = 0; i < carts.size(); ++i) {
            const size_t c = (run % 2) ? carts.size() - 1 - i : i;
            Samples scratch;
            Samples &into = run < warmups ? scratch : samples[c];
            carts[c]->load(into);
            carts[c]->toggle(into.afterLoad);
        }
    }
    // Then taps on the loaded carts, as a member makes them.
    for (int run = 0; run < warmups + 2 * runs; ++run) {
        for (size_t i = 0; i < carts.size(); ++i) {
            const size_t c = (run % 2) ? carts.size() - 1 - i : i;
            Samples scratch;
            Samples &into = run < warmups ? scratch : samples[c];
            carts[c]->toggle(into.toggle);
            carts[c]->retotal(into);
        }
    }

    std::printf("bench_cart: %d groups, %d loads (each followed by a toggle) and then %d toggles per cart after %d "
                "warm-ups each (medians, ms)\n",
                kGroups, runs, 2 * runs, warmups);
    bench::Table table({"lines", "reply KiB", "parse", "models+total", "layout", "reply freed", "load", "toggle",
                        "toggle after a load", "re-total alone", "row widgets"});
    std::vector<double> loads;
    for (size_t c = 0; c < carts.size(); ++c) {
        const Samples &s = samples[c];
        std::vector<double> load;
        for (size_t i = 0; i < s.parse.size(); ++i)
            load.push_back(s.parse[i] + s.models[i] + s.layout[i] + s.freed[i]);
        loads.push_back(bench::summarize(load).median);
        table.add({QString::number(carts[c]->lines()), bench::fixed(carts[c]->replyBytes() / 1024.0, 1), ms(s.parse),
                   ms(s.models), ms(s.layout), ms(s.freed), ms(load), ms(s.toggle), ms(s.afterLoad), ms(s.retotal),
                   QString::number(carts[c]->liveRows())});
    }
    table.print();
    const double lineRatio = double(kSizes[1]) / kSizes[0];
    const double loadRatio = loads[1] / loads[0];
    const double toggle = bench::summarize(samples[1].toggle).median;
    const double toggleRatio = toggle / bench::summarize(samples[0].toggle).median;
    const double afterLoadRatio =
        bench::summarize(samples[1].afterLoad).median / bench::summarize(samples[0].afterLoad).median;
    std::printf("load 5,000 / 50 lines: %.1f (lines: %.0f) - goal at most the lines' ratio %s\n", loadRatio,
                lineRatio, loadRatio <= lineRatio ? "met" : "NOT met");
    std::printf("toggle at 5,000 lines: %.3f ms - goal under one 60 Hz frame (16.7 ms) %s\n", toggle,
                toggle < 1000.0 / 60 ? "met" : "NOT met");
    std::printf("toggle 5,000 / 50 lines: %.2f - goal at most 1.25 %s (after a load: %.2f)\n", toggleRatio,
                toggleRatio <= 1.25 ? "met" : "NOT met", afterLoadRatio);
    return 0;
}
