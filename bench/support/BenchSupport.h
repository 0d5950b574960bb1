#pragma once

#include "catalogue/NewGoodsDetailModel.h"
#include "platform/ui/CollectionView.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <vector>

// What the benchmark programs share: a throw-away profile, generated goods replies, the goods grid,
// reading the kernel's process figures and printing tables.
namespace bench {

// A fresh set of XDG folders and servers on a closed loopback port, so a run neither reads nor
// writes the member's own profile and sends nothing off the machine. Call before QApplication.
class Profile
{
public:
    Profile();
    QString dataHome() const;
    // The environment a launched copy of the application gets (the current one plus the profile).
    QStringList environment() const;
    // Writes the settings of a member who is signed in (with `token`) and has seen this version's guide.
    void writeSignedIn(const QString &appVersion, const QString &token = QStringLiteral("bench")) const;

private:
    QTemporaryDir m_root;
};

// The address nothing listens on: requests fail at once and the screens take their failure path.
QString closedLoopbackAddress();

// The "msg" payload of a goods list page with `count` items, as the server sends it (a full reply
// envelope around it), with varied names, prices, discounts, variants and stock.
QByteArray goodsReply(int count);

// A phone-sized window holding the goods list's two-column grid of SearchCells over `models`.
class GoodsGrid : public CollectionViewDataSource, public CollectionViewDelegateFlowLayout
{
public:
    GoodsGrid();
    ~GoodsGrid() override;

    QWidget *window() const { return m_window.get(); }
    CollectionView *view() const { return m_view; }
    void setModels(QList<NewGoodsDetailModelPtr> models) { m_models = std::move(models); }
    const QList<NewGoodsDetailModelPtr> &models() const { return m_models; }
    // reloadData, then lets the posted events (geometry, pending loads) run.
    void reloadAndLayOut();
    // Cell widgets that exist, in view or pooled.
    int liveCellWidgets() const;

    int numberOfItemsInSection(CollectionView *collectionView, int section) override;
    CollectionViewCell *cellForItemAtIndexPath(CollectionView *collectionView, const IndexPath &indexPath) override;
    QSizeF sizeForItemAtIndexPath(CollectionView *collectionView, CollectionViewFlowLayout *layout,
                                  const IndexPath &indexPath) override;
    EdgeInsets insetForSectionAtIndex(CollectionView *collectionView, CollectionViewFlowLayout *layout,
                                      int section) override;
    qreal minimumLineSpacingForSectionAtIndex(CollectionView *collectionView, CollectionViewFlowLayout *layout,
                                              int section) override;
    qreal minimumInteritemSpacingForSectionAtIndex(CollectionView *collectionView,
                                                   CollectionViewFlowLayout *layout, int section) override;

private:
    std::unique_ptr<QWidget> m_window;
    CollectionView *m_view = nullptr;
    QList<NewGoodsDetailModelPtr> m_models;
};

// Summary of repeated measurements.
struct Summary
{
    double median = 0;
    double mean = 0;
    double min = 0;
    double max = 0;
    int count = 0;
};
Summary summarize(std::vector<double> values);

// A field of a /proc/<pid>/status text, in KiB ("VmHWM", "VmRSS"); -1 when absent.
qint64 statusFieldKiB(const QByteArray &statusText, const char *field);
// The same for this process.
qint64 ownStatusKiB(const char *field);

// CLOCK_MONOTONIC in nanoseconds: the launcher and the launched program read the same clock.
qint64 monotonicNs();

// A plain-text table with right-aligned columns after the first.
class Table
{
public:
    explicit Table(QStringList header) : m_rows{std::move(header)} {}
    void add(QStringList row) { m_rows.append(std::move(row)); }
    QString text() const;
    void print() const;

private:
    QList<QStringList> m_rows;
};

QString fixed(double value, int decimals);

} // namespace bench
