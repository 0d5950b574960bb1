/*
 * Shows the tracking of one order's parcels: a row of equal-width tabs, one per parcel id, above a
 * table of two sections. Section 0 lists the chosen parcel's goods, taken from its tracking answer
 * when that has goods and otherwise from those given to setPackages. Section 1 holds a summary row
 * followed by the carrier's events. Choosing a tab clears the shown tracking and asks m_load for
 * the new parcel's answer. The reply block turns that answer into an ExpressModel through
 * setExpressModel, which reloads the table. Ids and parcels must be set before viewDidLoad, since
 * the tabs are built only there.
 */
#include "member/LogisticsViewController.h"

#include "cart/CartGoodsCell.h"
#include "core/BarButtonItem.h"
#include "core/MyControl.h"
#include "core/Palette.h"
#include "member/LogisticsCell.h"
#include "platform/foundation/Json.h"
#include "platform/ui/Background.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SaneGeometry.h"
#include "platform/ui/Screen.h"

#include <QJsonObject>
#include <QPushButton>

namespace {
// Height of the plain band that viewForHeaderInSection draws above each of the two sections.
constexpr qreal kSectionHeaderHeight = 10;
// Matches the summary cell's drawn layout: its bottom hairline sits at y 74 and is 1 high, so a
// row of 75 ends exactly under it.
constexpr qreal kSummaryHeight = 75;
// The same identifier is used by the cell's constructor, registerClass and dequeue, so a dequeued
// cell with it is always a SummaryCell and the static_cast in summaryCell holds.
const QString kSummaryIdentifier = QStringLiteral("LogisticsStateCell");

// A hairline of one pixel: a half-point line would round to nothing.
QWidget *hairline(QWidget *parent, const QRect &frame)
{
    // Parented to `parent`, so Qt deletes it with that widget. It is returned so a caller can tag
    // it, as the goods cell's line gets lineTag.
    auto *line = new QWidget(parent);
    line->setGeometry(frame);
    Background::fill(line, Palette::separator);
    return line;
}

// A parcel's tab: its look follows the screen's choice, never a tap of its own.
class TabButton : public QPushButton
{
public:
    using QPushButton::QPushButton;

protected:
    // Left empty so a click does not flip the checked state by itself. selectAction sets every
    // tab's state, so a tap on the chosen tab leaves it checked instead of unchecking it.
    void nextCheckState() override {}
};

// The parcel's state, carrier and tracking number above the time line.
class SummaryCell : public TableViewCell
{
public:
    // Made by the table's factory for kSummaryIdentifier. The labels start empty, and summaryCell
    // fills them only once tracking exists.
    SummaryCell() : TableViewCell(Style::Default, kSummaryIdentifier)
    {
        setSelectionStyle(SelectionStyle::None);
        QWidget *content = contentView();
        auto *caption = MyControl::createLabelWithFrame(pixelRect({17.5, 8, 70, 24}), Palette::bodyFontSize,
                                                        QStringLiteral("物流状态："), Palette::secondaryText, content);
        caption->setWordWrap(false);
        state = MyControl::createLabelWithFrame(pixelRect({87.5, 8, 100, 24}), Palette::bodyFontSize, QString(),
                                                Palette::accent, content);
        state->setObjectName(QStringLiteral("stateLabel"));
        state->setWordWrap(false);
        company = MyControl::createLabelWithFrame(pixelRect({17.5, 32, 250, 18}), Palette::smallFontSize, QString(),
                                                  Palette::secondaryText, content);
        company->setObjectName(QStringLiteral("companyLabel"));
        company->setWordWrap(false);
        number = MyControl::createLabelWithFrame(pixelRect({17.5, 50, 250, 18}), Palette::smallFontSize, QString(),
                                                 Palette::secondaryText, content);
        number->setObjectName(QStringLiteral("numberLabel"));
        number->setWordWrap(false);
        // Runs the full screen width at y 74, the cell's last point given kSummaryHeight of 75.
        hairline(content, QRect(0, 74, Screen::width(), 1));
    }

