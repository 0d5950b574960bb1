#pragma once

#include "core/BaseViewController.h"
#include "member/ImageModel.h"
#include "member/OrderModel.h"
#include "member/PackageGoodsModel.h"

#include <QImage>
#include <QJsonArray>
#include <QList>
#include <QPointer>
#include <QString>

#include <optional>

class EvaluateCell;
class QPushButton;
class ScrollView;

// The review of an order: one row per goods line of all its parcels (parcels in order, lines in
// order), each with one to five stars, a comment and up to three photos; a photo opens the
// photo browser, which can delete it. Each photo is uploaded as soon as it is added. The review
// itself is not sent: the shop has no review request yet (see submitClick).
class EvaluateViewController : public BaseViewController
{
    Q_OBJECT
public:
    enum Type { Review = 0, AdditionalReview = 1 };

    explicit EvaluateViewController(QObject *parent = nullptr);

    int type() const { return m_type; }
    // 0 "评价", 1 "追加评价"; set before the screen is shown.
    void setType(int type);
    // Rebuilds the lines, their photos and their reviews (five stars, no comment, no photo).
    void setModel(const OrderModel &model);

    void viewDidLoad() override;
    void backClick();
    // The bottom bar's submit button.
    void submitClick();

    // What the member has entered, one object per line: "skuid", "star" (decimal text),
    // "content" and "pics" (the addresses of the line's photos uploaded so far, in order).
    QJsonArray evaluateData() const;
    int lineCount() const { return int(m_data.size()); }
    QList<QImage> photos(int row) const;
    QList<ImageModel> images(int row) const { return m_images.value(row); }
    // Opens the photo browser on the row's photo `index`.
    void openBrowser(int row, int index);

    EvaluateCell *cell(int row) const { return m_cells.value(row); }
    QPushButton *submitButton() const { return m_submitButton; }
    ScrollView *tableView() const { return m_tableView; }
    // The row whose comment is being written, if any.
    EvaluateCell *editCell() const { return m_editCell; }

private:
    struct Evaluation {
        QString skuid;
        int star = 5;
        QString content;
    };
    void buildRows();
    void setPhotos(int row, const QList<ImageModel> &photos);
    void addPhoto(int row, const QImage &image);
    void upload(const ImageModel &photo);
    // The photo of that id, wherever it is now; null when it was deleted.
    ImageModel *photo(quint64 id, int *row = nullptr, int *index = nullptr);
    void endEditing();
    void layoutRows();

    int m_type = Review;
    std::optional<OrderModel> m_model;
    QList<PackageGoodsModel> m_data;
    QList<QList<ImageModel>> m_images;
    quint64 m_lastPhotoId = 0;
    QList<Evaluation> m_evaluateData;
    QList<EvaluateCell *> m_cells;
    ScrollView *m_tableView = nullptr;
    QPointer<EvaluateCell> m_editCell;
    qreal m_dragOffsetY = 0;
    QPushButton *m_submitButton = nullptr;
};
