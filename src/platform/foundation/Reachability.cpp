#include "platform/foundation/Reachability.h"

#include "platform/foundation/SystemLog.h"

#include <QCoreApplication>
#include <QNetworkInformation>

#include <memory>

namespace {
// The default backend does not load on the machines this runs on; "glib" does. Any other backend
// is better than none.
QString loadBackend()
{
    if (QNetworkInformation::instance())
        return QNetworkInformation::instance()->backendName();
    QStringList candidates{QStringLiteral("glib"), QStringLiteral("networkmanager")};
    const QStringList available = QNetworkInformation::availableBackends(); // asked once: it loads plugins
    for (const QString &name : available)
        if (!candidates.contains(name))
            candidates << name;
    for (const QString &name : std::as_const(candidates))
        if (available.contains(name) && QNetworkInformation::loadBackendByName(name))
            return QNetworkInformation::instance()->backendName();
    SystemLog::warning(QStringLiteral("Reachability: no network information backend; assuming reachable"));
    return {};
}
} // namespace

Reachability &Reachability::shared()
{
    static Reachability *reachability = new Reachability(QCoreApplication::instance());
    return *reachability;
}

Reachability::Reachability(QObject *parent) : QObject(parent) {}

void Reachability::loadBackendOnce()
{
    if (m_answered || m_testing)
        return;
    m_backend = loadBackend();
    m_status = statusFromBackend();
    m_answered = true;
    emit answered(m_status);
}

Reachability::Status Reachability::statusFromBackend() const
{
    const QNetworkInformation *info = QNetworkInformation::instance();
    if (!info)
        return Unknown;
    switch (info->reachability()) {
    case QNetworkInformation::Reachability::Disconnected:
    case QNetworkInformation::Reachability::Local:
        return NotReachable;
    case QNetworkInformation::Reachability::Site:
    case QNetworkInformation::Reachability::Online:
        return info->transportMedium() == QNetworkInformation::TransportMedium::Cellular
                   ? ReachableViaWWAN
                   : ReachableViaWiFi;
    case QNetworkInformation::Reachability::Unknown:
        break;
    }
    return Unknown;
}

Reachability::Status Reachability::status()
{
    loadBackendOnce();
    // Until monitoring starts nothing updates m_status: ask the backend each time.
    return m_monitoring || m_testing ? m_status : statusFromBackend();
}

void Reachability::whenAnswered(QObject *context, std::function<void(Reachability::Status)> done)
{
    if (m_answered) {
        done(status());
        return;
    }
    // One call only: the connection goes with its first answer.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = connect(this, &Reachability::answered, context,
                          [connection, done = std::move(done)](Reachability::Status status) {
                              const auto call = done; // the slot goes with the disconnection
                              QObject::disconnect(*connection);
                              call(status);
                          });
}

void Reachability::startMonitoring()
{
    if (m_monitoring)
        return;
    m_monitoring = true;
    loadBackendOnce();
    if (m_testing)
        return;
    m_status = statusFromBackend();
    if (QNetworkInformation *info = QNetworkInformation::instance()) {
        const auto follow = [this] {
            if (!m_testing)
                update(statusFromBackend());
        };
        connect(info, &QNetworkInformation::reachabilityChanged, this, follow);
        connect(info, &QNetworkInformation::transportMediumChanged, this, follow);
    }
}

void Reachability::setStatusForTesting(Status status)
{
    if (!m_answered) {
        m_testing = true;
        m_status = status;
        m_answered = true;
        emit answered(status);
        return;
    }
    if (!m_testing)
        m_status = this->status();
    m_testing = true;
    update(status);
}

void Reachability::awaitAnswerForTesting()
{
    m_testing = true;
    m_answered = false;
    m_monitoring = false;
    m_status = Unknown;
}

void Reachability::update(Status status)
{
    if (status == m_status)
        return;
    m_status = status;
    emit statusChanged(status);
}
