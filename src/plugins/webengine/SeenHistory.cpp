#include "SeenHistory.h"

#include <QChildEvent>
#include <QWebEngineHistory>
#include <QWebEngineView>

#include <algorithm>

SeenHistory::SeenHistory(QWebEngineView *view, QWebEnginePage *page) : QObject(view), m_page(page)
{
    // The engine makes the widget that takes the input once a page shows, and may make another.
    watch(view);
    // A new document shows: the member has not touched it yet.
    connect(page, &QWebEnginePage::urlChanged, this, [this] {
        m_awaitingCommit = false;
        m_touched = false;
    });
    // A navigation that never showed a document (no content, stopped) leaves the one shown.
    connect(page, &QWebEnginePage::loadFinished, this, [this] { m_awaitingCommit = false; });
}

void SeenHistory::watch(QObject *object)
{
    object->installEventFilter(this);
    for (QObject *child : object->children())
        if (child->isWidgetType())
            watch(child);
}

bool SeenHistory::eventFilter(QObject *, QEvent *event)
{
    switch (event->type()) {
    case QEvent::ChildAdded:
        if (QObject *child = static_cast<QChildEvent *>(event)->child(); child->isWidgetType())
            watch(child);
        break;
    case QEvent::MouseButtonPress:
    case QEvent::TouchBegin:
    case QEvent::KeyPress:
        m_touched = true;
        break;
    default:
        break;
    }
    return false;
}

void SeenHistory::navigationAccepted(QWebEnginePage::NavigationType type)
{
    QWebEngineHistory *history = m_page->history();
    const int current = history->currentItemIndex();
    if (type == QWebEnginePage::NavigationTypeBackForward || type == QWebEnginePage::NavigationTypeReload) {
        m_awaitingCommit = true;
        return;
    }
    // What lay ahead of the current entry goes with a new navigation.
    m_movedOn.erase(std::remove_if(m_movedOn.begin(), m_movedOn.end(),
                                   [current](const QPair<int, QUrl> &entry) { return entry.first > current; }),
                    m_movedOn.end());
    // The application's own load is no move of the document's.
    if (type != QWebEnginePage::NavigationTypeTyped && !m_awaitingCommit && !m_touched && current >= 0
        && !movedOn(current))
        m_movedOn.append({current, history->currentItem().url()});
    m_awaitingCommit = true;
}

bool SeenHistory::movedOn(int index) const
{
    const QUrl url = m_page->history()->itemAt(index).url();
    return std::any_of(m_movedOn.cbegin(), m_movedOn.cend(), [index, &url](const QPair<int, QUrl> &entry) {
        return entry.first == index && entry.second == url;
    });
}

int SeenHistory::previousSeen() const
{
    for (int index = m_page->history()->currentItemIndex() - 1; index >= 0; --index)
        if (!movedOn(index))
            return index;
    return -1;
}

void SeenHistory::back()
{
    const int index = previousSeen();
    if (index >= 0)
        m_page->history()->goToItem(m_page->history()->itemAt(index));
}
