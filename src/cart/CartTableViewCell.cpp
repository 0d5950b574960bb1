/*
 * Builds and runs the editable cart row: a white card with select mark, picture, discount badge,
 * name, variant and price, plus delete, minus, count and plus controls on the content view.
 * setModel stores a line and reruns layoutSubviews, which refreshes every control from it. User
 * actions never change the stored line; they go to the delegate as a selection, or through askFor
 * as a requested count, with removal requested as "0". A count can also be picked on a PickerSheet
 * wheel shown over the tab bar's view.
 */
#include "cart/CartTableViewCell.h"

#include "core/FittedText.h"
#include "core/MyControl.h"
#include "core/NetWorking.h"
#include "core/Palette.h"
#include "core/PickerSheet.h"
#include "core/Quantity.h"
#include "core/ScreenRoutes.h"
#include "core/ViewExtension.h"
#include "goods/ImageButton.h"
#include "platform/ui/Background.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SaneGeometry.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TapRecognizer.h"
#include "platform/ui/TabBarController.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPushButton>

#include <algorithm>

namespace {
// kCountWidth and kCountHeight size the count box, and kButtonSide sizes the square minus and plus
// buttons beside it.
constexpr qreal kCardLeft = 6;
constexpr qreal kMarkLeft = 12;
constexpr qreal kMarkSide = 20;
constexpr qreal kPictureSide = 70;
constexpr qreal kButtonSide = 28;
constexpr qreal kCountWidth = 35;
constexpr qreal kCountHeight = 27.5;
constexpr int kNameFontSize = 12;
constexpr int kPriceFontSize = 17;
constexpr QColor kPriceRed{226, 0, 0};

qreal screenWidth() { return Screen::mainBounds().width(); }
} // namespace

CartTableViewCell::CartTableViewCell(QWidget *parent)
    : TableViewCell(Style::Default, QString::fromLatin1(reuseIdentifier), parent)
{
    setSelectionStyle(SelectionStyle::None);
    // Every x position below comes from the screen width, not from the cell's width.
    const qreal W = screenWidth();
    Background::fill(contentView(), Palette::background);

    m_bgView = new QWidget(contentView());
    m_bgView->setGeometry(pixelRect({kCardLeft, 0, W - 12, rowHeight}));
    Background::fill(m_bgView, Qt::white);

    m_selectBoxImageView = new ImageView(m_bgView);
    m_selectBoxImageView->setGeometry(pixelRect({kMarkLeft, 30, kMarkSide, kMarkSide}));
    m_selectBoxImageView->setImageNamed(QStringLiteral("selectbox_no"));
    // The visible mark is an image. This transparent checkable button over the mark's area (41
    // wide, from 10 to 70 high) holds the selection state and takes the tap.
    auto *selectArea = new QPushButton(m_bgView);
    selectArea->setFlat(true);
    selectArea->setCheckable(true);
    selectArea->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    selectArea->setGeometry(pixelRect({0, 10, kMarkLeft + kMarkSide + 9, 60}));
    connect(selectArea, &QPushButton::clicked, this, [this] { selectBuyGoods(); });
    m_selectBoxBtn = selectArea;

    // The picture starts 3 points right of the mark: 12 + 20 + 3 = 35.
    const qreal pictureLeft = kMarkLeft + kMarkSide + 3;
    m_imgView = new ImageView(m_bgView);
    m_imgView->setGeometry(pixelRect({pictureLeft, 5, kPictureSide, kPictureSide}));
    m_imgView->setImageNamed(QStringLiteral("empty140-140"));
    m_imgView->setUserInteractionEnabled(true);
    connect(m_imgView, &ImageView::clicked, this, &CartTableViewCell::goodsDetail);
    m_isDiscountImageView = new ImageView(m_bgView);
    // The badge covers the bottom 15 points of the picture: top 5 + 70 − 15 = 60.
    m_isDiscountImageView->setGeometry(pixelRect({pictureLeft, 5 + kPictureSide - 15, kPictureSide, 15}));
    m_isDiscountImageView->setImageNamed(QStringLiteral("cart_isdiscount"));
    m_isDiscountImageView->hide();

    // Name, variant and price get no frame here; layoutSubviews sizes them for the current name.
    m_describeLabel = MyControl::createLabelWithFrame(QRect(), kNameFontSize, QString(), Palette::secondaryText, m_bgView);
    m_variantLabel = MyControl::createLabelWithFrame(QRect(), 11, QString(), Palette::hintText, m_bgView);
    m_variantLabel->setWordWrap(false);
    m_moneyLabel = MyControl::createLabelWithFrame(QRect(), kPriceFontSize, QString(), kPriceRed, m_bgView);
    m_moneyLabel->setWordWrap(false);

    // The delete button sits on contentView, not on the card, at the top right.
    auto *deleteButton = new ImageButton(QStringLiteral("delete_x"), QString(), contentView());
    deleteButton->setGeometry(pixelRect({W - 40, 0, 40, 30}));
    connect(deleteButton, &QAbstractButton::clicked, this, &CartTableViewCell::delGoods);
    m_deletButton = deleteButton;

    // The count sits 18 points from the card's right edge with its buttons on both sides.
    const qreal countLeft = W - 18 - kCountWidth - 27.5;
    // With W = 375, the count box spans 375 − 18 − 35 − 27.5 = 294.5 to 329.5, at top 40.
    const qreal countTop = 50 - 10;
    m_countLabel = new QLabel(contentView());
    m_countLabel->setAlignment(Qt::AlignCenter);
    m_countLabel->setFont(Palette::systemFont(13));
    m_countLabel->setGeometry(pixelRect({countLeft, countTop, kCountWidth, kCountHeight}));
    m_countLabel->setStyleSheet(
        QStringLiteral("QLabel { border: 1px solid %1; }").arg(Palette::styleSheetColor(Palette::separator)));
    // Tapping the count opens the wheel instead of stepping by one.
    new TapRecognizer(m_countLabel, [this] { goodsCount(); });
    m_countLabel->setCursor(Qt::PointingHandCursor);
    m_minusButton = new ImageButton(QStringLiteral("cart_count_minus1"), QStringLiteral("cart_count_minus"), contentView());
    // Minus and plus overlap the count box by half a point on each side, so their edges meet it.
    m_minusButton->setGeometry(pixelRect({countLeft - kButtonSide + 0.5, countTop, kButtonSide, kButtonSide}));
    connect(m_minusButton, &QAbstractButton::clicked, this, &CartTableViewCell::minusGoods);
    m_addButton = new ImageButton(QStringLiteral("cart_count_add1"), QString(), contentView());
    m_addButton->setGeometry(pixelRect({countLeft + kCountWidth - 0.5, countTop, kButtonSide, kButtonSide}));
    connect(m_addButton, &QAbstractButton::clicked, this, &CartTableViewCell::addGoods);

    m_dottedLine = new ImageView(m_bgView);
    m_dottedLine->setGeometry(pixelRect({27.5, 0, W - 12 - 27.5 - 6, 1}));
    m_dottedLine->setImageNamed(QStringLiteral("xuxian2"));

    // The wheel lists 1 to wheelRows as text. A confirmed row index i asks for count i + 1, so the
    // first row asks for 1.
    m_picker = new PickerSheet(this);
    QStringList rows;
    for (int n = 1; n <= wheelRows; ++n)
        rows << QString::number(n);
    m_picker->setItems(0, rows);
    connect(m_picker, &PickerSheet::confirmed, this, [this](const QList<int> &chosen) {
        // An empty choice or a negative index asks for nothing.
        if (!chosen.isEmpty() && chosen.first() >= 0)
            askFor(QString::number(chosen.first() + 1));
    });
}

