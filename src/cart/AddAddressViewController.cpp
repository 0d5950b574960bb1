#include "cart/AddAddressViewController.h"

#include "cart/AddressChooser.h"
#include "core/AppConfig.h"
#include "core/BarButtonItem.h"
#include "core/MyControl.h"
#include "core/NetWorking.h"
#include "core/Palette.h"
#include "core/ReplyEnvelope.h"
#include "core/ScreenLoad.h"
#include "core/StringExtension.h"
#include "goods/ImageButton.h"
#include "platform/foundation/Json.h"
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
const QString kNoNetwork = QStringLiteral("当前网络不可用，请检测网络设置");
const QString kIncompleteArea = QStringLiteral("请先选择完整地区");
const QString kIdcardPlaceholder = QStringLiteral("需要身份证为您的商品报关");
constexpr QColor kNoteBackground{242, 222, 222};
constexpr QColor kNoteText{169, 68, 66};
constexpr qreal kRowHeight = 55;
constexpr qreal kIdcardRowHeight = 95;
constexpr qreal kLineTop = 49.5;
constexpr qreal kNoteHeight = 40;
constexpr int kBottomBarHeight = 49;

// A text field that says when the member starts and ends editing it.
class FormField : public QLineEdit
{
public:
    using QLineEdit::QLineEdit;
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

// ---- AreaLevels

AreaLevels::Ticket AreaLevels::begin(int level, const QString &parentID)
{
    if (level < 0 || level >= levelCount)
        return {};
    // The lists below a level belong to its entries: asking it again outdates what is still
    // out for them too.
    for (int l = level; l < levelCount; ++l)
        ++m_generation[size_t(l)];
    return {level, m_generation[size_t(level)], parentID};
}

bool AreaLevels::isCurrent(const Ticket &ticket) const
{
    return ticket.level >= 0 && ticket.level < levelCount && ticket.generation == m_generation[size_t(ticket.level)];
}

bool AreaLevels::accept(const Ticket &ticket, const QList<AreaModel> &areas)
{
    if (!isCurrent(ticket))
        return false;
    m_levels[size_t(ticket.level)] = Column{ticket.parentID, areas};
    return true;
}

bool AreaLevels::has(int level) const
{
    return level >= 0 && level < levelCount && m_levels[size_t(level)].has_value();
}

AreaLevels::Column AreaLevels::column(int level) const
{
    return has(level) ? *m_levels[size_t(level)] : Column();
}

int AreaLevels::levelsHeld() const
{
    int held = 0;
    for (const auto &level : m_levels)
        held += level.has_value() ? 1 : 0;
    return held;
}

void AreaLevels::clear()
{
    for (auto &level : m_levels)
        level.reset();
}

std::optional<std::array<AreaModel, AreaLevels::regionLevels>> AreaLevels::region(const QList<Column> &columns,
                                                                                 const QList<int> &rows)
{
    if (columns.size() < regionLevels || rows.size() < regionLevels)
        return std::nullopt;
    std::array<AreaModel, regionLevels> chosen;
    for (int c = 0; c < regionLevels; ++c) {
        const Column &column = columns.at(c);
        const int row = rows.at(c);
        if (row < 0 || row >= column.areas.size())
            return std::nullopt;
        if (c > 0 && column.parentID != chosen[size_t(c - 1)].ID())
            return std::nullopt;
        chosen[size_t(c)] = column.areas.at(row);
    }
    return chosen;
}

std::optional<AreaModel> AreaLevels::street(const Column &column, int row, const QString &districtID)
{
    if (column.parentID != districtID || row < 0 || row >= column.areas.size())
        return std::nullopt;
    return column.areas.at(row);
}

// ---- The form's rows

class AddAddressViewController::FormCell : public TableViewCell
{
public:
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
            QPointer<AddAddressViewController> owner(form);
            field->began = [owner, field, row] {
                if (!owner)
                    return;
                owner->m_didEditTextField = field;
                // The identity number is shown in full only while it is being typed.
                if (row == IdcardRow)
                    field->setText(owner->m_parameters.value(rowKey(row)).toString());
            };
            field->ended = [owner, row] {
                if (owner)
                    owner->fieldEnded(row);
            };
            QObject::connect(field, &QLineEdit::textEdited, form, [form, row](const QString &text) {
                form->fieldEdited(row, text);
            });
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
            button->setImageRect(QRectF((50 - 21) / 2.0, (kLineTop - 21) / 2, 21, 21));
            m_switch = button;
            m_switch->setProperty("tag", 111);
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
    m_titles = {QStringLiteral("收货人姓名:"), QStringLiteral("身份证号:"), QStringLiteral("手机号码"),
                QStringLiteral("选择地区:"),   QStringLiteral("选择街道:"), QStringLiteral("详细地址:"),
                QStringLiteral("设置为默认地址:")};
}

AddAddressViewController::~AddAddressViewController()
{
    // The sheets' views live on this screen's view; the sheets go first so they find them.
    delete m_areaSheet.data();
    delete m_streetSheet.data();
}

PickerSheet::Look AddAddressViewController::sheetLook()
{
    // The sheet and the dimmed area in the form's view, which starts under the navigation bar.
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

void AddAddressViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    Background::fill(view(), Palette::background);
    const int W = Screen::width();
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
    save->setGeometry(W - 93, 0, 75, kBottomBarHeight);
    connect(save, &QAbstractButton::clicked, this, &AddAddressViewController::saveAddress);
    m_saveButton = save;

    if (m_pushIndex == EditIndex) {
        setTitle(QStringLiteral("编辑地址"));
        m_parameters = {{QStringLiteral("id"), m_model.ID()},         {QStringLiteral("name"), m_model.name()},
                        {QStringLiteral("tel"), m_model.tel()},       {QStringLiteral("idcard"), m_model.idcard()},
                        {QStringLiteral("areaid"), m_model.areaid()}, {QStringLiteral("detail"), m_model.detail()},
                        {QStringLiteral("def"), QString::number(m_model.def().value_or(0))}};
        const QList<AreaModel> full = m_model.full().value_or(QList<AreaModel>());
        if (full.size() == 4) {
            m_areaStr = full.at(0).name() + full.at(1).name() + full.at(2).name();
            m_streetStr = full.at(3).name();
        } else {
            m_areaStr = m_model.fullname();
        }
        if (full.size() >= 3)
            m_lowAreaID = full.at(2).ID().toInt();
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
    for (int row = 0; row < RowCount; ++row)
        table->registerClass(QStringLiteral("row%1").arg(row), [this, row](const QString &) { return new FormCell(row, this); });
    table->setDataSource(this);
    table->setDelegate(this);
    m_tableView = table;

    m_areaSheet = new PickerSheet;
    connect(m_areaSheet, &PickerSheet::rowChanged, this, &AddAddressViewController::areaRowChanged);
    connect(m_areaSheet, &PickerSheet::confirmed, this, [this](const QList<int> &rows) { confirmArea(rows); });
    connect(m_areaSheet, &PickerSheet::cancelled, this, &AddAddressViewController::cancelSelect);
    m_streetSheet = new PickerSheet;
    connect(m_streetSheet, &PickerSheet::confirmed, this, [this](const QList<int> &rows) { confirmStreet(rows); });
    connect(m_streetSheet, &PickerSheet::cancelled, this, &AddAddressViewController::cancelSelect);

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
    const int row = qBound(0, indexPath.row, RowCount - 1);
    auto *cell = static_cast<FormCell *>(tableView->dequeueReusableCellWithIdentifier(QStringLiteral("row%1").arg(row)));
    refreshCell(cell, row);
    return cell;
}

void AddAddressViewController::refreshCell(FormCell *cell, int row)
{
    if (QLineEdit *field = cell->field()) {
        const QString value = m_parameters.value(rowKey(row)).toString();
        if (!field->hasFocus())
            field->setText(row == IdcardRow ? AddressModel::maskIdcard(value) : value);
        if (row == IdcardRow)
            field->setPlaceholderText(kIdcardPlaceholder);
    }
    if (QLabel *value = cell->value())
        value->setText(row == AreaRow ? m_areaStr : m_streetStr);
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
    return dynamic_cast<FormCell *>(m_tableView->cellForRowAtIndexPath(IndexPath(0, row)));
}

QLineEdit *AddAddressViewController::field(int row)
{
    FormCell *cell = formCell(row);
    return cell ? cell->field() : nullptr;
}

QString AddAddressViewController::pickerRowText(int row)
{
    FormCell *cell = formCell(row);
    return cell && cell->value() ? cell->value()->text() : QString();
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
    if (m_didEditTextField)
        m_didEditTextField->clearFocus();
}

void AddAddressViewController::backKeyboard()
{
    if (QLineEdit *detail = field(DetailRow))
        detail->clearFocus();
}

void AddAddressViewController::didSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, false);
    if (!AppConfig::connectedToNetwork()) {
        showTool(kNoNetwork);
        return;
    }
    endEditing();
    switch (indexPath.row) {
    case AreaRow: openAreaSheet(); break;
    case StreetRow: openStreetSheet(); break;
    case DefaultRow: defaultAddress(); break;
    default: break;
    }
}

