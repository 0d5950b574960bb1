// The toolkit's floor for the start-up benchmark: the least a Qt Widgets program does to show a
// phone-sized window with some Chinese text. It reports its first paint exactly as the
// application's measurement hook does and then quits, when asked to as the application is.
#include "platform/ui/FirstFrameProbe.h"

#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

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

    FirstFrameProbe firstFrameProbe;
    // Without the measurement variable the window stays open, as the application's does.
    if (FirstFrameProbe::requested())
        firstFrameProbe.watch(label);
    window.show();
    return app.exec();
}
