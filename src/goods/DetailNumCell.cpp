/*
 * Builds the quantity row and keeps its count only in the label's text, since every read goes back
 * through countOf. The buttons and the count's tap lead to addGoods, minusGoods and goodsCount.
 * Each change goes through showCount, which rewrites the label and calls updateButtons to refresh
 * the button states, and then report hands the text to the owner. The wheel is a PickerSheet whose
 * confirmed signal leads to ensureCount, which turns the chosen row back into a count.
 */
#include "goods/DetailNumCell.h"

#include "core/MyControl.h"
#include "core/Palette.h"
#include "core/PickerSheet.h"
#include "core/ViewExtension.h"
#include "goods/ImageButton.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TapRecognizer.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/ViewController.h"

#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

namespace {
constexpr int countPixelSize = 13;
constexpr int buttonSide = 28;
constexpr qreal buttonY = 11;
// The three controls sit side by side from x 67.5: minus over 67.5 to 95.5, the count over 95.5 to
// 130.5, and plus over 130.5 to 158.5.
constexpr qreal minusX = 67.5;
constexpr qreal countWidth = 35;

} // namespace

int DetailNumCell::countOf(const QString &text)
{
    bool ok = false;
    // A text that is not a whole number, such as "abc", reads as 1. Numbers are clamped, so " 12 "
    // is 12, "0" is 1 and "20000" is 9999.
    const int count = text.trimmed().toInt(&ok);
    return ok ? qBound(minimumCount, count, maximumCount) : minimumCount;
}

