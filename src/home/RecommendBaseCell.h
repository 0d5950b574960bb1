#pragma once

#include "home/RecommendModuleModel.h"
#include "platform/foundation/DelegateRef.h"
#include "platform/ui/TableViewCell.h"

#include <QColor>
#include <QList>
#include <QRectF>

class ImageView;
class QWidget;

// Told which module item the member tapped.
class RecommendBaseCellDelegate
{
public:
    virtual ~RecommendBaseCellDelegate() = default;
    virtual void clickModel(const RecommendModuleModelPtr &model) = 0;
};

// A row of the home's recommendation channel that draws one module. Sizes scale with the
// screen width W: the modules are designed on a width of 320.
class RecommendBaseCell : public TableViewCell
{
    Q_OBJECT
public:
    explicit RecommendBaseCell(const QString &reuseIdentifier = QString(), QWidget *parent = nullptr);

    // W * n / 320 for the current screen width W.
    static qreal scaled(qreal n);
    // Shows the picture at path on the static image host, the placeholder until it comes (and for
    // good when the path is empty or refused, since it would load nothing). A size ("1", "2") asks
    // for that thumbnail of the picture instead of the original.
    static void showPicture(ImageView *view, const QString &path, const QString &placeholder,
                            const QString &size = QString());

    // The module's items.
    QList<RecommendModuleModelPtr> data() const { return m_data; }
    virtual void setData(const QList<RecommendModuleModelPtr> &data);

    RecommendBaseCellDelegate *delegate() const { return m_delegate.get(); }
    void setDelegate(RecommendBaseCellDelegate *delegate) { m_delegate = DelegateRef<RecommendBaseCellDelegate>(delegate); }

    // The grey lines drawn over the content (filled rectangles) and the tile borders (outlined),
    // in content coordinates.
    QList<QRectF> lines() const { return m_lines; }
    QList<QRectF> outlines() const { return m_outlines; }

    // The module's tiles in item order (none for the cells without tiles).
    QList<ImageView *> tiles() const { return m_tiles; }
    ImageView *tile(int index) const { return m_tiles.value(index); }

protected:
    // Hands item index of data to the delegate; an index without an item does nothing.
    void clickItem(int index);
    // Adds a tile at frame that reports its taps as the item of its index.
    ImageView *addTile(const QRectF &frame);
    // Shows the picture of item i on tile i with the placeholder; tiles without an item show
    // nothing, so a reused row keeps no picture of another list.
    void fillTiles(const QString &placeholder);
    void setLines(const QList<QRectF> &lines);
    void setOutlines(const QList<QRectF> &outlines);

private:
    QList<RecommendModuleModelPtr> m_data;
    DelegateRef<RecommendBaseCellDelegate> m_delegate;
    QList<QRectF> m_lines;
    QList<QRectF> m_outlines;
    QWidget *m_overlay = nullptr;
    QList<ImageView *> m_tiles;
};
