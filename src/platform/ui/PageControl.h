#pragma once

#include <QColor>
#include <QWidget>

// A row of dots, one per page, the current one in its own colour, centred in the view. It only
// shows where a pager is; it takes no taps (they reach the pager underneath).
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
    bool hidesForSinglePage() const { return m_hidesForSinglePage; }
    void setHidesForSinglePage(bool hides);

    QColor pageIndicatorTintColor() const { return m_tint; }
    void setPageIndicatorTintColor(const QColor &color);
    QColor currentPageIndicatorTintColor() const { return m_currentTint; }
    void setCurrentPageIndicatorTintColor(const QColor &color);

    // The dots that are drawn: none for no page (or one page when hidden for it).
    int visibleDotCount() const;
    // Where dot i is drawn, in the view's coordinates.
    QRectF dotRect(int index) const;

    static constexpr qreal dotDiameter = 7;
    static constexpr qreal dotSpacing = 9;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_numberOfPages = 0;
    int m_currentPage = 0;
    bool m_hidesForSinglePage = false;
    QColor m_tint = QColor(191, 191, 191); // visible on light and dark pictures alike
    QColor m_currentTint = Qt::white;
};
