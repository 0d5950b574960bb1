/*
 * Keeps the wheel's columns and selected rows as plain lists, and mirrors them into one
 * QListWidget per column once views exist on a host. showOn builds the dimmed area, the panel and
 * its bar on the first host or a new one, fills every column, then lays out and raises both;
 * setItems after that refills its column at once. m_selected holds each column's row while no list
 * exists, and each list's row change writes back into it. cancel and ensure close the sheet before
 * emitting, so a receiver already sees it closed.
 */
#include "core/PickerSheet.h"

#include "core/Palette.h"
#include "platform/ui/Background.h"
#include "platform/ui/ShadeView.h"

#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>

namespace {
// A flat, borderless button on a transparent background in the secondary text colour, used for
// both "取消" and "确定".
QPushButton *barButton(const QString &title, QWidget *parent)
{
    auto *button = new QPushButton(title, parent);
    button->setFlat(true);
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; color: %1; }")
                              .arg(Palette::styleSheetColor(Palette::secondaryText)));
    return button;
}
} // namespace

PickerSheet::PickerSheet(QObject *parent) : QObject(parent) {}

PickerSheet::~PickerSheet()
{
    // The views live on the host, not under the sheet.
    delete m_controlView.data();
    delete m_countView.data();
}

void PickerSheet::setItems(int column, const QStringList &items)
{
    // A negative column is ignored; a larger one adds empty columns, each with row 0 selected, up
    // to it.
    if (column < 0)
        return;
    while (m_columns.size() <= column) {
        m_columns.append(QStringList());
        m_selected.append(0);
    }
    m_columns[column] = items;
    // A selection past the new list's end falls back to row 0: row 4 kept with 3 new items becomes
    // 0.
    if (m_selected[column] >= items.size())
        m_selected[column] = 0;
    // Without built views only the data changes; showOn fills the lists later.
    if (!m_countView)
        return;
    // A column that comes after the views were built (a list that arrives while the sheet is
    // open) gets its place at once, and so do the columns beside it.
    const qsizetype built = m_pickers.size();
    fillColumn(column);
    // Lays out again only when fillColumn had to create lists, so the columns share the width
    // anew.
    if (m_pickers.size() != built)
        layout();
}

QStringList PickerSheet::items(int column) const
{
    return column >= 0 && column < m_columns.size() ? m_columns.at(column) : QStringList();
}

int PickerSheet::selectedRow(int column) const
{
    if (column < 0 || column >= m_selected.size())
        return -1;
    // While a list exists its current row is the answer, -1 when it has none; otherwise the stored
    // row, or -1 for an empty column.
    if (column < m_pickers.size() && m_pickers.at(column))
        return m_pickers.at(column)->currentRow();
    return m_columns.at(column).isEmpty() ? -1 : m_selected.at(column);
}

void PickerSheet::selectRow(int column, int row)
{
    // An out-of-range column or row changes nothing.
    if (column < 0 || column >= m_columns.size() || row < 0 || row >= m_columns.at(column).size())
        return;
    m_selected[column] = row;
    if (column < m_pickers.size() && m_pickers.at(column)) {
        // Signals are blocked so a selection made by code does not emit rowChanged.
        const QSignalBlocker quiet(m_pickers.at(column).data());
        m_pickers.at(column)->setCurrentRow(row);
        m_pickers.at(column)->scrollToItem(m_pickers.at(column)->currentItem(), QAbstractItemView::PositionAtCenter);
    }
}

QListWidget *PickerSheet::picker(int column) const
{
    return column >= 0 && column < m_pickers.size() ? m_pickers.at(column).data() : nullptr;
}

void PickerSheet::build(QWidget *host)
{
    // Deleting the earlier views first lets the sheet move to another host; the lists were
    // children of the old panel, so their pointers are dropped too.
    delete m_controlView.data();
    delete m_countView.data();
    m_pickers.clear();

    auto *control = new ShadeView(Qt::gray, 0.3, host);
    control->setObjectName(QStringLiteral("controlView"));
    // A tap on the dimmed area cancels, just as the button does.
    control->setTapAction([this] { cancel(); });
    m_controlView = control;

    m_countView = new QWidget(host);
    m_countView->setObjectName(QStringLiteral("countView"));
    Background::fill(m_countView, Qt::white);
    auto *bar = new QWidget(m_countView);
    bar->setObjectName(QStringLiteral("bar"));
    auto *barLine = new QWidget(bar);
    barLine->setObjectName(QStringLiteral("barLine"));
    m_cancelButton = barButton(QStringLiteral("取消"), bar);
    connect(m_cancelButton, &QPushButton::clicked, this, &PickerSheet::cancel);
    m_ensureButton = barButton(QStringLiteral("确定"), bar);
    connect(m_ensureButton, &QPushButton::clicked, this, &PickerSheet::ensure);
}

