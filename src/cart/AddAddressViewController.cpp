/*
 * Drives the add, edit and delete address form as a table of seven fixed rows, each built once as
 * a FormCell under its own identifier. Typed text, the chosen area id and the default flag all
 * collect in m_parameters; the whole map is what a save sends. Region and street come from the
 * AreaPicker's signals, which set the display strings and "areaid" and reload the table. A save
 * first passes refusal(); in the order flow its "ok" leads to a detail request whose address goes
 * to the AddressChooser. busy() keeps a second save or delete from starting while one is pending
 * or the form is closing.
 */
#include "cart/AddAddressViewController.h"

#include "cart/AddressChooser.h"
#include "cart/CutLines.h"
#include "core/AppConfig.h"
#include "core/BarButtonItem.h"
#include "core/MyControl.h"
#include "core/Palette.h"
#include "core/ScreenLoad.h"
#include "core/StringExtension.h"
#include "goods/ImageButton.h"
#include "platform/ui/Background.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SaneGeometry.h"
#include "platform/ui/Screen.h"

#include <QEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

#include <functional>

namespace {
// Placeholder of the idcard field while no receiver name is stored; fieldEnded swaps it for one
// that names the receiver.
const QString kIdcardPlaceholder = QStringLiteral("需要身份证为您的商品报关");
constexpr QColor kNoteBackground{242, 222, 222};
constexpr QColor kNoteText{169, 68, 66};
// A row is 55 high: the separator at 49.5, 0.5 thick, then a 5-high spacer (49.5 + 0.5 + 5 = 55).
constexpr qreal kRowHeight = 55;
// The idcard row adds the 40-high customs note: 55 + 40 = 95.
constexpr qreal kIdcardRowHeight = 95;
constexpr qreal kLineTop = 49.5;
constexpr qreal kNoteHeight = 40;
constexpr int kBottomBarHeight = 49;
// Pixel size below which CutLines stops shrinking the region or street text and cuts it instead.
constexpr int kSmallestValuePixelSize = 11;

// A text field that says when the member starts and ends editing it.
class FormField : public QLineEdit
{
public:
    using QLineEdit::QLineEdit;
    // Called after the base class has handled the focus change; an unset callback is skipped.
    std::function<void()> began;
    std::function<void()> ended;

protected:
    void focusInEvent(QFocusEvent *event) override
    {
        QLineEdit::focusInEvent(event);
        if (began)
            began();
    }
    void focusOutEvent(QFocusEvent *event) override
    {
        QLineEdit::focusOutEvent(event);
        if (ended)
            ended();
    }
};

// The key under which a text row's value lives in m_parameters. Area, street and default rows have
// none, so an empty key marks a row without a text field.
QString rowKey(int row)
{
    switch (row) {
    case AddAddressViewController::NameRow: return QStringLiteral("name");
    case AddAddressViewController::IdcardRow: return QStringLiteral("idcard");
    case AddAddressViewController::TelRow: return QStringLiteral("tel");
    case AddAddressViewController::DetailRow: return QStringLiteral("detail");
    default: return QString();
    }
}

bool isTextRow(int row)
{
    return !rowKey(row).isEmpty();
}
} // namespace

// ---- The form's rows

