#pragma once

#include "catalogue/BrandModel.h"
#include "catalogue/ClassModel.h"
#include "catalogue/PlaceModel.h"
#include "platform/ui/CollectionReusableView.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/ImageView.h"

#include <QRectF>
#include <QString>

class QLabel;

// A tile of the category screen's grid: a picture from the image host, its name below it, and a
// grey background while it is touched. Laid out again whenever the grid gives it a new size.
class ClassTileCell : public CollectionViewCell
{
    Q_OBJECT
public:
    ImageView *imgView() const { return m_imgView; }
    QLabel *nameLabel() const { return m_nameLabel; }

    void setSelected(bool selected) override;
    void setHighlighted(bool highlighted) override;

protected:
    struct Look
    {
        // The picture's frame in a tile `width` wide.
        QRectF (*pictureFrame)(qreal width);
        ImageView::ContentMode contentMode;
        QString placeholder;
    };
    ClassTileCell(const Look &look, QWidget *parent);

    // Shows the picture at `pic` (the original, not a thumbnail) and the name.
    void fill(const QString &pic, const QString &name);
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutTile();
    void showTouched();

    Look m_look;
    ImageView *m_imgView = nullptr;
    QLabel *m_nameLabel = nullptr;
};

// A sub-category of the level-one category shown.
class CategoryCell : public ClassTileCell
{
    Q_OBJECT
public:
    static QString identifier() { return QStringLiteral("CategoryCell"); }
    explicit CategoryCell(QWidget *parent = nullptr);
    ClassModelPtr model() const { return m_model; }
    void setModel(ClassModelPtr model);

private:
    ClassModelPtr m_model;
};

// A brand of the level-one category shown.
class BrandCell : public ClassTileCell
{
    Q_OBJECT
public:
    static QString identifier() { return QStringLiteral("BrandCell"); }
    explicit BrandCell(QWidget *parent = nullptr);
    BrandModelPtr model() const { return m_model; }
    void setModel(BrandModelPtr model);

private:
    BrandModelPtr m_model;
};

// A place of origin of the level-one category shown.
class PlaceCell : public ClassTileCell
{
    Q_OBJECT
public:
    static QString identifier() { return QStringLiteral("PlaceCell"); }
    explicit PlaceCell(QWidget *parent = nullptr);
    PlaceModelPtr model() const { return m_model; }
    void setModel(PlaceModelPtr model);

private:
    PlaceModelPtr m_model;
};

// The title of a section of the grid, between two hairlines.
class ClassSectionHeader : public CollectionReusableView
{
    Q_OBJECT
public:
    static QString identifier() { return QStringLiteral("HeaderView"); }
    static constexpr int headerHeight = 30;
    static constexpr int labelTag = 10;

    explicit ClassSectionHeader(QWidget *parent = nullptr);
    QLabel *titleLabel() const { return m_label; }
    void setTitle(const QString &title);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QLabel *m_label = nullptr;
    QWidget *m_top = nullptr;
    QWidget *m_bottom = nullptr;
};
