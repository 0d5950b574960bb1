/*
 * Drives the member's profile screen: a two-section table whose rows show values from m_data, the
 * profile loaded through m_load, and whose taps open a text editor, a sex sheet, the head portrait
 * changer or a year/month/day wheel. Each edit made through changeValue writes both m_data and
 * m_parameter, sets m_isEdit and reloads only that key's row; a new head reaches m_parameter
 * through the changer's uploaded signal. Saving sends m_parameter alone and pops on success, and
 * leaving with edits asks first through the alert delegate. The wheel's rows count from
 * minimumDate, so fillDays must run whenever the year or month moves to keep the day column the
 * right length.
 */
#include "member/UserInfoViewController.h"

#include "core/AppConfig.h"
#include "core/BarButtonItem.h"
#include "core/Config.h"
#include "core/FittedText.h"
#include "core/MyControl.h"
#include "core/Palette.h"
#include "core/PickerSheet.h"
#include "core/ScreenLoad.h"
#include "core/StringExtension.h"
#include "member/EditInfoViewController.h"
#include "member/HeadPortraitChanger.h"
#include "member/MemberChange.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Json.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/Background.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBarController.h"

#include <QListWidget>
#include <QPushButton>
#include <QRegion>

#include <algorithm>

namespace {
// One format both for reading a stored birthday and for writing the picked one, so a confirmed
// date goes back in the same form it came in.
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");
// The stored value for no birthday: valueText shows it blank, and QDate::fromString gives an
// invalid date for it, so the wheel opens on today.
const QString kNoBirthday = QStringLiteral("0000-00-00");

// Titles must stay index for index with keyForRow's key lists; any section other than 0 or 1 gets
// the empty list and so has no rows.
const QStringList &rowTitles(int section)
{
    static const QStringList member{QStringLiteral("头像"), QStringLiteral("昵称"), QStringLiteral("性别"),
                                    QStringLiteral("个性签名")};
    static const QStringList baby{QStringLiteral("宝宝性别"), QStringLiteral("宝宝生日/预产期")};
    static const QStringList none;
    return section == 0 ? member : section == 1 ? baby : none;
}

// Only the two stored words map to text; any other value, empty included, shows nothing.
QString sexText(const QString &value)
{
    if (value == QLatin1String("male"))
        return QStringLiteral("男");
    if (value == QLatin1String("female"))
        return QStringLiteral("女");
    return QString();
}

// A one-pixel separator spanning width at y, owned by parent.
QWidget *line(QWidget *parent, int y, int width)
{
    auto *line = new QWidget(parent);
    line->setGeometry(0, y, width, 1);
    Background::fill(line, Palette::separator);
    return line;
}

// Picker column indices; year rows count from minimumDate's year, month rows from January and day
// rows from the 1st.
enum Column { YearColumn, MonthColumn, DayColumn };
} // namespace

UserInfoViewController::UserInfoViewController(QObject *parent) : BaseViewController(parent)
{
    setTitle(QStringLiteral("个人资料"));
    setHidesBottomBarWhenPushed(true);
    m_load.setChecksNetwork(true);
    // An "ok" whose "msg" is null is a profile with nothing in it; any other kind is no profile.
    m_load.setPayload(ScreenLoad::Payload::Any);
    m_load.setFailureView(ScreenLoad::FailureView::RetryView);
    // Every load ends here, the one the network check stopped included; a refusal leaves the rows
    // shown and editable, and 保存 with them.
    m_load.setFinished([this] {
        m_save.setShown(!placeholderShown());
    });
}

UserInfoViewController::~UserInfoViewController() = default;

QJsonObject UserInfoViewController::readProfile(const QJsonValue &msg)
{
    return msg.isObject() ? msg.toObject() : QJsonObject();
}

