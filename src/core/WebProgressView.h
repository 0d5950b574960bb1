#pragma once

#include <QWidget>

// The thin load-progress bar of a web page: filled to the fraction of the load it was last told,
// in the shop's colour; a finished load fills it and then it goes away until the next load starts.
class WebProgressView : public QWidget
{
    Q_OBJECT
public:
    explicit WebProgressView(QWidget *parent = nullptr);

    // 0 to 1; values outside are held to it.
    void setProgress(qreal progress);
    qreal progress() const { return m_progress; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qreal m_progress = 0;
};