    // Children of contentView. summaryCell writes the tracking's status, carrier and tracking
    // number into these three labels.
    QLabel *state;
    QLabel *company;
    QLabel *number;
};
} // namespace

LogisticsViewController::LogisticsViewController(QObject *parent) : BaseViewController(parent)
{
    setTitle(QStringLiteral("物流信息"));
    setHidesBottomBarWhenPushed(true);
    // The retry view covers the table, never the parcels' tabs.
    m_load.setFailureView(ScreenLoad::FailureView::RetryView, switcherHeight);
}

void LogisticsViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    Background::fill(view(), Palette::background);
    QPushButton *back = BarButtonItem::back();
    connect(back, &QPushButton::clicked, this, &LogisticsViewController::backClick);
    setLeftBarButtonItem(back);

    // Tabs, table and hairlines are laid out once from the screen size and are not resized
    // afterwards.
    const int W = Screen::width();
    const int H = Screen::height();
    // Pulls an index set out of range by setSelectPackage back to the first tab before the tabs
    // are built. With no ids the index becomes 0, which loadPackage still rejects.
    if (m_selectPackage < 0 || m_selectPackage >= m_ids.size())
        m_selectPackage = 0;

    m_switcher = new QWidget(view());
    m_switcher->setGeometry(0, 0, W, switcherHeight);
    Background::fill(m_switcher, Qt::white);
    const int n = int(m_ids.size());
    for (int i = 0; i < n; ++i) {
        auto *button = new TabButton(QStringLiteral("包裹%1").arg(i + 1), m_switcher);
        // Edges are computed as i*W/n in integers, so the rounding goes into the widths and the
        // last tab ends exactly at W. With W 375 and n 2, the tabs span 0–187 and 187–375.
        const int left = i * W / n;
        // Two points short of the band, which leaves the bottom hairline at switcherHeight - 1
        // uncovered.
        button->setGeometry(left, 0, (i + 1) * W / n - left, switcherHeight - 2);
        button->setCheckable(true);
        button->setFont(Palette::boldSystemFont(Palette::titleFontSize));
        button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; color: %1; }"
                                             "QPushButton:checked { color: %2; }")
                                  .arg(Palette::styleSheetColor(Palette::secondaryText),
                                       Palette::styleSheetColor(Palette::accent)));
        // Tags run from firstButtonTag upward (10, 11, …), so each tab's tag identifies its parcel
        // index.
        button->setProperty("tag", firstButtonTag + i);
        // i is captured by value, so each tab reports its own parcel. selectAction ignores a tap
        // on the tab that is already chosen.
        connect(button, &QPushButton::clicked, this, [this, i] { selectAction(i); });
        // Every tab except the chosen one gets a divider at its left edge, including the first tab
        // at x 0 when it is not chosen.
        if (i == m_selectPackage) {
            button->setChecked(true);
            m_selectedButton = button;
        } else {
            hairline(m_switcher, QRect(left, 0, 1, switcherHeight - 2));
        }
        m_buttons.append(button);
    }
    hairline(m_switcher, QRect(0, switcherHeight - 1, W, 1));

    m_tableView = new TableView(TableView::Style::Plain, view());
    // The table fills what is left below the tabs and above the navigation bar.
    m_tableView->setGeometry(0, switcherHeight, W, H - Screen::navigationBarHeight - switcherHeight);
    m_tableView->setSeparatorStyle(TableView::SeparatorStyle::None);
    m_tableView->setBackgroundColor(Palette::background);
    m_tableView->setSectionHeaderHeight(kSectionHeaderHeight);
    // W is captured so that every goods cell gets a full-width line at y 79, tagged lineTag.
    m_tableView->registerClass(QString::fromLatin1(CartGoodsCell::reuseIdentifier), [W](const QString &) {
        auto *cell = new CartGoodsCell;
        hairline(cell->contentView(), QRect(0, 79, W, 1))->setProperty("tag", lineTag);
        return cell;
    });
    m_tableView->registerClass(QString::fromLatin1(LogisticsCell::reuseIdentifier),
                               [](const QString &) { return new LogisticsCell; });
    m_tableView->registerClass(kSummaryIdentifier, [](const QString &) { return new SummaryCell; });
    // With this controller as data source and delegate, the table asks numberOfSections and the
    // other methods below on each reload.
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);

    if (m_ids.isEmpty()) {
        // An order without parcels has nothing to track.
        showNoDataView();
        return;
    }
    // Reached only with at least one id, so m_selectPackage is a valid index here.
    loadPackage();
}

