#pragma once

#include <QColor>
#include <QWidget>

// A row of dots, one per page, the current one in its own colour, centred in the view. A tap on
// a dot makes its page current and says so (valueChanged); the rest of the view takes no taps,
// which reach the pager underneath.
class PageControl : public QWidget
{
    Q_OBJECT
public:
    explicit PageControl(QWidget *parent = nullptr);

    int numberOfPages() const { return m_numberOfPages; }
    // Negative counts are no pages; the current page is kept inside the new range.
    void setNumberOfPages(int count);
    int currentPage() const { return m_currentPage; }
    // Clamped to the pages there are (0 when there are none).
    void setCurrentPage(int page);
    void setPageIndicatorTintColor(const QColor &color);
    QColor currentPageIndicatorTintColor() const { return m_currentTint; }
    void setCurrentPageIndicatorTintColor(const QColor &color);

    // The dots that are drawn: one a page.
    int visibleDotCount() const;
    // Where dot i is drawn, in the view's coordinates.
    QRectF dotRect(int index) const;

    // The dot a tap at pos (the view's coordinates) is for, or -1: each dot takes its share of
    // the row, the spacing around it included, over the view's height.
    int dotAt(const QPointF &pos) const;

    static constexpr qreal dotDiameter = 7;
    static constexpr qreal dotSpacing = 9;

signals:
    // The member tapped another dot; it is the current page now.
    void valueChanged(int page);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    // Only the dots take the mouse; with fewer than two there is nothing to choose.
    void updateHitArea();
    QRectF dotHitRect(int index) const;

private:
    int m_numberOfPages = 0;
    int m_currentPage = 0;
    QColor m_tint = QColor(191, 191, 191); // visible on light and dark pictures alike
    QColor m_currentTint = Qt::white;
    int m_pressedDot = -1;
};
