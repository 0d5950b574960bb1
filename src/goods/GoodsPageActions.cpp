/*
 * Carries out a goods page's member actions for one BaseViewController. It holds the loaded goods
 * and the DetailModelData that turns sheet taps into the SKU in force and the quantity. offer()
 * ranks what may be sold. Each action first checks showsGoods, then sign-in and network, and only
 * then sends a request through NetWorking or InvoiceConfirmation, reporting through the page's HUD
 * and toasts. The variant and share sheets are made lazily, held by QPointer, and deleted when the
 * goods changes or this object goes.
 */
#include "goods/GoodsPageActions.h"

#include "core/AppConfig.h"
#include "core/BaseViewController.h"
#include "core/Config.h"
#include "core/InvoiceConfirmation.h"
#include "core/MainTabs.h"
#include "core/NetWorking.h"
#include "core/ScreenLoad.h"
#include "core/ScreenRoutes.h"
#include "core/ServerConfig.h"
#include "core/ShareView.h"
#include "core/StringExtension.h"
#include "goods/DetailModelView.h"
#include "goods/DetailTipsCell.h" // DetailModelView::tipsCell() needs the whole class
#include "goods/StarConsultViewController.h"
#include "platform/foundation/Json.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

#include <QJsonObject>
#include <QPushButton>

#include <algorithm>
#include <cmath>
#include <limits>

// m_page is used without null checks throughout, so the page must be non-null and outlive this
// object.
GoodsPageActions::GoodsPageActions(BaseViewController *page) : m_page(page) {}

ScreenLoad::Reading GoodsPageActions::readActionReply(const QJsonValue &reply)
{
    // An "ok" is the whole answer to an action: what "msg" holds is the caller's to read.
    return ScreenLoad::read(reply, ScreenLoad::Payload::Any);
}

QString GoodsPageActions::failureTextOf(const ScreenLoad::Reading &reading)
{
    // A refusal without text and a failed reading both fall back to the general failure text.
    if (reading.kind == ScreenLoad::Reading::Refused && !reading.text.isEmpty())
        return reading.text;
    return ScreenLoad::failureText();
}

GoodsPageActions::~GoodsPageActions()
{
    // Both live in the navigation controller's view, which outlives the page.
    dropDetailModelView();
    dropShareView();
}

void GoodsPageActions::setGoods(const GoodsDetailModel &goods, const QString &selectedSkuID)
{
    m_goods = goods;
    // The old sheet is deleted before the choice is rebuilt, so the next opening makes a sheet
    // from the new goods' rows.
    dropDetailModelView();
    m_modelData = DetailModelData(goods, selectedSkuID);
}

QVariantMap GoodsPageActions::cartParameters() const
{
    // "num" is always sent; "skuid" is added only while a SKU is in force.
    QVariantMap parameters{{QStringLiteral("num"), QString::number(goodsNum())}};
    if (const std::optional<SkuModel> sku = selectedSku()) {
        parameters.insert(QStringLiteral("skuid"), sku->ID());
        if (sku->hasIsdiscount())
            parameters.insert(QStringLiteral("isdiscount"), QString::number(sku->isdiscount()));
    }
    return parameters;
}

GoodsPageActions::Offer GoodsPageActions::offer() const
{
    const std::optional<SkuModel> sku = selectedSku();
    // A goods without a SKU to sell has no stock: sold out, whatever else it says.
    if (sku ? sku->isSoldOut() : !m_modelData.rule().isChoiceUnmatched())
        return Offer::SoldOut;
    // m_goods may still be empty before setGoods, so the flags are read only when it is set.
    if (m_goods && m_goods->isonsale() == QLatin1String("0"))
        return Offer::OffSale;
    if (!sku)
        return Offer::NoSuchVariant;
    if (m_goods && m_goods->isalone() == QLatin1String("1"))
        return Offer::BuyNowOnly;
    return Offer::CartAndBuyNow;
}