void AddAddressViewController::defaultAddress()
{
    const bool on = m_parameters.value(QStringLiteral("def")).toString().toInt() != 1;
    m_parameters.insert(QStringLiteral("def"), on ? QStringLiteral("1") : QStringLiteral("0"));
    if (QAbstractButton *button = defaultButton())
        button->setChecked(on);
}

// ---- Areas

void AddAddressViewController::openAreaSheet()
{
    m_selectRow = AreaSheet;
    m_streetSheet->close();
    // Each opening asks the lists again from the first province down, and shows their first rows.
    m_resetFrom = 0;
    for (int c = 0; c < AreaLevels::regionLevels; ++c)
        m_areaSheet->selectRow(c, 0);
    m_areaSheet->showOn(view(), sheetLook());
    requestAddress(QStringLiteral("1"), 0);
}

void AddAddressViewController::openStreetSheet()
{
    m_selectRow = StreetSheet;
    m_areaSheet->close();
    m_streetSheet->selectRow(0, 0);
    if (m_lowAreaID <= 0)
        m_areaData.clear();
    // Streets of another district than the one chosen are not offered while this one's load.
    if (m_streetColumn.parentID != QString::number(m_lowAreaID)) {
        m_streetColumn = {};
        m_streetSheet->setItems(0, {});
    }
    // Without a district there is nothing to list: the member is told so, and no empty sheet opens.
    if (m_lowAreaID >= 0)
        m_streetSheet->showOn(view(), sheetLook());
    requestAddress(QString::number(m_lowAreaID), 3);
}

