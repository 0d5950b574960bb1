/*
 * A bottom panel listing the red packets an order may take, over a black shade that closes it when
 * tapped. One value, the panel's rise in points, drives both the shade's alpha and the panel's
 * position through place. showRedPacketView and hideRedPacketView set m_showing and slide that
 * value to rise or to 0. A row tap hands the chosen packet, or none for the last row, to
 * m_selectedBouns and then hides the panel. setShadedBelow lengthens the view under the panel's
 * resting frame so the shade covers that strip too.
 */
#include "cart/InvoiceRedPacketView.h"

#include "cart/InvoiceRedPacketTableCell.h"
#include "core/MyControl.h"
#include "core/Palette.h"
#include "platform/ui/Background.h"
#include "platform/ui/SaneGeometry.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ShadeView.h"
#include "platform/ui/TapGuard.h"

#include <QLabel>
#include <QPointer>

namespace {
constexpr QColor kTitleLine{254, 52, 99};
constexpr QColor kContentBackground{255, 254, 223};
constexpr QColor kNoteColour{255, 104, 50};
constexpr int kTitleFontSize = 14;
constexpr int kNoteFontSize = 16;
} // namespace

InvoiceRedPacketView::InvoiceRedPacketView(const QRect &frame, QWidget *parent) : QWidget(parent)
{
    setGeometry(frame);
    const qreal W = Screen::width();

    m_backgroundView = new ShadeView(Qt::black, 0, this);
    m_backgroundView->setTapAction([this] { hideRedPacketView(); });

    m_bgView = new QWidget(this);
    m_bgView->resize(qRound(W), qRound(panelHeight));

    m_titleLabel = MyControl::createLabelWithFrame(pixelRect({0, 0, W, titleHeight}), kTitleFontSize,
                                                   QStringLiteral("选择红包"), Qt::black, m_bgView);
    m_titleLabel->setFont(Palette::boldSystemFont(kTitleFontSize));
    m_titleLabel->setAlignment(Qt::AlignCenter);
    m_titleLabel->setStyleSheet(QStringLiteral("QLabel { color: black; background: white; border-top-left-radius: 5px; "
                                               "border-top-right-radius: 5px; }"));
    auto *line = new QWidget(m_bgView);
    line->setGeometry(pixelRect({0, contentTop - 0.5, W, 0.5}));
    Background::fill(line, kTitleLine);

    auto *content = new QWidget(m_bgView);
    content->setGeometry(pixelRect({0, contentTop, W, panelHeight - contentTop}));
    Background::fill(content, kContentBackground);
    m_noRedPacket = MyControl::createLabelWithFrame(pixelRect({0, 45, W, 22}), kNoteFontSize, QString(), kNoteColour, content);
    m_noRedPacket->setAlignment(Qt::AlignCenter);
    m_noRedPacket->setWordWrap(false);

    m_tableView = new TableView(TableView::Style::Plain, content);
    m_tableView->setGeometry(content->rect());
    m_tableView->setRowHeight(InvoiceRedPacketTableCell::rowHeight);
    m_tableView->setSeparatorStyle(TableView::SeparatorStyle::None);
    m_tableView->setBackgroundColor(Palette::background);
    m_tableView->registerClass(QString::fromLatin1(InvoiceRedPacketTableCell::reuseIdentifier),
                               [](const QString &) { return new InvoiceRedPacketTableCell; });
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_tableView->hide();

    m_slide.setDuration(slideMs);
    m_slide.setEasingCurve(QEasingCurve::InOutQuad);
    connect(&m_slide, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) { place(value.toReal()); });
    // Progress 0 is the resting state: shade alpha 0 and the panel's top at height − m_shadedBelow
    // + restBelow.
    place(0);
}

InvoiceRedPacketView::~InvoiceRedPacketView()
{
    // Stops the slide before the members and child widgets it moves are destroyed.
    m_slide.stop();
}

void InvoiceRedPacketView::setRedPacketArray(const QList<BonusModel> &redPacketArray,
                                             const std::optional<BonusModel> &selectedBounsModel, bool isDiscount)
{
    m_redPacketArray = redPacketArray;
    m_selectedBounsModel = selectedBounsModel;
    m_isDiscount = isDiscount;
    // The note lies under the table, which covers it unless the list is empty; isDiscount picks
    // which note it shows.
    m_noRedPacket->setText(isDiscount ? discountNote() : emptyNote());
    m_tableView->setVisible(!m_redPacketArray.isEmpty());
    m_tableView->reloadData();
}

