#include "member/EvaluateViewController.h"

#include "core/BarButtonItem.h"
#include "core/Palette.h"
#include "member/BrowsePhotoViewController.h"
#include "member/EvaluateCell.h"
#include "member/PackageModel.h"
#include "platform/ui/Background.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

#include <QIcon>
#include <QJsonObject>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>

namespace {
constexpr int kBottomBarHeight = 49;
constexpr int kNavigationBarHeight = 64;
} // namespace

EvaluateViewController::EvaluateViewController(QObject *parent) : BaseViewController(parent)
{
    setHidesBottomBarWhenPushed(true);
    setType(Review);
}

void EvaluateViewController::setType(int type)
{
    m_type = type == AdditionalReview ? AdditionalReview : Review;
    setTitle(m_type == AdditionalReview ? QStringLiteral("追加评价") : QStringLiteral("评价"));
}

void EvaluateViewController::setModel(const OrderModel &model)
{
    m_model = model;
    m_data.clear();
    for (const PackageModel &parcel : model.packageList().value_or(QList<PackageModel>()))
        m_data << parcel.goodsList();
    m_images = QList<QList<QImage>>(m_data.size());
    m_evaluateData.clear();
    for (const PackageGoodsModel &line : std::as_const(m_data))
        m_evaluateData << Evaluation{line.skuid(), 5, QString()};
    if (m_rows)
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
    const int tableHeight = Screen::height() - kNavigationBarHeight - kBottomBarHeight;
    m_tableView = new QScrollArea(view());
    m_tableView->setGeometry(0, 0, W, tableHeight);
    m_tableView->setFrameShape(QFrame::NoFrame);
    m_tableView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_rows = new QWidget;
    Background::fill(m_rows, Palette::background);
    m_tableView->setWidget(m_rows);

    auto *bar = new QWidget(view());
    Background::fill(bar, Qt::white);
    bar->setGeometry(0, tableHeight, W, kBottomBarHeight);
    auto *barLine = new QWidget(bar);
    Background::fill(barLine, Palette::separator);
    barLine->setGeometry(0, 0, W, 1);
    m_submitButton = new QPushButton(bar);
    m_submitButton->setFlat(true);
    m_submitButton->setStyleSheet(QStringLiteral("QPushButton { border: none; }"));
    m_submitButton->setGeometry(qRound(W - 17.5 - 75), 0, 75, kBottomBarHeight);
    m_submitButton->setIcon(QIcon(QPixmap::fromImage(ImageView::imageNamed(QStringLiteral("order_evaluate")))));
    m_submitButton->setIconSize({75, kBottomBarHeight});
    connect(m_submitButton, &QPushButton::clicked, this, &EvaluateViewController::submitClick);

    buildRows();
}

void EvaluateViewController::buildRows()
{
    qDeleteAll(m_cells);
    m_cells.clear();
    for (int row = 0; row < int(m_data.size()); ++row) {
        auto *cell = new EvaluateCell(this, row, m_rows);
        cell->setModel(m_data.at(row));
        cell->setStar(m_evaluateData.at(row).star);
        cell->setPhotos(m_images.at(row));
        connect(cell, &EvaluateCell::starChanged, this, [this](int r, int star) { m_evaluateData[r].star = star; });
        connect(cell, &EvaluateCell::contentChanged, this,
                [this](int r, const QString &content) { m_evaluateData[r].content = content; });
        connect(cell, &EvaluateCell::photoPicked, this, [this](int r, const QImage &image) {
            QList<QImage> photos = m_images.at(r);
            if (photos.size() < EvaluateCell::maxPhotos)
                setPhotos(r, photos << image);
        });
        connect(cell, &EvaluateCell::photoTapped, this, &EvaluateViewController::openBrowser);
        cell->show();
        m_cells << cell;
    }
    layoutRows();
}

void EvaluateViewController::setPhotos(int row, const QList<QImage> &photos)
{
    if (row < 0 || row >= int(m_images.size()))
        return;
    m_images[row] = photos.mid(0, EvaluateCell::maxPhotos);
    if (EvaluateCell *rowCell = m_cells.value(row))
        rowCell->setPhotos(m_images.at(row));
    layoutRows();
}

void EvaluateViewController::layoutRows()
{
    int y = 0;
    for (EvaluateCell *rowCell : std::as_const(m_cells)) {
        rowCell->move(0, y);
        y += rowCell->height();
    }
    m_rows->resize(Screen::width(), y);
}

void EvaluateViewController::openBrowser(int row, int index)
{
    const QList<QImage> photos = m_images.value(row);
    NavigationController *nav = navigationController();
    if (!nav || index < 0 || index >= int(photos.size()))
        return;
    auto *browser = new BrowsePhotoViewController(photos, index);
    // The browser hands the photos back when it closes after a deletion.
    connect(browser, &BrowsePhotoViewController::imagesChanged, this,
            [this, row](const QList<QImage> &kept) { setPhotos(row, kept); });
    nav->pushViewController(browser, true);
}

QJsonArray EvaluateViewController::evaluateData() const
{
    QJsonArray lines;
    for (const Evaluation &line : m_evaluateData)
        lines.append(QJsonObject{{QStringLiteral("skuid"), line.skuid},
                                 {QStringLiteral("star"), QString::number(line.star)},
                                 {QStringLiteral("content"), line.content},
                                 {QStringLiteral("pics"), QJsonArray()}});
    return lines;
}

void EvaluateViewController::submitClick()
{
    // The shop defines no request that takes a review, nor where the photos would be kept, so
    // the form sends nothing (and uploads no photo): the entries stay in evaluateData() for the
    // request once the server offers one.
}

void EvaluateViewController::backClick()
{
    if (NavigationController *nav = navigationController())
        nav->popViewControllerAnimated(true);
}