void LogisticsViewController::setPackages(const QList<PackageModel> &parcels)
{
    // Ids and goods lists are rebuilt together, so index i of m_parcelGoods holds the goods of
    // m_ids[i].
    m_ids.clear();
    m_parcelGoods.clear();
    for (const PackageModel &parcel : parcels) {
        m_ids.append(parcel.ID());
        m_parcelGoods.append(parcel.goodsList());
    }
}

QList<PackageGoodsModel> LogisticsViewController::shownGoods() const
{
    // Tracking goods win only when they are non-empty. Otherwise value() gives the order's goods,
    // or an empty list when setIds left m_parcelGoods empty or the index lies beyond it.
    if (m_expressModel && !m_expressModel->goodsList().isEmpty())
        return m_expressModel->goodsList();
    return m_parcelGoods.value(m_selectPackage);
}

QList<QAbstractButton *> LogisticsViewController::buttons() const
{
    QList<QAbstractButton *> list;
    // Entries whose tab has been destroyed read as null QPointers and are left out.
    for (const QPointer<QAbstractButton> &button : m_buttons)
        if (button)
            list.append(button);
    return list;
}

void LogisticsViewController::setExpressModel(const std::optional<ExpressModel> &model)
{
    m_expressModel = model;
    // Before viewDidLoad there is no table yet; the model is kept and read when the table first
    // loads.
    if (m_tableView)
        m_tableView->reloadData();
}

void LogisticsViewController::backClick()
{
    if (NavigationController *nav = navigationController())
        nav->popViewControllerAnimated(true);
}

void LogisticsViewController::selectAction(int index)
{
    // Reselecting the chosen tab sends no new request.
    if (index < 0 || index >= m_buttons.size() || index == m_selectPackage)
        return;
    m_selectPackage = index;
    // Null entries are skipped; each live tab is checked only when it is the new index.
    for (int i = 0; i < m_buttons.size(); ++i)
        if (m_buttons.at(i))
            m_buttons.at(i)->setChecked(i == index);
    m_selectedButton = m_buttons.at(index);
    // The previous parcel's tracking must not stand under the new parcel's tab.
    setExpressModel(std::nullopt);
    // The request goes out while section 0 already shows the order's goods, because the tracking
    // was just cleared.
    loadPackage();
}

void LogisticsViewController::failRequestAgain()
{
    BaseViewController::failRequestAgain();
    // After the base class has done its own handling, m_load sends its request again.
    m_load.retry();
}

void LogisticsViewController::noNetworkRequestAgain()
{
    BaseViewController::noNetworkRequestAgain();
    m_load.retry();
}

void LogisticsViewController::loadPackage()
{
    // Guards calls made with no ids, or with an index that is out of range.
    if (m_selectPackage < 0 || m_selectPackage >= m_ids.size())
        return;
    // A failure view left over from the previous parcel is removed before the new request is sent.
    hideLoadFailure();
    // A parcel whose goods the order gave keeps showing them when its tracking cannot be loaded,
    // and the toast says so; without them the retry view stands for the whole parcel.
    m_load.setFailureView(m_parcelGoods.value(m_selectPackage).isEmpty() ? ScreenLoad::FailureView::RetryView
                                                                          : ScreenLoad::FailureView::Toast,
                          switcherHeight);
    // The block returns true once the tracking is taken, and false when the events field is
    // neither absent nor a list.
    m_load.send(QStringLiteral("/member/invoice/express"), {{QStringLiteral("id"), m_ids.at(m_selectPackage)}},
                [this](const QJsonValue &msg) {
                    const QJsonObject tracking = msg.toObject();
                    // No events yet (none sent, or null) is a parcel that has just left: its
                    // carrier shows alone. Events of another kind than a list are no answer.
                    const QJsonValue events = tracking.value(QStringLiteral("expressinfo"));
                    // For example, an "expressinfo" that is a string or an object stops here,
                    // while a missing or null one goes on to ExpressModel::fromJson.
                    if (!Json::isAbsent(events) && !events.isArray())
                        return false;
                    // Setting the model reloads the table, so the goods, summary and events appear
                    // together.
                    setExpressModel(ExpressModel::fromJson(tracking));
                    return true;
                });
}

