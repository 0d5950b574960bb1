#pragma once

#include "core/BaseViewController.h"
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
class QScrollArea;

// The review of an order: one row per goods line of all its parcels (parcels in order, lines in
// order), each with one to five stars, a comment and up to three photos; a photo opens the
// photo browser, which can delete it. Nothing is sent: the shop has no review request yet (see
// submitClick).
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
    // "content" and "pics" (always empty: photos are not uploaded).
    QJsonArray evaluateData() const;
    int lineCount() const { return int(m_data.size()); }
    QList<QImage> photos(int row) const { return m_images.value(row); }
    // Opens the photo browser on the row's photo `index`.
    void openBrowser(int row, int index);

    EvaluateCell *cell(int row) const { return m_cells.value(row); }
    QPushButton *submitButton() const { return m_submitButton; }
    QScrollArea *tableView() const { return m_tableView; }

private:
    struct Evaluation {
        QString skuid;
        int star = 5;
        QString content;
    };
    void buildRows();
    void setPhotos(int row, const QList<QImage> &photos);
    void layoutRows();

    int m_type = Review;
    std::optional<OrderModel> m_model;
    QList<PackageGoodsModel> m_data;
    QList<QList<QImage>> m_images;
    QList<Evaluation> m_evaluateData;
    QList<EvaluateCell *> m_cells;
    QScrollArea *m_tableView = nullptr;
    QWidget *m_rows = nullptr;
    QPushButton *m_submitButton = nullptr;
};