bool GoodsPageActions::isPurchasable() const
{
    const Offer now = offer();
    return m_goods && (now == Offer::BuyNowOnly || now == Offer::CartAndBuyNow);
}

bool GoodsPageActions::showsGoods() const
{
    return m_goods && !m_page->placeholderShown();
}

// ---- The variant sheet

DetailModelView *GoodsPageActions::detailModelView() const
{
    return m_detailModelView;
}

QWidget *GoodsPageActions::overlayHost() const
{
    NavigationController *nav = m_page->navigationController();
    // There is no host while the page sits in no navigation controller; the sheets are then not
    // shown.
    return nav ? nav->view() : nullptr;
}

void GoodsPageActions::showDetailModelView()
{
    QWidget *host = overlayHost();
    if (!showsGoods() || !host)
        return;
    // The sheet is made once, just above the tab bar's height from the host's bottom, and stays
    // hidden until showOver.
    if (!m_detailModelView) {
        const QList<QVariantMap> rows = m_modelData.rows();
        auto *sheet = new DetailModelView(
            QRect(0, host->height() - Screen::tabBarHeight, Screen::width(), DetailModelView::heightForRows(rows)), host);
        sheet->hide();
        sheet->setDelegate(this);
        m_detailModelView = sheet;
    }
    // Refilled at every opening, so the sheet shows the choice and quantity as they are now.
    reloadDetailModelView();
    m_detailModelView->showOver(host);
}

void GoodsPageActions::hideDetailModelView()
{
    if (m_detailModelView)
        m_detailModelView->hideDetailModelView();
}

void GoodsPageActions::reloadDetailModelView()
{
    if (m_detailModelView)
        m_modelData.fill(*m_detailModelView);
}

void GoodsPageActions::dropDetailModelView()
{
    // The sheet takes its mask and its notices' timer with it.
    delete m_detailModelView.data();
}

void GoodsPageActions::selectedAttrbuteFrameModel(const AttrbuteFrameModel &model,
                                                  const std::optional<AttributeModel> &defaultModel)
{
    Q_UNUSED(defaultModel)
    const bool changed = m_modelData.selectAttrbute(model);
    reloadDetailModelView();
    emit choiceChanged(changed);
}

void GoodsPageActions::selectedGoodsNum(int goodsNum)
{
    m_modelData.setGoodsNum(goodsNum);
    reloadDetailModelView();
    emit quantityChanged();
}

// ---- Actions

void GoodsPageActions::pushSignIn()
{
    if (NavigationController *nav = m_page->navigationController())
        nav->pushViewController(ScreenRoutes::make(ScreenRoutes::Login, {{QStringLiteral("type"), 0}}), true);
}

bool GoodsPageActions::onlineAndSignedIn()
{
    // The offline check comes first, so an offline member is not sent to the sign-in screen.
    if (m_page->saysOffline())
        return false;
    if (!AppConfig::isLogin()) {
        pushSignIn();
        return false;
    }
    return true;
}

void GoodsPageActions::joinCatrClick()
{
    if (!showsGoods())
        return;
    // Second tap: the sheet closes and the cart request goes out. buyNowClick skips the hide
    // because buyNow hides the sheet itself.
    if (m_detailModelView && m_detailModelView->isShowing()) {
        hideDetailModelView();
        joinCart();
        return;
    }
    showDetailModelView();
}

void GoodsPageActions::buyNowClick()
{
    if (!showsGoods())
        return;
    if (m_detailModelView && m_detailModelView->isShowing()) {
        buyNow();
        return;
    }
    showDetailModelView();
}

