/*
 * Builds the goods page's table sections as plain variant maps and reads them back for the table's
 * data source. The static builders produce the maps; an instance holds the list in m_sections,
 * whose last section setLastSection swaps between the details and consultations tabs. Every reader
 * goes through rowsOf and number. These turn a missing section, a non-list "cellList", a non-map
 * row or a non-numeric height into an empty row or 0, so a malformed map shows as empty. Header
 * and footer heights of 0 are read back as the hairline height.
 */
#include "goods/GoodsPageSections.h"

#include <QVariantList>

namespace {
// Fixed heights of the price row and the chosen-variant row; the spacer's 10 is the footer height
// under the goods section.
constexpr qreal kPriceRowHeight = 50;
constexpr qreal kChosenVariantRowHeight = 50;
constexpr qreal kSpacerHeight = 10;
} // namespace

QVariantMap GoodsPageSections::rowMap(const QString &cellType, qreal cellHeight)
{
    // The two keys every row carries; callers insert any others, such as the measured heights or
    // "cellData".
    return {{QLatin1String(cellTypeKey), cellType}, {QLatin1String(cellHeightKey), cellHeight}};
}

QVariantMap GoodsPageSections::sectionMap(const QList<QVariantMap> &rows, qreal headerHeight, qreal footerHeight,
                                          const QString &footerType, const QString &headerType)
{
    // The rows are copied into a QVariantList because a QVariantMap holds only QVariant values.
    QVariantList cellList;
    for (const QVariantMap &row : rows)
        cellList.append(row);
    // "numberOfRows" is written from rows.size(), but the readers count the entries of "cellList"
    // instead.
    QVariantMap section{{QLatin1String(numberOfRowsKey), int(rows.size())},
                        {QLatin1String(cellListKey), cellList},
                        {QLatin1String(sectionHeaderHeightKey), headerHeight},
                        {QLatin1String(sectionFooterHeightKey), footerHeight}};
    // A type key is only present when a type was given, so headerType() and footerType() read an
    // empty string for the others, as for the tab sections' footer.
    if (!headerType.isEmpty())
        section.insert(QLatin1String(sectionHeaderTypeKey), headerType);
    if (!footerType.isEmpty())
        section.insert(QLatin1String(sectionFooterTypeKey), footerType);
    return section;
}

QVariantMap GoodsPageSections::goodsSection(qreal titleHeight, qreal desHeight, qreal repertoryHeight)
{
    // The description row is as high as its two measured parts together (a 30 title over a 60
    // description gives 90). Both parts are kept as well, for cellForRowAtIndexPath to hand to the
    // cell.
    QVariantMap description = rowMap(QStringLiteral("DetailDescriptionCell"), titleHeight + desHeight);
    description.insert(QLatin1String(titleHeightKey), titleHeight);
    description.insert(QLatin1String(desHeightKey), desHeight);
    // Header height 0, which headerHeight() turns into the hairline; footer 10 with the spacer
    // type.
    return sectionMap({description, rowMap(QStringLiteral("DetailPriceCell"), kPriceRowHeight),
                       rowMap(QStringLiteral("DetailModelCell"), kChosenVariantRowHeight),
                       rowMap(QStringLiteral("DetailRepertoryCell"), repertoryHeight)},
                      0, kSpacerHeight, QLatin1String(spacerFooterType));
}

QVariantMap GoodsPageSections::detailSection()
{
    // No rows: only the 44-point tab header shows.
    return sectionMap({}, tabHeaderHeight, 0, QString(), QLatin1String(tabHeaderType));
}

QVariantMap GoodsPageSections::consultSection(const QList<ConsultModel> &consults)
{
    // The "发起咨询" row always comes first, so even with no consultations the section has one row,
    // and consultation i sits at row i + 1.
    QList<QVariantMap> rows{rowMap(QLatin1String(consultFirstCellType), consultFirstRowHeight)};
    for (const ConsultModel &consult : consults) {
        QVariantMap row = rowMap(QLatin1String(consultCellType), consult.rowHeight());
        // consultOf reads the consultation back from this key when the cell is filled.
        row.insert(QLatin1String(cellDataKey), QVariant::fromValue(consult));
        rows << row;
    }
    return sectionMap(rows, tabHeaderHeight, 0, QString(), QLatin1String(tabHeaderType));
}

