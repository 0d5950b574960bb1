/*
 * Drives the variant sheet. The table asks it for rows, heights and cells, all read from the
 * records its owner set. Attribute taps and quantity changes go out to its delegate. selectedSku,
 * isPurchasable and goodsNum read back those same records, so the cart acts on what the sheet
 * shows. showOver, hideDetailModelView and animateTo share m_showing, m_transition and the mask,
 * and each new slide starts from where the sheet and mask stand. The tips row's timer is paused
 * and resumed along with the sheet.
 */
#include "goods/DetailModelView.h"

#include "core/NotificationNames.h"
#include "goods/DetailAttrbuteCell.h"
#include "goods/DetailModelDesCell.h"
#include "goods/DetailModelDesCellModel.h"
#include "goods/DetailNumCell.h"
#include "goods/DetailTipsCell.h"
#include "goods/ImageButton.h"
#include "platform/ui/ShadeView.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Screen.h"

#include <QTimer>
#include <QVariantAnimation>

#include <cmath>

namespace {
constexpr int blankBelowRows = 50;
const QString plainCellIdentifier = QStringLiteral("DetailModelViewPlainCell");
} // namespace

qreal DetailModelView::rowHeight(const QVariantMap &row)
{
    bool ok = false;
    const qreal height = row.value(QLatin1String(cellHeightKey)).toDouble(&ok);
    // Only a finite, positive number passes. A missing entry, unparsable text, NaN, infinity or a
    // negative value gives 0, so a bad record becomes an empty row.
    return ok && std::isfinite(height) && height > 0 ? height : 0;
}

int DetailModelView::heightForRows(const QList<QVariantMap> &rows)
{
    // Example: rows of 75, 40 and 50 give 30 + 50 + 165 = 245, and qCeil rounds a fractional total
    // up.
    qreal sum = closeStripHeight + blankBelowRows;
    for (const QVariantMap &row : rows)
        sum += rowHeight(row);
    return qCeil(sum);
}

DetailModelView::DetailModelView(const QRect &frame, QWidget *parent) : QWidget(parent)
{
    setGeometry(frame);
    // Kept as the wanted height; showOver may shrink the real height to fit a host but always
    // measures against this.
    m_fullHeight = frame.height();

    // Transparent over the mask; the picture is what shows.
    m_closeButton = new ImageButton(QStringLiteral("close_white"), QString(), this);
    m_closeButton->setObjectName(QStringLiteral("closeButton"));
    // The button spans the whole 30-point strip, so a tap anywhere on it closes the sheet.
    m_closeButton->setGeometry(0, 0, frame.width(), closeStripHeight);
    // 13 points square, 5 points from the right edge; 8.5 + 13 + 8.5 centres it in the 30-point
    // strip.
    m_closeButton->setImageRect(QRectF(frame.width() - 5 - 13, 8.5, 13, 13));
    // hideSelf posts the notification, and the observer below brings it back to
    // hideDetailModelView.
    connect(m_closeButton, &QAbstractButton::clicked, this, &DetailModelView::hideSelf);

    m_tableView = new TableView(TableView::Style::Plain, this);
    // qMax keeps the table height at zero or more when the frame is shorter than the strip.
    m_tableView->setGeometry(0, closeStripHeight, frame.width(), qMax(0, frame.height() - closeStripHeight));
    m_tableView->setBackgroundColor(Qt::white);
    m_tableView->setSeparatorStyle(TableView::SeparatorStyle::None);
    m_tableView->registerClass<DetailModelDesCell>(DetailModelDesCell::identifier());
    m_tableView->registerClass<DetailTipsCell>(DetailTipsCell::identifier());
    m_tableView->registerClass<DetailAttrbuteCell>(DetailAttrbuteCell::identifier());
    m_tableView->registerClass<DetailNumCell>(DetailNumCell::identifier());
    // Fallback for records whose type matches no registered cell.
    m_tableView->registerClass<TableViewCell>(plainCellIdentifier);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);

    NotificationCenter::defaultCenter().addObserver(this, QLatin1String(NotificationName::HideDetailModelView),
                                                    [this](const Notification &) { hideDetailModelView(); });
}

DetailModelView::~DetailModelView()
{
    // The mask lives in the host beside the sheet and goes with it.
    delete m_maskView.data();
}

void DetailModelView::reloadData()
{
    m_tableView->reloadData();
}

int DetailModelView::numberOfRowsInSection(TableView *, int)
{
    return int(m_dataSource.size());
}

qreal DetailModelView::heightForRowAtIndexPath(TableView *, const IndexPath &indexPath)
{
    return rowHeight(m_dataSource.value(indexPath.row));
}