class AddAddressViewController::FormCell : public TableViewCell
{
public:
    // Each row has its own reuse identifier "row%1", so a dequeued cell always has the layout of
    // its row. Text rows get a FormField, and the idcard row also gets the customs note. Area and
    // street rows get a value label with an arrow. The default row gets a checkable switch. The
    // title is 100 wide on the name row, 200 on the default row and 80 elsewhere.
    FormCell(int row, AddAddressViewController *form)
        : TableViewCell(Style::Default, QStringLiteral("row%1").arg(row)), m_row(row)
    {
        setSelectionStyle(SelectionStyle::None);
        QWidget *content = contentView();
        const qreal W = Screen::width();
        const qreal titleWidth = row == NameRow ? 100 : row == DefaultRow ? 200 : 80;
        m_title = MyControl::createLabelWithFrame(pixelRect({18, 0, titleWidth, kLineTop}), Palette::titleFontSize,
                                                  form->m_titles.value(row), Qt::black, content);
        m_title->setWordWrap(false);
        qreal lineTop = kLineTop;
        if (isTextRow(row)) {
            auto *field = new FormField(content);
            field->setGeometry(pixelRect({18 + titleWidth, 0, W - 18 - titleWidth, kLineTop}));
            field->setFrame(false);
            field->setFont(Palette::systemFont(Palette::bodyFontSize));
            QPalette pal = field->palette();
            pal.setColor(QPalette::Text, Palette::secondaryText);
            field->setPalette(pal);
            field->setProperty("tag", row + 100);
            // A guarded pointer lets the focus callbacks do nothing once the form is gone but the
            // cell is still alive.
            QPointer<AddAddressViewController> owner(form);
            field->began = [owner, field, row] {
                if (!owner)
                    return;
                // Remembered so that endEditing can take focus from whichever field was last
                // edited.
                owner->m_didEditTextField = field;
                // The identity number is shown in full only while it is being typed.
                if (row == IdcardRow)
                    field->setText(owner->m_parameters.value(rowKey(row)).toString());
            };
            field->ended = [owner, row] {
                if (owner)
                    owner->fieldEnded(row);
            };
            // With the form as context, this connection ends when the form is destroyed.
            QObject::connect(field, &QLineEdit::textEdited, form, [form, row](const QString &text) {
                form->fieldEdited(row, text);
            });
            // Dropping focus on Return runs focusOutEvent, and with it fieldEnded, which masks the
            // idcard and updates its placeholder.
            QObject::connect(field, &QLineEdit::returnPressed, field, [field] { field->clearFocus(); });
            m_field = field;
            if (row == IdcardRow) {
                auto *note = new QWidget(content);
                note->setGeometry(pixelRect({0, kLineTop, W, kNoteHeight}));
                Background::fill(note, kNoteBackground);
                QLabel *text = MyControl::createLabelWithFrame(
                    pixelRect({17.5, 0, W - 35, kNoteHeight}), Palette::smallFontSize,
                    QStringLiteral("*亲爱的用户，根据海关规定，收货人姓名和身份证号码必须要保持一致，请认真填写。"), kNoteText, note);
                text->setObjectName(QStringLiteral("customsNote"));
                // The separator and spacer move below the note: 49.5 + 40 = 89.5, the line ends at
                // 90, and the spacer ends at 95, the idcard row's height.
                lineTop += kNoteHeight;
            }
        } else if (row == AreaRow || row == StreetRow) {
            m_value = MyControl::createLabelWithFrame(pixelRect({18 + 80, 0, W - 40 - 98, kLineTop}), Palette::bodyFontSize,
                                                      QString(), Palette::secondaryText, content);
            m_value->setProperty("tag", 20);
            auto *arrow = new ImageView(content);
            arrow->setGeometry(pixelRect({W - 24, 18.25, 9.5, 13}));
            arrow->setImageNamed(QStringLiteral("accessoryView"));
        } else {
            auto *button = new ImageButton(QStringLiteral("address_default2"), QStringLiteral("address_default"), content);
            button->setCheckable(true);
            button->setGeometry(pixelRect({W - 50, 0, 50, kLineTop}));
            // Centres the 21×21 image in the 50 × 49.5 button: x = (50 − 21) / 2 = 14.5, y = (49.5
            // − 21) / 2 = 14.25.
            button->setImageRect(QRectF((50 - 21) / 2.0, (kLineTop - 21) / 2, 21, 21));
            m_switch = button;
            m_switch->setProperty("tag", 111);
            // A click toggles the checkable button itself; defaultAddress then sets it again from
            // "def", so the button and the parameter stay in step.
            QObject::connect(m_switch, &QAbstractButton::clicked, form, &AddAddressViewController::defaultAddress);
        }
        auto *line = new QWidget(content);
        line->setGeometry(pixelRect({0, lineTop, W, 0.5}));
        Background::fill(line, Palette::separator);
        auto *spacer = new QWidget(content);
        spacer->setGeometry(pixelRect({0, lineTop + 0.5, W, 5}));
        Background::fill(spacer, Palette::background);
        setBackgroundColor(Qt::white);
    }

    int row() const { return m_row; }
    QLineEdit *field() const { return m_field; }
    QLabel *value() const { return m_value; }
    QAbstractButton *switchButton() const { return m_switch; }

private:
    int m_row;
    QLabel *m_title = nullptr;
    QLineEdit *m_field = nullptr;
    QLabel *m_value = nullptr;
    QAbstractButton *m_switch = nullptr;
};

