#pragma once

#include <QObject>

#include <functional>

// The network state as the screens ask for it, and its changes. Built on the network stack's
// QNetworkInformation; where no backend loads, the network is taken as reachable (Unknown) so the
// application still tries its requests and shows their own errors.
//
// Loading the backend costs about as much as the rest of start-up beyond a bare window, so
// nothing loads it at construction: startMonitoring() does (the application calls it after its
// first frame), or the first status() asked before then.
class Reachability : public QObject
{
    Q_OBJECT
public:
    enum Status { NotReachable, ReachableViaWWAN, ReachableViaWiFi, Unknown };
    Q_ENUM(Status)

    static Reachability &shared();

    explicit Reachability(QObject *parent = nullptr);

    // Asked before the first answer, this loads the backend at once to give it.
    Status status();
    bool isReachable() { return status() != NotReachable; }
    // Whether the first answer (answered()) has been given.
    bool hasAnswer() const { return m_answered; }
    bool isMonitoring() const { return m_monitoring; }
    // The backend in use ("glib", ...), empty when none loaded (yet).
    QString backendName() const { return m_backend; }

    // Calls done with the first status: at once when it is known, else when answered() comes (the
    // backend loads after the first frame), unless context has gone by then. Lets a screen built
    // before the first frame wait for the answer instead of loading the backend to get it.
    void whenAnswered(QObject *context, std::function<void(Reachability::Status)> done);

    // Loads the backend if no answer was given yet, and starts following its changes; calling it
    // again does nothing.
    void startMonitoring();

    // Tests: from now on the status is the one set here and the backend is no longer followed.
    // The first one set is the answer when none was given yet.
    void setStatusForTesting(Status status);
    // Tests: back to no answer, not monitoring; the next setStatusForTesting() gives the answer.
    void awaitAnswerForTesting();

signals:
    // The first status known, once.
    void answered(Reachability::Status status);
    // Emitted once per change of status() after the answer, never for a repeat of the same status.
    void statusChanged(Reachability::Status status);

private:
    void loadBackendOnce();
    Status statusFromBackend() const;
    void update(Status status);

    QString m_backend;
    Status m_status = Unknown;
    bool m_answered = false;
    bool m_monitoring = false;
    bool m_testing = false;
};