TableViewCell *DetailModelView::cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    // value() rather than at(): an out-of-range index gives an empty record, whose empty type
    // falls through to the plain cell.
    const QVariantMap row = m_dataSource.value(indexPath.row);
    const QString type = row.value(QLatin1String(cellTypeKey)).toString();
    const QVariant sourceData = row.value(QLatin1String(sourceDataKey));

    if (type == DetailModelDesCell::identifier()) {
        // The static_cast relies on the registrations in the constructor pairing each identifier
        // with its class.
        auto *cell = static_cast<DetailModelDesCell *>(tableView->dequeueReusableCellWithIdentifier(type, indexPath));
        cell->setModel(sourceData.value<DetailModelDesCellModel>());
        return cell;
    }
    if (type == DetailAttrbuteCell::identifier()) {
        auto *cell = static_cast<DetailAttrbuteCell *>(tableView->dequeueReusableCellWithIdentifier(type, indexPath));
        // The first attribute row gets the first selected value, the second the second.
        int attributeRow = 0;
        // Counts the attribute records above this one. Example: summary, tips, attribute,
        // attribute, quantity makes row 2 attribute 0 and row 3 attribute 1; a third attribute row
        // gets no selection.
        for (int i = 0; i < indexPath.row; ++i) {
            if (m_dataSource.at(i).value(QLatin1String(cellTypeKey)).toString() == type)
                ++attributeRow;
        }
        const std::optional<AttributeModel> selected = attributeRow == 0   ? m_selectedAttrModel1
                                                       : attributeRow == 1 ? m_selectedAttrModel2
                                                                           : std::nullopt;
        // Set again on each pass because cells are reused.
        cell->setDelegate(this);
        cell->setAttrList(sourceData.value<QList<AttrbuteFrameModel>>(), selected);
        return cell;
    }
    if (type == DetailNumCell::identifier()) {
        auto *cell = static_cast<DetailNumCell *>(tableView->dequeueReusableCellWithIdentifier(type, indexPath));
        cell->setIsalone(m_isalone);
        cell->setCount(sourceData.toString());
        // The cell may keep the callback longer than the sheet lives, and the QPointer turns a
        // late call into nothing.
        QPointer<DetailModelView> sheet(this);
        cell->setGoodsNum([sheet](const QString &count) {
            if (!sheet)
                return;
            if (auto *delegate = sheet->m_delegate.get())
                delegate->selectedGoodsNum(DetailNumCell::countOf(count));
        });
        return cell;
    }
    if (type == DetailTipsCell::identifier()) {
        auto *cell = static_cast<DetailTipsCell *>(tableView->dequeueReusableCellWithIdentifier(type, indexPath));
        // Interval and pause are applied only to a newly handed-out tips cell; the cell already
        // held keeps its state.
        if (cell != m_tipsCell) {
            m_tipsCell = cell;
            // 0 means no interval was ever set, and the row keeps its own.
            if (m_tipsInterval > 0)
                cell->setInterval(m_tipsInterval);
            // A row made while the sheet is hidden waits for it to show.
            if (!m_tipsRunning)
                cell->pause();
        }
        return cell;
    }
    return tableView->dequeueReusableCellWithIdentifier(plainCellIdentifier, indexPath);
}

void DetailModelView::selectedAttrbuteFrameModel(const AttrbuteFrameModel &model,
                                                 const std::optional<AttributeModel> &defaultModel)
{
    if (auto *delegate = m_delegate.get())
        delegate->selectedAttrbuteFrameModel(model, defaultModel);
}

std::optional<QVariantMap> DetailModelView::rowOfType(const QString &type, bool last) const
{
    std::optional<QVariantMap> found;
    for (const QVariantMap &row : m_dataSource) {
        if (row.value(QLatin1String(cellTypeKey)).toString() == type) {
            found = row;
            // With last false the first match is returned; with last true the loop runs on and the
            // final match is returned.
            if (!last)
                break;
        }
    }
    return found;
}

std::optional<SkuModel> DetailModelView::selectedSku() const
{
    const auto row = rowOfType(DetailModelDesCell::identifier(), false);
    if (!row)
        return std::nullopt;
    // A mistyped entry converts to a default model, whose sku is empty.
    return row->value(QLatin1String(sourceDataKey)).value<DetailModelDesCellModel>().sku;
}

bool DetailModelView::isPurchasable() const
{
    const auto row = rowOfType(DetailModelDesCell::identifier(), false);
    return row && row->value(QLatin1String(sourceDataKey)).value<DetailModelDesCellModel>().isPurchasable();
}

int DetailModelView::goodsNum() const
{
    const auto row = rowOfType(DetailNumCell::identifier(), true);
    return DetailNumCell::countOf(row ? row->value(QLatin1String(sourceDataKey)).toString() : QString());
}

