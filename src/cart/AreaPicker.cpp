#include "cart/AreaPicker.h"

#include "cart/IdentifiedModels.h"
#include "core/BaseViewController.h"
#include "core/FittedText.h"
#include "core/NetWorking.h"
#include "core/Palette.h"
#include "core/ScreenLoad.h"
#include "platform/foundation/Json.h"
#include "platform/ui/Screen.h"

#include <QFontMetrics>
#include <QListWidget>
#include <QPushButton>
#include <QStringList>

#include <optional>

namespace {
const QString kIncompleteArea = QStringLiteral("请先选择完整地区");
// A row of a column: its height, the room kept at each side, and the smallest a long name shrinks
// to before it is cut.
constexpr int kRowHeight = 30;
constexpr int kRowMargin = 4;
constexpr int kSmallestRowPixelSize = 11;

QStringList namesOf(const QList<AreaModel> &areas)
{
    QStringList names;
    for (const AreaModel &area : areas)
        names << area.name();
    return names;
}
} // namespace

AreaPicker::AreaPicker(BaseViewController *screen) : m_screen(screen)
{
    m_areaSheet = new PickerSheet(this);
    connect(m_areaSheet, &PickerSheet::rowChanged, this, &AreaPicker::areaRowChanged);
    connect(m_areaSheet, &PickerSheet::confirmed, this, &AreaPicker::confirmArea);
    connect(m_areaSheet, &PickerSheet::cancelled, this, &AreaPicker::cancelSelect);
    m_streetSheet = new PickerSheet(this);
    connect(m_streetSheet, &PickerSheet::confirmed, this, &AreaPicker::confirmStreet);
    connect(m_streetSheet, &PickerSheet::cancelled, this, &AreaPicker::cancelSelect);
}

AreaPicker::~AreaPicker()
{
    // The sheets' views live on the screen's view; the sheets go first so they find them.
    delete m_areaSheet.data();
    delete m_streetSheet.data();
}

PickerSheet::Look AreaPicker::sheetLook()
{
    // The sheet and the dimmed area in the screen's view, which starts under the navigation bar.
    PickerSheet::Look look;
    look.panelHeight = 200;
    look.panelBottomInset = 0;
    look.dimmedBottomInset = 180 - Screen::navigationBarHeight;
    look.barHeight = 35;
    look.buttonWidth = 60;
    look.cancelLeft = 0;
    look.ensureRightInset = 60;
    look.barColor = Qt::white;
    look.barLineColor = Palette::separator;
    look.rowFont = Palette::boldSystemFont(15);
    return look;
}

void AreaPicker::openAreaSheet()
{
    m_selectRow = AreaSheet;
    m_streetSheet->close();
    m_resetFrom = 0;
    for (int c = 0; c < AreaLevels::regionLevels; ++c)
        m_areaSheet->selectRow(c, 0);
    // The provinces stay the same; the cities and districts below are asked for the first anew.
    clearColumnsFrom(1);
    showAreaSheet();
    requestAddress(QStringLiteral("1"), 0);
}

void AreaPicker::showAreaSheet()
{
    m_areaSheet->showOn(m_screen->view(), sheetLook());
    fitRows(m_areaSheet);
    // A column's list widget knows a tap on the row it already has as current; the sheet reports
    // only moves to another row.
    for (int c = 0; c < m_areaSheet->columnCount(); ++c)
        if (QListWidget *list = m_areaSheet->picker(c))
            connect(list, &QAbstractItemView::clicked, this, &AreaPicker::areaRowTapped, Qt::UniqueConnection);
}

void AreaPicker::openStreetSheet()
{
    m_selectRow = StreetSheet;
    m_areaSheet->close();
    m_streetSheet->selectRow(0, 0);
    if (m_districtID <= 0)
        m_areaData.clear();
    // Streets of another district than the one chosen are not offered while this one's load.
    if (m_streetColumn.parentID != QString::number(m_districtID)) {
        m_streetColumn = {};
        m_streetSheet->setItems(0, {});
    }
    // Without a district there is nothing to list: the member is told so, and no empty sheet opens.
    if (m_districtID >= 0) {
        m_streetSheet->showOn(m_screen->view(), sheetLook());
        fitRows(m_streetSheet);
    }
    requestAddress(QString::number(m_districtID), 3);
}

void AreaPicker::requestAddress(const QString &parentID, int level)
{
    if (level < 0 || level >= AreaLevels::levelCount)
        return;
    if (parentID.toInt() < 0) {
        showColumns(level);
        m_screen->showTool(kIncompleteArea);
        return;
    }
    m_screen->showHUD();
    const AreaLevels::Ticket ticket = m_areaData.begin(level, parentID);
    NetWorking::defaultNetWorking().requestAddress(
        NetWorking::apiAddress(QStringLiteral("/area/childs")), {{QStringLiteral("id"), parentID}}, this,
        [this, ticket](const QJsonValue &reply) {
            // A reply for a level the member has changed since is dropped: a newer chain runs.
            if (!m_areaData.isCurrent(ticket))
                return;
            // A refusal shows the server's text; an "ok" whose "msg" is not a list, or holds no
            // area with an id, is a failure. An "ok" with no list at all (null or missing) is a
            // level without areas, as an empty one is. Areas without an id are left out.
            const ScreenLoad::Reading reading = ScreenLoad::read(reply, ScreenLoad::Payload::Any);
            std::optional<QList<AreaModel>> areas;
            if (reading.kind == ScreenLoad::Reading::Accepted)
                areas = Json::isAbsent(reading.msg) ? QList<AreaModel>() : identifiedModels<AreaModel>(reading.msg);
            if (!areas) {
                levelFailed(ticket, reading.text);
                return;
            }
            m_areaData.accept(ticket, *areas);
            if (ticket.level < AreaLevels::regionLevels - 1 && !areas->isEmpty()) {
                requestAddress(areas->first().ID(), ticket.level + 1);
                return;
            }
            // The chain ends at the districts or the streets, or with an area without children.
            m_screen->hideHUD();
            showColumns(ticket.level);
        },
        [this, ticket] {
            // A dropped connection or a time-out: the member is told, as the form's other loads do.
            if (m_areaData.isCurrent(ticket))
                levelFailed(ticket, QString());
        });
}

