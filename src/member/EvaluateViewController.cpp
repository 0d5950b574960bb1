/*
 * Runs the review form. setModel flattens the order's parcels into one row per goods line and
 * keeps three lists aligned by row: m_data, m_images for each line's photos, and m_evaluateData
 * for its stars and comment. viewDidLoad builds a scroll view and a bottom bar with the submit
 * button, and buildRows fills the view with one EvaluateCell per line. Each cell's signals are
 * wired back into those lists, and layoutRows stacks the cells. Photos added through addPhoto are
 * uploaded at once and found again by an id unique to this screen, because deletions can shift
 * their positions.
 */
#include "member/EvaluateViewController.h"

#include "core/AppConfig.h"
#include "core/BarButtonItem.h"
#include "core/NetWorking.h"
#include "core/Palette.h"
#include "member/BrowsePhotoViewController.h"
#include "member/EvaluateCell.h"
#include "member/HeadPortraitChanger.h"
#include "member/PackageModel.h"
#include "platform/ui/Background.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"

#include <QIcon>
#include <QJsonObject>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {
constexpr int kBottomBarHeight = 49;
constexpr int kNavigationBarHeight = 64;
// A drag of the rows further than this puts the keyboard away.
constexpr qreal kDragEndsEditing = 5;

// The rows' scroll view, telling a tap on a row (one that no button or text area took).
class EvaluateTable : public ScrollView
{
public:
    using ScrollView::ScrollView;
    // Set by the form; while it is empty, a tap does nothing.
    std::function<void()> rowTapped;

protected:
    // Only taps that no child took arrive here, so tapping beside a text box ends editing.
    void tapAt(const QPointF &) override
    {
        if (rowTapped)
            rowTapped();
    }
};
} // namespace

EvaluateViewController::EvaluateViewController(QObject *parent) : BaseViewController(parent)
{
    setHidesBottomBarWhenPushed(true);
    // Going through setType also sets the title when no type is ever given.
    setType(Review);
}

void EvaluateViewController::setType(int type)
{
    // Any value other than 1 becomes Review, so m_type is always one of the two enum values.
    m_type = type == AdditionalReview ? AdditionalReview : Review;
    setTitle(m_type == AdditionalReview ? QStringLiteral("追加评价") : QStringLiteral("评价"));
}

void EvaluateViewController::setModel(const OrderModel &model)
{
    m_model = model;
    m_data.clear();
    // A model without a parcel list gives no rows. Rows follow parcel order first, then goods
    // order within each parcel.
    for (const PackageModel &parcel : model.packageList().value_or(QList<PackageModel>()))
        m_data << parcel.goodsList();
    // Every line starts with an empty photo list. The three lists stay the same length, and the
    // cells' m_evaluateData[r] writes depend on that. Photos dropped here are no longer found by
    // id, so their pending upload replies are ignored.
    m_images = QList<QList<ImageModel>>(m_data.size());
    m_evaluateData.clear();
    for (const PackageGoodsModel &line : std::as_const(m_data))
        m_evaluateData << Evaluation{line.skuid(), 5, QString()};
    // Before viewDidLoad there is no table, and viewDidLoad builds the rows itself.
    if (m_tableView)
        buildRows();
}

void EvaluateViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    Background::fill(view(), Palette::background);
    QPushButton *back = BarButtonItem::back();
    connect(back, &QPushButton::clicked, this, &EvaluateViewController::backClick);
    setLeftBarButtonItem(back);

    const int W = Screen::width();
    // The rows fill the height left by the 64-pixel navigation bar and the 49-pixel bottom bar. At
    // a screen height of 667 that is 554.
    const int tableHeight = Screen::height() - kNavigationBarHeight - kBottomBarHeight;
    auto *table = new EvaluateTable(view());
    table->rowTapped = [this] { endEditing(); };
    m_tableView = table;
    m_tableView->setGeometry(0, 0, W, tableHeight);
    m_tableView->setBackgroundColor(Palette::background);
    m_tableView->setShowsHorizontalScrollIndicator(false);
    // The offset at the start of a drag is the reference point for the threshold below.
    connect(m_tableView, &ScrollView::draggingStarted, this, [this] { m_dragOffsetY = m_tableView->contentOffset().y(); });
    connect(m_tableView, &ScrollView::contentOffsetChanged, this, [this](const QPointF &offset) {
        // Offset changes outside a drag are ignored. During a drag, moving more than 5 pixels up
        // or down from the start puts the keyboard away.
        if (m_tableView->isDragging() && qAbs(offset.y() - m_dragOffsetY) > kDragEndsEditing)
            endEditing();
    });

    auto *bar = new QWidget(view());
    Background::fill(bar, Qt::white);
    bar->setGeometry(0, tableHeight, W, kBottomBarHeight);
    auto *barLine = new QWidget(bar);
    Background::fill(barLine, Palette::separator);
    barLine->setGeometry(0, 0, W, 1);
    m_submitButton = new QPushButton(bar);
    m_submitButton->setFlat(true);
    m_submitButton->setStyleSheet(QStringLiteral("QPushButton { border: none; }"));
    // The 75-pixel button ends 17.5 pixels from the right edge. At W 375 it starts at 283 (282.5
    // rounded).
    m_submitButton->setGeometry(qRound(W - 17.5 - 75), 0, 75, kBottomBarHeight);
    m_submitButton->setIcon(QIcon(QPixmap::fromImage(ImageView::imageNamed(QStringLiteral("order_evaluate")))));
    m_submitButton->setIconSize({75, kBottomBarHeight});
    connect(m_submitButton, &QPushButton::clicked, this, &EvaluateViewController::submitClick);

    buildRows();
}

