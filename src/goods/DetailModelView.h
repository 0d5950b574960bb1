#pragma once

#include "goods/AttributeModel.h"
#include "goods/DetailAttrbuteCellDelegate.h"
#include "goods/DetailModelViewDelegate.h"
#include "goods/DetailTipsCell.h"
#include "platform/ui/ShadeView.h"
#include "goods/SkuModel.h"
#include "platform/foundation/DelegateRef.h"
#include "platform/ui/TableView.h"

#include <QList>
#include <QPointer>
#include <QVariantAnimation>
#include <QVariantMap>
#include <QWidget>

#include <functional>
#include <optional>

class ImageButton;
class QTimer;

// The variant chooser sheet of the goods page: a close strip over a table of the rows its owner
// hands it (summary, notices, up to two attribute rows, quantity). It decides nothing about SKUs:
// every tap goes to its delegate, which applies the variant rule and refills it. It slides up over
// a host view with a dark mask under it, and keeps the notices timer running only while shown.
//
// Row records are maps: "cellType" (a cell class name, also its reuse identifier), "cellHeight"
// (points) and "sourceData" (a DetailModelDesCellModel, a QList<AttrbuteFrameModel>, or the
// quantity as text). Records with missing or mistyped entries give empty rows, never a crash.
class DetailModelView : public QWidget,
                        public TableViewDataSource,
                        public TableViewDelegate,
                        public DetailAttrbuteCellDelegate
{
    Q_OBJECT
public:
    static constexpr char cellTypeKey[] = "cellType";
    static constexpr char cellHeightKey[] = "cellHeight";
    static constexpr char sourceDataKey[] = "sourceData";
    static constexpr int closeStripHeight = 30;
    static constexpr int showDuration = 500;
    static constexpr int hideDuration = 300;
    static constexpr qreal maskAlpha = 0.7;

    // The sheet's height for its rows: their heights plus the close strip and 50 blank points.
    static int heightForRows(const QList<QVariantMap> &rows);
    // A record's height as a number of points; anything else is 0.
    static qreal rowHeight(const QVariantMap &row);

    // The frame is final: the table's height follows it.
    explicit DetailModelView(const QRect &frame, QWidget *parent = nullptr);
    ~DetailModelView() override;

    TableView *tableView() const { return m_tableView; }
    ImageButton *closeButton() const { return m_closeButton; }
    DetailModelViewDelegate *delegate() const { return m_delegate.get(); }
    void setDelegate(DetailModelViewDelegate *delegate) { m_delegate = DelegateRef<DetailModelViewDelegate>(delegate); }

    // Refilled in this order, then reloadData().
    QList<QVariantMap> dataSource() const { return m_dataSource; }
    void setDataSource(const QList<QVariantMap> &dataSource) { m_dataSource = dataSource; }
    QString isalone() const { return m_isalone; }
    void setIsalone(const QString &isalone) { m_isalone = isalone; }
    // The selected values handed to the first and the second attribute row.
    std::optional<AttributeModel> selectedAttrModel1() const { return m_selectedAttrModel1; }
    void setSelectedAttrModel1(const std::optional<AttributeModel> &model) { m_selectedAttrModel1 = model; }
    std::optional<AttributeModel> selectedAttrModel2() const { return m_selectedAttrModel2; }
    void setSelectedAttrModel2(const std::optional<AttributeModel> &model) { m_selectedAttrModel2 = model; }
    void reloadData();

    // What the sheet shows, for the cart and buy now: the SKU of its summary row (none when the
    // chosen values name none), whether that SKU can be bought, and the quantity of its last row.
    std::optional<SkuModel> selectedSku() const;
    bool isPurchasable() const;
    int goodsNum() const;

    // Slides the sheet up over `host` (its parent from then on), its bottom 49 points above the
    // host's bottom, over a mask that covers the rest of the host; resumes the notices. A sheet
    // taller than the host leaves under the navigation bar is made that tall; its rows scroll.
    void showOver(QWidget *host);
    // Slides it back down; when it is gone, sheet and mask are hidden and the notices paused.
    // Also run by a tap on the mask and by the notification "hideDetailModelView".
    void hideDetailModelView();
    // Whether the sheet is shown or on its way up; false from the start of a hide.
    bool isShowing() const { return m_showing; }
    ShadeView *maskView() const { return m_maskView; }
    // The close strip's action: posts "hideDetailModelView".
    void hideSelf();

    // The notices' timer, kept running only while the sheet is shown.
    void pauseTips();
    void resumeTips();
    bool areTipsRunning() const { return m_tipsRunning; }
    void setTipsInterval(int milliseconds);
    DetailTipsCell *tipsCell() const { return m_tipsCell; }
    // The tips row's timer, or null while no tips row is shown.
    QTimer *timer() const;

    // TableViewDataSource, TableViewDelegate.
    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;
    qreal heightForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;

    // DetailAttrbuteCellDelegate: forwarded unchanged.
    void selectedAttrbuteFrameModel(const AttrbuteFrameModel &model,
                                    const std::optional<AttributeModel> &defaultModel) override;

signals:
    // The sheet has finished hiding.
    void didHide();

private:
    std::optional<QVariantMap> rowOfType(const QString &type, bool last) const;
    void animateTo(qreal alpha, int top, int duration, std::function<void()> done);

    TableView *m_tableView = nullptr;
    ImageButton *m_closeButton = nullptr;
    DelegateRef<DetailModelViewDelegate> m_delegate;
    QList<QVariantMap> m_dataSource;
    QString m_isalone;
    std::optional<AttributeModel> m_selectedAttrModel1;
    std::optional<AttributeModel> m_selectedAttrModel2;

    QPointer<ShadeView> m_maskView;
    QPointer<QVariantAnimation> m_transition;
    bool m_showing = false;
    int m_fullHeight = 0; // the height it was made with, for its rows

    QPointer<DetailTipsCell> m_tipsCell;
    bool m_tipsRunning = false;
    int m_tipsInterval = 0; // 0: the row's own
};