// Parallel to rowTitles: (1, 1) gives "babybirthday", while (0, 4), (1, -1) or (2, 0) give an
// empty key.
QString UserInfoViewController::keyForRow(int section, int row)
{
    static const QStringList member{QStringLiteral("head"), QStringLiteral("nickname"), QStringLiteral("sex"),
                                    QStringLiteral("signature")};
    static const QStringList baby{QStringLiteral("babysex"), QStringLiteral("babybirthday")};
    const QStringList &keys = section == 0 ? member : baby;
    if ((section != 0 && section != 1) || row < 0 || row >= keys.size())
        return QString();
    return keys.at(row);
}

QString UserInfoViewController::valueText(const QJsonObject &profile, int section, int row)
{
    const QString key = keyForRow(section, row);
    if (key.isEmpty() || key == QLatin1String("head"))
        return QString();
    const QString value = StringExtension::stringUtils(profile.value(key));
    // Both sex rows go through sexText, so a stored "male" shows as 男 and an unknown word shows
    // blank.
    if (key == QLatin1String("sex") || key == QLatin1String("babysex"))
        return sexText(value);
    if (key == QLatin1String("babybirthday") && value == kNoBirthday)
        return QString();
    return value;
}

void UserInfoViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    Background::fill(view(), Palette::background);

    QPushButton *back = BarButtonItem::back();
    connect(back, &QPushButton::clicked, this, &UserInfoViewController::backClick2);
    setLeftBarButtonItem(back);
    // Shown from the start; the load's finished handler hides it again when the retry or
    // no-network view ends up over the rows.
    m_save.setShown(true);

    m_tableView = new TableView(TableView::Style::Plain, view());
    // The table takes the whole height below the navigation bar.
    m_tableView->setGeometry(0, 0, Screen::width(), Screen::height() - Screen::navigationBarHeight);
    m_tableView->setBackgroundColor(Palette::background);
    m_tableView->setRowHeight(rowHeight);
    m_tableView->setSectionHeaderHeight(headerHeight);
    m_tableView->setTableFooterView(new QWidget);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_tableView->show();

    requestUser();
}

void UserInfoViewController::requestUser()
{
    // The handler accepts an absent msg or an object; any other kind of msg, such as a string or
    // an array, is rejected.
    m_load.send(QStringLiteral("/member/user/profile"), {}, [this](const QJsonValue &msg) {
        // Nothing to show: the rows stay empty and can still be edited and saved.
        if (Json::isAbsent(msg))
            return true;
        if (!msg.isObject())
            return false;
        // Changes made while the profile was on its way stay shown over it.
        QJsonObject profile = readProfile(msg);
        for (auto it = m_parameter.cbegin(); it != m_parameter.cend(); ++it)
            if (it.key() != QLatin1String("head"))
                profile.insert(it.key(), it.value().toString());
        // The merged profile replaces m_data whole, so keys the reply leaves out are no longer
        // shown.
        m_data = profile;
        // m_tableView is a QPointer, so a reply arriving after the table is destroyed reloads
        // nothing.
        if (m_tableView)
            m_tableView->reloadData();
        return true;
    });
}

void UserInfoViewController::failRequestAgain()
{
    // The base handling runs first, then the same profile request is sent again.
    BaseViewController::failRequestAgain();
    m_load.retry();
}

void UserInfoViewController::noNetworkRequestAgain()
{
    BaseViewController::noNetworkRequestAgain();
    m_load.retry();
}

void UserInfoViewController::changeValue(const QString &key, const QString &value)
{
    // m_data feeds the visible value, m_parameter collects only the keys to save; a key changed
    // twice keeps its last value in both.
    m_data.insert(key, value);
    m_parameter.insert(key, value);
    m_isEdit = true;
    reloadRowOf(key);
}

void UserInfoViewController::reloadRowOf(const QString &key)
{
    if (!m_tableView)
        return;
    // Scans every row of both sections, so a key no row edits reloads nothing.
    for (int section = 0; section < 2; ++section)
        for (int row = 0; row < rowTitles(section).size(); ++row)
            if (keyForRow(section, row) == key)
                m_tableView->reloadRowsAtIndexPaths({IndexPath(section, row)}, TableView::RowAnimation::None);
}

int UserInfoViewController::numberOfSections(TableView *)
{
    return 2;
}

