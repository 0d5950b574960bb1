#include "home/CarzyRushActivityViewController.h"

#include "core/NotificationNames.h"
#include "core/Palette.h"
#include "core/XTRefreshGifHeader.h"
#include "home/CarzyRushCell.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Background.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/SaneGeometry.h"
#include "platform/ui/Screen.h"

#include <QLabel>

CarzyRushActivityViewController::CarzyRushActivityViewController(QObject *parent) : BaseViewController(parent)
{
    connect(&m_countdown, &EndTimeCountdown::ticked, this, &CarzyRushActivityViewController::countDown);
    connect(&m_countdown, &EndTimeCountdown::ended, this, &CarzyRushActivityViewController::countDown);
    // Ticks pause while the application is away and resume from the clock when it is back.
    NotificationCenter &center = NotificationCenter::defaultCenter();
    center.addObserver(this, QString::fromLatin1(NotificationName::StopCarzyCountDown),
                       [this](const Notification &) { m_countdown.pause(); });
    center.addObserver(this, QString::fromLatin1(NotificationName::RefreshCarzyEndTime),
                       [this](const Notification &) { m_countdown.resume(); });
}

CarzyRushActivityViewController::~CarzyRushActivityViewController()
{
    NotificationCenter::defaultCenter().removeObserver(this);
}

void CarzyRushActivityViewController::setDelegate(CarzyRushActivityViewControllerDelegate *delegate)
{
    m_delegate = DelegateRef<CarzyRushActivityViewControllerDelegate>(delegate);
}

void CarzyRushActivityViewController::setModel(const CarzyRushModelPtr &model)
{
    if (model && model == m_model)
        return;
    m_model = model;
    if (!m_tableView)
        createTableView();
    // Without a session the picture shows over the empty table, which keeps its pull-down: a
    // page that shows no session can always ask again.
    m_tableView->setBackgroundColor(m_model ? QColor(Qt::white) : Palette::background);
    m_tableView->show();
    if (m_model) {
        if (m_noActivityImgView)
            m_noActivityImgView->hide();
        startCountDown();
    } else {
        stopCountDown();
        showNoActivity();
    }
    m_tableView->reloadData();
}

void CarzyRushActivityViewController::createTableView()
{
    auto *table = new TableView(TableView::Style::Plain, view());
    table->setGeometry(view()->rect());
    table->setRowHeight(CarzyRushCell::rowHeight);
    table->registerClass(CarzyRushCell::reuseIdentifier(), [](const QString &) { return new CarzyRushCell; });
    table->setDataSource(this);
    table->setDelegate(this);
    // An empty footer: no separators after the last row.
    table->setTableFooterView(new QWidget);

    m_countDownLabel = new QLabel;
    m_countDownLabel->setAlignment(Qt::AlignCenter);
    m_countDownLabel->setFont(Palette::systemFont(Palette::bodyFontSize));
    QPalette palette = m_countDownLabel->palette();
    palette.setColor(QPalette::WindowText, Palette::accent);
    m_countDownLabel->setPalette(palette);
    Background::fill(m_countDownLabel, Palette::background);
    m_countDownLabel->resize(table->width(), 0);
    table->setTableHeaderView(m_countDownLabel);

    QPointer<CarzyRushActivityViewController> self(this);
    m_header = RefreshHeader::create<XTRefreshGifHeader>([self] {
        if (!self)
            return;
        CarzyRushActivityViewControllerDelegate *delegate = self->delegate();
        if (!delegate) {
            // Nobody would ever answer: the header goes back at once.
            self->hideRefresh();
            return;
        }
        NotificationCenter::defaultCenter().addObserver(
            self, QString::fromLatin1(NotificationName::PullDownUpdateComplete), [self](const Notification &) {
                if (self)
                    self->hideRefresh();
            });
        delegate->pullDownUpdateData();
    });
    m_header->attachTo(table);
    m_tableView = table;
}

void CarzyRushActivityViewController::hideRefresh()
{
    NotificationCenter::defaultCenter().removeObserver(this, QString::fromLatin1(NotificationName::PullDownUpdateComplete));
    if (m_header)
        m_header->endRefreshing();
}