ConsultModel GoodsPageSections::consultOf(const QVariantMap &row)
{
    const QVariant data = row.value(QLatin1String(cellDataKey));
    // The "发起咨询" row has no "cellData", so it yields a default ConsultModel.
    return data.canConvert<ConsultModel>() ? data.value<ConsultModel>() : ConsultModel();
}

void GoodsPageSections::setLastSection(const QVariantMap &section)
{
    // With the goods section and a tab section in place, this replaces the tab section; on an
    // empty list the given section becomes the only one.
    if (m_sections.isEmpty())
        m_sections.append(section);
    else
        m_sections.last() = section;
}

QList<QVariantMap> GoodsPageSections::rowsOf(int section) const
{
    QList<QVariantMap> rows;
    // An out-of-range section has no rows, so numberOfRows() is 0 and row() an empty map.
    if (section < 0 || section >= m_sections.size())
        return rows;
    const QVariant cellList = m_sections.at(section).value(QLatin1String(cellListKey));
    if (cellList.typeId() != QMetaType::QVariantList)
        return rows;
    for (const QVariant &row : cellList.toList())
        rows.append(row.typeId() == QMetaType::QVariantMap ? row.toMap() : QVariantMap());
    return rows;
}

int GoodsPageSections::numberOfRows(int section) const
{
    return int(rowsOf(section).size());
}

QVariantMap GoodsPageSections::row(const IndexPath &indexPath) const
{
    // QList::value gives an empty map for a row past the end.
    return rowsOf(indexPath.section).value(indexPath.row);
}

QString GoodsPageSections::cellType(const IndexPath &indexPath) const
{
    const QVariant type = row(indexPath).value(QLatin1String(cellTypeKey));
    // A type stored as anything but a string reads as empty.
    return type.typeId() == QMetaType::QString ? type.toString() : QString();
}

qreal GoodsPageSections::rowHeight(const IndexPath &indexPath) const
{
    return number(row(indexPath), cellHeightKey);
}

qreal GoodsPageSections::headerHeight(int section) const
{
    // An out-of-range section reads as an empty map, so its header height is 0 and shows as the
    // hairline.
    return visibleHeight(number(m_sections.value(section), sectionHeaderHeightKey));
}

qreal GoodsPageSections::footerHeight(int section) const
{
    return visibleHeight(number(m_sections.value(section), sectionFooterHeightKey));
}

QString GoodsPageSections::headerType(int section) const
{
    return m_sections.value(section).value(QLatin1String(sectionHeaderTypeKey)).toString();
}

QString GoodsPageSections::footerType(int section) const
{
    return m_sections.value(section).value(QLatin1String(sectionFooterTypeKey)).toString();
}

IndexPath GoodsPageSections::indexPathOfType(const QString &type) const
{
    // Sections are scanned in order and rows in order within each, so the first match wins.
    for (int section = 0; section < m_sections.size(); ++section) {
        const QList<QVariantMap> rows = rowsOf(section);
        for (int row = 0; row < rows.size(); ++row)
            if (rows.at(row).value(QLatin1String(cellTypeKey)).toString() == type)
                return IndexPath(section, row);
    }
    return IndexPath();
}

qreal GoodsPageSections::number(const QVariantMap &map, const char *key)
{
    const QVariant value = map.value(QLatin1String(key));
    // Only numeric types count: a height stored as the string "50", or as a bool, reads 0.
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong: {
        const qreal height = value.toReal();
        // NaN, infinities, zero and negative heights all read 0.
        return qIsFinite(height) && height > 0 ? height : 0;
    }
    default:
        return 0;
    }
}

qreal GoodsPageSections::visibleHeight(qreal height)
{
    // A height of 0 becomes 0.01 and one of 10 stays 10.
    return height > 0 ? height : hairHeight;
}
