/*
 * Reads the shop's reply envelopes into a Reading, and runs one screen's loads of one kind. send
 * stores the request so that retry can repeat it, numbers it with a new serial and shows the
 * cover. Both network callbacks pass through takes, which accepts only the answer carrying the
 * current serial and ends the loading state. answered then sorts the Reading into shown, refused
 * or failed and calls the matching display on the screen. finish runs the finished hook after each
 * answer taken and after a send that the network check stopped, and drop raises the serial so that
 * a late answer is ignored.
 */
#include "core/ScreenLoad.h"

#include "core/AppConfig.h"
#include "core/BaseViewController.h"
#include "core/NetWorking.h"
#include "core/ReplyEnvelope.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>

ScreenLoad::Reading ScreenLoad::read(const QJsonValue &reply, Payload payload)
{
    Reading reading;
    // A reply that is not the shop's envelope returns the default Reading: kind Failed, with no
    // msg and no text.
    const ReplyEnvelope envelope = ReplyEnvelope::read(reply);
    if (!envelope.wellFormed)
        return reading;
    if (!envelope.ok) {
        reading.kind = Reading::Refused;
        // The empty fallback keeps text empty when the server sent no words, so that
        // Reading::refusal and showRefusal can each choose their own fallback.
        reading.text = envelope.message(QString());
        return reading;
    }
    QJsonValue list;
    switch (payload) {
    case Payload::Object:
        if (!envelope.msg.isObject())
            return reading;
        break;
    case Payload::List:
        list = envelope.msg;
        break;
    case Payload::ObjectWithList:
        // toObject() of a msg that is not an object gives an empty object, whose "list" is
        // undefined, so such a reply fails the isArray check below.
        list = envelope.msg.toObject().value(QLatin1String("list"));
        break;
    case Payload::Id:
        // message() turns a number into decimal text, so a numeric id such as 42 passes as "42",
        // while blank text or an object fails.
        if (envelope.message().trimmed().isEmpty())
            return reading;
        break;
    case Payload::Any:
        break;
    }
    // emptyList is set only for the two list payloads; for the others it stays false.
    if (payload == Payload::List || payload == Payload::ObjectWithList) {
        if (!list.isArray())
            return reading;
        reading.emptyList = list.toArray().isEmpty();
    }
    reading.kind = Reading::Accepted;
    reading.msg = envelope.msg;
    return reading;
}

QString ScreenLoad::failureText()
{
    return QStringLiteral("网络或数据错误！");
}

QString ScreenLoad::noNetworkText()
{
    return QStringLiteral("当前网络不可用，请检测网络设置");
}

QString ScreenLoad::Reading::refusal() const
{
    return text.isEmpty() ? refusalFallbackText() : text;
}

QString ScreenLoad::refusalFallbackText()
{
    return QStringLiteral("数据加载失败");
}

QString ScreenLoad::failedRequestText(const QString &failure)
{
    return AppConfig::connectedToNetwork() ? failure : noNetworkText();
}

// The binding is a child of the screen, so it is deleted with the screen and the QPointer then
// reads null.
ScreenLoad::ScreenLoad(BaseViewController *screen) : m_screen(screen), m_binding(new QObject(screen)) {}

ScreenLoad::~ScreenLoad()
{
    // Gone before its screen (a load of a test, say): its blocks must not run on it.
    delete m_binding.data();
}

void ScreenLoad::setFailureView(FailureView view, qreal top)
{
    m_failureView = view;
    m_failureTop = top;
}

void ScreenLoad::setEmptyToast(const QString &text)
{
    m_emptyText = text;
    m_emptyLabel = nullptr;
}

void ScreenLoad::setEmptyLabel(QLabel *label, const QString &text)
{
    m_emptyText = text;
    m_emptyLabel = label;
}