void PickerSheet::fillColumn(int column)
{
    // Lists are created for every missing index up to column, each capturing its own index for the
    // row-change handler.
    while (m_pickers.size() <= column) {
        auto *list = new QListWidget(m_countView);
        list->setObjectName(QStringLiteral("picker"));
        list->setFrameShape(QFrame::NoFrame);
        const int index = int(m_pickers.size());
        connect(list, &QListWidget::currentRowChanged, this, [this, index](int row) {
            // A row of -1 (no current item) leaves the stored selection as it was.
            if (row < 0)
                return;
            if (index < m_selected.size())
                m_selected[index] = row;
            emit rowChanged(index, row);
        });
        m_pickers.append(list);
        list->show();
    }
    QListWidget *list = m_pickers.at(column);
    // Refilling is silent: clearing and restoring the row emit no rowChanged.
    const QSignalBlocker quiet(list);
    list->clear();
    for (const QString &text : m_columns.at(column)) {
        auto *item = new QListWidgetItem(text, list);
        item->setTextAlignment(Qt::AlignCenter);
    }
    // An empty column gets no current row, so selectedRow gives -1 for it.
    if (!m_columns.at(column).isEmpty())
        list->setCurrentRow(m_selected.at(column));
}

void PickerSheet::layout()
{
    // Nothing to place until the views exist on a host.
    QWidget *host = m_countView ? m_countView->parentWidget() : nullptr;
    if (!host)
        return;
    const Look &look = m_look;
    const int W = host->width();
    const int H = host->height();
    // With the default Look on a 600-high host, the dimmed area is 420 high and the panel spans
    // 360 to 600.
    m_controlView->setGeometry(0, 0, W, H - look.dimmedBottomInset);
    m_countView->setGeometry(0, H - look.panelBottomInset - look.panelHeight, W, look.panelHeight);
    auto *bar = m_countView->findChild<QWidget *>(QStringLiteral("bar"));
    bar->setGeometry(0, 0, W, look.barHeight);
    Background::fill(bar, look.barColor);
    auto *barLine = bar->findChild<QWidget *>(QStringLiteral("barLine"));
    barLine->setGeometry(0, look.barHeight - 1, W, 1);
    barLine->setVisible(look.barLineColor.isValid());
    if (look.barLineColor.isValid())
        Background::fill(barLine, look.barLineColor);
    m_cancelButton->setGeometry(look.cancelLeft, 0, look.buttonWidth, look.barHeight);
    m_ensureButton->setGeometry(W - look.ensureRightInset, 0, look.buttonWidth, look.barHeight);
    // Each column's edges come from integer division, so the widths add up exactly: 320 wide with
    // 3 columns gives edges 0, 106, 213, 320.
    const int columns = qMax(1, int(m_pickers.size()));
    for (int c = 0; c < m_pickers.size(); ++c) {
        const int left = W * c / columns;
        const int right = W * (c + 1) / columns;
        m_pickers.at(c)->setGeometry(left, look.barHeight, right - left, look.panelHeight - look.barHeight);
        // Without rowFont the panel's own font is used.
        m_pickers.at(c)->setFont(look.rowFont.value_or(m_countView->font()));
    }
}

void PickerSheet::showOn(QWidget *host, const Look &look)
{
    if (!host)
        return;
    // Views are built only on the first showing or a host change; otherwise the existing lists and
    // their selections are reused.
    if (!m_countView || m_countView->parentWidget() != host) {
        build(host);
        for (int c = 0; c < m_columns.size(); ++c)
            fillColumn(c);
    }
    m_look = look;
    layout();
    // After layout gives the lists their size, each scrolls its current row to the centre.
    for (int c = 0; c < m_pickers.size(); ++c)
        if (QListWidgetItem *item = m_pickers.at(c)->currentItem())
            m_pickers.at(c)->scrollToItem(item, QAbstractItemView::PositionAtCenter);
    // Raising puts the dimmed area and then the panel above the host's other children, the panel
    // on top.
    m_controlView->show();
    m_controlView->raise();
    m_countView->show();
    m_countView->raise();
}

void PickerSheet::close()
{
    if (m_controlView)
        m_controlView->hide();
    if (m_countView)
        m_countView->hide();
}

bool PickerSheet::isOpen() const
{
    // Open means the panel is visible; before the first showOn the sheet is never open.
    return m_countView && m_countView->isVisible();
}

void PickerSheet::cancel()
{
    close();
    emit cancelled();
}

void PickerSheet::ensure()
{
    // One row per column, -1 for an empty one, gathered before the sheet closes.
    QList<int> rows;
    for (int c = 0; c < m_columns.size(); ++c)
        rows.append(selectedRow(c));
    close();
    emit confirmed(rows);
}