CartTableViewCell::~CartTableViewCell() = default;

void CartTableViewCell::setModel(const CartListModel &model)
{
    m_model = model;
    // Called directly so the controls update at once, without waiting for the next layout pass.
    layoutSubviews();
}

void CartTableViewCell::setDelegate(CartTableViewCellDelegate *delegate)
{
    m_delegate = DelegateRef<CartTableViewCellDelegate>(delegate);
}

void CartTableViewCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    const bool selected = m_model.isSelected();
    // Both the hidden button and the visible mark follow the line's flag, so a recycled cell shows
    // its new line's state.
    m_selectBoxBtn->setChecked(selected);
    m_selectBoxImageView->setImageNamed(selected ? QStringLiteral("selectbox_yes") : QStringLiteral("selectbox_no"));
    m_imgView->setImageWithURL(
        NetWorking::defaultNetWorking().imageAddress(m_model.productInfo().pic(), QStringLiteral("1")),
        QStringLiteral("empty140-140"));
    m_describeLabel->setText(m_model.productInfo().name());
    m_isDiscountImageView->setVisible(m_model.isDiscounted());

    // The name column starts 10 points past the picture's right edge; right() + 1 is the first
    // pixel after the picture.
    const qreal nameLeft = m_imgView->geometry().right() + 1 + 10;
    const qreal cardWidth = m_bgView->width();
    const qreal nameWidth = cardWidth - (m_imgView->geometry().right() + 1) - 43;
    const qreal textWidth = QFontMetricsF(Palette::systemFont(kNameFontSize)).horizontalAdvance(m_describeLabel->text());
    // The minus button lives on contentView, so kCardLeft is subtracted to bring its x into the
    // card's coordinates, where the price label lives.
    const qreal minusLeft = m_minusButton->x() - kCardLeft;
    // On a narrow screen the price ends before the stepper, its font shrinking to fit.
    const auto priceWidth = [&](qreal width) { return std::max<qreal>(0, std::min(width, minusLeft - 2 - nameLeft)); };
    // A one-line name gets 18 points at 10, with the variant at 30 and the price at 50. A longer
    // name gets 30 points, which pushes the variant to 40 and the price to 55, with a price cap of
    // 92 instead of 100. On a 375-wide screen the name starts near 115 and minus near 261, so
    // priceWidth leaves about 144 and the price keeps its full 100.
    if (textWidth < nameWidth) {
        m_describeLabel->setGeometry(pixelRect({nameLeft, 10, nameWidth, 18}));
        m_variantLabel->setGeometry(pixelRect({nameLeft, 30, minusLeft - nameLeft, 15}));
        m_moneyLabel->setGeometry(pixelRect({nameLeft, 50, priceWidth(100), 25}));
    } else {
        m_describeLabel->setGeometry(pixelRect({nameLeft, 5 + 5, nameWidth, 30}));
        m_variantLabel->setGeometry(pixelRect({nameLeft, 40, nameWidth, 15}));
        m_moneyLabel->setGeometry(pixelRect({nameLeft, 55, priceWidth(92), 25}));
    }
    // This shows the unit price, not the line amount, with two decimals; an unreadable price shows
    // as "￥--".
    m_moneyLabel->setText(CartListModel::priceText(m_model.unitPrice(), 2));
    FittedText::shrink(m_moneyLabel, kPriceFontSize);
    // A count that cannot be read shows as such and cannot be stepped; the wheel still sets one.
    const std::optional<int> count = m_model.quantity();
    m_countLabel->setText(CartListModel::countText(count));
    m_minusButton->setChecked(!count);
    // Plus is off when the count is unreadable or already at Quantity::maximum, the same test
    // addGoods makes.
    m_addButton->setEnabled(count && *count < Quantity::maximum);
    // A line that cannot be read cannot be bought: its box stays clear.
    m_selectBoxBtn->setEnabled(m_model.isReadable());
    m_variantLabel->setText(m_model.attributesText());
}

