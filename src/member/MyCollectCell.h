#pragma once

#include "member/CollectModel.h"
#include "platform/foundation/DelegateRef.h"
#include "platform/ui/TableViewCell.h"

#include <optional>

class ImageView;
class MyCollectCell;
class QFont;
class QLabel;
class QAbstractButton;

// Told when the delete button of a favourites or history row is pressed.
class MyCollectCellDelegate
{
public:
    virtual ~MyCollectCellDelegate() = default;
    virtual void myCollectCell(MyCollectCell *cell, int pushType, int index) = 0;
};

// One goods row of the favourites or the browsing history: picture, name on one or two lines,
// price, the off-sale mark (favourites only) and a delete button.
class MyCollectCell : public TableViewCell
{
    Q_OBJECT
public:
    static constexpr const char *reuseIdentifier = "MyCollectCell";
    static constexpr qreal rowHeight = 85;

    explicit MyCollectCell(QWidget *parent = nullptr);

    // 0 favourites, 1 browsing history.
    int type() const { return m_type; }
    void setType(int type);
    const std::optional<CollectModel> &model() const { return m_model; }
    void setModel(const CollectModel &model);
    int index() const { return m_index; }
    void setIndex(int index) { m_index = index; }
    // Not owned; a destroyed QObject delegate reads as gone.
    void setDelegate(MyCollectCellDelegate *delegate) { m_delegate = DelegateRef<MyCollectCellDelegate>(delegate); }

    // The name label's height: one line (20) when the name fits the width, else two (40).
    static int nameHeight(const QString &name, int width);
    // The name as shown in `width`: one or two lines (joined by a line break), the second ending
    // in "…" when the name is longer.
    static QString shownName(const QString &name, const QFont &font, int width);

    ImageView *imgView() const { return m_imgView; }
    QLabel *msgLabel() const { return m_msgLabel; }
    QLabel *priceLabel() const { return m_priceLabel; }
    QWidget *isSoldImg() const { return m_isSoldImg; }
    QAbstractButton *deleteButton() const { return m_deleteButton; }

private:
    void deleteTapped();
    void fill();

    int m_type = 0;
    std::optional<CollectModel> m_model;
    int m_index = -1;
    DelegateRef<MyCollectCellDelegate> m_delegate;
    ImageView *m_imgView = nullptr;
    QLabel *m_msgLabel = nullptr;
    QLabel *m_priceLabel = nullptr;
    QWidget *m_isSoldImg = nullptr;
    QAbstractButton *m_deleteButton = nullptr;
};