// ---- The form

AddAddressViewController::AddAddressViewController(QObject *parent) : BaseViewController(parent)
{
    setHidesBottomBarWhenPushed(true);
    // A save says that it did not happen; an "ok" is a saved address, with its id or without.
    // The order flow's detail must come back as an address. What the member typed stays in every
    // case.
    m_save.setPayload(ScreenLoad::Payload::Any);
    m_detail.setPayload(ScreenLoad::Payload::Object);
    m_delete.setPayload(ScreenLoad::Payload::Any);
    // Each of the three requests shows the generic failure text when a refusal carries no message
    // of its own.
    for (ScreenLoad *action : {&m_save, &m_detail, &m_delete})
        action->setRefusalFallback(ScreenLoad::failureText());
    // Indexed by the Row enum, so the order must match NameRow through DefaultRow.
    m_titles = {QStringLiteral("收货人姓名:"), QStringLiteral("身份证号:"), QStringLiteral("手机号码"),
                QStringLiteral("选择地区:"),   QStringLiteral("选择街道:"), QStringLiteral("详细地址:"),
                QStringLiteral("设置为默认地址:")};
    connect(&m_areaPicker, &AreaPicker::regionChosen, this, &AddAddressViewController::regionChosen);
    connect(&m_areaPicker, &AreaPicker::streetChosen, this, &AddAddressViewController::streetChosen);
}

AddAddressViewController::~AddAddressViewController() = default;

void AddAddressViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    Background::fill(view(), Palette::background);
    const int W = Screen::width();
    // The content height excludes the navigation bar; the bottom bar sits at its foot, and the
    // table fills the rest.
    const int height = Screen::height() - Screen::navigationBarHeight;

    auto *bar = new QWidget(view());
    bar->setGeometry(0, height - kBottomBarHeight, W, kBottomBarHeight);
    Background::fill(bar, Qt::white);
    auto *barLine = new QWidget(bar);
    barLine->setGeometry(0, 0, W, 1);
    Background::fill(barLine, Palette::separator);
    auto *save = new ImageButton(QStringLiteral("address_save"), QString(), bar);
    save->setObjectName(QStringLiteral("saveButton"));
    save->setFont(Palette::systemFont(Palette::bodyFontSize));
    save->setTitle(QStringLiteral("保存"), Qt::white);
    // Ends 18 from the right edge: (W − 93) + 75 = W − 18.
    save->setGeometry(W - 93, 0, 75, kBottomBarHeight);
    connect(save, &QAbstractButton::clicked, this, &AddAddressViewController::saveAddress);
    m_saveButton = save;

    // An edit starts from the model. "def" is kept as the string "0" or "1", and a missing flag
    // becomes "0".
    if (m_pushIndex == EditIndex) {
        setTitle(QStringLiteral("编辑地址"));
        m_parameters = {{QStringLiteral("id"), m_model.ID()},         {QStringLiteral("name"), m_model.name()},
                        {QStringLiteral("tel"), m_model.tel()},       {QStringLiteral("idcard"), m_model.idcard()},
                        {QStringLiteral("areaid"), m_model.areaid()}, {QStringLiteral("detail"), m_model.detail()},
                        {QStringLiteral("def"), QString::number(m_model.def().value_or(0))}};
        const QList<AreaModel> full = m_model.full().value_or(QList<AreaModel>());
        // Four levels are province, city, district and street: the first three form the region
        // text and the fourth is the street. Any other depth shows the model's fullname as the
        // region.
        if (full.size() == 4) {
            m_areaStr = full.at(0).name() + full.at(1).name() + full.at(2).name();
            m_streetStr = full.at(3).name();
        } else {
            m_areaStr = m_model.fullname();
        }
        // The district, at index 2, tells the picker which district's streets the street sheet
        // lists.
        if (full.size() >= 3)
            m_areaPicker.setDistrictID(full.at(2).ID().toInt());
        auto *remove = new ImageButton(QStringLiteral("address_del"), QString(), bar);
        remove->setObjectName(QStringLiteral("deleteButton"));
        remove->setGeometry(0, 0, qRound(56.5), kBottomBarHeight);
        connect(remove, &QAbstractButton::clicked, this, &AddAddressViewController::deleteAddress);
        m_deleteButton = remove;
    } else {
        setTitle(QStringLiteral("添加地址"));
    }

    QPushButton *back = BarButtonItem::back();
    connect(back, &QPushButton::clicked, this, &AddAddressViewController::backClick);
    setLeftBarButtonItem(back);
    QPushButton *saveItem = BarButtonItem::title(QStringLiteral("保存"));
    connect(saveItem, &QPushButton::clicked, this, &AddAddressViewController::saveAddress);
    setRightBarButtonItem(saveItem);

    auto *table = new TableView(TableView::Style::Plain, view());
    table->setGeometry(0, 0, W, height - kBottomBarHeight);
    table->setSeparatorStyle(TableView::SeparatorStyle::None);
    table->setBackgroundColor(Palette::background);
    // Every row index gets its own identifier and factory, matching the identifier that
    // cellForRowAtIndexPath dequeues.
    for (int row = 0; row < RowCount; ++row)
        table->registerClass(QStringLiteral("row%1").arg(row), [this, row](const QString &) { return new FormCell(row, this); });
    table->setDataSource(this);
    table->setDelegate(this);
    m_tableView = table;

    // Lets a press on the form's background close the keyboard through eventFilter.
    view()->installEventFilter(this);
}