void AddAddressViewController::requestAddress(const QString &parentID, int level)
{
    if (level < 0 || level >= AreaLevels::levelCount)
        return;
    if (parentID.toInt() < 0) {
        showColumns(level);
        showTool(kIncompleteArea);
        return;
    }
    showHUD();
    const AreaLevels::Ticket ticket = m_areaData.begin(level, parentID);
    QPointer<AddAddressViewController> self(this);
    NetWorking::defaultNetWorking().requestAddress(
        NetWorking::apiAddress(QStringLiteral("/area/childs")), {{QStringLiteral("id"), parentID}}, this,
        [self, ticket](const QJsonValue &reply) {
            // A reply for a level the member has changed since is dropped: a newer chain runs.
            if (!self || !self->m_areaData.isCurrent(ticket))
                return;
            const ReplyEnvelope envelope = ReplyEnvelope::read(reply);
            if (!envelope.ok) {
                self->showTool(envelope.message(ScreenLoad::failureText()));
                self->hideHUD();
                return;
            }
            const QList<AreaModel> areas = Json::models<AreaModel>(envelope.msg);
            self->m_areaData.accept(ticket, areas);
            if (ticket.level < AreaLevels::regionLevels - 1 && !areas.isEmpty()) {
                self->requestAddress(areas.first().ID(), ticket.level + 1);
                return;
            }
            // The chain ends at the districts or the streets, or with an area without children.
            self->hideHUD();
            self->showColumns(ticket.level);
        },
        [self, ticket] {
            if (self && self->m_areaData.isCurrent(ticket))
                self->hideHUD();
        });
}

