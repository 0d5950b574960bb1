/*
 * Builds one review row from absolutely placed child widgets: a goods header, five checkable
 * stars, a comment box with a placeholder label, a photo button, and three square thumbnails that
 * each carry an upload bar, all closed by a grey band. The cell keeps no rating or text of its
 * own. Star taps, edits, picked images and thumbnail taps leave as signals that carry the row
 * number, and the owning form answers through setStar and setPhotos. A pick runs photoClick, then
 * the action sheet, then choose, then a PictureSource. setPhotos also sets the cell's height.
 */
#include "member/EvaluateCell.h"

#include "cart/CartGoodsCell.h"
#include "core/BaseViewController.h"
#include "core/MyControl.h"
#include "core/Palette.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Background.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/PictureSource.h"
#include "platform/ui/Screen.h"

#include <QEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

namespace {
constexpr int kHeaderHeight = 80;
constexpr int kStarRowHeight = 40;
constexpr int kTextHeight = 70;
constexpr int kThumbGap = 8;
constexpr int kProgressHeight = 2;
constexpr int kProgressSteps = 1000;

int thumbSide(int W)
{
    // Three squares share the width left after the 17.5-pixel margins (35) and two 8-pixel gaps
    // (16). At W 375 each side is (375 - 51) / 3 = 108.
    return (W - 35 - 16) / 3;
}
} // namespace