int LogisticsViewController::numberOfSections(TableView *)
{
    // Section 0 is the goods and section 1 the tracking; both always exist, even when they have no
    // rows.
    return 2;
}

int LogisticsViewController::numberOfRowsInSection(TableView *, int section)
{
    if (section == 0)
        return int(shownGoods().size());
    if (!m_expressModel)
        return 0;
    // When express() is true, the rows are the summary plus one per event, so 3 events give 4
    // rows. When it is false, section 1 stays empty.
    return m_expressModel->express() ? 1 + int(m_expressModel->expressinfo().size()) : 0;
}

TableViewCell *LogisticsViewController::cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    if (indexPath.section == 0) {
        auto *cell = static_cast<CartGoodsCell *>(tableView->dequeueReusableCellWithIdentifier(
            QString::fromLatin1(CartGoodsCell::reuseIdentifier), indexPath));
        const QList<PackageGoodsModel> goods = shownGoods();
        // A row outside the list leaves the reused cell showing whatever it showed before.
        if (indexPath.row >= 0 && indexPath.row < goods.size())
            cell->setPackageModel(goods.at(indexPath.row));
        return cell;
    }
    // Row 0 of section 1 is always the summary; event rows start at 1.
    if (indexPath.row == 0)
        return summaryCell(tableView, indexPath);
    auto *cell = static_cast<LogisticsCell *>(
        tableView->dequeueReusableCellWithIdentifier(QString::fromLatin1(LogisticsCell::reuseIdentifier), indexPath));
    // k is the number of events; rows 1 to k map onto events k-1 down to 0.
    const int k = m_expressModel ? int(m_expressModel->expressinfo().size()) : 0;
    const int row = indexPath.row;
    // Row 1 is the top of the time line and row k the bottom. With k 3, row 1 is First, row 2
    // Middle and row 3 Last. With a single event, row 1 is First.
    cell->setIndex(row == 1 ? LogisticsCell::First : (row == k ? LogisticsCell::Last : LogisticsCell::Middle));
    // Newest first: the server lists the events oldest first.
    if (row >= 1 && row <= k)
        cell->setModel(m_expressModel->expressinfo().at(k - row));
    return cell;
}

TableViewCell *LogisticsViewController::summaryCell(TableView *tableView, const IndexPath &indexPath)
{
    auto *cell = static_cast<SummaryCell *>(tableView->dequeueReusableCellWithIdentifier(kSummaryIdentifier, indexPath));
    // Without tracking, the reused cell's labels keep whatever they showed before.
    if (m_expressModel) {
        cell->state->setText(m_expressModel->statusname());
        cell->company->setText(QStringLiteral("物流公司：%1").arg(m_expressModel->comname()));
        cell->number->setText(QStringLiteral("运单编号：%1").arg(m_expressModel->trackingno()));
    }
    return cell;
}

qreal LogisticsViewController::heightForRowAtIndexPath(TableView *, const IndexPath &indexPath)
{
    if (indexPath.section == 0)
        return CartGoodsCell::rowHeight;
    // Must agree with the row kinds chosen in cellForRowAtIndexPath: summary at row 0, events
    // below it.
    return indexPath.row == 0 ? kSummaryHeight : LogisticsCell::rowHeight;
}

QWidget *LogisticsViewController::viewForHeaderInSection(TableView *, int)
{
    // A bare band in the background colour; its height comes from the table's section header
    // height, kSectionHeaderHeight.
    auto *band = new QWidget;
    Background::fill(band, Palette::background);
    return band;
}
