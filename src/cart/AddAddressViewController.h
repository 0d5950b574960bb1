#pragma once

#include "cart/AddressModel.h"
#include "cart/AreaModel.h"
#include "core/BaseViewController.h"
#include "core/PickerSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/TableView.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QVariantMap>

#include <array>
#include <optional>

class QLineEdit;

// The area lists of the address form, level by level (0 provinces, 1 cities of a province,
// 2 districts of a city, 3 streets of a district), and which "/area/childs" replies may still
// fill them. A request for a level replaces every request still out for that level and the levels
// below it, so a reply from a chain the member has since changed (another province, another city)
// is dropped, and each list names the parent it belongs to.
class AreaLevels
{
public:
    static constexpr int levelCount = 4;
    static constexpr int regionLevels = 3;

    struct Ticket {
        int level = -1;
        quint64 generation = 0;
        QString parentID;
    };
    // A list as the picker shows it: the parent it was asked for and its entries.
    struct Column {
        QString parentID;
        QList<AreaModel> areas;
    };

    // A request for `level` under `parentID` is about to be sent.
    Ticket begin(int level, const QString &parentID);
    // Whether the ticket's reply (or failure) may still be taken.
    bool isCurrent(const Ticket &ticket) const;
    // Stores a current reply's list as its level's; false, storing nothing, for a stale ticket.
    bool accept(const Ticket &ticket, const QList<AreaModel> &areas);

    bool has(int level) const;
    Column column(int level) const;
    // How many levels hold a list.
    int levelsHeld() const;
    // Drops every list; requests still out stay current.
    void clear();

    // Province, city and district at the rows of three shown columns, when each row exists and
    // each list is the children of the entry chosen in the column before; nothing otherwise.
    static std::optional<std::array<AreaModel, regionLevels>> region(const QList<Column> &columns, const QList<int> &rows);
    // The street at row of a shown street column, when that list is the district's.
    static std::optional<AreaModel> street(const Column &column, int row, const QString &districtID);

private:
    std::array<std::optional<Column>, levelCount> m_levels;
    std::array<quint64, levelCount> m_generation{};
};

// The form on which a member adds a delivery address, or edits or deletes one: receiver's name,
// identity card (customs need it to match the name), mobile number, the region from a
// three-column area sheet, an optional street from a one-column sheet, the street address and the
// default switch. In the order flow (pushType 2) the saved address goes to the screen to return to
// (an AddressChooser), and the form returns straight to it.
class AddAddressViewController : public BaseViewController,
                                 public TableViewDataSource,
                                 public TableViewDelegate,
                                 public AlertViewDelegate
{
    Q_OBJECT
public:
    enum PushIndex { AddIndex = 1, EditIndex = 2 };
    static constexpr int orderFlowType = 2;
    enum Row { NameRow, IdcardRow, TelRow, AreaRow, StreetRow, DetailRow, DefaultRow, RowCount };
    // Which sheet is open (or was last): the three-column area sheet or the street sheet.
    enum Sheet { NoSheet = 0, AreaSheet = 1, StreetSheet = 2 };

    explicit AddAddressViewController(QObject *parent = nullptr);
    ~AddAddressViewController() override;

    // Inputs, set before the push.
    int pushIndex() const { return m_pushIndex; }
    void setPushIndex(int index) { m_pushIndex = index; }
    int pushType() const { return m_pushType; }
    void setPushType(int type) { m_pushType = type; }
    const AddressModel &model() const { return m_model; }
    void setModel(const AddressModel &model) { m_model = model; }
    ViewController *popViewController() const { return m_popViewController; }
    void setPopViewController(ViewController *screen) { m_popViewController = screen; }

    void viewDidLoad() override;

    // Actions.
    void saveAddress();
    void deleteAddress();
    void defaultAddress();
    void backClick();
    void ensureSelect();
    void cancelSelect();
    void backKeyboard();
    // Loads one level of areas under parentID (level 0 to 3).
    void requestAddress(const QString &parentID, int level);

    // The identity-card rule: 17 digits and the check character of the national standard
    // (a digit or X, weighted sum modulo 11).
    static bool validateIdcard(const QString &text);

    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;
    qreal heightForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;
    void alertViewClickedButtonAtIndex(AlertView *alertView, int buttonIndex) override;

    // For tests.
    QVariantMap parameters() const { return m_parameters; }
    QString areaStr() const { return m_areaStr; }
    QString streetStr() const { return m_streetStr; }
    int lowAreaID() const { return m_lowAreaID; }
    int selectRow() const { return m_selectRow; }
    const AreaLevels &areaData() const { return m_areaData; }
    TableView *tableView() const { return m_tableView; }
    PickerSheet *areaSheet() const { return m_areaSheet; }
    PickerSheet *streetSheet() const { return m_streetSheet; }
    // The text field of a row (name, identity card, mobile number, street address).
    QLineEdit *field(int row);
    // The value label of the region or street row.
    QString pickerRowText(int row);
    QAbstractButton *defaultButton();
    QAbstractButton *saveButton() const { return m_saveButton; }
    QAbstractButton *deleteButton() const { return m_deleteButton; }
    static PickerSheet::Look sheetLook();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class FormCell;
    FormCell *formCell(int row);
    void refreshCell(FormCell *cell, int row);
    void fieldEdited(int row, const QString &text);
    void fieldEnded(int row);
    void openAreaSheet();
    void openStreetSheet();
    void areaRowChanged(int column, int row);
    // Draws the lists of a level's sheet from what is held (levels 0-2 the area sheet, 3 the street's).
    void showColumns(int level);
    void confirmArea(const QList<int> &rows);
    void confirmStreet(const QList<int> &rows);
    void endEditing();
    void saved(const QJsonValue &msg);
    void sendDelete();
    std::optional<QString> refusal() const;

    int m_pushIndex = AddIndex;
    int m_pushType = 0;
    AddressModel m_model;
    QPointer<ViewController> m_popViewController;

    QStringList m_titles;
    QVariantMap m_parameters;
    QString m_areaStr;
    QString m_streetStr;
    int m_lowAreaID = -1;
    QPointer<QLineEdit> m_didEditTextField;
    bool m_saving = false;
    bool m_deleting = false;

    AreaLevels m_areaData;
    // The lists each sheet shows, as last drawn: a confirmation takes only these.
    QList<AreaLevels::Column> m_areaColumns;
    AreaLevels::Column m_streetColumn;
    int m_selectRow = NoSheet;
    // The first column that goes to its first row when the running chain is drawn.
    int m_resetFrom = AreaLevels::regionLevels;
    QPointer<PickerSheet> m_areaSheet;
    QPointer<PickerSheet> m_streetSheet;

    QPointer<TableView> m_tableView;
    QPointer<QAbstractButton> m_saveButton;
    QPointer<QAbstractButton> m_deleteButton;
};