bool AddAddressViewController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == view() && event->type() == QEvent::MouseButtonPress)
        backKeyboard();
    return BaseViewController::eventFilter(watched, event);
}

// ---- Rows

int AddAddressViewController::numberOfRowsInSection(TableView *, int)
{
    return RowCount;
}

TableViewCell *AddAddressViewController::cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    // Clamps the row to 0..6, so an out-of-range index still dequeues a registered identifier.
    const int row = qBound(0, indexPath.row, RowCount - 1);
    auto *cell = static_cast<FormCell *>(tableView->dequeueReusableCellWithIdentifier(QStringLiteral("row%1").arg(row)));
    refreshCell(cell, row);
    return cell;
}

void AddAddressViewController::refreshCell(FormCell *cell, int row)
{
    // A focused field keeps its text, so a reload never disturbs typing, and the idcard stays
    // unmasked while it is edited.
    if (QLineEdit *field = cell->field()) {
        const QString value = m_parameters.value(rowKey(row)).toString();
        if (!field->hasFocus())
            field->setText(row == IdcardRow ? AddressModel::maskIdcard(value) : value);
        if (row == IdcardRow)
            field->setPlaceholderText(kIdcardPlaceholder);
    }
    // A long region or street shrinks, then ends in "…" on the last line the row holds.
    if (QLabel *value = cell->value())
        CutLines::show(value, row == AreaRow ? m_areaStr : m_streetStr, Palette::bodyFontSize, kSmallestValuePixelSize);
    if (QAbstractButton *button = cell->switchButton())
        button->setChecked(m_parameters.value(QStringLiteral("def")).toString().toInt() == 1);
}

qreal AddAddressViewController::heightForRowAtIndexPath(TableView *, const IndexPath &indexPath)
{
    return indexPath.row == IdcardRow ? kIdcardRowHeight : kRowHeight;
}

AddAddressViewController::FormCell *AddAddressViewController::formCell(int row)
{
    if (!m_tableView)
        return nullptr;
    // Null before viewDidLoad has made the table, or when the table returns no FormCell for that
    // row.
    return dynamic_cast<FormCell *>(m_tableView->cellForRowAtIndexPath(IndexPath(0, row)));
}

QLineEdit *AddAddressViewController::field(int row)
{
    FormCell *cell = formCell(row);
    return cell ? cell->field() : nullptr;
}

QLabel *AddAddressViewController::pickerRowLabel(int row)
{
    FormCell *cell = formCell(row);
    return cell ? cell->value() : nullptr;
}

QString AddAddressViewController::pickerRowText(int row)
{
    QLabel *value = pickerRowLabel(row);
    return value ? value->text() : QString();
}

QAbstractButton *AddAddressViewController::defaultButton()
{
    FormCell *cell = formCell(DefaultRow);
    return cell ? cell->switchButton() : nullptr;
}

