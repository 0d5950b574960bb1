#pragma once

#include <QList>
#include <QObject>
#include <QUrl>
#include <QWebEnginePage>

class QWebEngineView;

// Which pages of a view's history the member saw. A document that sends itself on to another
// address while nobody touches it (a script's location.href on a timer after the load, say; one
// that moves on before its load is over leaves no entry of its own) was never the member's page:
// back to it would only send the member on again, so back passes over it, and with no page the
// member saw before the current one there is no back at all (the screen closes instead).
class SeenHistory : public QObject
{
public:
    SeenHistory(QWebEngineView *view, QWebEnginePage *page);

    // The page asked for a main-frame navigation of `type`, and it goes ahead.
    void navigationAccepted(QWebEnginePage::NavigationType type);

    bool canGoBack() const { return previousSeen() >= 0; }
    // To the nearest earlier page the member saw; nothing when there is none.
    void back();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watch(QObject *object);
    int previousSeen() const;
    bool movedOn(int index) const;

    QWebEnginePage *m_page;
    // The entries whose document left by itself, by index and the address they then held: an
    // entry since replaced (location.replace, a new page at that place) holds another address.
    QList<QPair<int, QUrl>> m_movedOn;
    // A navigation was accepted and its document has not shown yet: a redirect of it (the
    // server's) is not the current document moving on.
    bool m_awaitingCommit = false;
    // The member touched the document shown (a press, a key) since it showed.
    bool m_touched = false;
};
