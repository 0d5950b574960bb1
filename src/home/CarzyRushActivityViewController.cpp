/*
 * Shows one flash-sale session as a table of CarzyRushCell rows, or the no-activity picture when
 * the page holds no session. setModel creates the table on first use and reloads it; the table
 * then asks numberOfRowsInSection and cellForRowAtIndexPath, which both read the same held
 * session. Row taps reach the delegate through didSelectRowAtIndexPath, and buy-button taps
 * through each cell's callback and buy. A pull-down asks the delegate to reload and waits for the
 * PullDownUpdateComplete notification, which hideRefresh answers.
 */
#include "home/CarzyRushActivityViewController.h"

#include "core/NotificationNames.h"
#include "core/Palette.h"
#include "core/XTRefreshGifHeader.h"
#include "home/CarzyRushCell.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/SaneGeometry.h"
#include "platform/ui/Screen.h"

CarzyRushActivityViewController::CarzyRushActivityViewController(QObject *parent) : BaseViewController(parent) {}

void CarzyRushActivityViewController::setDelegate(CarzyRushActivityViewControllerDelegate *delegate)
{
    m_delegate = DelegateRef<CarzyRushActivityViewControllerDelegate>(delegate);
}

void CarzyRushActivityViewController::setModel(const CarzyRushModelPtr &model)
{
    // Only a non-null repeat returns early, so a first null model still builds the table and shows
    // the picture. Sessions compare by pointer, so an equal session built anew still reloads.
    if (model && model == m_model)
        return;
    m_model = model;
    // Must come before the calls below, which dereference m_tableView.
    if (!m_tableView)
        createTableView();
    // Without a session the picture shows over the empty table, which keeps its pull-down: a
    // page that shows no session can always ask again.
    m_tableView->setBackgroundColor(m_model ? QColor(Qt::white) : Palette::background);
    m_tableView->show();
    if (m_model) {
        if (m_noActivityImgView)
            m_noActivityImgView->hide();
    } else {
        showNoActivity();
    }
    m_tableView->reloadData();
}

void CarzyRushActivityViewController::createTableView()
{
    auto *table = new TableView(TableView::Style::Plain, view());
    table->setGeometry(view()->rect());
    table->setRowHeight(CarzyRushCell::rowHeight);
    table->registerClass(CarzyRushCell::reuseIdentifier(), [](const QString &) { return new CarzyRushCell; });
    table->setDataSource(this);
    table->setDelegate(this);
    // An empty footer: no separators after the last row.
    table->setTableFooterView(new QWidget);

    // The header outlives no guarantee about this page, so its block checks a guarded pointer
    // before touching it.
    QPointer<CarzyRushActivityViewController> self(this);
    m_header = RefreshHeader::create<XTRefreshGifHeader>([self] {
        if (!self)
            return;
        CarzyRushActivityViewControllerDelegate *delegate = self->delegate();
        if (!delegate) {
            // Nobody would ever answer: the header goes back at once.
            self->hideRefresh();
            return;
        }
        // Registered before pullDownUpdateData runs, so a delegate that posts completion at once
        // is still heard.
        NotificationCenter::defaultCenter().addObserver(
            self, QString::fromLatin1(NotificationName::PullDownUpdateComplete), [self](const Notification &) {
                if (self)
                    self->hideRefresh();
            });
        delegate->pullDownUpdateData();
    });
    m_header->attachTo(table);
    m_tableView = table;
}

void CarzyRushActivityViewController::hideRefresh()
{
    // Dropping the observer here means each pull-down adds one handler and every answer removes
    // it.
    NotificationCenter::defaultCenter().removeObserver(this, QString::fromLatin1(NotificationName::PullDownUpdateComplete));
    if (m_header)
        m_header->endRefreshing();
}

void CarzyRushActivityViewController::showNoActivity()
{
    if (!m_noActivityImgView) {
        const qreal W = Screen::width(), H = Screen::height();
        m_noActivityImgView = new ImageView(view());
        // Centred across the width and within the height less 100; on a 375 by 667 screen the
        // picture sits at (146.25, 225.25).
        m_noActivityImgView->setGeometry(pixelRect(QRectF((W - 82.5) / 2, (H - 100 - 116.5) / 2, 82.5, 116.5)));
        m_noActivityImgView->setImageNamed(QStringLiteral("noactivity"));
    }
    m_noActivityImgView->show();
    // Raised because the table was shown after the picture and would otherwise cover it.
    m_noActivityImgView->raise();
}

void CarzyRushActivityViewController::buy(const CarzyRushDetailModel &item)
{
    // A row left over from a session this page no longer shows sells nothing.
    if (!m_model)
        return;
    if (CarzyRushActivityViewControllerDelegate *delegate = m_delegate.get())
        delegate->clickButton(item);
}

int CarzyRushActivityViewController::numberOfRowsInSection(TableView *, int)
{
    return m_model ? m_model->productCount() : 0;
}

TableViewCell *CarzyRushActivityViewController::cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    auto *cell = static_cast<CarzyRushCell *>(
        tableView->dequeueReusableCellWithIdentifier(CarzyRushCell::reuseIdentifier(), indexPath));
    // Only rows inside the session's list get an item.
    if (m_model && indexPath.row >= 0 && indexPath.row < m_model->productCount())
        cell->setModel(m_model->productlist()->at(indexPath.row));
    cell->setLabelName(m_model ? m_model->label() : QString());
    cell->setStatus(m_model ? m_model->status() : QString());
    QPointer<CarzyRushActivityViewController> self(this);
    // Replaced at every dequeue so a reused cell reports to this page and no earlier one.
    cell->setClickButton([self](const CarzyRushDetailModel &item) {
        if (self)
            self->buy(item);
    });
    // The cell's setters only store values; this call puts them on screen.
    cell->layoutSubviews();
    return cell;
}

void CarzyRushActivityViewController::didSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    // Deselected first so the row never stays highlighted, even when the tap is ignored.
    tableView->deselectRowAtIndexPath(indexPath, false);
    if (!m_model || indexPath.row < 0 || indexPath.row >= m_model->productCount())
        return;
    if (CarzyRushActivityViewControllerDelegate *delegate = m_delegate.get())
        delegate->goToGoodsDetail(m_model->productlist()->at(indexPath.row).ID());
}