void InvoiceRedPacketView::setShadedBelow(int height)
{
    // The height without the old strip is taken before the strip changes, and a negative height
    // counts as 0. E.g. height 500 with strip 0 and a new strip of 49 gives 549; the resize
    // re-places the panel, and since place subtracts the strip, the panel does not move.
    const int frameHeight = this->height() - m_shadedBelow;
    m_shadedBelow = qMax(0, height);
    resize(width(), frameHeight + m_shadedBelow);
}

void InvoiceRedPacketView::showRedPacketView(QWidget *view)
{
    if (!view)
        return;
    // Moved onto the given view so that any screen can host the chooser; raise then puts it above
    // that view's other children.
    if (parentWidget() != view)
        setParent(view);
    raise();
    show();
    m_showing = true;
    // Animates from the current progress, so a show that interrupts a half-done hide turns the
    // panel back up from where it is.
    animateTo(rise, {});
}

void InvoiceRedPacketView::hideRedPacketView()
{
    // Hiding a chooser that is not showing does nothing.
    if (!m_showing)
        return;
    m_showing = false;
    animateTo(0, [this] {
        // Shown again while sliding down: it stays.
        if (!m_showing)
            hide();
    });
}

void InvoiceRedPacketView::animateTo(qreal target, std::function<void()> done)
{
    m_slide.stop();
    // Drops the done callback of any slide cut short here, so an interrupted hide cannot hide the
    // panel later.
    disconnect(&m_slide, &QVariantAnimation::finished, this, nullptr);
    // With animations off, or while not on screen, the end state is placed at once and the
    // callback runs before returning.
    if (!Animations::enabled() || !isVisible()) {
        place(target);
        if (done)
            done();
        return;
    }
    if (done)
        connect(&m_slide, &QVariantAnimation::finished, this, std::move(done));
    m_slide.setStartValue(m_progress);
    m_slide.setEndValue(target);
    m_slide.start();
    // Up or down, the window takes no tap while the panel slides.
    TapGuard::screenRevealed(this, &m_slide);
}

void InvoiceRedPacketView::place(qreal progress)
{
    m_progress = progress;
    // Alpha and position move linearly with progress; at progress rise/2 the shade is at half of
    // shownDim and the panel halfway up.
    m_backgroundView->setAlpha(shownDim * progress / rise);
    m_bgView->move(0, qRound(height() - m_shadedBelow + restBelow - progress));
}

void InvoiceRedPacketView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_backgroundView->setGeometry(rect());
    // Re-placed at the current progress so the panel follows the new bottom edge and the shade
    // fills the new size.
    place(m_progress);
}

bool InvoiceRedPacketView::isChosen(const std::optional<BonusModel> &bonus) const
{
    // An empty choice matches only the empty row, so "不使用红包" is marked when no packet is chosen;
    // packets match by ID alone.
    if (!bonus || !m_selectedBounsModel)
        return !bonus && !m_selectedBounsModel;
    return bonus->ID() == m_selectedBounsModel->ID();
}

int InvoiceRedPacketView::numberOfRowsInSection(TableView *, int)
{
    // The packets and "不使用红包"; nothing at all when there is no packet.
    return m_redPacketArray.isEmpty() ? 0 : int(m_redPacketArray.size()) + 1;
}

TableViewCell *InvoiceRedPacketView::cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    auto *cell = static_cast<InvoiceRedPacketTableCell *>(tableView->dequeueReusableCellWithIdentifier(
        QString::fromLatin1(InvoiceRedPacketTableCell::reuseIdentifier), indexPath));
    std::optional<BonusModel> bonus;
    // The row past the list has no packet and stands for "不使用红包".
    if (indexPath.row >= 0 && indexPath.row < m_redPacketArray.size())
        bonus = m_redPacketArray.at(indexPath.row);
    cell->setBonusModel(bonus, isChosen(bonus));
    return cell;
}

void InvoiceRedPacketView::didSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    std::optional<BonusModel> bonus;
    if (indexPath.row >= 0 && indexPath.row < m_redPacketArray.size())
        bonus = m_redPacketArray.at(indexPath.row);
    // The hand-back may change this chooser (a new list); hide with what was chosen first.
    QPointer<InvoiceRedPacketView> alive(this);
    if (m_selectedBouns) {
        // The callback is copied before the call, so it stays valid even if the hand-back replaces
        // m_selectedBouns.
        const SelectedBouns handBack = m_selectedBouns;
        handBack(bonus);
    }
    // Skipped when the hand-back destroyed this view.
    if (alive)
        hideRedPacketView();
}