void AddAddressViewController::showColumns(int level)
{
    if (level >= AreaLevels::regionLevels) {
        m_streetColumn = m_areaData.column(3);
        QStringList names;
        for (const AreaModel &area : m_streetColumn.areas)
            names << area.name();
        m_streetSheet->setItems(0, names);
        return;
    }
    m_areaColumns.clear();
    for (int c = 0; c < AreaLevels::regionLevels; ++c) {
        m_areaColumns << m_areaData.column(c);
        QStringList names;
        for (const AreaModel &area : m_areaColumns.last().areas)
            names << area.name();
        m_areaSheet->setItems(c, names);
    }
    for (int c = m_resetFrom; c < AreaLevels::regionLevels; ++c)
        m_areaSheet->selectRow(c, 0);
    m_resetFrom = AreaLevels::regionLevels;
}

void AddAddressViewController::areaRowChanged(int column, int row)
{
    if (column < 0 || column >= qMin(int(m_areaColumns.size()), AreaLevels::regionLevels - 1))
        return;
    const QList<AreaModel> &areas = m_areaColumns.at(column).areas;
    if (row < 0 || row >= areas.size())
        return;
    // The columns below move to their first rows at once; they fill when the chain ends.
    for (int c = column + 1; c < AreaLevels::regionLevels; ++c)
        m_areaSheet->selectRow(c, 0);
    m_resetFrom = qMin(m_resetFrom, column + 1);
    requestAddress(areas.at(row).ID(), column + 1);
}

void AddAddressViewController::ensureSelect()
{
    PickerSheet *sheet = m_selectRow == AreaSheet ? m_areaSheet.data() : m_selectRow == StreetSheet ? m_streetSheet.data() : nullptr;
    if (sheet && sheet->isOpen())
        sheet->ensureButton()->click();
}

void AddAddressViewController::confirmArea(const QList<int> &rows)
{
    const auto region = AreaLevels::region(m_areaColumns, rows);
    if (!region) {
        // An empty column, or lists still on their way: the choice would not belong together.
        showTool(kIncompleteArea);
        // Open again for another choice, unless there is nothing to choose from.
        if (!m_areaSheet->items(0).isEmpty())
            m_areaSheet->showOn(view(), sheetLook());
        return;
    }
    const auto &[province, city, district] = *region;
    m_areaStr = province.name() + city.name() + district.name();
    m_lowAreaID = district.ID().toInt();
    m_parameters.insert(QStringLiteral("areaid"), district.ID());
    m_streetStr.clear();
    cancelSelect();
    m_tableView->reloadData();
}

void AddAddressViewController::confirmStreet(const QList<int> &rows)
{
    const auto street = AreaLevels::street(m_streetColumn, rows.value(0, -1), QString::number(m_lowAreaID));
    if (street) {
        m_streetStr = street->name();
        m_parameters.insert(QStringLiteral("areaid"), street->ID());
        m_tableView->reloadData();
    }
    cancelSelect();
}

void AddAddressViewController::cancelSelect()
{
    m_areaSheet->close();
    m_streetSheet->close();
}