void AddAddressViewController::fieldEdited(int row, const QString &text)
{
    // Stored as typed, the empty text included, so a save always sends what the field holds.
    m_parameters.insert(rowKey(row), text);
}

// Leaving the idcard field shows it masked again. Leaving the name field rewrites the idcard
// placeholder with that name, or restores the plain one when the name is empty.
void AddAddressViewController::fieldEnded(int row)
{
    if (row == IdcardRow) {
        if (QLineEdit *idcard = field(IdcardRow))
            idcard->setText(AddressModel::maskIdcard(m_parameters.value(rowKey(row)).toString()));
    } else if (row == NameRow) {
        if (QLineEdit *idcard = field(IdcardRow)) {
            const QString name = m_parameters.value(QStringLiteral("name")).toString();
            idcard->setPlaceholderText(name.isEmpty() ? kIdcardPlaceholder : QStringLiteral("请填写%1的身份证号码").arg(name));
        }
    }
}

void AddAddressViewController::endEditing()
{
    // Guarded, so a field that has been destroyed is skipped.
    if (m_didEditTextField)
        m_didEditTextField->clearFocus();
}

// Only the street-address field loses focus here.
void AddAddressViewController::backKeyboard()
{
    if (QLineEdit *detail = field(DetailRow))
        detail->clearFocus();
}

void AddAddressViewController::didSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, false);
    if (saysOffline())
        return;
    // A focused field gives up focus before a sheet opens, so its end-of-editing handling runs
    // first.
    endEditing();
    switch (indexPath.row) {
    case AreaRow: m_areaPicker.openAreaSheet(); break;
    case StreetRow: m_areaPicker.openStreetSheet(); break;
    case DefaultRow: defaultAddress(); break;
    default: break;
    }
}

void AddAddressViewController::defaultAddress()
{
    // Anything but "1" counts as off, so a missing or "0" flag turns on and "1" turns off.
    const bool on = m_parameters.value(QStringLiteral("def")).toString().toInt() != 1;
    m_parameters.insert(QStringLiteral("def"), on ? QStringLiteral("1") : QStringLiteral("0"));
    if (QAbstractButton *button = defaultButton())
        button->setChecked(on);
}

// ---- Areas

void AddAddressViewController::regionChosen(const AreaModel &province, const AreaModel &city, const AreaModel &district)
{
    m_areaStr = province.name() + city.name() + district.name();
    // The district's id is stored; a street chosen later replaces it, so "areaid" always holds the
    // deepest level chosen.
    m_parameters.insert(QStringLiteral("areaid"), district.ID());
    // A street of the district before does not lie in this one.
    m_streetStr.clear();
    m_tableView->reloadData();
}

void AddAddressViewController::streetChosen(const AreaModel &street)
{
    m_streetStr = street.name();
    m_parameters.insert(QStringLiteral("areaid"), street.ID());
    m_tableView->reloadData();
}

// ---- Saving and deleting

bool AddAddressViewController::validateIdcard(const QString &text)
{
    // The first 17 characters must be the digits 0–9, which feed the weighted sum. Its remainder,
    // 0 to 10, picks a character from the 11-character table, and that must equal the last
    // character after toUpper, so a lower-case x passes.
    if (text.size() != 18)
        return false;
    static constexpr int weights[17] = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
    int sum = 0;
    for (int i = 0; i < 17; ++i) {
        const QChar c = text.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        sum += (c.unicode() - '0') * weights[i];
    }
    static const char checks[] = "10X98765432";
    const QChar last = text.at(17).toUpper();
    return last == QLatin1Char(checks[sum % 11]);
}

// The checks run in form order, and the first failure is the one shown: name present, idcard
// present and well-formed, mobile present and well-formed, area chosen. None means the form may be
// sent.
std::optional<QString> AddAddressViewController::refusal() const
{
    const auto missing = [this](const char *key) { return m_parameters.value(QLatin1String(key)).toString().isEmpty(); };
    if (missing("name"))
        return QStringLiteral("收货人姓名不能为空");
    if (missing("idcard"))
        return QStringLiteral("身份证号码不能为空");
    if (!validateIdcard(m_parameters.value(QStringLiteral("idcard")).toString()))
        return QStringLiteral("身份证号码格式不正确");
    if (missing("tel"))
        return QStringLiteral("手机号码不能为空");
    if (!StringExtension::validateMobile(m_parameters.value(QStringLiteral("tel")).toString()))
        return QStringLiteral("手机号码格式不正确");
    if (missing("areaid"))
        return QStringLiteral("地址不能为空");
    return std::nullopt;
}

