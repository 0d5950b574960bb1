#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

class CollectionView;

// A view the collection places and reuses by identifier: the base of cells, headers and footers.
class CollectionReusableView : public QWidget
{
    Q_OBJECT
public:
    explicit CollectionReusableView(QWidget *parent = nullptr);

    QString reuseIdentifier() const { return m_reuseIdentifier; }
    // Called when the collection hands the view out again; overrides call the base version.
    virtual void prepareForReuse() {}

    QColor backgroundColor() const { return m_background; }
    void setBackgroundColor(const QColor &color);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    friend class CollectionView;
    QString m_reuseIdentifier;
    QString m_elementKind; // set for headers and footers, so they go back to the right pool
    QColor m_background = Qt::transparent;
};
