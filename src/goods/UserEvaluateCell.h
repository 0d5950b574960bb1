#pragma once

#include "platform/ui/TableViewCell.h"

#include <QList>

class ImageView;
class QLabel;
class QWidget;

// A review row: the goods' name, five stars beside where the review came from, the review's text
// and a hairline under it. It shows fixed sample content and takes no data; no screen shows it
// yet.
class UserEvaluateCell : public TableViewCell
{
    Q_OBJECT
public:
    static constexpr const char *reuseIdentifier = "UserEvaluateCell";
    static constexpr int starCount = 5;
    static constexpr int starSide = 12;
    static constexpr int starSpacing = 17;
    static constexpr int textHeight = 50;
    // The row's height: the name, the stars' line, the text and the hairline.
    static constexpr int cellHeight = 111;

    explicit UserEvaluateCell(QWidget *parent = nullptr);

    QLabel *nameLabel() const { return m_nameLabel; }
    QLabel *sourceLabel() const { return m_sourceLabel; }
    QLabel *evaluateLabel() const { return m_evaluateLabel; }
    const QList<ImageView *> &stars() const { return m_stars; }
    QWidget *line() const { return m_line; }

private:
    QLabel *m_nameLabel;
    QLabel *m_sourceLabel;
    QLabel *m_evaluateLabel;
    QList<ImageView *> m_stars;
    QWidget *m_line;
};
