#pragma once

#include "member/ImageModel.h"
#include "member/PackageGoodsModel.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/PictureSource.h"

#include <QImage>
#include <QList>
#include <QPointer>
#include <QWidget>

class BaseViewController;
class CartGoodsCell;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

// One goods line of the review form: the goods, five stars, the comment and up to three photos
// from the camera or a picture file. The form keeps what was entered; the cell tells it through
// its signals and shows the photos it is given.
class EvaluateCell : public QWidget
{
    Q_OBJECT
public:
    static constexpr int maxPhotos = 3;

    EvaluateCell(BaseViewController *screen, int row, QWidget *parent = nullptr);

    int row() const { return m_row; }
    void setModel(const PackageGoodsModel &model);
    void setStar(int star);
    // Shows the thumbnails (the first maxPhotos of them), each with its upload's progress.
    void setPhotos(const QList<ImageModel> &photos);
    // The bar under thumbnail k, from 0 to 1.
    void setProgress(int k, qreal progress);

    // The cell's height at screen width W: the thumbnails' row only once there is a photo.
    static int heightFor(int W, bool hasPhotos);

    // The photo button: a toast at three photos, else the sheet "拍照" / "相册" / "取消".
    void photoClick();

    QPushButton *starButton(int n) const { return m_stars.value(n - 1); }
    QPlainTextEdit *textView() const { return m_textView; }
    QLabel *tipMsg() const { return m_tipMsg; }
    QPushButton *photoButton() const { return m_photoButton; }
    QPushButton *thumbnail(int k) const { return m_thumbnails.value(k); }
    QProgressBar *progressBar(int k) const { return m_progressBars.value(k); }
    ActionSheet *sheet() const { return m_sheet; }
    PictureSource *source() const { return m_source; }

signals:
    void starChanged(int row, int star);
    void contentChanged(int row, const QString &content);
    void photoPicked(int row, const QImage &image);
    void photoTapped(int row, int index);
    // The member has started writing the comment.
    void editingBegan();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void choose(int sheetIndex);

    QPointer<BaseViewController> m_screen;
    int m_row;
    int m_photoCount = 0;
    CartGoodsCell *m_goods = nullptr;
    QList<QPushButton *> m_stars;
    QPlainTextEdit *m_textView = nullptr;
    QLabel *m_tipMsg = nullptr;
    QPushButton *m_photoButton = nullptr;
    QList<QPushButton *> m_thumbnails;
    QList<QProgressBar *> m_progressBars;
    QWidget *m_closing = nullptr;
    QPointer<ActionSheet> m_sheet;
    QPointer<PictureSource> m_source;
};