int UserInfoViewController::numberOfRowsInSection(TableView *, int section)
{
    return int(rowTitles(section).size());
}

TableViewCell *UserInfoViewController::cellForRowAtIndexPath(TableView *, const IndexPath &indexPath)
{
    const int W = Screen::width();
    const bool head = indexPath.section == 0 && indexPath.row == 0;
    // Built anew for each showing: the rows are few and each differs.
    auto *cell = new TableViewCell;
    cell->setAccessoryType(TableViewCell::AccessoryType::DisclosureIndicator);
    // The head row's title is only 70 wide so it stays clear of the portrait placed at W - 70.
    QLabel *title = MyControl::createLabelWithFrame(QRect(17, 0, head ? 70 : 130, rowHeight), Palette::titleFontSize,
                                                    rowTitles(indexPath.section).value(indexPath.row), Qt::black,
                                                    cell->contentView());
    title->setObjectName(QStringLiteral("title"));
    title->setWordWrap(false);
    if (head) {
        auto *portrait = new ImageView(cell->contentView());
        portrait->setObjectName(QStringLiteral("head"));
        portrait->setGeometry(W - 70, 5, 40, 40);
        portrait->setContentMode(ImageView::ContentMode::ScaleAspectFill);
        portrait->setMask(QRegion(0, 0, 40, 40, QRegion::Ellipse));
        const QString path = StringExtension::stringUtils(m_data.value(QStringLiteral("head")));
        // Order of precedence: the picture just cropped, then the profile's head address if valid,
        // else the bundled placeholder; the failed handler clears m_chosenHead to fall back.
        if (!m_chosenHead.isNull())
            portrait->setImage(m_chosenHead);
        else if (const QUrl address = HeadPortraitChanger::headAddress(path); address.isValid())
            portrait->setImageWithURL(address, QStringLiteral("head"));
        else
            portrait->setImageNamed(QStringLiteral("head"));
        return cell;
    }
    // On the cell, not its content view, which stops short of the value's right edge for the
    // arrow; a value longer than its place ends in "…".
    QLabel *value = MyControl::createLabelWithFrame(QRect(W - 30 - 140, 0, 140, rowHeight), Palette::bodyFontSize,
                                                    QString(), Palette::hintText, cell);
    value->setObjectName(QStringLiteral("value"));
    value->setWordWrap(false);
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Until a profile is loaded every value row stays blank.
    if (!m_data.isEmpty())
        FittedText::elide(value, valueText(m_data, indexPath.section, indexPath.row));
    return cell;
}

QWidget *UserInfoViewController::viewForHeaderInSection(TableView *, int section)
{
    const int W = Screen::width();
    auto *strip = new QWidget;
    Background::fill(strip, Palette::background);
    strip->resize(W, headerHeight);
    // Every strip has a bottom line; section 1's also gets a top one, closing off the rows above
    // it.
    line(strip, headerHeight - 1, W);
    if (section == 1)
        line(strip, 0, W);
    return strip;
}

void UserInfoViewController::didSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    const QString key = keyForRow(indexPath.section, indexPath.row);
    if (key == QLatin1String("head")) {
        changeHead();
    } else if (key == QLatin1String("nickname") || key == QLatin1String("signature")) {
        // The editor is handed this controller through setUserVC; without a navigation controller
        // it is deleted rather than left unowned.
        auto *edit = new EditInfoViewController;
        edit->setTitle(key == QLatin1String("nickname") ? QStringLiteral("修改昵称") : QStringLiteral("个性签名"));
        edit->setUserVC(this);
        if (NavigationController *nav = navigationController())
            nav->pushViewController(edit, true);
        else
            delete edit;
    } else if (key == QLatin1String("sex") || key == QLatin1String("babysex")) {
        chooseSex(key);
    } else if (key == QLatin1String("babybirthday")) {
        initDatePicker();
    }
}

