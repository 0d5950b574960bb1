#pragma once

#include "cart/AddressModel.h"
#include "core/BaseViewController.h"
#include "core/ScreenLoad.h"
#include "core/XTRefreshGifHeader.h"
#include "platform/ui/TableView.h"

#include <QList>
#include <QPointer>

class QPushButton;


// The member's delivery addresses. Managing (opened from the member centre): the default address
// stands out, a row opens the address form to edit or delete it. Choosing (opened from the order
// confirmation): the order's current address is marked and a tap hands the tapped one back to the
// confirmation (an AddressChooser) and returns to it.
class AddressViewController : public BaseViewController, public TableViewDataSource, public TableViewDelegate
{
    Q_OBJECT
public:
    enum PushType { ManageType = 1, ChooseType = 2 };

    explicit AddressViewController(QObject *parent = nullptr);
    ~AddressViewController() override;

    // Inputs, set before the push. Any other type than 1 or 2 looks like managing, rows inert.
    int pushType() const { return m_pushType; }
    void setPushType(int type) { m_pushType = type; }
    QString selectedAddressID() const { return m_selectedAddressID; }
    void setSelectedAddressID(const QString &ID) { m_selectedAddressID = ID; }
    // Choosing: the screen the chosen address goes to (it implements AddressChooser) and that
    // the address form returns to after adding an address from here.
    ViewController *popViewController() const { return m_popViewController; }
    void setPopViewController(ViewController *screen) { m_popViewController = screen; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // Loads the list.
    void placeOfReceipt();
    void addAddress();
    void backClick();

    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;
    qreal heightForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;

    // For tests.
    const QList<AddressModel> &data() const { return m_data; }
    TableView *tableView() const { return m_tableView; }
    QPushButton *addButton() const { return m_addButton; }
    XTRefreshGifHeader *header() const { return m_header; }

private:
    void applyList(QList<AddressModel> addresses);

    int m_pushType = 0;
    QString m_selectedAddressID;
    QPointer<ViewController> m_popViewController;
    QList<AddressModel> m_data;
    // Loads overlap (an appearance and a pull): only the latest is shown, and it ends the pull.
    ScreenLoad m_load{this};
    QPointer<TableView> m_tableView;
    QPointer<QPushButton> m_addButton;
    QPointer<XTRefreshGifHeader> m_header;
};
