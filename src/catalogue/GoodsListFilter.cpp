#include "catalogue/GoodsListFilter.h"

#include "core/NetWorking.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ShadeView.h"

#include <QPushButton>
#include <QWidget>

namespace {
constexpr int kSlideMs = 300;
// The panel's open height, and the grid's within it (the rest holds the confirm button).
constexpr int kPanelHeight = 350;
constexpr qreal kCoatingAlpha = 0.2;
} // namespace

GoodsListFilter::GoodsListFilter(QObject *parent) : QObject(parent)
{
    m_panelAnimation.setDuration(kSlideMs);
    m_panelAnimation.setEasingCurve(QEasingCurve::InOutQuad);
    connect(&m_panelAnimation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { animatePanel(value.toReal()); });
    connect(&m_panelAnimation, &QVariantAnimation::finished, this, [this] {
        if (!m_open && m_coatingView)
            m_coatingView->hide();
    });
}

GoodsListFilter::~GoodsListFilter()
{
    m_panelAnimation.stop();
    // A home channel's panel lives on the tab's view, not under the list.
    delete m_panel;
    delete m_coatingView;
}

void GoodsListFilter::loadOptions(const QString &categoryID, const QVariantMap &placeQuery)
{
    const QVariantMap category{{QStringLiteral("cid"), categoryID}};
    loadOption(FilterOptions::Kind::Type, category);
    loadOption(FilterOptions::Kind::Place, placeQuery);
    loadOption(FilterOptions::Kind::Brand, category);
    loadOption(FilterOptions::Kind::Repertory, {});
}

void GoodsListFilter::loadOption(FilterOptions::Kind kind, const QVariantMap &parameters)
{
    const size_t slot = size_t(kind);
    // Once read a list is not asked again on a reload or a retry; only a list whose request
    // failed or was refused is asked again.
    if (m_options[slot] || m_optionPending[slot])
        return;
    const quint64 request = ++m_optionRequests[slot];
    m_optionPending[slot] = true;
    NetWorking::defaultNetWorking().requestAddress(
        NetWorking::apiAddress(FilterOptions::path(kind)), parameters, this,
        [this, kind, slot, request](const QJsonValue &reply) {
            // A reply refused, malformed or overtaken by a later request leaves the list as it was.
            if (request != m_optionRequests[slot])
                return;
            m_optionPending[slot] = false;
            std::optional<CategoryList> options = FilterOptions::read(kind, reply);
            m_optionFailed[slot] = !options;
            if (options)
                m_options[slot] = std::move(options);
        },
        [this, slot, request] {
            if (request != m_optionRequests[slot])
                return;
            m_optionPending[slot] = false;
            m_optionFailed[slot] = true;
        });
}

void GoodsListFilter::open(QWidget *host, int top)
{
    const int S = Screen::width(), H = Screen::height();
    if (!m_panel) {
        auto *panel = new FilterView(QRect(0, top, S, 0), host);
        panel->setDelegate(this);
        // A tap on the shade closes the panel; its showing is a reveal, so the rest of the double
        // click that opened the panel does not close it again.
        auto *coating = new ShadeView(Qt::black, 0, host);
        coating->setTapAction([this] { close(); });
        coating->setGeometry(0, top, S, H);
        coating->hide();
        panel->show();
        coating->stackUnder(panel);
        m_panel = panel;
        m_coatingView = coating;
    }
    // The sections as the lists stand now; a list still on its way adds its section next time.
    QList<FilterSection> sections;
    for (FilterOptions::Kind kind : {FilterOptions::Kind::Type, FilterOptions::Kind::Brand, FilterOptions::Kind::Place,
                                     FilterOptions::Kind::Repertory}) {
        const std::optional<CategoryList> &options = m_options[size_t(kind)];
        if (options && !options->isEmpty())
            sections.append({FilterOptions::sectionTitle(kind), *options});
    }
    m_panel->setData(sections);
    bool someFailed = false;
    for (FilterOptions::Kind kind : FilterOptions::allKinds)
        someFailed = someFailed || failed(kind);
    // An option list that did not come is not an empty one: the panel says so, and the list's
    // next goods ask for it again.
    m_panel->setNotice(someFailed ? QStringLiteral("筛选条件加载失败") : QString());
    if (!m_open)
        m_panel->collectionView()->setGeometry(m_panel->rect());
    m_panel->raise();
    m_coatingView->show();
    m_coatingView->stackUnder(m_panel);
    setOpen(true);
}

void GoodsListFilter::close()
{
    if (!m_panel)
        return;
    setOpen(false);
}

void GoodsListFilter::discard()
{
    m_panelAnimation.stop();
    if (m_open)
        setOpen(false);
    delete m_panel;
    delete m_coatingView;
    m_panelProgress = 0;
}

void GoodsListFilter::setOpen(bool open)
{
    const bool changed = open != m_open;
    m_open = open;
    m_panelAnimation.stop();
    if (Animations::enabled()) {
        m_panelAnimation.setStartValue(m_panelProgress);
        m_panelAnimation.setEndValue(open ? 1.0 : 0.0);
        m_panelAnimation.start();
    } else {
        animatePanel(open ? 1 : 0);
        if (!open && m_coatingView)
            m_coatingView->hide();
    }
    if (changed)
        emit openChanged(open);
}

void GoodsListFilter::animatePanel(qreal progress)
{
    const bool opening = m_open;
    m_panelProgress = progress;
    if (!m_panel)
        return;
    const QRect frame = m_panel->geometry();
    m_panel->setGeometry(frame.x(), frame.y(), frame.width(), qRound(kPanelHeight * progress));
    // Opening, the grid grows with the panel; closing, it keeps its size and is cut off.
    if (opening)
        m_panel->collectionView()->setGeometry(
            0, 0, frame.width(), qRound((kPanelHeight - FilterView::kButtonArea) * progress));
    if (auto *coating = static_cast<ShadeView *>(m_coatingView.data()))
        coating->setAlpha(kCoatingAlpha * progress);
}

void GoodsListFilter::filterView(CollectionView *collectionView, const QString &typeID, const QString &brandID,
                                 const QString &placeID, const QString &repertoryID)
{
    Q_UNUSED(collectionView)
    emit chosen(typeID, brandID, placeID, repertoryID);
}