EvaluateCell::EvaluateCell(BaseViewController *screen, int row, QWidget *parent)
    : QWidget(parent), m_screen(screen), m_row(row)
{
    const int W = Screen::width();
    Background::fill(this, Qt::white);

    m_goods = new CartGoodsCell(this);
    m_goods->setGeometry(0, 0, W, kHeaderHeight);
    auto *headerLine = new QWidget(this);
    Background::fill(headerLine, Palette::separator);
    headerLine->setGeometry(0, kHeaderHeight - 1, W, 1);

    // A single icon holds the empty star for the off state and the filled star for On, so the
    // checked state alone switches the picture.
    const QIcon starIcon = [] {
        QIcon icon(QPixmap::fromImage(ImageView::imageNamed(QStringLiteral("order_star_0"))));
        icon.addPixmap(QPixmap::fromImage(ImageView::imageNamed(QStringLiteral("order_star_1"))), QIcon::Normal, QIcon::On);
        return icon;
    }();
    for (int n = 1; n <= 5; ++n) {
        auto *star = new QPushButton(this);
        star->setFlat(true);
        star->setCheckable(true);
        // Every star starts lit, which matches the five-star default.
        star->setChecked(true);
        star->setIcon(starIcon);
        star->setIconSize({17, 17});
        star->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
        star->setGeometry(13 + 27 * (n - 1), kHeaderHeight, 27, kStarRowHeight);
        // A click on a checkable button toggles it first. setStar then sets all five buttons
        // explicitly, so tapping an already lit star n keeps it lit and only unlights the stars
        // above it.
        connect(star, &QPushButton::clicked, this, [this, n] {
            setStar(n);
            emit starChanged(m_row, n);
        });
        m_stars << star;
    }

    const int textTop = kHeaderHeight + kStarRowHeight;
    m_textView = new QPlainTextEdit(this);
    m_textView->setGeometry(17, textTop, W - 85, kTextHeight);
    m_textView->setFont(Palette::systemFont(Palette::bodyFontSize));
    m_textView->setStyleSheet(QStringLiteral("QPlainTextEdit { background: %1; border: 1px solid %2; }")
                                  .arg(Palette::styleSheetColor(Palette::background), Palette::styleSheetColor(Palette::separator)));
    m_textView->installEventFilter(this);
    connect(m_textView, &QPlainTextEdit::textChanged, this, [this] { emit contentChanged(m_row, m_textView->toPlainText()); });
    // The placeholder is a separate label that lies over the box. It lets mouse events through, so
    // a tap on it still reaches the text box.
    m_tipMsg = MyControl::createLabelWithFrame(QRect(22, textTop + 8, 200, 15), Palette::bodyFontSize,
                                               QStringLiteral("请留下您宝贵的建议"), Palette::hintText, this);
    m_tipMsg->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_photoButton = new QPushButton(this);
    // The button starts one pixel left of the box's right edge (17 + W - 85 - 1), so the two
    // borders overlap into one line. At W 375 the box ends at 307 and the button spans 306 to 357.
    m_photoButton->setGeometry(17 + W - 85 - 1, textTop, 51, kTextHeight);
    m_photoButton->setIcon(QIcon(QPixmap::fromImage(ImageView::imageNamed(QStringLiteral("photo")))));
    m_photoButton->setIconSize({30, 30});
    m_photoButton->setStyleSheet(QStringLiteral("QPushButton { background: white; border: 1px solid %1; }")
                                     .arg(Palette::styleSheetColor(Palette::separator)));
    connect(m_photoButton, &QPushButton::clicked, this, &EvaluateCell::photoClick);

    const int P = thumbSide(W);
    for (int k = 0; k < maxPhotos; ++k) {
        auto *thumb = new QPushButton(this);
        thumb->setFlat(true);
        thumb->setStyleSheet(QStringLiteral("QPushButton { border: none; }"));
        // Thumbnail k sits at x 17.5 + (side + 8) * k, rounded, and y 198. At W 375 the x
        // positions are 18, 134 and 250.
        thumb->setGeometry(qRound(17.5 + (P + kThumbGap) * k), textTop + kTextHeight + kThumbGap, P, P);
        thumb->setIconSize({P, P});
        thumb->hide();
        connect(thumb, &QPushButton::clicked, this, [this, k] { emit photoTapped(m_row, k); });
        m_thumbnails << thumb;
        // The upload's progress, along the thumbnail's bottom edge.
        auto *bar = new QProgressBar(thumb);
        bar->setGeometry(0, P - kProgressHeight, P, kProgressHeight);
        // With 1000 steps, progress between 0 and 1 shows at one-per-mille resolution.
        bar->setRange(0, kProgressSteps);
        bar->setTextVisible(false);
        bar->setAttribute(Qt::WA_TransparentForMouseEvents);
        bar->setStyleSheet(QStringLiteral("QProgressBar { border: none; background: %1; }"
                                          "QProgressBar::chunk { background: %2; }")
                               .arg(Palette::styleSheetColor(Palette::separator), Palette::styleSheetColor(Palette::accent)));
        m_progressBars << bar;
    }

    // The hairline and the grey band that close the row; placed by setPhotos.
    m_closing = new QWidget(this);
    Background::fill(m_closing, Palette::background);
    auto *closingLine = new QWidget(m_closing);
    Background::fill(closingLine, Palette::separator);
    closingLine->setGeometry(0, 0, W, 1);
    // This call with an empty list places the closing band and sets the height before any model or
    // photo arrives.
    setPhotos({});
}

int EvaluateCell::heightFor(int W, bool hasPhotos)
{
    // Without photos the height is 80 (header) + 40 (stars) + 70 (text) + 18 = 208, the last 10 of
    // which are the closing band. A photo row adds side + 8, so at W 375 the height is 108 + 216 =
    // 324.
    return hasPhotos ? thumbSide(W) + 216 : 208;
}

void EvaluateCell::setModel(const PackageGoodsModel &model)
{
    m_goods->setModel(model);
    // A reply may carry no goods name: the row's own layout must still fit the header.
    m_goods->setGeometry(0, 0, Screen::width(), kHeaderHeight);
}

void EvaluateCell::setStar(int star)
{
    // Stars are numbered from 1. A rating of 3 lights buttons 1 to 3, 0 or less lights none, and
    // anything above 5 lights all five.
    for (int n = 1; n <= int(m_stars.size()); ++n)
        m_stars.at(n - 1)->setChecked(n <= star);
}

