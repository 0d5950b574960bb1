#pragma once

#include "member/ExpressDetailModel.h"
#include "platform/ui/TableViewCell.h"

#include <QLabel>

class ImageView;

// One tracking event on the logistics screen's time line: a dot on a vertical line, the event's
// text and its time. The newest event comes first, with the large dot and no line above it.
class LogisticsCell : public TableViewCell
{
    Q_OBJECT
public:
    static constexpr const char *reuseIdentifier = "LogisticsCell";
    static constexpr qreal rowHeight = 75;
    // The event's place on the time line.
    enum Index { First = 1, Middle = 2, Last = 3 };

    explicit LogisticsCell(QWidget *parent = nullptr);

    int index() const { return m_index; }
    void setIndex(int index);
    const ExpressDetailModel &model() const { return m_model; }
    void setModel(const ExpressDetailModel &model);

    void layoutSubviews() override;

    QWidget *upLine() const { return m_upLine; }
    QWidget *downLine() const { return m_downLine; }
    ImageView *dotView() const { return m_dot; }
    QLabel *textLabel() const { return m_text; }
    QLabel *timeLabel() const { return m_time; }

private:
    int m_index = Middle;
    ExpressDetailModel m_model;
    QWidget *m_upLine = nullptr;
    QWidget *m_downLine = nullptr;
    ImageView *m_dot = nullptr;
    QLabel *m_text = nullptr;
    QLabel *m_time = nullptr;
};
