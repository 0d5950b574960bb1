#pragma once

#include <QObject>
#include <QUrl>

#include <functional>

// The application's life cycle as the screens know it (active, inactive, background), fed by
// Qt's application state or driven by a test, and the few application-wide services
// (icon badge, opening an address outside the application).
class Application : public QObject
{
    Q_OBJECT
public:
    enum class State { Inactive, Active, Background };

    static Application &shared();

    State state() const { return m_state; }
    // Moves to `state` through the states in between, emitting each transition's signal.
    void setState(State state);
    // Follows QGuiApplication's state from now on.
    void followGuiApplication();

    int applicationIconBadgeNumber() const { return m_badge; }
    void setApplicationIconBadgeNumber(int number);

    // Opens an address in the system (browser, store page). Tests replace the opener.
    bool openURL(const QUrl &url);
    void setUrlOpener(std::function<bool(const QUrl &)> opener);

signals:
    void willResignActive();
    void didEnterBackground();
    void willEnterForeground();
    void didBecomeActive();
    void didReceiveMemoryWarning();
    void iconBadgeNumberChanged(int number);

private:
    Application() = default;
    void step(State to);

    State m_state = State::Inactive;
    int m_badge = 0;
    std::function<bool(const QUrl &)> m_opener;
    bool m_following = false;
};