void CarzyRushActivityViewController::showNoActivity()
{
    if (!m_noActivityImgView) {
        const qreal W = Screen::width(), H = Screen::height();
        m_noActivityImgView = new ImageView(view());
        m_noActivityImgView->setGeometry(pixelRect(QRectF((W - 82.5) / 2, (H - 100 - 116.5) / 2, 82.5, 116.5)));
        m_noActivityImgView->setImageNamed(QStringLiteral("noactivity"));
    }
    m_noActivityImgView->show();
    m_noActivityImgView->raise();
}

void CarzyRushActivityViewController::startCountDown()
{
    m_shownStatus.clear();
    m_countingTo.reset();
    m_countdown.stop();
    countDown();
}

void CarzyRushActivityViewController::stopCountDown()
{
    m_countingTo.reset();
    m_countdown.stop();
    m_shownStatus.clear();
    if (m_countDownLabel) {
        m_countDownLabel->clear();
        m_countDownLabel->resize(m_countDownLabel->width(), 0);
    }
}

void CarzyRushActivityViewController::countDown()
{
    if (!m_model || !m_countDownLabel) {
        m_countingTo.reset();
        m_countdown.stop();
        return;
    }
    // Always from the clock as the count reads it: a tick that came late, or never came while the
    // application was away, cannot leave a wrong time on the screen, and a clock set back gives
    // the session no time back.
    const double now = m_countdown.now();
    const QString text = m_model->countdownText(now);
    m_countDownLabel->setText(text);
    const int height = text.isEmpty() ? 0 : qRound(countDownHeight);
    if (m_countDownLabel->height() != height)
        m_countDownLabel->resize(m_countDownLabel->width(), height);

    // A session to come counts to its start, a running one to its end.
    const CarzyRushModel::Phase phase = m_model->phase(now);
    std::optional<double> target;
    if (!text.isEmpty() && phase == CarzyRushModel::Phase::Running)
        target = m_model->endtime();
    else if (!text.isEmpty() && phase == CarzyRushModel::Phase::Upcoming)
        target = m_model->starttime();
    if (!target) {
        m_countingTo.reset();
        m_countdown.stop();
    } else if (m_countingTo != target) {
        // Noted first: the count says at once what it reads, which comes back here.
        m_countingTo = target;
        m_countdown.start(*target);
    }

    const QString status = m_model->statusAt(now);
    if (!m_shownStatus.isEmpty() && status != m_shownStatus)
        m_tableView->reloadData();
    m_shownStatus = status;
}

void CarzyRushActivityViewController::buy(const CarzyRushDetailModel &item)
{
    // The rows may be a tick behind the clock: a session that has just ended sells nothing.
    if (!m_model || m_model->phase(m_countdown.now()) != CarzyRushModel::Phase::Running) {
        countDown();
        return;
    }
    if (CarzyRushActivityViewControllerDelegate *delegate = m_delegate.get())
        delegate->clickButton(item);
}

int CarzyRushActivityViewController::numberOfRowsInSection(TableView *, int)
{
    return m_model ? m_model->productCount() : 0;
}

TableViewCell *CarzyRushActivityViewController::cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    auto *cell = static_cast<CarzyRushCell *>(
        tableView->dequeueReusableCellWithIdentifier(CarzyRushCell::reuseIdentifier(), indexPath));
    if (m_model && indexPath.row >= 0 && indexPath.row < m_model->productCount())
        cell->setModel(m_model->productlist()->at(indexPath.row));
    cell->setLabelName(m_model ? m_model->label() : QString());
    cell->setStatus(m_model ? m_model->statusAt(m_countdown.now()) : QString());
    QPointer<CarzyRushActivityViewController> self(this);
    cell->setClickButton([self](const CarzyRushDetailModel &item) {
        if (self)
            self->buy(item);
    });
    cell->layoutSubviews();
    return cell;
}

void CarzyRushActivityViewController::didSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, false);
    if (!m_model || indexPath.row < 0 || indexPath.row >= m_model->productCount())
        return;
    if (CarzyRushActivityViewControllerDelegate *delegate = m_delegate.get())
        delegate->goToGoodsDetail(m_model->productlist()->at(indexPath.row).ID());
}