bool ScreenLoad::send(const QString &path, const QVariantMap &parameters, Shown shown)
{
    // These are stored before any check, so retry repeats even a send that was stopped or had no
    // screen.
    m_path = path;
    m_parameters = parameters;
    m_shown = std::move(shown);
    m_sentOnce = true;
    if (!m_screen || !m_binding)
        return false;
    if (m_failureView == FailureView::RetryView)
        m_screen->hideLoadFailure();
    if (m_checksNetwork && m_screen->saysOffline()) {
        // A load still on its way is left to come back.
        if (m_failureView == FailureView::RetryView)
            m_screen->showNoNetworkView(m_failureTop);
        // The finished hook runs here even though nothing was sent, so a pull-to-refresh still
        // ends.
        finish();
        return false;
    }
    // Each send gets the next serial. For example, if load 1 is answered after load 2 was sent,
    // serial 1 no longer matches m_serial (2) in takes, and that answer is dropped.
    const quint64 serial = ++m_serial;
    m_loading = true;
    if (m_covers)
        m_screen->showHUD();
    NetWorking::defaultNetWorking().requestAddress(
        NetWorking::apiAddress(path), parameters, m_binding,
        [this, serial](const QJsonValue &reply) { answered(serial, reply); }, [this, serial] { failed(serial); });
    return true;
}

bool ScreenLoad::retry()
{
    // retry does nothing and returns false before the first send; after that it resends the stored
    // path, parameters and Shown.
    return m_sentOnce && send(m_path, m_parameters, m_shown);
}

void ScreenLoad::drop()
{
    // Raising the serial while nothing is loading is harmless, because takes also requires
    // m_loading.
    ++m_serial;
    if (!m_loading)
        return;
    m_loading = false;
    if (m_covers && m_screen)
        m_screen->hideHUD();
}

bool ScreenLoad::takes(quint64 serial)
{
    // An answer is taken only if it is the current serial, the load was not dropped, and the
    // screen is still alive; only then are the loading state and the cover ended.
    if (serial != m_serial || !m_loading || !m_screen)
        return false;
    m_loading = false;
    if (m_covers)
        m_screen->hideHUD();
    return true;
}

void ScreenLoad::answered(quint64 serial, const QJsonValue &reply)
{
    if (!takes(serial))
        return;
    const Reading reading = read(reply, m_payload);
    switch (reading.kind) {
    case Reading::Accepted:
        // With no Shown set, an accepted reply counts as shown. A Shown that returns false turns
        // the reply into a failure: hasShown stays unchanged and the empty view is not updated.
        if (m_shown && !m_shown(reading.msg)) {
            showFailure();
            break;
        }
        m_hasShown = true;
        if (m_payload == Payload::List || m_payload == Payload::ObjectWithList)
            showEmpty(reading.emptyList);
        break;
    case Reading::Refused:
        showRefusal(reading.text);
        // The refused hook runs after the display, even when FailureView is None and nothing was
        // shown.
        if (m_refused)
            m_refused();
        break;
    case Reading::Failed:
        showFailure();
        break;
    }
    finish();
}

void ScreenLoad::failed(quint64 serial)
{
    if (!takes(serial))
        return;
    showFailure();
    finish();
}

void ScreenLoad::showFailure()
{
    if (m_failureView == FailureView::None)
        return;
    if (m_failureView == FailureView::Toast) {
        // With no argument, the toast is the failure text, or the no-network text while the
        // network is down.
        m_screen->showTool(failedRequestText());
        return;
    }
    m_screen->showLoadFailure(m_failureTop);
}

void ScreenLoad::showRefusal(const QString &text)
{
    if (m_failureView == FailureView::None)
        return;
    if (m_refusalShowsView && m_failureView == FailureView::RetryView) {
        // The retry view says that the load failed; a toast only adds what the server said.
        if (!text.isEmpty())
            m_screen->showTool(text);
        m_screen->showRequestFailView(m_failureTop);
        return;
    }
    // Outside the retry-view case, a refusal always gets a toast, and the screen's fallback
    // replaces an empty text.
    m_screen->showTool(text.isEmpty() ? m_refusalFallback : text);
}

void ScreenLoad::showEmpty(bool empty)
{
    // The label's visibility follows each accepted list, so a non-empty list hides a label that an
    // earlier empty one showed; without a label, only an empty list toasts, and only when there is
    // text.
    if (m_emptyLabel) {
        m_emptyLabel->setText(m_emptyText);
        m_emptyLabel->setVisible(empty);
    } else if (empty && !m_emptyText.isEmpty()) {
        m_screen->showTool(m_emptyText);
    }
}

void ScreenLoad::finish()
{
    if (m_finished)
        m_finished();
}