void EvaluateViewController::buildRows()
{
    // A rebuild deletes the old cells. m_editCell is a QPointer, so it becomes null rather than
    // pointing at a deleted cell.
    qDeleteAll(m_cells);
    m_cells.clear();
    for (int row = 0; row < int(m_data.size()); ++row) {
        auto *cell = new EvaluateCell(this, row);
        cell->setModel(m_data.at(row));
        // Stars and photos are taken from the stored lists, not from defaults.
        cell->setStar(m_evaluateData.at(row).star);
        cell->setPhotos(m_images.at(row));
        // Each cell reports its own row number, and that number indexes m_evaluateData directly.
        connect(cell, &EvaluateCell::starChanged, this, [this](int r, int star) { m_evaluateData[r].star = star; });
        connect(cell, &EvaluateCell::contentChanged, this,
                [this](int r, const QString &content) { m_evaluateData[r].content = content; });
        connect(cell, &EvaluateCell::photoPicked, this, &EvaluateViewController::addPhoto);
        connect(cell, &EvaluateCell::photoTapped, this, &EvaluateViewController::openBrowser);
        connect(cell, &EvaluateCell::editingBegan, this, [this, cell] { m_editCell = cell; });
        m_tableView->addSubview(cell);
        cell->show();
        m_cells << cell;
    }
    layoutRows();
}

QList<QImage> EvaluateViewController::photos(int row) const
{
    QList<QImage> images;
    for (const ImageModel &photo : m_images.value(row))
        images << photo.image;
    return images;
}

void EvaluateViewController::addPhoto(int row, const QImage &image)
{
    // Rows out of range, null images and rows that already hold three photos are rejected. The
    // list here, not the cell, holds the count that decides.
    if (row < 0 || row >= int(m_images.size()) || image.isNull() || m_images.at(row).size() >= EvaluateCell::maxPhotos)
        return;
    ImageModel photo;
    photo.image = image;
    // Ids start at 1 and only increase, so an upload callback can find its photo even after
    // earlier photos were deleted and the indices shifted.
    photo.id = ++m_lastPhotoId;
    setPhotos(row, m_images.at(row) + QList<ImageModel>{photo});
    upload(photo);
}

void EvaluateViewController::upload(const ImageModel &photo)
{
    // Each photo goes up once, as soon as it is added; what the host answers is kept on the
    // photo, if the member has not deleted it meanwhile. A failed upload is not reported: the
    // review goes without that photo's address.
    const quint64 id = photo.id;
    NetWorking::defaultNetWorking().uploadingImage(
        photo.image, QStringLiteral("imgFile"), QStringLiteral("jpeg"), QStringLiteral("image/jpeg"), this,
        [this, id](qint64 sent, qint64 total) {
            // The photo is looked up by id on every update. A photo deleted in the meantime
            // matches nothing, and the update is dropped.
            int row = 0, index = 0;
            if (ImageModel *shown = this->photo(id, &row, &index)) {
                shown->sent = sent;
                shown->total = total;
                if (EvaluateCell *rowCell = m_cells.value(row))
                    rowCell->setProgress(index, shown->progress());
            }
        },
        [this, id](const QJsonValue &reply) {
            const HeadPortraitChanger::UploadReply stored = HeadPortraitChanger::UploadReply::read(reply);
            int row = 0, index = 0;
            ImageModel *shown = this->photo(id, &row, &index);
            // The path is stored only when the reply reads as ok and the photo still exists.
            if (!stored.ok || !shown)
                return;
            // Once it has an address, the photo is included in evaluateData's "pics". Until then
            // it is left out.
            shown->imageUrl = stored.path;
            if (EvaluateCell *rowCell = m_cells.value(row))
                rowCell->setProgress(index, shown->progress());
        },
        [] {});
}

