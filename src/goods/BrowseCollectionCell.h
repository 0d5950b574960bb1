#pragma once

#include "platform/ui/CollectionViewCell.h"

#include <QString>

class BrowseScrollView;

// One page of the photo browser: a zoomable photo filling the page.
class BrowseCollectionCell : public CollectionViewCell
{
    Q_OBJECT
public:
    static QString identifier() { return QStringLiteral("BrowseCollectionCell"); }

    explicit BrowseCollectionCell(QWidget *parent = nullptr);

    BrowseScrollView *scrollView() const { return m_scrollView; }
    QString imageUrl() const { return m_imageUrl; }
    // Hands the photo's path to the scroll view, which loads it.
    void setImageUrl(const QString &imageUrl);

    // A page handed out again starts at 1x.
    void prepareForReuse() override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    BrowseScrollView *m_scrollView = nullptr;
    QString m_imageUrl;
};
