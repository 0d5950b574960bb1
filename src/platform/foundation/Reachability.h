#pragma once

#include <QObject>

// The network state as the screens ask for it, and its changes. Built on QNetworkInformation;
// where no backend loads, the network is taken as reachable (Unknown) so the application still
// tries its requests and shows their own errors.
class Reachability : public QObject
{
    Q_OBJECT
public:
    enum Status { NotReachable, ReachableViaWWAN, ReachableViaWiFi, Unknown };
    Q_ENUM(Status)

    static Reachability &shared();

    explicit Reachability(QObject *parent = nullptr);

    Status status() const;
    bool isReachable() const { return status() != NotReachable; }
    // The backend in use ("glib", ...), empty when none loaded.
    QString backendName() const { return m_backend; }

    // Starts following the backend's changes; calling it again does nothing.
    void startMonitoring();

    // Tests: from now on the status is the one set here and the backend is no longer followed.
    void setStatusForTesting(Status status);

signals:
    // Emitted once per change of status(), never for a repeat of the same status.
    void statusChanged(Reachability::Status status);

private:
    Status statusFromBackend() const;
    void update(Status status);

    QString m_backend;
    Status m_status = Unknown;
    bool m_monitoring = false;
    bool m_testing = false;
};