ImageModel *EvaluateViewController::photo(quint64 id, int *row, int *index)
{
    // This is a linear search over every row's photos, at most three per row. The pointer returned
    // points into m_images and is valid only until that list changes.
    for (int r = 0; r < int(m_images.size()); ++r) {
        QList<ImageModel> &line = m_images[r];
        for (int k = 0; k < int(line.size()); ++k) {
            if (line.at(k).id != id)
                continue;
            if (row)
                *row = r;
            if (index)
                *index = k;
            return &line[k];
        }
    }
    return nullptr;
}

void EvaluateViewController::setPhotos(int row, const QList<ImageModel> &photos)
{
    if (row < 0 || row >= int(m_images.size()))
        return;
    // The list is cut to three photos, whatever the caller passes.
    m_images[row] = photos.mid(0, EvaluateCell::maxPhotos);
    if (EvaluateCell *rowCell = m_cells.value(row))
        rowCell->setPhotos(m_images.at(row));
    // The row's height may have changed, from 208 to the photo height or back, so every row below
    // it is moved.
    layoutRows();
}

void EvaluateViewController::layoutRows()
{
    // Rows are stacked with no gaps, and the content height is their sum. For example, rows of 208
    // and 324 give 532.
    int y = 0;
    for (EvaluateCell *rowCell : std::as_const(m_cells)) {
        rowCell->move(0, y);
        y += rowCell->height();
    }
    m_tableView->setContentSize(QSizeF(Screen::width(), y));
}

void EvaluateViewController::endEditing()
{
    // Only the row that last took focus is checked. If its box no longer has focus, nothing
    // happens.
    if (m_editCell && m_editCell->textView()->hasFocus())
        m_editCell->textView()->clearFocus();
}

void EvaluateViewController::openBrowser(int row, int index)
{
    const QList<QImage> shown = photos(row);
    NavigationController *nav = navigationController();
    if (!nav || index < 0 || index >= int(shown.size()))
        return;
    // The browser receives only the images; the ids, addresses and progress stay in m_images.
    auto *browser = new BrowsePhotoViewController(shown, index);
    // The browser tells, when it closes after a deletion, which of the photos it was given are
    // left; they keep their uploads (finished or still running).
    connect(browser, &BrowsePhotoViewController::imagesChanged, this, [this, row](const QList<int> &kept) {
        const QList<ImageModel> before = m_images.value(row);
        QList<ImageModel> after;
        // Kept indices point into the row's current list, and any that are out of range are
        // skipped. The surviving models keep their id, so their uploads still find them.
        for (int k : kept)
            if (k >= 0 && k < int(before.size()))
                after << before.at(k);
        setPhotos(row, after);
    });
    nav->pushViewController(browser, true);
}

QJsonArray EvaluateViewController::evaluateData() const
{
    QJsonArray lines;
    for (int row = 0; row < int(m_evaluateData.size()); ++row) {
        const Evaluation &line = m_evaluateData.at(row);
        QJsonArray pics;
        // Only photos whose upload has stored an address are included. Photos still uploading, or
        // whose upload did not succeed, are left out.
        for (const ImageModel &photo : m_images.value(row))
            if (!photo.imageUrl.isEmpty())
                pics.append(photo.imageUrl);
        lines.append(QJsonObject{{QStringLiteral("skuid"), line.skuid},
                                 {QStringLiteral("star"), QString::number(line.star)},
                                 {QStringLiteral("content"), line.content},
                                 {QStringLiteral("pics"), pics}});
    }
    return lines;
}

void EvaluateViewController::submitClick()
{
    endEditing();
    if (saysOffline())
        return;
    // The shop defines no request that takes a review, so nothing is sent: the loading indicator
    // is the whole answer for now, and the entries stay in evaluateData() for the request once
    // the server offers one.
    showHUD();
}

void EvaluateViewController::backClick()
{
    if (NavigationController *nav = navigationController())
        nav->popViewControllerAnimated(true);
}
