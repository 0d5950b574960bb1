#pragma once

#include <QLabel>
#include <QWidget>

#include <functional>

class ImageButton;

// The section header of one settlement group: the group's selection box and its name.
class CartTableHeadView : public QWidget
{
    Q_OBJECT
public:
    static constexpr qreal height = 36;
    using BoxSelected = std::function<void(bool selected)>;

    explicit CartTableHeadView(QWidget *parent = nullptr);

    void setHeadViewTitle(const QString &title, bool isSelected);
    void setBoxSelected(BoxSelected boxSelected) { m_boxSelected = std::move(boxSelected); }
    // The box's action: toggles it and reports the new state.
    void selectListGoods();

    ImageButton *selectBoxBtn() const { return m_selectBoxBtn; }
    QLabel *titleLabel() const { return m_titleLabel; }

private:
    BoxSelected m_boxSelected;
    ImageButton *m_selectBoxBtn = nullptr;
    QLabel *m_titleLabel = nullptr;
};