void DetailModelView::showOver(QWidget *host)
{
    if (!host)
        return;
    // Reparenting makes the host the sheet's parent from here on.
    if (parentWidget() != host)
        setParent(host);
    // The mask is made again when it is gone or belongs to another host, and the old one is
    // deleted first.
    if (!m_maskView || m_maskView->parentWidget() != host) {
        delete m_maskView.data();
        m_maskView = new ShadeView(Qt::black, 0, host);
        m_maskView->setObjectName(QStringLiteral("maskView"));
        m_maskView->hide();
        m_maskView->setTapAction([this] { hideDetailModelView(); });
    }
    // Example: a host 667 tall with a 49-point tab bar gives restingTop 618, and the mask covers 0
    // to 618.
    const int H = host->height();
    const int restingTop = H - Screen::tabBarHeight;
    m_maskView->setGeometry(0, 0, host->width(), restingTop);
    // At most from under the navigation bar down to its resting place, so the close strip is
    // always in sight; the rows scroll inside a sheet that would be taller (hundreds of values).
    const int fitting = qBound(closeStripHeight, m_fullHeight, qMax(closeStripHeight, restingTop - Screen::navigationBarHeight));
    if (fitting != height()) {
        resize(width(), fitting);
        m_tableView->setGeometry(0, closeStripHeight, width(), fitting - closeStripHeight);
    }
    // From hidden it starts below; a hide under way turns round where it is.
    if (!m_showing && !m_transition) {
        move(0, restingTop);
        m_maskView->setAlpha(0);
    }
    // Set before anything animates, so isShowing is true from the first frame of the slide.
    m_showing = true;
    resumeTips();
    // The mask is raised before the sheet so the sheet ends up on top of it.
    m_maskView->show();
    m_maskView->raise();
    show();
    raise();
    // The target top is restingTop minus the height, putting the bottom at restingTop.
    animateTo(maskAlpha, restingTop - height(), showDuration, nullptr);
}

void DetailModelView::hideDetailModelView()
{
    // A hide while already hidden or hiding does nothing, so repeated notifications are harmless.
    if (!m_showing)
        return;
    m_showing = false;
    // Without a parent, it slides down by its own height from where it is.
    const int restingTop = parentWidget() ? parentWidget()->height() - Screen::tabBarHeight : y() + height();
    animateTo(0, restingTop, hideDuration, [this] {
        // The mask first: its going hands the keyboard focus back before the sheet's close
        // button, which a click focused, hides and passes it on to a field beneath.
        if (m_maskView)
            m_maskView->hide();
        hide();
        pauseTips();
        emit didHide();
    });
}

void DetailModelView::animateTo(qreal alpha, int top, int duration, std::function<void()> done)
{
    // Replaces any running transition; deleting a null pointer does nothing.
    delete m_transition.data();
    // With animations off or no mask, it jumps straight to the end and runs done before returning.
    if (!Animations::enabled() || !m_maskView) {
        move(x(), top);
        if (m_maskView)
            m_maskView->setAlpha(alpha);
        if (done)
            done();
        return;
    }
    // Starting from the current alpha and top lets an interrupted slide turn round where it is.
    const qreal fromAlpha = m_maskView->alpha();
    const int fromTop = y();
    auto *transition = new QVariantAnimation(this);
    transition->setDuration(duration);
    transition->setStartValue(0.0);
    transition->setEndValue(1.0);
    connect(transition, &QVariantAnimation::valueChanged, this, [=](const QVariant &value) {
        const qreal t = value.toReal();
        // Example: from 618 to 318, at t 0.5 the top is 468.
        move(x(), qRound(fromTop + (top - fromTop) * t));
        if (m_maskView)
            m_maskView->setAlpha(fromAlpha + (alpha - fromAlpha) * t);
    });
    connect(transition, &QVariantAnimation::finished, this, [this, transition, done] {
        // Cleared before done runs, so a showOver reached from done or didHide sees no transition
        // and starts from hidden.
        m_transition = nullptr;
        // deleteLater because this runs inside the animation's own signal.
        transition->deleteLater();
        if (done)
            done();
    });
    m_transition = transition;
    transition->start();
}

void DetailModelView::hideSelf()
{
    NotificationCenter::defaultCenter().postNotificationName(QLatin1String(NotificationName::HideDetailModelView));
}

void DetailModelView::pauseTips()
{
    m_tipsRunning = false;
    if (m_tipsCell)
        m_tipsCell->pause();
}

void DetailModelView::resumeTips()
{
    m_tipsRunning = true;
    if (m_tipsCell)
        m_tipsCell->resume();
}

void DetailModelView::setTipsInterval(int milliseconds)
{
    // Zero or a negative value becomes 1 ms. m_tipsInterval is then above 0, so later tips cells
    // receive it.
    m_tipsInterval = qMax(1, milliseconds);
    if (m_tipsCell)
        m_tipsCell->setInterval(m_tipsInterval);
}

QTimer *DetailModelView::timer() const
{
    // Null before a tips row is made, or after it is destroyed, since the QPointer then reads as
    // null.
    return m_tipsCell ? m_tipsCell->timer() : nullptr;
}
