#pragma once

#include "platform/ui/ProgressHUD.h"
#include "platform/ui/ViewController.h"

#include <QPointer>
#include <QString>
#include <QWidget>

// The base of every screen of the shop: one loading indicator, toasts that go away by themselves
// and three full-width placeholders (empty result, no network, request failed). Screens decide when
// to use them; screens that show a retry placeholder override its hook, call the base version
// (which takes the placeholder away) and then repeat their request.
class BaseViewController : public ViewController
{
    Q_OBJECT
public:
    explicit BaseViewController(QObject *parent = nullptr);
    ~BaseViewController() override;

    // The loading indicator: made on first use, then shown and hidden again; it stays in the view.
    ProgressHUD *createHUD(QWidget *view);
    void showHUD();
    void hideHUD();

    // A new toast with the message, hidden after toastDuration(message), or after `seconds`; it
    // takes the place of any toast still up in the window.
    void showTool(const QString &message);
    void showTool(const QString &message, int seconds);
    // How long a toast stays, in milliseconds: a tenth of a second per UTF-16 unit, at least one second.
    static int toastDuration(const QString &message);
    // Asked before an action that needs the network: while it is down the member is told so
    // (the no-network toast) and true comes back, so the action stops there.
    bool saysOffline();

    void showNoDataView();
    void hideNoDataView();
    // `top` is in points from the top of the screen's view.
    void showNoNetworkView(qreal top);
    void hideNoNetworkView();
    void showRequestFailView(qreal top);
    void hideRequestFailView();
    // A load that failed, told by its retry view: while the network is down the no-network
    // toast and view, else the request-failed view.
    void showLoadFailure(qreal top);
    // The content came (or is on its way again), by whatever road: neither retry view stays.
    void hideLoadFailure();
    // Whether a placeholder covers the screen's content: while one does, nothing acts on it.
    bool placeholderShown() const;

    // Hooks of the retry buttons; the base versions only take their placeholder away.
    virtual void noNetworkRequestAgain();
    virtual void failRequestAgain();

    ProgressHUD *HUD() const { return m_HUD; }
    // The latest toast while it is on screen.
    ProgressHUD *tool() const { return m_tool; }
    // A placeholder is shown exactly when it has a parent widget.
    QWidget *noNetworkView() const { return m_noNetworkView; }
    QWidget *noDataView() const { return m_noDataView; }
    QWidget *requestFailView() const { return m_requestFailView; }

    // Number of pictures in the loading loop and the time of one full turn.
    static constexpr int loadingFrameCount = 11;
    static constexpr int loadingCycleMs = 1200;

private:
    enum class Placeholder { NoData, NoNetwork, RequestFail };
    void showToast(const QString &message, int durationMs);
    QPointer<QWidget> &placeholderSlot(Placeholder kind);
    // Built on first use and kept.
    QWidget *placeholder(Placeholder kind);
    QWidget *createPlaceholder(const QString &imageName, const QString &text, Placeholder kind);
    void showFromTop(Placeholder kind, qreal top);
    void attachPlaceholder(QWidget *placeholder);
    void detachPlaceholder(Placeholder kind);

    QPointer<ProgressHUD> m_HUD;
    QPointer<ProgressHUD> m_tool;
    // While shown the view owns a placeholder; while hidden this screen does (see the destructor).
    QPointer<QWidget> m_noNetworkView;
    QPointer<QWidget> m_noDataView;
    QPointer<QWidget> m_requestFailView;
};