void UserInfoViewController::chooseSex(const QString &key)
{
    auto *sheet = new ActionSheet({QStringLiteral("男"), QStringLiteral("女")}, QStringLiteral("取消"));
    // The key chosen is carried by the lambda's capture; the tag only tells the two rows' sheets
    // apart.
    sheet->setTag(key == QLatin1String("sex") ? 2 : 3);
    connect(sheet, &ActionSheet::clicked, this, [this, key](int index) {
        // Button 0 (男) stores "male", any other index stores "female".
        changeValue(key, index == 0 ? QStringLiteral("male") : QStringLiteral("female"));
    });
    sheet->showIn(view());
}

void UserInfoViewController::changeHead()
{
    // A null changer, or the one already held, gets no new connections, so each signal reaches
    // these handlers once.
    HeadPortraitChanger *changer = HeadPortraitChanger::start(this, HeadPortraitChanger::Saving::ChangedKeys);
    if (!changer || changer == m_headChanger)
        return;
    m_headChanger = changer;
    // The new picture shows at once; a refused upload brings back the one the profile has.
    connect(changer, &HeadPortraitChanger::cropped, this, [this](const QImage &image) {
        m_chosenHead = image;
        reloadRowOf(QStringLiteral("head"));
    });
    connect(changer, &HeadPortraitChanger::uploaded, this, [this](const QString &path) {
        // The uploaded path goes only to the changed keys; m_data keeps the old path and the row
        // keeps showing m_chosenHead.
        m_parameter.insert(QStringLiteral("head"), path);
        m_isEdit = true;
    });
    connect(changer, &HeadPortraitChanger::failed, this, [this] {
        m_chosenHead = QImage();
        reloadRowOf(QStringLiteral("head"));
    });
}

QDate UserInfoViewController::minimumDate()
{
    return QDate::fromString(QStringLiteral("1980-01-01"), kDateFormat);
}

QDate UserInfoViewController::maximumDate() const
{
    // The wheel ends on 31 December of the year after the clock's; the max with the minimum year
    // keeps at least one year row when the clock reads earlier than that, and a clock year Y gives
    // Y + 2 - 1980 year rows.
    const int year = std::max(Clock::currentDateTime().date().year() + 1, minimumDate().year());
    return QDate(year, 12, 31);
}

void UserInfoViewController::initDatePicker()
{
    // Built once and kept; later opens only turn it to the shown birthday and show it again, so
    // the year list is fixed at the first open.
    if (!m_datePicker) {
        m_datePicker = new PickerSheet(this);
        QStringList years;
        for (int year = minimumDate().year(); year <= maximumDate().year(); ++year)
            years.append(QStringLiteral("%1年").arg(year));
        m_datePicker->setItems(YearColumn, years);
        QStringList months;
        for (int month = 1; month <= 12; ++month)
            months.append(QStringLiteral("%1月").arg(month, 2, 10, QLatin1Char('0')));
        m_datePicker->setItems(MonthColumn, months);
        // Only a year or month change can alter the month's length; a day change needs no refit.
        connect(m_datePicker, &PickerSheet::rowChanged, this, [this](int column) {
            if (column != DayColumn)
                fillDays();
        });
        connect(m_datePicker, &PickerSheet::confirmed, this,
                [this] { changeValue(QStringLiteral("babybirthday"), pickerDate().toString(kDateFormat)); });
    }
    // Opens on the birthday shown, so a member who only checks it confirms the same date; on today
    // while there is none ("0000-00-00" or nothing readable).
    const QDate shown = QDate::fromString(StringExtension::stringUtils(m_data.value(QStringLiteral("babybirthday"))), kDateFormat);
    setPickerDate(shown.isValid() ? shown : Clock::currentDateTime().date());
    // The sheet is shown over the tab bar controller's view when there is one, otherwise over this
    // view's window.
    QWidget *host = view()->window();
    if (TabBarController *tabs = tabBarController())
        host = tabs->view();
    PickerSheet::Look look;
    look.panelHeight = 251;
    look.dimmedBottomInset = 0;
    m_datePicker->showOn(host, look);
}

