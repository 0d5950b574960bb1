#pragma once

#include "core/BaseViewController.h"
#include "core/PickerSheet.h"
#include "core/ScreenLoad.h"
#include "member/HeadPortraitChanger.h"
#include "member/RightBarTitle.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/TableView.h"

#include <QDate>
#include <QImage>
#include <QJsonObject>
#include <QJsonValue>
#include <QPointer>
#include <QVariantMap>

// "个人资料": the member's profile with its head portrait, nickname, sex, signature, the baby's sex
// and the baby's birthday or due date. Every change goes into `data` (what is shown) and
// `parameter` (the changed keys), and "保存" sends only those keys to "/member/profile".
class UserInfoViewController : public BaseViewController,
                               public TableViewDataSource,
                               public TableViewDelegate,
                               public AlertViewDelegate
{
    Q_OBJECT
public:
    explicit UserInfoViewController(QObject *parent = nullptr);
    ~UserInfoViewController() override;

    static constexpr int rowHeight = 50;
    static constexpr int headerHeight = 10;

    // The profile of a "/member/user/profile" reply's "msg": the object, or nothing for anything else.
    static QJsonObject readProfile(const QJsonValue &msg);
    // The text a row shows on the right for a profile (section 0: head, nickname, sex, signature;
    // section 1: the baby's sex and birthday); empty for the head row and rows out of range.
    static QString valueText(const QJsonObject &profile, int section, int row);
    // The profile key a row edits; empty out of range.
    static QString keyForRow(int section, int row);

    QJsonObject data() const { return m_data; }
    QVariantMap parameter() const { return m_parameter; }
    bool isEdit() const { return m_isEdit; }
    TableView *tableView() const { return m_tableView; }
    // Shows value under key and adds it to the changed keys.
    void changeValue(const QString &key, const QString &value);

    void requestUser();
    void failRequestAgain() override;
    void noNetworkRequestAgain() override;
    // Refused while "保存" is out of the bar: a save under the retry or no-network view would
    // send changes to a profile the member never saw.
    void saveProfile();
    // "保存" in the navigation bar; none while the retry or no-network view covers the rows,
    // until a load comes back that shows them again.
    QPushButton *saveButton() const { return m_save.button(); }
    // The back button: asks whether to save when anything was changed.
    void backClick2();

    // The birthday wheel: years, months and days from 1980-01-01 to the end of next year (a due
    // date lies ahead).
    static QDate minimumDate();
    QDate maximumDate() const;
    void initDatePicker();
    PickerSheet *datePicker() const { return m_datePicker; }
    QDate pickerDate() const;
    // Turns the wheel to date, held within its bounds.
    void setPickerDate(const QDate &date);

    // The head portrait change running now, or null.
    HeadPortraitChanger *headChanger() const { return m_headChanger; }
    // The picture the member just chose, shown in the head row; null when none.
    QImage chosenHead() const { return m_chosenHead; }

    // TableViewDataSource / TableViewDelegate
    int numberOfSections(TableView *tableView) override;
    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;
    QWidget *viewForHeaderInSection(TableView *tableView, int section) override;
    void didSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;

    // AlertViewDelegate: the question on leaving.
    void alertViewClickedButtonAtIndex(AlertView *alertView, int buttonIndex) override;

protected:
    void viewDidLoad() override;

private:
    void chooseSex(const QString &key);
    void changeHead();
    void fillDays();
    void reloadRowOf(const QString &key);
    void pop();

    QJsonObject m_data;
    // The profile is the whole screen: without it, the retry view rather than empty values that
    // look like a profile. A null profile is the shop's own word for an empty one.
    ScreenLoad m_load{this};
    RightBarTitle m_save{this, QStringLiteral("保存"), [this] { saveProfile(); }};
    QVariantMap m_parameter;
    bool m_isEdit = false;
    bool m_saving = false;
    QImage m_chosenHead;
    QPointer<TableView> m_tableView;
    QPointer<PickerSheet> m_datePicker;
    QPointer<HeadPortraitChanger> m_headChanger;
};