void EvaluateCell::setPhotos(const QList<ImageModel> &photos)
{
    // Only the first maxPhotos entries are shown. Entries beyond them are ignored, here and in
    // m_photoCount.
    m_photoCount = int(qMin<qsizetype>(photos.size(), maxPhotos));
    for (int k = 0; k < maxPhotos; ++k) {
        QPushButton *thumb = m_thumbnails.at(k);
        if (k < m_photoCount) {
            const QSize side = thumb->size();
            // The photo fills the square, its middle kept, so the bar runs along its bottom edge.
            const QImage covering = photos.at(k).image.scaled(side, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
            // These offsets centre the crop. For example, a 300x200 image on a 108 square scales
            // to 162x108 and is cut from x 27.
            const QRect middle(QPoint((covering.width() - side.width()) / 2, (covering.height() - side.height()) / 2), side);
            thumb->setIcon(QIcon(QPixmap::fromImage(covering.copy(middle))));
            setProgress(k, photos.at(k).progress());
            thumb->show();
        } else {
            // Emptied slots drop their icon, so a removed photo's pixmap is not kept.
            thumb->setIcon(QIcon());
            thumb->hide();
        }
    }
    const int W = Screen::width();
    const int height = heightFor(W, m_photoCount > 0);
    // The band is pinned to the last 10 pixels of the new height.
    m_closing->setGeometry(0, height - 10, W, 10);
    resize(W, height);
}

void EvaluateCell::setProgress(int k, qreal progress)
{
    if (QProgressBar *bar = m_progressBars.value(k))
        bar->setValue(qRound(qBound<qreal>(0, progress, 1) * kProgressSteps));
}

void EvaluateCell::photoClick()
{
    // Nothing opens without a screen, or while a sheet or source from an earlier tap still exists.
    // This keeps two picks from being open at once.
    if (!m_screen || m_sheet || m_source)
        return;
    // The count is the number of shown photos, capped by setPhotos, so the toast appears exactly
    // at three.
    if (m_photoCount >= maxPhotos) {
        m_screen->showTool(QStringLiteral("最多只能选择三张照片"), 1);
        return;
    }
    auto *sheet = new ActionSheet({QStringLiteral("拍照"), QStringLiteral("相册")}, QStringLiteral("取消"));
    m_sheet = sheet;
    connect(sheet, &ActionSheet::clicked, this, &EvaluateCell::choose);
    sheet->showIn(m_screen->view());
}

void EvaluateCell::choose(int sheetIndex)
{
    if (!m_screen)
        return;
    // Each choice makes a new source. m_source refuses further taps for as long as this source
    // exists.
    PictureSource *source = PictureSource::create(this);
    m_source = source;
    // A source answers once; it goes as soon as it has.
    auto done = [source] { source->deleteLater(); };
    connect(source, &PictureSource::picked, this, [this, done](const QImage &image) {
        done();
        // Another pick may have filled the row while this one was open.
        if (!image.isNull() && m_photoCount < maxPhotos)
            emit photoPicked(m_row, image);
    });
    connect(source, &PictureSource::cancelled, this, done);
    connect(source, &PictureSource::cameraUnavailable, this, [done] {
        done();
        auto *alert = new AlertView(QStringLiteral("此设备没有摄像头"), QString(), nullptr, QStringLiteral("确定"));
        alert->show();
    });
    connect(source, &PictureSource::failed, this, [this, done](const QString &reason) {
        done();
        if (m_screen)
            m_screen->showTool(reason);
    });
    // Sheet index 0, "拍照", opens the camera; every other index opens the album.
    source->choose(sheetIndex == 0 ? PictureSource::Kind::Camera : PictureSource::Kind::Album, m_screen->view());
}

bool EvaluateCell::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_textView) {
        // Focusing the box hides the placeholder and tells the form which row is being edited, so
        // the form can end the editing later.
        if (event->type() == QEvent::FocusIn) {
            m_tipMsg->hide();
            emit editingBegan();
        } else if (event->type() == QEvent::FocusOut) {
            // The placeholder comes back only if the comment is still empty.
            m_tipMsg->setVisible(m_textView->toPlainText().isEmpty());
        } else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            // Return ends the comment ("Done") and is not written into it.
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                m_textView->clearFocus();
                // Returning true swallows the key, so no newline reaches the text and no
                // contentChanged signal is emitted for it.
                return true;
            }
        }
    }
    // All other events, and every event of other watched objects, get the default handling.
    return QWidget::eventFilter(watched, event);
}
