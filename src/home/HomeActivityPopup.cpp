#include "home/HomeActivityPopup.h"

#include "core/NetWorking.h"
#include "core/ReplyEnvelope.h"
#include "core/ZOVWebViewController.h"
#include "home/HomeActivityCardView.h"
#include "home/RecommendModuleModel.h"
#include "platform/foundation/ImageLoader.h"
#include "platform/foundation/Json.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ShadeView.h"
#include "platform/ui/TabBarController.h"

#include <QEvent>
#include <QJsonArray>
#include <QPushButton>

HomeActivityPopup::HomeActivityPopup(ViewController *home) : QObject(home), m_home(home) {}

HomeActivityPopup::~HomeActivityPopup()
{
    // A forced card lives on the tab bar controller's view, which may outlive the home.
    delete m_card.data();
    delete m_dimming.data();
}

void HomeActivityPopup::ask()
{
    if (m_entry)
        return;
    QPointer<HomeActivityPopup> self(this);
    NetWorking::defaultNetWorking().requestAddress(
        NetWorking::apiAddress(QStringLiteral("/activity")), {}, this,
        [self](const QJsonValue &reply) {
            if (self)
                self->replied(reply);
        },
        [] {});
}

void HomeActivityPopup::replied(const QJsonValue &reply)
{
    // Two loads may have asked before either answer came: the first entry is the only one.
    if (m_entry)
        return;
    const ReplyEnvelope envelope = ReplyEnvelope::read(reply);
    const QJsonArray list = envelope.msg.toArray();
    if (!envelope.ok || list.isEmpty() || !list.first().isObject())
        return;
    const QJsonObject entry = list.first().toObject();
    m_entry = entry;
    auto share = std::make_shared<RecommendModuleModel>();
    share->setShareSource(RecommendModuleModel::readShareSource(entry));
    m_shareModel = share;
    // Without a picture there is nothing to show; the page is not pushed unasked.
    if (Json::string(entry, QStringLiteral("pic_url")).isEmpty())
        return;
    build();
}

bool HomeActivityPopup::isHomeTabSelected(TabBarController *tabs) const
{
    ViewController *selected = tabs->selectedViewController();
    for (const QObject *p = m_home; p; p = p->parent())
        if (p == selected)
            return true;
    return false;
}

void HomeActivityPopup::build()
{
    if (!m_entry || m_built || !m_home->isViewLoaded())
        return;
    const QJsonObject &entry = *m_entry;
    const bool forced = Json::integer(entry, QStringLiteral("forceopen")) == 1;
    TabBarController *tabs = m_home->tabBarController();
    m_built = true;
    if (tabs && !isHomeTabSelected(tabs) && !forced)
        return;

    // A forced card covers every tab and the tab bar; another one only the home.
    QWidget *host = forced && tabs ? tabs->view() : m_home->view();
    const QSize cover = tabs ? tabs->view()->size() : host->size();
    // The shade takes every tap outside the card, and its going reveals the page under it.
    auto *dim = new ShadeView(Qt::black, 0.25, host);
    dim->setObjectName(QStringLiteral("activityDimming"));
    dim->setGeometry(QRect(QPoint(0, 0), cover));
    dim->hide();
    const QRect frame((Screen::width() - 250) / 2, (Screen::height() - 300) / 2, 250, 300);
    auto *card = new HomeActivityCardView(frame, !forced, host);
    card->hide();
    card->setScale(0.4);
    m_dimming = dim;
    m_card = card;

    // A forced card has no close button, but its picture still opens the page, which closes it:
    // the member is never shut out of the application.
    card->imageView()->setUserInteractionEnabled(true);
    connect(card->imageView(), &ImageView::clicked, this, &HomeActivityPopup::open);
    if (QPushButton *closeButton = card->closeButton())
        connect(closeButton, &QPushButton::clicked, this, &HomeActivityPopup::close);
    if (forced && tabs) {
        // The tab bar raises itself when tabs change or screens are pushed; the card stays over it.
        m_coveredTabBar = tabs->tabBar();
        m_coveredTabBar->installEventFilter(this);
    }

    const QUrl address = NetWorking::defaultNetWorking().originalImageAddress(Json::string(entry, QStringLiteral("pic_url")));
    ImageLoader::shared().load(address, card, [this](const QImage &picture, bool) { showCard(picture); });
}

void HomeActivityPopup::showCard(const QImage &picture)
{
    if (!m_card || !m_dimming)
        return;
    // A picture that does not load shows nothing rather than opening the page unasked.
    if (picture.isNull()) {
        close();
        return;
    }
    m_card->imageView()->setImage(picture);
    m_card->popIn(m_dimming);
}

void HomeActivityPopup::open()
{
    if (!m_entry)
        return;
    const QString path = Json::string(*m_entry, QStringLiteral("activity_url"));
    NavigationController *nav = m_home->navigationController();
    if (!path.isEmpty() && nav) {
        // A forced card may have been tapped over another tab: the page opens on the home tab.
        if (TabBarController *tabs = m_home->tabBarController(); tabs && !isHomeTabSelected(tabs))
            tabs->setSelectedIndex(tabs->viewControllers().indexOf(nav));
        auto *page = new ZOVWebViewController(path, 0);
        if (m_shareModel)
            page->setRecommendModuleModel(m_shareModel->shareSource());
        nav->pushViewController(page, true);
    }
    close();
}

void HomeActivityPopup::close()
{
    if (!m_dimming)
        return;
    if (m_coveredTabBar)
        m_coveredTabBar->removeEventFilter(this);
    m_coveredTabBar.clear();
    // Later: the tap that closes the card is still being delivered to it.
    m_dimming->hide();
    m_dimming->deleteLater();
    m_dimming.clear();
    if (m_card) {
        m_card->hide();
        m_card->deleteLater();
        m_card.clear();
    }
}

bool HomeActivityPopup::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_coveredTabBar.data() && (event->type() == QEvent::ZOrderChange || event->type() == QEvent::Show)
        && m_dimming && m_card) {
        m_dimming->raise();
        m_card->raise();
    }
    return QObject::eventFilter(watched, event);
}
