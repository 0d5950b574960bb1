#pragma once

#include <QJsonValue>
#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <functional>

class BaseViewController;
class QLabel;

// One kind of data a screen loads, and how the screen says what came of it. It holds what every
// loading screen repeats: the request bound to the screen, the serial that drops the answer to a
// load sent again before it came back, the loading cover, and the screen's failure path, named
// once. A failed load says so and leaves what the screen shows as it was: with the network down,
// the no-network text (and view); otherwise "网络或数据错误！" or the retry view "数据加载失败".
// A failure is a server error, a dropped connection, an answer that is not the shop's JSON, and
// an "ok" whose "msg" is not what the screen reads (a null or missing list, a text for an object).
// A refusal shows the server's text, or a fallback when it sends none. An empty list shows the
// screen's empty text; nothing else does.
//
// A member of its screen: made with it, used from it, gone with it.
class ScreenLoad
{
public:
    // What "msg" of an accepted answer must be for the screen to read it.
    enum class Payload {
        Object,
        List,           // an array
        ObjectWithList, // an object whose "list" is an array (the paged lists)
        Id,             // a number or a text that is not blank (what an action made, by its id)
        Any,            // whatever it holds (an action whose "ok" carries nothing to read)
    };
    // How the screen says that a load failed.
    enum class FailureView {
        Toast,     // "网络或数据错误！", or the no-network text
        RetryView, // the request-failed view, or the no-network view with the no-network toast
        None,      // nothing, a refusal included: a load the screen does without when it fails
    };

    // What an answer says, read without a screen.
    struct Reading
    {
        enum Kind { Accepted, Refused, Failed };
        Kind kind = Failed;
        // Accepted: "msg", of the kind asked for.
        QJsonValue msg;
        // Accepted, with a list payload: the list holds nothing.
        bool emptyList = false;
        // Refused: the server's text, empty when it sent none that can be shown.
        QString text;
        // What a refusal says: the server's text, or refusalFallbackText() where it sent none.
        QString refusal() const;
    };
    // An answer of the shop: accepted when "status" is "ok" and "msg" is of the kind asked for;
    // refused when "status" is any other text; anything else (no object, no text "status", an
    // "ok" with a "msg" of the wrong kind) failed.
    static Reading read(const QJsonValue &reply, Payload payload);

    // Shows an accepted "msg"; false when it holds nothing the screen can show, which is then
    // a failure like any other.
    using Shown = std::function<bool(const QJsonValue &msg)>;

    static QString failureText();          // "网络或数据错误！"
    static QString noNetworkText();        // "当前网络不可用，请检测网络设置"
    static QString refusalFallbackText();  // "数据加载失败"
    // What a toast says of a request that failed: the no-network text while the network is
    // down, else `failure` (the failure text unless a screen has its own).
    static QString failedRequestText(const QString &failure = failureText());

    explicit ScreenLoad(BaseViewController *screen);
    ~ScreenLoad();
    ScreenLoad(const ScreenLoad &) = delete;
    ScreenLoad &operator=(const ScreenLoad &) = delete;

    // Object unless set.
    void setPayload(Payload payload) { m_payload = payload; }
    // Toast unless set; `top` places the retry and no-network views, in points from the top of
    // the screen's view.
    void setFailureView(FailureView view, qreal top = 0);
    // What a refusal without text shows (refusalFallbackText() unless set): an action says that it
    // did not happen rather than that a load failed.
    void setRefusalFallback(const QString &text) { m_refusalFallback = text; }
    // A refusal shows the failure view too (a screen that has nothing else to show).
    void setRefusalShowsFailureView(bool shows) { m_refusalShowsView = shows; }
    // The network is asked before sending; when it is down the screen says so and nothing is sent.
    void setChecksNetwork(bool checks) { m_checksNetwork = checks; }
    // The screen's loading indicator covers it while a load is on its way (on unless set).
    void setCovers(bool covers) { m_covers = covers; }
    // An accepted empty list shows text as a toast.
    void setEmptyToast(const QString &text);
    // An accepted list shows label with text when it is empty and hides it when it is not.
    void setEmptyLabel(QLabel *label, const QString &text);
    // Runs after the screen has shown the refusal (a refused session signs out).
    void setRefused(std::function<void()> refused) { m_refused = std::move(refused); }
    // Runs after every answer to the current load and after a load the network check stopped
    // (a pull-to-refresh ends there).
    void setFinished(std::function<void()> finished) { m_finished = std::move(finished); }

    // GET of path on the API server with parameters, for the screen; a load of this kind still on
    // its way is replaced (its answer is dropped). False when the network check stopped it.
    bool send(const QString &path, const QVariantMap &parameters, Shown shown);
    // The last load sent again, for the retry views' hooks; false when there was none or it was
    // stopped again.
    bool retry();
    // The load on its way is no longer wanted: its answer is dropped and the cover goes.
    void drop();

    bool isLoading() const { return m_loading; }
    // Whether an answer of this kind has been shown since the screen was made.
    bool hasShown() const { return m_hasShown; }

private:
    void answered(quint64 serial, const QJsonValue &reply);
    void failed(quint64 serial);
    // Whether the answer belongs to the load on its way; ends the load when it does.
    bool takes(quint64 serial);
    void showFailure();
    void showRefusal(const QString &text);
    void showEmpty(bool empty);
    void finish();

    QPointer<BaseViewController> m_screen;
    // The requests' context: a child of the screen, so the blocks go with the screen or with this.
    QPointer<QObject> m_binding;
    Payload m_payload = Payload::Object;
    FailureView m_failureView = FailureView::Toast;
    qreal m_failureTop = 0;
    bool m_refusalShowsView = false;
    bool m_checksNetwork = false;
    bool m_covers = true;
    QString m_emptyText;
    QString m_refusalFallback = refusalFallbackText();
    QPointer<QLabel> m_emptyLabel;
    std::function<void()> m_refused;
    std::function<void()> m_finished;

    QString m_path;
    QVariantMap m_parameters;
    Shown m_shown;
    bool m_sentOnce = false;
    quint64 m_serial = 0;
    bool m_loading = false;
    bool m_hasShown = false;
};