void AreaPicker::levelFailed(const AreaLevels::Ticket &ticket, const QString &text)
{
    m_screen->hideHUD();
    m_screen->showTool(text.isEmpty() ? ScreenLoad::failedRequestText() : text);
    // The chain stops here; choosing again asks again.
    m_areaData.fail(ticket);
    showColumns(ticket.level);
}

void AreaPicker::clearColumnsFrom(int column)
{
    while (m_areaColumns.size() < AreaLevels::regionLevels)
        m_areaColumns << AreaLevels::Column();
    for (int c = qMax(0, column); c < AreaLevels::regionLevels; ++c) {
        m_areaColumns[c] = {};
        m_areaSheet->setItems(c, {});
    }
    fitRows(m_areaSheet);
}

void AreaPicker::fitRows(PickerSheet *sheet)
{
    const QFont font = sheetLook().rowFont.value_or(QFont());
    for (int c = 0; c < sheet->columnCount(); ++c) {
        QListWidget *list = sheet->picker(c);
        if (!list)
            continue;
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // A row is as wide as its column: a longer name is never laid out past it.
        const int width = list->viewport()->width() - 2 * kRowMargin;
        // Not laid out yet: the rows are fitted when the sheet shows.
        if (width <= 0)
            continue;
        const QStringList names = sheet->items(c);
        for (int row = 0; row < list->count() && row < names.size(); ++row) {
            QListWidgetItem *item = list->item(row);
            QFont fitted = font;
            fitted.setPixelSize(FittedText::pixelSize(font, font.pixelSize(), names.at(row), QSize(width, kRowHeight),
                                                      false, kSmallestRowPixelSize));
            item->setFont(fitted);
            item->setText(QFontMetrics(fitted).elidedText(names.at(row), Qt::ElideRight, width));
        }
    }
}

void AreaPicker::showColumns(int level)
{
    if (level >= AreaLevels::regionLevels) {
        m_streetColumn = m_areaData.column(3);
        m_streetSheet->setItems(0, namesOf(m_streetColumn.areas));
        fitRows(m_streetSheet);
        return;
    }
    m_areaColumns.clear();
    for (int c = 0; c < AreaLevels::regionLevels; ++c) {
        m_areaColumns << m_areaData.column(c);
        m_areaSheet->setItems(c, namesOf(m_areaColumns.last().areas));
    }
    for (int c = m_resetFrom; c < AreaLevels::regionLevels; ++c)
        m_areaSheet->selectRow(c, 0);
    m_resetFrom = AreaLevels::regionLevels;
    fitRows(m_areaSheet);
}

void AreaPicker::areaRowChanged(int column, int row)
{
    if (column < 0 || column >= qMin(int(m_areaColumns.size()), AreaLevels::regionLevels - 1))
        return;
    const QList<AreaModel> &areas = m_areaColumns.at(column).areas;
    if (row < 0 || row >= areas.size())
        return;
    // The columns below empty at once and go to their first rows when the chain fills them.
    const AreaModel chosen = areas.at(row);
    clearColumnsFrom(column + 1);
    m_resetFrom = qMin(m_resetFrom, column + 1);
    requestAddress(chosen.ID(), column + 1);
}

void AreaPicker::areaRowTapped(const QModelIndex &index)
{
    int column = 0;
    while (column < m_areaSheet->columnCount()
           && (!m_areaSheet->picker(column) || m_areaSheet->picker(column)->model() != index.model()))
        ++column;
    // A tap on another row has moved the column already, and its list below is on its way.
    if (m_areaData.failed(column + 1))
        areaRowChanged(column, index.row());
}

void AreaPicker::ensureSelect()
{
    PickerSheet *sheet = m_selectRow == AreaSheet ? m_areaSheet.data() : m_selectRow == StreetSheet ? m_streetSheet.data() : nullptr;
    if (sheet && sheet->isOpen())
        sheet->ensureButton()->click();
}

void AreaPicker::confirmArea(const QList<int> &rows)
{
    const auto region = AreaLevels::region(m_areaColumns, rows);
    if (!region) {
        // An empty column, or lists still on their way: the choice would not belong together.
        m_screen->showTool(kIncompleteArea);
        // Open again for another choice, unless there is nothing to choose from.
        if (!m_areaSheet->items(0).isEmpty())
            showAreaSheet();
        return;
    }
    const auto &[province, city, district] = *region;
    m_districtID = district.ID().toInt();
    cancelSelect();
    emit regionChosen(province, city, district);
}

void AreaPicker::confirmStreet(const QList<int> &rows)
{
    const auto street = AreaLevels::street(m_streetColumn, rows.value(0, -1), QString::number(m_districtID));
    cancelSelect();
    if (street)
        emit streetChosen(*street);
}

void AreaPicker::cancelSelect()
{
    m_areaSheet->close();
    m_streetSheet->close();
}
