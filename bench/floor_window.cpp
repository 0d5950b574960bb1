// The toolkit's floor for the start-up benchmark: the least a Qt Widgets program does to show a
// phone-sized window with some Chinese text. It reports its first paint exactly as the
// application's measurement hook does and then quits.
#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>
#include <ctime>

namespace {
class FirstFrameExit : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_done) {
            m_done = true;
            timespec now{};
            clock_gettime(CLOCK_MONOTONIC, &now);
            const double launched = qEnvironmentVariable("ZOV_LAUNCH_MONOTONIC_NS").toDouble();
            std::printf("first-frame-ms %.2f\n", (double(now.tv_sec) * 1e9 + double(now.tv_nsec) - launched) / 1e6);
            std::fflush(stdout);
            QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_done = false;
};
} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // The same font as the application, so both pay for loading it.
    QFont font(QStringLiteral("WenQuanYi Micro Hei"));
    font.setPixelSize(14);
    QApplication::setFont(font);

    QWidget window;
    window.resize(375, 667);
    auto *layout = new QVBoxLayout(&window);
    auto *label = new QLabel(QStringLiteral("悦选坊"), &window);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);

    FirstFrameExit firstFrameExit;
    label->installEventFilter(&firstFrameExit);
    window.show();
    return app.exec();
}