// ---- Saving and deleting

bool AddAddressViewController::validateIdcard(const QString &text)
{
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

void AddAddressViewController::saveAddress()
{
    endEditing();
    if (m_saving)
        return; // one tap, one address
    if (!AppConfig::connectedToNetwork()) {
        showTool(kNoNetwork);
        return;
    }
    if (const auto message = refusal()) {
        showTool(*message);
        return;
    }
    m_saving = true;
    showHUD();
    QPointer<AddAddressViewController> self(this);
    NetWorking::defaultNetWorking().requestAddress(
        NetWorking::apiAddress(QStringLiteral("/member/address/add")), m_parameters, this,
        [self](const QJsonValue &reply) {
            if (!self)
                return;
            const ReplyEnvelope envelope = ReplyEnvelope::read(reply);
            if (!envelope.ok) {
                self->m_saving = false;
                self->hideHUD();
                self->showTool(envelope.message(ScreenLoad::failureText()));
                return;
            }
            self->saved(envelope.msg);
        },
        [self] {
            if (!self)
                return;
            self->m_saving = false;
            self->hideHUD();
        });
}

void AddAddressViewController::saved(const QJsonValue &msg)
{
    const QString ID = StringExtension::stringUtils(msg);
    if (m_pushType != orderFlowType || ID.isEmpty()) {
        hideHUD();
        backClick();
        return;
    }
    // The order flow takes the address as the server now holds it.
    QPointer<AddAddressViewController> self(this);
    NetWorking::defaultNetWorking().requestAddress(
        NetWorking::apiAddress(QStringLiteral("/member/address/detail")), {{QStringLiteral("id"), ID}}, this,
        [self](const QJsonValue &reply) {
            if (!self)
                return;
            const ReplyEnvelope envelope = ReplyEnvelope::read(reply);
            if (envelope.ok && envelope.msg.isObject()) {
                if (auto *chooser = dynamic_cast<AddressChooser *>(self->m_popViewController.data()))
                    chooser->chooseAddress(AddressModel::fromJson(envelope.msg.toObject()));
            }
            self->hideHUD();
            self->backClick();
        },
        [self] {
            if (!self)
                return;
            self->hideHUD();
            self->backClick();
        });
}

void AddAddressViewController::deleteAddress()
{
    if (!AppConfig::connectedToNetwork()) {
        showTool(kNoNetwork);
        return;
    }
    auto *alert = new AlertView(QString(), QStringLiteral("确定要删除该地址吗？"), this, QStringLiteral("取消"),
                                {QStringLiteral("确定")});
    alert->show();
}

void AddAddressViewController::alertViewClickedButtonAtIndex(AlertView *, int buttonIndex)
{
    if (buttonIndex == 1)
        sendDelete();
}

void AddAddressViewController::sendDelete()
{
    if (m_deleting)
        return;
    m_deleting = true;
    showHUD();
    QPointer<AddAddressViewController> self(this);
    NetWorking::defaultNetWorking().requestAddress(
        NetWorking::apiAddress(QStringLiteral("/member/address/del")), {{QStringLiteral("id"), m_model.ID()}}, this,
        [self](const QJsonValue &reply) {
            if (!self)
                return;
            self->hideHUD();
            const ReplyEnvelope envelope = ReplyEnvelope::read(reply);
            if (envelope.ok) {
                self->backClick();
                return;
            }
            self->m_deleting = false;
            self->showTool(envelope.message(ScreenLoad::failureText()));
        },
        [self] {
            if (!self)
                return;
            self->m_deleting = false;
            self->hideHUD();
        });
}

void AddAddressViewController::backClick()
{
    NavigationController *nav = navigationController();
    if (!nav)
        return;
    if (m_popViewController && m_pushType == orderFlowType && !nav->popToViewController(m_popViewController, true).isEmpty())
        return;
    nav->popViewControllerAnimated(true);
}