void GoodsPageActions::joinCart()
{
    if (!showsGoods() || !onlineAndSignedIn())
        return;
    // A goods sold only at once never goes into the cart.
    if (!isPurchasable() || offer() == Offer::BuyNowOnly || m_cartLoading)
        return;
    // Both callbacks clear this flag and hide the HUD, so the next add can go once either has run.
    m_cartLoading = true;
    m_page->showHUD();
    NetWorking::defaultNetWorking().requestAddress(
        NetWorking::apiAddress(QStringLiteral("/member/cart/update")), cartParameters(), this,
        [this](const QJsonValue &reply) {
            m_cartLoading = false;
            m_page->hideHUD();
            cartReplied(reply);
        },
        [this] {
            m_cartLoading = false;
            m_page->hideHUD();
            m_page->showTool(ScreenLoad::failedRequestText());
        });
}

void GoodsPageActions::cartReplied(const QJsonValue &reply)
{
    const ScreenLoad::Reading reading = readActionReply(reply);
    if (reading.kind != ScreenLoad::Reading::Accepted) {
        m_page->showTool(failureTextOf(reading));
        return;
    }
    m_page->showTool(QStringLiteral("加入成功"));
    // The reply counts the cart's goods in entries of any name; their sum is the badge. An entry
    // counts by its whole part and one that is no number counts 0. The sum is kept as large as it
    // comes (the page's badge fits its digits, the tab's shows its cap), never below 0.
    if (reading.msg.isObject()) {
        double sum = 0;
        const QJsonObject counts = reading.msg.toObject();
        // Each entry counts by its whole part. For example, entries 3.9 and "x" give 3 + 0 = 3,
        // and a negative sum is clamped to 0 below.
        for (auto it = counts.constBegin(); it != counts.constEnd(); ++it)
            sum += std::trunc(Json::number(it.value()));
        // Finite entries can add up past the largest double, never to "not a number".
        Config::currentConfig().setCartGoodsCount(std::clamp(sum, 0.0, std::numeric_limits<double>::max()));
        MainTabs::showBadgeValue(Config::currentConfig().cartGoodsCount());
    }
    // Emitted for every accepted reply, even when "msg" held no counts and the stored count did
    // not change.
    emit cartCountChanged();
}

void GoodsPageActions::buyNow()
{
    // The sheet closes first, so it also closes when the checks below stop the purchase.
    hideDetailModelView();
    if (!showsGoods() || !onlineAndSignedIn())
        return;
    const std::optional<SkuModel> sku = selectedSku();
    if (!sku || !isPurchasable())
        return;
    // The request carries the goods' invoicekey, the SKU id, a fixed "1" and the quantity as text.
    const InvoiceConfirmation::Request request{m_goods->invoicekey(), sku->ID(), QStringLiteral("1"),
                                               QString::number(goodsNum())};
    // The callbacks capture a guarded page instead of this, so a reply that arrives after the page
    // is gone does nothing.
    QPointer<BaseViewController> page(m_page);
    InvoiceConfirmation::send(
        m_page, request, InvoiceConfirmation::TextStyle::Alert,
        [page, request](const QJsonValue &payload) {
            if (!page)
                return;
            // An "ok" without an order to confirm is as good as no answer.
            if (!payload.isObject()) {
                page->showTool(ScreenLoad::failureText());
                return;
            }
            if (NavigationController *nav = page->navigationController())
                nav->pushViewController(InvoiceConfirmation::confirmationScreen(payload, request, page), true);
        },
        [page] {
            if (page)
                page->showTool(ScreenLoad::failedRequestText());
        });
}

