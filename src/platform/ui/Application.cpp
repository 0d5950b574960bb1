/*
 * Holds the application's life-cycle state as one shared object and emits a signal for each step
 * between states. setState routes any move between Active and Background through Inactive, and
 * followGuiApplication feeds it from Qt's application state. It also keeps the icon badge number,
 * emitting only on a change, and opens addresses through a replaceable opener or else
 * QDesktopServices.
 */
#include "platform/ui/Application.h"

#include <QDesktopServices>
#include <QGuiApplication>

Application &Application::shared()
{
    static Application app;
    return app;
}

void Application::step(State to)
{
    const State from = m_state;
    m_state = to;
    if (from == State::Active && to == State::Inactive)
        emit willResignActive();
    else if (from == State::Inactive && to == State::Background)
        emit didEnterBackground();
    else if (from == State::Background && to == State::Inactive)
        emit willEnterForeground();
    else if (from == State::Inactive && to == State::Active)
        emit didBecomeActive();
}

void Application::setState(State state)
{
    if (state == m_state)
        return;
    // Active and background are never neighbours: both pass through inactive, as on the phone.
    if (m_state != State::Inactive && state != State::Inactive)
        step(State::Inactive);
    // From Active to Background this emits willResignActive and then didEnterBackground.
    step(state);
}

void Application::followGuiApplication()
{
    // Connects at most once, and not before a QGuiApplication exists.
    if (m_following || !qGuiApp)
        return;
    m_following = true;
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState s) {
        switch (s) {
        case Qt::ApplicationActive:
            setState(State::Active);
            break;
        case Qt::ApplicationInactive:
            setState(State::Inactive);
            break;
        case Qt::ApplicationHidden:
        case Qt::ApplicationSuspended:
            setState(State::Background);
            break;
        }
    });
}

void Application::setApplicationIconBadgeNumber(int number)
{
    if (m_badge == number)
        return;
    m_badge = number;
    emit iconBadgeNumberChanged(number);
}

bool Application::openURL(const QUrl &url)
{
    // Invalid or empty addresses return false without reaching the opener.
    if (!url.isValid() || url.isEmpty())
        return false;
    if (m_opener)
        return m_opener(url);
    return QDesktopServices::openUrl(url);
}

void Application::setUrlOpener(std::function<bool(const QUrl &)> opener)
{
    m_opener = std::move(opener);
}
