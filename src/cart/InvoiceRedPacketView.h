#pragma once

#include "cart/BonusModel.h"
#include "platform/ui/TableView.h"

#include <QList>
#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class ShadeView;

// The order confirmation's red-packet chooser: laid over the confirmation's table, it dims it and
// slides up a panel with the order's red packets and a last row "不使用红包", marks the current
// choice and hands the member's choice back through selectedBouns. Hidden, it leaves the view
// it covered and keeps its list, choice and hand-back until the next opening.
class InvoiceRedPacketView : public QWidget, public TableViewDataSource, public TableViewDelegate
{
    Q_OBJECT
public:
    using SelectedBouns = std::function<void(const std::optional<BonusModel> &)>;

    static constexpr qreal panelHeight = 255;
    static constexpr qreal titleHeight = 43;
    static constexpr qreal contentTop = 40;
    // The panel rests this far below the chooser's bottom edge and rises by `rise` when shown.
    static constexpr qreal restBelow = 49;
    static constexpr qreal rise = 307;
    static constexpr int slideMs = 300;
    static constexpr qreal shownDim = 0.6;

    explicit InvoiceRedPacketView(const QRect &frame, QWidget *parent = nullptr);
    ~InvoiceRedPacketView() override;

    // The packets to offer in their order, the current choice (none: "不使用红包"), and whether
    // the order holds goods of a discount activity (the note then says why none is offered).
    void setRedPacketArray(const QList<BonusModel> &redPacketArray, const std::optional<BonusModel> &selectedBounsModel,
                           bool isDiscount);
    // Extends the backdrop `height` points below the frame (the bar under the covered table), so
    // that nothing there takes a tap while the chooser is up; the panel keeps its place.
    void setShadedBelow(int height);
    // Covers `view` (as its topmost child) and slides the panel up.
    void showRedPacketView(QWidget *view);
    // Slides the panel down and, once down, leaves the covered view.
    void hideRedPacketView();

    void setSelectedBouns(SelectedBouns block) { m_selectedBouns = std::move(block); }

    const QList<BonusModel> &redPacketArray() const { return m_redPacketArray; }
    const std::optional<BonusModel> &selectedBounsModel() const { return m_selectedBounsModel; }
    bool isDiscount() const { return m_isDiscount; }
    // Shown over a view and not on its way down.
    bool isShowing() const { return m_showing; }

    ShadeView *backgroundView() const { return m_backgroundView; }
    QWidget *bgView() const { return m_bgView; }
    QLabel *titleLabel() const { return m_titleLabel; }
    QLabel *noRedPacket() const { return m_noRedPacket; }
    TableView *tableView() const { return m_tableView; }
    // How far the panel has risen (0 at rest, `rise` when shown) and the backdrop's dimming.
    qreal progress() const { return m_progress; }

    // Texts of the note under an empty list.
    static QString discountNote() { return QStringLiteral("已参与折扣活动不能再使用红包"); }
    static QString emptyNote() { return QStringLiteral("没有此订单可使用的红包"); }

    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void place(qreal progress);
    void animateTo(qreal target, std::function<void()> done);
    bool isChosen(const std::optional<BonusModel> &bonus) const;

    QList<BonusModel> m_redPacketArray;
    std::optional<BonusModel> m_selectedBounsModel;
    bool m_isDiscount = false;
    SelectedBouns m_selectedBouns;
    bool m_showing = false;
    int m_shadedBelow = 0;
    qreal m_progress = 0;
    QVariantAnimation m_slide;

    ShadeView *m_backgroundView = nullptr;
    QWidget *m_bgView = nullptr;
    QLabel *m_titleLabel = nullptr;
    QLabel *m_noRedPacket = nullptr;
    TableView *m_tableView = nullptr;
};