DetailNumCell::DetailNumCell(Style style, const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(style, reuseIdentifier, parent)
{
    setSelectionStyle(SelectionStyle::None);
    MyControl::createLabelWithFrame(QRectF(17.5, 0, 50, 50).toRect(), Palette::titleFontSize, QStringLiteral("数量:"),
                                    Qt::black, contentView());

    m_minusButton = new ImageButton(QStringLiteral("cart_count_minus"), QStringLiteral("cart_count_minus1"),
                                    contentView());
    m_minusButton->setObjectName(QStringLiteral("minusButton"));
    m_minusButton->setGeometry(QRectF(minusX, buttonY, buttonSide, buttonSide).toRect());
    connect(m_minusButton, &QAbstractButton::clicked, this, &DetailNumCell::minusGoods);

    m_countLabel = new QLabel(QStringLiteral("1"), contentView());
    m_countLabel->setObjectName(QStringLiteral("countLabel"));
    m_countLabel->setAlignment(Qt::AlignCenter);
    QFont font = m_countLabel->font();
    font.setPixelSize(countPixelSize);
    m_countLabel->setFont(font);
    m_countLabel->setGeometry(QRectF(minusX + buttonSide, buttonY, countWidth, buttonSide).toRect());
    // The tap always reaches goodsCount, which checks m_tappable itself before opening the wheel.
    new TapRecognizer(m_countLabel, [this] { goodsCount(); });

    m_addButton = new ImageButton(QStringLiteral("cart_count_add"), QStringLiteral("cart_count_add1"), contentView());
    m_addButton->setObjectName(QStringLiteral("addButton"));
    m_addButton->setGeometry(QRectF(minusX + buttonSide + countWidth, buttonY, buttonSide, buttonSide).toRect());
    m_addButton->setChecked(true);
    connect(m_addButton, &QAbstractButton::clicked, this, &DetailNumCell::addGoods);

    m_wheel = new PickerSheet(this);
    QStringList counts;
    // The rows hold 1 to 50 in order, so row r stands for the count r + minimumCount.
    for (int n = minimumCount; n <= wheelMaximum; ++n)
        counts << QString::number(n);
    m_wheel->setItems(0, counts);
    connect(m_wheel, &PickerSheet::confirmed, this, &DetailNumCell::ensureCount);

    // Sets the buttons for the label's first "1": minus is disabled and plus is enabled.
    updateButtons();
}

DetailNumCell::~DetailNumCell() = default;

QWidget *DetailNumCell::controlView() const
{
    return m_wheel->controlView();
}

int DetailNumCell::count() const
{
    return countOf(m_countLabel->text());
}

void DetailNumCell::setCount(const QString &count)
{
    showCount(countOf(count));
}

void DetailNumCell::setIsalone(const QString &isalone)
{
    m_isalone = isalone;
    updateButtons();
}

void DetailNumCell::showCount(int count)
{
    m_countLabel->setText(QString::number(count));
    updateButtons();
}

// The minus button shows its active look whenever there is something to take away; at either
// end of the range the button that would leave it is disabled.
void DetailNumCell::updateButtons()
{
    // Only the exact text "1" fixes the quantity. Any other isalone value, including one never
    // set, leaves the controls live.
    const bool fixed = m_isalone == QLatin1String("1");
    const int n = count();
    m_minusButton->setChecked(n > minimumCount);
    m_minusButton->setEnabled(!fixed && n > minimumCount);
    m_addButton->setEnabled(!fixed && n < maximumCount);
    m_tappable = !fixed;
    m_countLabel->setCursor(m_tappable ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void DetailNumCell::report()
{
    if (m_goodsNum) {
        // The call goes through a copy, so the callable stays alive even if the owner replaces
        // m_goodsNum through setGoodsNum while it runs.
        const auto goodsNum = m_goodsNum;
        goodsNum(m_countLabel->text());
    }
}

void DetailNumCell::addGoods()
{
    // At 9999, or when the quantity is fixed, plus changes nothing and reports nothing.
    if (m_isalone == QLatin1String("1") || count() >= maximumCount)
        return;
    showCount(count() + 1);
    report();
}

void DetailNumCell::minusGoods()
{
    // At 1, or when the quantity is fixed, the count stays and nothing is reported; the button
    // states are still refreshed.
    if (m_isalone == QLatin1String("1") || count() <= minimumCount) {
        updateButtons();
        return;
    }
    showCount(count() - 1);
    report();
}

QWidget *DetailNumCell::wheelHost() const
{
    // Over the whole screen, the tab bar included.
    if (ViewController *screen = ViewExtension::viewController(this)) {
        if (TabBarController *tabs = screen->tabBarController())
            return tabs->view();
    }
    // Without a tab bar controller, the wheel covers the row's top-level window.
    return window();
}

void DetailNumCell::goodsCount()
{
    if (!m_tappable)
        return;
    QWidget *host = wheelHost();
    if (!host)
        return;
    // The wheel opens on the count shown, so "确定" alone keeps it; a count beyond the wheel
    // opens it on its last row.
    m_wheel->selectRow(0, qMin(count(), wheelMaximum) - minimumCount);
    PickerSheet::Look look;
    look.panelHeight = wheelHeight;
    look.dimmedBottomInset = wheelHeight;
    look.ensureRightInset = 50 + 40;
    m_wheel->showOn(host, look);
}

bool DetailNumCell::isWheelOpen() const
{
    return m_wheel->isOpen();
}

void DetailNumCell::cancelCount()
{
    m_wheel->close();
}

void DetailNumCell::ensureCount()
{
    const int row = m_wheel->selectedRow(0);
    cancelCount();
    // A negative row is ignored, and so is any confirmation while the quantity is fixed; the sheet
    // is closed either way.
    if (row < 0 || m_isalone == QLatin1String("1"))
        return;
    // Row 6 gives the count 7; the bound keeps the result within the wheel's 1 to 50.
    showCount(qBound(minimumCount, row + minimumCount, wheelMaximum));
    report();
}


void DetailNumCell::paintEvent(QPaintEvent *event)
{
    TableViewCell::paintEvent(event);
    QPainter painter(this);
    // Draws the row's top separator, then half-point lines along the top of the count label and
    // just below its bottom, framing the count between the buttons.
    painter.fillRect(QRectF(0, 0, width(), 0.5), Palette::separator);
    const QRectF count = m_countLabel->geometry();
    painter.fillRect(QRectF(count.left(), count.top(), count.width(), 0.5), Palette::separator);
    painter.fillRect(QRectF(count.left(), count.bottom() + 0.5, count.width(), 0.5), Palette::separator);
}
