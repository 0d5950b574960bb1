/*
 * A placeholder screen built under a route name, showing that name and its inputs as centred text
 * in the hint colour. standIn makes one route build it, and standInForEveryRoute does so for each
 * name ScreenRoutes lists when it is called.
 */
#include "support/PendingScreen.h"

#include "core/Palette.h"
#include "core/ScreenRoutes.h"

#include <QLabel>
#include <QStringList>
#include <QVBoxLayout>

PendingScreen::PendingScreen(const QString &screenName, const QVariantMap &inputs, QObject *parent)
    : BaseViewController(parent), m_screenName(screenName), m_inputs(inputs)
{
    setHidesBottomBarWhenPushed(true);
    setTitle(screenName);
    ScreenRoutes::tag(this, screenName);
}

void PendingScreen::standIn(const QString &name)
{
    // The name is captured by value, so each built screen still knows which route it stands in
    // for.
    ScreenRoutes::define(name, [name](const QVariantMap &inputs) { return new PendingScreen(name, inputs); });
}

void PendingScreen::standInForEveryRoute()
{
    for (const QString &name : ScreenRoutes::names())
        standIn(name);
}

void PendingScreen::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    // The route name comes first, then one "key: value" line per input, in the map's key order.
    QStringList lines{m_screenName};
    for (auto it = m_inputs.constBegin(); it != m_inputs.constEnd(); ++it)
        lines << QStringLiteral("%1: %2").arg(it.key(), it.value().toString());
    auto *label = new QLabel(lines.join(QLatin1Char('\n')), view());
    label->setObjectName(QStringLiteral("standInLabel"));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, Palette::hintText);
    label->setPalette(pal);
    auto *layout = new QVBoxLayout(view());
    layout->addWidget(label);
}
