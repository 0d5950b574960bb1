#pragma once

#include "cart/AreaLevels.h"
#include "cart/AreaModel.h"
#include "core/PickerSheet.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class BaseViewController;
class QModelIndex;

// Where a member picks the area of a delivery address: a three-column sheet for the province, city
// and district, each column filled from "/area/childs" with the children of the entry chosen in
// the column before, and a one-column sheet for the streets of the chosen district. Moving a
// column asks the lists below it again; a reply for a choice the member has since changed is
// dropped (AreaLevels), and a confirmation takes only lists that belong together.
//
// A member of its screen: made with it, gone with it. Its sheets lie over the screen's view, and
// its loading cover and toasts are the screen's.
class AreaPicker : public QObject
{
    Q_OBJECT
public:
    // Which sheet is open (or was last): the three-column area sheet or the street sheet.
    enum Sheet { NoSheet = 0, AreaSheet = 1, StreetSheet = 2 };

    explicit AreaPicker(BaseViewController *screen);
    ~AreaPicker() override;

    // The district whose streets the street sheet lists: the last one confirmed, or the one the
    // screen starts from (an address being edited); -1 for none.
    int districtID() const { return m_districtID; }
    void setDistrictID(int districtID) { m_districtID = districtID; }

    // Each opening asks the lists again from the first province down, and shows their first rows.
    void openAreaSheet();
    // The streets of the district; without one, the member is told to choose the region first.
    void openStreetSheet();
    // Loads one level of areas under parentID (level 0 to 3).
    void requestAddress(const QString &parentID, int level);
    // "确定" of the sheet open, as if tapped; nothing while none is.
    void ensureSelect();
    // Closes both sheets without an answer.
    void cancelSelect();

    Sheet selectRow() const { return m_selectRow; }
    const AreaLevels &areaData() const { return m_areaData; }
    PickerSheet *areaSheet() const { return m_areaSheet; }
    PickerSheet *streetSheet() const { return m_streetSheet; }
    static PickerSheet::Look sheetLook();

signals:
    // A region was confirmed: three areas, each the child of the one before. The district is the
    // picker's district from now on, and the street sheet lists its streets.
    void regionChosen(const AreaModel &province, const AreaModel &city, const AreaModel &district);
    // A street of the district was confirmed.
    void streetChosen(const AreaModel &street);

private:
    void areaRowChanged(int column, int row);
    // A tap on a row, the one already chosen included: a row whose list below failed asks for it
    // again (choosing again asks again); one whose list is shown keeps it.
    void areaRowTapped(const QModelIndex &index);
    // Opens the area sheet over the screen, its rows fitted and their taps heard.
    void showAreaSheet();
    // Draws the lists of a level's sheet from what is held (levels 0-2 the area sheet, 3 the street's).
    void showColumns(int level);
    // A level's request failed: the member is told, and the columns from that level down empty.
    void levelFailed(const AreaLevels::Ticket &ticket, const QString &text);
    // The area sheet's columns from `column` on show nothing while their new lists load: none of
    // them shows the place chosen before.
    void clearColumnsFrom(int column);
    // The rows as the member reads them in a column's width: never scrolled sideways, a long name
    // shrunk, then cut with "…".
    void fitRows(PickerSheet *sheet);
    void confirmArea(const QList<int> &rows);
    void confirmStreet(const QList<int> &rows);

    BaseViewController *m_screen;
    int m_districtID = -1;
    AreaLevels m_areaData;
    // The lists each sheet shows, as last drawn: a confirmation takes only these.
    QList<AreaLevels::Column> m_areaColumns;
    AreaLevels::Column m_streetColumn;
    Sheet m_selectRow = NoSheet;
    // The first column that goes to its first row when the running chain is drawn.
    int m_resetFrom = AreaLevels::regionLevels;
    QPointer<PickerSheet> m_areaSheet;
    QPointer<PickerSheet> m_streetSheet;
};
