#pragma once

#include "cart/AddressModel.h"
#include "cart/AreaPicker.h"
#include "core/BaseViewController.h"
#include "core/ScreenLoad.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/TableView.h"

#include <QPointer>
#include <QStringList>
#include <QVariantMap>

#include <optional>

class QLabel;
class QLineEdit;

// The form on which a member adds a delivery address, or edits or deletes one: receiver's name,
// identity card (customs need it to match the name), mobile number, the region from a
// three-column area sheet, an optional street from a one-column sheet (both its AreaPicker), the
// street address and the default switch. In the order flow (pushType 2) the saved address goes
// to the screen to return to (an AddressChooser), and the form returns straight to it; saved
// without an id it cannot be asked for, and the form returns one screen, to the address list. A
// save or a delete that did not happen says so and leaves the form as the member filled it.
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
    void ensureSelect() { m_areaPicker.ensureSelect(); }
    void cancelSelect() { m_areaPicker.cancelSelect(); }
    void backKeyboard();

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
    int lowAreaID() const { return m_areaPicker.districtID(); }
    AreaPicker &areaPicker() { return m_areaPicker; }
    const AreaLevels &areaData() const { return m_areaPicker.areaData(); }
    TableView *tableView() const { return m_tableView; }
    PickerSheet *areaSheet() const { return m_areaPicker.areaSheet(); }
    PickerSheet *streetSheet() const { return m_areaPicker.streetSheet(); }
    // The text field of a row (name, identity card, mobile number, street address).
    QLineEdit *field(int row);
    // The value label of the region or street row, and the text it shows.
    QLabel *pickerRowLabel(int row);
    QString pickerRowText(int row);
    QAbstractButton *defaultButton();
    QAbstractButton *saveButton() const { return m_saveButton; }
    QAbstractButton *deleteButton() const { return m_deleteButton; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class FormCell;
    FormCell *formCell(int row);
    void refreshCell(FormCell *cell, int row);
    void fieldEdited(int row, const QString &text);
    void fieldEnded(int row);
    void regionChosen(const AreaModel &province, const AreaModel &city, const AreaModel &district);
    void streetChosen(const AreaModel &street);
    void endEditing();
    // An "ok" to the save, with the id it named (empty when none).
    void saved(const QString &replyID);
    void sendDelete();
    // A save, its detail or a delete is on its way, or one succeeded and the form is closing.
    bool busy() const;
    std::optional<QString> refusal() const;

    int m_pushIndex = AddIndex;
    int m_pushType = 0;
    AddressModel m_model;
    QPointer<ViewController> m_popViewController;

    QStringList m_titles;
    QVariantMap m_parameters;
    QString m_areaStr;
    QString m_streetStr;
    QPointer<QLineEdit> m_didEditTextField;
    bool m_closing = false;

    AreaPicker m_areaPicker{this};
    ScreenLoad m_save{this};
    ScreenLoad m_detail{this};
    ScreenLoad m_delete{this};

    QPointer<TableView> m_tableView;
    QPointer<QAbstractButton> m_saveButton;
    QPointer<QAbstractButton> m_deleteButton;
};
