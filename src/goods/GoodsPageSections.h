#pragma once

#include "goods/ConsultModel.h"
#include "platform/ui/IndexPath.h"

#include <QList>
#include <QString>
#include <QVariantMap>

// The goods page's table as data: a list of sections, each a map with its rows (each row a map
// with its cell type and height), its header and footer heights and their optional view types.
// The table reads everything it shows from here, so a row's height and its cell never disagree.
// Maps that lack a key or hold the wrong type read as an empty section or row, never a crash.
class GoodsPageSections
{
public:
    // Section keys.
    static constexpr char numberOfRowsKey[] = "numberOfRows";
    static constexpr char cellListKey[] = "cellList";
    static constexpr char sectionHeaderHeightKey[] = "sectionHeaderHeight";
    static constexpr char sectionFooterHeightKey[] = "sectionFooterHeight";
    static constexpr char sectionHeaderTypeKey[] = "sectionHeaderType";
    static constexpr char sectionFooterTypeKey[] = "sectionFooterType";
    // Row keys.
    static constexpr char cellTypeKey[] = "cellType";
    static constexpr char cellHeightKey[] = "cellHeight";
    static constexpr char titleHeightKey[] = "titleHeight";
    static constexpr char desHeightKey[] = "desHeight";
    static constexpr char sourceDataKey[] = "sourceData";
    static constexpr char cellDataKey[] = "cellData";

    // The grey spacer under the goods rows, and the reuse identifier of its view.
    static constexpr char spacerFooterType[] = "10pt_line";
    static constexpr char spacerFooterIdentifier[] = "111";
    // The tab header of the last section ("商品详情" and "购买咨询"), and its reuse identifier.
    static constexpr char tabHeaderType[] = "headerView";
    static constexpr qreal tabHeaderHeight = 44;
    static constexpr char consultFirstCellType[] = "ConsultCellFirst";
    static constexpr qreal consultFirstRowHeight = 44;
    static constexpr char consultCellType[] = "ConsultCell";
    // A header or footer of height 0 is given as this, since the table treats 0 as "use the default".
    static constexpr qreal hairHeight = 0.01;

    static QVariantMap rowMap(const QString &cellType, qreal cellHeight);
    static QVariantMap sectionMap(const QList<QVariantMap> &rows, qreal headerHeight, qreal footerHeight,
                                  const QString &footerType = QString(), const QString &headerType = QString());

    // The goods rows, in the page's order: description (with its two measured heights), price,
    // chosen variant and warehouses, over the 10-point spacer.
    static QVariantMap goodsSection(qreal titleHeight, qreal desHeight, qreal repertoryHeight);

    // The tab section of the details tab: the tab header and no rows (the description is the
    // table's footer).
    static QVariantMap detailSection();
    // The tab section of the consultations tab: the "发起咨询" row, then one row per consultation,
    // as high as the consultation's row and carrying it as "cellData".
    static QVariantMap consultSection(const QList<ConsultModel> &consults);
    // The consultation of a row; an empty one for a row without it.
    static ConsultModel consultOf(const QVariantMap &row);

    GoodsPageSections() = default;
    explicit GoodsPageSections(const QList<QVariantMap> &sections) : m_sections(sections) {}

    const QList<QVariantMap> &sections() const { return m_sections; }
    void setSections(const QList<QVariantMap> &sections) { m_sections = sections; }
    void clear() { m_sections.clear(); }
    // The last section replaced by section (appended when there is none).
    void setLastSection(const QVariantMap &section);

    int numberOfSections() const { return int(m_sections.size()); }
    // The rows the section lists (its "numberOfRows" is only a note of that count).
    int numberOfRows(int section) const;
    QVariantMap row(const IndexPath &indexPath) const;
    QString cellType(const IndexPath &indexPath) const;
    qreal rowHeight(const IndexPath &indexPath) const;
    qreal headerHeight(int section) const;
    qreal footerHeight(int section) const;
    QString headerType(int section) const;
    QString footerType(int section) const;
    // The first row of that type, or an invalid path.
    IndexPath indexPathOfType(const QString &cellType) const;

    // A number stored under the key; 0 for anything else.
    static qreal number(const QVariantMap &map, const char *key);

private:
    QList<QVariantMap> rowsOf(int section) const;
    static qreal visibleHeight(qreal height);

    QList<QVariantMap> m_sections;
};