void CartTableViewCell::prepareForReuse()
{
    TableViewCell::prepareForReuse();
    // A default line replaces the old one, and any open wheel is closed so it cannot confirm a
    // count for the next line shown here.
    m_model = CartListModel();
    m_picker->close();
}

void CartTableViewCell::askFor(const QString &num)
{
    // Every count request, including removal as "0", goes through here; with no delegate nothing
    // is sent.
    if (CartTableViewCellDelegate *delegate = m_delegate.get())
        delegate->updateCartGoodsNum(num, this);
}

void CartTableViewCell::selectBuyGoods()
{
    // The button has toggled itself already; the mark follows it, the screen changes the cart.
    const bool selected = m_selectBoxBtn->isChecked();
    m_selectBoxImageView->setImageNamed(selected ? QStringLiteral("selectbox_yes") : QStringLiteral("selectbox_no"));
    if (CartTableViewCellDelegate *delegate = m_delegate.get())
        delegate->selectCartGoods(this, selected);
}

void CartTableViewCell::goodsDetail()
{
    // Walks up to the owning screen; without a screen or a navigation controller the tap does
    // nothing.
    ViewController *screen = ViewExtension::viewController(this);
    NavigationController *nav = screen ? screen->navigationController() : nullptr;
    if (!nav)
        return;
    // Opens the goods page by the goods id from productInfo, not by the line's SKU id.
    nav->pushViewController(
        ScreenRoutes::make(ScreenRoutes::GoodsDetail, {{QStringLiteral("goodsID"), m_model.productInfo().ID()}}), true);
}

void CartTableViewCell::addGoods()
{
    // "+" has no bound of its own (the wheel's 50 is only the wheel's): it stops only where the
    // next count could not be read back from the cart.
    const std::optional<int> count = m_model.quantity();
    if (count && *count < Quantity::maximum)
        askFor(QString::number(*count + 1));
}

void CartTableViewCell::minusGoods()
{
    const std::optional<int> count = m_model.quantity();
    // An unreadable count cannot be stepped down.
    if (!count)
        return;
    // The count is never stepped below 1; at 1 the user is asked to confirm removal instead.
    if (*count == 1) {
        showRemovalAlert();
        return;
    }
    askFor(QString::number(*count - 1));
}

void CartTableViewCell::delGoods()
{
    showRemovalAlert();
}

void CartTableViewCell::showRemovalAlert()
{
    auto *alert = new AlertView(QString(), QStringLiteral("您确定要放弃购买此商品吗？"), this, QStringLiteral("取消"),
                                {QStringLiteral("确定")});
    // The tag lets alertViewClickedButtonAtIndex tell the removal alert apart from any other alert
    // that reports to this cell.
    alert->setTag(removalAlertTag);
    alert->show();
}

void CartTableViewCell::alertViewClickedButtonAtIndex(AlertView *alertView, int buttonIndex)
{
    // Only button index 1, the single non-cancel button, of the removal alert requests "0"; any
    // other button or alert does nothing.
    if (alertView->tag() == removalAlertTag && buttonIndex == 1)
        askFor(QStringLiteral("0"));
}

void CartTableViewCell::goodsCount()
{
    // The wheel covers the tab bar controller's view when there is one, so it also covers the tab
    // bar; otherwise it goes over the cell's window.
    QWidget *host = window();
    if (ViewController *screen = ViewExtension::viewController(this))
        if (TabBarController *tabs = screen->tabBarController())
            host = tabs->view();
    m_picker->showOn(host);
}

void CartTableViewCell::cancelCount()
{
    // Closes the wheel; no count is asked for here.
    m_picker->close();
}

