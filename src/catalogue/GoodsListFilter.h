#pragma once

#include "catalogue/CategoryModel.h"
#include "catalogue/FilterOptions.h"
#include "catalogue/FilterView.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantAnimation>
#include <QVariantMap>

#include <array>
#include <optional>

class QWidget;

// The filter of a goods list: its four option lists (type, place of origin, brand, warehouse),
// asked once per list, and the drop-down panel that offers them over a dimming layer, opening and
// closing with a slide. The member's confirmed choice goes to the list through `chosen`; what
// the list makes of it (a reload, or the panel left open while offline) is the list's.
//
// A member of its list: made with it, gone with it, panel included.
class GoodsListFilter : public QObject, public FilterViewDelegate
{
    Q_OBJECT
public:
    explicit GoodsListFilter(QObject *parent = nullptr);
    ~GoodsListFilter() override;

    // Asks for the four option lists of categoryID, the place list with placeQuery. The options
    // belong to the list, not to a page: a list once read, or still on its way, is not asked
    // again; one whose request failed is.
    void loadOptions(const QString &categoryID, const QVariantMap &placeQuery);
    // An option list as last received; none before its first accepted reply.
    const std::optional<CategoryList> &options(FilterOptions::Kind kind) const { return m_options[size_t(kind)]; }
    // Whether the list's last request ended without it (failed, refused or malformed) and none is held.
    bool failed(FilterOptions::Kind kind) const { return m_optionFailed[size_t(kind)]; }

    // The panel and the dimming layer under it: null before the first opening and after discard().
    FilterView *panel() const { return m_panel; }
    QWidget *coatingView() const { return m_coatingView; }
    bool isOpen() const { return m_open; }

    // Opens the panel with the sections the lists hold now; made on host the first time, top
    // points from its top. A list still on its way adds its section at a later opening; one
    // whose request failed is told in the panel.
    void open(QWidget *host, int top);
    // Closes the panel, applying nothing.
    void close();
    // Closes the panel and throws it away with its layer (the list has disappeared).
    void discard();

    void filterView(CollectionView *collectionView, const QString &typeID, const QString &brandID,
                    const QString &placeID, const QString &repertoryID) override;

signals:
    // The panel opened or closed.
    void openChanged(bool open);
    // The member confirmed a choice (empty ids for none).
    void chosen(const QString &typeID, const QString &brandID, const QString &placeID, const QString &repertoryID);

private:
    void loadOption(FilterOptions::Kind kind, const QVariantMap &parameters);
    void setOpen(bool open);
    void animatePanel(qreal progress);

    std::array<std::optional<CategoryList>, 4> m_options;
    std::array<quint64, 4> m_optionRequests{}; // the latest request of each list; older replies go
    std::array<bool, 4> m_optionPending{};     // a request of that list is out: reloads ask no second one
    std::array<bool, 4> m_optionFailed{};      // its last request brought no list: the panel says so
    QPointer<FilterView> m_panel;
    QPointer<QWidget> m_coatingView;
    bool m_open = false;
    qreal m_panelProgress = 0; // 0 closed, 1 open
    QVariantAnimation m_panelAnimation;
};
