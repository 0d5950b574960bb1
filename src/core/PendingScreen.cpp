#include "core/PendingScreen.h"

#include "core/StandInLabel.h"

#include <QStringList>

PendingScreen::PendingScreen(const QString &screenName, const QVariantMap &inputs, QObject *parent)
    : BaseViewController(parent), m_screenName(screenName), m_inputs(inputs)
{
    setHidesBottomBarWhenPushed(true);
    setTitle(screenName);
}

void PendingScreen::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    QStringList lines{m_screenName};
    // Lines follow the map's key order; a value with no text form shows as nothing after the
    // colon.
    for (auto it = m_inputs.constBegin(); it != m_inputs.constEnd(); ++it)
        lines << QStringLiteral("%1: %2").arg(it.key(), it.value().toString());
    StandInLabel::install(view(), lines.join(QLatin1Char('\n')));
}