void GoodsPageActions::collect(QPushButton *button)
{
    if (!button || !showsGoods())
        return;
    if (!AppConfig::isLogin()) {
        pushSignIn();
        return;
    }
    if (m_page->saysOffline())
        return;
    if (m_collectLoading)
        return;
    // A checked button means the goods is a favourite now, so the tap cancels it.
    const bool cancel = button->isChecked();
    const QString path = cancel ? QStringLiteral("/member/collect/cancel") : QStringLiteral("/member/collect/add");
    const QString done = cancel ? QStringLiteral("取消收藏") : QStringLiteral("收藏成功");
    m_collectLoading = true;
    m_page->showHUD();
    // Guarded because the button may be destroyed before the reply arrives.
    QPointer<QPushButton> target(button);
    NetWorking::defaultNetWorking().requestAddress(
        NetWorking::apiAddress(path), {{QStringLiteral("id"), m_goods->ID()}}, this,
        [this, target, cancel, done](const QJsonValue &reply) {
            m_collectLoading = false;
            m_page->hideHUD();
            const ScreenLoad::Reading reading = readActionReply(reply);
            // A malformed answer gets the general text; a refusal gets the server's text or a
            // message for the action.
            if (reading.kind == ScreenLoad::Reading::Failed) {
                m_page->showTool(ScreenLoad::failureText());
                return;
            }
            if (reading.kind == ScreenLoad::Reading::Refused) {
                const QString fallback = cancel ? QStringLiteral("取消收藏失败") : QStringLiteral("收藏失败");
                m_page->showTool(reading.text.isEmpty() ? fallback : reading.text);
                return;
            }
            // The state the server has now, whatever the button showed meanwhile.
            if (target)
                target->setChecked(!cancel);
            m_page->showTool(done);
        },
        [this] {
            m_collectLoading = false;
            m_page->hideHUD();
            m_page->showTool(ScreenLoad::failedRequestText());
        });
}

ShareView *GoodsPageActions::shareView() const
{
    return m_shareView;
}

void GoodsPageActions::dropShareView()
{
    // Shown, the sheet lies over the navigation controller's view; hidden, it has no parent.
    delete m_shareView.data();
}

void GoodsPageActions::sharing()
{
    QWidget *host = overlayHost();
    if (!showsGoods() || !host)
        return;
    ShareModel model;
    model.title = m_goods->name();
    model.text = StringExtension::stringUtils(m_goods->des());
    const QStringList photos = m_modelData.rule().photos();
    if (!photos.isEmpty())
        model.image = NetWorking::defaultNetWorking().imageAddress(photos.first(), QStringLiteral("1"));
    QUrl link = ServerConfig::join(ServerConfig::webSiteUrl(), QStringLiteral("/product"));
    // The id is percent-encoded, so characters such as & or = in it cannot split the query.
    link.setQuery(QStringLiteral("id=") + QString::fromLatin1(QUrl::toPercentEncoding(m_goods->ID())),
                  QUrl::StrictMode);
    model.url = link.toString(QUrl::FullyEncoded);
    // Made once at full screen size without a parent, then reused for each share.
    if (!m_shareView)
        m_shareView = new ShareView(QRect(0, 0, Screen::width(), Screen::height()));
    m_shareView->showOnView(host, m_page, model);
}

void GoodsPageActions::shoppingCart()
{
    hideDetailModelView();
    // The cart button belongs to the bottom bar, which goes with the goods.
    if (!showsGoods())
        return;
    if (!AppConfig::isLogin()) {
        pushSignIn();
        return;
    }
    NavigationController *nav = m_page->navigationController();
    TabBarController *tabs = MainTabs::tabBarController();
    // The tab route is taken only when the page belongs to the application's main tab bar
    // controller; otherwise a cart screen is pushed.
    if (tabs && m_page->tabBarController() == tabs) {
        // The cart tab, and this tab back to its first screen; the page goes with the pop.
        MainTabs::selectIndex(2);
        if (nav)
            nav->popToRootViewControllerAnimated(false);
        return;
    }
    if (nav)
        nav->pushViewController(ScreenRoutes::make(ScreenRoutes::Cart), true);
}

void GoodsPageActions::starConsult(const QString &goodsID)
{
    NavigationController *nav = m_page->navigationController();
    // Without a navigation controller there is nowhere to push the form or the sign-in screen, so
    // nothing happens.
    if (!nav || !showsGoods())
        return;
    if (!AppConfig::isLogin()) {
        pushSignIn();
        return;
    }
    auto *form = new StarConsultViewController;
    form->setGoodsId(goodsID);
    nav->pushViewController(form, true);
}