// The keyboard closes first, so the last typed value is already stored before the checks read
// m_parameters.
void AddAddressViewController::saveAddress()
{
    endEditing();
    if (busy())
        return; // one tap, one address
    if (saysOffline())
        return;
    if (const auto message = refusal()) {
        showTool(*message);
        return;
    }
    // The whole map is sent, "id" included when editing; the reply's message is read as a string
    // id, trimmed, and may be empty.
    m_save.send(QStringLiteral("/member/address/add"), m_parameters, [this](const QJsonValue &msg) {
        saved(StringExtension::stringUtils(msg).trimmed());
        return true;
    });
}

void AddAddressViewController::saved(const QString &replyID)
{
    // Outside the order flow, any successful save closes the form.
    if (m_pushType != orderFlowType) {
        m_closing = true;
        backClick();
        return;
    }
    // The address saved: the one the reply names, else the one this form saves to (an edit, or
    // a save again after a detail that did not come).
    const QString ID = replyID.isEmpty() ? StringExtension::stringUtils(m_parameters.value(QStringLiteral("id"))).trimmed()
                                         : replyID;
    if (ID.isEmpty()) {
        // It exists, but cannot be asked for: the form goes one screen back (to the address list,
        // which lists it for the member to choose) rather than stay and add it again.
        m_closing = true;
        if (NavigationController *nav = navigationController())
            nav->popViewControllerAnimated(true);
        return;
    }
    // The address exists now: should its detail not come, the next save changes it rather than
    // adding it a second time.
    m_parameters.insert(QStringLiteral("id"), ID);
    // The order flow takes the address as the server now holds it.
    m_detail.send(QStringLiteral("/member/address/detail"), {{QStringLiteral("id"), ID}}, [this](const QJsonValue &msg) {
        // The callback returns false for a detail without an id and true once the address has been
        // handed on.
        const AddressModel address = AddressModel::fromJson(msg.toObject());
        if (address.ID().isEmpty())
            return false; // an order cannot be sent to it
        // Only a screen that is an AddressChooser receives the address; either way the form then
        // closes.
        if (auto *chooser = dynamic_cast<AddressChooser *>(m_popViewController.data()))
            chooser->chooseAddress(address);
        m_closing = true;
        backClick();
        return true;
    });
}

// Counting m_closing keeps taps during the closing animation from starting another request.
bool AddAddressViewController::busy() const
{
    return m_closing || m_save.isLoading() || m_detail.isLoading() || m_delete.isLoading();
}

// Confirmation goes through an alert with this form as its delegate; the request is sent from
// alertViewClickedButtonAtIndex.
void AddAddressViewController::deleteAddress()
{
    if (saysOffline())
        return;
    auto *alert = new AlertView(QString(), QStringLiteral("确定要删除该地址吗？"), this, QStringLiteral("取消"),
                                {QStringLiteral("确定")});
    alert->show();
}

void AddAddressViewController::alertViewClickedButtonAtIndex(AlertView *, int buttonIndex)
{
    // Only index 1, the confirm button, deletes; the cancel button does nothing.
    if (buttonIndex == 1)
        sendDelete();
}

// Sends the model's id, so this only applies to an address opened for editing.
void AddAddressViewController::sendDelete()
{
    if (busy())
        return;
    // Its "ok" carries nothing to read: the list the form returns to shows what the server holds.
    m_delete.send(QStringLiteral("/member/address/del"), {{QStringLiteral("id"), m_model.ID()}}, [this](const QJsonValue &) {
        m_closing = true;
        backClick();
        return true;
    });
}

void AddAddressViewController::backClick()
{
    NavigationController *nav = navigationController();
    if (!nav)
        return;
    // In the order flow the form returns straight to the screen it was given; if that pop returns
    // nothing, it falls back to a single pop.
    if (m_popViewController && m_pushType == orderFlowType && !nav->popToViewController(m_popViewController, true).isEmpty())
        return;
    nav->popViewControllerAnimated(true);
}
