#include "platform/ui/WebView.h"

#include <QTimer>

namespace {

// Where no engine can be loaded: loads nothing and says so, so a screen takes its failure path.
class NoEngineWebView final : public WebView
{
public:
    explicit NoEngineWebView(QWidget *parent) : WebView(parent) {}

    void load(const QUrl &url) override { fail(url); }
    QUrl url() const override { return m_url; }
    QString title() const override { return {}; }
    void setHtml(const QString &, const QUrl &baseUrl) override { fail(baseUrl); }
    bool canGoBack() const override { return false; }
    void back() override {}
    void runJavaScript(const QString &, std::function<void(const QVariant &)> done) override
    {
        if (done)
            QTimer::singleShot(0, this, [done] { done(QVariant()); });
    }
    void setBridge(QObject *, std::function<bool(const QUrl &)>, const QString &) override {}
    void clearBridge() override {}

private:
    void fail(const QUrl &url)
    {
        m_url = url;
        QTimer::singleShot(0, this, [this] {
            emit loadStarted();
            emit loadFinished(false);
        });
    }
    QUrl m_url;
};

WebView::Factory &installedFactory()
{
    static WebView::Factory factory;
    return factory;
}

} // namespace

WebView::WebView(QWidget *parent) : QWidget(parent) {}

void WebView::setFactory(Factory factory) { installedFactory() = std::move(factory); }

WebView *WebView::create(QWidget *parent)
{
    if (installedFactory())
        if (WebView *view = installedFactory()(parent))
            return view;
    return new NoEngineWebView(parent);
}