void UserInfoViewController::fillDays()
{
    if (!m_datePicker)
        return;
    // A negative selected row counts as row 0, so an unset year reads as the minimum year and an
    // unset month as January.
    const int year = minimumDate().year() + std::max(0, m_datePicker->selectedRow(YearColumn));
    const int month = 1 + std::max(0, m_datePicker->selectedRow(MonthColumn));
    const int days = QDate(year, month, 1).daysInMonth();
    // Keeps the chosen day within the new month: day row 30 (the 31st) with February of a non-leap
    // year selected becomes row 27, the 28th.
    const int day = std::clamp(m_datePicker->selectedRow(DayColumn), 0, days - 1);
    // The list is rebuilt only when the month length changes, so moving between two 31-day months
    // leaves it as it is.
    if (m_datePicker->items(DayColumn).size() != days) {
        QStringList texts;
        for (int d = 1; d <= days; ++d)
            texts.append(QStringLiteral("%1日").arg(d, 2, 10, QLatin1Char('0')));
        m_datePicker->setItems(DayColumn, texts);
    }
    m_datePicker->selectRow(DayColumn, day);
}

QDate UserInfoViewController::pickerDate() const
{
    if (!m_datePicker)
        return QDate();
    const int year = minimumDate().year() + std::max(0, m_datePicker->selectedRow(YearColumn));
    const int month = 1 + std::max(0, m_datePicker->selectedRow(MonthColumn));
    const int day = 1 + std::max(0, m_datePicker->selectedRow(DayColumn));
    const QDate first(year, month, 1);
    // Caps the day at the month's length: row 30 under April gives the 30th, not an invalid date.
    return QDate(year, month, std::min(day, first.daysInMonth()));
}

void UserInfoViewController::setPickerDate(const QDate &date)
{
    if (!m_datePicker)
        return;
    // An invalid date falls to the minimum, and any date outside the bounds is pulled to the
    // nearer one before the rows are set.
    const QDate held = std::clamp(date.isValid() ? date : minimumDate(), minimumDate(), maximumDate());
    m_datePicker->selectRow(YearColumn, held.year() - minimumDate().year());
    m_datePicker->selectRow(MonthColumn, held.month() - 1);
    // The day column is resized for the chosen year and month before the day is selected, so that
    // row exists.
    fillDays();
    m_datePicker->selectRow(DayColumn, held.day() - 1);
}

void UserInfoViewController::saveProfile()
{
    // Stops a second save while one runs, and any save while 保存 is out of the bar.
    if (m_saving || !m_save.button())
        return;
    if (saysOffline())
        return;
    m_saving = true;
    // A save that did not happen says so; what the member changed stays, to be saved again.
    MemberChange::send(
        this, QStringLiteral("/member/profile"), m_parameter, QStringLiteral("保存失败"),
        [this](const QJsonValue &) {
            const QString nickname = StringExtension::stringUtils(m_data.value(QStringLiteral("nickname")));
            if (!nickname.isEmpty())
                Config::currentConfig().setUserName(nickname);
            pop();
        },
        [this] { m_saving = false; });
}

void UserInfoViewController::backClick2()
{
    // With nothing changed the screen pops without asking.
    if (!m_isEdit) {
        pop();
        return;
    }
    // This controller is the delegate: 放弃 is the cancel button, 保存 the other.
    auto *alert = new AlertView(QString(), QStringLiteral("您要保存已经编辑的信息吗？"), this, QStringLiteral("放弃"),
                                {QStringLiteral("保存")});
    alert->show();
}

void UserInfoViewController::alertViewClickedButtonAtIndex(AlertView *alertView, int buttonIndex)
{
    // Cancel discards the edits and pops; 保存 starts a save, which pops only when it succeeds.
    if (buttonIndex == alertView->cancelButtonIndex())
        pop();
    else
        saveProfile();
}

void UserInfoViewController::pop()
{
    // The wheel is closed first so its sheet does not stay up once the screen is gone.
    if (m_datePicker)
        m_datePicker->close();
    if (NavigationController *nav = navigationController())
        if (nav->topViewController() == this)
            nav->popViewControllerAnimated(true);
}
